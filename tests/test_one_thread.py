"""End-to-end test of the one-thread paths: the same reports made on one
processor (taskset, so the program finds one and runs every step on its main
thread) and on all the processors it may use, compared part by part with the
run's time masked. Workers change when the work is done, never what the
report holds."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

import workbook_reader as wr

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "bench", "same_parts"))
import compare  # noqa: E402  (the benchmarks' part-by-part comparison)

EX = os.path.join(ROOT, "examples")


def make_trees(base):
    """Two trees that give every worker its work: folders in folders, many
    small differing text files side by side (compared ahead), and one pair
    whose detail sheet is over 16 MiB (checked in pieces)."""
    for side in ("L", "R"):
        for folder in range(3):
            for number in range(12):
                lines = "".join("line %d of %d/%d%s\n" % (i, folder, number,
                                                          side if i % 11 == 0 else "")
                                for i in range(150))
                wr.write_file(base, "%s/f%d/sub/t%02d.txt" % (side, folder, number),
                              lines.encode())
            wr.write_file(base, "%s/f%d/same.txt" % (side, folder), b"same\n")
        big = "".join("%07d %s\n" % (i, "text " * 8 + (side if i % 40 == 0 else ""))
                      for i in range(70000))
        wr.write_file(base, "%s/big.txt" % side, big.encode())


class OneThreadTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.tmp)

    def report(self, name, args, one_processor):
        out = os.path.join(self.tmp, ("one-" if one_processor else "all-") + name + ".xlsx")
        command = ([shutil.which("taskset"), "-c", str(min(os.sched_getaffinity(0)))]
                   if one_processor else [])
        result = subprocess.run(command + [wr.BIN] + args + ["-o", out],
                                env=wr.environment(self.tmp), capture_output=True, timeout=600)
        self.assertEqual(result.returncode, 0, result.stderr.decode(errors="replace"))
        return out

    def assert_same_reports(self, name, args):
        with self.subTest(name):
            one = self.report(name, args, True)
            every = self.report(name, args, False)
            self.assertEqual(compare.main(one, every), 0, name)

    def test_reports_are_the_same_on_one_processor(self):
        make_trees(self.tmp)
        earlier = self.report("earlier", [os.path.join(EX, "user_guide.txt"),
                                          os.path.join(EX, "user_guide_edited.txt")], False)
        cases = [
            ("settings", [os.path.join(EX, "settings_old.txt"),
                          os.path.join(EX, "settings_new.txt")]),
            ("settings -w -B -i", ["-w", "-B", "-i", os.path.join(EX, "settings_old.txt"),
                                   os.path.join(EX, "settings_new.txt")]),
            ("minutes", [os.path.join(EX, "minutes_cp932.txt"),
                         os.path.join(EX, "minutes_eucjp.txt")]),
            ("marks carried", ["--carry", earlier, os.path.join(EX, "user_guide.txt"),
                               os.path.join(EX, "user_guide_edited.txt")]),
            ("source folders with -x", ["-x", "*.png", os.path.join(ROOT, "xlsx"),
                                        os.path.join(ROOT, "report")]),
            ("generated trees", [os.path.join(self.tmp, "L"), os.path.join(self.tmp, "R")]),
        ]
        for name, args in cases:
            self.assert_same_reports(name, args)
        # The large sheet really took the path that checks it in pieces.
        with zipfile.ZipFile(os.path.join(self.tmp, "all-generated trees.xlsx")) as z:
            largest = max(info.file_size for info in z.infolist())
        self.assertGreater(largest, 16 << 20)


if __name__ == "__main__":
    unittest.main()
