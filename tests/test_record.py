"""End-to-end tests of the record sheet ("files") that closes every report and
of --verify, which checks a report's record against the files as they are
now: through the real binary, read back with openpyxl, re-saved by
LibreOffice."""

import ctypes
import datetime
import hashlib
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import unittest

import openpyxl

import workbook_reader as wr

MISSING = "存在しない"
COLUMNS = ["entry", "left_path", "left_size", "left_modified", "left_sha256", "left_note",
           "right_path", "right_size", "right_modified", "right_sha256", "right_note"]


def utc(seconds):
    return datetime.datetime.fromtimestamp(int(seconds), datetime.timezone.utc).strftime(
        "%Y-%m-%dT%H:%M:%SZ")


def sha256sum(path):
    """The digest as the coreutils tool prints it."""
    out = subprocess.run(["sha256sum", path], check=True, capture_output=True).stdout
    return out.split()[0].decode()


class OpenWatch:
    """Counts the times a file is opened or read, through inotify."""
    IN_ACCESS, IN_OPEN = 0x01, 0x20

    def __init__(self, path):
        libc = ctypes.CDLL(None, use_errno=True)
        self.fd = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        assert self.fd >= 0, os.strerror(ctypes.get_errno())
        watch = libc.inotify_add_watch(self.fd, os.fsencode(path), self.IN_ACCESS | self.IN_OPEN)
        assert watch >= 0, os.strerror(ctypes.get_errno())

    def events(self):
        count = 0
        while True:
            try:
                data = os.read(self.fd, 4096)
            except BlockingIOError:
                return count
            at = 0
            while at < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, at)
                at += 16 + length
                count += 1

    def close(self):
        os.close(self.fd)


def read_record(path):
    ws = openpyxl.load_workbook(path)["files"]
    rows = [list(r) for r in ws.iter_rows(values_only=True)]
    labels = {row[0]: row[1] for row in rows[:5]}
    assert rows[6] == COLUMNS, rows[6]
    return labels, [dict(zip(COLUMNS, row)) for row in rows[7:]]


class RecordTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-record-")
        self.left = os.path.join(self.dir, "L")
        self.right = os.path.join(self.dir, "R")
        wr.write_file(self.left, "a.txt", b"one\ntwo\n")
        wr.write_file(self.right, "a.txt", b"one\nTWO\n")
        wr.write_file(self.left, "same.txt", b"same\n")
        wr.write_file(self.right, "same.txt", b"same\n")
        wr.write_file(self.left, "sub/bin", b"\x00\x01\x02")
        wr.write_file(self.right, "sub/bin", b"\x00\x01\x03\x04")
        # Binary pairs of one size that differ: in the first chunk read and
        # near the end of a file longer than one chunk.
        wr.write_file(self.left, "sub/flip.bin", b"\x00" + b"a" * 10)
        wr.write_file(self.right, "sub/flip.bin", b"\x00" + b"b" * 10)
        wr.write_file(self.left, "sub/big.bin", b"\x00" * 300000 + b"L")
        wr.write_file(self.right, "sub/big.bin", b"\x00" * 300000 + b"R")
        wr.write_file(self.left, "left-only.txt", b"only left\n")
        os.mkdir(os.path.join(self.right, "right-only-folder"))
        self.report = os.path.join(self.dir, "r.xlsx")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def make_report(self, *args, cwd=None):
        result = wr.run(list(args) + ["-o", self.report], self.dir, cwd=cwd)
        self.assertEqual(result.returncode, 0, result.stderr)

    def verify(self, *args):
        result = wr.run(["--verify"] + list(args), self.dir)
        return result.returncode, result.stdout.decode(), result.stderr.decode()

    def test_record_lists_every_entry_with_its_facts(self):
        # Relative paths given from the trees' parent are recorded absolute.
        self.make_report("-b", "L", "R", cwd=self.dir)
        wb = openpyxl.load_workbook(self.report)
        self.assertEqual(wb.sheetnames[-1], "files")
        labels, entries = read_record(self.report)
        self.assertEqual(labels["left_root"], self.left)
        self.assertEqual(labels["right_root"], self.right)
        self.assertEqual(labels["version"], "vantrel 1.05")
        self.assertEqual(labels["options"], "--ignore-space-change")
        run_time = datetime.datetime.strptime(labels["run_time"], "%Y-%m-%dT%H:%M:%SZ")
        now = datetime.datetime.utcnow()
        self.assertLess(abs((now - run_time).total_seconds()), 120)
        # The summary's rows, in their order, from row 22.
        summary = wb["vantrel"]
        shown = [summary.cell(row, 4).value if summary.cell(row, 4).value != MISSING
                 else summary.cell(row, 5).value for row in range(22, 22 + len(entries))]
        self.assertEqual([e["entry"] for e in entries], shown)
        names = ["a.txt", "left-only.txt", "right-only-folder", "same.txt", "sub/big.bin",
                 "sub/bin", "sub/flip.bin"]
        self.assertEqual([e["entry"] for e in entries], ["L/" + n if n != "right-only-folder"
                                                         else "R/" + n for n in names])
        for name, entry in zip(names, entries):
            for side, root in (("left", self.left), ("right", self.right)):
                path = os.path.join(root, name)
                self.assertEqual(entry[side + "_path"], path)
                if os.path.isfile(path):
                    st = os.stat(path)
                    self.assertEqual(entry[side + "_sha256"], sha256sum(path), path)
                    self.assertEqual(entry[side + "_size"], st.st_size, path)
                    self.assertEqual(entry[side + "_modified"], utc(st.st_mtime), path)
                    self.assertIsNone(entry[side + "_note"], path)
                else:
                    why = "folder" if os.path.isdir(path) else MISSING
                    self.assertEqual(entry[side + "_note"], why, path)
                    for column in ("_size", "_modified", "_sha256"):
                        self.assertIsNone(entry[side + column], path)

    def test_two_files_and_no_options(self):
        self.make_report(os.path.join("L", "a.txt"), os.path.join("R", "same.txt"),
                         cwd=self.dir)
        labels, entries = read_record(self.report)
        self.assertEqual(labels["options"], "(none)")
        self.assertEqual(labels["left_root"], os.path.join(self.left, "a.txt"))
        (entry,) = entries
        self.assertEqual(entry["entry"], "a.txt")
        self.assertEqual(entry["right_sha256"], sha256sum(os.path.join(self.right, "same.txt")))

    def test_verify(self):
        self.make_report(self.left, self.right)
        self.assertEqual(self.verify(self.report), (0, "", ""))
        # Each change alone, then undone: what --verify prints and its status.
        cases = [
            ("one byte changed", lambda: wr.write_file(self.left, "same.txt", b"samE\n"),
             f"changed: {self.left}/same.txt (left changed)\n"),
            ("file removed", lambda: os.remove(os.path.join(self.right, "sub", "bin")),
             f"vanished: {self.left}/sub/bin (right vanished)\n"),
            ("file added where the record had none",
             lambda: wr.write_file(self.right, "left-only.txt", b"new\n"),
             f"appeared: {self.left}/left-only.txt (right appeared)\n"),
        ]
        for name, change, expected in cases:
            with self.subTest(name):
                backup = self.dir + "-backup"
                shutil.copytree(self.dir, backup, symlinks=True)
                try:
                    change()
                    self.assertEqual(self.verify(self.report), (1, expected, ""))
                finally:
                    shutil.rmtree(self.dir)
                    shutil.move(backup, self.dir)
        self.assertEqual(self.verify(self.report), (0, "", ""))

    def test_verify_does_not_read_a_file_of_another_size(self):
        self.make_report(self.left, self.right)
        grown = wr.write_file(self.left, "same.txt", b"same, and more\n")
        edited = wr.write_file(self.right, "same.txt", b"SAME\n")  # the recorded size
        watches = [OpenWatch(grown), OpenWatch(edited)]
        try:
            self.assertEqual(self.verify(self.report),
                             (1, f"changed: {self.left}/same.txt (left changed, right changed)\n",
                              ""))
            opened_grown, opened_edited = (w.events() for w in watches)
        finally:
            for w in watches:
                w.close()
        self.assertEqual(opened_grown, 0)
        self.assertGreater(opened_edited, 0)  # read for its digest, so the watch sees reads

    def test_a_file_appended_to_while_it_is_compared(self):
        # A text file appended to all through the report: the record's size,
        # time and digest come from the one open file that was compared, so
        # the digest is that of the file's first `size` bytes; when the file
        # grew while it was read, the record and the summary row say so.
        changed = "比較中に変更されました"
        growing = wr.write_file(self.dir, "growing.txt",
                                b"".join(b"%05d " % i + b"x" * 8000 + b"\n" for i in range(1000)))
        other = wr.write_file(self.dir, "other.txt", b"00000\n")
        stop = threading.Event()

        def append():
            with open(growing, "ab", buffering=0) as f:
                while not stop.is_set():
                    f.write(b"appended line\n")
                    time.sleep(0.0002)

        seen_changed = False
        for attempt in range(5):
            stop.clear()
            appender = threading.Thread(target=append)
            appender.start()
            try:
                self.make_report(growing, other)
            finally:
                stop.set()
                appender.join()
            _, (entry,) = read_record(self.report)
            with open(growing, "rb") as f:
                data = f.read()
            size = entry["left_size"]
            self.assertLessEqual(size, len(data))
            self.assertEqual(entry["left_sha256"], hashlib.sha256(data[:size]).hexdigest())
            self.assertIsNone(entry["right_note"])
            note = openpyxl.load_workbook(self.report)["vantrel"]["L22"].value
            if entry["left_note"] is None:
                self.assertIsNone(note)
                continue
            self.assertEqual(entry["left_note"], changed)
            # After the sheet's own note, if the read ended inside a line.
            self.assertTrue(note.endswith(changed + " (L)"), note)
            self.assertIn("w, Changed while it was compared: " + growing, wr.messages(self.dir))
            seen_changed = True
            break
        self.assertTrue(seen_changed, "no append fell within the read in %d runs" % (attempt + 1))

    def test_verify_trees_moved(self):
        self.make_report(self.left, self.right)
        moved = os.path.join(self.dir, "moved")
        os.mkdir(moved)
        report = shutil.copy(self.report, os.path.join(moved, "r.xlsx"))
        os.rename(self.left, os.path.join(moved, "old"))
        os.rename(self.right, os.path.join(moved, "new"))
        status, out, _ = self.verify(report)
        self.assertEqual(status, 1)
        self.assertIn(f"vanished: {self.left}/a.txt (left vanished, right vanished)\n", out)
        self.assertEqual(self.verify(report, os.path.join(moved, "old"),
                                     os.path.join(moved, "new")), (0, "", ""))
        wr.write_file(os.path.join(moved, "new"), "a.txt", b"changed\n")
        self.assertEqual(self.verify(report, os.path.join(moved, "old"),
                                     os.path.join(moved, "new")),
                         (1, f"changed: {self.left}/a.txt (right changed)\n", ""))
        # A folder given that is not there: one line, not an entry each.
        missing = os.path.join(moved, "missing")
        self.assertEqual(self.verify(report, os.path.join(moved, "old"), missing),
                         (1, "", f"vantrel: cannot verify {report}: {missing}: No such file or "
                                 "folder\n"))

    def test_verify_reads_reports_saved_by_other_programs(self):
        self.make_report(self.left, self.right)
        office = wr.LibreOffice()
        try:
            (resaved,) = office.recompute([self.report])
            with open(resaved, "rb") as f:
                self.assertNotIn(b"inlineStr", f.read())
            self.assertEqual(self.verify(resaved), (0, "", ""))
            wr.write_file(self.left, "a.txt", b"edited after the review\n")
            self.assertEqual(self.verify(resaved), (1, f"changed: {self.left}/a.txt (left changed)\n", ""))
        finally:
            office.close()
        # A reviewer's remarks added with openpyxl: the record still reads.
        wb = openpyxl.load_workbook(self.report)
        wb["vantrel"]["B3"] = "reviewed"
        wb["files"]["L1"] = "a remark beside the record"
        edited = os.path.join(self.dir, "edited.xlsx")
        wb.save(edited)
        self.assertEqual(self.verify(edited), (1, f"changed: {self.left}/a.txt (left changed)\n", ""))

    def test_no_record_is_a_usage_error(self):
        plain = os.path.join(self.dir, "plain.xlsx")
        wb = openpyxl.Workbook()
        wb.active["A1"] = "no record here"
        wb.save(plain)
        for report in (plain, os.path.join(self.dir, "L", "a.txt"),
                       os.path.join(self.dir, "missing.xlsx")):
            with self.subTest(report):
                status, out, err = self.verify(report)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(report, err)
        status, _, err = self.verify(plain, self.left)
        self.assertEqual(status, 2)
        self.assertIn("Try 'vantrel --help'.", err)


if __name__ == "__main__":
    unittest.main()
