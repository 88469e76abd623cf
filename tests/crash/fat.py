"""Reads the FAT12, FAT16 or FAT32 partition of a drive image straight from its bytes, to tell what
a sector is: a FAT sector, the root directory, or which directory or file's cluster; mtools can not
say so, and it would refuse a half-written state. The layout of each FAT kind lives here alone."""
import struct
from dataclasses import dataclass

SECTOR = 512
PART_START = 63  # the harness's partition, at the second track
ENTRY = 32
# FSInfo's next-free hint when nobody knows it: DOS then looks for a free cluster from the start.
NEXT_FREE_UNKNOWN = 0xFFFFFFFF


@dataclass
class Layout:
    bits: int          # 12, 16 or 32, by the count of clusters, as DOS tells the kind
    per_cluster: int   # sectors a cluster
    fat: int           # first sector of the first FAT, from the start of the drive
    fat_sectors: int
    fats: int
    active: int        # the FAT copy DOS reads: 0, or with mirroring off the one the boot sector names
    root: int          # first sector of FAT12/16's fixed root directory; FAT32: that of the data area
    root_sectors: int  # FAT12/16's fixed root directory; 0 on FAT32, whose root is a cluster chain
    data: int
    clusters: int      # data clusters, numbered 2 to clusters + 1
    root_cluster: int  # FAT32's first root cluster, else 0
    fsinfo: int        # FAT32's FSInfo sector from the start of the drive, else 0


def layout(image):
    boot = PART_START * SECTOR
    per_cluster = image[boot + 13]
    reserved, fats, root_entries, total, _, fat_sectors = struct.unpack_from("<HBHHBH", image, boot + 14)
    total = total or struct.unpack_from("<I", image, boot + 32)[0]
    fat_sectors = fat_sectors or struct.unpack_from("<I", image, boot + 36)[0]
    fat = PART_START + reserved
    root = fat + fats * fat_sectors
    root_sectors = (root_entries * ENTRY + SECTOR - 1) // SECTOR
    clusters = (total - reserved - fats * fat_sectors - root_sectors) // per_cluster
    bits = 12 if clusters < 4085 else 16 if clusters < 65525 else 32
    active, root_cluster, fsinfo = 0, 0, 0
    if bits == 32:
        flags, _, root_cluster, fsinfo = struct.unpack_from("<HHIH", image, boot + 40)
        active = flags & 0x0f if flags & 0x80 else 0
        fsinfo += PART_START
    return Layout(bits, per_cluster, fat, fat_sectors, fats, active, root, root_sectors,
                  root + root_sectors, clusters, root_cluster, fsinfo)


def end_mark(lay):
    """The value DOS writes at a chain's last cluster."""
    return {12: 0xFFF, 16: 0xFFFF, 32: 0x0FFFFFFF}[lay.bits]


def is_end(lay, value):
    """Whether a FAT entry marks a chain's last cluster."""
    return value >= end_mark(lay) - 7


def _entry_at(lay, cluster, copy):
    """(byte offset in the image, struct format) of the cluster's FAT entry in that copy; a
    12-bit entry is read as the 16 bits around it and may straddle two sectors."""
    start = (lay.fat + copy * lay.fat_sectors) * SECTOR
    if lay.bits == 12:
        return start + cluster * 3 // 2, "<H"
    return start + cluster * lay.bits // 8, "<H" if lay.bits == 16 else "<I"


def fat_entry(image, lay, cluster, copy=None):
    """The cluster's FAT entry in the copy DOS reads (or the copy given)."""
    at, form = _entry_at(lay, cluster, lay.active if copy is None else copy)
    raw = struct.unpack_from(form, image, at)[0]
    if lay.bits == 12:
        return raw >> 4 if cluster & 1 else raw & 0xFFF
    return raw & 0x0FFFFFFF if lay.bits == 32 else raw


def media_entry_wrong(image, lay):
    """The FAT copies (0, 1...) whose entry 0 is not the boot sector's media byte with every bit
    above it set. MS-DOS 4 builds a new chain from there and puts the byte back at its end; a
    drive cut in between is one fsck.fat gives up on ("Both FATs appear to be corrupt"), MS-DOS 4
    has hung on at boot, and a run on it may write on into both FATs."""
    media = image[PART_START * SECTOR + 21]
    want = {12: 0xF00, 16: 0xFF00, 32: 0x0FFFFF00}[lay.bits] | media
    return [copy for copy in range(lay.fats) if fat_entry(image, lay, 0, copy) != want]


def set_fat_entry(image, lay, cluster, value):
    """Writes the cluster's entry into every FAT copy alike, keeping the bits around it that are
    not the entry's: the other half-byte of a 12-bit one, FAT32's top four."""
    for copy in range(lay.fats):
        at, form = _entry_at(lay, cluster, copy)
        raw = struct.unpack_from(form, image, at)[0]
        if lay.bits == 12:
            raw = (raw & 0x000F) | value << 4 if cluster & 1 else (raw & 0xF000) | value
        elif lay.bits == 32:
            raw = (raw & 0xF0000000) | value
        else:
            raw = value
        struct.pack_into(form, image, at, raw)


def chain(image, lay, first):
    """The clusters of a file or directory from its first, ending at a mark, a free or out-of-range
    cluster, or a loop."""
    clusters, seen = [], set()
    c = first
    while 2 <= c < lay.clusters + 2 and c not in seen:
        seen.add(c)
        clusters.append(c)
        c = fat_entry(image, lay, c)
    return clusters


def free_clusters(image, lay):
    return [c for c in range(2, lay.clusters + 2) if fat_entry(image, lay, c) == 0]


def cluster_sectors(lay, c):
    start = lay.data + (c - 2) * lay.per_cluster
    return range(start, start + lay.per_cluster)


def root_dir(image, lay):
    """The sectors of the root directory: fixed on FAT12/16, a chain of clusters on FAT32."""
    if lay.bits != 32:
        return list(range(lay.root, lay.data))
    return [s for c in chain(image, lay, lay.root_cluster) for s in cluster_sectors(lay, c)]


def first_cluster(e, bits=16):
    """A 32-byte entry's first cluster: FAT32 keeps its high word at offset 20."""
    low = struct.unpack_from("<H", e, 26)[0]
    return low | struct.unpack_from("<H", e, 20)[0] << 16 if bits == 32 else low


def set_first_cluster(image, at, lay, cluster):
    """Points the entry at byte offset at to the cluster (both words on FAT32)."""
    struct.pack_into("<H", image, at + 26, cluster & 0xFFFF)
    if lay.bits == 32:
        struct.pack_into("<H", image, at + 20, cluster >> 16)


def entries(raw, bits=16):
    """The used 32-byte entries of directory bytes, as (index, name, attr, cluster, size)."""
    found = []
    for i in range(len(raw) // ENTRY):
        e = raw[i * ENTRY:(i + 1) * ENTRY]
        if e[0] == 0:
            break
        if e[0] == 0xe5 or e[11] == 0x0f:
            continue
        name = e[0:8].decode("latin-1").rstrip() + ("." + e[8:11].decode("latin-1").rstrip() if e[8] != 32 else "")
        found.append((i, name, e[11], first_cluster(e, bits), struct.unpack_from("<I", e, 28)[0]))
    return found


def read_sectors(image, sectors):
    return b"".join(image[s * SECTOR:(s + 1) * SECTOR] for s in sectors)


def tree(image, lay):
    """(path, is_dir, first cluster, size) of every file and directory reachable from the root, a
    directory before what it holds; "." and "..", volume labels and deeper than eight levels left out."""
    found = []

    def walk(raw, path, depth):
        for _, name, attr, first, size in entries(raw, lay.bits):
            if name in (".", "..") or attr & 0x08 or depth > 8:
                continue
            full = path + "\\" + name
            found.append((full, bool(attr & 0x10), first, size))
            if attr & 0x10:
                walk(read_sectors(image, [s for c in chain(image, lay, first) for s in cluster_sectors(lay, c)]),
                     full, depth + 1)

    walk(read_sectors(image, root_dir(image, lay)), "", 0)
    return found


def owners(image):
    """{sector: (path, is_dir)} for every sector of every directory and file reachable from the root."""
    lay = layout(image)
    owned = {s: ("\\", True) for s in root_dir(image, lay)}
    for path, is_dir, first, _ in tree(image, lay):
        for c in chain(image, lay, first):
            for s in cluster_sectors(lay, c):
                owned.setdefault(s, (path, is_dir))
    return owned


def what_sector(image, sector, lay):
    """'partition table', 'boot sector', 'FSInfo sector', 'reserved sector 6' or 'FAT 1 sector 3'
    for a sector before the root directory; None for one in the root directory or the clusters,
    which owners places."""
    if sector < lay.fat:
        if sector < PART_START:
            return "partition table"
        if sector == PART_START:
            return "boot sector"
        return "FSInfo sector" if sector == lay.fsinfo else f"reserved sector {sector - PART_START}"
    if sector < lay.root:
        n, i = divmod(sector - lay.fat, lay.fat_sectors)
        return f"FAT {n + 1} sector {i}"
    return None


def entry_changes(old, new, bits=16):
    """What a write did to a directory sector's entries: 'TEMP made', 'A.INF gone', 'A.INF size
    0->2048'. A sector that held no directory before (a new directory's cluster, left as it was
    on the disk) has no entries to lose."""
    def named(raw):
        return {i: rest for i, *rest in entries(raw, bits) if all(32 <= ord(c) < 127 for c in rest[0])}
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
