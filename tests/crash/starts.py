"""The machines a logged run starts from, and which of its crash states to run: a fresh disk; a
used one, the same machine after one complete earlier run (deleted slots in W\\INF and TEMP, free
clusters below the files); a used FAT32 one, with FSInfo's next-free hint past every cluster
in use, or unknown; a used one, FAT16 or FAT32 with no hint, with a file written after the cut;
and a fresh one too full for two of its INF files, one of them hidden."""
from dataclasses import dataclass

import describe_writes
import fat
import outcome
from fixtures import fill_drive, inf_bytes

INF, TEMP = "dir \\WINDOWS\\INF", "dir \\WINDOWS\\INF\\TEMP"
INF_DIRS = {INF, TEMP}


@dataclass(frozen=True)
class Start:
    label: str          # as the table names it
    fat: int = 16
    used: bool = False  # made used by one complete earlier run, unlogged
    # FAT32: FSInfo's next-free hint after the earlier run. FreeDOS keeps it at the lowest free
    # cluster, where it looks from the FAT's start anyway, so it is set: "past", after every
    # cluster in use, as a DOS that gives clusters out onward from the last it gave leaves it, so
    # that the run's first clusters lie above the freed ones; or "unknown", as a DOS that keeps
    # no hint leaves it, so that they are the lowest free, among those the earlier run freed.
    hint: str = None
    # Before the program runs on a crash state, the booted DOS writes a file of its own to C:\
    # (written.py), as a Windows booted after the cut does, into whatever the cut left free.
    written: bool = False
    # The drive filled but for FULL_FREE bytes, with BIG_HIDDEN first in W\INF and BIG_PLAIN
    # among the others, neither of which that room holds, while it holds each other file: a copy
    # of either may not be sent, and the run ends incomplete, every other file moved.
    full: bool = False


STARTS = {
    "fresh": Start("fresh disk"),
    "used": Start("used disk", used=True),
    "double": Start("double cut"),
    "used32": Start("used FAT32 disk, next-free hint past the clusters in use", 32, True, "past"),
    "used32-nohint": Start("used FAT32 disk, next-free hint unknown", 32, True, "unknown"),
    "written": Start("used disk, a file written to C:\\ after the cut", used=True, written=True),
    "written32": Start("used FAT32 disk, next-free hint unknown, a file written to C:\\ after the cut", 32, True,
                       "unknown", written=True),
    "full": Start("a drive too full for one hidden and one plain INF file", full=True),
}
# Four 2 KiB clusters: room for the listing, then for TEMP and, with the clusters the four
# deleted files free, for any other file in either pass.
FULL_FREE = 8 * 1024
BIG_HIDDEN = ("BIGHID.INF", "H", inf_bytes("BIGHID.INF", 60_000))
BIG_PLAIN = ("BIGPLAIN.INF", "", inf_bytes("BIGPLAIN.INF", 50_000))
BIG_PLAIN_AT = 10
# The sample's file: the first hidden one that fits, read-only and system too (crash_states.ADDED).
SAMPLED = "ALLBITS.INF"
# The DOSes that mount a FAT32 drive: MS-DOS 4 has no FAT32.
FAT32_DOSES = {"freedos"}


def layout_of(start, layout):
    """The W\\INF of that start, from the usual one."""
    if not STARTS[start].full:
        return layout
    return [BIG_HIDDEN] + layout[:BIG_PLAIN_AT] + [BIG_PLAIN] + layout[BIG_PLAIN_AT:]


def fill(start, disk):
    """Takes the room of a full start's drive, after its files are put."""
    if STARTS[start].full:
        fill_drive(disk, FULL_FREE)


def ends(start):
    """How the logged run of the start ends: a full drive's never completes."""
    return outcome.INCOMPLETE_TRUE if STARTS[start].full else outcome.COMPLETES


def runs_on(start, dos):
    return STARTS[start].fat != 32 or dos in FAT32_DOSES


def dir_states(described):
    """The states next to a write to a directory sector of W\\INF or TEMP."""
    return sorted({k for i, d in enumerate(described) if d.where in INF_DIRS for k in (i, i + 1)} - {0})


def temp_deletes(described, clusters, one_cluster=False):
    """The indexes of the writes that mark a file deleted in TEMP, the move-back pass's del: MS-DOS
    4 writes the freed chain, FAT 1 then FAT 2, before them. clusters: {name: how many clusters its
    bytes take}. Only files of more than one cluster, or with one_cluster only those of one."""
    picked = {n for n, count in clusters.items() if (count == 1) == one_cluster}
    return [i for i, d in enumerate(described) if d.where == TEMP
            for c in d.changes if c.endswith(" gone") and c[:-5] in picked]


def inside(described, at):
    """The states of one command around its directory write at index at: from before its first
    FAT write to after the directory write's own."""
    first, last = describe_writes.span(described, at)
    return list(range(max(first, 1), last + 2))


def growth(described, where):
    """The states of a directory's growth into its second cluster, as its entries outgrow one of
    512 bytes (sixteen) on the FAT32 drives: from after the new cluster's first write to after the
    FAT writes that follow it."""
    at = [i for i, d in enumerate(described) if d.where == where
          for c in d.changes if c.startswith("new cluster ")][1]
    return list(range(at + 1, describe_writes.span(described, at)[1] + 2))


def moved(described):
    """The files the run deleted from TEMP: those it moved out and back."""
    return [c[:-5] for d in described if d.where == TEMP for c in d.changes if c.endswith(" gone")]


def full_sample(described):
    """The states next to a directory write in the move out of SAMPLED, from before its copy's
    entry is made in TEMP to after its own is gone from W\\INF, and those from a write that
    changes BIG_HIDDEN's entry to after the last such: its bits cleared for a COPY and set back."""
    made = next(i for i, d in enumerate(described) if d.where == TEMP and f"{SAMPLED} made" in d.changes)
    gone = next(i for i, d in enumerate(described) if d.where == INF and f"{SAMPLED} gone" in d.changes)
    near_dirs = set(dir_states(described))
    states = {k for k in range(max(describe_writes.span(described, made)[0], 1), describe_writes.span(described, gone)[1] + 2)
              if k in near_dirs}
    big = [i for i, d in enumerate(described) if d.where == INF
           for c in d.changes if c.startswith(BIG_HIDDEN[0] + " ")]
    if big:
        states |= set(range(big[0] + 1, big[-1] + 2))
    return sorted(states)


def sample_spans(described, clusters):
    """(first, last) write indexes of the md of TEMP, the first del of a file of more than one
    cluster from W\\INF, and the rd of TEMP."""
    changed = [(i, c) for i, d in enumerate(described) if d.where == INF for c in d.changes]
    md = next(i for i, c in changed if c == "TEMP made")
    # The md ends with TEMP's entry getting its cluster; a later change of another entry is the next command's.
    md_end = max(i for i, c in changed if c.startswith("TEMP ") and i < next(j for j, c2 in changed
                                                                                if j > md and not c2.startswith("TEMP")))
    first, _ = describe_writes.span(described, md, also={TEMP})
    multi = {n for n, count in clusters.items() if count > 1}
    delete = next(i for i, c in changed if c.endswith(" gone") and c[:-5] in multi)
    rd = max(i for i, c in changed if c == "TEMP gone")
    return [(first, md_end), describe_writes.span(described, delete), describe_writes.span(described, rd)]


def pick(start, described, states, clusters):
    """The crash states to run, by the number of writes done: all; those next to a directory write
    of W\\INF or TEMP; or the sample. A fresh disk's sample is the states inside the md of TEMP,
    a del of a file of several clusters from W\\INF and the rd of TEMP; a used disk's, FAT16 or
    FAT32 with no hint, those inside the first del of a file of one cluster from TEMP, whose freed
    cluster, one of the lowest free there, the next file made takes; with a file written after
    the cut, those inside the first del of a file of several clusters from TEMP, whose freed
    clusters that file takes while the entry still names them; a used FAT32 one's with the
    hint past the clusters in use, those inside TEMP's growth into its second cluster, which
    FreeDOS clears, marks as a chain's end and only then links to TEMP's first, so that TEMP's
    chain is judged both one and two clusters long, with a lost cluster between; a full drive's,
    full_sample's."""
    if states == "all":
        return list(range(1, len(described) + 1))
    if states == "dirs":
        return dir_states(described)
    if STARTS[start].full:
        return full_sample(described)
    if STARTS[start].hint == "past":
        return growth(described, TEMP)
    if STARTS[start].written:
        return inside(described, temp_deletes(described, clusters)[0])
    if STARTS[start].used:
        return inside(described, temp_deletes(described, clusters, one_cluster=True)[0])
    return sorted(k for first, last in sample_spans(described, clusters) for k in range(first, last + 2))


def used_disk(disk, box, run_args, hint=None):
    """Makes disk a used one: one complete run of the program on it, unlogged; then on FAT32 sets
    FSInfo's next-free hint as Start.hint says."""
    first = outcome.first_machine(disk)
    run = box.run(disk, "INFFIRST.COM", **run_args)
    kind, why = outcome.judge(first, None, disk, run)
    if kind != outcome.COMPLETES:
        raise SystemExit(f"the run that makes the used disk did not complete ({kind}: {why})")
    if hint == "unknown":
        disk.set_next_free(fat.NEXT_FREE_UNKNOWN)
    elif hint == "past":
        image = disk.path.read_bytes()
        lay = fat.layout(image)
        disk.set_next_free(max(c for c in range(2, lay.clusters + 2) if fat.fat_entry(image, lay, c)) + 1)
