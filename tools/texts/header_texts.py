"""Texts as the project's headers write them: string literals run together with the template
placeholders of console/console.h, whose bytes, and the bytes that stand for pieces, are read
from there so that the tools never restate them."""
import codecs
import re
from pathlib import Path

CONSOLE_H = Path(__file__).resolve().parents[2] / "console" / "console.h"


def console_defines():
    """console.h's #define NAME VALUE lines, the values as written."""
    source = CONSOLE_H.read_text(encoding="latin-1")
    return dict(re.findall(r"^#define (\w+) (.+?)\s*$", source, re.M))


def placeholders():
    """Each placeholder's name and byte, in the order of the values they index."""
    found = {name: codecs.decode(value.strip('"'), "unicode_escape")
             for name, value in console_defines().items() if re.fullmatch(r'"\\x[0-9a-fA-F]{2}"', value)}
    return dict(sorted(found.items(), key=lambda item: item[1]))


PLACEHOLDERS = placeholders()
FIRST_CODE = int(console_defines()["FIRST_PIECE"], 0)
FIRST_LOW_CODE = int(console_defines()["FIRST_LOW_PIECE"], 0)
# The bytes that stand for pieces, in the order of the pieces.
CODES = [chr(c) for c in range(FIRST_CODE, 256)] + [chr(c) for c in range(FIRST_LOW_CODE, ord(" "))]
LITERAL = r'"((?:[^"\\]|\\.)*)"'


def text_of(body, known):
    """A body of string literals, placeholders and names of known texts, as one text; a known
    name stands for its text."""
    pieces = re.finditer(LITERAL + r"|TEXT_(\w+)|\b(" + "|".join(PLACEHOLDERS) + r")\b", body)
    return "".join(codecs.decode(m[1], "unicode_escape") if m[1] is not None else
                   known[m[2]] if m[2] else PLACEHOLDERS[m[3]] for m in pieces)
