"""The entry check's reads on a wide drive (wide_drive.py) in QEMU: one run of the program,
answered Y, its sectors read from C: traced (disk_trace.py) and told apart by what the program
sends to the console and by MARKRD.COM's marks. The check's are the absolute reads (marked) made
between the last byte of its line "Checking the disk..." and the next byte the program sends (the
announcement, or the damage text); the rest of that stretch is DOS's own, for the search of W\INF
that follows the check; the whole run's, those read between a line the batch echoes before the
program and one it echoes after.
Each sector is placed with the drive's layout as it was before the run (tests/crash/fat.py): a FAT
sector, a directory sector (the root's or a directory's cluster), or another. Prints figures
only; nothing here passes or fails."""
import sys
from collections import Counter
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tests" / "crash"))
from fixtures import dos_text, T  # noqa: E402
import fat  # noqa: E402
from harness import ROOT  # noqa: E402
from disk_trace import marked, read_trace, sent, traced, window  # noqa: E402
from wide_drive import DIRECTORIES, DRIVES, FILES, wide_drive  # noqa: E402

CHECKING = dos_text(T["CHECKING_DISK"])
RUN_START, RUN_END = b"[run]", b"[end]"
# A run over the usual W\INF hands COMMAND.COM some 150 commands; FreeDOS's take 0.2 s each.
TIMEOUT = 900
MARKER = ROOT / "build" / "bench" / "MARKRD.COM"


class Places:
    """Which part of the drive each sector of the image is, as the run found it."""

    def __init__(self, image):
        raw = image.read_bytes()
        self.lay = fat.layout(raw)
        owned = fat.owners(raw)
        self.dirs = {s for s, (_, is_dir) in owned.items() if is_dir}
        by_dir = {}
        for s, (path, is_dir) in owned.items():
            if is_dir:
                by_dir.setdefault(path, []).append(s)
        self.in_use = sum(in_use(raw, sectors) for sectors in by_dir.values())

    def kind(self, sector):
        if self.lay.fat <= sector < self.lay.root:
            return "FAT"
        return "directory" if sector in self.dirs else "other"

    def totals(self):
        lay = self.lay
        return (f"{lay.fats * lay.fat_sectors} FAT sectors ({lay.fats} FATs of {lay.fat_sectors}), "
                f"{len(self.dirs)} directory sectors, {self.in_use} of them up to each directory's end")


def in_use(raw, sectors):
    """How many of a directory's sectors, in order, come before its end (a slot whose name starts
    with 0) or hold it: those a walk of its slots reads."""
    for n, s in enumerate(sectors):
        block = raw[s * fat.SECTOR:(s + 1) * fat.SECTOR]
        if any(block[i] == 0 for i in range(0, fat.SECTOR, fat.ENTRY)):
            return n + 1
    return len(sectors)


def run_lines(box):
    """The program run as the harness runs it (LAUNCH with the Windows directory given), after
    MARKRD.COM and between two lines echoed to COM1, with its exit status kept in RC.TXT."""
    t = box.drive
    return [f"set CMDSHELL={box.shell}", f"{t}\\MARKRD.COM", "C:", "cd \\DRIVER",
            f"echo {RUN_START.decode()}> COM1",
            f"{t}\\LAUNCH.COM winbootdir=C:\\WINDOWS -- INFFIRST.COM < {t}\\KEYS.BIN > COM1",
            f"echo {RUN_END.decode()}> COM1"] + [f"if errorlevel {n} echo {n}>> {t}\\RC.TXT" for n in range(256)]


def measure(dos, drive, tools, work, image):
    """One traced run on a copy of image; returns its figures as printed lines."""
    work.mkdir(parents=True, exist_ok=True)
    log = work / "trace.log"
    box = traced(dos, work, tools, log)
    disk = image.copy_to(work / "c.img")
    label = f"{dos} {drive} wide"
    try:
        box.run_lines(disk, run_lines(box), {"KEYS.BIN": b"y", "MARKRD.COM": MARKER.read_bytes()},
                      timeout=TIMEOUT, count_reads=True)
    except RuntimeError as e:
        return [f"{label}: the run did not end: {e}"]
    rc = box.host_bytes("RC.TXT")
    trace = read_trace(log)
    places = Places(image.path)
    lines = [f"{label}: {DIRECTORIES * FILES:,} files in {DIRECTORIES} directories beside W\\INF; "
             f"the run's exit status: {int(rc.split()[-1]) if rc else 'none written'}"]
    run = window(trace, RUN_START + b"\r\n", RUN_END)
    check = window(trace, CHECKING)
    if run is None or check is None:
        console = sent(trace).decode("latin-1")
        return lines + [f"{label}: the console did not show the run's lines; it shows: {console[-400:]!r}"]
    own, dos_reads = marked(trace, check[0])
    lines.append(f"{label}: entry check: {figures(places, own)}, in {check[1]:.3f} s (beside DOS's "
                 f"{len(dos_reads)} for the search after it)")
    lines.append(f"{label}: whole run:   {figures(places, [s for _, _, s in run[0]])}, in {run[1]:.2f} s "
                 f"({len(marked(trace, run[0])[0])} of them the program's absolute reads)")
    lines.append(f"{label}: the drive: {places.totals()}; QEMU's blockstats for the whole boot: "
                 f"{box.reads.sectors} sectors, the trace {len(trace.reads)}"
                 + (f", {trace.dma} DMA transfers not traced" if trace.dma else ""))
    return lines


def figures(places, sectors):
    """'N sectors read; FAT: f reads of n sectors, at most m of one; directories: ...; others: o'."""
    counts = Counter(sectors)
    parts = []
    for kind, name in (("FAT", "FAT"), ("directory", "directories")):
        mine = [n for s, n in counts.items() if places.kind(s) == kind]
        parts.append(f"{name}: {sum(mine)} reads of {len(mine)} sectors, at most {max(mine, default=0)} of one")
    other = sum(n for s, n in counts.items() if places.kind(s) == "other")
    return f"{len(sectors)} sectors read; " + "; ".join(parts) + f"; others: {other}"


def images(work, program, doses):
    """The wide drive of each kind that one of the doses reads, made once: {drive: Disk}."""
    return {drive: wide_drive(work / f"wide-{drive}.img", program, drive)
            for drive, (_, readers) in DRIVES.items() if set(doses) & set(readers)}


def measure_all(doses, tools, work, program):
    """Every wide drive on every QEMU DOS of doses that reads it, side by side; prints the figures."""
    doses = [dos for dos in doses if any(dos in readers for _, readers in DRIVES.values())]
    if not doses:
        print("wide drive: not measured, for no QEMU DOS is run", flush=True)
        return
    work.mkdir(parents=True, exist_ok=True)
    made = images(work, program, doses)
    runs = [(dos, drive) for drive, (_, readers) in DRIVES.items() for dos in doses if dos in readers]
    with ThreadPoolExecutor(max_workers=len(runs) or 1) as pool:
        for lines in pool.map(lambda r: measure(*r, tools, work / f"{r[0]}-{r[1]}", made[r[1]]), runs):
            print("\n".join(lines), flush=True)
