#!/usr/bin/env python3
"""The program's exit statuses as reorder/exit_statuses.h tables them, and the lists made from
that table: /?'s, and README.TXT's on the driver floppy, so that no list is written twice.
Usage: exit_statuses.py README.TXT (prints it with its @EXIT_STATUSES@ line replaced by the list,
the INF names left as @SOURCE_INF@ and @TARGET_INF@ for make_disk.sh to fill in)"""
import re
import sys
from pathlib import Path

from header_texts import PLACEHOLDERS, text_of

TABLE_H = Path(__file__).resolve().parents[2] / "reorder" / "exit_statuses.h"
USAGE_WIDTH = 70
# README.TXT's rows: the status right-aligned in four columns, its text two further on.
README_INDENT = 6


def read_table(path=TABLE_H):
    """The rows in order, each (name, value, /? phrase, README.TXT text, README.md text), the INF
    names as their placeholders' bytes; and the lead of /?'s list. A literal is one token, so that
    its commas and brackets are text."""
    source = Path(path).read_text(encoding="latin-1").replace("\\\n", " ")
    body = re.search(r"^#define EXIT_STATUSES\(row\)(.*)$", source, re.M).group(1)
    rows, fields = [], None
    for token in re.findall(r'"(?:[^"\\]|\\.)*"|[(),]|[^\s"(),]+', body):
        if token == "(":
            fields = [""]
        elif token == ",":
            fields.append("")
        elif token == ")":
            name, value, *texts = fields
            rows.append((name.strip(), int(value), *(text_of(t, {}) for t in texts)))
            fields = None
        elif fields is not None:
            fields[-1] += " " + token
    lead = text_of(re.search(r"^#define EXIT_USAGE_LEAD (.*)$", source, re.M).group(1), {})
    return rows, lead


def status_values(path=TABLE_H):
    """Each status's value by its name less exit_, as the tests name them."""
    return {name.removeprefix("exit_"): value for name, value, *_ in read_table(path)[0]}


def usage_list(path=TABLE_H):
    """/?'s sentence, wrapped: a status's number and the word "a" stay with the word after them."""
    rows, lead = read_table(path)
    items = [f"{value} {phrase}".split(" ") for _, value, phrase, _, _ in rows if phrase]
    words = [(word, False) for word in lead.split()]
    for n, item in enumerate(items):
        item[-1] += "," if n < len(items) - 1 else "."
        words += [(word, i == 0 or word == "a") for i, word in enumerate(item)]
    units, binds = [], False
    for word, binds_next in words:
        if binds:
            units[-1] += " " + word
        else:
            units.append(word)
        binds = binds_next
    lines = [units[0]]
    for unit in units[1:]:
        if len(lines[-1]) + 1 + len(unit) <= USAGE_WIDTH:
            lines[-1] += " " + unit
        else:
            lines.append(unit)
    return "".join(line + "\n" for line in lines)


def readme_list(path=TABLE_H):
    """README.TXT's rows, the INF names as make_disk.sh's placeholders."""
    names = {byte: f"@{name}@" for name, byte in PLACEHOLDERS.items()}
    lines = []
    for _, value, _, text, _ in read_table(path)[0]:
        text = "".join(names.get(c, c) for c in text)
        first, *more = text.split("\n")
        lines.append(f"{value:>{README_INDENT - 2}}  {first}")
        lines += [" " * README_INDENT + line for line in more]
    return "".join(line + "\n" for line in lines)


def main():
    readme = Path(sys.argv[1]).read_text(encoding="latin-1")
    sys.stdout.write(readme.replace("@EXIT_STATUSES@\n", readme_list(), 1))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    main()
