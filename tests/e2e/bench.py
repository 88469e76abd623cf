#!/usr/bin/env python3
"""Measures INFFIRST.COM under DOSBox and under FreeDOS in QEMU: its size, the conventional
memory it leaves the command interpreter (compared with what the interpreter gets without it),
and the wall time of whole runs against a batch file that hands the same command lines to
COMMAND /C, the floor for a program whose every change is an interpreter command.
On FreeDOS the interpreter is a real program loaded for each command, as on a real machine.
Reports figures only; nothing here passes or fails.
Usage: bench.py [--work DIR] [--program FILE] [--dos NAME]... [--files N ...] [--repeat R]"""
import argparse
import re
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from harness import BACKENDS, FREEDOS_HOWTO, FREEDOS_IMG, PROGRAM, Disk, tool_programs
from fixtures import inf_bytes, make_disk

# A FreeDOS run over 400 files hands FreeCOM some 1,600 commands of about 0.2 s each.
LONG_RUN = 3600
# Where --repeat and --jobs do not say: best of how many runs, and how many run at once. FreeDOS's
# runs take minutes, so there they run side by side; DOSBox's are timed one after another.
REPEAT = {"dosbox": 3, "freedos": 1}
JOBS = {"dosbox": 1, "freedos": 6}


def given(run):
    return [int(re.search(r"given=(\d+)", line).group(1)) for line in run.commands]


def many_infs(n):
    """An INF directory of n plain INF files of a few hundred bytes each."""
    return [(f"F{i:05d}.INF", "", inf_bytes(f"F{i:05d}.INF", 300 + i % 200)) for i in range(n)]


def timed(fn):
    start = time.monotonic()
    fn()
    return time.monotonic() - start


def program_run(box, disk, keys=b"y", **kw):
    return box.run(disk, "INFFIRST.COM", keys=keys, cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"],
                   timeout=LONG_RUN, **kw)


def timed_runs(dos, tools, work, program, n, repeat):
    """The runs to time over n INF files: the program, the batch of its command lines, and the
    DOS starting and ending with nothing to do; each its own folder, so they can run at once."""
    box = BACKENDS[dos](work / f"log{n}", tools)
    logged = program_run(box, make_disk(work / f"log{n}.img", program, layout=many_infs(n)))
    lines = [line.split(" tail=", 1)[1].lstrip(" ")[3:] for line in logged.commands]
    batch = "".join(f"COMMAND /C {line}\r\n" for line in lines).encode("latin-1")

    def program_job(tag):
        b = BACKENDS[dos](work / tag, tools)
        disk = make_disk(work / f"{tag}.img", program, layout=many_infs(n))
        return lambda: program_run(b, disk, log_commands=False)

    def batch_job(tag):
        b = BACKENDS[dos](work / tag, tools)
        disk = make_disk(work / f"{tag}.img", program, layout=many_infs(n))
        return lambda: b.run_lines(disk, ["C:", "cd \\DRIVER", f"call {b.drive}\\CMDS.BAT > {b.console_target}"],
                                   {"CMDS.BAT": batch}, timeout=LONG_RUN)

    def empty_job(tag):
        b = BACKENDS[dos](work / tag, tools)
        return lambda: b.run_lines(None, ["rem"])

    jobs = [(kind, make(f"{kind}{n}-{i}")) for i in range(repeat)
            for kind, make in (("program", program_job), ("batch", batch_job), ("empty", empty_job))]
    return len(lines), jobs


def memory_and_whole_run(dos, tools, work, program):
    box = BACKENDS[dos](work / "box", tools)
    baseline = given(box.run(Disk(work / "base.img"), f"{box.drive}\\LOGCMD.COM /c rem"))[0]
    start = time.monotonic()
    r = program_run(box, make_disk(work / "c.img", program))
    whole = time.monotonic() - start
    declined = timed(lambda: program_run(box, make_disk(work / "e.img", program), keys=b"\x1b"))
    left = given(r)
    print(f"{dos}: memory for the interpreter, without the program: {baseline} bytes")
    print(f"{dos}: memory for the interpreter under the program:   {min(left)}..{max(left)} bytes "
          f"over {len(left)} commands; the program keeps {baseline - min(left)} bytes")
    print(f"{dos}: whole procedure ({len(left)} commands): {whole:.2f} s; declined at the prompt: "
          f"{declined:.2f} s")


def ratios(dos, tools, work, program, sizes, repeat, jobs):
    """Runs every timed run of every size at once (jobs at a time) and prints the best of each."""
    with ThreadPoolExecutor(max_workers=len(sizes)) as pool:
        plans = dict(zip(sizes, pool.map(lambda n: timed_runs(dos, tools, work, program, n, repeat), sizes)))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        times = {n: [(kind, pool.submit(timed, fn)) for kind, fn in runs] for n, (_, runs) in plans.items()}
        for n in sizes:
            best = {}
            for kind, future in times[n]:
                best[kind] = min(best.get(kind, future.result()), future.result())
            p, b, e = best["program"], best["batch"], best["empty"]
            print(f"{dos}: {n} INF files, {plans[n][0]} commands (best of {repeat}): program {p:.2f} s, "
                  f"batch of COMMAND /C {b:.2f} s, ratio {p / b:.3f}; without the DOS's own "
                  f"{e:.2f} s start and end: {p - e:.2f} s against {b - e:.2f} s, ratio {(p - e) / (b - e):.3f}",
                  flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-bench-"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=sorted(BACKENDS),
                    help="a DOS to measure, may be repeated (default: both, FreeDOS when its floppy is there)")
    ap.add_argument("--files", type=int, nargs="*", default=[200, 400])
    ap.add_argument("--repeat", type=int, help="best of how many runs (default: 3 on DOSBox, 1 on FreeDOS)")
    ap.add_argument("--jobs", type=int, help="timed runs at once (default: 1 on DOSBox, 6 on FreeDOS)")
    args = ap.parse_args()
    doses = args.dos or (["dosbox", "freedos"] if FREEDOS_IMG.exists() else ["dosbox"])
    if "freedos" not in doses and not args.dos:
        print(f"FreeDOS not measured: {FREEDOS_HOWTO}")
    work = Path(args.work)
    program = Path(args.program).read_bytes()
    tools = tool_programs()
    print(f"INFFIRST.COM: {len(program)} bytes", flush=True)
    for dos in doses:
        (work / dos).mkdir(parents=True, exist_ok=True)
        memory_and_whole_run(dos, tools, work / dos, program)
        ratios(dos, tools, work / dos, program, args.files, args.repeat or REPEAT[dos], args.jobs or JOBS[dos])
    return 0


if __name__ == "__main__":
    sys.exit(main())
