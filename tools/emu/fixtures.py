"""The drives the end-to-end tests start from, and the program's texts as DOS shows them."""
import os
import shutil
import sys

from harness import ROOT, Disk, mpath, sh

# The texts header has one reader, the packer's.
sys.path.insert(0, str(ROOT / "tools" / "texts"))
from pack_texts import PLACEHOLDERS, read_texts  # noqa: E402
from exit_statuses import status_values  # noqa: E402

W = "C:\\WINDOWS"
NETINF = b"[Version]\r\nSignature=$CHICAGO$\r\nClass=Net\r\nProvider=%V%\r\n\r\n[Strings]\r\nV=\"Our Adapter\"\r\n"


def dos_text(text):
    """The program follows every line feed with a carriage return."""
    return text.replace("\n", "\n\r").encode("latin-1")


T = read_texts(ROOT / "reorder" / "texts.h")
# The exit statuses by name less exit_, from their table: STATUS["no_key"].
STATUS = status_values()


def fill(name, w=W, item="", source="NETINF.INF", target="QUILMARK.INF"):
    """The text of that name as the program shows it, its placeholders filled in."""
    text = T[name]
    for placeholder, value in zip(PLACEHOLDERS.values(), (w, item, source, target)):
        text = text.replace(placeholder, value)
    return dos_text(text)


NO_WINDOWS = fill("NO_WINDOWS_DIR")
UNUSABLE = fill("UNUSABLE_WINDOWS_DIR")
# Said once W is known and usable, before the entry check: every text after it follows it.
CHECKING = fill("CHECKING_DISK")


def announcement(w):
    """The prompt, after the check's line."""
    return CHECKING + fill("ANNOUNCE", w)


def missing_source(name):
    return fill("MISSING_SOURCE", source=name)


def no_holding_dir(w):
    return fill("NO_HOLDING_DIR", w) + fill("FILE_IN_WAY") + fill("NOTHING_MOVED")


def old_copy_left(w, target="QUILMARK.INF"):
    return fill("OLD_COPY_LEFT", w, w + "\\inf\\" + target)


COMPLETED = fill("COMPLETED")
INCOMPLETE_START = dos_text(T["INCOMPLETE"].rstrip("\n"))


def source_among_moved(w, source="NETINF.INF"):
    return fill("SOURCE_AMONG_MOVED", w, source=source)


# The usage up to the end of its first line.
USAGE_START = b"\n\r".join(fill("USAGE").split(b"\n\r")[:2]) + b"\n\r"
BAD_ARGUMENT = fill("BAD_ARGUMENT")
BAD_TARGET_FIELD = fill("BAD_TARGET_FIELD")
BAD_SOURCE_FIELD = fill("BAD_SOURCE_FIELD")
USAGE = fill("USAGE")
LISTING_IN_WAY = fill("LISTING_IN_WAY")
LISTING_NOT_WRITTEN = fill("LISTING_NOT_WRITTEN")
NO_KEY = fill("NO_KEY")
ANSWERED_BY_SWITCH = fill("ANSWERED_BY_SWITCH")


def empty_unmovable(w, path):
    return CHECKING + fill("EMPTY_UNMOVABLE", w, path)


CREATE_HOLDING_DIR = fill("CREATE_HOLDING_DIR")


def entry_damaged(path):
    return CHECKING + fill("ENTRY_DAMAGED", item=path)


# Names Windows 95 keeps in its INF directory, with a few hidden or system ones.
INF_NAMES = [
    ("APPLETS.INF", ""), ("ACCESS.INF", ""), ("COMMUNIC.INF", ""), ("DISKDRV.INF", ""),
    ("DISPLAY.INF", ""), ("ENABLE.INF", "H"), ("FONTS.INF", ""), ("GAMES.INF", ""),
    ("HDC.INF", ""), ("KEYBOARD.INF", ""), ("LAYOUT.INF", "HS"), ("MACHINE.INF", ""),
    ("MDMGEN.INF", ""), ("MMOPT.INF", ""), ("MODEM.INF", ""), ("MONITOR.INF", ""),
    ("MOTOWN.INF", ""), ("MOS.INF", ""), ("MSHDC.INF", "S"), ("MSMOUSE.INF", ""),
    ("MSPORTS.INF", ""), ("MULTILNG.INF", ""), ("NET.INF", ""), ("NETAPI.INF", ""),
    ("NETCLI.INF", ""), ("NETDEF.INF", ""), ("NETTRANS.INF", ""), ("NODRIVER.INF", "H"),
    ("PCMCIA.INF", ""), ("PRECOPY.INF", "S"), ("PRINTER.INF", ""), ("SCSI.INF", ""),
    ("SETUPC.INF", ""), ("SHELL.INF", ""), ("SUBASE.INF", ""), ("WAVE.INF", ""),
]
# The files the program deletes before it starts moving.
DELETED = ["QUILMARK.INF", "9VANTORP.INF", "DRVIDX.BIN", "DRVDATA.BIN"]
NON_INF = [("README.TXT", b"Do not edit these files.\r\n"), ("MODEM.IN_", b"MSCF" + b"\x00" * 60),
           ("OLDNET.BAK", b"[Version]\r\n;old\r\n")]


def inf_bytes(name, size=None):
    """Distinct bytes for each name; sizes vary so that some files span several clusters."""
    seed = sum(name.encode())
    size = size or 200 + (seed * 37) % 6000
    line = f"; {name} line\r\n".encode()
    return (b"[Version]\r\nSignature=$CHICAGO$\r\n" + line * (size // len(line) + 1))[:size]


def inf_dir_layout(big=None, big_at=10):
    """The W\\INF directory in creation order: (name, attrs, bytes), bytes None for a directory.
    The four deleted files, the subdirectory and the non-INF files sit among the INF files."""
    extras = {
        3: ("X.INF", "", None), 7: ("DRVIDX.BIN", "", b"\x01\x02idx" * 50),
        12: ("QUILMARK.INF", "", b"[Version]\r\n; an older copy of ours\r\n"),
        17: (NON_INF[0][0], "", NON_INF[0][1]), 20: ("9VANTORP.INF", "", b"[Version]\r\n; 9vantorp\r\n"),
        25: (NON_INF[1][0], "", NON_INF[1][1]), 28: ("DRVDATA.BIN", "", b"\xfe" * 3000),
        31: (NON_INF[2][0], "", NON_INF[2][1]),
    }
    layout = []
    for i, (name, attrs) in enumerate(INF_NAMES):
        if i in extras:
            layout.append(extras[i])
        layout.append((name, attrs, inf_bytes(name)))
    if big:
        layout.insert(big_at, ("BIGDRV.INF", "", inf_bytes("BIGDRV.INF", big)))
    return layout


def with_entries(layout, entries):
    """The layout with each entry (name, attrs, bytes) in the place of the one of its name, or at
    the front when there is none, where a move matters most."""
    given = {e[0]: e for e in entries}
    have = {e[0] for e in layout}
    return [e for e in entries if e[0] not in have] + [given.get(e[0], e) for e in layout]


def make_disk(path, program, netinf=NETINF, layout=None, cylinders=None, w=W, fat=16, cluster=None,
              root_pad=0, next_free=None):
    """W (by default C:\\WINDOWS) with its INF directory, C:\\DRIVER with the program and NETINF.INF,
    on a drive of that FAT kind (see Disk); root_pad empty files first in the root, so that W's and
    C:\\DRIVER's entries lie past them; next_free, FAT32's FSInfo hint before anything is put, where
    mtools then places every file."""
    disk = Disk(path, cylinders, fat, cluster)
    if next_free is not None:
        disk.set_next_free(next_free)
    empty_files(disk, "", [f"ROOT{i:04d}.OLD" for i in range(root_pad)])
    disk.put("AUTOEXEC.BAT", b"@ECHO OFF\r\n")
    win = make_dirs(disk, w)
    disk.put(f"{win}/WIN.INI", b"[windows]\r\n")
    put_inf_dir(disk, win, inf_dir_layout() if layout is None else layout)
    put_driver_dir(disk, program, netinf)
    return disk


def put_inf_dir(disk, win, layout):
    """W\INF (win as image_path gives it) with the layout's entries, in its order."""
    disk.mkdir(f"{win}/INF")
    for name, attrs, data in layout:
        if "/" in name and not disk.exists(f"{win}/INF/{name.rsplit('/', 1)[0]}"):
            disk.mkdir(f"{win}/INF/{name.rsplit('/', 1)[0]}")  # e.g. TEMP/A.INF, left by an earlier run
        if data is None:
            disk.mkdir(f"{win}/INF/{name}")
            disk.put(f"{win}/INF/{name}/README.TXT", b"a directory named like an INF file\r\n")
        else:
            disk.put(f"{win}/INF/{name}", data, attrs)


def put_driver_dir(disk, program, netinf=NETINF):
    """C:\DRIVER with the program and, unless None, NETINF.INF."""
    disk.mkdir("DRIVER")
    disk.put("DRIVER/INFFIRST.COM", program)
    if netinf is not None:
        disk.put("DRIVER/NETINF.INF", netinf)


def image_path(w):
    """C:\\A\\B as mtools' paths on the image name it: A/B."""
    return w[3:].replace("\\", "/")


def make_dirs(disk, w):
    """Every directory of the path w ("C:\\A\\B") that is not there yet; returns image_path(w)."""
    parts = image_path(w).split("/")
    for i in range(len(parts)):
        if not disk.exists("/".join(parts[:i + 1])):
            disk.mkdir("/".join(parts[:i + 1]))
    return "/".join(parts)


def windows_dir_of_length(n):
    """A W of exactly n characters, directory names of up to eight letters, as the unit tests
    build one: C:\\AAAAAAAA\\BBBBBBBB..."""
    w, letter = "C:", "A"
    while len(w) < n:
        left = n - len(w) - 1
        w += "\\" + letter * (8 if left > 9 else 7 if left == 9 else left)
        letter = chr(ord(letter) + 1)
    return w


def fill_drive(disk, leave=0):
    """Takes every free cluster but leave bytes' worth (whole clusters) with FILLER.DAT, made after
    the fixture, so that nothing more fits than that."""
    disk.put("FILLER.DAT", b"\xf6" * (disk.free_bytes() - leave))
    if disk.free_bytes() != leave:
        raise RuntimeError(f"{disk.free_bytes()} bytes left free, not {leave}: not whole clusters")
    return disk


def put_dated(disk, path, data, attrs, when):
    """Writes the file as Disk.put does, with the date and time when (seconds since the epoch)
    of a file made on an earlier day, which mcopy -m keeps."""
    src = disk.path.with_suffix(".dated")
    src.write_bytes(data)
    os.utime(src, (when, when))
    sh(["mcopy", "-m", "-o", "-i", disk.image, str(src), mpath(path)])
    src.unlink()
    if attrs:
        sh(["mattrib", "-i", disk.image, *[f"+{a.lower()}" for a in attrs], mpath(path)])


def directory_line(disk, path):
    """mdir's line for the entry: its name, size, date and time."""
    parent, _, name = path.rpartition("/")
    out = sh(["mdir", "-a", "-i", disk.image, mpath(parent)]).stdout.decode("latin-1")
    base, _, ext = name.partition(".")
    return next((line for line in out.splitlines() if line[0:8].rstrip() == base and line[9:12].rstrip() == ext),
                None)


def empty_files(disk, path, names):
    """Empty files of those names in the directory, put with one mcopy."""
    if not names:
        return
    src = disk.path.parent / (disk.path.name + ".empty")
    src.mkdir(exist_ok=True)
    for name in names:
        (src / name).write_bytes(b"")
    sh(["mcopy", "-i", disk.image, *[str(src / n) for n in names], mpath(path) + "/"])
    shutil.rmtree(src)


def fill_dir(disk, path, clusters):
    """Empty files (PAD0000.OLD on) in the directory until its slots, . and .. among them, fill at
    least that many clusters to the last slot, so that no slot is free to end a search at."""
    per = disk.cluster_bytes() // 32
    used = 2 + len(disk.entries(path))
    want = max(clusters * per, -(-used // per) * per)
    empty_files(disk, path, [f"PAD{i:04d}.OLD" for i in range(want - used)])


# The other directories of a crowded drive; BACKUP\INF and its TEMP are named like ours.
CROWD_DIRS = ["DATA", "GAMES/SAVES", "BACKUP/INF", "BACKUP/INF/TEMP", "TEMP", "WINDOWS/SYSTEM"]


def crowded_disk(path, program, fat=16, per_dir=40):
    """The fixture's drive among many other files: per_dir of one cluster in each of CROWD_DIRS,
    with the deleted slots of as many files between them, whose freed clusters W\\INF's files and
    directories then take, so that their chains and those of the others interleave. Beside them
    files named like ours (a copy of MODEM.INF, an APPLETS.INF and a QUILMARK.INF), empty ones,
    hidden and system ones, and one with a long name."""
    disk = Disk(path, None, fat)
    disk.put("AUTOEXEC.BAT", b"@ECHO OFF\r\n")
    win = make_dirs(disk, W)
    disk.put(f"{win}/WIN.INI", b"[windows]\r\n")
    size = disk.cluster_bytes()
    for d in CROWD_DIRS:
        make_dirs(disk, "C:\\" + d.replace("/", "\\"))
        src = disk.path.parent / (disk.path.name + ".crowd")
        src.mkdir(exist_ok=True)
        names = [f"{kind}{i:03d}.{ext}" for i in range(per_dir) for kind, ext in (("K", "DAT"), ("G", "TMP"))]
        for name in names:
            (src / name).write_bytes((f"{d}/{name}\r\n".encode() * size)[:size])
        sh(["mcopy", "-i", disk.image, *[str(src / n) for n in names], mpath(d) + "/"])
        shutil.rmtree(src)
        sh(["mdel", "-i", disk.image, mpath(d) + "/G*.TMP"])
    if fat == 32:
        disk.set_next_free()  # mtools then takes the freed clusters from the FAT's start
    layout = inf_dir_layout()
    put_inf_dir(disk, win, layout)
    disk.put("BACKUP/INF/MODEM.INF", next(data for name, _, data in layout if name == "MODEM.INF"))
    disk.put("BACKUP/INF/TEMP/APPLETS.INF", inf_bytes("APPLETS.INF", 700), "H")
    disk.put("QUILMARK.INF", b"[Version]\r\n; not in the INF directory\r\n", "S")
    empty_files(disk, "DATA", ["EMPTY1.DAT", "EMPTY2.DAT"])
    disk.put("GAMES/SAVES/Saved Game One.sav", b"\x01" * 3000)
    disk.put("TEMP/~WRL0001.TMP", b"\x00" * (3 * size), "HS")
    put_driver_dir(disk, program)
    return disk
