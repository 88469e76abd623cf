#!/usr/bin/env python3
"""Power cuts on real DOS: runs the program once on MS-DOS 4 and FreeDOS with every sector written
to C: logged, then again on the drive as it was after each prefix of those writes, and checks that
no INF file is lost, no success is claimed falsely and no run waits at a prompt.
Usage: crash_states.py [--work DIR] [--program FILE] [--dos NAME]... [--states all|dirs|sample]
[--jobs N] [--report PREFIX] [--skip-missing]; exits non-zero on any failing state, and when no DOS
asked for has its boot floppy but for --skip-missing, make test's, whose e2e run said where they go."""
import argparse
import shutil
import sys
import time
import traceback
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
# The DOS runner and its drives, shared with the tools.
sys.path.insert(0, str(HERE.parents[1] / "tools" / "emu"))

from harness import BACKENDS, DEFAULT_CYLINDERS, FLOPPIES, PROGRAM, ROOT, Disk, tool_programs, with_floppies  # noqa: E402
from fixtures import inf_bytes, inf_dir_layout, make_disk, with_entries  # noqa: E402
import describe_writes  # noqa: E402
import outcome  # noqa: E402
import write_log  # noqa: E402

QEMU_DOSES = ["msdos4", "freedos"]
# About 30 INF files: the e2e happy path's, less a few, and two read-only ones among its hidden
# and system ones; many span more than one 2 KB cluster.
LEFT_OUT = {"MOTOWN.INF", "MOS.INF", "MULTILNG.INF", "NETAPI.INF", "NETCLI.INF", "NETDEF.INF", "SETUPC.INF",
            "SUBASE.INF"}
ADDED = [("RDONLY.INF", "R", inf_bytes("RDONLY.INF")), ("ALLBITS.INF", "RHS", inf_bytes("ALLBITS.INF"))]
INF_DIRS = {"dir \\WINDOWS\\INF", "dir \\WINDOWS\\INF\\TEMP"}
RUN = dict(keys=b"y", cwd="C:\\DRIVER", env_vars=("winbootdir=C:\\WINDOWS",))


def layout():
    return with_entries([e for e in inf_dir_layout() if e[0] not in LEFT_OUT], ADDED)


def disk_at(path):
    disk = object.__new__(Disk)
    disk.path, disk.cylinders = Path(path), DEFAULT_CYLINDERS
    return disk


def first_run(job):
    """The logged run: (the drive before it, its writes, what each was, its seconds, the first
    machine's INF files). The replayed log must give the drive after the run byte for byte."""
    dos, work, tools, program = job
    # The failing states of an earlier run go with it.
    shutil.rmtree(Path(work) / dos, ignore_errors=True)
    work = Path(work) / dos / "first"
    work.mkdir(parents=True)
    disk = make_disk(work / "c.img", program, layout=layout())
    before = disk.path.read_bytes()
    first = outcome.first_machine(disk)
    box = BACKENDS[dos](work / "box", tools, log_writes=work / "c.log")
    start = time.monotonic()
    run = box.run(disk, "INFFIRST.COM", **RUN)
    seconds = time.monotonic() - start
    kind, why = outcome.judge(first, None, disk, run)
    if kind != outcome.COMPLETES:
        raise SystemExit(f"{dos}: the logged run did not complete ({kind}: {why})")
    writes = write_log.read_log(work / "c.log")
    final = disk.path.read_bytes()
    if bytes(write_log.state(before, writes, len(writes))) != final:
        raise SystemExit(f"{dos}: the replayed log does not give the drive after the run")
    (work / "before.img").write_bytes(before)
    return dos, writes, describe_writes.describe(before, writes, final), seconds, first


def pick(described, states):
    """The crash states to run, by the number of writes done: all; those next to a write to a
    directory sector of W\\INF or TEMP; or the sample, the states inside the md of TEMP, the
    first del of a file of more than one cluster from W\\INF, and the rd of TEMP."""
    n = len(described)
    if states == "all":
        return list(range(1, n + 1))
    if states == "dirs":
        return sorted({k for i, d in enumerate(described) if d.where in INF_DIRS for k in (i, i + 1)} - {0})
    return sorted(k for first, last in sample_spans(described) for k in range(first, last + 2))


def sample_spans(described):
    """(first, last) write indexes of the md, the del and the rd."""
    inf = "dir \\WINDOWS\\INF"
    changed = [(i, c) for i, d in enumerate(described) if d.where == inf for c in d.changes]
    md = next(i for i, c in changed if c == "TEMP made")
    # The md ends with TEMP's entry getting its cluster; a later change of another entry is the next command's.
    md_end = max(i for i, c in changed if c.startswith("TEMP ") and i < next(j for j, c2 in changed
                                                                                if j > md and not c2.startswith("TEMP")))
    first, _ = describe_writes.span(described, md, also={"dir \\WINDOWS\\INF\\TEMP"})
    multi = {n for n, size in SIZES.items() if size > 2048}
    delete = next(i for i, c in changed if c.endswith(" gone") and c[:-5] in multi)
    rd = max(i for i, c in changed if c == "TEMP gone")
    return [(first, md_end), describe_writes.span(described, delete), describe_writes.span(described, rd)]


SIZES = {name: len(data) for name, _, data in layout() if data is not None}


def run_state(job):
    """Runs the program once on crash state k; (dos, k, class, what is wrong, the last write's place).
    A fault of the harness itself on one state is that state's failure, not the end of all."""
    try:
        return judge_state(*job)
    except Exception:
        return job[0], job[1], outcome.BROKEN, traceback.format_exc()[-400:], job[7]


def judge_state(dos, k, work, tools, program, timeout, first, cut):
    state_dir = Path(work) / dos / f"{k:04d}"
    shutil.rmtree(state_dir, ignore_errors=True)
    state_dir.mkdir(parents=True)
    first_dir = Path(work) / dos / "first"
    writes = write_log.read_log(first_dir / "c.log")
    disk = disk_at(state_dir / "c.img")
    disk.path.write_bytes(write_log.state((first_dir / "before.img").read_bytes(), writes, k))
    before_run = (outcome.inventory(disk, outcome.INF_DIR) or [], outcome.inventory(disk, outcome.TEMP_DIR))
    box = BACKENDS[dos](state_dir / "box", tools)
    try:
        run = box.run(disk, "INFFIRST.COM", timeout=timeout, **RUN)
        kind, why = outcome.judge(first, before_run, disk, run)
    except RuntimeError as e:
        text = str(e)
        kind = outcome.PROMPT if "did not end within" in text else outcome.BROKEN
        screen = [line for line in text.splitlines()[1:] if line.strip()]
        why = " | ".join(screen[-3:]) if kind == outcome.PROMPT else text[-300:]
    if kind not in outcome.FAILING:
        shutil.rmtree(state_dir, ignore_errors=True)
    else:
        found = [line.strip() for line in disk.fsck_errors().splitlines()[1:] if line.strip()]
        why += "; fsck.fat: " + (" / ".join(found[:3]) if found else "clean")
    return dos, k, kind, why, cut


def table(dos, results, sectors, seconds, first_seconds, program):
    """The outcome table of one DOS, with its failing states listed."""
    lines = [f"{BACKENDS[dos].label}, {program}: {sectors} sectors written by the logged run "
             f"({first_seconds:.0f} s); {len(results)} crash states run, all DOSes in {seconds:.0f} s"]
    counts = {c: [r for r in results if r[2] == c] for c in outcome.CLASSES}
    lines += [f"  {len(counts[c]):5d}  {c}" + ("  (fails)" if c in outcome.FAILING else "") for c in outcome.CLASSES]
    for _, k, kind, why, cut in sorted(results, key=lambda r: r[1]):
        if kind in outcome.FAILING:
            lines.append(f"  state {k}, cut after write {k} ({cut}): {kind}: {why}")
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=str(ROOT / "build" / "crash" / "work"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=QEMU_DOSES)
    ap.add_argument("--states", choices=["all", "dirs", "sample"], default="all", help="which crash states to run")
    ap.add_argument("--dos-states", action="append", default=[], metavar="DOS=WHICH",
                    help="another choice of states for one DOS, e.g. freedos=dirs")
    ap.add_argument("--jobs", type=int, default=8, help="QEMU runs at once (default: 8)")
    ap.add_argument("--report", help="also write each DOS's table to REPORT-DOS.txt")
    ap.add_argument("--skip-missing", action="store_true",
                    help="a DOS without its boot floppy is skipped in a line, none left no failure (make test)")
    args = ap.parse_args()
    doses = args.dos or QEMU_DOSES
    if args.skip_missing:
        for dos in doses:
            if not FLOPPIES[dos][0].exists():
                print(f"{dos}: crash states skipped, no boot floppy (see above)", flush=True)
        doses = [dos for dos in doses if FLOPPIES[dos][0].exists()]
        if not doses:
            return 0
    doses = with_floppies(doses)
    which = dict(args.dos_states and [s.split("=", 1) for s in args.dos_states])
    tools, program = tool_programs(), Path(args.program).read_bytes()
    failed = 0
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        started = time.monotonic()
        firsts = list(pool.map(first_run, [(dos, args.work, tools, program) for dos in doses]))
        jobs = []
        for dos, writes, described, seconds, first in firsts:
            # A run that waits at a prompt is ended after five times the logged run's time, and
            # never before the e2e cases' three minutes: a busy machine slows a boot a great deal.
            timeout = max(180, 5 * seconds)
            for k in pick(described, which.get(dos, args.states)):
                jobs.append((dos, k, args.work, tools, program, timeout, first, str(described[k - 1])))
        results = {dos: [] for dos in doses}
        # Each result is kept as it comes, so that a run cut short still shows what it found.
        with open(Path(args.work) / "results.txt", "w") as kept:
            for result in pool.map(run_state, jobs):
                results[result[0]].append(result)
                print(*result, sep="\t", file=kept, flush=True)
        seconds = time.monotonic() - started
    for dos, writes, _, first_seconds, _ in firsts:
        text = table(dos, results[dos], len(writes), seconds, first_seconds, args.program)
        print(text, flush=True)
        if args.report:
            Path(f"{args.report}-{dos}.txt").write_text(text + "\n")
        failed += sum(r[2] in outcome.FAILING for r in results[dos])
    print(f"{failed} failing crash states")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
