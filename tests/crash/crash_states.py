#!/usr/bin/env python3
"""Power cuts on real DOS: runs the program once on MS-DOS 4 and FreeDOS with every sector written
to C: logged, then again on the drive as it was after each prefix of those writes, and checks that
no INF file is lost, no success is claimed falsely and no run waits at a prompt.
Each starting point is a logged run: from a fresh disk, from a used one (after one complete
earlier run; FAT16, or on FreeDOS FAT32 with FSInfo's next-free hint set one of two ways), a
double cut, where the run on each of a spread of a fresh disk's crash states, the recovering run,
is itself logged and cut, and the program run a third time, or a used disk's run (FAT16, or
FAT32 with no hint) on whose every crash state DOS writes a file to C:\ before the program runs,
a file whose clusters the run must leave to it, or a drive too full for two of its INF files,
one hidden, whose run must send no COPY or TYPE the drive can not hold.
Usage: crash_states.py [--work DIR] [--program FILE] [--dos NAME]...
[--start fresh|used|double|used32|used32-nohint|written|written32|full]... [--states all|dirs|sample] [--jobs N]
[--report PREFIX] [--skip-missing]; exits non-zero on any failing state, and when no DOS asked
for has its boot floppy but for --skip-missing, make test's, whose e2e run said where they go."""
import argparse
import shutil
import sys
import time
import traceback
from concurrent.futures import FIRST_COMPLETED, ProcessPoolExecutor, wait
from pathlib import Path

HERE = Path(__file__).resolve().parent
# The DOS runner and its drives, shared with the tools.
sys.path.insert(0, str(HERE.parents[1] / "tools" / "emu"))

from harness import BACKENDS, CYLINDER_BYTES, FLOPPIES, PROGRAM, ROOT, Disk, tool_programs, with_floppies  # noqa: E402
from fixtures import STATUS, inf_bytes, inf_dir_layout, make_disk, with_entries  # noqa: E402
import describe_writes  # noqa: E402
import double_cut  # noqa: E402
import fat  # noqa: E402
import fits  # noqa: E402
import outcome  # noqa: E402
import starts  # noqa: E402
import write_log  # noqa: E402
import written  # noqa: E402

QEMU_DOSES = ["msdos4", "freedos"]
# About 30 INF files: the e2e happy path's, less a few, and two read-only ones among its hidden
# and system ones; many span more than one 2 KB cluster.
LEFT_OUT = {"MOTOWN.INF", "MOS.INF", "MULTILNG.INF", "NETAPI.INF", "NETCLI.INF", "NETDEF.INF", "SETUPC.INF",
            "SUBASE.INF"}
ADDED = [("RDONLY.INF", "R", inf_bytes("RDONLY.INF")), ("ALLBITS.INF", "RHS", inf_bytes("ALLBITS.INF"))]
RUN = dict(keys=b"y", cwd="C:\\DRIVER", env_vars=("winbootdir=C:\\WINDOWS",))


def layout():
    return with_entries([e for e in inf_dir_layout() if e[0] not in LEFT_OUT], ADDED)


def clusters(image, files):
    """{name: how many clusters its bytes take} of the layout's files on the drive of that image."""
    per = fat.layout(image).per_cluster * fat.SECTOR
    return {name: -(-len(data) // per) for name, _, data in files if data is not None}


def disk_at(path, image):
    """The drive of those bytes, written at path."""
    disk = object.__new__(Disk)
    disk.path, disk.cylinders = Path(path), len(image) // CYLINDER_BYTES
    disk.path.write_bytes(image)
    return disk


def logged(dos, work, tools, disk, timeout=None):
    """Runs the program on disk with its writes logged in work: (the run, its writes, what each
    was, its seconds). The log replayed onto the drive before the run must give the drive after it."""
    before = disk.path.read_bytes()
    box = BACKENDS[dos](work / "box", tools, log_writes=work / "c.log")
    start = time.monotonic()
    run = box.run(disk, "INFFIRST.COM", timeout=timeout, **RUN)
    seconds = time.monotonic() - start
    writes = write_log.read_log(work / "c.log")
    final = disk.path.read_bytes()
    if bytes(write_log.state(before, writes, len(writes))) != final:
        raise RuntimeError(f"{dos}: the replayed log does not give the drive after the run")
    (work / "before.img").write_bytes(before)
    shutil.rmtree(work / "box", ignore_errors=True)
    return run, writes, describe_writes.describe(before, writes, final), seconds


def first_run(job):
    """The logged run of one starting point: (start, dos, its writes' count, what each was, its
    seconds, the first machine's INF files, each one's clusters, what is wrong with the run
    itself). A double cut's first cuts are in a fresh disk's run."""
    start, dos, work, tools, program = job
    # The failing states of an earlier run go with it.
    shutil.rmtree(Path(work) / start / dos, ignore_errors=True)
    work = Path(work) / start / dos / "first"
    work.mkdir(parents=True)
    how = starts.STARTS[start]
    files = starts.layout_of(start, layout())
    disk = make_disk(work / "c.img", program, layout=files, fat=how.fat)
    starts.fill(start, disk)
    first = outcome.first_machine(disk)
    if how.used:
        starts.used_disk(disk, BACKENDS[dos](work / "box", tools), RUN, how.hint)
    run, writes, described, seconds = logged(dos, work, tools, disk)
    kind, why = outcome.judge(first, None, disk, run)
    if kind != starts.ends(start):
        raise SystemExit(f"{dos}: the logged run did not end as it must, {starts.ends(start)} ({kind}: {why})")
    if not starts.moved(described):
        raise SystemExit(f"{dos}: the logged run moved no file, so its states cut no move")
    return (start, dos, len(writes), described, seconds, first, clusters(disk.path.read_bytes(), files),
            logged_faults((work / "before.img").read_bytes(), writes, run))


def logged_faults(before, writes, run):
    """What is wrong with a logged run whatever its cuts: a COPY or TYPE sent that the drive could
    not hold, and the states in which DOS's own writes left FAT entry 0 written over."""
    faults = []
    overdraft = fits.first_overdraft(before, run.commands)
    if overdraft:
        faults.append(f"{outcome.NO_ROOM}: {overdraft}")
    media = describe_writes.media_overwritten(before, writes)
    if media:
        faults.append(f"FAT entry 0 written over in {len(media)} states, {media[0]} to {media[-1]}: "
                      + " ".join(map(str, media)))
    return faults


def run_state(job):
    """Runs the program once on one crash state; (start, dos, key, class, what is wrong, the
    cut's place, what a recovering run's writes were or None). A fault of the harness itself on
    one state is that state's failure, not the end of all."""
    try:
        return judge_state(*job)
    except Exception:
        return job[0], job[1], job[2], outcome.BROKEN, traceback.format_exc()[-400:], job[9], None


def judge_state(start, dos, key, base, k, state_dir, tools, timeout, first, cut, recovering=False):
    """key names the state: (k,), or (k1, k2) for a second cut at k2 in the recovering run from
    k1, whose own writes are logged when recovering. The state is the drive after k writes of
    the log in base; every run is judged against the first machine, the one before any run."""
    state_dir = Path(state_dir)
    shutil.rmtree(state_dir, ignore_errors=True)
    state_dir.mkdir(parents=True)
    base = Path(base)
    disk = disk_at(state_dir / "c.img",
                   write_log.state((base / "before.img").read_bytes(), write_log.read_log(base / "c.log"), k))
    described = None
    left = disk.path.read_bytes()
    media = fat.media_entry_wrong(left, fat.layout(left))
    try:
        if starts.STARTS[start].written:
            written.write(BACKENDS[dos](state_dir / "write", tools), disk, timeout)
        before_run = (outcome.inventory(disk, outcome.INF_DIR) or [], outcome.inventory(disk, outcome.TEMP_DIR))
        image = disk.path.read_bytes()
        if recovering:
            run, _, described, _ = logged(dos, state_dir, tools, disk, timeout)
        else:
            run = BACKENDS[dos](state_dir / "box", tools).run(disk, "INFFIRST.COM", timeout=timeout, **RUN)
        kind, why = outcome.judge(first, before_run, disk, run)
        if starts.STARTS[start].written:
            wrong = written.wrong(disk.path.read_bytes(), run.exit_code == STATUS["check_disk"])
            if wrong:
                kind, why = worse(kind, why, outcome.SHARED, wrong)
        overdraft = fits.first_overdraft(image, run.commands)
        if overdraft:
            kind, why = worse(kind, why, outcome.NO_ROOM, overdraft)
    except RuntimeError as e:
        text = str(e)
        kind = outcome.PROMPT if "did not end within" in text else outcome.BROKEN
        screen = [line for line in text.splitlines()[1:] if line.strip()]
        why = " | ".join(screen[-3:]) if kind == outcome.PROMPT else text[-300:]
    if media:
        # The state is one the cut left, whatever the run on it did.
        kind, why = outcome.MEDIA, f"FAT {'+'.join(str(c + 1) for c in media)}; then {kind}: {why}"
    if kind in outcome.FAILING:
        found = [line.strip() for line in disk.fsck_errors().splitlines()[1:] if line.strip()]
        why += "; fsck.fat: " + (" / ".join(found[:3]) if found else "clean")
    elif described is not None:
        # The second cuts start from before.img and c.log.
        disk.path.unlink()
    else:
        shutil.rmtree(state_dir, ignore_errors=True)
    return start, dos, key, kind, why, cut, described


def worse(kind, why, found, what):
    """The class of a run in which found was seen too: found, unless the run failed already."""
    return kind if kind in outcome.FAILING else found, f"{why}; {what}"


def state_name(key):
    """(k,) for a single cut, (k1, k2) for a double one and (k1, 0) for the recovering run from k1."""
    return f"{key[0]} (its recovering run)" if key[1:] == (0,) else "+".join(map(str, key))


def table(start, dos, results, sectors, seconds, first_seconds, program, faults):
    """The outcome table of one starting point on one DOS, with what is wrong with the logged run
    itself and its failing states listed. A double cut's rows are its recovering runs, uncut, and
    the third runs after their cuts."""
    head = f"{BACKENDS[dos].label}, {starts.STARTS[start].label}, {program}: {sectors} sectors written by the logged run " \
           f"({first_seconds:.0f} s); "
    if start == "double":
        recovering = [r for r in results if r[2][1:] == (0,)]
        head += f"{len(recovering)} first cuts recovered from, {len(results) - len(recovering)} double-cut states run"
    else:
        head += f"{len(results)} crash states run"
    lines = [head + f", all in {seconds:.0f} s"]
    counts = {c: [r for r in results if r[3] == c] for c in outcome.CLASSES}
    lines += [f"  {len(counts[c]):5d}  {c}" + ("  (fails)" if c in outcome.FAILING else "") for c in outcome.CLASSES]
    lines += [f"  the logged run (fails): {fault}" for fault in faults]
    for _, _, key, kind, why, cut, _ in sorted(results, key=lambda r: r[2]):
        if kind in outcome.FAILING:
            lines.append(f"  state {state_name(key)}, {cut}: {kind}: {why}")
    return "\n".join(lines)


# A recovering run's cuts wait for its log, so it goes before the states that wait for nothing.
FIRST, RECOVERING, SECOND, STATE = range(4)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=str(ROOT / "build" / "crash" / "work"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=QEMU_DOSES)
    ap.add_argument("--start", action="append", choices=list(starts.STARTS),
                    help="where the logged run starts: a fresh disk (the default), a used one, a "
                         "fresh one's run cut and cut again while it recovers, a used FAT32 one "
                         "(FreeDOS only) with FSInfo's next-free hint past the clusters in use or "
                         "unknown, a used one, FAT16 or FAT32 with no hint, with a file written "
                         "to C:\\ after each cut, or a drive too full for two INF files; may be given again")
    ap.add_argument("--states", choices=["all", "dirs", "sample"], default="all", help="which crash states to run")
    ap.add_argument("--dos-states", action="append", default=[], metavar="DOS=WHICH",
                    help="another choice of states for one DOS, e.g. freedos=dirs")
    ap.add_argument("--jobs", type=int, default=8, help="QEMU runs at once (default: 8)")
    ap.add_argument("--report", help="also write each table to REPORT-START-DOS.txt")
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
    start_points = list(dict.fromkeys(args.start or ["fresh"]))
    tools, program = tool_programs(), Path(args.program).read_bytes()
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    started = time.monotonic()
    left = [s for s in start_points if not all(starts.runs_on(s, dos) for dos in doses)]
    if left:
        print(f"{', '.join(left)}: FAT32, run on FreeDOS only (MS-DOS 4 has no FAT32)", flush=True)
    firsts, results = {}, {(s, dos): [] for s in start_points for dos in doses if starts.runs_on(s, dos)}
    if not results:
        raise SystemExit("no DOS asked for mounts a FAT32 drive")
    queue = [(FIRST, i, first_run, (s, dos, args.work, tools, program))
             for i, (s, dos) in enumerate(results)]
    seq = len(queue)

    def follow(done):
        """The jobs one finished job makes possible: a logged run's states, a recovering run's cuts."""
        nonlocal seq
        if done[0] is first_run:
            s, dos, n, described, seconds, first, counts, faults = done[1]
            firsts[s, dos] = n, seconds, counts, faults
            # A run that waits at a prompt is ended after five times the logged run's time, and
            # never before the e2e cases' three minutes: a busy machine slows a boot a great deal.
            timeout = max(180, 5 * seconds)
            states = which.get(dos, args.states)
            base = work / s / dos / "first"
            if s == "double":
                picked = [(RECOVERING, (k, 0), k, True) for k in double_cut.first_cuts(described, states, counts)]
            else:
                picked = [(STATE, (k,), k, False) for k in starts.pick(s, described, states, counts)]
            made = []
            for priority, key, k, recovering in picked:
                cut = f"cut after write {k} ({described[k - 1]})"
                made.append((priority, run_state, (s, dos, key, str(base), k, str(work / s / dos / f"{k:04d}"),
                                                   tools, timeout, first, cut, recovering)))
            return made
        r = done[1]
        s, dos, key, _, _, cut, described = r
        results[s, dos].append(r)
        print(*r[:6], sep="\t", file=kept, flush=True)
        if described is None:
            return []
        job = done[2]
        base, timeout, first = job[5], job[7], job[8]
        return [(SECOND, run_state, (s, dos, (key[0], k), base, k, f"{base}/{k:04d}", tools, timeout, first,
                                     f"{cut}, then after write {k} of its recovering run ({described[k - 1]})"))
                for k in double_cut.second_cuts(described, which.get(dos, args.states), firsts[s, dos][2])]

    with ProcessPoolExecutor(max_workers=args.jobs) as pool, open(work / "results.txt", "w") as kept:
        # Each result is kept as it comes, so that a run cut short still shows what it found. Only a
        # few jobs wait in the pool, so that a recovering run's cuts go before states queued earlier.
        running = {}
        while queue or running:
            queue.sort(key=lambda q: (q[0], q[1]))
            while queue and len(running) < args.jobs + 2:
                _, _, fn, job = queue.pop(0)
                running[pool.submit(fn, job)] = (fn, job)
            finished, _ = wait(running, return_when=FIRST_COMPLETED)
            for future in finished:
                fn, job = running.pop(future)
                for priority, fn2, job2 in follow((fn, future.result(), job)):
                    queue.append((priority, seq, fn2, job2))
                    seq += 1
    seconds = time.monotonic() - started
    failed = 0
    for (s, dos), found in results.items():
        n, first_seconds, _, faults = firsts[s, dos]
        text = table(s, dos, found, n, seconds, first_seconds, args.program, faults)
        print(text, flush=True)
        if args.report:
            Path(f"{args.report}-{s}-{dos}.txt").write_text(text + "\n")
        failed += sum(r[3] in outcome.FAILING for r in found) + len(faults)
    print(f"{failed} failing crash states and logged runs")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
