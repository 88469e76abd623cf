"""The file that DOS writes to C:\\ after a cut, before the program runs again, as a Windows that
boots after a power cut writes its own with no disk check first: its bytes, the boot that writes
it, and whether the run left its clusters to it alone."""
import fat

NAME = "NEW.DAT"
PATH = "\\" + NAME
# 5,000 bytes, no cluster's worth alike: a small file, whose chain a freed entry's size can hide.
DATA = bytes((i * 7 + i // 256) & 0xFF for i in range(5000))


def write(box, disk, timeout):
    """Boots DOS once to copy the file from the helpers' drive to C:\\ (COPY is in both DOSes'
    COMMAND.COM). A boot of its own, so that what the program's run changes is told apart from
    what DOS's write did to the files whose freed clusters it took."""
    box.run_lines(disk, [f"copy {box.drive}\\{NAME} C:\\"], {NAME: DATA}, timeout)
    image = disk.path.read_bytes()
    if not any(e[0] == PATH for e in fat.tree(image, fat.layout(image))):
        raise RuntimeError(f"DOS did not write {PATH}")


def sharers(image, lay, clusters, found):
    """What else holds one of the clusters: each other entry of the drive whose chain runs into
    them, and each cluster in no entry's chain (a lost chain) whose FAT link names one of them
    where it is not the one before it in the file's own chain."""
    ours = set(clusters)
    held = {}
    for path, _, first, _ in found:
        if path != PATH:
            held[path] = fat.chain(image, lay, first)
    named = [path for path, chain in held.items() if ours & set(chain)]
    in_chains = {c for chain in held.values() for c in chain} | ours
    before = {c: p for p, c in zip(clusters, clusters[1:])}
    lost = [c for c in range(2, lay.clusters + 2) if c not in in_chains
            and fat.fat_entry(image, lay, c) in ours and before.get(fat.fat_entry(image, lay, c)) != c]
    return named + [f"a lost chain through cluster {c}" for c in lost]


def wrong(image, damage_told):
    """What is wrong with the file on the drive after the run, or '': its entry gone, its chain
    freed or cut short or running on, its bytes changed, or another chain holding its clusters.
    With damage_told (the run ended telling the user to check the disk, having changed nothing)
    a chain that holds them is the cut's, left for the disk check to mend."""
    lay = fat.layout(image)
    found = fat.tree(image, lay)
    entry = next((e for e in found if e[0] == PATH), None)
    if entry is None:
        return f"{NAME} gone"
    want = -(-len(DATA) // (lay.per_cluster * fat.SECTOR))
    clusters = fat.chain(image, lay, entry[2])
    last = fat.fat_entry(image, lay, clusters[-1]) if clusters else None
    if entry[3] != len(DATA) or len(clusters) != want or not fat.is_end(lay, last):
        return f"{NAME} ({entry[3]} bytes) has the chain {clusters[:want + 1]}, its last cluster's FAT entry " \
               f"{last}, where {want} clusters ending in an end mark are wanted"
    data = fat.read_sectors(image, [s for c in clusters for s in fat.cluster_sectors(lay, c)])[:len(DATA)]
    if data != DATA:
        return f"{NAME}'s bytes changed"
    others = [] if damage_told else sharers(image, lay, clusters, found)
    return f"{NAME}'s clusters {clusters} also held by " + ", ".join(others) if others else ""
