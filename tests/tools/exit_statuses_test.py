#!/usr/bin/env python3
"""The exit statuses are tabled once, in reorder/exit_statuses.h: README.md's table, which a newcomer
reads as written, holds the table's rows; /?'s list and the floppy's README.TXT list, made from the
table, read back as the table's statuses and texts; and /?'s wrap keeps a status's number and the
word "a" with the word after them.

    exit_statuses_test.py
"""
import re
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "texts"))
import exit_statuses  # noqa: E402
from header_texts import PLACEHOLDERS  # noqa: E402
from pack_texts import read_texts  # noqa: E402

DEFAULT_NAMES = {PLACEHOLDERS["SOURCE_INF"]: "NETINF.INF", PLACEHOLDERS["TARGET_INF"]: "QUILMARK.INF"}
ROWS, _ = exit_statuses.read_table()


def with_default_names(text):
    return "".join(DEFAULT_NAMES.get(c, c) for c in text)


def readme_md_rows():
    """(status, meaning) of each row of README.md's table of exit statuses."""
    lines = (ROOT / "README.md").read_text().splitlines()
    start = lines.index("| status | meaning |") + 2
    rows = []
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        status, meaning = line.strip("|").split("|", 1)
        rows.append((int(status), meaning.strip()))
    return rows


def read_back_usage(text):
    """(status, phrase) of each item of /?'s list, from the lead to the full stop."""
    _, lead = exit_statuses.read_table()
    body = text.split(lead, 1)[1].split(".\n", 1)[0].replace("\n", " ")
    return [(int(item.split(" ", 1)[0]), item.split(" ", 1)[1]) for item in body.split(", ")]


def read_back_readme(text):
    """(status, text) of each row of README.TXT's list, its line breaks kept: the status
    right-aligned in four columns, its text two further on, and more lines of it under that."""
    rows = []
    for line in text.splitlines():
        first, more = re.fullmatch(r" *(\d+)  (\S.*)", line), re.fullmatch(r" {6}(\S.*)", line)
        if first and len(first[0]) - len(first[2]) == 6:
            rows.append((int(first[1]), first[2]))
        elif more and rows:
            rows[-1] = (rows[-1][0], rows[-1][1] + "\n" + more[1])
    return rows


class ExitStatuses(unittest.TestCase):
    def test_readme_md_holds_the_table(self):
        expected = [(value, with_default_names(md)) for _, value, _, _, md in ROWS]
        self.assertEqual(readme_md_rows(), expected)

    def test_usage_names_each_status_that_has_a_phrase(self):
        usage = read_texts(ROOT / "reorder" / "texts.h")["USAGE"]
        expected = [(value, phrase) for _, value, phrase, _, _ in ROWS if phrase]
        self.assertEqual(read_back_usage(usage), expected)
        self.assertEqual([value for _, value, phrase, _, _ in ROWS if not phrase], [255])

    def test_readme_txt_lists_every_status(self):
        filled = subprocess.run([sys.executable, str(ROOT / "tools" / "texts" / "exit_statuses.py"),
                                 str(ROOT / "tools" / "disk" / "README.TXT")],
                                capture_output=True, text=True, check=True).stdout
        section = filled.split("EXIT STATUSES\n", 1)[1].split("\nExample:", 1)[0]
        names = {byte: f"@{name}@" for name, byte in PLACEHOLDERS.items()}
        expected = [(value, "".join(names.get(c, c) for c in text)) for _, value, _, text, _ in ROWS]
        self.assertEqual(read_back_readme(section), expected)
        self.assertNotIn("@EXIT_STATUSES@", filled)

    def test_names_and_values_are_unique(self):
        names = [name for name, *_ in ROWS]
        values = [value for _, value, *_ in ROWS]
        self.assertEqual(len(set(names)), len(names))
        self.assertEqual(len(set(values)), len(values))
        self.assertTrue(all(name.startswith("exit_") for name in names), names)
        self.assertTrue(all(0 <= value <= 255 for value in values), values)


class UsageWrap(unittest.TestCase):
    """The wrap over small tables of its own, where a break falls next to a bound word."""

    def wrap(self, *phrases):
        rows = "".join(f'    row(exit_s{n}, {n}, "{p}", "t", "m") \\\n' for n, p in enumerate(phrases))
        header = f'#define EXIT_STATUSES(row) \\\n{rows}\n#define EXIT_USAGE_LEAD "Lead: "\n'
        with tempfile.TemporaryDirectory() as work:
            path = Path(work) / "exit_statuses.h"
            path.write_text(header)
            return exit_statuses.usage_list(path)

    def test_breaks(self):
        x = "x" * 50
        cases = [
            # (what, phrases, the lines)
            ("all on one line", ["done", "not done"], ["Lead: 0 done, 1 not done."]),
            ("a number goes with its word", [x, "seventeen"],
             [f"Lead: 0 {x},", "1 seventeen."]),
            ("a goes with its word", ["y" * 58 + " a word"], ["Lead: 0 " + "y" * 58, "a word."]),
            ("number, a and word together", [x + "xxxxx", "a word"], [f"Lead: 0 {x}xxxxx,", "1 a word."]),
            ("a line of exactly 70 columns", ["y" * 56, "z"], ["Lead: 0 " + "y" * 56 + ", 1 z."]),
            ("71 columns break", ["y" * 57, "z"], ["Lead: 0 " + "y" * 57 + ",", "1 z."]),
            ("a status without a phrase is left out", ["one", "", "three"], ["Lead: 0 one, 2 three."]),
        ]
        for what, phrases, lines in cases:
            with self.subTest(what):
                self.assertEqual(self.wrap(*phrases), "".join(line + "\n" for line in lines))

    def test_usage_lines_fit_and_end_on_no_bound_word(self):
        usage = exit_statuses.usage_list()
        numbers = {str(value) for _, value, *_ in ROWS}
        for line in usage.splitlines():
            with self.subTest(line):
                self.assertLessEqual(len(line), exit_statuses.USAGE_WIDTH)
                self.assertNotIn(line.split(" ")[-1], numbers | {"a"})


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
