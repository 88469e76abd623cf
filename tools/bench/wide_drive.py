"""A drive much fuller than the end-to-end tests': the usual W\\INF and C:\\DRIVER, then 10,000
files in 500 directories, as a user's drive of some years holds, for the entry check to read."""
import shutil
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
from harness import sh  # noqa: E402
from fixtures import make_disk  # noqa: E402

# 20 folders in the root, 24 in each of them: 500 directories of 20 files each.
TOP, INNER, FILES = 20, 24, 20
DIRECTORIES = TOP * (INNER + 1)
# The drives by the name their figures are printed under: FAT16 of 400 cylinders (206 MB) with
# 4 KB clusters, what FORMAT gives a drive of 128 to 255 MB, within the 1,024 cylinders MS-DOS 4
# reaches; FAT32 as the bench's other FAT32 drive (517 MB, 4 KB clusters), which only FreeDOS reads.
DRIVES = {"fat16": ({"cylinders": 400, "cluster": 4096}, ("freedos", "msdos4")),
          "fat32": ({"fat": 32, "cylinders": 1050, "cluster": 4096}, ("freedos",))}


def file_bytes(n):
    """Sizes from 1 byte to some 12 KB, so that files take one to three or four clusters."""
    size = 1 + (n * 7919) % 12000
    return (f"file {n:05d}\r\n".encode() * (size // 12 + 1))[:size]


def host_tree(folder):
    """The directories and their files as a host folder, which mcopy copies in one call."""
    if folder.exists():
        shutil.rmtree(folder)
    n = 0
    for top in range(TOP):
        for inner in [None] + list(range(INNER)):
            d = folder / f"DATA{top:02d}" / (f"SUB{inner:02d}" if inner is not None else "")
            d.mkdir(parents=True, exist_ok=True)
            for _ in range(FILES):
                (d / f"F{n:05d}.DAT").write_bytes(file_bytes(n))
                n += 1
    return n


def wide_drive(path, program, drive):
    """The end-to-end tests' drive (W\\INF as Windows leaves it) of that kind, with the 500
    directories and 10,000 files made after it."""
    disk = make_disk(path, program, **DRIVES[drive][0])
    tree = path.with_suffix(".tree")
    host_tree(tree)
    sh(["mcopy", "-s", "-i", disk.image, *sorted(str(p) for p in tree.iterdir()), "::/"])
    shutil.rmtree(tree)
    return disk
