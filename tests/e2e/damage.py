"""Damages the FAT12, FAT16 or FAT32 drive of an image as a power cut inside a DOS command leaves
it, by writing its FAT and directory entries straight: mtools neither makes such a drive nor reads
one faithfully. Paths are mtools' ("WINDOWS/INF/TEMP/A.INF"); every FAT copy is written alike."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "crash"))
import fat  # noqa: E402


def _slots(sectors):
    return [s * fat.SECTOR + i for s in sectors for i in range(0, fat.SECTOR, fat.ENTRY)]


def _entry(image, lay, path):
    """(byte offset of the entry's 32 bytes in the image, first cluster, size) of the path."""
    where = _slots(fat.root_dir(image, lay))
    parts = path.strip("/").upper().split("/")
    for depth, part in enumerate(parts):
        raw = b"".join(image[at:at + fat.ENTRY] for at in where)
        found = [e for e in fat.entries(raw, lay.bits) if e[1] == part]
        if not found:
            raise KeyError(f"no {part} in {'/'.join(parts[:depth]) or 'the root'}")
        index, _, _, first, size = found[0]
        if depth == len(parts) - 1:
            return where[index], first, size
        where = _slots(s for c in fat.chain(image, lay, first) for s in fat.cluster_sectors(lay, c))


def entry_first_cluster(image, lay, path):
    """The first cluster of the path's entry; the root's on FAT32 for ""."""
    return _entry(image, lay, path)[1] if path.strip("/") else lay.root_cluster


def _chain_of(image, lay, path):
    return fat.chain(image, lay, entry_first_cluster(image, lay, path))


def _edit(disk, change):
    image = bytearray(disk.path.read_bytes())
    change(image, fat.layout(image))
    disk.path.write_bytes(bytes(image))


def free_chain(disk, path, keep=0):
    """The entry's clusters after its first keep freed, the entry left as it was: with keep 0 what
    a DEL cut after its FAT write leaves, the clusters still holding the file's bytes; else a chain
    that runs into a free cluster."""
    def change(image, lay):
        for c in _chain_of(image, lay, path)[keep:]:
            fat.set_fat_entry(image, lay, c, 0)
    _edit(disk, change)


def end_chain_early(disk, path, keep=1):
    """The entry's chain ends after its first keep clusters; the rest stay allocated, lost."""
    def change(image, lay):
        chain = _chain_of(image, lay, path)
        if len(chain) <= keep:
            raise ValueError(f"{path} has only {len(chain)} clusters")
        fat.set_fat_entry(image, lay, chain[keep - 1], fat.end_mark(lay))
    _edit(disk, change)


def share_first_cluster(disk, path, other, index=0):
    """The entry starts at other's first cluster (or the index-th of its chain), as a cross-linked
    entry does; its own clusters are freed, so that nothing but the sharing is wrong."""
    def change(image, lay):
        at, first, _ = _entry(image, lay, path)
        shared = _chain_of(image, lay, other)[index]
        for c in fat.chain(image, lay, first):
            fat.set_fat_entry(image, lay, c, 0)
        fat.set_first_cluster(image, at, lay, shared)
    _edit(disk, change)


def link_into(disk, path, other, index=0):
    """The entry's last cluster leads on into other's first cluster (or the index-th of its
    chain), as when a file written after a cut DEL ran through the clusters it had freed while
    other's entry still names them."""
    def change(image, lay):
        shared = _chain_of(image, lay, other)[index]
        fat.set_fat_entry(image, lay, _chain_of(image, lay, path)[-1], shared)
    _edit(disk, change)


def lose_entry(disk, path):
    """The entry's slot marked deleted and its chain left in the FAT: a chain no entry holds, as a
    copy cut after DOS wrote its clusters' FAT entries and before it wrote the entry leaves it."""
    def change(image, lay):
        image[_entry(image, lay, path)[0]] = 0xE5
    _edit(disk, change)


def loop_chain(disk, path):
    """The entry's last cluster leads back to its first, so that the chain never ends."""
    def change(image, lay):
        chain = _chain_of(image, lay, path)
        fat.set_fat_entry(image, lay, chain[-1], chain[0])
    _edit(disk, change)


def grow_dir_into(disk, directory, path):
    """The directory's chain grown by the first cluster of path's one-cluster file, which a cut
    DEL had freed and DOS then gave the directory, zeroed as DOS zeroes a directory's new cluster;
    path's entry still names it."""
    def change(image, lay):
        own = _chain_of(image, lay, path)
        if len(own) != 1:
            raise ValueError(f"{path} has {len(own)} clusters, not one")
        grown = own[0]
        fat.set_fat_entry(image, lay, _chain_of(image, lay, directory)[-1], grown)
        fat.set_fat_entry(image, lay, grown, fat.end_mark(lay))
        for s in fat.cluster_sectors(lay, grown):
            image[s * fat.SECTOR:(s + 1) * fat.SECTOR] = bytes(fat.SECTOR)
    _edit(disk, change)


def set_size(disk, path, size):
    """The entry's size field, its clusters as they were."""
    def change(image, lay):
        at = _entry(image, lay, path)[0]
        image[at + 28:at + 32] = size.to_bytes(4, "little")
    _edit(disk, change)


def mirroring_off(disk, active=1, others_free=False):
    """FAT32's mirroring off, DOS reading and writing FAT copy active alone (from 0); the other
    copies stay as they are or, with others_free, say every cluster is free, so that a reader of
    the wrong copy finds a drive with nothing on it."""
    def change(image, lay):
        at = fat.PART_START * fat.SECTOR + 40
        flags = int.from_bytes(image[at:at + 2], "little")
        image[at:at + 2] = ((flags & ~0x8f) | 0x80 | active).to_bytes(2, "little")
        if others_free:
            for copy in set(range(lay.fats)) - {active}:
                # Past entries 0 and 1, which hold the media byte and marks, not clusters.
                start, end = (lay.fat + copy * lay.fat_sectors) * fat.SECTOR + 8, (lay.fat + (copy + 1) * lay.fat_sectors) * fat.SECTOR
                image[start:end] = bytes(end - start)
    _edit(disk, change)


def in_active_fat(disk, harm):
    """Does harm (an edit above) in the FAT copy DOS uses alone, the other copies left whole."""
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    size = lay.fat_sectors * fat.SECTOR
    kept = {n: image[(lay.fat + n * lay.fat_sectors) * fat.SECTOR:][:size] for n in range(lay.fats) if n != lay.active}
    harm(disk)
    image = bytearray(disk.path.read_bytes())
    for n, raw in kept.items():
        at = (lay.fat + n * lay.fat_sectors) * fat.SECTOR
        image[at:at + size] = raw
    disk.path.write_bytes(bytes(image))


def changes_but(before, after, allowed_dirs):
    """The sectors of the drive that differ, but those of the directories allowed_dirs (DOS paths
    as fat.owners names them, "\\DRIVER"), those of clusters free before, and FAT32's FSInfo,
    whose free count and next-free hint are DOS's to keep: [(sector, what)]."""
    lay = fat.layout(before)
    owners = fat.owners(before)
    free = {s for c in fat.free_clusters(before, lay) for s in fat.cluster_sectors(lay, c)}
    changed = []
    for s in range(len(before) // fat.SECTOR):
        if before[s * fat.SECTOR:(s + 1) * fat.SECTOR] == after[s * fat.SECTOR:(s + 1) * fat.SECTOR]:
            continue
        owner = owners.get(s)
        if s in free or (lay.fsinfo and s == lay.fsinfo) or (owner and owner[1] and owner[0] in allowed_dirs):
            continue
        changed.append((s, fat.what_sector(before, s, lay) or (owner[0] if owner else "a sector of no entry")))
    return changed
