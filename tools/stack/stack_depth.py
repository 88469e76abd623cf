#!/usr/bin/env python3
"""The deepest stack the program's own code can use, from the call graph GCC
writes at link time (-fcallgraph-info=su): each function's frame, return
address included, summed along the deepest chain of calls. Inline assembly's
pushes are not in GCC's frames, so they are added here by function. A
function that calls itself needs the bound of how many of its frames can
stand at once (NAME=N).
Usage: stack_depth.py CALLGRAPH.ci... [NAME=N]..."""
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


def deepest(title, frames, calls, bounds, seen=()):
    """Bytes of the deepest chain from the function, and the chain's names."""
    name, size = frames.get(title, (title.split(":")[-1], 0))
    base = name.split(".")[0]
    own = size + ASM_PUSHES.get(base, 0)
    best, chain = INT_FRAME, []
    for callee in calls.get(title, ()):
        if callee == title and base in bounds:
            continue
        if callee in seen or callee == title:
            raise SystemExit(f"stack_depth: {name} is reached again from itself, and no bound was given")
        depth, below = deepest(callee, frames, calls, bounds, seen + (title,))
        if depth > best:
            best, chain = depth, below
    times = bounds.get(base, 1) if title in calls.get(title, ()) else 1
    return own * times + best, [name if times == 1 else f"{name} x{times}"] + chain


def main():
    bounds = dict((arg.split("=")[0], int(arg.split("=")[1])) for arg in sys.argv[1:] if "=" in arg)
    frames, calls = read_graph(arg for arg in sys.argv[1:] if "=" not in arg)
    entry = next(t for t, (name, _) in frames.items() if name == "com_main")
    depth, chain = deepest(entry, frames, calls, bounds)
    print(f"{depth} bytes: " + " > ".join(chain))


if __name__ == "__main__":
    main()
