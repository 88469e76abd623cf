#!/usr/bin/env python3
"""Packs the program's texts: the pieces that repeat most across reorder/texts.h
become single bytes 128-255, each standing for one entry of a word list, which
the console writes out in their place; a piece may hold the bytes of earlier
ones. Every TEXT_ macro keeps its name. It also writes /?'s list of exit
statuses, made from reorder/exit_statuses.h, as TEXT_EXIT_STATUS_LIST in
exit_status_list.h beside OUT_H, for the host tests, which take the texts
unpacked, and the commands unpacked as PLAIN_TEXT_CMD_ macros in
plain_commands.h, for their sizes.
Usage: pack_texts.py TEXTS_H OUT_H"""
import os
import re
import sys
from collections import Counter

from exit_statuses import usage_list
from header_texts import FIRST_CODE, PLACEHOLDERS, text_of

CODES = 256 - FIRST_CODE
# Made by the build, so read_texts finds it in no header.
GENERATED_TEXTS = {"EXIT_STATUS_LIST": usage_list}
# Longer pieces would save more each, but the greedy choice then spends its
# 128 codes worse: pieces of up to 10 bytes make the smallest program.
LONGEST_PIECE = 10


def read_texts(path, known=None):
    """The TEXT_ macros of the file in order: string literals, placeholders and earlier TEXT_ names
    run together. Those of the project headers it includes come first, as names it may use, but
    are not its own; so are the texts the build makes."""
    texts = {}
    known = {name: make() for name, make in GENERATED_TEXTS.items()} if known is None else known
    with open(path, encoding="latin-1") as f:
        source = f.read().replace("\\\n", " ")
    for header in re.findall(r'^#include "([^"]+)"', source, re.M):
        included = os.path.join(os.path.dirname(path), header)
        if os.path.exists(included):
            known.update(read_texts(included, known))
    for name, body in re.findall(r"^#define TEXT_(\w+)(.*)$", source, re.M):
        texts[name] = text_of(body, {**known, **texts})
    return texts


def packable(piece):
    """Text and codes of earlier pieces, never a placeholder, which the console
    writes as it stands."""
    return all(ord(c) >= 32 or c == "\n" for c in piece)


def pack(texts):
    """Takes, one at a time, the piece whose code saves the most bytes, the word
    list's own bytes counted; the same texts give the same list every time."""
    words = []
    packed = dict(texts)
    while len(words) < CODES:
        seen = Counter(t[i:i + n] for t in packed.values() for n in range(2, LONGEST_PIECE + 1)
                       for i in range(len(t) - n + 1))
        best, saved = None, 0
        for piece in seen:
            if not packable(piece):
                continue
            gain = sum(t.count(piece) for t in packed.values()) * (len(piece) - 1) - (len(piece) + 1)
            if gain > saved:
                best, saved = piece, gain
        if best is None:
            break
        code = chr(FIRST_CODE + len(words))
        words.append(best)
        packed = {name: t.replace(best, code) for name, t in packed.items()}
    return words, packed


def piece_depth(words):
    depth = []
    for word in words:
        depth.append(1 + max((depth[ord(c) - FIRST_CODE] for c in word if ord(c) >= FIRST_CODE), default=0))
    return max(depth, default=0)


def literal(text):
    out = ""
    for c in text:
        if c == "\\" or c == '"':
            out += "\\" + c
        elif 32 <= ord(c) < 127:
            out += c
        else:
            # Three octal digits, so that no digit after it joins the escape.
            out += "\\%03o" % ord(c)
    return '"' + out + '"'


def write_header(path, source, body):
    """A generated header: its maker and source, an include guard named after it, then the body's lines."""
    guard = "REORDER_" + os.path.basename(path).upper().replace(".", "_")
    lines = [f"// Made by tools/texts/pack_texts.py from {source}; do not edit.",
             f"#ifndef {guard}", f"#define {guard}", "", *body, "", "#endif", ""]
    with open(path, "w", encoding="latin-1") as f:
        f.write("\n".join(lines))


def main():
    texts_h, out_h = sys.argv[1:3]
    texts = read_texts(texts_h)
    words, packed = pack(texts)
    here = os.path.dirname(out_h)
    write_header(out_h, "reorder/texts.h", [
        *(f"#define TEXT_{name} {literal(t)}" for name, t in packed.items()), "",
        "// The pieces that bytes 128 on stand for, in order, each ended by a NUL.",
        "#define TEXT_PIECES " + literal("".join(w + "\0" for w in words)),
        "// How deep pieces hold pieces: the console's walk calls itself this many times at most.",
        f"#define TEXT_PIECE_DEPTH {piece_depth(words)}"])
    write_header(os.path.join(here, "exit_status_list.h"), "reorder/exit_statuses.h",
                 [f"#define TEXT_EXIT_STATUS_LIST {literal(usage_list())}"])
    # The commands as they stand before packing, for the sizes of what they make when filled in.
    write_header(os.path.join(here, "plain_commands.h"), "reorder/texts.h",
                 [f"#define PLAIN_TEXT_{name} {literal(t)}" for name, t in texts.items() if name.startswith("CMD_")])
    before = sum(len(t) + 1 for t in texts.values())
    after = sum(len(t) + 1 for t in packed.values()) + sum(len(w) + 1 for w in words)
    print(f"pack_texts: {before} bytes of texts in {after}, {len(words)} pieces")


if __name__ == "__main__":
    main()
