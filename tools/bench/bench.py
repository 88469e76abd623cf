#!/usr/bin/env python3
"""Measures INFFIRST.COM under DOSBox, and under FreeDOS and MS-DOS 4.00 in QEMU: its size, the
conventional memory it leaves the command interpreter (compared with what the interpreter gets
without it), and whole runs against a batch file that hands the same command lines to COMMAND /C, the floor
for a program whose every change is an interpreter command: the sectors each reads from C:,
which are the same from run to run, and the wall time beside them. Both start from copies of
one image, and so does an empty run, whose start and end are taken off. Those runs go on a FAT16
drive on every DOS, and again on a FAT32 one on FreeDOS, the one of them that reads FAT32.
In QEMU the interpreter is a real program loaded for each command, as on a real machine. Last,
in QEMU, the entry check's reads on a drive of 10,000 files beside W\INF (entry_check.py).
Reports figures only; nothing here passes or fails.
Usage: bench.py [--work DIR] [--program FILE] [--dos NAME]... [--files N ...]
                [--dosbox-repeat R] [--freedos-repeat R] [--msdos4-repeat R] [--jobs J] [--wide-only]"""
import argparse
import re
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

# The DOS runner and the drives it starts from, shared with the end-to-end tests.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
from harness import BACKENDS, FLOPPIES, PROGRAM, ROOT, Disk, tool_programs, with_floppies  # noqa: E402
from fixtures import inf_bytes, make_disk  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "size"))
import layout  # noqa: E402
import entry_check  # noqa: E402

# A FreeDOS run over 400 files hands FreeCOM some 1,600 commands of about 0.2 s each.
LONG_RUN = 3600
# Where --jobs does not say, how many runs at once: QEMU's take minutes, so there they run
# side by side; DOSBox's are timed one after another.
JOBS = {"dosbox": 1, "freedos": 6, "msdos4": 6}
KINDS = ("program", "batch", "empty")
# The drives the runs start from, by the name their figures are printed under, and the DOSes that
# read them: the end-to-end tests' FAT16 drive (10 MB, 2 KB clusters), and a FAT32 one of 1,050
# cylinders (517 MB) with 4 KB clusters, what Windows 95 OSR2 gives a FAT32 drive of 512 MB to 8 GB
# (it makes none smaller) and the FreeDOS kernel one of 256 MB or more. DOSBox 0.74 and MS-DOS 4
# read no FAT32.
DRIVES = {"fat16": ({}, ("dosbox", "freedos", "msdos4")),
          "fat32": ({"fat": 32, "cylinders": 1050, "cluster": 4096}, ("freedos",))}


def given(run):
    return [int(re.search(r"given=(\d+)", line).group(1)) for line in run.commands]


def many_infs(n):
    """An INF directory of n plain INF files of a few hundred bytes each."""
    return [(f"F{i:05d}.INF", "", inf_bytes(f"F{i:05d}.INF", 300 + i % 200)) for i in range(n)]


def program_run(box, disk, keys=b"y", **kw):
    return box.run(disk, "INFFIRST.COM", keys=keys, cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"],
                   timeout=LONG_RUN, **kw)


def measured(box, fn):
    """fn's wall time, and what its run read from C:."""
    start = time.monotonic()
    fn()
    return time.monotonic() - start, box.reads


def timed_runs(dos, tools, work, image, n, repeat):
    """The runs to measure over n INF files: the program, the batch of its command lines, and the
    DOS starting and ending on the same image with nothing to do; each on its own copy of the
    image and in its own folder, all made here, so that they can run at once and time no set-up."""
    box = BACKENDS[dos](work / f"log{n}", tools)
    logged = program_run(box, image.copy_to(work / f"log{n}.img"))
    lines = [line.split(" tail=", 1)[1].lstrip(" ")[3:] for line in logged.commands]
    batch = "".join(f"COMMAND /C {line}\r\n" for line in lines).encode("latin-1")

    def job(kind, tag):
        b = BACKENDS[dos](work / tag, tools)
        disk = image.copy_to(work / f"{tag}.img")
        if kind == "program":
            return lambda: measured(b, lambda: program_run(b, disk, log_commands=False, count_reads=True))
        if kind == "batch":
            return lambda: measured(b, lambda: b.run_lines(
                disk, ["C:", "cd \\DRIVER", f"call {b.drive}\\CMDS.BAT > {b.console_target}"],
                {"CMDS.BAT": batch}, timeout=LONG_RUN, count_reads=True))
        return lambda: measured(b, lambda: b.run_lines(disk, ["rem"], count_reads=True))

    return len(lines), [(kind, job(kind, f"{kind}{n}-{i}")) for i in range(repeat) for kind in KINDS]


def memory_and_whole_run(dos, tools, work, program):
    box = BACKENDS[dos](work / "box", tools)
    baseline = given(box.run(Disk(work / "base.img"), f"{box.drive}\\LOGCMD.COM /c rem"))[0]
    whole_disk, declined_disk = make_disk(work / "c.img", program), make_disk(work / "e.img", program)
    start = time.monotonic()
    r = program_run(box, whole_disk)
    whole = time.monotonic() - start
    start = time.monotonic()
    program_run(box, declined_disk, keys=b"\x1b")
    declined = time.monotonic() - start
    left = given(r)
    print(f"{dos}: memory for the interpreter, without the program: {baseline} bytes")
    print(f"{dos}: memory for the interpreter under the program:   {min(left)}..{max(left)} bytes "
          f"over {len(left)} commands; the program keeps {baseline - min(left)} bytes")
    print(f"{dos}: whole procedure ({len(left)} commands): {whole:.2f} s; declined at the prompt: "
          f"{declined:.2f} s", flush=True)


def ratio_text(p, b):
    return f"ratio {p / b:.3f}, {100 * (p / b - 1):+.1f}%" if b else "no ratio (the batch's is 0)"


def print_reads(dos, label, n, reads, repeat):
    """The sectors read from C: (and in QEMU the IDE read requests), raw and net of the empty run,
    each line under label; with more than one run of a kind, whether they all read the same."""
    first = {kind: reads[kind][0] for kind in KINDS}
    measures = [("sectors read from C:", "sectors")]
    if dos in FLOPPIES:
        measures.append(("IDE read requests for C:", "operations"))
    for what, field in measures:
        p, b, e = (getattr(first[kind], field) for kind in KINDS)
        print(f"{label}: {n} INF files, {what} net of the empty run's {e}: program {p - e}, batch {b - e}, "
              f"{ratio_text(p - e, b - e)}; raw: program {p}, batch {b}, {ratio_text(p, b)}")
    if repeat > 1:
        varied = {kind: sorted({r.sectors for r in reads[kind]}) for kind in KINDS}
        print(f"{label}: {n} INF files, sectors read in each of {repeat} runs of a kind: " +
              ", ".join(f"{kind} {'always ' + str(v[0]) if len(v) == 1 else 'VARIED ' + str(v)}"
                        for kind, v in varied.items()))


def measure(dos, tools, work, drives, repeat, jobs):
    """Makes every run of every drive and size first, then runs them all (jobs at a time) and
    prints, under the DOS's and the drive's names, the reads and the best wall time of each kind.
    drives: {drive name: {number of files: image}}."""
    cases = [(drive, n) for drive, images in drives.items() for n in images]
    for drive in drives:
        (work / drive).mkdir(parents=True, exist_ok=True)
    with ThreadPoolExecutor(max_workers=len(cases)) as pool:
        plans = dict(zip(cases, pool.map(
            lambda c: timed_runs(dos, tools, work / c[0], drives[c[0]][c[1]], c[1], repeat), cases)))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {c: [(kind, pool.submit(run)) for kind, run in runs] for c, (_, runs) in plans.items()}
        for drive, n in cases:
            done = [(kind, future.result()) for kind, future in futures[drive, n]]
            reads = {kind: [r for k, (_, r) in done if k == kind] for kind in KINDS}
            best = {kind: min(t for k, (t, _) in done if k == kind) for kind in KINDS}
            p, b, e = (best[kind] for kind in KINDS)
            label = f"{dos} {drive}"
            print(f"{label}: {n} INF files, {plans[drive, n][0]} commands")
            print_reads(dos, label, n, reads, repeat)
            print(f"{label}: {n} INF files, wall time (best of {repeat}): program {p:.2f} s, batch of COMMAND /C "
                  f"{b:.2f} s, {ratio_text(p, b)}; net of the empty run's {e:.2f} s: {p - e:.2f} s against "
                  f"{b - e:.2f} s, {ratio_text(p - e, b - e)}", flush=True)


def print_layout():
    """What the program keeps besides its image, from the link's symbols, and
    its deepest chain of calls, from the call graph the link wrote."""
    elf = ROOT / "build" / "dos" / "INFFIRST.elf"
    if not elf.exists() or not list(elf.parent.glob("INFFIRST.elf.*.ci")):
        print("INFFIRST.COM: no link outputs in build/dos to read its layout from")
        return
    f = layout.figures(elf, ROOT / "build" / "gen" / "packed_texts.h")
    print(f"INFFIRST.COM: keeps {f['kept']} bytes from its PSP on ({f['bss']} of them zeroed data, a {f['stack']}-byte "
          f"stack); deepest chain of its own calls: {f['deepest']} bytes", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-bench-"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=sorted(BACKENDS),
                    help="a DOS to measure, may be repeated (default: all three, each QEMU one when its floppy "
                         "is there)")
    ap.add_argument("--files", type=int, nargs="*", default=[200, 400])
    ap.add_argument("--dosbox-repeat", type=int, default=5, help="best of how many DOSBox runs (default: 5)")
    ap.add_argument("--freedos-repeat", type=int, default=1,
                    help="best of how many FreeDOS runs, each minutes long (default: 1)")
    ap.add_argument("--msdos4-repeat", type=int, default=1, help="best of how many MS-DOS 4 runs (default: 1)")
    ap.add_argument("--jobs", type=int, help="runs at once (default: 1 on DOSBox, 6 in QEMU)")
    ap.add_argument("--wide-only", action="store_true",
                    help="only the entry check's reads on the wide drive, in QEMU")
    args = ap.parse_args()
    doses = with_floppies(args.dos)
    work = Path(args.work)
    program = Path(args.program).read_bytes()
    tools = tool_programs()
    print(f"INFFIRST.COM: {len(program)} bytes", flush=True)
    print_layout()
    work.mkdir(parents=True, exist_ok=True)
    if args.wide_only:
        entry_check.measure_all(doses, tools, work / "wide", program)
        return 0
    drives = [drive for drive, (_, readers) in DRIVES.items() if set(doses) & set(readers)]
    images = {drive: {n: make_disk(work / f"{drive}-files{n}.img", program, layout=many_infs(n),
                                   **DRIVES[drive][0]) for n in args.files} for drive in drives}
    repeat = {"dosbox": args.dosbox_repeat, "freedos": args.freedos_repeat, "msdos4": args.msdos4_repeat}
    for dos in doses:
        (work / dos).mkdir(parents=True, exist_ok=True)
        memory_and_whole_run(dos, tools, work / dos, program)
        readable = {drive: images[drive] for drive in drives if dos in DRIVES[drive][1]}
        measure(dos, tools, work / dos, readable, repeat[dos], args.jobs or JOBS[dos])
    entry_check.measure_all(doses, tools, work / "wide", program)
    return 0


if __name__ == "__main__":
    sys.exit(main())
