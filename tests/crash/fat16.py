"""Reads the FAT16 partition of a drive image straight from its bytes, to tell what a sector is:
a FAT sector, the root directory, or which directory or file's cluster; mtools can not say so,
and it would refuse a half-written state."""
import struct
from dataclasses import dataclass

SECTOR = 512
PART_START = 63  # the harness's partition, at the second track
ENTRY = 32


@dataclass
class Layout:
    per_cluster: int   # sectors a cluster
    fat: int           # first sector of the first FAT, from the start of the drive
    fat_sectors: int
    fats: int
    root: int
    root_sectors: int
    data: int


def layout(image):
    boot = PART_START * SECTOR
    per_cluster = image[boot + 13]
    reserved, fats, root_entries = struct.unpack_from("<HBH", image, boot + 14)
    fat_sectors = struct.unpack_from("<H", image, boot + 22)[0]
    fat = PART_START + reserved
    root = fat + fats * fat_sectors
    root_sectors = root_entries * ENTRY // SECTOR
    return Layout(per_cluster, fat, fat_sectors, fats, root, root_sectors, root + root_sectors)


def chain(image, lay, first):
    """The clusters of a file or directory from its first, ending at a mark, a free cluster or a loop."""
    clusters, seen = [], set()
    c = first
    while 2 <= c < 0xfff0 and c not in seen:
        seen.add(c)
        clusters.append(c)
        c = struct.unpack_from("<H", image, lay.fat * SECTOR + 2 * c)[0]
    return clusters


def cluster_sectors(lay, c):
    start = lay.data + (c - 2) * lay.per_cluster
    return range(start, start + lay.per_cluster)


def entries(raw):
    """The used 32-byte entries of directory bytes, as (index, name, attr, cluster, size)."""
    found = []
    for i in range(len(raw) // ENTRY):
        e = raw[i * ENTRY:(i + 1) * ENTRY]
        if e[0] == 0:
            break
        if e[0] == 0xe5 or e[11] == 0x0f:
            continue
        name = e[0:8].decode("latin-1").rstrip() + ("." + e[8:11].decode("latin-1").rstrip() if e[8] != 32 else "")
        found.append((i, name, e[11], struct.unpack_from("<H", e, 26)[0], struct.unpack_from("<I", e, 28)[0]))
    return found


def owners(image):
    """{sector: (path, is_dir)} for every sector of every directory and file reachable from the root."""
    lay = layout(image)
    owned = {s: ("\\", True) for s in range(lay.root, lay.data)}

    def walk(raw, path, depth):
        for _, name, attr, first, size in entries(raw):
            if name in (".", "..") or attr & 0x08 or depth > 8:
                continue
            full = path + "\\" + name
            is_dir = bool(attr & 0x10)
            clusters = chain(image, lay, first)
            sectors = [s for c in clusters for s in cluster_sectors(lay, c)]
            for s in sectors:
                owned.setdefault(s, (full, is_dir))
            if is_dir:
                walk(b"".join(image[s * SECTOR:(s + 1) * SECTOR] for s in sectors), full, depth + 1)

    walk(image[lay.root * SECTOR:lay.data * SECTOR], "", 0)
    return owned


def what_sector(image, sector, lay):
    """'partition table', 'boot sector' or 'FAT 1 sector 3' for a sector before the root
    directory; None for one in the root directory or the clusters, which owners places."""
    if sector < lay.fat:
        return "partition table" if sector < PART_START else "boot sector"
    if sector < lay.root:
        n, i = divmod(sector - lay.fat, lay.fat_sectors)
        return f"FAT {n + 1} sector {i}"
    return None


def entry_changes(old, new):
    """What a write did to a directory sector's entries: 'TEMP made', 'A.INF gone', 'A.INF size
    0->2048'. A sector that held no directory before (a new directory's cluster, left as it was
    on the disk) has no entries to lose."""
    def named(raw):
        return {i: rest for i, *rest in entries(raw) if all(32 <= ord(c) < 127 for c in rest[0])}
    was, now = named(old), named(new)
    changes = []
    for i in sorted(set(was) | set(now)):
        if i not in now:
            changes.append(f"{was[i][0]} gone")
        elif i not in was or was[i][0] != now[i][0]:
            changes.append(f"{now[i][0]} made")
        elif was[i] != now[i]:
            fields = [f"{label} {a:x}->{b:x}" if label == "attr" else f"{label} {a}->{b}"
                      for label, a, b in zip(("attr", "cluster", "size"), was[i][1:], now[i][1:]) if a != b]
            changes.append(f"{now[i][0]} " + ", ".join(fields))
    return changes
