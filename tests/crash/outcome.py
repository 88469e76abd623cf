"""Judges a run on a crash state: what is on the drive afterwards against the first machine's INF
files, and what the run said, sorted into one outcome class."""
import subprocess

from fixtures import COMPLETED, DELETED, INCOMPLETE_START, NETINF, STATUS, T, dos_text, fill

TARGET = "QUILMARK.INF"
INF_DIR, TEMP_DIR = "WINDOWS/INF", "WINDOWS/INF/TEMP"

# The classes in the order of the table; the failing ones make the test fail.
COMPLETES = "completes"
ATTRS_GONE = "a hidden/system/read-only bit gone"
TEMP_LEFT = "completes with W\\INF\\TEMP left behind"
INCOMPLETE_TRUE = "ends incomplete with a true summary"
PROMPT = "waits at a prompt (timed out)"
LOST = "loses files or claims a false success"
UNTRUE = "ends incomplete with an untrue summary"
SHARED = "leaves the file written after the cut shared, freed or changed"
NO_ROOM = "sends a COPY or TYPE the drive can not hold"
MEDIA = "starts from a FAT entry 0 written over (DOS's own write)"
BROKEN = "the emulator failed"
CLASSES = [COMPLETES, ATTRS_GONE, TEMP_LEFT, INCOMPLETE_TRUE, PROMPT, LOST, UNTRUE, SHARED, NO_ROOM, MEDIA, BROKEN]
# A success claimed with TEMP left fails one of the happy path's end checks, so it is a false
# success, kept apart from the ones that lose files.
FAILING = {ATTRS_GONE, TEMP_LEFT, PROMPT, LOST, UNTRUE, SHARED, NO_ROOM, MEDIA, BROKEN}

HELD_HEAD = fill("HELD_HEAD")
NOT_FIRST = fill("NOT_FIRST")
# The endings that say no file was touched.
NOTHING_CHANGED = [b"Nothing has been changed.", dos_text(T["NOTHING_MOVED"]).strip()]


def inventory(disk, path):
    """The INF files of a directory in on-disk order as (name, attrs, bytes or None when they can
    not be read), or None when the directory is not there to list."""
    try:
        found = disk.entries(path)
    except (subprocess.CalledProcessError, IndexError, ValueError):
        # mdir fails on a missing directory, and lists a damaged one in lines the harness can not read.
        return None
    files = []
    for e in found:
        if e.is_dir or not e.name.endswith(".INF"):
            continue
        try:
            data = disk.read(f"{path}/{e.name}")
        except subprocess.CalledProcessError:
            data = None
        files.append((e.name, e.attrs, data))
    return files


def first_machine(disk):
    """{name: (attrs, bytes)} of the INF files of W\\INF that a run must keep, before any run."""
    return {n: (a, d) for n, a, d in inventory(disk, INF_DIR) if n not in DELETED}


def held_names(console):
    """The names the summary lists as still in W\\INF\\TEMP, or None when it lists none."""
    if HELD_HEAD not in console:
        return None
    names = []
    for line in console.split(HELD_HEAD, 1)[1].split(b"\n\r"):
        if not line.startswith(b"  "):
            break
        names.append(line[2:].split(b",")[0].decode("latin-1"))
    return names


def judge(first, before_run, disk, run):
    """(class, what is wrong) for one run on a crash state; before_run is the state's own
    (W\\INF, TEMP) inventories, against which a claim that nothing changed is checked. first is
    the machine before any run, also for a used disk's states and for both runs after a double
    cut, so that a file lost by an earlier cut and not brought back counts."""
    infs, temp = inventory(disk, INF_DIR) or [], inventory(disk, TEMP_DIR)
    where = {}
    for name, attrs, data in infs + (temp or []):
        where.setdefault(name, []).append((attrs, data))
    lost = [n for n, (_, data) in first.items() if data not in [d for _, d in where.get(n, [])]]
    # Every INF file has a whole copy, in W\INF or TEMP, with each of its read-only, hidden and
    # system bits.
    gone = [n for n, (attrs, data) in first.items() if n not in lost and
            not any(d == data and all(a in has for a in "RHS" if a in attrs) for has, d in where[n])]
    claimed = COMPLETED in run.console or run.exit_code == STATUS["completed"]
    ours_first = bool(infs) and infs[0][0] == TARGET and infs[0][2] == NETINF
    now = {n: (a, d) for n, a, d in infs}
    back = all(n in now and now[n][1] == data for n, (_, data) in first.items())
    said = f"exit {run.exit_code}"
    if lost:
        return LOST, f"{said}, {'claims success, ' if claimed else ''}lost {len(lost)}: {' '.join(lost)}"
    if claimed:
        if not (ours_first and back):
            return LOST, f"{said}, claims success but " + ("ours is not first" if not ours_first else
                                                            "not every INF file is back in W\\INF")
        if temp is not None:
            return TEMP_LEFT, f"{said}, claims success, TEMP left holding {[n for n, _, _ in temp]}"
    if gone:
        return ATTRS_GONE, f"{said}, bits gone: " + " ".join(
            f"{n} {first[n][0]}->{'/'.join(a for a, _ in where[n])}" for n in gone)
    if claimed:
        return COMPLETES, ""
    return judge_summary(run, infs, temp, ours_first, before_run)


def judge_summary(run, infs, temp, ours_first, before_run):
    """A run that did not complete: its summary must name the INF files left in TEMP and say
    whether ours is first; an ending that says nothing changed must be so."""
    said = f"exit {run.exit_code}"
    if any(text in run.console for text in NOTHING_CHANGED):
        if (infs, temp) != before_run:
            return UNTRUE, f"{said}, says nothing changed, but W\\INF or TEMP did"
        return INCOMPLETE_TRUE, f"{said}, nothing changed"
    if INCOMPLETE_START not in run.console:
        return UNTRUE, f"{said}, no summary: {run.console[-160:]!r}"
    listed = held_names(run.console) or []
    held = [n for n, _, _ in temp or []]
    if sorted(listed) != sorted(held):
        return UNTRUE, f"{said}, summary lists {listed} in TEMP, which holds {held}"
    if (NOT_FIRST in run.console) == ours_first:
        return UNTRUE, f"{said}, summary {'says' if ours_first else 'does not say'} ours is not first"
    return INCOMPLETE_TRUE, f"{said}, {len(held)} held"

