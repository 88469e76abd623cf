"""The machines a logged run starts from, and which of its crash states to run: a fresh disk, or a
used one, the same machine after one complete earlier run (deleted slots in W\\INF and TEMP, free
clusters below the files)."""
import describe_writes
import outcome

INF, TEMP = "dir \\WINDOWS\\INF", "dir \\WINDOWS\\INF\\TEMP"
INF_DIRS = {INF, TEMP}
CLUSTER = 2048  # bytes, as mkfs.fat makes the harness's C:


def dir_states(described):
    """The states next to a write to a directory sector of W\\INF or TEMP."""
    return sorted({k for i, d in enumerate(described) if d.where in INF_DIRS for k in (i, i + 1)} - {0})


def temp_deletes(described, sizes, one_cluster=False):
    """The indexes of the writes that mark a file deleted in TEMP, the move-back pass's del: MS-DOS
    4 writes the freed chain, FAT 1 then FAT 2, before them. Only files of more than one cluster,
    or with one_cluster only those of one."""
    picked = {n for n, size in sizes.items() if (size <= CLUSTER) == one_cluster}
    return [i for i, d in enumerate(described) if d.where == TEMP
            for c in d.changes if c.endswith(" gone") and c[:-5] in picked]


def inside(described, at):
    """The states of one command around its directory write at index at: from before its first
    FAT write to after the directory write's own."""
    first, last = describe_writes.span(described, at)
    return list(range(max(first, 1), last + 2))


def sample_spans(described, sizes):
    """(first, last) write indexes of the md of TEMP, the first del of a file of more than one
    cluster from W\\INF, and the rd of TEMP."""
    changed = [(i, c) for i, d in enumerate(described) if d.where == INF for c in d.changes]
    md = next(i for i, c in changed if c == "TEMP made")
    # The md ends with TEMP's entry getting its cluster; a later change of another entry is the next command's.
    md_end = max(i for i, c in changed if c.startswith("TEMP ") and i < next(j for j, c2 in changed
                                                                                if j > md and not c2.startswith("TEMP")))
    first, _ = describe_writes.span(described, md, also={TEMP})
    multi = {n for n, size in sizes.items() if size > CLUSTER}
    delete = next(i for i, c in changed if c.endswith(" gone") and c[:-5] in multi)
    rd = max(i for i, c in changed if c == "TEMP gone")
    return [(first, md_end), describe_writes.span(described, delete), describe_writes.span(described, rd)]


def pick(start, described, states, sizes):
    """The crash states to run, by the number of writes done: all; those next to a directory write
    of W\\INF or TEMP; or the sample. A fresh disk's sample is the states inside the md of TEMP,
    a del of a file of several clusters from W\\INF and the rd of TEMP; a used disk's, those
    inside the first del of a file of one cluster from TEMP, whose freed cluster, one of the
    lowest free there, the next file made takes."""
    if states == "all":
        return list(range(1, len(described) + 1))
    if states == "dirs":
        return dir_states(described)
    if start == "used":
        return inside(described, temp_deletes(described, sizes, one_cluster=True)[0])
    return sorted(k for first, last in sample_spans(described, sizes) for k in range(first, last + 2))


def used_disk(disk, box, run_args):
    """Makes disk a used one: one complete run of the program on it, unlogged."""
    first = outcome.first_machine(disk)
    run = box.run(disk, "INFFIRST.COM", **run_args)
    kind, why = outcome.judge(first, None, disk, run)
    if kind != outcome.COMPLETES:
        raise SystemExit(f"the run that makes the used disk did not complete ({kind}: {why})")
