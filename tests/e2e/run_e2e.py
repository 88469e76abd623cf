#!/usr/bin/env python3
"""End-to-end tests of INFFIRST.COM on FAT16 images (FAT12 and FAT32 ones for the cases of those
kinds), on DOSBox 0.74, and on FreeDOS and MS-DOS 4.00 in QEMU (each when its boot floppy is there);
exits non-zero on any failure.
Usage: run_e2e.py [--work DIR] [--program FILE] [--dos NAME]... [--jobs N] [FILTER...]
(a FILTER picks cases by label substring)"""
import argparse
import subprocess
import shutil
import sys
import tempfile
import traceback
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

# The DOS runner and the drives it starts from are shared with the tools, in tools/emu.
sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "emu"))
from harness import BACKENDS, PART_OFFSET, PROGRAM, ROOT, Disk, mpath, sh, tool_programs, with_floppies  # noqa: E402
import damage  # noqa: E402
# tests/crash's reader of the FAT, on the path damage puts it on.
import fat  # noqa: E402
from fixtures import (ANSWERED_BY_SWITCH, BAD_ARGUMENT, BAD_TARGET_FIELD, NO_KEY, USAGE_START, source_among_moved, COMPLETED, DELETED, INCOMPLETE_START, NETINF, NO_WINDOWS, UNUSABLE, W,
                      announcement, fill, inf_bytes, inf_dir_layout, make_disk, missing_source,
                      no_holding_dir, old_copy_left, with_entries)
from fixtures import (BAD_SOURCE_FIELD, CHECKING, CREATE_HOLDING_DIR, crowded_disk, INF_NAMES, LISTING_IN_WAY, LISTING_NOT_WRITTEN, STATUS, USAGE,
                      directory_line, empty_unmovable, entry_damaged, fill_dir, fill_drive, image_path, make_dirs,
                      put_dated, windows_dir_of_length)

CASES = []


def case(label, doses=None):
    """Registers a case, run on every DOS or only on those named."""
    def register(fn):
        CASES.append((label, fn, doses))
        return fn
    return register


class Failure(Exception):
    pass


def expect(cond, what):
    if not cond:
        raise Failure(what)


def expect_eq(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}\n    expected: {expected!r}\n    actual:   {actual!r}")


class Context:
    def __init__(self, work, tools, program, dos):
        self.work = Path(work)
        self.tools = tools
        self.program = program
        self.box = BACKENDS[dos](self.work / "box", tools)
        self.t = self.box.drive  # where the helpers and a run's given files are

    def on(self, **truths):
        """What this DOS really does, where the DOSes differ: ctx.on(dosbox=..., freedos=..., msdos4=...)."""
        return truths[self.box.name]

    def disk(self, **kw):
        return make_disk(self.work / "c.img", kw.pop("program", self.program), **kw)

    def run(self, disk, keys=b"y", env=("winbootdir=C:\\WINDOWS",), **kw):
        return self.box.run(disk, "INFFIRST.COM", keys=keys, cwd="C:\\DRIVER", env_vars=env, **kw)


def tails(run):
    """The command lines the program handed the interpreter, without the "/c "."""
    out = []
    for line in run.commands:
        tail = line.split(" tail=", 1)[1].lstrip(" ")
        expect(tail.startswith("/c "), f"the interpreter was not handed /c: {tail!r}")
        out.append(tail[3:])
    return out


def inf_files(disk, path="WINDOWS/INF"):
    return [e.name for e in disk.entries(path) if not e.is_dir and e.name.endswith(".INF")]


def describe(item):
    path, attrs, data = item
    kind = "dir" if data is None else data if isinstance(data, str) else f"{len(data)} bytes"
    return f"{path} [{attrs}] {kind}"


def expect_snapshot(actual, expected, what="the drive"):
    """Compares two snapshots; a failure names what differs, not the whole drive."""
    if actual == expected:
        return
    exp = {x[0]: x for x in expected}
    act = {x[0]: x for x in actual}
    lines = [f"gone: {describe(exp[p])}" for p in exp if p not in act]
    lines += [f"new: {describe(act[p])}" for p in act if p not in exp]
    lines += [f"changed: {describe(exp[p])} -> {describe(act[p])}" for p in exp if p in act and exp[p] != act[p]]
    if not lines:
        lines = ["entry order: " + ", ".join(x[0] for x in actual)]
    raise Failure(f"{what} differs:\n    " + "\n    ".join(lines))


def expect_unchanged(before, disk, what="the drive"):
    expect_snapshot(disk.snapshot(), before, what)


DISCOVERY = ["set > c:envtemp.txt", "del c:envtemp.txt"]


# --- The harness's own footing: what the cases below rely on in each DOS. ---

@case("harness/launch keeps the case of names, replaces and drops variables")
def _(ctx):
    t = ctx.t
    log = ctx.box.run_lines(None, [
        "set COMSPEC=Z:\\COMMAND.COM",
        f'{t}\\LAUNCH.COM winbootdir=C:\\WINDOWS Mixed=1 "spaced=a b" PATH= COMSPEC=X -- {t}\\PROBE.COM E > {t}\\E.TXT'])
    env = ctx.box.host_bytes("E.TXT").decode("latin-1").split("\r\n")
    expect("winbootdir=C:\\WINDOWS" in env and "Mixed=1" in env and "spaced=a b" in env, f"{env} {log[-200:]}")
    expect(not any(v.startswith("PATH=") for v in env), f"PATH= did not drop PATH: {env}")
    expect_eq([v for v in env if v.startswith("COMSPEC=")], ["COMSPEC=X"], "COMSPEC replaced")


@case("harness/launch ends with the child's exit code")
def _(ctx):
    t = ctx.t
    ctx.box.run_lines(None, [f"{t}\\LAUNCH.COM -- {t}\\PROBE.COM bad", f"if errorlevel 1 echo one> {t}\\R1.TXT",
                             f"{t}\\LAUNCH.COM -- {t}\\PROBE.COM E > NUL", f"if errorlevel 1 echo one> {t}\\R0.TXT",
                             f"{t}\\LAUNCH.COM -- {t}\\NONE.COM", f"if errorlevel 255 echo all> {t}\\R2.TXT"])
    expect_eq(ctx.box.host_bytes("R1.TXT"), b"one\r\n", "exit code 1 passed on")
    expect_eq(ctx.box.host_bytes("R0.TXT"), b"", "exit code 0 passed on")
    expect_eq(ctx.box.host_bytes("R2.TXT"), b"all\r\n", "255 when the program can not run")


@case("harness/key file bytes are the codes read-key returns")
def _(ctx):
    t = ctx.t
    ctx.box.run_lines(None, [f"{t}\\PROBE.COM K 8 < {t}\\KEYS.BIN > {t}\\K.TXT"],
                      {"KEYS.BIN": b"\x1by\x00\x3b\r\n\x1aZ"})
    expect_eq(ctx.box.host_bytes("K.TXT"), b"1B 79 00 3B 0D 0A 1A 5A \r\n", "key codes")


@case("harness/standard input: NUL is told from a file, and only MS-DOS's NUL gives no byte")
def _(ctx):
    t = ctx.t
    ctx.box.run_lines(None, [f"{t}\\PROBE.COM S < NUL > {t}\\S1.TXT", f"{t}\\PROBE.COM S < {t}\\E.BIN > {t}\\S2.TXT",
                             f"{t}\\PROBE.COM S < {t}\\Y.BIN > {t}\\S3.TXT"], {"E.BIN": b"", "Y.BIN": b"y"})
    nul = ctx.on(dosbox=b"read=1 byte=00", freedos=b"read=1 byte=00", msdos4=b"read=0 byte=00")
    got = [ctx.box.host_bytes(f"S{i}.TXT") for i in (1, 2, 3)]
    expect_eq(got, [b"kind=1 " + nul + b"\r\n", b"kind=2 read=0 byte=00\r\n", b"kind=2 read=1 byte=79\r\n"],
              "NUL, an empty file, a file")


@case("harness/the logging interpreter logs its tail, runs the command, keeps its output apart")
def _(ctx):
    disk = Disk(ctx.work / "c.img")
    r = ctx.box.run(disk, f"{ctx.t}\\LOGCMD.COM /c md C:\\HELLO")
    # FreeCOM leaves the blanks of the redirections it took off the line in the tail.
    expect_eq([tail.rstrip(" ") for tail in tails(r)], ["md C:\\HELLO"], "logged command")
    expect_eq(disk.names(), ["HELLO"], "the command ran")
    # FreeCOM ends each /c run with an empty line; DOSBox's md and MS-DOS 4's print nothing.
    expect_eq((r.console, r.interpreter), (b"", ctx.on(dosbox=b"", freedos=b"\r\n", msdos4=b"")), "output")


@case("harness/set-attributes: DOSBox reports success and changes nothing on an image, FreeDOS and MS-DOS 4 set them")
def _(ctx):
    disk = Disk(ctx.work / "c.img")
    disk.put("A.TXT", b"x")
    ctx.box.run_lines(disk, [f"{ctx.t}\\PROBE.COM A C:\\A.TXT 07 > {ctx.t}\\A.TXT"])
    read_back, on_image = ctx.on(dosbox=("20", "A"), freedos=("07", "RHS"), msdos4=("07", "RHS"))
    expect_eq(ctx.box.host_bytes("A.TXT"), f"set=0 get=0 attr={read_back}\r\n".encode(), "attribute set")
    expect_eq(disk.entries()[0].attrs, on_image, "attributes on the image")


# Reads C:'s sector 0 with INT 25h, first in the small form (AL=2, CX=1, DX=0, DS:BX the buffer),
# then with CX=FFFFh and a packet (sector 0, 1 sector, the buffer), each into 512 bytes filled
# with CCh before; writes to standard output, for each, the carry (00 or FF), AX and the buffer.
# After each INT 25h the flags it leaves on the stack are popped.
READ_BOOT_SECTOR = bytes.fromhex(
    "fcbf0302b90604b0ccf3aab002b9010031d2bb0302cd255aa3010218c0a200028cd8a35201b002b9ffffbb4a01"
    "cd255aa3040418c0a20304b440bb0100b90604ba0002cd21b8004ccd2100000000010006040000")


@case("harness/INT 25h: DOSBox reports success and reads nothing, FreeDOS and MS-DOS 4 read C:'s boot sector")
def _(ctx):
    disk = Disk(ctx.work / "c.img")
    ctx.box.run_lines(disk, [f"{ctx.t}\\READBOOT.COM > {ctx.t}\\BOOT.BIN"], {"READBOOT.COM": READ_BOOT_SECTOR})
    out = ctx.box.host_bytes("BOOT.BIN")
    boot = disk.path.read_bytes()[PART_OFFSET:PART_OFFSET + 512]
    for form, at in (("the small form", 0), ("the CX=FFFFh form", 515)):
        carry, ax, buffer = out[at], out[at + 1:at + 3][::-1].hex(), out[at + 3:at + 515]
        expect_eq(carry, 0, f"carry after {form} (AX {ax})")
        read = ctx.on(dosbox=b"\xcc" * 512, freedos=boot, msdos4=boot)
        expect(buffer == read, f"{form}, AX {ax}: the buffer holds {buffer[:32].hex()}..., not "
               + ctx.on(dosbox="what it held before", freedos="the boot sector", msdos4="the boot sector"))


# --- Early ends: a message, an exit code, and nothing changed on the drive. ---

def early_end(ctx, disk, keys, env, console, code, commands):
    before = disk.snapshot()
    r = ctx.run(disk, keys=keys, env=env)
    expect_eq(r.console, console, "console")
    expect_eq(r.exit_code, code, "exit code")
    expect_eq(tails(r), commands, "commands")
    expect_unchanged(before, disk)


UNSAFE = [("space", "C:\\WIN DOWS"), ("plus", "C:\\WIN+DOWS"), ("semicolon", "C:\\WIN;DOWS"),
          ("comma", "C:\\WIN,DOWS"), ("too long", "C:\\" + "\\".join(["ABCDEFGH"] * 5))]

# Each row: the label, the disk, the keys, the environment, the console, the exit status and the
# commands.
EARLY_ENDS = [
    ("no winbootdir variable", lambda ctx: ctx.disk(), b"y", (), NO_WINDOWS, STATUS["no_windows_dir"], DISCOVERY),
    ("WINBOOTDIR in capitals, as DOSBox's own SET makes it, is not the variable", lambda ctx: ctx.disk(), b"y",
     ("WINBOOTDIR=C:\\WINDOWS",), NO_WINDOWS, STATUS["no_windows_dir"], DISCOVERY),
    ("ESC at the prompt", lambda ctx: ctx.disk(), b"\x1b", ("winbootdir=C:\\WINDOWS",), announcement(W),
     STATUS["declined"], DISCOVERY),
    ("NETINF.INF missing", lambda ctx: ctx.disk(netinf=None), b"y", ("winbootdir=C:\\WINDOWS",),
     announcement(W) + missing_source("NETINF.INF"), STATUS["no_source_inf"], DISCOVERY),
] + [(f"unsafe W refused: {label}", lambda ctx: ctx.disk(), b"y", (f'"winbootdir={value}"',), UNUSABLE,
      STATUS["unusable_windows_dir"], DISCOVERY) for label, value in UNSAFE]

for label, make, keys, env, console, code, commands in EARLY_ENDS:
    @case(f"early/{label}")
    def _(ctx, make=make, keys=keys, env=env, console=console, code=code, commands=commands):
        early_end(ctx, make(ctx), keys, env, console, code, commands)


# --- The whole procedure. ---

def type_carries(dos, data):
    """Whether this DOS's TYPE copies the bytes whole: each stops at a byte 1Ah, and FreeCOM's
    changes a NUL, and a CR or LF that is not part of a CR LF."""
    if b"\x1a" in data:
        return False
    lone = data.replace(b"\r\n", b"")
    return dos != "freedos" or not any(c in lone for c in (b"\r", b"\n", b"\x00"))


def expected_commands(moved, target="QUILMARK.INF", source="NETINF.INF", dos=None, layout=None):
    """The commands of a whole run over the realistic directory (or layout) on this DOS. A hidden or
    system file goes by TYPE; one TYPE can not carry goes by COPY after its TYPE's copy is deleted.
    DOSBox's attribute call changes nothing, so the files come back by COPY."""
    files = {name: (attrs, data) for name, attrs, data in layout or inf_dir_layout()}
    cmds = DISCOVERY + [f"md {W}\\INF\\TEMP", f"del {W}\\inf\\{target}", f"del {W}\\inf\\9vantorp.inf",
                        f"del {W}\\inf\\drvidx.bin", f"del {W}\\inf\\drvdata.bin"]

    def move(name, there, to, back):
        attrs, data = files[name]
        copy = f"copy {there}\\{name} {to}"
        if not ("H" in attrs or "S" in attrs) or back and dos == "dosbox":
            return [copy, f"del {there}\\{name}"]
        typed = [f"type {there}\\{name} > {to}\\{name}"]
        if not type_carries(dos, data):
            # MS-DOS's COPY sees the file only once its bits are cleared.
            typed += [f"del {to}\\{name}", copy] + ([copy] if dos == "msdos4" else [])
        return typed + [f"del {there}\\{name}"]
    for name in moved:
        cmds += move(name, f"{W}\\INF", f"{W}\\INF\\TEMP", False)
    cmds.append(f"copy {source} {W}\\inf\\{target}")
    for name in moved:
        cmds += move(name, f"{W}\\INF\\TEMP", f"{W}\\INF", True)
    return cmds + [f"rd {W}\\INF\\TEMP"]


def taken_out(command):
    """The name of the INF file a command copies into TEMP, or None."""
    words = command.split()
    if words[0] == "copy" and command.endswith("\\TEMP") or words[0] == "type" and "\\TEMP\\" in words[-1]:
        return words[1].rsplit("\\", 1)[1]
    return None


def expect_attributes_kept(disk, before, kept, target, changed):
    """Every moved INF file has its read-only, hidden, system and archive bits as before, but
    those named in changed ({name: attrs}); our copy has what DOS's copy gives a new file:
    archive alone."""
    old = {p.rsplit("/", 1)[1]: t for p, t, _ in before if p.count("/") == 2}
    old.update(changed)
    now = {e.name: e.attrs for e in disk.entries("WINDOWS/INF")}
    expect_eq({n: now[n] for n in kept}, {n: old[n] for n in kept}, "attributes of the moved INF files")
    expect_eq(now[target], "A", f"attributes of {target}")


def expect_reordered(ctx, disk, before, r, source_bytes=NETINF, target="QUILMARK.INF", attrs_changed=None):
    """QUILMARK.INF first with our bytes, the other INF files back whole and in their order,
    the four files and TEMP gone, and nothing else touched."""
    expect(r.console.endswith(COMPLETED), f"no completion message; console ends {r.console[-300:]!r}")
    expect_eq(r.exit_code, STATUS["completed"], "exit code")
    old = {p: d for p, _, d in before}
    old_infs = [p.rsplit("/", 1)[1] for p, _, d in before if p.startswith("WINDOWS/INF/")
                and p.count("/") == 2 and d is not None and p.endswith(".INF")]
    kept = [n for n in old_infs if n not in DELETED and n != target]
    infs = inf_files(disk)
    expect_eq(infs, [target] + kept, "INF files in on-disk order")
    expect_eq(disk.read(f"WINDOWS/INF/{target}"), source_bytes, f"{target} bytes")
    for name in kept:
        expect_eq(disk.read(f"WINDOWS/INF/{name}"), old[f"WINDOWS/INF/{name}"], f"{name} bytes")
    if ctx.box.sets_attributes:
        expect_attributes_kept(disk, before, kept, target, attrs_changed or {})
    names = disk.names("WINDOWS/INF")
    for name in DELETED:
        if name != target:
            expect(name not in names, f"{name} was not deleted")
    expect("TEMP" not in names, "TEMP is still there")

    expect_snapshot(outside_run(disk.snapshot()), outside_run(before), "everything but the INF and BIN files of W\\INF")
    return kept


def outside_run(entries):
    """The entries a run does not own: all but TEMP and the INF and BIN files of W\\INF."""
    return [(p, t, d) for p, t, d in entries if not p.startswith("WINDOWS/INF/TEMP") and
            (not p.startswith("WINDOWS/INF/") or "/X.INF" in p or not (p.endswith(".INF") or p.endswith(".BIN")))]


@case("procedure/a realistic INF directory")
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    r = ctx.run(disk)
    kept = expect_reordered(ctx, disk, before, r)
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands, in order")
    for line in tails(r):
        expect(len(line) + 3 <= 126, f"command too long for DOS: {line}")


@case("procedure/any key but ESC goes on, an extended key too")
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    expect_reordered(ctx, disk, before, ctx.run(disk, keys=b"\x00\x3b"))


@case("procedure/a second run right after the first")
def _(ctx):
    disk = ctx.disk()
    ctx.run(disk)
    before = disk.snapshot()
    r = ctx.run(disk)
    expect(r.console.endswith(COMPLETED), f"second run: console ends {r.console[-300:]!r}")
    expect_eq(r.exit_code, STATUS["completed"], "exit code")
    expect_snapshot(disk.snapshot(), before, "the drive after a second run")


@case("procedure/COMSPEC unset: the interpreter is found along PATH")
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    t, own = ctx.t, ctx.box.shell.rsplit("\\", 1)[0]
    r = ctx.run(disk, log_commands=False, before=["set COMSPEC=", f"set CMDLOG={t}\\CMDLOG.TXT",
                                                   f"set PATH={t}\\NOSHELL;{t}\\SHELL;{own}\\"],
                files={"SHELL/COMMAND.COM": ctx.tools["LOGCMD"].read_bytes(), "NOSHELL/README.TXT": b""})
    kept = expect_reordered(ctx, disk, before, r)
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands run by SHELL\\COMMAND.COM")


@case("procedure/COMSPEC unset, PATH holding only the DOS's own COMMAND.COM folder (Z:\\ or A:\\)")
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    expect_reordered(ctx, disk, before, ctx.run(disk, log_commands=False, before=["set COMSPEC="]))


def full_disk_run(ctx, big_at):
    """A disk with room for any small file, not for the big one; the big one stays where it is."""
    big = 300_000
    disk = ctx.disk(layout=inf_dir_layout(big=big, big_at=big_at))
    filler = disk.free_bytes() - big + 64 * 1024
    disk.put("FILLER.DAT", b"\0" * filler)
    before = disk.snapshot()
    r = ctx.run(disk)
    errors = disk.fsck_errors()
    expect(not errors, "the file system is damaged (DOSBox writes over the root directory when "
           "it writes on a full disk):\n" + errors[:600])
    expect_no_inf_lost(disk, before)
    expect(not disk.exists("WINDOWS/INF/TEMP"), "a short copy kept W\\INF\\TEMP from being removed")
    return disk, r


def expect_no_inf_lost(disk, before):
    """Every INF file of W\\INF but the deleted ones is still whole somewhere on the drive."""
    where = {}
    for p, _, d in disk.snapshot():
        where.setdefault(p.rsplit("/", 1)[-1], []).append((p, d))
    for p, _, d in before:
        name = p.rsplit("/", 1)[-1]
        if p.startswith("WINDOWS/INF/") and p.count("/") == 2 and name.endswith(".INF") \
                and name not in DELETED:
            expect(any(d == d2 for _, d2 in where.get(name, [])), f"{name} lost: none whole of "
                   f"{[(p2, len(d2 or b'')) for p2, d2 in where.get(name, [])]}")


@case("procedure/a nearly full disk, the big file first: no file lost, no success claimed")
def _(ctx):
    disk, r = full_disk_run(ctx, big_at=0)
    expect(COMPLETED not in r.console, "claimed success")
    expect(INCOMPLETE_START in r.console, f"no incomplete message: {r.console[-400:]!r}")
    expect_eq(r.exit_code, STATUS["incomplete"], "exit code")
    expect_eq(inf_files(disk)[0], "BIGDRV.INF", "first INF entry")


@case("procedure/a nearly full disk, the big file later: it stays, ours is still first")
def _(ctx):
    disk, r = full_disk_run(ctx, big_at=10)
    expect(r.console.endswith(COMPLETED), f"console ends {r.console[-300:]!r}")
    expect_eq(r.exit_code, STATUS["completed"], "exit code")
    expect_eq(inf_files(disk)[0], "QUILMARK.INF", "first INF entry")


# A hidden or system file too big for the free room: no TYPE or COPY of it is sent (MS-DOS 4's
# COPY onto a full drive leaves FAT entry 0 written over until it gives up), so it is never
# cleared for one; it stays in W\INF with its bits, as a plain file whose copy failed does. Each row: the label, the
# file's attributes, its place in W\INF and whether the run then completes (ours is first).
BIG = 300_000
TOO_FULL_FOR = [("a hidden INF file first", "H", 0, False), ("a system INF file later", "S", 10, True)]

for label, attrs, at, completes in TOO_FULL_FOR:
    @case(f"procedure/a drive too full for {label}: nothing is sent for it, it keeps its bits"
          + (", ours is first" if completes else ", status 6"), ("freedos", "msdos4"))
    def _(ctx, attrs=attrs, at=at, completes=completes):
        layout = inf_dir_layout()
        layout.insert(at, ("BIGDRV.INF", attrs, inf_bytes("BIGDRV.INF", BIG)))
        disk = fill_drive(ctx.disk(layout=layout), 256 * 1024)
        before = disk.snapshot()
        r = ctx.run(disk)
        errors = disk.fsck_errors()
        expect(not errors, "the file system is damaged:\n" + errors[:600])
        expect_no_inf_lost(disk, before)
        expect_eq([t for t in tails(r) if "BIGDRV.INF" in t.upper()], [], "commands naming BIGDRV.INF")
        now = {p: (a, d) for p, a, d in disk.snapshot()}
        old = {p: (a, d) for p, a, d in before}
        expect_eq(now.get("WINDOWS/INF/BIGDRV.INF"), old["WINDOWS/INF/BIGDRV.INF"], "BIGDRV.INF's attributes and bytes")
        moved = [p.rsplit("/", 1)[1] for p, _, d in before if p.startswith("WINDOWS/INF/") and p.count("/") == 2
                 and d is not None and p.endswith(".INF") and p.rsplit("/", 1)[1] not in DELETED + ["BIGDRV.INF"]]
        expect_attributes_kept(disk, before, moved, "QUILMARK.INF", {})
        expect(not disk.exists("WINDOWS/INF/TEMP"), "W\\INF\\TEMP is still there")
        if completes:
            expect(r.console.endswith(COMPLETED), f"console ends {r.console[-300:]!r}")
            expect_eq(r.exit_code, STATUS["completed"], "exit code")
            expect_eq(inf_files(disk)[0], "QUILMARK.INF", "first INF entry")
        else:
            summary = (fill("INCOMPLETE") + fill("NOT_FIRST") + fill("BEFORE_OURS_HEAD")
                       + fill("BEFORE_OURS", item="BIGDRV.INF") + fill("DELETED") + fill("DISK_FULL") + fill("THEN_RUN_AGAIN"))
            expect(r.console.endswith(summary), f"console ends {r.console[-500:]!r}")
            expect_eq(r.exit_code, STATUS["incomplete"], "exit code")
            expect_eq(inf_files(disk)[:2], ["BIGDRV.INF", "QUILMARK.INF"], "first INF entries")


@case("procedure/a plain file named TEMP in W\\INF: no INF file moved, no md sent")
def _(ctx):
    layout = inf_dir_layout() + [("TEMP", "", b"not a directory\r\n")]
    disk = ctx.disk(layout=layout)
    before = disk.snapshot()
    r = ctx.run(disk)
    expect(r.console.endswith(no_holding_dir(W)), f"console ends {r.console[-300:]!r}")
    expect_eq(r.exit_code, STATUS["no_holding_dir"], "exit code")
    # DOSBox's md would make a directory beside the file, which its rd then can not remove.
    expect_eq([t for t in tails(r) if t.startswith(("md ", "rd "))], [], "md and rd commands")
    keep = [x for x in before if x[0].rsplit("/", 1)[-1] not in DELETED]
    expect_snapshot(disk.snapshot(), keep, "the drive but the four deleted files")


# MS-DOS 4 only: FreeDOS hung when a Ctrl-C reached FreeCOM (NOTES-FREEDOS.md), and DOSBox has no
# monitor to press a key through. DOS looks for Ctrl-C at every call only with BREAK ON; with BREAK
# OFF only on console input and output, and the program's console is COM1 here. A Ctrl-C that lands
# while COMMAND.COM runs is the interpreter's (it prints ^C and goes on), so the key is pressed
# again at each file taken out after the marked one until the program has one.
@case("procedure/Ctrl-C while files are taken out: the run stops, brings them back, says so (status 9)",
      doses=("msdos4",))
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    mark = "MODEM.INF"
    each = fill("MOVING_OUT", item="\0").split(b"\0")[0]
    r = ctx.run(disk, before=["break on"], press=(fill("MOVING_OUT", item=mark), "ctrl-c", each))
    expect_eq(r.exit_code, STATUS["stopped"], "exit code")
    summary = b"".join(fill(name) for name in ("REMOVE_HOLDING_DIR", "STOPPED", "NOT_FIRST", "DELETED", "RUN_AGAIN"))
    expect(r.console.endswith(summary), f"console ends {r.console[-400:]!r}")
    # Where the program gets the key depends on the machine's speed; the files taken out are the
    # first INF files up to the marked one or some after it, not all, and ours is not copied.
    infs = [p.rsplit("/", 1)[1] for p, _, d in before if p.startswith("WINDOWS/INF/") and p.count("/") == 2
            and p.endswith(".INF") and d is not None and p.rsplit("/", 1)[1] not in DELETED]
    taken = [taken_out(c) for c in tails(r) if taken_out(c)]
    expect(mark in taken and taken == infs[:len(taken)] and len(taken) < len(infs), f"files taken out: {taken}")
    expect(not any(c.startswith("copy NETINF.INF") for c in tails(r)), "our INF file was copied after the stop")
    expect_eq(tails(r)[-1], f"rd {W}\\INF\\TEMP", "the last command")
    errors = disk.fsck_errors()
    expect(not errors, "the file system is damaged:\n" + errors[:600])
    now = {p: (t, d) for p, t, d in disk.snapshot()}
    old = {p: (t, d) for p, t, d in before}
    expect_eq({n: now.get(f"WINDOWS/INF/{n}") for n in infs}, {n: old[f"WINDOWS/INF/{n}"] for n in infs},
              "every INF file back in W\\INF with its attributes and bytes")
    names = disk.names("WINDOWS/INF")
    expect(not [n for n in DELETED + ["TEMP"] if n in names], f"left in W\\INF: {names}")
    expect_snapshot(outside_run(disk.snapshot()), outside_run(before), "everything but the INF and BIN files of W\\INF")


# --- Variants of the realistic INF directory. Each row: the label, entries put into W\\INF (in
# the place of the one of that name, else first), what each DOS really does: REORDERED (a whole
# run: every INF file back in order and, where the DOS sets attributes, with them), or the exit
# status of a run that stopped without losing a file; and, optionally, the attributes a moved
# file has afterwards where they are not its old ones. DOSBox's set-attributes call changes
# nothing and its del leaves a read-only file, so a read-only file can not leave its place there. ---

REORDERED = "reordered"
OLD_COPY = b"[Version]\r\n; an older copy of ours\r\n"
# TYPE stops at a byte 1Ah on all three DOSes, and FreeCOM's changes a NUL, so a hidden or system
# file holding one goes by COPY.
WITH_1A = inf_bytes("CTRLZ.INF", 700)[:300] + b"\x00\x1a; after an end-of-file mark\r\n" + inf_bytes("CTRLZ.INF", 900)
ENDS_1A = inf_bytes("ENDSZ.INF", 2500) + b"\x1a"
WITH_NUL = inf_bytes("ZEROS.INF", 1500)[:700] + b"\x00\x00; NUL bytes\r\n" + inf_bytes("ZEROS.INF", 800)
VARIANTS = [
    ("hidden and system INF files holding bytes 1Ah and NUL",
     [("CTRLZ.INF", "H", WITH_1A), ("ENDSZ.INF", "S", ENDS_1A), ("ZEROS.INF", "HS", WITH_NUL)],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("a read-only INF file holding bytes 1Ah and NUL", [("RDONLYZ.INF", "R", WITH_1A)],
     {"dosbox": STATUS["incomplete"], "freedos": REORDERED, "msdos4": REORDERED}),
    ("a read-only INF file first", [("RDONLY.INF", "R", inf_bytes("RDONLY.INF"))],
     {"dosbox": STATUS["incomplete"], "freedos": REORDERED, "msdos4": REORDERED}),
    ("a hidden, system and read-only INF file first", [("ALLBITS.INF", "RHS", inf_bytes("ALLBITS.INF"))],
     {"dosbox": STATUS["incomplete"], "freedos": REORDERED, "msdos4": REORDERED}),
    ("an old read-only QUILMARK.INF", [("QUILMARK.INF", "R", OLD_COPY)],
     {"dosbox": STATUS["old_copy_left"], "freedos": REORDERED, "msdos4": REORDERED}),
    ("an old hidden QUILMARK.INF", [("QUILMARK.INF", "H", OLD_COPY)],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("an old system QUILMARK.INF", [("QUILMARK.INF", "S", OLD_COPY)],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    # A file without any attribute bit gets no attribute call, so it keeps the archive bit that
    # DOS's copy gives it.
    ("an INF file without the archive bit first", [("NOARCH.INF", "-", inf_bytes("NOARCH.INF"))],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}, {"NOARCH.INF": "A"}),
    # What an interrupted run leaves: a copy cut off part-way, and a copy of ours, in TEMP.
    ("a short copy left in W\\INF\\TEMP by an interrupted run",
     [("TEMP/APPLETS.INF", "A", inf_bytes("APPLETS.INF")[:100])],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("an empty copy left in W\\INF\\TEMP by an interrupted run", [("TEMP/APPLETS.INF", "A", b"")],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("a QUILMARK.INF left in W\\INF\\TEMP", [("TEMP/QUILMARK.INF", "A", OLD_COPY)],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
]


def expect_stopped(ctx, disk, before, r, code):
    """A run that stopped: its exit status, no success claimed, no INF file lost; when nothing
    was moved (an old copy in the way), nothing but the other three deleted files changed."""
    expect(COMPLETED not in r.console, f"claimed success: {r.console[-300:]!r}")
    expect_eq(r.exit_code, code, "exit code")
    expect_no_inf_lost(disk, before)
    if code == STATUS["old_copy_left"]:
        expect(r.console.endswith(old_copy_left(W)), f"console ends {r.console[-300:]!r}")
        keep = [x for x in before if x[0].rsplit("/", 1)[-1] not in DELETED[1:]]
        expect_snapshot(disk.snapshot(), keep, "the drive but the three other deleted files")
    else:
        expect(INCOMPLETE_START in r.console, f"no incomplete message: {r.console[-400:]!r}")


for label, entries, outcome, *attrs_changed in VARIANTS:
    @case(f"variant/{label}")
    def _(ctx, entries=entries, outcome=outcome, attrs_changed=attrs_changed):
        disk = ctx.disk(layout=with_entries(inf_dir_layout(), entries))
        before = disk.snapshot()
        r = ctx.run(disk)
        truth = ctx.on(**outcome)
        if truth == REORDERED:
            expect_reordered(ctx, disk, before, r, attrs_changed=attrs_changed[0] if attrs_changed else None)
        else:
            expect_stopped(ctx, disk, before, r, truth)


@case("procedure/hidden and system INF files that TYPE can not carry go by COPY")
def _(ctx):
    layout = with_entries(inf_dir_layout(), VARIANTS[0][1])
    disk = ctx.disk(layout=layout)
    before = disk.snapshot()
    r = ctx.run(disk)
    kept = expect_reordered(ctx, disk, before, r)
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name, layout=layout), "commands, in order")


# An empty INF file, which MS-DOS's copy does not copy, moves as any other.
EMPTY_VARIANTS = [
    ("an empty INF file first", [("EMPTY.INF", "", b"")], {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("an empty hidden and system INF file first", [("EMPTYHS.INF", "HS", b"")],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
    ("an empty read-only INF file first", [("EMPTYRO.INF", "R", b"")],
     {"dosbox": STATUS["incomplete"], "freedos": REORDERED, "msdos4": REORDERED}),
    ("empty INF files in the places of three others",
     [("APPLETS.INF", "", b""), ("MODEM.INF", "H", b""), ("WAVE.INF", "A", b"")],
     {"dosbox": REORDERED, "freedos": REORDERED, "msdos4": REORDERED}),
]


for label, entries, outcome in EMPTY_VARIANTS:
    @case(f"empty/{label}")
    def _(ctx, entries=entries, outcome=outcome):
        disk = ctx.disk(layout=with_entries(inf_dir_layout(), entries))
        before = disk.snapshot()
        r = ctx.run(disk)
        truth = ctx.on(**outcome)
        if truth == REORDERED:
            kept = expect_reordered(ctx, disk, before, r)
            for name, _, _ in entries:
                expect_eq(disk.read(f"WINDOWS/INF/{name}"), b"", f"{name} bytes")
            empty = [n for n, _, _ in entries]
            moves = [t for t in tails(r) if t.startswith("type ") and t.rsplit("\\", 1)[1] in empty]
            expect_eq(len(moves), 2 * len(empty), f"TYPE moves of the empty files: {moves}")
        else:
            expect_stopped(ctx, disk, before, r, truth)


# --- The other FAT kinds' whole runs, whose drives hold what a FAT16 one never does and the entry
# check must not take for damage: a root over clusters of its own (FAT32), clusters numbered above
# 65,535, whose entries keep a high word (FAT32), 12-bit FAT entries that begin in one FAT sector
# and end in the next (FAT12). Each row: the label, the DOSes, the drive, and what must hold of it
# for the row to mean what it says. ---

HIGH_CLUSTER = 66000


def entry_first_clusters(disk, path):
    """{name: first cluster} of the directory's entries, read from the image."""
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    first = damage.entry_first_cluster(image, lay, path)
    sectors = [s for c in fat.chain(image, lay, first) for s in fat.cluster_sectors(lay, c)]
    return {name: c for _, name, _, c, _ in fat.entries(fat.read_sectors(image, sectors), lay.bits)
            if name not in (".", "..")}


def root_holds_w_past_its_first_cluster(disk):
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    root = fat.read_sectors(image, fat.root_dir(image, lay))
    at = next(i for i, name, *_ in fat.entries(root, lay.bits) if name == "WINDOWS")
    expect(at >= lay.per_cluster * fat.SECTOR // fat.ENTRY * 2, f"WINDOWS is slot {at} of the root")


def inf_files_above(disk, cluster):
    low = {n: c for n, c in entry_first_clusters(disk, inf("")).items() if c <= cluster}
    expect(not low, f"entries of W\\INF at or below cluster {cluster}: {low}")


def straddling(cluster):
    """Whether the cluster's 12-bit entry begins in one FAT sector and ends in the next."""
    return cluster * 3 // 2 % fat.SECTOR == fat.SECTOR - 1


def chains_cross_straddling_entries(disk):
    """Some INF file's chain holds a cluster whose 12-bit entry begins in one FAT sector and ends
    in the next (clusters 341, 682, 1023 ...)."""
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    crossing = [n for n, c in entry_first_clusters(disk, inf("")).items() if n.endswith(".INF") and
                any(straddling(c2) for c2 in fat.chain(image, lay, c))]
    expect(len(crossing) >= 2, f"INF files whose chains cross a straddling entry: {crossing}")


def after(disk, change):
    change(disk)
    return disk


def unknown_hint_after(disk):
    """FSInfo's hint unknown once the files are put high: FreeDOS then takes clusters for TEMP
    and the copies from the FAT's start, below them."""
    return after(disk, lambda d: d.set_next_free())


# An INF file of 300,000 bytes takes 586 512-byte clusters: chains reach past clusters 341 and 682.
STRADDLED = inf_dir_layout(big=300_000)
FAT_RUNS = [
    ("FAT32, 512-byte clusters, W's entry in the root's third cluster", ("freedos",), None,
     lambda ctx: ctx.disk(fat=32, root_pad=40), root_holds_w_past_its_first_cluster),
    ("FAT32, 4 KiB clusters", ("freedos",), None, lambda ctx: ctx.disk(fat=32, cluster=4096, cylinders=524), None),
    ("FAT32, every entry of W\\INF above cluster 65,535, FSInfo's hint then unknown", ("freedos",), None,
     lambda ctx: unknown_hint_after(ctx.disk(fat=32, next_free=HIGH_CLUSTER)), lambda d: inf_files_above(d, 65535)),
    # FreeDOS reads and writes the second FAT alone then; the first stays as it was.
    ("FAT32, mirroring off, the second FAT in use, the first saying every cluster is free", ("freedos",), None,
     lambda ctx: after(ctx.disk(fat=32), lambda d: damage.mirroring_off(d, 1, others_free=True)), None),
    ("FAT12, 512-byte clusters, chains through entries that straddle two FAT sectors", ("freedos", "msdos4"),
     STRADDLED, lambda ctx: ctx.disk(fat=12, cluster=512, cylinders=4, layout=STRADDLED),
     chains_cross_straddling_entries),
]

for label, doses, layout, make, premise in FAT_RUNS:
    @case(f"FAT kinds/{label}: completes, ours first", doses)
    def _(ctx, layout=layout, make=make, premise=premise):
        disk = make(ctx)
        if premise:
            premise(disk)
        before = disk.snapshot()
        r = ctx.run(disk)
        kept = expect_reordered(ctx, disk, before, r)
        expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name, layout=layout), "commands, in order")


# --- Damaged entries, as a power cut inside a DOS command leaves them: the program checks every
# entry of W\INF and W\INF\TEMP against the FAT (read with INT 25h) before its first change, and
# ends with status 13 and the advice to check the disk, naming the entry; nothing is sent but
# the discovery's two commands, and no sector changes but C:\DRIVER's directory, where the
# listing was made and deleted, and clusters that were free (FreeDOS and MS-DOS 4 write the
# listing into the first free one, often the freed cluster of a damaged entry). mtools can not
# read such a drive, so it is compared sector by sector. Each row: the label, entries put into
# W\INF (TEMP/ ones into W\INF\TEMP), the damage, the entry the program names (of two that share
# a cluster, the later in the walk: W\INF's entries in order, then TEMP's), and the status
# DOSBox's run ends with: its INT 25h reads nothing and reports success (NOTES-DOSBOX.md), so
# the run goes on unchecked there, and does what it did before there was a check. ---

def temp(name):
    return f"WINDOWS/INF/TEMP/{name}"


def inf(name):
    return f"WINDOWS/INF/{name}"


def dos_path(path):
    return "C:\\" + path.replace("/", "\\")


def cut_rd_of_temp(disk):
    """An empty TEMP whose cluster is free; a deleted file's cluster before it is the first free
    one, so that the listing does not land on TEMP's, which the program would then find damaged."""
    disk.put(inf("GAP.TMP"), b"x")
    disk.mkdir(inf("TEMP"))
    sh(["mdel", "-i", disk.image, mpath(inf("GAP.TMP"))])
    damage.free_chain(disk, inf("TEMP"))


DAMAGED = [
    # DOSBox: the freed cluster goes to the next file written, which the damaged entry then
    # shares; the run leaves the damaged file's name alone and ends incomplete, naming it as
    # differing from its namesake.
    ("a file of W\\INF\\TEMP whose cluster a cut del freed, its whole copy back in W\\INF",
     [("TEMP/FONTS.INF", "A", inf_bytes("FONTS.INF"))], lambda d: damage.free_chain(d, temp("FONTS.INF")),
     temp("FONTS.INF"), STATUS["incomplete"]),
    ("an INF file of W\\INF whose cluster a cut del freed, its whole copy in W\\INF\\TEMP",
     [("TEMP/MSMOUSE.INF", "A", inf_bytes("MSMOUSE.INF"))], lambda d: damage.free_chain(d, inf("MSMOUSE.INF")),
     inf("MSMOUSE.INF"), STATUS["incomplete"]),
    # DOSBox: the short TEMP file is taken for a copy cut off part-way and deleted; the run
    # completes.
    ("a file of W\\INF\\TEMP whose chain ends after the first of its clusters",
     [("TEMP/APPLETS.INF", "A", inf_bytes("APPLETS.INF"))], lambda d: damage.end_chain_early(d, temp("APPLETS.INF")),
     temp("APPLETS.INF"), STATUS["completed"]),
    # DOSBox: the file is never moved, and the run completes with it left where it was.
    ("an INF file of W\\INF whose chain ends after the first of its clusters",
     [], lambda d: damage.end_chain_early(d, inf("MODEM.INF")), inf("MODEM.INF"), STATUS["completed"]),
    # The two files of each sharing take one cluster on every drive, 512-byte clusters too, so that
    # the sharing alone is wrong. DOSBox: PRINTER.INF is moved, its cluster freed and given to
    # another file, and the TEMP file that named it is left, differing from MONITOR.INF.
    ("a file of W\\INF\\TEMP sharing its cluster with an INF file of W\\INF",
     [("TEMP/MONITOR.INF", "A", inf_bytes("MONITOR.INF"))],
     lambda d: damage.share_first_cluster(d, temp("MONITOR.INF"), inf("PRINTER.INF")),
     temp("MONITOR.INF"), STATUS["incomplete"]),
    # DOSBox: both are copied out and back, MONITOR.INF's copies holding the first 503 bytes of
    # PRINTER.INF's cluster.
    ("two INF files of W\\INF sharing a cluster",
     [], lambda d: damage.share_first_cluster(d, inf("MONITOR.INF"), inf("PRINTER.INF")),
     inf("PRINTER.INF"), STATUS["completed"]),
    # DOSBox: a directory is never moved; the run completes around it.
    ("a directory of W\\INF whose cluster is free", [], lambda d: damage.free_chain(d, inf("X.INF")),
     inf("X.INF"), STATUS["completed"]),
    # DOSBox: each of these completes, copying by the size field: an empty or short TEMP file
    # is taken for a copy cut off part-way and replaced, a file whose chain runs on or loops is
    # copied as its size says, and the TEMP of a cut rd is removed and made anew.
    ("an empty file of W\\INF\\TEMP holding a cluster, as a cut copy leaves it",
     [("TEMP/FONTS.INF", "A", inf_bytes("FONTS.INF"))], lambda d: damage.set_size(d, temp("FONTS.INF"), 0),
     temp("FONTS.INF"), STATUS["completed"]),
    ("a file of W\\INF\\TEMP whose chain holds more clusters than its size takes",
     [("TEMP/APPLETS.INF", "A", inf_bytes("APPLETS.INF"))], lambda d: damage.set_size(d, temp("APPLETS.INF"), 1000),
     temp("APPLETS.INF"), STATUS["completed"]),
    ("an INF file of W\\INF whose chain runs into a free cluster",
     [], lambda d: damage.free_chain(d, inf("GAMES.INF"), keep=1), inf("GAMES.INF"), STATUS["completed"]),
    ("an INF file of W\\INF whose chain leads back to its first cluster",
     [], lambda d: damage.loop_chain(d, inf("SHELL.INF")), inf("SHELL.INF"), STATUS["completed"]),
    ("an empty W\\INF\\TEMP whose cluster a cut rd freed", [], cut_rd_of_temp, inf("TEMP"), STATUS["completed"]),
]


def expect_damage_found(r, named, before, disk):
    expect_eq(r.exit_code, STATUS["check_disk"], f"exit code (console ends {r.console[-300:]!r}, "
              f"{len(tails(r))} commands)")
    expect_eq(r.console, entry_damaged(dos_path(named)), "console")
    expect_eq(tails(r), DISCOVERY, "commands")
    changed = damage.changes_but(before, disk.path.read_bytes(), {"\\DRIVER"})
    expect_eq(changed, [], "sectors changed but C:\\DRIVER's directory, free clusters and FSInfo")


def damaged_run(ctx, disk, named):
    """The program on the damaged drive: status 13 naming the entry, nothing changed, within the
    run's time limit (a walk caught in a looping chain would not end)."""
    before = disk.path.read_bytes()
    expect_damage_found(ctx.run(disk), named, before, disk)


for label, entries, harm, named, on_dosbox in DAMAGED:
    @case(f"damaged/{label}: status 13 before any change (DOSBox: unchecked)")
    def _(ctx, entries=entries, harm=harm, named=named, on_dosbox=on_dosbox):
        disk = ctx.disk(layout=with_entries(inf_dir_layout(), entries))
        harm(disk)
        if ctx.box.name == "dosbox":
            r = ctx.run(disk)
            expect_eq(r.exit_code, on_dosbox, "exit code of the unchecked run")
            expect(f"md {W}\\INF\\TEMP" in tails(r), f"no md sent: {tails(r)}")
        else:
            damaged_run(ctx, disk, named)


# The same damage on the other FAT kinds, on the DOSes that read them (MS-DOS 4 has no FAT32):
# FAT32's drive has 512-byte clusters, so each file spans more of them.
OTHER_FATS = [(32, ("freedos",)), (12, ("freedos", "msdos4"))]

for bits, doses in OTHER_FATS:
    for label, entries, harm, named, _ in DAMAGED:
        @case(f"damaged/FAT{bits}/{label}: status 13 before any change", doses)
        def _(ctx, bits=bits, entries=entries, harm=harm, named=named):
            disk = ctx.disk(fat=bits, layout=with_entries(inf_dir_layout(), entries))
            harm(disk)
            damaged_run(ctx, disk, named)


@case("damaged/FAT32/mirroring off, a TEMP file's freed cluster in the second FAT alone, which is in use: "
      "status 13 before any change", ("freedos",))
def _(ctx):
    disk = ctx.disk(fat=32, layout=with_entries(inf_dir_layout(), [("TEMP/FONTS.INF", "A", inf_bytes("FONTS.INF"))]))
    damage.mirroring_off(disk, 1)
    damage.in_active_fat(disk, lambda d: damage.free_chain(d, temp("FONTS.INF")))
    damaged_run(ctx, disk, temp("FONTS.INF"))


@case("damaged/FAT12/an INF file of W\\INF whose chain runs into a free cluster, its entry straddling two FAT "
      "sectors: status 13 before any change", ("freedos", "msdos4"))
def _(ctx):
    disk = ctx.disk(fat=12, cluster=512, cylinders=4, layout=STRADDLED)
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    chain = fat.chain(image, lay, damage.entry_first_cluster(image, lay, inf("BIGDRV.INF")))
    damage.free_chain(disk, inf("BIGDRV.INF"), keep=next(i for i, c in enumerate(chain) if straddling(c)))
    damaged_run(ctx, disk, inf("BIGDRV.INF"))


def cut_del_in_move_back(ctx, bits):
    """A used drive as a power cut inside the move back's del of W\\INF\\TEMP\\X.INF, one cluster,
    leaves it: the FAT has freed the cluster, which still holds X.INF's bytes, the entry stands,
    and W\\INF\\X.INF is back whole beside it; a file deleted earlier left free clusters below."""
    x = inf_bytes("X.INF", 400)
    disk = ctx.disk(fat=bits, layout=with_entries(inf_dir_layout(), [
        ("GAP.TMP", "", inf_bytes("GAP.TMP", 3000)), ("X.INF", "", x), ("TEMP/X.INF", "A", x)]))
    sh(["mdel", "-i", disk.image, mpath(inf("GAP.TMP"))])
    damage.free_chain(disk, temp("X.INF"))
    if bits == 32:
        disk.set_next_free()
    return disk


# FAT32's FSInfo hint unknown, FreeDOS looks for free clusters from the FAT's start.
for bits, doses in ((32, ("freedos",)), (16, ("freedos", "msdos4"))):
    @case(f"damaged/FAT{bits}/a cut del of a one-cluster W\\INF\\TEMP\\X.INF in the move back, its copy back "
          "whole, a used drive" + (", FSInfo's hint unknown" if bits == 32 else "") + ": status 13 naming it", doses)
    def _(ctx, bits=bits):
        disk = cut_del_in_move_back(ctx, bits)
        expect_eq(disk.read(inf("X.INF")), inf_bytes("X.INF", 400), "X.INF in W\\INF")
        damaged_run(ctx, disk, temp("X.INF"))


# --- Damaged directories: a directory's own chain is judged before its slots are read. W\INF is
# filled with empty files to the last slot of two or more clusters: a DOS search through it meets
# no free slot to stop at. ---

def inf_dir_full(ctx, bits, entries=()):
    disk = ctx.disk(fat=bits, layout=with_entries(inf_dir_layout(), list(entries)))
    fill_dir(disk, inf(""), 2)
    return disk


def inf_files_readable(disk, before):
    """Every INF file of W\\INF reads as it did."""
    old = {p: d for p, _, d in before if p.startswith("WINDOWS/INF/") and p.count("/") == 2 and p.endswith(".INF")
           and d is not None}
    expect_eq({p: disk.read(p) for p in old}, old, "the INF files of W\\INF")


DIR_KINDS = [(16, ("freedos", "msdos4")), (32, ("freedos",))]

for bits, doses in DIR_KINDS:
    @case(f"damaged dir/FAT{bits}/TEMP\\FONTS.INF's entry over W\\INF's own last cluster, W\\INF grown into the "
          "cluster a cut del freed: status 13 naming TEMP\\FONTS.INF", doses)
    def _(ctx, bits=bits):
        disk = inf_dir_full(ctx, bits, [("TEMP/FONTS.INF", "A", inf_bytes("FONTS.INF", 400))])
        before = disk.snapshot()
        damage.grow_dir_into(disk, inf(""), temp("FONTS.INF"))
        damaged_run(ctx, disk, temp("FONTS.INF"))
        inf_files_readable(disk, before)

    @case(f"damaged dir/FAT{bits}/W\\INF's last cluster linked back to its first, no free slot: status 13 "
          "naming W\\INF, no hang", doses)
    def _(ctx, bits=bits):
        disk = inf_dir_full(ctx, bits)
        damage.loop_chain(disk, inf(""))
        damaged_run(ctx, disk, "WINDOWS/INF")


# --- Files outside W\INF and TEMP that share clusters with an entry of theirs, as when a file
# written after a cut DEL ran through the clusters it had freed while the entry still names them:
# the check reads the whole drive's FAT and directories before any change, and names the first of
# its chains (the root's on FAT32, W's, W\INF's, W\INF's entries in order, TEMP's, TEMP's entries)
# that any other holds. Each row: the label, entries put into W\INF, the damage, the entry named.
# The runs go from a batch whose key file starts with ESC, so that a run reaching the prompt
# shows as a key read and changes nothing. ---

MODEM_4 = ("MODEM.INF", "", inf_bytes("MODEM.INF", 7000))  # 4 clusters on FAT16, 14 on FAT32
FONTS_3 = ("TEMP/FONTS.INF", "A", inf_bytes("FONTS.INF", 5000))  # 3 on FAT16, 10 on FAT32
APPLETS_2 = ("TEMP/APPLETS.INF", "A", inf_bytes("APPLETS.INF", 4000))  # 2 on FAT16, 8 on FAT32
DATA, OTHER = "DATA.BIN", "OTHER/X.DAT"


def outside(disk, path, size=3000):
    """A file outside W\\INF, its directory made."""
    if "/" in path and not disk.exists(path.rsplit("/", 1)[0]):
        disk.mkdir(path.rsplit("/", 1)[0])
    disk.put(path, (f"{path}\r\n".encode() * size)[:size])
    return path


def starts_inside(path, other, index):
    return lambda d: damage.share_first_cluster(d, outside(d, path), other, index)


def runs_into(path, other, index=0):
    return lambda d: damage.link_into(d, outside(d, path), other, index)


def lost_chain_into(other, index=0):
    def harm(d):
        damage.link_into(d, outside(d, "LOST.TMP"), other, index)
        damage.lose_entry(d, "LOST.TMP")
    return harm


def written_after_cut_del(d):
    """The first release of Windows 95 after a cut inside the move back's del of TEMP\\APPLETS.INF:
    both FATs freed its two clusters, its entry stands, and a new file of 5,000 bytes in C:\\ ran
    through them to its end, so that TEMP\\APPLETS.INF's chain looks sound."""
    damage.link_into(d, outside(d, DATA, 5000 - len(APPLETS_2[2])), temp("APPLETS.INF"))
    damage.set_size(d, DATA, 5000)


def two_sharings(d):
    """C:\\DATA.BIN, walked first, starts inside TEMP\\FONTS.INF; C:\\OTHER\\X.DAT at PRINTER.INF,
    which comes first among ours."""
    damage.share_first_cluster(d, outside(d, DATA), temp("FONTS.INF"), 1)
    damage.share_first_cluster(d, outside(d, OTHER), inf("PRINTER.INF"), 0)


FOREIGN = [
    ("C:\\DATA.BIN starting in the middle of MODEM.INF's chain", [MODEM_4], starts_inside(DATA, inf("MODEM.INF"), 2),
     inf("MODEM.INF")),
    ("C:\\OTHER\\X.DAT starting in the middle of MODEM.INF's chain", [MODEM_4],
     starts_inside(OTHER, inf("MODEM.INF"), 2), inf("MODEM.INF")),
    ("C:\\DATA.BIN's chain running into PRINTER.INF's first cluster", [], runs_into(DATA, inf("PRINTER.INF")),
     inf("PRINTER.INF")),
    ("C:\\OTHER\\X.DAT's chain running into PRINTER.INF's first cluster", [], runs_into(OTHER, inf("PRINTER.INF")),
     inf("PRINTER.INF")),
    ("C:\\DATA.BIN's chain merging into MODEM.INF's part-way", [MODEM_4], runs_into(DATA, inf("MODEM.INF"), 2),
     inf("MODEM.INF")),
    ("C:\\OTHER\\X.DAT's chain merging into MODEM.INF's part-way", [MODEM_4], runs_into(OTHER, inf("MODEM.INF"), 2),
     inf("MODEM.INF")),
    ("a lost chain running into the middle of TEMP\\FONTS.INF's", [FONTS_3], lost_chain_into(temp("FONTS.INF"), 1),
     temp("FONTS.INF")),
    ("a lost chain running into PRINTER.INF's first cluster", [], lost_chain_into(inf("PRINTER.INF")),
     inf("PRINTER.INF")),
    ("C:\\OTHER\\X.DAT's chain running into W\\INF's own first cluster", [], runs_into(OTHER, inf("")), "WINDOWS/INF"),
    ("a file of 5,000 bytes written after a cut del of TEMP\\APPLETS.INF, through its two freed clusters",
     [APPLETS_2], written_after_cut_del, temp("APPLETS.INF")),
    ("C:\\DATA.BIN inside TEMP\\FONTS.INF, C:\\OTHER\\X.DAT at PRINTER.INF: PRINTER.INF, the first of ours, named",
     [FONTS_3], two_sharings, inf("PRINTER.INF")),
]
# FAT32's root is a chain of ours that no slot names.
ROOT_SHARED = ("C:\\OTHER\\X.DAT's chain running into the root's first cluster", [], runs_into(OTHER, ""), "")


def expect_shared_found(ctx, disk, named):
    """The program on the drive: status 13 naming the entry, no key read, nothing changed."""
    before = disk.path.read_bytes()
    r, codes, rest = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
    expect_eq(codes, [STATUS["check_disk"]], f"exit status (console ends {r.console[-300:]!r}, "
              f"{len(tails(r))} commands)")
    expect_eq(r.console, batch_console(ctx, entry_damaged(dos_path(named))), "console")
    expect_eq(tails(r), DISCOVERY, "commands")
    expect_eq(rest, rest_line(ESC_FIRST, 0), "what is left of standard input")
    changed = damage.changes_but(before, disk.path.read_bytes(), {"\\DRIVER"})
    expect_eq(changed, [], "sectors changed but C:\\DRIVER's directory, free clusters and FSInfo")


for bits, doses, rows in ((16, ("freedos", "msdos4"), FOREIGN), (32, ("freedos",), FOREIGN + [ROOT_SHARED])):
    for label, entries, harm, named in rows:
        @case(f"shared/FAT{bits}/{label}: status 13 before any change", doses)
        def _(ctx, bits=bits, entries=entries, harm=harm, named=named):
            disk = ctx.disk(fat=bits, layout=with_entries(inf_dir_layout(), entries))
            harm(disk)
            expect_shared_found(ctx, disk, named)


# The discovery's listing left in C:\DRIVER by a del cut after its FAT write: a file written since
# that took its freed cluster would lose it to the next run's del of the listing, so the listing is
# judged first, for what its del would free; one over its own freed clusters is deleted as before.
LISTING = "DRIVER/ENVTEMP.TXT"

for bits, doses in ((16, ("freedos", "msdos4")), (32, ("freedos",))):
    @case(f"shared/FAT{bits}/a listing left from before over a cluster of C:\\DATA.BIN, written since the "
          "cut: status 13 before any command", doses)
    def _(ctx, bits=bits):
        disk = ctx.disk(fat=bits)
        outside(disk, DATA)
        outside(disk, LISTING, 300)
        damage.share_first_cluster(disk, LISTING, DATA, 1)
        before = disk.path.read_bytes()
        r, codes, rest = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
        expect_eq(codes, [STATUS["check_disk"]], f"exit status (console ends {r.console[-300:]!r})")
        expect_eq(r.console, batch_console(ctx, entry_damaged(dos_path(LISTING))), "console")
        expect_eq(tails(r), [], "commands")
        expect_eq(rest, rest_line(ESC_FIRST, 0), "what is left of standard input")
        expect_eq(disk.path.read_bytes() == before, True, "the drive unchanged")

    @case(f"shared/FAT{bits}/a listing left from before over its own freed cluster: deleted, the run goes on",
          doses)
    def _(ctx, bits=bits):
        disk = ctx.disk(fat=bits)
        outside(disk, LISTING, 300)
        damage.free_chain(disk, LISTING)
        r, codes, _ = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
        expect_eq(codes, [STATUS["declined"]], f"exit status (console ends {r.console[-300:]!r})")
        expect_eq(r.console, batch_console(ctx, CHECKING + announcement(W)), "console")
        expect_eq(tails(r), ["del c:envtemp.txt"] + DISCOVERY, "commands")
        expect(not disk.exists(LISTING), "the listing left from before is still there")


# A listing left from before whose chain runs through clusters of its own for longer than a
# directory's most, then into C:\DATA.BIN's tail: its del frees as far as the FAT leads.
for bits, doses in ((16, ("freedos", "msdos4")), (32, ("freedos",))):
    @case(f"shared/FAT{bits}/a listing left from before running past a directory's most into C:\\DATA.BIN: "
          "status 13 before any command", doses)
    def _(ctx, bits=bits):
        disk = ctx.disk(fat=bits)
        outside(disk, DATA)
        outside(disk, LISTING, 2 * 1024 * 1024 + 8192)
        damage.link_into(disk, LISTING, DATA, 1)
        before = disk.path.read_bytes()
        r, codes, _ = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
        expect_eq(codes, [STATUS["check_disk"]], f"exit status (console ends {r.console[-300:]!r})")
        expect_eq(r.console, batch_console(ctx, entry_damaged(dos_path(LISTING))), "console")
        expect_eq(tails(r), [], "commands")
        expect_eq(disk.path.read_bytes() == before, True, "the drive unchanged")


def scatter_chain(disk, path, clusters):
    """The entry's chain made clusters free clusters long, each one apart from the one before, so
    that the entry check's table holds it as that many runs."""
    def change(image, lay):
        at, first, _ = damage._entry(image, lay, path)
        for c in fat.chain(image, lay, first):
            fat.set_fat_entry(image, lay, c, 0)
        chain = fat.free_clusters(image, lay)[::2][:clusters]
        expect_eq(len(chain), clusters, "free clusters for the scattered chain")
        for c, n in zip(chain, chain[1:]):
            fat.set_fat_entry(image, lay, c, n)
        fat.set_fat_entry(image, lay, chain[-1], fat.end_mark(lay))
        fat.set_first_cluster(image, at, lay, chain[0])
    damage._edit(disk, change)


# A listing left from before whose chain is more runs than the entry check's table holds: its own
# check is unchecked, and it is deleted; the check of W\INF after it still names a damaged entry.
@case("damaged/FAT16/a listing left from before too scattered to check, and a W\\INF file whose chain "
      "ends early: status 13 naming it", ("freedos", "msdos4"))
def _(ctx):
    disk = ctx.disk(fat=16, cluster=512, layout=with_entries(inf_dir_layout(), [
        ("BIG.INF", "", inf_bytes("BIG.INF", 5000))]))
    outside(disk, LISTING, 300)
    scatter_chain(disk, LISTING, 4000)
    damage.end_chain_early(disk, inf("BIG.INF"))
    r, codes, _ = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
    expect_eq(codes, [STATUS["check_disk"]], f"exit status (console ends {r.console[-300:]!r})")
    expect_eq(r.console, batch_console(ctx, CHECKING + entry_damaged(dos_path(inf("BIG.INF")))), "console")


def interleaved(disk):
    """The INF files of W\\INF whose chains pass over a cluster of a file outside W\\INF."""
    image = disk.path.read_bytes()
    lay = fat.layout(image)
    owners = fat.owners(image)
    names = []
    for name, first in entry_first_clusters(disk, inf("")).items():
        chain = fat.chain(image, lay, first)
        between = [c for a, b in zip(chain, chain[1:]) for c in range(min(a, b) + 1, max(a, b))]
        if any(not owners.get(fat.cluster_sectors(lay, c)[0], ("\\WINDOWS\\INF",))[0].startswith("\\WINDOWS\\INF")
               for c in between):
            names.append(name)
    return names


for bits, doses in ((16, ("freedos", "msdos4")), (32, ("freedos",))):
    @case(f"shared/FAT{bits}/no false alarm: many other files in several directories, some named like ours, "
          "their chains interleaved with W\\INF's: completes", doses)
    def _(ctx, bits=bits):
        disk = crowded_disk(ctx.work / "c.img", ctx.program, fat=bits)
        woven = interleaved(disk)
        expect(len(woven) >= 10, f"INF files whose chains pass over another file's clusters: {woven}")
        before = disk.snapshot()
        r = ctx.run(disk)
        kept = expect_reordered(ctx, disk, before, r)
        expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands, in order")


# --- Consent: only a key decides, or /Y. ---

@case("consent/an empty standard input, or NUL, gives no key: nothing changed")
def _(ctx):
    for stdin in (None, "NUL"):
        disk = ctx.disk()
        before = disk.snapshot()
        r = ctx.run(disk, keys=b"", stdin=stdin)
        expect_eq(r.console, announcement(W) + NO_KEY, f"console with {stdin or 'an empty file'}")
        expect_eq(r.exit_code, STATUS["no_key"], "exit code")
        expect_eq(tails(r), DISCOVERY, "commands")
        expect_unchanged(before, disk)


# In QEMU only: the monitor types the key once the prompt is on COM1; DOSBox has no monitor.
@case("consent/a key typed at the console: ESC declines, another key goes on", doses=("freedos", "msdos4"))
def _(ctx):
    prompt = announcement(W)[-60:]
    for key, netinf, console, code in (("esc", NETINF, announcement(W), STATUS["declined"]),
                                       ("y", None, announcement(W) + missing_source("NETINF.INF"),
                                        STATUS["no_source_inf"])):
        disk = ctx.disk(netinf=netinf)
        before = disk.snapshot()
        r = ctx.run(disk, keys=b"", stdin="CON", press=(prompt, key, b"\xff never again"))
        expect_eq(r.console, console, f"console after {key}")
        expect_eq(r.exit_code, code, f"exit code after {key}")
        expect_unchanged(before, disk)


@case("consent//Y goes on without a key, standard input empty")
def _(ctx):
    disk = ctx.disk()
    before = disk.snapshot()
    r = ctx.box.run(disk, "INFFIRST.COM /Y", keys=b"", cwd="C:\\DRIVER", env_vars=("winbootdir=C:\\WINDOWS",))
    expect(r.console.startswith(announcement(W) + ANSWERED_BY_SWITCH), f"console starts {r.console[:900]!r}")
    kept = expect_reordered(ctx, disk, before, r)
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands")


@case("procedure/started from W\\INF, where our INF file would be moved: refused, nothing changed")
def _(ctx):
    disk = ctx.disk()
    disk.put("WINDOWS/INF/NETINF.INF", NETINF)
    before = disk.snapshot()
    r = ctx.box.run(disk, "C:\\DRIVER\\INFFIRST.COM", keys=b"y", cwd="C:\\WINDOWS\\INF",
                    env_vars=("winbootdir=C:\\WINDOWS",))
    expect_eq(r.console, announcement(W) + source_among_moved(W), "console")
    expect_eq(r.exit_code, STATUS["source_moved"], "exit code")
    expect_eq(tails(r), DISCOVERY, "commands")
    expect_unchanged(before, disk)


@case("early/the command line: /? tells what the program does, anything else is refused")
def _(ctx):
    for args, start, code in ((" /?", USAGE_START, STATUS["completed"]),
                              (" /x", BAD_ARGUMENT, STATUS["bad_argument"])):
        disk = ctx.disk()
        before = disk.snapshot()
        r = ctx.box.run(disk, "INFFIRST.COM" + args, keys=b"y", cwd="C:\\DRIVER", env_vars=("winbootdir=C:\\WINDOWS",))
        expect(r.console.startswith(start), f"console of {args!r}: {r.console[:200]!r}")
        expect_eq(r.exit_code, code, f"exit code of {args!r}")
        expect_eq(tails(r), [], f"commands of {args!r}")
        expect_unchanged(before, disk)


def driver_floppy(ctx):
    """The floppy image make disk writes, with the program and NETINF.INF on it."""
    ctx.work.mkdir(parents=True, exist_ok=True)
    (ctx.work / "INFFIRST.COM").write_bytes(ctx.program)
    (ctx.work / "NETINF.INF").write_bytes(NETINF)
    image = ctx.work / "INFFIRST.IMG"
    subprocess.run(["sh", str(ROOT / "tools/disk/make_disk.sh"), str(ROOT / "build/inffirst-names"),
                    str(ctx.work / "INFFIRST.COM"), str(ROOT / "tools/disk/README.TXT"), str(image),
                    str(ctx.work / "NETINF.INF")], check=True, capture_output=True)
    return image


def run_from_floppy(ctx, disk, **kw):
    """The program run from the driver floppy's root, as a user starts it."""
    drive = ctx.box.floppy_drive
    return ctx.box.run(disk, "INFFIRST.COM", keys=b"y", cwd=drive + "\\", env_vars=("winbootdir=C:\\WINDOWS",),
                       floppy=driver_floppy(ctx), **kw)


@case("kit/the driver floppy of make disk: the program runs the whole procedure from it")
def _(ctx):
    disk = ctx.disk(netinf=None)
    before = disk.snapshot()
    r = run_from_floppy(ctx, disk)
    kept = expect_reordered(ctx, disk, before, r)
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands")


# In QEMU only: DOSBox can not take a disk out during a run. After "Remove temp directory." the
# program reads NETINF.INF on the floppy once more, to compare it with the copy of ours; with the
# disk gone that read meets a critical error, which the program must fail and report, not leave
# to COMMAND.COM's prompt. Every INF file is back by then, and ours is first.
@case("kit/the driver floppy taken out before the last read of NETINF.INF: the summary names the drive (status 13)",
      doses=("freedos", "msdos4"))
def _(ctx):
    disk = ctx.disk(netinf=None)
    before = disk.snapshot()
    removed = fill("REMOVE_HOLDING_DIR")
    r = run_from_floppy(ctx, disk, eject=removed)
    expect(removed in r.console and COMPLETED not in r.console, f"console ends {r.console[-400:]!r}")
    summary = r.console.split(removed, 1)[1]
    expect(summary.startswith(INCOMPLETE_START), f"no incomplete message after the rd: {summary[:300]!r}")
    expect_eq(r.exit_code, STATUS["check_disk"], f"exit code, after the summary {summary!r}")
    drive_line = fill("DRIVE_ERROR", item=ctx.box.floppy_drive[0])
    expect(summary.endswith(drive_line + fill("RUN_AGAIN")), f"no drive line before the advice: {summary[-500:]!r}")
    expect_no_inf_lost(disk, before)
    old = {p: d for p, _, d in before}
    kept = [p.rsplit("/", 1)[1] for p, _, d in before if p.startswith("WINDOWS/INF/") and p.count("/") == 2
            and p.endswith(".INF") and d is not None and p.rsplit("/", 1)[1] not in DELETED]
    expect_eq(inf_files(disk), ["QUILMARK.INF"] + kept, "INF files in on-disk order")
    expect_eq(disk.read("WINDOWS/INF/QUILMARK.INF"), NETINF, "QUILMARK.INF bytes")
    expect_eq({n: disk.read(f"WINDOWS/INF/{n}") for n in kept}, {n: old[f"WINDOWS/INF/{n}"] for n in kept},
              "the moved INF files' bytes")
    expect_eq(tails(r), expected_commands(kept, dos=ctx.box.name), "commands")
    expect(not disk.exists("WINDOWS/INF/TEMP"), "TEMP is still there")


# --- The patchable INF names. ---

SOURCE_TAG, TARGET_TAG = bytes([0x50, 0x09, 0x22, 0x01, 0x00]), bytes([0x50, 0x09, 0x22, 0x02, 0x00])


def patched(program, tag, name):
    at = program.index(tag) + len(tag)
    field = name.encode().ljust(13, b"\0")
    return program[:at] + field + program[at + 13:]


@case("names/the fields hold NETINF.INF and QUILMARK.INF after their tags")
def _(ctx):
    p = ctx.program
    for tag, name in ((SOURCE_TAG, b"NETINF.INF"), (TARGET_TAG, b"QUILMARK.INF")):
        expect_eq(p.count(tag), 1, f"tag {tag.hex()} occurs once")
        at = p.index(tag) + 5
        expect_eq(p[at:at + 13], name.ljust(13, b"\0"), f"field after {tag.hex()}")


@case("names/a patched source name is the file looked for and copied")
def _(ctx):
    other = b"[Version]\r\n; OTHER\r\n"
    disk = ctx.disk(program=patched(ctx.program, SOURCE_TAG, "OTHER.INF"))
    disk.put("DRIVER/OTHER.INF", other)
    before = disk.snapshot()
    r = ctx.run(disk)
    kept = expect_reordered(ctx, disk, before, r, source_bytes=other)
    expect_eq(tails(r), expected_commands(kept, source="OTHER.INF", dos=ctx.box.name), "commands")


@case("names/a patched source name that is missing ends the run, NETINF.INF present or not")
def _(ctx):
    disk = ctx.disk(program=patched(ctx.program, SOURCE_TAG, "OTHER.INF"))
    early_end(ctx, disk, b"y", ("winbootdir=C:\\WINDOWS",),
              announcement(W) + missing_source("OTHER.INF"), STATUS["no_source_inf"], DISCOVERY)


@case("names/a target name patched to one without .INF is refused before anything is done")
def _(ctx):
    disk = ctx.disk(program=patched(ctx.program, TARGET_TAG, "QUILMARK.TXT"))
    early_end(ctx, disk, b"y", ("winbootdir=C:\\WINDOWS",), BAD_TARGET_FIELD, STATUS["bad_name_field"], [])


@case("names/the name tool's copy runs with the names it was given")
def _(ctx):
    ctx.work.mkdir(parents=True, exist_ok=True)
    given, made = ctx.work / "GIVEN.COM", ctx.work / "NAMED.COM"
    given.write_bytes(ctx.program)
    subprocess.run([str(ROOT / "build/inffirst-names"), str(given), str(made), "--source", "ACME.INF",
                    "--target", "ACMEFRST.INF"], check=True, capture_output=True)
    acme = b"[Version]\r\n; ACME\r\n"
    # Without a QUILMARK.INF, which under another target name is an INF file like any other.
    layout = [e for e in inf_dir_layout() if e[0] != "QUILMARK.INF"]
    disk = ctx.disk(program=made.read_bytes(), netinf=None, layout=layout)
    disk.put("DRIVER/ACME.INF", acme)
    before = disk.snapshot()
    r = ctx.run(disk)
    kept = expect_reordered(ctx, disk, before, r, source_bytes=acme, target="ACMEFRST.INF")
    expect_eq(tails(r), expected_commands(kept, target="ACMEFRST.INF", source="ACME.INF", dos=ctx.box.name), "commands")


@case("names/a patched target name is the copy made first")
def _(ctx):
    disk = ctx.disk(program=patched(ctx.program, TARGET_TAG, "AAFIRST.INF"))
    before = disk.snapshot()
    r = ctx.run(disk)
    expect(r.console.endswith(COMPLETED), f"console ends {r.console[-300:]!r}")
    infs = inf_files(disk)
    expect_eq(infs[0], "AAFIRST.INF", "first INF file")
    expect_eq(disk.read("WINDOWS/INF/AAFIRST.INF"), NETINF, "its bytes")
    expect("QUILMARK.INF" in infs, "the old QUILMARK.INF is an ordinary INF file now")
    expect_eq(disk.read("WINDOWS/INF/QUILMARK.INF"),
              dict((p, d) for p, _, d in before)["WINDOWS/INF/QUILMARK.INF"], "QUILMARK.INF bytes")


# --- Early ends and standard input: a run that ends before the announcement reads no byte of a
# redirected key file, one that reaches the prompt exactly one. One interpreter runs a batch file
# with the key file as its standard input; the batch runs the program, then PROBE.COM, which
# shares the file's position and tells what is left. ---

def batch_run(ctx, disk, commands, keys, env=("winbootdir=C:\\WINDOWS",)):
    """Runs the commands (programs of C:\\DRIVER and their arguments) one after another from a
    batch file, each through LAUNCH.COM with the variables env, then PROBE.COM P; returns the
    run, each command's exit status and PROBE.COM's line."""
    t = ctx.t
    # Only the program is given the logging interpreter as COMSPEC: FreeCOM sets COMSPEC to
    # itself when it starts, and MS-DOS 4's COMMAND.COM reloads itself from its COMSPEC
    # (NOTES-MSDOS4.md). DOSBox's shell puts standard output back on CON after a redirected
    # line of a batch, so each program's own redirection appends to the console file there.
    launch = " ".join([f"{t}\\LAUNCH.COM", *env, f"COMSPEC={t}\\LOGCMD.COM", "--"])
    to_console = ctx.on(dosbox=">>", freedos=">", msdos4=">") + " " + ctx.box.console_target
    lines = ["@echo off"]
    for i, command in enumerate(commands):
        lines.append(f"{launch} C:\\DRIVER\\{command} {to_console}")
        lines += [f"if errorlevel {n} echo {n}>> {t}\\RC{i}.TXT" for n in range(256)]
    lines.append(f"{t}\\PROBE.COM P > {t}\\REST.TXT")
    r = ctx.box.run(disk, f"{ctx.box.shell} /C {t}\\T.BAT", keys=keys, cwd="C:\\DRIVER", env_vars=(),
                    log_commands=False, before=[f"set CMDLOG={t}\\CMDLOG.TXT"],
                    files={"T.BAT": ("\r\n".join(lines) + "\r\n").encode("latin-1")})
    codes = []
    for i in range(len(commands)):
        rc = ctx.box.host_bytes(f"RC{i}.TXT")
        codes.append(int(rc.split()[-1]) if rc else -1)
    return r, codes, ctx.box.host_bytes("REST.TXT")


def rest_line(keys, read):
    """PROBE.COM P's line once read bytes of the key file are gone."""
    return f"at={read} end={len(keys)} rest={keys[read:].hex().upper()}\r\n".encode()


def batch_console(ctx, text):
    # FreeCOM starts the batch with an empty line of its own.
    return ctx.on(dosbox=b"", freedos=b"\r\n", msdos4=b"") + text


STALE_LISTING = b"PATH=C:\\DOS\r\nCOMSPEC=C:\\COMMAND.COM\r\nwinbootdir=C:\\WIN2\r\nPROMPT=$p$g\r\n"
# 1 March 1996, 10:00 UTC: a day before any run's.
STALE_DATE = 825674400
WIN2_INFS = [(name, attrs, inf_bytes(name + "2")) for name, attrs in INF_NAMES[:5]]


def stale_listing_disk(ctx, kind, **kw):
    """The fixture with C:\\WIN2\\INF holding INF files, and in C:\\DRIVER, C:'s current
    directory, an ENVTEMP.TXT of an earlier day naming C:\\WIN2: a file with the attributes
    kind, or with kind "dir" a directory holding a file."""
    disk = ctx.disk(**kw)
    make_dirs(disk, "C:\\WIN2\\INF")
    for name, attrs, data in WIN2_INFS:
        disk.put(f"WIN2/INF/{name}", data, attrs)
    if kind == "dir":
        disk.mkdir("DRIVER/ENVTEMP.TXT")
        disk.put("DRIVER/ENVTEMP.TXT/KEEP.TXT", STALE_LISTING)
    else:
        put_dated(disk, "DRIVER/ENVTEMP.TXT", STALE_LISTING, kind, STALE_DATE)
    return disk


def expect_batch_early_end(ctx, disk, command, env, keys, console, code, commands, read):
    """The program run from a batch: its console, exit status and commands, how much of the key
    file it read, and the drive as it was, its file system whole."""
    before = disk.snapshot()
    r, codes, rest = batch_run(ctx, disk, [command], keys, env)
    expect_eq(r.console, batch_console(ctx, console), "console")
    expect_eq(codes, [code], "exit status")
    expect_eq(tails(r), commands, "commands")
    expect_eq(rest, rest_line(keys, read), "what is left of standard input")
    expect_unchanged(before, disk)
    errors = disk.fsck_errors()
    expect(not errors, "the file system is damaged:\n" + errors[:600])


def lower_case_field(ctx, tag, name):
    return ctx.disk(program=patched(ctx.program, tag, name))


W39, W45 = windows_dir_of_length(39), windows_dir_of_length(45)
EMPTY_NAME = "EMPTYFIL.INF"
LONG_W_INFS = [(name, attrs, inf_bytes(name)) for name, attrs in INF_NAMES[:6]]
ESC_FIRST = b"\x1bY\r\n\x1a"

# Each row: the label, the disk, the command, the environment, the key file, the console, the
# exit status, the commands, how many bytes of the key file the run reads, and optionally the
# DOSes it runs on. W's length and a C:ENVTEMP.TXT in the way have their own tables below,
# which look at standard input too.
STDIN_CASES = [
    ("no winbootdir", lambda ctx: ctx.disk(), "INFFIRST.COM", (), ESC_FIRST, NO_WINDOWS,
     STATUS["no_windows_dir"], DISCOVERY, 0),
    ("a lower-case source name field", lambda ctx: lower_case_field(ctx, SOURCE_TAG, "netinf.inf"),
     "INFFIRST.COM", ("winbootdir=C:\\WINDOWS",), ESC_FIRST, BAD_SOURCE_FIELD,
     STATUS["bad_name_field"], [], 0),
    ("a lower-case target name field", lambda ctx: lower_case_field(ctx, TARGET_TAG, "quilmark.inf"),
     "INFFIRST.COM", ("winbootdir=C:\\WINDOWS",), ESC_FIRST, BAD_TARGET_FIELD,
     STATUS["bad_name_field"], [], 0),
    # Not on DOSBox, whose ">" on a full disk writes the listing over the root directory, from
    # where the program reads it back whole (NOTES-DOSBOX.md).
    ("no free cluster for the listing", lambda ctx: fill_drive(ctx.disk()), "INFFIRST.COM",
     ("winbootdir=C:\\WINDOWS",), ESC_FIRST, LISTING_NOT_WRITTEN, STATUS["no_listing"], DISCOVERY, 0,
     ("freedos", "msdos4")),
    ("/? tells what the program does", lambda ctx: ctx.disk(), "INFFIRST.COM /?", ("winbootdir=C:\\WINDOWS",),
     ESC_FIRST, USAGE, STATUS["completed"], [], 0),
    ("a bad argument", lambda ctx: ctx.disk(), "INFFIRST.COM /X", ("winbootdir=C:\\WINDOWS",), ESC_FIRST,
     BAD_ARGUMENT, STATUS["bad_argument"], [], 0),
    ("/Y answers, NETINF.INF missing", lambda ctx: ctx.disk(netinf=None), "INFFIRST.COM /Y",
     ("winbootdir=C:\\WINDOWS",), ESC_FIRST, announcement(W) + ANSWERED_BY_SWITCH + missing_source("NETINF.INF"),
     STATUS["no_source_inf"], DISCOVERY, 0),
    ("ESC at the prompt reads one byte", lambda ctx: ctx.disk(), "INFFIRST.COM", ("winbootdir=C:\\WINDOWS",),
     ESC_FIRST, announcement(W), STATUS["declined"], DISCOVERY, 1),
    ("a key at the prompt reads one byte, NETINF.INF missing", lambda ctx: ctx.disk(netinf=None), "INFFIRST.COM",
     ("winbootdir=C:\\WINDOWS",), b"yY\x1b", announcement(W) + missing_source("NETINF.INF"),
     STATUS["no_source_inf"], DISCOVERY, 1),
]

for label, make, command, env, keys, console, code, commands, read, *doses in STDIN_CASES:
    @case(f"stdin/{label}: the rest of the key file is left to the next program", doses[0] if doses else None)
    def _(ctx, make=make, command=command, env=env, keys=keys, console=console, code=code, commands=commands,
          read=read):
        expect_batch_early_end(ctx, make(ctx), command, env, keys, console, code, commands, read)


# MS-DOS meets a read at the end of an inherited file with a critical error once an interpreter
# has run, and waits at its prompt; the program tells the end by the position alone.
@case("stdin/a key file at its end gives no key (status 12), empty or used up by an earlier run")
def _(ctx):
    for keys, runs, console, codes in ((b"", 1, NO_KEY, [STATUS["no_key"]]),
                                       (b"\x1b", 2, announcement(W) + NO_KEY, [STATUS["declined"], STATUS["no_key"]])):
        disk = ctx.disk()
        before = disk.snapshot()
        r, got, rest = batch_run(ctx, disk, ["INFFIRST.COM"] * runs, keys)
        expect_eq(r.console, batch_console(ctx, announcement(W) + console), f"console with {keys!r}")
        expect_eq(got, codes, f"exit statuses with {keys!r}")
        expect_eq(tails(r), DISCOVERY * runs, f"commands with {keys!r}")
        expect_eq(rest, rest_line(keys, len(keys)), f"what is left of {keys!r}")
        expect_unchanged(before, disk)


# --- W up to 45 characters: the longest command, the TYPE that moves an empty INF file, is
# "type " W "\INF\TEMP\" NAME " > " W "\INF\" NAME, 123 characters for W of 38 and a 12-character
# name. Each row: W's length, entries put into W\INF (a TEMP/ one in W\INF\TEMP, left by an
# earlier run), and the end: COMPLETED, or the console of a run that ends before the
# announcement, exit status 2 and nothing changed. ---

EMPTY_IN_INF = [(EMPTY_NAME, "", b"")]
EMPTY_IN_TEMP = [(f"TEMP/{EMPTY_NAME}", "", b"")]
LONG_W_CASES = [
    (38, [], COMPLETED),
    (38, EMPTY_IN_INF, COMPLETED),
    (38, EMPTY_IN_TEMP, COMPLETED),
    (39, [], COMPLETED),
    (39, EMPTY_IN_INF, empty_unmovable(W39, f"{W39}\\INF\\{EMPTY_NAME}")),
    (39, EMPTY_IN_TEMP, empty_unmovable(W39, f"{W39}\\INF\\TEMP\\{EMPTY_NAME}")),
    (45, [], COMPLETED),
    (45, EMPTY_IN_INF, empty_unmovable(W45, f"{W45}\\INF\\{EMPTY_NAME}")),
    (46, [], UNUSABLE),
    (46, EMPTY_IN_INF, UNUSABLE),
]


def expect_long_w_run(ctx, disk, before, r, w, entries):
    """A whole run in a W other than C:\\WINDOWS: ours first, every other INF file back whole in
    its order (one left in TEMP first among them), the empty one still empty, TEMP gone, no
    command over 123 characters, nothing outside W\\INF changed."""
    inf = image_path(w) + "/INF"
    expect(r.console.endswith(COMPLETED), f"no completion message; console ends {r.console[-300:]!r}")
    expect_eq(r.exit_code, STATUS["completed"], "exit code")
    old = {p: (a, d) for p, a, d in before}
    moved = [n for n, _, _ in entries] + [n for n, _, _ in LONG_W_INFS]
    expect_eq(inf_files(disk, inf), ["QUILMARK.INF"] + [n.rsplit("/", 1)[-1] for n in moved], "INF files in order")
    expect_eq(disk.read(f"{inf}/QUILMARK.INF"), NETINF, "QUILMARK.INF bytes")
    for name in moved:
        now = disk.read(f"{inf}/{name.rsplit('/', 1)[-1]}")
        expect_eq(now, old[f"{inf}/{name}"][1], f"{name} bytes")
    if ctx.box.sets_attributes:
        now = {e.name: e.attrs for e in disk.entries(inf)}
        expect_eq({n: now[n] for n, _, _ in LONG_W_INFS}, {n: old[f"{inf}/{n}"][0] for n, _, _ in LONG_W_INFS},
                  "attributes of the moved INF files")
    expect(not disk.exists(f"{inf}/TEMP"), "TEMP is still there")
    longest = max(len(t) for t in tails(r))
    expect(longest <= 123, f"a command of {longest} characters")
    types = [t for t in tails(r) if t.startswith("type ") and t.endswith("\\" + EMPTY_NAME)]
    expect_eq(len(types), len(entries) * (1 if entries == EMPTY_IN_TEMP else 2), f"TYPE moves of {EMPTY_NAME}: {types}")
    if entries and len(w) == 38:
        expect_eq(max(len(t) for t in types), 123, "the longest TYPE")
    expect_snapshot([x for x in disk.snapshot() if not x[0].startswith(inf + "/")],
                    [x for x in before if not x[0].startswith(inf + "/")], "everything outside W\\INF")


def empty_place(entries):
    return "" if not entries else f", {EMPTY_NAME} in W\\INF" + ("\\TEMP" if entries == EMPTY_IN_TEMP else "")


for length, entries, end in LONG_W_CASES:
    @case(f"long W/{length} characters{empty_place(entries)}: "
          + ("completes" if end == COMPLETED else "ends before the announcement, status 2, no key read"))
    def _(ctx, length=length, entries=entries, end=end):
        w = windows_dir_of_length(length)
        disk = ctx.disk(w=w, layout=entries + LONG_W_INFS)
        if end == COMPLETED:
            before = disk.snapshot()
            expect_long_w_run(ctx, disk, before, ctx.run(disk, env=(f"winbootdir={w}",)), w, entries)
        else:
            expect_batch_early_end(ctx, disk, "INFFIRST.COM", (f"winbootdir={w}",), ESC_FIRST, end,
                                   STATUS["unusable_windows_dir"], DISCOVERY, 0)


# --- A C:ENVTEMP.TXT left from before, in C:'s current directory (C:\DRIVER), naming another
# Windows directory, C:\WIN2, whose INF directory holds INF files: whatever a DOS's del does
# with it, C:\WIN2 is never reordered nor named. Each row: the label, the kind (attributes, or
# "dir"), and what each DOS does: IN_WAY, the run ends with status 14 before the listing and
# nothing changes; or GONE, del removed it and the run reads this run's listing, which names
# C:\WINDOWS, and stops at ESC. ---

IN_WAY, GONE = "in the way", "deleted"
STALE_CASES = [
    ("a read-only C:ENVTEMP.TXT", "R", {"dosbox": IN_WAY, "freedos": IN_WAY, "msdos4": IN_WAY}),
    ("a hidden C:ENVTEMP.TXT", "H", {"dosbox": GONE, "freedos": IN_WAY, "msdos4": IN_WAY}),
    ("a directory C:ENVTEMP.TXT holding a file", "dir", {"dosbox": IN_WAY, "freedos": IN_WAY, "msdos4": IN_WAY}),
    ("a plain C:ENVTEMP.TXT", "", {"dosbox": GONE, "freedos": GONE, "msdos4": GONE}),
]

for label, kind, outcome in STALE_CASES:
    @case(f"stale listing/{label} naming C:\\WIN2: never C:\\WIN2")
    def _(ctx, kind=kind, outcome=outcome):
        disk = stale_listing_disk(ctx, kind)
        before = disk.snapshot()
        dated = directory_line(disk, "DRIVER/ENVTEMP.TXT")
        # A listing left from before is judged before its del, a directory of the name never.
        judged = b"" if kind == "dir" else CHECKING
        if ctx.on(**outcome) == IN_WAY:
            expect_batch_early_end(ctx, disk, "INFFIRST.COM", ("winbootdir=C:\\WINDOWS",), ESC_FIRST,
                                   judged + LISTING_IN_WAY,
                                   STATUS["no_listing"], [] if kind == "dir" else DISCOVERY[1:], 0)
            expect_eq(directory_line(disk, "DRIVER/ENVTEMP.TXT"), dated, "ENVTEMP.TXT's entry")
            return
        r, codes, rest = batch_run(ctx, disk, ["INFFIRST.COM"], ESC_FIRST)
        expect_eq((r.console, codes), (batch_console(ctx, judged + announcement(W)), [STATUS["declined"]]),
                  "console and exit status")
        expect_eq(tails(r), DISCOVERY[1:] + DISCOVERY, "commands")
        expect_eq(rest, rest_line(ESC_FIRST, 1), "what is left of standard input")
        expect_snapshot(disk.snapshot(), [x for x in before if x[0] != "DRIVER/ENVTEMP.TXT"],
                        "the drive but ENVTEMP.TXT")


def run_case(job):
    """Runs one case on one DOS in its own folder; returns its report lines and whether it passed."""
    index, dos, work, tools, program = job
    label = CASES[index][0]
    case_dir = Path(work) / dos / f"{index:03d}"
    shutil.rmtree(case_dir, ignore_errors=True)
    case_dir.mkdir(parents=True)
    try:
        CASES[index][1](Context(case_dir, tools, program, dos))
        return f"PASS {dos}: {label}", True
    except Failure as e:
        return f"FAIL {dos}: {label}\n  {e}", False
    except Exception:
        return f"FAIL {dos}: {label} (error)\n{traceback.format_exc()}", False


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", help="folder for tools, images and emulator files (default: a temporary one)")
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=sorted(BACKENDS),
                    help="a DOS to run on, may be repeated (default: all three, each QEMU one when its floppy is there)")
    # Four even on two cores: a case waits on mtools and on QEMU's start as much as on the CPU
    # (on two cores all three DOSes took 7.0 min four at a time, more than 8 two at a time).
    ap.add_argument("--jobs", type=int, default=4, help="cases run at once (default: 4)")
    ap.add_argument("filters", nargs="*")
    args = ap.parse_args()
    work = Path(args.work) if args.work else Path(tempfile.mkdtemp(prefix="inffirst-e2e-"))
    work.mkdir(parents=True, exist_ok=True)
    doses = with_floppies(args.dos)
    tools = tool_programs()
    program = Path(args.program).read_bytes()
    asked = args.dos or list(BACKENDS)
    jobs = [(i, dos, str(work), tools, program) for dos in asked for i, (label, _, only) in enumerate(CASES)
            if (only is None or dos in only) and (not args.filters or any(f in label for f in args.filters))]
    skipped = [job for job in jobs if job[1] not in doses]
    jobs = [job for job in jobs if job[1] in doses]
    results = []
    with ProcessPoolExecutor(max_workers=args.jobs) as pool:
        for job, (report, ok) in zip(jobs, pool.map(run_case, jobs)):
            print(report, flush=True)
            results.append((job[1], ok))
    if not args.work:
        shutil.rmtree(work, ignore_errors=True)
    # Each case names the DOSes it runs on, so how many ran is told for each DOS.
    for dos in asked:
        if dos in doses:
            print(f"{dos}: {results.count((dos, True))} passed, {results.count((dos, False))} failed")
        else:
            print(f"{dos}: {sum(job[1] == dos for job in skipped)} skipped, no boot floppy (see above)")
    failed = sum(not ok for _, ok in results)
    print(f"{len(results) - failed} passed, {failed} failed" + (f", {len(skipped)} skipped" if skipped else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
