#!/usr/bin/env python3
"""Packs the program's texts: pieces that repeat across reorder/texts.h
become single bytes, 128-255 and then 11-31, each standing for one entry of
a word list, which the console writes out in their place; a piece may hold
the bytes of other, shorter ones. The list is stored shortest first, without
ends, beside the count of its entries of each length. Every TEXT_ macro keeps its name. It
also writes /?'s list of exit statuses, made from reorder/exit_statuses.h, as
TEXT_EXIT_STATUS_LIST in exit_status_list.h beside OUT_H, for the host tests,
which take the texts unpacked, and the commands unpacked as PLAIN_TEXT_CMD_
macros in plain_commands.h, for their sizes.
Usage: pack_texts.py TEXTS_H OUT_H"""
import os
import re
import sys
from heapq import heapify, heappop, heappush

from exit_statuses import usage_list
from header_texts import CODES, PLACEHOLDERS, text_of

# Made by the build, so read_texts finds it in no header.
GENERATED_TEXTS = {"EXIT_STATUS_LIST": usage_list}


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
    """Text, never a placeholder, which the console writes as it stands."""
    return all(ord(c) >= 32 or c == "\n" for c in piece)


def repeated(strings):
    """Each packable piece that occurs twice or more across the strings, overlaps counted, with
    the indexes of the strings that hold it, in the order first met. A piece repeats only where
    the piece one byte shorter at its start does, so they grow from pairs."""
    found = {}
    level = {}
    for k, s in enumerate(strings):
        for i in range(len(s) - 1):
            level.setdefault(s[i:i + 2], []).append((k, i))
    while level:
        level = {piece: at for piece, at in level.items() if len(at) >= 2 and packable(piece)}
        found.update((piece, sorted({k for k, _ in at})) for piece, at in level.items())
        longer = {}
        for piece, at in level.items():
            for k, i in at:
                end = i + len(piece)
                if end < len(strings[k]):
                    longer.setdefault(piece + strings[k][end], []).append((k, i))
        level = longer
    return found


class WordList:
    """The pieces chosen, as plain text, and the fewest bytes a string takes written with them."""

    def __init__(self):
        self.words = []
        self.by_first = {}

    def add(self, word):
        self.words.append(word)
        self.by_first.setdefault(word[0], []).append(word)

    def parse(self, s, extra=None, is_word=False):
        """The fewest symbols that write s, each a byte or a word, extra one more: a word
        holds only shorter words, so that none holds itself. Each symbol is the word it
        stands for, or the byte."""
        longest = len(s) - is_word
        words = {c: [w for w in ws if len(w) <= longest] for c, ws in self.by_first.items()}
        if extra is not None and len(extra) <= longest:
            words.setdefault(extra[0], []).append(extra)
        count = [0] * (len(s) + 1)
        step = [1] * (len(s) + 1)
        for i in range(len(s) - 1, -1, -1):
            count[i] = count[i + 1] + 1
            for w in words.get(s[i], ()):
                if s.startswith(w, i) and count[i + len(w)] + 1 < count[i]:
                    count[i], step[i] = count[i + len(w)] + 1, len(w)
        symbols, i = [], 0
        while i < len(s):
            symbols.append(s[i:i + step[i]])
            i += step[i]
        return symbols

    def size(self, s, extra=None, is_word=False):
        return len(self.parse(s, extra, is_word))


def pack(texts):
    """Chooses the words one at a time, each the piece that saves the most bytes then, its own
    in the list counted; a piece's saving only shrinks as words are added, mostly, so one is
    reckoned again only when it comes to the top. Each text and word is then written in the
    fewest symbols, the words given their codes shortest first. The same texts give the same
    list every time."""
    strings = list(texts.values())
    held = repeated(strings)
    chosen = WordList()
    sizes = [len(s) for s in strings]

    def saving(piece):
        saved = sum(sizes[k] - chosen.size(strings[k], piece) for k in held[piece])
        saved += sum(chosen.size(w, is_word=True) - chosen.size(w, piece, is_word=True)
                     for w in chosen.words if piece in w)
        return saved - chosen.size(piece, is_word=True)

    queue = [(-saving(piece), n, piece) for n, piece in enumerate(held)]
    heapify(queue)
    while len(chosen.words) < len(CODES) and queue:
        _, n, piece = heappop(queue)
        saved = saving(piece)
        if saved <= 0:
            continue
        if queue and -queue[0][0] > saved:
            heappush(queue, (-saved, n, piece))
            continue
        chosen.add(piece)
        for k in held[piece]:
            sizes[k] = chosen.size(strings[k])
    shortest_first = sorted(chosen.words, key=lambda w: chosen.size(w, is_word=True))
    codes = dict(zip(shortest_first, CODES))

    def packed(s, is_word=False):
        return "".join(codes.get(symbol, symbol) for symbol in chosen.parse(s, is_word=is_word))

    return [packed(w, True) for w in shortest_first], {name: packed(t) for name, t in texts.items()}


def piece_depth(words):
    """How deep pieces hold pieces: a piece may hold any other, shorter one."""
    depth = {}

    def of(n):
        if n not in depth:
            depth[n] = 1 + max((of(CODES.index(c)) for c in words[n] if c in CODES), default=0)
        return depth[n]

    return max((of(n) for n in range(len(words))), default=0)


def piece_counts(words):
    """How many of the words are 1, 2, 3... bytes long, up to the longest."""
    lengths = [len(w) for w in words]
    return [lengths.count(n) for n in range(1, max(lengths, default=0) + 1)]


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
        "// The pieces that bytes 128 on, then 11 on, stand for, in order, shortest first and without",
        "// ends, and how many there are of each length from 1 on.",
        "#define TEXT_PIECES " + literal("".join(words)),
        "#define TEXT_PIECE_COUNTS {" + ", ".join(map(str, piece_counts(words))) + "}",
        "// How deep pieces hold pieces: the console's walk calls itself this many times at most.",
        f"#define TEXT_PIECE_DEPTH {piece_depth(words)}"])
    write_header(os.path.join(here, "exit_status_list.h"), "reorder/exit_statuses.h",
                 [f"#define TEXT_EXIT_STATUS_LIST {literal(usage_list())}"])
    # The commands as they stand before packing, for the sizes of what they make when filled in.
    write_header(os.path.join(here, "plain_commands.h"), "reorder/texts.h",
                 [f"#define PLAIN_TEXT_{name} {literal(t)}" for name, t in texts.items() if name.startswith("CMD_")])
    before = sum(len(t) + 1 for t in texts.values())
    after = sum(len(t) + 1 for t in packed.values()) + sum(len(w) for w in words) + len(piece_counts(words))
    print(f"pack_texts: {before} bytes of texts in {after}, {len(words)} pieces")


if __name__ == "__main__":
    main()
