#!/usr/bin/env python3
"""Measures INFFIRST.COM under DOSBox: its size, the conventional memory it leaves the
command interpreter (compared with what the interpreter gets without it), and the wall time
of whole runs against a batch file that hands the same command lines to COMMAND /C, the
floor for a program whose every change is an interpreter command.
Reports figures only; nothing here passes or fails.
Usage: bench.py [--work DIR] [--program FILE] [--files N ...] [--repeat R]"""
import argparse
import re
import sys
import tempfile
import time
from pathlib import Path

from harness import PROGRAM, Disk, Dosbox, tool_programs
from fixtures import inf_bytes, make_disk


def given(run):
    return [int(re.search(r"given=(\d+)", line).group(1)) for line in run.commands]


def many_infs(n):
    """An INF directory of n plain INF files of a few hundred bytes each."""
    return [(f"F{i:05d}.INF", "", inf_bytes(f"F{i:05d}.INF", 300 + i % 200)) for i in range(n)]


def timed(fn):
    start = time.monotonic()
    result = fn()
    return time.monotonic() - start, result


def against_batch(box, work, program, n, repeat):
    """Best-of-repeat wall times of the program and of the batch file over n INF files, and of
    DOSBox starting and ending with nothing to do."""
    logged = box.run(make_disk(work / "log.img", program, layout=many_infs(n)), "INFFIRST.COM",
                     keys=b"y", cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"])
    lines = [line.split(" tail=", 1)[1].lstrip(" ")[3:] for line in logged.commands]
    batch = "".join(f"COMMAND /C {line}\r\n" for line in lines).encode("latin-1")
    best = {"program": None, "batch": None, "empty": None}
    for _ in range(repeat):
        runs = {
            "program": lambda: box.run(make_disk(work / "p.img", program, layout=many_infs(n)),
                                       "INFFIRST.COM", keys=b"y", cwd="C:\\DRIVER",
                                       env_vars=["winbootdir=C:\\WINDOWS"], log_commands=False),
            "batch": lambda: box.run_lines(make_disk(work / "b.img", program, layout=many_infs(n)),
                                           ["C:", "cd \\DRIVER", "call D:\\CMDS.BAT > D:\\OUT.TXT"],
                                           {"CMDS.BAT": batch}, timeout=600),
            "empty": lambda: box.run_lines(None, ["rem"]),
        }
        for name, fn in runs.items():
            t, _ = timed(fn)
            best[name] = t if best[name] is None else min(best[name], t)
    return len(lines), best


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-bench-"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--files", type=int, nargs="*", default=[200, 400])
    ap.add_argument("--repeat", type=int, default=3)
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
    for n in args.files:
        commands, best = against_batch(box, work, program, n, args.repeat)
        p, b, e = best["program"], best["batch"], best["empty"]
        print(f"{n} INF files, {commands} commands (best of {args.repeat}): program {p:.2f} s, "
              f"batch of COMMAND /C {b:.2f} s, ratio {p / b:.3f}; without DOSBox's own "
              f"{e:.2f} s start and end: {p - e:.2f} s against {b - e:.2f} s, ratio {(p - e) / (b - e):.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
