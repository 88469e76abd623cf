"""A second power cut while a run recovers from a first: which first cuts of the fresh disk's
logged run to recover from, and which cuts of each recovering run's own logged writes to run a
third time on."""
import starts

# A recovering run writes most of a whole run again, about 250 states next to a directory write
# each, so the first cuts are few. All: three spread over the run, a quarter, a half and three
# quarters of its writes in, and two inside deletes from TEMP of the move-back pass of files of
# several clusters, the first one cut after FAT 1 and one in the middle of the pass after FAT 2,
# its entry not yet marked deleted; a run that finds such a freed chain may stop before it writes
# anything to cut. Dirs, only the latter; the sample, the first spread one and the latter. With
# all, every so many writes of a recovering run is cut too, besides those next to a directory
# write.
SECOND_STEP = 25


def first_cuts(described, states, clusters):
    """The first cuts, by the number of writes done."""
    deletes = starts.temp_deletes(described, clusters)
    middle = deletes[len(deletes) // 2]
    if states == "dirs":
        return [middle]
    if states == "sample":
        return [round(len(described) / 4), middle]
    n = len(described)
    return sorted({round(n / 4), round(n / 2), round(3 * n / 4), deletes[0] - 1, middle})


def second_cuts(described, states, clusters):
    """The cuts of a recovering run's log: every state next to a directory write of W\\INF or
    TEMP, and with all every state inside a del from TEMP (FAT 1 written, FAT 2 not) and every
    SECOND_STEP-th besides; the sample, the states inside its first del of a file of one cluster
    from TEMP, as on a used disk, or without one inside its first directory write there."""
    if states == "sample":
        one = starts.temp_deletes(described, clusters, one_cluster=True)
        at = one[0] if one else next((i for i, d in enumerate(described) if d.where in starts.INF_DIRS), None)
        return [] if at is None else starts.inside(described, at)
    near = starts.dir_states(described)
    if states == "all":
        deletes = starts.temp_deletes(described, clusters) + starts.temp_deletes(described, clusters, one_cluster=True)
        inside = {k for at in deletes for k in starts.inside(described, at)}
        return sorted(set(near) | inside | set(range(SECOND_STEP, len(described) + 1, SECOND_STEP)))
    return near
