"""Runs DOS programs in DOSBox 0.74 on FAT16 disk images built and read with mtools."""
import os
import re
import shutil
import subprocess
from dataclasses import dataclass
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
PROGRAM = ROOT / "build" / "INFFIRST.COM"

# DOSBox 0.74 takes a hard-disk image only with explicit geometry: 512-byte
# sectors, 63 of them a track, 16 heads. The partition starts at the second
# track, as DOS's FDISK put it.
SECTOR, SECTORS_PER_TRACK, HEADS = 512, 63, 16
PART_START = SECTORS_PER_TRACK
PART_OFFSET = PART_START * SECTOR
CYLINDER_BYTES = SECTOR * SECTORS_PER_TRACK * HEADS
# 20 cylinders: about 10 MB, 5005 clusters of 2 KB, comfortably FAT16 (over 4084).
DEFAULT_CYLINDERS = 20

# The helper .COMs, which the Makefile builds as it builds the program.
TOOLS = ["LAUNCH", "LOGCMD", "PROBE"]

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
    """A hard-disk image with one FAT16 partition, filled and read through mtools."""

    def __init__(self, path, cylinders=DEFAULT_CYLINDERS):
        self.path = Path(path)
        self.cylinders = cylinders
        sectors = cylinders * HEADS * SECTORS_PER_TRACK
        with open(self.path, "wb") as f:
            f.truncate(sectors * SECTOR)
        sh(["sfdisk", "-q", "--no-reread", "--no-tell-kernel", str(self.path)],
           input=f"start={PART_START}, type=6\n".encode())
        # mkfs.fat counts the size in KiB blocks.
        sh(["mkfs.fat", "-F", "16", f"--offset={PART_START}", "-h", str(PART_START),
            "-g", f"{HEADS}/{SECTORS_PER_TRACK}", str(self.path), str((sectors - PART_START) // 2)])

    @property
    def image(self):
        return f"{self.path}@@{PART_OFFSET}"

    def imgmount(self, letter="c"):
        return f"imgmount {letter} {self.path} -size {SECTOR},{SECTORS_PER_TRACK},{HEADS},{self.cylinders}"

    def mkdir(self, path):
        sh(["mmd", "-i", self.image, mpath(path)])

    def put(self, path, data, attrs=""):
        """Writes the file; attrs holds any of R, H, S (archive is always set, as DOS does)."""
        src = self.path.with_suffix(".put")
        src.write_bytes(data)
        sh(["mcopy", "-o", "-i", self.image, str(src), mpath(path)])
        src.unlink()
        flags = [f"+{a.lower()}" for a in attrs if a in "RHS"]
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
    console: bytes       # everything the command wrote to standard output
    exit_code: int       # its ERRORLEVEL, or -1 when none was seen
    commands: list       # "given=... largest=... tail=..." lines of the logging interpreter
    dosbox_log: str


class Dosbox:
    """One DOSBox session per run: C: the disk image, D: a host folder with the helpers."""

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

    def run_lines(self, disk, lines, files=None, timeout=60):
        """Runs the autoexec lines after C: and D: are mounted, with the helpers and the given
        files ({name: bytes}) fresh on D:; returns DOSBox's own log."""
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
        conf.write_text("[sdl]\noutput=surface\n[mixer]\nnosound=true\n[autoexec]\n" +
                        "\n".join(autoexec) + "\n")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=str(self.work))
        try:
            p = subprocess.run(["dosbox", "-noconsole", "-conf", str(conf)], env=env,
                               capture_output=True, timeout=timeout, start_new_session=True)
        except subprocess.TimeoutExpired as e:
            raise RuntimeError(f"DOSBox did not end within {timeout} s") from e
        log = (p.stdout + p.stderr).decode("latin-1")
        if "Exit to error" in log:
            raise RuntimeError("DOSBox stopped: " + log[log.index("Exit to error"):].splitlines()[0])
        return log

    def host_bytes(self, name):
        p = self._host_file(name)
        return p.read_bytes() if p else None

    def run(self, disk, command, keys=b"", cwd="C:\\", env_vars=(), before=(), log_commands=True,
            files=None, timeout=60):
        """Runs 'command' (a program and its arguments) with the given keys on its standard input
        and env_vars ("NAME=value", case kept; "NAME=" drops a variable) added through LAUNCH.
        With log_commands, COMSPEC is the logging stand-in and its log is returned; files
        ({name: bytes}) are put on D: as well."""
        lines = []
        if log_commands:
            lines += ["set CMDLOG=D:\\CMDLOG.TXT", "set COMSPEC=D:\\LOGCMD.COM"]
        lines += list(before)
        drive, _, rest = cwd.partition(":")
        lines += [f"{drive}:", f"cd {rest or chr(92)}"]
        launch = " ".join(["D:\\LAUNCH.COM", *env_vars, "--", command])
        lines.append(f"{launch} < D:\\KEYS.BIN > D:\\OUT.TXT")
        # DOSBox opens a line's redirection even when its IF is false, so each level appends;
        # the last number in the file is the exact ERRORLEVEL.
        lines += [f"if errorlevel {n} echo {n}>> D:\\RC.TXT" for n in range(256)]
        log = self.run_lines(disk, lines, {"KEYS.BIN": keys, **(files or {})}, timeout)
        rc = self.host_bytes("RC.TXT")
        cmds = self.host_bytes("CMDLOG.TXT") or b""
        return Run(self.host_bytes("OUT.TXT") or b"", int(rc.split()[-1]) if rc else -1,
                   cmds.decode("latin-1").splitlines(), log)
