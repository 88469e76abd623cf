"""A second power cut while a run recovers from a first: which first cuts of the fresh disk's
logged run to recover from, and which cuts of each recovering run's own logged writes to run a
third time on."""
import starts

# A recovering run writes most of a whole run again, about 250 states next to a directory write
# each, so the first cuts are few: all, one in the move-out pass, and two inside deletes from TEMP
# of the move-back pass, one cut after FAT 1, one after FAT 2 with the entry not yet marked
# deleted; dirs and the sample, only the latter (in the middle of the pass; the sample's, the first).
# With all, every so many writes of a recovering run is cut too, besides those next to a
# directory write.
SECOND_STEP = 25


def first_cuts(described, states, sizes):
    """The first cuts, by the number of writes done."""
    deletes = starts.temp_deletes(described, sizes)
    if states == "sample":
        return [deletes[0]]
    middle = deletes[len(deletes) // 2]
    if states == "dirs":
        return [middle]
    return sorted({round(len(described) / 4), deletes[0] - 1, middle})


def second_cuts(described, states):
    """The cuts of a recovering run's log: every state next to a directory write of W\\INF or
    TEMP, and with all every SECOND_STEP-th state besides; the sample, the states inside the
    first directory write there."""
    if states == "sample":
        at = next((i for i, d in enumerate(described) if d.where in starts.INF_DIRS), None)
        return [] if at is None else starts.inside(described, at)
    near = starts.dir_states(described)
    if states == "all":
        return sorted(set(near) | set(range(SECOND_STEP, len(described) + 1, SECOND_STEP)))
    return near
