"""What a strict reader such as Excel would refuse: reports with every
option that adds rows, sheets or notes (files on one side only, renamed
pairs, chosen encodings, moved blocks, ignored lines, a carried review, the
git mode's defaults) checked part by part against the ECMA-376 schemas and
the package rules (tests/ooxml/validate.py)."""

import os
import subprocess
import unittest

import workbook_reader as wr
from test_git import make_repository

VALIDATE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "ooxml", "validate.py")


class SchemaTest(wr.OwnFolder, unittest.TestCase):
    prefix = "vantrel-e2e-schema-"

    def valid(self, report):
        result = subprocess.run(["/usr/bin/python3", VALIDATE, report], capture_output=True,
                                timeout=300)
        self.assertEqual(result.returncode, 0, result.stdout.decode() + result.stderr.decode())

    def run_ok(self, args, cwd=None):
        result = wr.run(args, self.tmp, cwd=cwd)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_reports_with_the_newer_options(self):
        left, right = os.path.join(self.dir, "L"), os.path.join(self.dir, "R")
        lines = b"".join(b"line %d of the text\n" % i for i in range(1, 21))
        for side, files in (("L", {"gone.txt": b"old\n", "docs/a.txt": lines,
                                   "latin.txt": b"Stra\xdfe\n", "moved.c": lines}),
                            ("R", {"new/b.txt": b"\n".join([b"added"] * 3) + b"\n",
                                   "new/pic.bin": b"\0\1\2", "docs2/a2.txt": lines[:-40] + b"x\n",
                                   "latin.txt": b"Stra\xdfe m\xe4\xdfig\n",
                                   "moved.c": lines[200:] + lines[:200]})):
            for name, data in files.items():
                wr.write_file(left if side == "L" else right, name, data)
        first = os.path.join(self.dir, "first.xlsx")
        options = ["-N", "-M", "--encoding=iso-8859-1,utf-8", "--moves", "-b", "-I", "^# gen"]
        self.run_ok(options + [left, right, "-o", first])
        self.valid(first)
        # A review carried into the next report.
        book = wr.load(first)
        for title in book.sheetnames[1:-1]:
            book[title]["B3"] = "ok"
        marked = os.path.join(self.dir, "marked.xlsx")
        book.save(marked)
        again = os.path.join(self.dir, "again.xlsx")
        self.run_ok(options + [left, right, "-o", again, "--carry", marked])
        self.valid(again)

    def test_git_reports_with_their_defaults(self):
        repo = os.path.join(self.dir, "repo")
        make_repository(repo)
        out = os.path.join(self.dir, "git.xlsx")
        result = subprocess.run([wr.BIN, "--git", "v1", "v2", "-o", out], cwd=repo,
                                env=wr.environment(self.tmp), capture_output=True, timeout=300)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.valid(out)


if __name__ == "__main__":
    unittest.main()
