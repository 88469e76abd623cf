#!/usr/bin/env python3
"""The deepest stack the program's own code can use, from the call graph GCC
writes at link time (-fcallgraph-info=su): each function's frame, return
address included, summed along the deepest chain of calls. Inline assembly's
pushes are not in GCC's frames, so they are added here by function.
Usage: stack_depth.py CALLGRAPH.ci..."""
import re
import sys

# Bytes the inline assembly pushes beyond GCC's frame: EXEC saves every
# register and two segment registers (pushal, pushw, pushw).
ASM_PUSHES = {"backend_exec": 32 + 2 + 2}
# What an INT 21h call leaves on our stack: the CPU's flags, CS and IP.
INT_FRAME = 6


def read_graph(paths):
    frames, calls = {}, {}
    for path in paths:
        text = open(path).read()
        for title, label in re.findall(r'node: \{ title: "([^"]+)" label: "([^"]+)"', text):
            name = label.split("\\n")[0]
            size = re.search(r"(\d+) bytes", label)
            frames[title] = (name, int(size.group(1)) if size else 0)
        for source, target in re.findall(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"', text):
            calls.setdefault(source, set()).add(target)
    return frames, calls


def deepest(title, frames, calls, seen=()):
    """Bytes of the deepest chain from the function, and the chain's names."""
    name, size = frames.get(title, (title.split(":")[-1], 0))
    own = size + ASM_PUSHES.get(name.split(".")[0], 0)
    best, chain = INT_FRAME, []
    for callee in calls.get(title, ()):
        if callee in seen:
            raise SystemExit(f"stack_depth: {name} is reached again from itself; no depth is bounded")
        depth, below = deepest(callee, frames, calls, seen + (title,))
        if depth > best:
            best, chain = depth, below
    return own + best, [name] + chain


def main():
    frames, calls = read_graph(sys.argv[1:])
    entry = next(t for t, (name, _) in frames.items() if name == "com_main")
    depth, chain = deepest(entry, frames, calls)
    print(f"{depth} bytes: " + " > ".join(chain))


if __name__ == "__main__":
    main()
