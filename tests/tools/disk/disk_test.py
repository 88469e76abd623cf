#!/usr/bin/env python3
"""The driver floppy: tools/disk/make_disk.sh, which make disk runs, builds
images that check_disk.py accepts, with or without the vendor's INF file
and with the program's names in README.TXT, and says it checked them; it
refuses an INF file of another name or too big for the floppy, a program
whose names are unusable and an image that fails its check, and leaves an
earlier image as it was then. check_disk.py itself is shown to find each
fault it looks for.

    disk_test.py NAMES_TOOL INFFIRST.COM WORK_DIR
"""
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DISK_TOOLS = os.path.join(HERE, "..", "..", "..", "tools", "disk")
MAKE_DISK = os.path.join(DISK_TOOLS, "make_disk.sh")
README = os.path.join(DISK_TOOLS, "README.TXT")
# The checker that make disk runs ships with the disk tools.
sys.path.insert(0, DISK_TOOLS)
import check_disk  # noqa: E402
TOOL = COM = WORK = None


def path(name):
    return os.path.join(WORK, name)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data)
    return path(name)


def make_disk(com, image, inf=None, readme=README):
    args = ["sh", MAKE_DISK, TOOL, com, readme, path(image)] + ([inf] if inf else [])
    return subprocess.run(args, capture_output=True, text=True)


def readme_on(image):
    return subprocess.run(["mtype", "-i", path(image), "::README.TXT"], capture_output=True).stdout


def image_with(files, kilobytes="1440", fs_type=None):
    """A FAT12 floppy made by hand, to show the checker its faults; fs_type
    overwrites the boot sector's file system type."""
    image = path("hand.img")
    if os.path.exists(image):
        os.remove(image)
    subprocess.run(["mkfs.fat", "-C", "-F", "12", image, kilobytes], check=True, capture_output=True)
    for name, data in files.items():
        subprocess.run(["mcopy", "-i", image, write("hand.tmp", data), "::" + name], check=True)
    if fs_type:
        with open(image, "r+b") as f:
            f.seek(54)
            f.write(fs_type)
    return image


class MakeDisk(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)

    def test_image_holds_the_program_and_its_readme(self):
        write("plain.img", b"an image of an earlier build")
        run = make_disk(COM, "plain.img")
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, f"{path('plain.img')}: checked, holds INFFIRST.COM"
                                     " (source NETINF.INF, target QUILMARK.INF), README.TXT\n")
        self.assertFalse(os.path.exists(path("plain.img.part")))
        self.assertEqual(check_disk.problems(path("plain.img"), COM), [])
        text = readme_on("plain.img")
        self.assertIn(b"NETINF.INF", text)
        self.assertIn(b"QUILMARK.INF", text)
        self.assertNotIn(b"@", text)

    def test_vendor_inf_goes_on_under_the_source_name(self):
        inf = write("netinf.inf", b"[Version]\r\nSignature=$Chicago$\r\n")
        run = make_disk(COM, "vendor.img", inf)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(run.stdout.endswith(", README.TXT and NETINF.INF\n"), run.stdout)
        self.assertEqual(check_disk.problems(path("vendor.img"), COM, inf), [])

    def test_readme_names_the_names_the_program_holds(self):
        com = path("ACME.COM")
        subprocess.run([TOOL, COM, com, "--source", "ACME.INF", "--target", "ACMEFRST.INF"], check=True)
        inf = write("acme.inf", b"[Version]\r\n")
        run = make_disk(com, "acme.img", inf)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(check_disk.problems(path("acme.img"), com, inf), [])
        text = readme_on("acme.img")
        self.assertIn(b"ACME.INF", text)
        self.assertIn(b"ACMEFRST.INF", text)
        self.assertNotIn(b"NETINF.INF", text)
        self.assertNotIn(b"QUILMARK.INF", text)

    def test_refusals_keep_the_earlier_image(self):
        patched = path("NET.COM")
        with open(COM, "rb") as f:
            image = f.read()
        tag = b"\x50\x09\x22\x02\x00"
        at = image.index(tag) + len(tag)
        write("NET.COM", image[:at] + b"NET.INF".ljust(13, b"\0") + image[at + 13:])
        os.makedirs(path("big"))
        kept = f"{path('old.img')} left as it was"
        # (what, program, INF, README, what make disk says last; mtools' own lines come before the
        # last of the too big INF's, in words that differ between its versions)
        cases = [
            ("an INF of another name", COM, write("acme.inf", b"x"), README,
             f"make disk: {path('acme.inf')}: the program looks for NETINF.INF; {kept}."
             " Rename the file, or build the program for it: make SOURCE_INF=acme.inf"
             f" TARGET_INF=QUILMARK.INF disk INF={path('acme.inf')}\n"),
            ("a missing INF", COM, path("none.inf"), README,
             f"make disk: {path('none.inf')}: no such file; {kept}\n"),
            ("unusable names", patched, None, README,
             "inffirst-names: " + patched + ": NET.INF: a Windows 95 INF file of this name would be"
             f" deleted; choose another target\nmake disk: {patched}: its name fields are not usable;"
             f" {kept}\n"),
            ("an INF bigger than the floppy", COM, write("big/NETINF.INF", b"x" * 1500000), README,
             f"make disk: the files could not be put on the floppy (mtools says why above); {kept}\n"),
            ("a README line of 79 columns", COM, None, write("long.txt", b"x" * 79 + b"\n"),
             f"check_disk: {path('old.img.part')}: README.TXT line 1 has 79 columns\n"
             f"make disk: the new image fails its check; {kept}\n"),
        ]
        for what, com, inf, readme, message in cases:
            with self.subTest(what):
                earlier = write("old.img", b"an image of an earlier build")
                run = make_disk(com, "old.img", inf, readme)
                self.assertEqual(run.returncode, 1)
                if what.startswith("an INF bigger"):
                    self.assertTrue(run.stderr.endswith(message), run.stderr)
                else:
                    self.assertEqual(run.stderr, message)
                self.assertEqual(run.stdout, "")
                with open(earlier, "rb") as f:
                    self.assertEqual(f.read(), b"an image of an earlier build")
                self.assertFalse(os.path.exists(path("old.img.part")))


class CheckDisk(unittest.TestCase):
    """Each fault the checker looks for, on a floppy made by hand."""

    def setUp(self):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        with open(COM, "rb") as f:
            self.com = f.read()

    def test_each_fault_is_found(self):
        good_readme = b"INFFIRST\r\n\r\nRun it.\r\n"
        good = {"INFFIRST.COM": self.com, "README.TXT": good_readme}
        cases = [
            ("LF line ends", {"INFFIRST.COM": self.com, "README.TXT": b"INFFIRST\nRun it.\n"}, {},
             ["README.TXT does not end with CR LF",
              "README.TXT line 1 has a line end other than CR LF"]),
            ("a bare CR", {"INFFIRST.COM": self.com, "README.TXT": b"A\rB\r\n"}, {},
             ["README.TXT line 1 has a line end other than CR LF"]),
            ("not ASCII", {"INFFIRST.COM": self.com, "README.TXT": b"caf\xe9\r\n"}, {},
             ["README.TXT line 1 holds a byte outside printable ASCII"]),
            ("another program", {"INFFIRST.COM": self.com[:-1], "README.TXT": good_readme}, {},
             [f"INFFIRST.COM differs from {COM}"]),
            ("no README", {"INFFIRST.COM": self.com}, {},
             ["holds ['INFFIRST.COM'], not ['INFFIRST.COM', 'README.TXT']",
              "README.TXT can not be read from it"]),
            ("a FAT16 type", good, {"fs_type": b"FAT16   "}, ["file system type b'FAT16   ', not FAT12"]),
            ("a 720 KB floppy", good, {"kilobytes": "720"},
             ["737280 bytes, not a 1.44 MB floppy's 1474560",
              "boot sector does not describe a 1.44 MB floppy (2880 sectors, media F0)"]),
        ]
        for what, files, options, expected in cases:
            with self.subTest(what):
                self.assertEqual(check_disk.problems(image_with(files, **options), COM), expected)
        self.assertEqual(check_disk.problems(image_with(good), COM), [])

    def test_a_file_that_is_no_floppy_is_refused(self):
        found = check_disk.problems(write("junk.img", b"\0" * 4096), COM)
        self.assertIn("4096 bytes, not a 1.44 MB floppy's 1474560", found)
        self.assertIn("no boot sector signature", found)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    TOOL, COM, WORK = (os.path.abspath(a) for a in sys.argv[1:])
    unittest.main(argv=sys.argv[:1], verbosity=2)
