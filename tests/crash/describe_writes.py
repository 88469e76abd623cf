"""Tells what each logged write was, so that a failing crash state names the cut: which FAT sector,
directory or file the write went to, and what it made or removed in a directory."""
from dataclasses import dataclass

import fat
import write_log


@dataclass
class Described:
    where: str       # 'FAT 1 sector 0', 'dir \\WINDOWS\\INF', 'file \\WINDOWS\\INF\\TEMP\\A.INF'...
    changes: list    # for a directory sector: 'TEMP made', 'A.INF gone'...

    def __str__(self):
        return self.where + (": " + ", ".join(self.changes) if self.changes else "")


def describe(before, writes, final):
    """One Described per write. A sector is placed by the state just after the write, else by the
    first later state that has it, else by the drive before the run: a file's clusters are
    written before its directory entry points at them. A directory's sector written for the first
    time, not its own before the run, is a cluster new to it ('new cluster 90'), and its old bytes,
    another file's, are no entries of it."""
    image = bytearray(before)
    olds, owned = [], []
    for w in writes:
        at = w.sector * fat.SECTOR
        olds.append(bytes(image[at:at + fat.SECTOR]))
        write_log.apply(image, [w])
        owned.append(fat.owners(image))
    lay = fat.layout(final)
    earlier = fat.owners(before)
    described, written = [], set()
    for i, w in enumerate(writes):
        cluster = (w.sector - lay.data) // lay.per_cluster + 2
        where = fat.what_sector(final, w.sector, lay)
        if where is None:
            owner = next((o[w.sector] for o in owned[i:] if w.sector in o), earlier.get(w.sector))
            where = ("dir " if owner[1] else "file ") + owner[0] if owner else f"free cluster {cluster}"
        changes = []
        if where.startswith("dir "):
            new = earlier.get(w.sector) != (where[4:], True) and (where, w.sector) not in written
            written.add((where, w.sector))
            changes = [f"new cluster {cluster}"] * new + \
                fat.entry_changes(bytes(fat.SECTOR) if new else olds[i], w.data, lay.bits)
        described.append(Described(where, changes))
    return described


def span(described, at, also=()):
    """The writes of one command around its directory write at index at: the FAT writes next to
    it, FAT32's FSInfo sector among them, and writes to the places in also (a new directory's own
    sectors)."""
    def belongs(d):
        return d.where.startswith("FAT ") or d.where == "FSInfo sector" or d.where in also
    first, last = at, at
    while first > 0 and belongs(described[first - 1]):
        first -= 1
    while last + 1 < len(described) and belongs(described[last + 1]):
        last += 1
    return first, last


def media_overwritten(before, writes):
    """The states, by the number of writes done, in which a FAT copy's entry 0 is not the media
    byte (fat.media_entry_wrong): only a write to a FAT's first sector changes that."""
    image = bytearray(before)
    lay = fat.layout(before)
    firsts = {lay.fat + copy * lay.fat_sectors for copy in range(lay.fats)}
    found, wrong = [], bool(fat.media_entry_wrong(image, lay))
    for k, w in enumerate(writes, 1):
        write_log.apply(image, [w])
        if w.sector in firsts:
            wrong = bool(fat.media_entry_wrong(image, lay))
        if wrong:
            found.append(k)
    return found
