#!/usr/bin/env python3
"""A clone without the QEMU DOSes' boot floppies: each tool that boots one says once where the
floppy goes, with no traceback, and goes on with DOSBox; with nothing left to run it ends on that
line with status 1, but for the crash states' --skip-missing, which make test gives. The e2e case
on DOSBox needs `make` first.

    missing_floppy_test.py
"""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
E2E = ROOT / "tests" / "e2e" / "run_e2e.py"
CRASH = ROOT / "tests" / "crash" / "crash_states.py"
DEMO = ROOT / "tools" / "demo" / "demo.py"
BENCH = ROOT / "tools" / "bench" / "bench.py"
REF = ROOT / "tools" / "ref" / "make_ref.py"


class MissingFloppies(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory(prefix="inffirst-floppy-")
        self.addCleanup(self.work.cleanup)
        work = Path(self.work.name)
        self.images = {"freedos": work / "none" / "fdboot.img", "msdos4": work / "none" / "msdos4.img"}
        self.env = dict(os.environ, FREEDOS_IMG=str(self.images["freedos"]), MSDOS4_IMG=str(self.images["msdos4"]))

    def run_tool(self, script, *args):
        run = subprocess.run([sys.executable, str(script), "--work", str(Path(self.work.name) / "w"), *args],
                             capture_output=True, text=True, env=self.env, cwd=ROOT)
        return run, (run.stdout + run.stderr).splitlines()

    def expect_said_once(self, lines, dos):
        said = [line for line in lines if line.startswith(f"{dos} not run: ")]
        self.assertEqual(len(said), 1, lines)
        self.assertIn(f" boot floppy at {self.images[dos]}: put one there or point {dos.upper()}_IMG at one", said[0])
        return said[0]

    def test_nothing_left_to_run_ends_on_the_line_with_status_1(self):
        cases = [
            ("e2e on FreeDOS", E2E, ["--dos", "freedos"], ["freedos"]),
            ("the demo on MS-DOS 4", DEMO, ["--dos", "msdos4"], ["msdos4"]),
            ("the bench on both", BENCH, ["--dos", "freedos", "--dos", "msdos4"], ["freedos", "msdos4"]),
            ("the references on MS-DOS 4", REF, ["--dos", "msdos4"], ["msdos4"]),
            ("the crash states", CRASH, [], ["msdos4", "freedos"]),
        ]
        for what, script, args, doses in cases:
            with self.subTest(what):
                run, lines = self.run_tool(script, *args)
                self.assertEqual(run.returncode, 1, lines)
                self.assertNotIn("Traceback", run.stderr)
                said = [self.expect_said_once(lines, dos) for dos in doses]
                self.assertEqual(lines, said)

    def test_crash_states_with_skip_missing_pass(self):
        """make test's e2e run has said where the floppies go; its crash states only point back."""
        run, lines = self.run_tool(CRASH, "--states", "sample", "--skip-missing")
        self.assertEqual(run.returncode, 0, lines)
        self.assertEqual(lines, ["msdos4: crash states skipped, no boot floppy (see above)",
                                 "freedos: crash states skipped, no boot floppy (see above)"])

    def test_e2e_goes_on_with_dosbox_and_counts_the_skipped_cases(self):
        run, lines = self.run_tool(E2E, "early/no winbootdir variable")
        self.assertEqual(run.returncode, 0, lines)
        self.assertNotIn("Traceback", run.stderr)
        self.assertEqual(lines, [self.expect_said_once(lines, "freedos"), self.expect_said_once(lines, "msdos4"),
                                 "PASS dosbox: early/no winbootdir variable",
                                 "dosbox: 1 passed, 0 failed",
                                 "freedos: 1 skipped, no boot floppy (see above)",
                                 "msdos4: 1 skipped, no boot floppy (see above)",
                                 "1 passed, 0 failed, 2 skipped"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
