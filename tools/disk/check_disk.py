#!/usr/bin/env python3
"""Checks a driver floppy image as make disk builds it: a 1.44 MB FAT12
floppy that mtools reads, holding INFFIRST.COM as built, README.TXT as DOS
text of at most 78 columns, and the vendor's INF file when one was given.

    check_disk.py IMAGE INFFIRST.COM [VENDOR.INF]
"""
import os
import subprocess
import sys
import tempfile

FLOPPY_BYTES = 1474560
README_COLUMNS = 78


def boot_sector_problems(image):
    boot = image[:512]
    problems = []
    if len(image) != FLOPPY_BYTES:
        problems.append(f"{len(image)} bytes, not a 1.44 MB floppy's {FLOPPY_BYTES}")
    if boot[510:512] != b"\x55\xaa":
        problems.append("no boot sector signature")
    if boot[54:62] != b"FAT12   ":
        problems.append(f"file system type {boot[54:62]!r}, not FAT12")
    if int.from_bytes(boot[19:21], "little") != 2880 or boot[21] != 0xF0:
        problems.append("boot sector does not describe a 1.44 MB floppy (2880 sectors, media F0)")
    return problems


def readme_problems(text):
    problems = []
    ends_well = text.endswith(b"\r\n")
    if not ends_well:
        problems.append("README.TXT does not end with CR LF")
    body = text[:-2] if ends_well else text
    for number, line in enumerate(body.split(b"\r\n"), 1):
        if b"\r" in line or b"\n" in line:
            problems.append(f"README.TXT line {number} has a line end other than CR LF")
        elif any(c < 0x20 or c > 0x7E for c in line):
            problems.append(f"README.TXT line {number} holds a byte outside printable ASCII")
        if len(line) > README_COLUMNS:
            problems.append(f"README.TXT line {number} has {len(line)} columns")
    return problems


def problems(image_path, com_path, inf_path=None):
    """What is wrong with the image, as a list of texts; empty when nothing."""
    if not os.path.isfile(image_path):
        return ["no such image"]
    with open(image_path, "rb") as f:
        image = f.read()
    found = boot_sector_problems(image)
    fsck = subprocess.run(["fsck.fat", "-n", image_path], capture_output=True, text=True)
    if fsck.returncode != 0:
        found.append("fsck.fat finds faults: " + fsck.stdout.strip().replace("\n", "; "))
    listing = subprocess.run(["mdir", "-b", "-i", image_path, "::"], capture_output=True, text=True)
    if listing.returncode != 0:
        return found + ["mtools can not read it: " + listing.stderr.strip()]
    names = sorted(line.split("/")[-1] for line in listing.stdout.split())
    wanted = {"INFFIRST.COM": com_path, "README.TXT": None}
    if inf_path:
        wanted[os.path.basename(inf_path).upper()] = inf_path
    if names != sorted(wanted):
        found.append(f"holds {names}, not {sorted(wanted)}")
    with tempfile.TemporaryDirectory() as work:
        for name, original in wanted.items():
            copy = os.path.join(work, name)
            if subprocess.run(["mcopy", "-n", "-i", image_path, "::" + name, copy],
                              capture_output=True).returncode != 0:
                found.append(f"{name} can not be read from it")
                continue
            with open(copy, "rb") as f:
                held = f.read()
            if original is None:
                found += readme_problems(held)
            else:
                with open(original, "rb") as f:
                    if f.read() != held:
                        found.append(f"{name} differs from {original}")
    return found


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__.strip())
    found = problems(*sys.argv[1:])
    for problem in found:
        print(f"check_disk: {sys.argv[1]}: {problem}", file=sys.stderr)
    sys.exit(1 if found else 0)


if __name__ == "__main__":
    main()
