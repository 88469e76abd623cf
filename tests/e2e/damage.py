"""Damages the FAT16 drive of an image as a power cut inside a DOS command leaves it, by writing
its FAT and directory entries straight: mtools neither makes such a drive nor reads one
faithfully. Paths are mtools' ("WINDOWS/INF/TEMP/A.INF"); every FAT copy is written alike."""
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "crash"))
import fat16  # noqa: E402

END = 0xFFFF


def _entry(image, lay, path):
    """(byte offset of the entry's 32 bytes in the image, first cluster, size) of the path."""
    where = range(lay.root * fat16.SECTOR, lay.data * fat16.SECTOR, fat16.ENTRY)
    parts = path.strip("/").upper().split("/")
    for depth, part in enumerate(parts):
        raw = b"".join(image[at:at + fat16.ENTRY] for at in where)
        found = [e for e in fat16.entries(raw) if e[1] == part]
        if not found:
            raise KeyError(f"no {part} in {'/'.join(parts[:depth]) or 'the root'}")
        index, _, _, first, size = found[0]
        if depth == len(parts) - 1:
            return where[index], first, size
        where = [s * fat16.SECTOR + i for c in fat16.chain(image, lay, first)
                 for s in fat16.cluster_sectors(lay, c) for i in range(0, fat16.SECTOR, fat16.ENTRY)]


def _set_fat(image, lay, cluster, value):
    for n in range(lay.fats):
        struct.pack_into("<H", image, (lay.fat + n * lay.fat_sectors) * fat16.SECTOR + 2 * cluster, value)


def _edit(disk, change):
    image = bytearray(disk.path.read_bytes())
    change(image, fat16.layout(image))
    disk.path.write_bytes(bytes(image))


def free_chain(disk, path, keep=0):
    """The entry's clusters after its first keep freed, the entry left as it was: with keep 0 what
    a DEL cut after its FAT write leaves, the clusters still holding the file's bytes; else a chain
    that runs into a free cluster."""
    def change(image, lay):
        for c in fat16.chain(image, lay, _entry(image, lay, path)[1])[keep:]:
            _set_fat(image, lay, c, 0)
    _edit(disk, change)


def end_chain_early(disk, path, keep=1):
    """The entry's chain ends after its first keep clusters; the rest stay allocated, lost."""
    def change(image, lay):
        chain = fat16.chain(image, lay, _entry(image, lay, path)[1])
        if len(chain) <= keep:
            raise ValueError(f"{path} has only {len(chain)} clusters")
        _set_fat(image, lay, chain[keep - 1], END)
    _edit(disk, change)


def share_first_cluster(disk, path, other):
    """The entry starts at other's first cluster, as a cross-linked entry does; its own clusters
    are freed, so that nothing but the sharing is wrong."""
    def change(image, lay):
        at, first, _ = _entry(image, lay, path)
        for c in fat16.chain(image, lay, first):
            _set_fat(image, lay, c, 0)
        struct.pack_into("<H", image, at + 26, _entry(image, lay, other)[1])
    _edit(disk, change)


def loop_chain(disk, path):
    """The entry's last cluster leads back to its first, so that the chain never ends."""
    def change(image, lay):
        chain = fat16.chain(image, lay, _entry(image, lay, path)[1])
        _set_fat(image, lay, chain[-1], chain[0])
    _edit(disk, change)


def set_size(disk, path, size):
    """The entry's size field, its clusters as they were."""
    def change(image, lay):
        struct.pack_into("<I", image, _entry(image, lay, path)[0] + 28, size)
    _edit(disk, change)


def changes_but(before, after, allowed_dirs):
    """The sectors of the drive that differ, but those of the directories allowed_dirs (DOS paths
    as fat16.owners names them, "\\DRIVER") and those of clusters free before: [(sector, what)]."""
    lay = fat16.layout(before)
    owners = fat16.owners(before)
    free = {s for c in range(2, lay.fat_sectors * fat16.SECTOR // 2)
            if struct.unpack_from("<H", before, lay.fat * fat16.SECTOR + 2 * c)[0] == 0
            for s in fat16.cluster_sectors(lay, c)}
    changed = []
    for s in range(len(before) // fat16.SECTOR):
        if before[s * fat16.SECTOR:(s + 1) * fat16.SECTOR] == after[s * fat16.SECTOR:(s + 1) * fat16.SECTOR]:
            continue
        owner = owners.get(s)
        if s in free or (owner and owner[1] and owner[0] in allowed_dirs):
            continue
        changed.append((s, fat16.what_sector(before, s, lay) or (owner[0] if owner else "a sector of no entry")))
    return changed
