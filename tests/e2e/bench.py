#!/usr/bin/env python3
"""Measures INFFIRST.COM under DOSBox: its size, the conventional memory it leaves the
command interpreter (compared with what the interpreter gets without it), and run times.
Reports figures only; nothing here passes or fails. Usage: bench.py [--work DIR] [--program FILE]"""
import argparse
import re
import sys
import tempfile
import time
from pathlib import Path

from harness import PROGRAM, Disk, Dosbox, tool_programs
from fixtures import make_disk


def given(run):
    return [int(re.search(r"given=(\d+)", line).group(1)) for line in run.commands]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-bench-"))
    ap.add_argument("--program", default=str(PROGRAM))
    args = ap.parse_args()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    program = Path(args.program).read_bytes()
    box = Dosbox(work / "box", tool_programs())

    base = box.run(Disk(work / "base.img"), "D:\\LOGCMD.COM /c rem")
    baseline = given(base)[0]

    disk = make_disk(work / "c.img", program)
    start = time.monotonic()
    r = box.run(disk, "INFFIRST.COM", keys=b"y", cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"])
    whole = time.monotonic() - start
    start = time.monotonic()
    box.run(make_disk(work / "e.img", program), "INFFIRST.COM", keys=b"\x1b", cwd="C:\\DRIVER",
            env_vars=["winbootdir=C:\\WINDOWS"])
    declined = time.monotonic() - start

    left = given(r)
    print(f"INFFIRST.COM: {len(program)} bytes")
    print(f"memory for the interpreter, without the program: {baseline} bytes")
    print(f"memory for the interpreter under the program:   {min(left)}..{max(left)} bytes "
          f"over {len(left)} commands; the program keeps {baseline - min(left)} bytes")
    print(f"DOSBox run, whole procedure ({len(left)} commands): {whole:.2f} s; declined at the prompt: "
          f"{declined:.2f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
