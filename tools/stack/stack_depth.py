#!/usr/bin/env python3
"""The deepest stack the program's own code can use, from the call graph GCC
writes at link time (-fcallgraph-info=su): each function's frame, return
address included, summed along the deepest chain of calls. Inline assembly's
pushes are not in GCC's frames, so they are added here by function. A
function that calls itself needs the bound of how many of its frames can
stand at once (NAME=N). With --fits ELF it fails unless that chain and the
reserve the linker script states (__stack_reserve) fit its stack
(__stack_size).
Usage: stack_depth.py [--fits ELF] CALLGRAPH.ci... [NAME=N]..."""
import re
import subprocess
import sys

# Bytes the inline assembly pushes beyond GCC's frame: EXEC saves every
# register and two segment registers (pushal, pushw, pushw). Counted from
# exec_block_run in platform/int21/exec.cpp, which says to keep this in step.
ASM_PUSHES = {"backend_exec": 32 + 2 + 2}
# What an INT 21h call leaves on our stack: the CPU's flags, CS and IP.
INT_FRAME = 6
# A call through a pointer is GCC's __indirect_call: these are the functions
# the program calls so, fat_view's next of platform/int21/disk_check.cpp.
POINTED = ("judged_next",)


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
    pointed = {t for t, (name, _) in frames.items() if name.split(".")[0] in POINTED}
    if len(pointed) != len(POINTED):
        raise SystemExit(f"stack_depth: not every one of {POINTED} is in the call graph")
    for targets in calls.values():
        if "__indirect_call" in targets:
            targets.discard("__indirect_call")
            targets |= pointed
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


def link_symbols(elf):
    out = subprocess.run(["nm", elf], check=True, capture_output=True, text=True).stdout
    return {f[2]: int(f[0], 16) for f in (line.split() for line in out.splitlines()) if len(f) == 3}


def main():
    args = sys.argv[1:]
    elf = None
    if args[:1] == ["--fits"]:
        elf, args = args[1], args[2:]
    bounds = dict((arg.split("=")[0], int(arg.split("=")[1])) for arg in args if "=" in arg)
    frames, calls = read_graph(arg for arg in args if "=" not in arg)
    entry = next(t for t, (name, _) in frames.items() if name == "com_main")
    depth, chain = deepest(entry, frames, calls, bounds)
    print(f"{depth} bytes: " + " > ".join(chain))
    if elf is not None:
        symbols = link_symbols(elf)
        size, reserve = symbols["__stack_size"], symbols["__stack_reserve"]
        if depth + reserve > size:
            raise SystemExit(f"stack_depth: {elf}: the deepest chain, {depth} bytes, and the reserve of "
                             f"{reserve} for DOS need {depth + reserve}; the stack holds {size}")


if __name__ == "__main__":
    main()
