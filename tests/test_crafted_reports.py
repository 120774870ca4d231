"""End-to-end tests of reports read back (--carry, --verify) that anyone may
have made: crafted workbooks through the real binary, under limits on its
memory and time, each a clear refusal; and the texts that the writer escapes
(control characters, literal "_xHHHH_") read back as they were."""

import os
import re
import resource
import struct
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

import workbook_reader as wr

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
# What a run may take at most: address space and processor seconds.
MEMORY_LIMIT = 1 << 30
CPU_SECONDS = 60

# A two-file report: the summary, its detail sheet and the record.
DETAIL_PART = "xl/worksheets/sheet2.xml"
RECORD_PART = "xl/worksheets/sheet3.xml"
SHARED_PART = "xl/sharedStrings.xml"


def limited():
    resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    resource.setrlimit(resource.RLIMIT_CPU, (CPU_SECONDS, CPU_SECONDS))
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))


def rows_added(part, rows):
    """A sheet part's text with `rows` (XML) put at the end of its sheetData."""
    def add(text):
        return text.replace("</sheetData>", rows + "</sheetData>", 1)
    return {part: add}


def recompressed(source, target, changes=None, dropped=(), extra=()):
    """`source`'s entries but `dropped` written to `target`, deflated, each
    text part passed through changes[name] if there is one; then `extra`:
    (name, bytes or a generator of bytes) entries, after the others, whatever
    their names."""
    changes = changes or {}
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
        for info in zin.infolist():
            if info.filename in dropped:
                continue
            data = zin.read(info)
            if info.filename in changes:
                data = changes[info.filename](data.decode()).encode()
            z.writestr(info.filename, data)
        for name, content in extra:
            info = zipfile.ZipInfo(name)
            info.compress_type = zipfile.ZIP_DEFLATED
            with z.open(info, "w", force_zip64=True) as out:
                if isinstance(content, bytes):
                    out.write(content)
                else:
                    for piece in content:
                        out.write(piece)


def with_entry_sharing_data(path, name, alias):
    """The zip at `path` with one more directory entry, `alias` (of the same
    length as `name`), for the very data of entry `name`: two parts, one
    stream of bytes, as zip bombs make them."""
    with open(path, "rb") as f:
        data = f.read()
    end = data.rindex(b"PK\x05\x06")
    count, size, offset = struct.unpack("<HII", data[end + 10:end + 20])
    directory = data[offset:offset + size]
    at = 0
    while at < len(directory):
        name_length, extra_length, comment_length = struct.unpack(
            "<HHH", directory[at + 28:at + 34])
        record_end = at + 46 + name_length + extra_length + comment_length
        if directory[at + 46:at + 46 + name_length] == name.encode():
            record = directory[at:record_end].replace(name.encode(), alias.encode(), 1)
            break
        at = record_end
    tail = struct.pack("<HHII", count + 1, count + 1, size + len(record), offset)
    data = (data[:offset + size] + record + data[end:end + 8] + tail + data[end + 20:])
    with open(path, "wb") as f:
        f.write(data)


class CraftedReportTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-crafted-")
        self.left = wr.write_file(self.dir, "L/a.txt", b"one\ntwo\nthree\n")
        self.right = wr.write_file(self.dir, "R/a.txt", b"one\nTWO\nthree\n")
        self.report = os.path.join(self.dir, "report.xlsx")
        result = wr.run([self.left, self.right, "-o", self.report], self.dir)
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_limited(self, *args):
        return subprocess.run([wr.BIN] + list(args), env=wr.environment(self.dir),
                              preexec_fn=limited, capture_output=True, timeout=300)

    def carry(self, old):
        out = os.path.join(self.dir, "new.xlsx")
        return self.run_limited(self.left, self.right, "-o", out, "--carry", old)

    def verify(self, report):
        return self.run_limited("--verify", report)

    def craft(self, name, changes=None, dropped=(), extra=()):
        path = os.path.join(self.dir, name)
        recompressed(self.report, path, changes, dropped, extra)
        self.assertLess(os.path.getsize(path), 4 << 20, name)
        return path

    def test_crafted_reports_are_refused_as_damaged_within_bounds(self):
        gib_string = (b"<si><t>",) + (b"a" * (1 << 20),) * 1024 + (b"</t></si>",)
        many_empty = (b"<si/>" * 1000000 for _ in range(100))

        def shared_added(pieces):
            # The report's cells are inline strings: a shared strings part
            # of the crafted strings only.
            yield ('<sst xmlns="%s">' % MAIN).encode()
            yield from pieces
            yield b"</sst>"

        huge_row = '<row r="4294967295"><c t="inlineStr"><is><t>x</t></is></c></row>'
        shared = (SHARED_PART,)
        # Each: what is changed, dropped and added, and the reason; --verify
        # reads the record sheet only, so a damaged detail sheet is --carry's.
        cases = [
            ("a detail sheet's row numbered 2^32 - 1", rows_added(DETAIL_PART, huge_row), (), (),
             "its part %s places a cell outside a sheet's 1,048,576 rows and 16,384 columns"
             % DETAIL_PART),
            ("a record sheet's row numbered 2^32 - 1", rows_added(RECORD_PART, huge_row), (), (),
             "places a cell outside a sheet's"),
            ("a record sheet's cell past column XFD",
             rows_added(RECORD_PART, '<row r="9"><c r="XFE9"><v>1</v></c></row>'), (), (),
             "places a cell outside a sheet's"),
            ("a shared string of 1 GiB", None, shared, [(SHARED_PART, shared_added(gib_string))],
             "holds more than 32,767 characters"),
            ("100 million empty shared strings", None, shared,
             [(SHARED_PART, shared_added(many_empty))],
             "its shared strings outnumber the cells that its sheets have room for"),
            ("a second record sheet entry, which other readers take", None, (),
             [(RECORD_PART, b"<worksheet><sheetData/></worksheet>")],
             "it holds two entries named " + RECORD_PART),
        ]
        for name, changes, dropped, extra, damage in cases:
            with self.subTest(name):
                path = self.craft("crafted.xlsx", changes, dropped, extra)
                if DETAIL_PART not in damage:
                    verified = self.verify(path)
                    self.assertEqual(verified.returncode, 2, verified.stderr)
                    self.assertEqual(verified.stdout, b"")
                    self.assertIn(("cannot verify %s: it is damaged: " % path).encode(),
                                  verified.stderr)
                    self.assertIn(damage.encode(), verified.stderr)
                carried = self.carry(path)
                self.assertEqual(carried.returncode, 1, carried.stderr)
                self.assertIn(("cannot carry the reviewers' marks of %s: it is damaged: " % path)
                              .encode(), carried.stderr)
                self.assertIn(damage.encode(), carried.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "new.xlsx")))

    def test_entries_that_share_their_data_are_damaged(self):
        path = self.craft("shared.xlsx")
        with_entry_sharing_data(path, RECORD_PART, "xl/worksheets/sheet9.xml")
        with zipfile.ZipFile(path) as z:
            entries = {info.filename: info.header_offset for info in z.infolist()}
        self.assertEqual(entries["xl/worksheets/sheet9.xml"], entries[RECORD_PART])
        verified = self.verify(path)
        self.assertEqual(verified.returncode, 2, verified.stderr)
        self.assertIn(b"it is damaged: its entries overlap", verified.stderr)
        carried = self.carry(path)
        self.assertEqual(carried.returncode, 1, carried.stderr)
        self.assertIn(b"it is damaged: its entries overlap", carried.stderr)

    def test_a_record_row_far_down_is_one_entry_and_empty_rows_none(self):
        far = os.path.join(self.dir, "gone.txt")
        cells = "".join('<c r="%s1048576" t="inlineStr"><is><t>%s</t></is></c>' % (col, text)
                        for col, text in (("A", "gone.txt"), ("B", far), ("G", far)))
        rows = '<row r="100"/><row r="5000"></row><row r="1048576">%s</row>' % cells
        path = self.craft("far.xlsx", rows_added(RECORD_PART, rows))
        verified = self.verify(path)
        self.assertEqual(verified.returncode, 1, verified.stderr)
        self.assertEqual(verified.stdout.decode().splitlines(),
                         ["vanished: gone.txt (left vanished, right vanished)"])


class EscapedTextsTest(unittest.TestCase):
    """Names and lines with characters that a cell stores as "_xHHHH_"."""

    NAMES = ["_x0041_.txt", "bell\a.txt", "esc\x1b[31m.txt", "cr\r.txt", "_x005F_.txt"]
    LINES = ["bell \a here", "esc \x1b[1m", "literal _x0041_ text", "_x005F_x0041_", "plain"]

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-escaped-")
        self.left = os.path.join(self.dir, "L")
        self.right = os.path.join(self.dir, "R")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def report(self, name, *args):
        out = os.path.join(self.dir, name)
        result = wr.run([self.left, self.right, "-o", out] + list(args), self.dir)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        return out

    def test_verify_finds_files_with_escaped_names_unchanged(self):
        for name in self.NAMES:
            wr.write_file(self.left, name, b"same\n")
            wr.write_file(self.right, name, b"other\n")
        report = self.report("names.xlsx")
        result = wr.run(["--verify", report], self.dir)
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        os.remove(os.path.join(self.left, "bell\a.txt"))
        result = wr.run(["--verify", report], self.dir)
        self.assertEqual(result.returncode, 1)
        (line,) = result.stdout.decode().splitlines()
        self.assertRegex(line, r"^vanished: .*bell\\x07\.txt \(left vanished\)$")

    def test_carry_keeps_the_marks_of_lines_with_escaped_characters(self):
        old_lines = "".join("%s\n" % line for line in self.LINES).encode()
        new_lines = "".join("%s!\n" % line for line in self.LINES).encode()
        wr.write_file(self.left, "a.txt", old_lines)
        wr.write_file(self.right, "a.txt", new_lines)
        old = self.report("old.xlsx")
        marked = os.path.join(self.dir, "marked.xlsx")
        count = mark_differences(old, marked, DETAIL_PART)
        self.assertEqual(count, len(self.LINES))
        new = self.report("new.xlsx", "--carry", marked)
        ws = wr.load(new)["sh001"]
        carried = {}
        for row in range(3, ws.max_row + 1):
            if ws.cell(row, 4).value == "x":
                carried[row] = ws.cell(row, 2).value
        self.assertEqual(carried, {row: "ok %d" % row for row in carried})
        self.assertEqual(len(carried), count)


def mark_differences(source, target, part):
    """`source` with "ok N" typed into column B of each row N of `part` marked
    "x" in column D, written to `target`; the number of rows marked."""
    ET.register_namespace("", MAIN)
    with zipfile.ZipFile(source) as z:
        root = ET.fromstring(z.read(part))
    count = 0
    for row in root.iter("{%s}row" % MAIN):
        cells = {re.sub(r"\d+", "", c.get("r", "")): c for c in row}
        mark = cells.get("D")
        if mark is None or "".join(mark.itertext()) != "x":
            continue
        number = row.get("r")
        cell = ET.Element("{%s}c" % MAIN, {"r": "B" + number, "t": "inlineStr"})
        ET.SubElement(ET.SubElement(cell, "{%s}is" % MAIN), "{%s}t" % MAIN).text = "ok " + number
        row.insert(1, cell)
        count += 1
    recompressed(source, target, {part: lambda _: ET.tostring(root, encoding="unicode")})
    return count


if __name__ == "__main__":
    unittest.main()
