#!/usr/bin/env python3
"""Runs the machines of tests/ref/scenarios.txt on the real DOSes (DOSBox, FreeDOS, MS-DOS 4) and
writes what each run did, one file a scenario and DOS (tests/ref/NAME.DOS.txt), for the simulated
DOS's test to compare.
Usage: make_ref.py [--work DIR] [--program FILE] [--dos NAME]... [SCENARIO...]"""
import argparse
import os
import re
import shutil
import sys
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

# The DOS runner, shared with the end-to-end tests.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
from harness import BACKENDS, PROGRAM, ROOT, Disk, sh, tool_programs, with_floppies  # noqa: E402

REF = ROOT / "tests" / "ref"
SCENARIOS = REF / "scenarios.txt"


def read_scenarios(path=SCENARIOS):
    """{name: [(keyword, arguments), ...]}, a "from" line replaced by the lines it names."""
    scenarios = {}
    current = None
    for raw in path.read_text(encoding="latin-1").splitlines():
        if not raw.strip() or raw.startswith("#"):
            continue
        keyword, _, rest = raw.partition(" ")
        if keyword == "scenario":
            current = scenarios.setdefault(rest, [])
        elif keyword == "from":
            current.extend(scenarios[rest])
        elif keyword == "runs":
            current[:] = [line for line in current if line[0] != "runs"] + [(keyword, rest)]
        else:
            current.append((keyword, rest))
    return scenarios


def file_bytes(path, size):
    """The file's name and CR LF, repeated and cut at its size."""
    line = (path.rsplit("\\", 1)[-1] + "\r\n").encode("latin-1")
    return (line * (size // len(line) + 1))[:size]


def on_disk(path):
    """C:\\WINDOWS\\INF -> WINDOWS/INF, as the Disk class takes a path."""
    drive, _, rest = path.partition(":\\")
    if drive.upper() != "C":
        raise ValueError(f"not on C: {path}")
    return rest.replace("\\", "/")


def put_attrs(letters):
    """The scenario's exact attribute letters as Disk.put takes them: R, H, S, and "-" for a file
    without the archive bit, which mtools gives every file it writes."""
    letters = "" if letters == "-" else letters
    return "".join(a for a in "RHS" if a in letters) + ("" if "A" in letters else "-")


def build(disk, lines, program):
    """Makes the scenario's machine on the disk; returns the environment, the program's
    directory, how many runs and the directories to list."""
    env, cwd, runs, lists, free = [], None, 1, [], None
    for keyword, rest in lines:
        args = rest.split(" ")
        if keyword == "env":
            env.append(rest)
        elif keyword == "dir":
            disk.mkdir(on_disk(rest))
        elif keyword == "file":
            disk.put(on_disk(args[0]), file_bytes(args[0], int(args[1])), put_attrs(args[2]))
        elif keyword == "program":
            disk.put(on_disk(rest), program)
            cwd = rest.rsplit("\\", 1)[0]
        elif keyword == "cluster":
            if cluster_bytes(disk) != int(rest):
                raise ValueError(f"the disk's clusters are {cluster_bytes(disk)} bytes, not {rest}")
        elif keyword == "free":
            free = int(rest)
        elif keyword == "runs":
            runs = int(rest)
        elif keyword == "list":
            lists.append(rest)
        else:
            raise ValueError(f"unknown scenario line: {keyword} {rest}")
    if free is not None:
        fill(disk, free)
    return env, cwd, runs, lists


def cluster_bytes(disk):
    info = sh(["minfo", "-i", disk.image]).stdout.decode("latin-1")
    sector = int(re.search(r"sector size: (\d+) bytes", info).group(1))
    return sector * int(re.search(r"cluster size: (\d+) sectors", info).group(1))


def fill(disk, free):
    """A file in the root, whose entry takes no cluster, leaves exactly free bytes."""
    filler = disk.free_bytes() - free
    if filler < 0:
        raise ValueError(f"the disk has less than {free} bytes free")
    disk.put("FILLER.DAT", b"\0" * filler)
    if disk.free_bytes() != free:
        raise RuntimeError(f"{disk.free_bytes()} bytes free, not {free}: FREE is not whole clusters")


def command_tail(logged):
    """The tail LOGCMD.COM was handed, as it logged it after "given=N largest=N tail="."""
    head, sep, tail = logged.partition(" tail=")
    if not sep or not head.startswith("given="):
        raise RuntimeError(f"not a LOGCMD.COM log line: {logged!r}")
    return tail


def listing(disk, path):
    parent, _, name = on_disk(path).rpartition("/")
    found = [e for e in disk.entries(parent) if e.name == name]
    if not found or not found[0].is_dir:
        return ["absent"]
    return [f"entry {e.name} dir" if e.is_dir else f"entry {e.name} {e.attrs or '-'} {e.size}"
            for e in disk.entries(on_disk(path))]


def reference(name, dos, work, tools, program):
    """Runs one scenario on one DOS; returns the text of its reference file."""
    lines = read_scenarios()[name]
    work = Path(work) / dos / name
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    disk = Disk(work / "c.img")
    env, cwd, runs, lists = build(disk, lines, program)
    box = BACKENDS[dos](work / "box", tools)
    for _ in range(runs):
        run = box.run(disk, "INFFIRST.COM", keys=b"y", cwd=cwd, env_vars=env)
    # DOSBox writes over the root directory on a full disk; a listing of such a drive is no reference.
    errors = disk.fsck_errors()
    if errors:
        raise RuntimeError(f"{name} on {dos} left a damaged file system:\n{errors[:600]}")
    text = [f"# {name} on {dos}, the last of {runs} run(s): written by make ref "
            f"(tools/ref/make_ref.py) from tests/ref/scenarios.txt", f"status {run.exit_code}"]
    text += [f"command {command_tail(line)}" for line in run.commands]
    for path in lists:
        text += [f"list {path}"] + listing(disk, path)
    return "\n".join(text) + "\n"


def job(args):
    name, dos, work, tools, program = args
    return name, dos, reference(name, dos, work, tools, program)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=str(ROOT / "build" / "ref"), help="folder for images and emulator files")
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", action="append", choices=sorted(BACKENDS),
                    help="default: all three, each QEMU one when its floppy is there")
    ap.add_argument("scenarios", nargs="*")
    args = ap.parse_args()
    # Each DOS's references are files of their own: a DOS left out for want of its floppy keeps
    # its earlier ones.
    doses = with_floppies(args.dos)
    names = args.scenarios or list(read_scenarios())
    unknown = [n for n in names if n not in read_scenarios()]
    if unknown:
        sys.exit(f"no such scenario: {', '.join(unknown)}")
    tools = tool_programs()
    program = Path(args.program).read_bytes()
    jobs = [(name, dos, args.work, tools, program) for dos in doses for name in names]
    with ProcessPoolExecutor(max_workers=min(len(jobs), os.cpu_count() or 1)) as pool:
        for name, dos, text in pool.map(job, jobs):
            out = REF / f"{name}.{dos}.txt"
            out.write_text(text, encoding="latin-1", newline="\n")
            print(f"wrote {out.relative_to(ROOT)}", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
