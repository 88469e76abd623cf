"""Whether a run sent a COPY or TYPE that the drive could not hold: its commands replayed against
the free clusters of the drive it started on, each taking or freeing what DOS's own would. The
interpreters say nothing on the program's console of a copy that did not fit (their complaints go
to the screen, a TYPE's to none), so the commands and the drive are what tell it."""
import fat

# The program's current directory, where the listing and our INF file are.
CWD = "\\DRIVER"


def resolve(path):
    """C:\\A\\b or a name in the current directory as fat.tree names it: \\A\\B."""
    path = path.upper()
    if path.startswith("C:"):
        path = path[2:]
    return path if path.startswith("\\") else CWD + "\\" + path


def first_overdraft(image, commands):
    """What is wrong with the first COPY or TYPE of the logged commands ("given=... tail= /c ...")
    whose source takes more clusters than the drive had free when it was sent, or None. Every copy
    that fit counts as made: one that made nothing (MS-DOS's COPY of a hidden file by its name)
    is followed by the COPY once cleared onto the same target, whose room it then is. A COPY or
    TYPE onto a file frees that file first, as the interpreter's create does."""
    lay = fat.layout(image)
    per = lay.per_cluster * fat.SECTOR
    free = len(fat.free_clusters(image, lay))
    dirs, held, size = {"\\"}, {}, {}
    for path, is_dir, first, length in fat.tree(image, lay):
        if is_dir:
            dirs.add(path.upper())
        else:
            # A del frees the chain the FAT holds, which a cut may have left longer than the size.
            held[path.upper()] = len(fat.chain(image, lay, first)) if first else 0
            size[path.upper()] = length
    for line in commands:
        words = line.split(" tail=", 1)[1].split()[1:]
        verb, args = words[0].lower(), [resolve(w) for w in words[1:] if w != ">"]
        if verb in ("copy", "type"):
            source, target = args
            if target in dirs:
                target += "\\" + source.rsplit("\\", 1)[1]
            free += held.pop(target, 0)
            if source not in size:
                continue
            need = -(-size[source] // per)
            if need > free:
                return f"{' '.join(words)}: {need} clusters, {free} free"
            free -= need
            held[target], size[target] = need, size[source]
        elif verb == "set":    # set > c:envtemp.txt, the listing: less than a cluster
            free += held.pop(args[0], 0)
            held[args[0]] = min(free, 1)
            free -= held[args[0]]
        elif verb == "del":
            free += held.pop(args[0], 0)
            size.pop(args[0], None)
        elif verb == "md" and args[0] not in dirs:
            dirs.add(args[0])
            free -= 1
        elif verb == "rd" and args[0] in dirs:
            dirs.remove(args[0])
            free += 1
    return None
