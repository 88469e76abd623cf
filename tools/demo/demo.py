#!/usr/bin/env python3
"""Shows one whole run of INFFIRST.COM under DOSBox, FreeDOS or MS-DOS 4.00: the console, then
W\\INF before and after (on FreeDOS and MS-DOS 4, which really set attributes, with each entry's
R, H, S and A).
Usage: demo.py [--work DIR] [--program FILE] [--dos dosbox|freedos|msdos4]"""
import argparse
import sys
import tempfile
from pathlib import Path

# The DOS runner and the drives it starts from, shared with the end-to-end tests.
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "emu"))
from harness import BACKENDS, PROGRAM, tool_programs, with_floppies  # noqa: E402
from fixtures import inf_bytes, inf_dir_layout, make_disk, with_entries  # noqa: E402


def listing(disk, mark, with_attrs):
    """W\\INF in on-disk order; directories end in a backslash, our INF file is marked."""
    out = []
    for e in disk.entries("WINDOWS/INF"):
        name = e.name + ("\\" if e.is_dir else "")
        if with_attrs:
            name = "%-14s%-4s" % (name, "".join(a if a in e.attrs else "-" for a in "RHSA"))
        out.append(name + (mark if e.name == "QUILMARK.INF" else ""))
    return out


def side_by_side(before, after):
    width = max(len(x) for x in before + ["before"]) + 4
    rows = ["  %-*s%s" % (width, "before", "after"), "  %-*s%s" % (width, "------", "-----")]
    for i in range(max(len(before), len(after))):
        left = before[i] if i < len(before) else ""
        right = after[i] if i < len(after) else ""
        rows.append("  %-*s%s" % (width, left, right))
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--work", default=tempfile.mkdtemp(prefix="inffirst-demo-"))
    ap.add_argument("--program", default=str(PROGRAM))
    ap.add_argument("--dos", choices=sorted(BACKENDS), default="dosbox")
    args = ap.parse_args()
    # Without its boot floppy there is no demo: the run ends on the line that says where it goes.
    with_floppies([args.dos])
    work = Path(args.work)
    work.mkdir(parents=True, exist_ok=True)
    box = BACKENDS[args.dos](work / "box", tool_programs())
    attrs = box.sets_attributes  # DOSBox's would all read A after the run: it sets none
    layout = inf_dir_layout()
    if attrs:  # a read-only INF file, which DOSBox could not move
        layout = with_entries(layout, [("RDONLY.INF", "R", inf_bytes("RDONLY.INF"))])
    disk = make_disk(work / "c.img", Path(args.program).read_bytes(), layout=layout)
    before = listing(disk, "  <== an old copy of ours", attrs)
    r = box.run(disk, "INFFIRST.COM", keys=b"y", cwd="C:\\DRIVER", env_vars=["winbootdir=C:\\WINDOWS"])
    print(f"C:\\DRIVER> INFFIRST  (on {args.dos}; winbootdir=C:\\WINDOWS, key 'y')")
    print(r.console.decode("latin-1").replace("\n\r", "\n").replace("\r\n", "\n"))
    print(f"exit code {r.exit_code}, {len(r.commands)} commands run by the interpreter\n")
    print("C:\\WINDOWS\\INF in on-disk order, as Windows 95 reads it:")
    print(side_by_side(before, listing(disk, "  <== ours", attrs)))
    print(f"\nThe image stays at {disk.path}")
    return 0 if r.exit_code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
