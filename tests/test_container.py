"""End-to-end tests of the workbook as a file: the zip container's headers
(Zip64 fields only where an entry needs them, local and central headers that
agree)."""

import os
import shutil
import subprocess
import tempfile
import unittest

import workbook_reader as wr
import zip_entries

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
SAMPLE_PAIRS = [("settings_old.txt", "settings_new.txt"),
                ("user_guide.txt", "user_guide_edited.txt"),
                ("minutes_cp932.txt", "minutes_eucjp.txt")]


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


class ContainerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-container-")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def report(self, name, *args, prefix=()):
        out = os.path.join(self.dir, name)
        result = subprocess.run(list(prefix) + [wr.BIN] + list(args) + ["-o", out],
                                env=wr.environment(self.dir), capture_output=True, timeout=600)
        self.assertEqual((result.returncode, result.stderr), (0, b""), name)
        return out

    def sample_reports(self):
        reports = []
        for number, (left, right) in enumerate(SAMPLE_PAIRS):
            reports.append(self.report("sample%d.xlsx" % number, os.path.join(EXAMPLES, left),
                                       os.path.join(EXAMPLES, right)))
        return reports

    def folder_report(self):
        """Two trees: changed, equal, one-sided and binary files, in folders."""
        left, right = os.path.join(self.dir, "L"), os.path.join(self.dir, "R")
        for number, (old, new) in enumerate(SAMPLE_PAIRS):
            wr.write_file(left, "docs/%d.txt" % number, example(old))
            wr.write_file(right, "docs/%d.txt" % number, example(new))
        wr.write_file(left, "same.txt", b"one\ntwo\n")
        wr.write_file(right, "same.txt", b"one\ntwo\n")
        wr.write_file(left, "only_left.txt", b"gone\n")
        wr.write_file(right, "sub/only_right.txt", b"new\n")
        wr.write_file(left, "data.bin", b"\0\1\2")
        wr.write_file(right, "data.bin", b"\0\1\3")
        return self.report("folders.xlsx", left, right)

    def test_every_entry_has_headers_that_agree_and_no_zip64_it_does_not_need(self):
        reports = self.sample_reports() + [self.folder_report()]
        # On one processor the library writes the sheets' parts itself.
        reports.append(self.report("one_thread.xlsx", os.path.join(EXAMPLES, "user_guide.txt"),
                                   os.path.join(EXAMPLES, "user_guide_edited.txt"),
                                   prefix=("taskset", "-c", "0")))
        for path in reports:
            entries, _, _ = zip_entries.read_entries(path)
            self.assertGreater(len(entries), 8, path)
            self.assertEqual(zip_entries.problems(path), [], path)
            for entry in entries:
                self.assertEqual((entry.local_version, entry.version), (20, 20), entry.name)
                self.assertNotIn(zip_entries.ZIP64_FIELD, entry.local_extra, entry.name)
                self.assertNotIn(zip_entries.ZIP64_FIELD, entry.central_extra, entry.name)


if __name__ == "__main__":
    unittest.main()
