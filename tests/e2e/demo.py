#!/usr/bin/env python3
"""Shows one whole run of INFFIRST.COM under DOSBox: W\\INF before, the console, W\\INF after.
Usage: demo.py [--work DIR] [--program FILE]"""
import argparse
import sys
import tempfile
from pathlib import Path

from harness import PROGRAM, Dosbox, tool_programs
from fixtures import make_disk


def listing(disk):
    return "  ".join(e.name + ("\\" if e.is_dir else "") for e in disk.entries("WINDOWS/INF"))


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-demo-"))
    ap.add_argument("--program", default=str(PROGRAM))
    args = ap.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    box = Dosbox(work / "box", tool_programs())
    disk = make_disk(work / "c.img", Path(args.program).read_bytes())
    print("C:\\WINDOWS\\INF before, in on-disk order:\n  " + listing(disk) + "\n")
    r = box.run(disk, "INFFIRST.COM", keys=b"y", cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"])
    print("C:\\DRIVER> INFFIRST  (winbootdir=C:\\WINDOWS, key 'y')")
    print(r.console.decode("latin-1").replace("\n\r", "\n").replace("\r\n", "\n"))
    print(f"exit code {r.exit_code}, {len(r.commands)} commands run by the interpreter\n")
    print("C:\\WINDOWS\\INF after:\n  " + listing(disk))
    print(f"\nThe image stays at {disk.path}")
    return 0 if r.exit_code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
