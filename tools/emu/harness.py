"""Runs DOS programs in DOSBox 0.74, or in FreeDOS or MS-DOS 4.00 booted in QEMU, on FAT12, FAT16
or FAT32 disk images built and read with mtools."""
import os
import re
import shutil
import subprocess
import time
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
# The program as compiled, with its own INF names: build/INFFIRST.COM holds
# those of the vendor's last build, which the cases do not expect.
PROGRAM = ROOT / "build" / "dos" / "INFFIRST.COM"

# DOSBox 0.74 takes a hard-disk image only with explicit geometry: 512-byte
# sectors, 63 of them a track, 16 heads. The partition starts at the second
# track, as DOS's FDISK put it.
SECTOR, SECTORS_PER_TRACK, HEADS = 512, 63, 16
PART_START = SECTORS_PER_TRACK
PART_OFFSET = PART_START * SECTOR
CYLINDER_BYTES = SECTOR * SECTORS_PER_TRACK * HEADS
# 20 cylinders: about 10 MB, 5005 clusters of 2 KB, comfortably FAT16 (over 4084).
DEFAULT_CYLINDERS = 20
# Each FAT kind's cylinders and cluster bytes by default: FAT12 4 MB, 1989 clusters of 2 KB (under
# 4085); FAT32 36 MB, 69,379 clusters of 512 bytes (over 65,524, the fewest DOS takes for FAT32).
FAT_DEFAULTS = {12: (8, 2048), 16: (DEFAULT_CYLINDERS, 2048), 32: (70, 512)}
# The partition types DOS mounts each kind under: FAT12, FAT16 over 32 MB (DOS takes it for one
# under too), FAT32 with LBA.
PARTITION_TYPES = {12: 0x01, 16: 0x06, 32: 0x0C}
NEXT_FREE_UNKNOWN = 0xFFFFFFFF

# The helper .COMs, which the Makefile builds as it builds the program.
TOOLS = ["LAUNCH", "LOGCMD", "PROBE"]
# Preloaded into DOSBox to count what it reads from the C: image; `make bench` builds it.
READ_COUNTER = ROOT / "build" / "readcount.so"

MTOOLS_ENV = dict(os.environ, MTOOLS_SKIP_CHECK="1", MTOOLS_NO_VFAT="1")


def sh(args, **kw):
    return subprocess.run(args, check=True, capture_output=True, env=kw.pop("env", MTOOLS_ENV), **kw)


def tool_programs():
    """The helper .COMs by name; `make` builds them into build/tools."""
    built = {name: ROOT / "build" / "tools" / (name + ".COM") for name in TOOLS}
    missing = [str(p) for p in built.values() if not p.exists()]
    if missing:
        raise SystemExit("not built (run make): " + ", ".join(missing))
    return built


@dataclass
class Entry:
    name: str        # "A.INF", as stored
    is_dir: bool
    size: int
    attrs: str       # letters of R H S A that are set, in that order


def mpath(path):
    """'WINDOWS/INF/A.INF' or 'WINDOWS\\INF\\A.INF' -> '::/WINDOWS/INF/A.INF'."""
    return "::/" + path.replace("\\", "/").strip("/")


class Disk:
    """A hard-disk image with one FAT12, FAT16 or FAT32 partition, filled and read through mtools."""

    def __init__(self, path, cylinders=None, fat=16, cluster=None):
        """fat: 12, 16 or 32; cluster: bytes a cluster (by default FAT_DEFAULTS' for the kind), and
        cylinders (the same) enough for a count of clusters DOS takes for that kind."""
        cylinders = cylinders or FAT_DEFAULTS[fat][0]
        cluster = cluster or FAT_DEFAULTS[fat][1]
        self.path = Path(path)
        self.cylinders = cylinders
        sectors = cylinders * HEADS * SECTORS_PER_TRACK
        with open(self.path, "wb") as f:
            f.truncate(sectors * SECTOR)
        sh(["sfdisk", "-q", "--no-reread", "--no-tell-kernel", str(self.path)],
           input=f"start={PART_START}, type={PARTITION_TYPES[fat]:x}\n".encode())
        self._write_partition_chs(sectors)
        # mkfs.fat counts the size in KiB blocks. MS-DOS 4 takes only sectors per cluster, root
        # entries and FAT size from the boot sector and assumes one reserved sector, and trusts
        # even those only under an OEM name of MS-DOS 3.1 or later; else it writes elsewhere.
        # FAT32 keeps its FSInfo and backup boot sector among its reserved ones.
        reserved = ["-R", "1", "-a"] if fat != 32 else []
        sh(["mkfs.fat", "-F", str(fat), "-s", str(cluster // SECTOR), *reserved, f"--offset={PART_START}",
            "-h", str(PART_START), "-g", f"{HEADS}/{SECTORS_PER_TRACK}", str(self.path),
            str((sectors - PART_START) // 2)])
        with open(self.path, "r+b") as f:
            # FAT32's backup boot sector (its sector 6) says the same.
            for at in (0, 6) if fat == 32 else (0,):
                f.seek(PART_OFFSET + at * SECTOR + 3)
                f.write(b"MSWIN4.1" if fat == 32 else b"MSDOS5.0")

    def _write_partition_chs(self, sectors):
        """sfdisk writes the partition's CHS fields for 255 heads; FreeDOS checks them against
        the disk's real 16-head geometry (and warns of a "suspect partition" otherwise). A sector
        past cylinder 1023, which CHS can not address, is given as the last one it can, as FDISK does."""
        def chs(lba):
            c, rest = divmod(lba, HEADS * SECTORS_PER_TRACK)
            h, s = divmod(rest, SECTORS_PER_TRACK)
            if c > 1023:
                c, h, s = 1023, HEADS - 1, SECTORS_PER_TRACK - 1
            return bytes([h, (s + 1) | (c >> 8) << 6, c & 0xff])
        with open(self.path, "r+b") as f:
            f.seek(0x1be + 1)
            f.write(chs(PART_START))
            f.seek(0x1be + 5)
            f.write(chs(sectors - 1))

    def copy_to(self, path):
        """A byte-for-byte copy of the image at path, so that runs start from the same sectors."""
        # Sparse, as the image was made: a FAT32 drive of 4 KiB clusters is over 256 MB.
        subprocess.run(["cp", "--sparse=always", str(self.path), str(path)], check=True)
        other = object.__new__(Disk)
        other.path, other.cylinders = Path(path), self.cylinders
        return other

    def cluster_bytes(self):
        with open(self.path, "rb") as f:
            f.seek(PART_OFFSET + 13)
            return f.read(1)[0] * SECTOR

    def _fsinfo_at(self):
        with open(self.path, "rb") as f:
            f.seek(PART_OFFSET + 48)
            return PART_OFFSET + int.from_bytes(f.read(2), "little") * SECTOR

    def next_free(self):
        """FAT32's FSInfo next-free hint, which mtools keeps after the cluster it gave last."""
        with open(self.path, "rb") as f:
            f.seek(self._fsinfo_at() + 492)
            return int.from_bytes(f.read(4), "little")

    def set_next_free(self, cluster=NEXT_FREE_UNKNOWN):
        """Sets FAT32's FSInfo next-free hint: by default to unknown, where DOS looks for a free
        cluster from the start of the FAT, as after a drive some other system wrote last."""
        with open(self.path, "r+b") as f:
            f.seek(self._fsinfo_at() + 492)
            f.write(cluster.to_bytes(4, "little"))

    @property
    def image(self):
        return f"{self.path}@@{PART_OFFSET}"

    def imgmount(self, letter="c"):
        return f"imgmount {letter} {self.path} -size {SECTOR},{SECTORS_PER_TRACK},{HEADS},{self.cylinders}"

    def mkdir(self, path):
        sh(["mmd", "-i", self.image, mpath(path)])

    def put(self, path, data, attrs=""):
        """Writes the file; attrs holds any of R, H, S, and "-" for a file without the archive bit,
        which DOS sets on every file it writes."""
        src = self.path.with_suffix(".put")
        src.write_bytes(data)
        sh(["mcopy", "-o", "-i", self.image, str(src), mpath(path)])
        src.unlink()
        flags = [f"+{a.lower()}" for a in attrs if a in "RHS"] + (["-a"] if "-" in attrs else [])
        if flags:
            sh(["mattrib", "-i", self.image, *flags, mpath(path)])

    def read(self, path):
        return sh(["mcopy", "-n", "-i", self.image, mpath(path), "-"]).stdout

    def entries(self, path=""):
        """The directory's entries in on-disk order, without . and .."""
        out = sh(["mdir", "-a", "-i", self.image, mpath(path)]).stdout.decode("latin-1")
        attrs = self._attrs(path)
        found = []
        for line in out.splitlines():
            if not line or line[0] == " " or line.startswith("Directory for"):
                continue
            base, ext, rest = line[0:8].rstrip(), line[9:12].rstrip(), line[12:].split()
            if base in (".", ".."):
                continue
            name = base + ("." + ext if ext else "")
            is_dir = rest[0] == "<DIR>"
            found.append(Entry(name, is_dir, 0 if is_dir else int(rest[0]), attrs.get(name, "")))
        return found

    def _attrs(self, path):
        # mattrib fails on an empty directory; that is no attributes at all.
        result = subprocess.run(["mattrib", "-i", self.image, mpath(path).rstrip("/") + "/*"],
                                capture_output=True, env=MTOOLS_ENV)
        attrs = {}
        for line in result.stdout.decode("latin-1").splitlines():
            flags, _, name = line.partition("::/")
            attrs.setdefault(name.rsplit("/", 1)[-1], "".join(a for a in "RHSA" if a in flags))
        return attrs

    def names(self, path=""):
        return [e.name for e in self.entries(path)]

    def exists(self, path):
        parent, _, name = path.replace("\\", "/").strip("/").rpartition("/")
        return any(e.name == name.upper() for e in self.entries(parent))

    def snapshot(self, path=""):
        """Every entry under path, in on-disk order: (path, attrs, bytes or None for a directory)."""
        items = []
        seen = set()
        for e in self.entries(path):
            full = f"{path}/{e.name}" if path else e.name
            # A second entry of a name (DOSBox's md makes one) can not be reached by name.
            if e.name in seen:
                items.append((full, e.attrs, "unreachable duplicate"))
                continue
            seen.add(e.name)
            items.append((full, e.attrs, None if e.is_dir else self.read(full)))
            if e.is_dir:
                items.extend(self.snapshot(full))
        return items

    def fsck_errors(self):
        """What fsck.fat finds wrong with the partition (checked on a copy, nothing repaired)."""
        part = self.path.with_suffix(".part")
        with open(self.path, "rb") as src, open(part, "wb") as dst:
            src.seek(PART_OFFSET)
            shutil.copyfileobj(src, dst)
        p = subprocess.run(["fsck.fat", "-n", str(part)], capture_output=True)
        part.unlink()
        return "" if p.returncode == 0 else (p.stdout + p.stderr).decode("latin-1")

    def free_bytes(self):
        out = sh(["mdir", "-i", self.image, "::/"]).stdout.decode("latin-1")
        return int(re.search(r"([\d ]+) bytes free", out).group(1).replace(" ", ""))


@dataclass
class Run:
    console: bytes       # what the program itself wrote to standard output
    exit_code: int       # its ERRORLEVEL, or -1 when none was seen
    commands: list       # "given=... largest=... tail=..." lines of the logging interpreter
    log: str             # the emulator's own output
    interpreter: bytes = b""  # what the interpreter printed while the logging stand-in ran it


@dataclass
class Reads:
    """What a run read from the C: image: 512-byte sectors, and the read requests they came in."""
    sectors: int
    operations: int


def split_console(raw):
    """Takes the interpreter's output, which LOGCMD.COM puts between STX and ETX, out of the
    program's: (the program's own bytes, the interpreter's)."""
    own, inner = bytearray(), bytearray()
    target = own
    for b in raw:
        if b == 2:
            target = inner
        elif b == 3:
            target = own
        else:
            target.append(b)
    return bytes(own), bytes(inner)


class Dos:
    """What both DOSes share: how one run of a program is written as batch lines and read back.
    A backend gives drive (where the helpers and given files are), shell (its real COMMAND.COM),
    console_target (where the program's standard output goes), run_lines, host_bytes and
    console_bytes. A run_lines given count_reads leaves what it read from C: in reads."""
    name = ""
    reads = None
    sets_attributes = False   # whether INT 21h 4301h really changes a file's attributes

    def run(self, disk, command, keys=b"", cwd="C:\\", env_vars=(), before=(), log_commands=True,
            files=None, timeout=None, floppy=None, count_reads=False, stdin=None, press=None, eject=None):
        """Runs 'command' (a program and its arguments) with the given keys on its standard input
        (or with stdin, a DOS file or device name, there instead)
        and env_vars ("NAME=value", case kept; "NAME=" drops a variable) added through LAUNCH.
        With log_commands, COMSPEC is the logging stand-in and its log is returned; files
        ({name: bytes}) are put on the helpers' drive as well; floppy, an image file, is the
        drive floppy_drive; count_reads, press and eject, see run_lines."""
        t = self.drive
        lines = [f"set CMDSHELL={self.shell}"]
        if log_commands:
            lines += [f"set CMDLOG={t}\\CMDLOG.TXT", f"set COMSPEC={t}\\LOGCMD.COM"]
        lines += list(before)
        drive, _, rest = cwd.partition(":")
        lines += [f"{drive}:", f"cd {rest or chr(92)}"]
        launch = " ".join([f"{t}\\LAUNCH.COM", *env_vars, "--", command])
        lines.append(f"{launch} < {stdin or t + chr(92) + 'KEYS.BIN'} > {self.console_target}")
        # DOSBox opens a line's redirection even when its IF is false, so each level appends;
        # the last number in the file is the exact ERRORLEVEL.
        lines += [f"if errorlevel {n} echo {n}>> {t}\\RC.TXT" for n in range(256)]
        log = self.run_lines(disk, lines, {"KEYS.BIN": keys, **(files or {})}, timeout or self.timeout, floppy,
                             count_reads, press, eject)
        rc = self.host_bytes("RC.TXT")
        cmds = self.host_bytes("CMDLOG.TXT") or b""
        own, inner = split_console(self.console_bytes())
        return Run(own, int(rc.split()[-1]) if rc else -1, cmds.decode("latin-1").splitlines(), log, inner)


class Dosbox(Dos):
    """One DOSBox session per run: C: the disk image, D: a host folder with the helpers."""
    name = "dosbox"
    drive = "D:"
    floppy_drive = "A:"
    shell = "Z:\\COMMAND.COM"
    console_target = "D:\\OUT.TXT"
    timeout = 60

    def __init__(self, work_dir, tools):
        self.work = Path(work_dir)
        self.host = self.work / "d"
        self.tools = tools

    def _host_file(self, name):
        # DOSBox creates host files under upper-case names.
        for p in self.host.iterdir():
            if p.name.upper() == name.upper():
                return p
        return None

    def run_lines(self, disk, lines, files=None, timeout=60, floppy=None, count_reads=False, press=None,
                  eject=None):
        """Runs the autoexec lines after C: and D: (and A:, a floppy image) are mounted, with the
        helpers and the given files ({name: bytes}) fresh on D:; returns DOSBox's own log. With
        count_reads, the read counter, preloaded, counts what DOSBox reads from the C: image. DOSBox
        has no monitor to press a key or eject a disk through."""
        if press or eject:
            raise RuntimeError("DOSBox can not be given a key or lose a disk during a run")
        if self.host.exists():
            shutil.rmtree(self.host)
        self.host.mkdir(parents=True)
        for name, path in self.tools.items():
            shutil.copy(path, self.host / (name + ".COM"))
        for name, data in (files or {}).items():
            (self.host / name).parent.mkdir(parents=True, exist_ok=True)
            (self.host / name).write_bytes(data)
        # DOSBox limits [autoexec] to a few KB, so the lines go to a batch file on D:.
        (self.host / "RUN.BAT").write_bytes(("\r\n".join(lines) + "\r\n").encode("latin-1"))
        conf = self.work / "dosbox.conf"
        autoexec = ([disk.imgmount("c")] if disk else []) + [f"mount d {self.host}", "call D:\\RUN.BAT", "exit"]
        if floppy:
            autoexec.insert(0, f"imgmount a {floppy} -t floppy")
        conf.write_text("[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n" +
                        "\n".join(autoexec) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=str(self.work))
        counted = self.work / "reads.txt"
        self.reads = None
        if count_reads:
            if not READ_COUNTER.exists():
                raise SystemExit(f"not built (run make {READ_COUNTER.relative_to(ROOT)}): {READ_COUNTER}")
            counted.unlink(missing_ok=True)
            env.update(LD_PRELOAD=str(READ_COUNTER), READCOUNT_IMAGE=str(disk.path), READCOUNT_OUT=str(counted))
        try:
            p = subprocess.run(["dosbox", "-noconsole", "-conf", str(conf)], env=env,
                               capture_output=True, timeout=timeout, start_new_session=True)
        except subprocess.TimeoutExpired as e:
            raise RuntimeError(f"DOSBox did not end within {timeout} s") from e
        log = (p.stdout + p.stderr).decode("latin-1")
        if "Exit to error" in log:
            raise RuntimeError("DOSBox stopped: " + log[log.index("Exit to error"):].splitlines()[0])
        if count_reads:
            # Each of DOSBox's reads of the image is one sector.
            found = re.search(r"sectors=(\d+) calls=(\d+)", counted.read_text())
            self.reads = Reads(int(found.group(1)), int(found.group(2)))
        return log

    def host_bytes(self, name):
        p = self._host_file(name)
        return p.read_bytes() if p else None

    def console_bytes(self):
        return self.host_bytes("OUT.TXT") or b""


FREEDOS_IMG = Path(os.environ.get("FREEDOS_IMG", ROOT.parent / "shared" / "freedos" / "fdboot.img"))
FREEDOS_HOWTO = (f"no FreeDOS boot floppy at {FREEDOS_IMG}: put one there or point FREEDOS_IMG at one (any "
                 "FreeDOS boot floppy image with KERNEL.SYS and COMMAND.COM, e.g. from a FreeDOS release)")


# INT 21h 0Dh (DOS writes its buffers to disk), then out 0F4h,al: QEMU's isa-debug-exit device
# ends QEMU with status 1. Written onto every floppy copy, so any FreeDOS boot floppy will do.
QEXIT = bytes.fromhex("b40dcd21b000e6f4cd20")
# For a run whose reads are counted, QEMU has to be alive after the last of them: INT 21h 0Dh,
# then "Q" out of COM2's transmit register (mov dx,2F8h; mov al,'Q'; out dx,al), then the CPU
# halts with interrupts off, and the harness asks the monitor for the drives' figures.
QSTOP = bytes.fromhex("b40dcd21baf802b051eefaf4ebfd")
# QEMU's name for the first IDE disk, the C: image, in the monitor's info blockstats.
C_DRIVE_ID = "ide0-hd0"


def text_screen(dump):
    """The 80x25 text screen from a dump of video memory at B800:0 (character, colour pairs)."""
    chars = dump[0::2].decode("cp437", "replace")
    return "\n".join(chars[i:i + 80].rstrip() for i in range(0, len(chars), 80)).rstrip()


class Freedos(Dos):
    """One QEMU boot of FreeDOS per run: A: a copy of the boot floppy with the helpers, the given
    files and an AUTOEXEC.BAT of the run's lines; C: the disk image. The program's standard
    output goes to COM1, which QEMU writes to a host file: FreeCOM loses the tail of what it
    prints into an inherited file, never what it prints to a device."""
    name = "freedos"
    label = "FreeDOS"
    drive = "A:"
    floppy_drive = "B:"
    shell = "A:\\COMMAND.COM"
    console_target = "COM1"
    sets_attributes = True
    image = FREEDOS_IMG
    howto = FREEDOS_HOWTO
    timeout = 180  # a whole run hands FreeCOM about 150 commands, 0.2 s each under TCG, more when busy

    def __init__(self, work_dir, tools, log_writes=None):
        """log_writes, a file: every sector written to C: is logged there in dm-log-writes format
        (QEMU's blklogwrites), the entry count kept current at each write, for DOS flushes none."""
        self.work = Path(work_dir)
        self.floppy = self.work / "a.img"
        self.com1 = self.work / "com1.txt"
        self.com2 = self.work / "com2.txt"
        self.tools = tools
        self.log_writes = log_writes

    def run_lines(self, disk, lines, files=None, timeout=timeout, floppy=None, count_reads=False, press=None,
                  eject=None):
        """Boots with the lines as AUTOEXEC.BAT, then A:\\QEXIT.COM, which ends QEMU, with a
        second floppy image as B:; returns what QEMU printed. With count_reads, QSTOP.COM stops
        the machine instead, and the monitor's figures for C: are read before QEMU quits. press,
        (mark, key, again): once COM1 holds the bytes mark, the monitor presses the key (QEMU's name
        for it, e.g. ctrl-c) on the keyboard, and again each time a further copy of the bytes again
        reaches COM1; eject, bytes: once COM1 holds them, the monitor takes B:'s disk out."""
        if not self.image.exists():
            raise RuntimeError(self.howto)
        self.work.mkdir(parents=True, exist_ok=True)
        shutil.copy(self.image, self.floppy)
        self.floppy.chmod(0o644)
        last = "QSTOP" if count_reads else "QEXIT"
        batch = ["@echo off", "set PATH=A:\\", *lines, f"A:\\{last}.COM"]
        given = {"AUTOEXEC.BAT": ("\r\n".join(batch) + "\r\n").encode("latin-1"),
                 f"{last}.COM": QSTOP if count_reads else QEXIT,
                 **{name + ".COM": path.read_bytes() for name, path in self.tools.items()}, **(files or {})}
        for name, data in given.items():
            self._put(name, data)
        self.com1.write_bytes(b"")
        self.com2.write_bytes(b"")
        self.reads = None
        drives = [f"file={self.floppy},format=raw,if=floppy,index=0"]
        if floppy:
            drives.append(f"file={floppy},format=raw,if=floppy,index=1")
        if disk and not self.log_writes:
            drives.append(f"file={disk.path},format=raw,if=ide,index=0")
        cmd = ["qemu-system-i386", "-accel", "tcg", "-m", "16", "-display", "none", "-no-reboot",
               "-boot", "a", "-net", "none", "-parallel", "none", "-rtc", "base=1997-06-15T12:00:00",
               "-monitor", "stdio", "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
               "-serial", f"file:{self.com1}", "-serial", f"file:{self.com2}"]
        for d in drives:
            cmd += ["-drive", d]
        if disk and self.log_writes:
            cmd += self._logged_drive(disk)
        p = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                             start_new_session=True)
        deadline = time.monotonic() + timeout
        actions = [(press[0], f"sendkey {press[1]}", press[2])] if press else []
        if eject:
            actions.append((eject, "eject -f floppy1", None))
        if actions:
            self._act_on(p, actions, deadline, timeout)
        if count_reads:
            return self._stopped_reads(p, deadline, timeout)
        try:
            p.wait(timeout=max(0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            raise self._timed_out(p, timeout)
        out = p.stdout.read()
        if p.returncode != 1:  # QEXIT.COM's port write makes QEMU end with status 1
            raise RuntimeError(f"QEMU ended with status {p.returncode}: {out.decode('latin-1')[-300:]}")
        return out.decode("latin-1")

    def _logged_drive(self, disk):
        """C: as the first IDE disk, as -drive if=ide,index=0 gives it, through a write log made empty."""
        Path(self.log_writes).write_bytes(b"")
        return ["-blockdev", f"driver=file,filename={disk.path},node-name=c0",
                "-blockdev", f"driver=file,filename={self.log_writes},node-name=l0",
                "-blockdev", "driver=blklogwrites,file=c0,log=l0,log-sector-size=512,"
                             "log-super-update-interval=1,node-name=cw",
                "-device", "ide-hd,drive=cw,bus=ide.0,unit=0"]

    def _act_on(self, p, actions, deadline, timeout):
        """Gives each (mark, command, again) its monitor command once COM1 holds mark, and again at
        each later copy of again (None: only once), until QEMU ends."""
        looked = [-1] * len(actions)  # how far COM1 was searched for again; -1 until mark was there
        while p.poll() is None:
            if time.monotonic() > deadline:
                raise self._timed_out(p, timeout)
            com1 = self.com1.read_bytes()
            for i, (mark, command, again) in enumerate(actions):
                if looked[i] >= 0 and again is None:
                    continue
                seek = mark if looked[i] < 0 else again
                found = com1.find(seek, max(looked[i], 0))
                if found >= 0:
                    looked[i] = found + len(seek)
                    p.stdin.write(f"{command}\n".encode())
                    p.stdin.flush()
            time.sleep(0.01)
        for (mark, command, _), at in zip(actions, looked):
            if at < 0:
                raise RuntimeError(f"{mark!r} never reached COM1, so {command!r} was not given")

    def _stopped_reads(self, p, deadline, timeout):
        """Waits for QSTOP.COM's mark on COM2, then takes C:'s figures from the monitor and quits."""
        while not self.com2.stat().st_size:
            if p.poll() is not None:
                raise RuntimeError(f"QEMU ended with status {p.returncode} before the run stopped: "
                                   f"{p.stdout.read().decode('latin-1')[-300:]}")
            if time.monotonic() > deadline:
                raise self._timed_out(p, timeout)
            time.sleep(0.05)
        out = p.communicate(b"info blockstats\nquit\n", timeout=30)[0].decode("latin-1")
        found = re.search(rf"{C_DRIVE_ID}: .*?rd_bytes=(\d+).*?rd_operations=(\d+)", out)
        if not found:
            raise RuntimeError(f"no figures for {C_DRIVE_ID} in info blockstats: {out[-500:]}")
        self.reads = Reads(int(found.group(1)) // SECTOR, int(found.group(2)))
        return out

    def _put(self, name, data):
        parts = name.replace("\\", "/").split("/")
        for i in range(1, len(parts)):
            subprocess.run(["mmd", "-D", "s", "-i", str(self.floppy), "::/" + "/".join(parts[:i])],
                           capture_output=True, env=MTOOLS_ENV)
        src = self.work / "put.tmp"
        src.write_bytes(data)
        sh(["mcopy", "-o", "-i", str(self.floppy), str(src), "::/" + "/".join(parts)])
        src.unlink()

    def _timed_out(self, p, timeout):
        return RuntimeError(f"{self.label} did not end within {timeout} s; its screen:\n" + self._screen(p))

    def _screen(self, p):
        """Saves the text screen through the monitor, ends QEMU and returns the screen as text."""
        dump = self.work / "screen.bin"
        p.stdin.write(f'pmemsave 0xb8000 4000 "{dump}"\nquit\n'.encode())
        p.stdin.flush()
        try:
            p.wait(timeout=10)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
        return text_screen(dump.read_bytes()) if dump.exists() else "(not saved)"

    def host_bytes(self, name):
        r = subprocess.run(["mcopy", "-n", "-i", str(self.floppy), "::/" + name.replace("\\", "/"), "-"],
                           capture_output=True, env=MTOOLS_ENV)
        return r.stdout if r.returncode == 0 else None

    def console_bytes(self):
        return self.com1.read_bytes()


MSDOS4_IMG = Path(os.environ.get("MSDOS4_IMG", ROOT.parent / "shared" / "msdos4" / "msdos4.img"))
MSDOS4_HOWTO = (f"no MS-DOS 4.00 boot floppy at {MSDOS4_IMG}: put one there or point MSDOS4_IMG at one (a "
                "floppy image with IO.SYS, MSDOS.SYS and COMMAND.COM as A:\\COMMAND.COM whose CONFIG.SYS asks "
                "nothing at boot)")


class Msdos4(Freedos):
    """One QEMU boot of MS-DOS 4.00 with Microsoft's COMMAND.COM per run, set up as FreeDOS is."""
    name = "msdos4"
    label = "MS-DOS 4"
    image = MSDOS4_IMG
    howto = MSDOS4_HOWTO


BACKENDS = {b.name: b for b in (Dosbox, Freedos, Msdos4)}
FLOPPIES = {"freedos": (FREEDOS_IMG, FREEDOS_HOWTO), "msdos4": (MSDOS4_IMG, MSDOS4_HOWTO)}
# Each DOS's emulator and the Debian package it comes in.
EMULATORS = {"dosbox": ("dosbox", "dosbox"), "freedos": ("qemu-system-i386", "qemu-system-x86"),
             "msdos4": ("qemu-system-i386", "qemu-system-x86")}


def with_floppies(doses):
    """The DOSes asked for (by default all three) but each QEMU one whose boot floppy is missing,
    which is said once, with where the floppy goes, so that a clone without them still runs
    DOSBox. With none left the run ends on those lines, with status 1; it ends too when an
    emulator is missing."""
    asked = list(doses or BACKENDS)
    missing = [dos for dos in asked if dos in FLOPPIES and not FLOPPIES[dos][0].exists()]
    said = "\n".join(f"{dos} not run: {FLOPPIES[dos][1]}" for dos in missing)
    doses = [dos for dos in asked if dos not in missing]
    if not doses:
        raise SystemExit(said)
    if said:
        print(said, flush=True)
    for dos in doses:
        program, package = EMULATORS[dos]
        if not shutil.which(program):
            raise SystemExit(f"{program} is missing; install the Debian package {package}")
    return doses
