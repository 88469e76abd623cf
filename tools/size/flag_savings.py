#!/usr/bin/env python3
"""What each flag that DOS_CXXFLAGS gives for size saves, on this machine's
g++ and on Debian 13's (tools/size/debian13.sh): the program built from the
same Makefile rule with the full set, then with one flag left out at a time,
and with the propagation and merging group left out whole. Each build runs
in a copy of the tree of its own (build/flags/ here, /inffirst/flags/ in
build/debian13), so that builds can go side by side. A build whose deepest
chain of calls overflows the stack is linked again past the check, so that
its size still shows; its depth is marked.
Usage: flag_savings.py [--jobs N] [--host-only]      (as root, or a user with sudo)"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import layout  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
DEBIAN13 = ROOT / "build" / "debian13"

# The flags given for size alone: dropping one still builds a working program.
SIZE_FLAGS = ["-mrtd", "-malign-data=abi", "-fno-inline-functions-called-once", "-fno-shrink-wrap",
              "-fno-caller-saves", "-fno-tree-loop-distribute-patterns", "-mregparm=3",
              "-mpreferred-stack-boundary=2", "-ffunction-sections", "-fdata-sections"]
# The propagations, hoisting, jump threading and merging turned off: the two
# last lines of DOS_CXXFLAGS.
GROUP = ["-fno-tree-dominator-opts", "-fno-tree-loop-optimize", "-fno-tree-ch", "-fno-tree-copy-prop",
         "-fno-ssa-phiopt", "-fno-forward-propagate", "-fno-ira-hoist-pressure", "-flive-range-shrinkage",
         "-fcall-used-esi", "-fno-ipa-reference", "-fno-tree-tail-merge"]
STACK_CHECK = "tools/stack/stack_depth.py"


def makefile_flags():
    out = subprocess.run(["make", "-s", "--no-print-directory", "--eval",
                          "print-dos-cxxflags: ; @echo $(DOS_CXXFLAGS)", "print-dos-cxxflags"],
                         cwd=ROOT, check=True, capture_output=True, text=True, env=plain_env()).stdout
    return out.split()


def plain_env():
    return {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}


def variants(flags):
    """(name, flags left out) for the full set, each flag and the group."""
    present = [f for f in SIZE_FLAGS + GROUP if f in flags]
    group = [f for f in GROUP if f in flags]
    whole = [(f"without the {len(group)} from {group[0]} to {group[-1]}", group)] if group else []
    return [("all flags", [])] + [(f"without {f}", [f]) for f in present] + whole


class Compiler:
    """Builds a copy of the tree with this machine's g++, or in Debian 13's chroot."""

    def __init__(self, chroot):
        self.chroot = chroot
        self.work = (DEBIAN13 / "inffirst" / "flags") if chroot else (ROOT / "build" / "flags" / "g++12")
        self.version = self.run(None, ["g++", "-dumpfullversion"]).stdout.strip()
        self.name = f"g++ {self.version}"

    def run(self, tree, command):
        if self.chroot:
            inside = command
            if tree is not None:
                inside = ["sh", "-c", 'cd "$0" && exec "$@"', "/" + str(tree.relative_to(DEBIAN13))] + command
            command = ["sh", str(ROOT / "tools" / "size" / "in_debian13.sh"), str(DEBIAN13)] + inside
            return subprocess.run(command, capture_output=True, text=True)
        return subprocess.run(command, cwd=tree, capture_output=True, text=True, env=plain_env())


def copy_tree(tree):
    if tree.exists():
        shutil.rmtree(tree)
    subprocess.run(["sh", str(ROOT / "tools" / "size" / "copy_tree.sh"), str(tree)], cwd=ROOT, check=True)


def build(compiler, name, flags):
    """The build's figures from layout.py."""
    tree = compiler.work / re.sub(r"[^A-Za-z0-9.]+", "_", name).strip("_")
    copy_tree(tree)
    override = "DOS_CXXFLAGS=" + " ".join(flags)
    done = compiler.run(tree, ["make", "build/dos/INFFIRST.COM", override])
    if done.returncode != 0:
        if "stack_depth:" not in done.stderr:
            raise SystemExit(f"{compiler.name}, {name}: the build failed:\n{done.stdout[-2000:]}{done.stderr[-2000:]}")
        # The same commands the link runs, but the stack check.
        plan = compiler.run(tree, ["make", "-n", "build/dos/INFFIRST.COM", override]).stdout.splitlines()
        for line in plan:
            if STACK_CHECK not in line:
                compiler.run(tree, ["sh", "-c", line]).check_returncode()
    return layout.figures(tree / "build" / "dos" / "INFFIRST.elf", tree / "build" / "gen" / "packed_texts.h")


def cell(figures, full):
    saved = figures["size"] - full["size"]
    over = figures["deepest"] + figures["reserve"] > figures["stack"]
    depth = f"{figures['deepest']}" + (" (over the stack)" if over else "")
    return f"{figures['size']:,} | {saved:+,} | {100 * saved / full['size']:+.2f}% | {depth}"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--jobs", type=int, default=8, help="builds at once (default: 8)")
    ap.add_argument("--host-only", action="store_true", help="this machine's g++ only, no Debian 13")
    args = ap.parse_args()
    if not args.host_only:
        subprocess.run(["sh", "tools/size/make_debian13.sh", str(DEBIAN13),
                        os.environ.get("DEBIAN13_MIRROR", "http://deb.debian.org/debian")], cwd=ROOT, check=True)
    compilers = [Compiler(False)] + ([] if args.host_only else [Compiler(True)])
    flags = makefile_flags()
    runs = variants(flags)
    start = time.time()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        results = {(c.name, name): pool.submit(build, c, name, [f for f in flags if f not in left_out])
                   for c in compilers for name, left_out in runs}
        rows = {key: future.result() for key, future in results.items()}
    full = rows[(compilers[0].name, "all flags")]
    print(f"INFFIRST.COM's size with DOS_CXXFLAGS less each flag for size; saved is what the flag saves "
          f"(positive: the program is larger without it); deepest is the deepest chain of calls in bytes "
          f"(the stack holds {full['stack'] - full['reserve']} beside DOS's reserve). "
          f"{len(rows)} builds in {time.time() - start:.0f} s. Kept in every build: {' '.join(f for f in flags if f not in SIZE_FLAGS + GROUP)}\n")
    print("| flags | " + " | ".join(f"{c.name}: size | saved | saved % | deepest" for c in compilers) + " |")
    print("|---|" + "---|---|---|---|" * len(compilers))
    for name, _ in runs:
        cells = []
        for c in compilers:
            cells.append(cell(rows[(c.name, name)], rows[(c.name, "all flags")]))
        print(f"| {name} | " + " | ".join(cells) + " |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
