#!/usr/bin/env python3
"""Shows one whole run of INFFIRST.COM under DOSBox: the console, then W\\INF before and after.
Usage: demo.py [--work DIR] [--program FILE]"""
import argparse
import sys
import tempfile
from pathlib import Path

from harness import PROGRAM, Dosbox, tool_programs
from fixtures import make_disk


def listing(disk, mark):
    """W\\INF in on-disk order; directories end in a backslash, our INF file is marked."""
    out = []
    for e in disk.entries("WINDOWS/INF"):
        name = e.name + ("\\" if e.is_dir else "")
        out.append(name + (mark if e.name == "QUILMARK.INF" else ""))
    return out


def side_by_side(before, after):
    width = max(len(x) for x in before + ["before"]) + 4
    rows = ["  %-*s%s" % (width, "before", "after"), "  %-*s%s" % (width, "------", "-----")]
    for i in range(max(len(before), len(after))):
        left = before[i] if i < len(before) else ""
        right = after[i] if i < len(after) else ""
        rows.append("  %-*s%s" % (width, left, right))
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-demo-"))
    ap.add_argument("--program", default=str(PROGRAM))
    args = ap.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    box = Dosbox(work / "box", tool_programs())
    disk = make_disk(work / "c.img", Path(args.program).read_bytes())
    before = listing(disk, "  <== an old copy of ours")
    r = box.run(disk, "INFFIRST.COM", keys=b"y", cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"])
    print("C:\\DRIVER> INFFIRST  (winbootdir=C:\\WINDOWS, key 'y')")
    print(r.console.decode("latin-1").replace("\n\r", "\n").replace("\r\n", "\n"))
    print(f"exit code {r.exit_code}, {len(r.commands)} commands run by the interpreter\n")
    print("C:\\WINDOWS\\INF in on-disk order, as Windows 95 reads it:")
    print(side_by_side(before, listing(disk, "  <== ours")))
    print(f"\nThe image stays at {disk.path}")
    return 0 if r.exit_code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
