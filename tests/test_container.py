"""End-to-end tests of the workbook as a file: the zip container's headers
(Zip64 fields only where an entry needs them, local and central headers that
agree) and the summary's formulas stored with the values they have, as a
reader that does not recalculate shows them, equal to LibreOffice's."""

import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile

import openpyxl

import workbook_reader as wr
import zip_entries

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
SAMPLE_PAIRS = [("settings_old.txt", "settings_new.txt"),
                ("user_guide.txt", "user_guide_edited.txt"),
                ("minutes_cp932.txt", "minutes_eucjp.txt")]
FIRST_TABLE_ROW = 22
FORMULA_COLUMNS = "GHJK"


def example(name):
    with open(os.path.join(EXAMPLES, name), "rb") as f:
        return f.read()


def table_values(path, data_only):
    """{cell: value} of columns G, H, J and K of every summary table row."""
    wb = openpyxl.load_workbook(path, data_only=data_only)
    ws = wb.worksheets[0]
    values = {}
    row = FIRST_TABLE_ROW
    while ws.cell(row, 3).value is not None:
        for column in FORMULA_COLUMNS:
            values["%s%d" % (column, row)] = ws["%s%d" % (column, row)].value
        row += 1
    return values


def formula_cells(path):
    """{cell: (t attribute, formula, stored value)} of the summary sheet's
    formula cells, as its XML holds them."""
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    cells = {}
    for c in root.iter(wr.MAIN_NS + "c"):
        f = c.find(wr.MAIN_NS + "f")
        if f is not None:
            cells[c.get("r")] = (c.get("t"), f.text, c.findtext(wr.MAIN_NS + "v"))
    return cells


def with_stale_values(path, out):
    """A copy of the report at `path` whose summary formulas store wrong
    values: a reader that shows them has not recalculated."""
    def stale(match):
        value = "999999" if match.group(2).isdigit() else "stale"
        return match.group(1) + "<v>" + value + "</v>"

    with zipfile.ZipFile(path) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename == "xl/worksheets/sheet1.xml":
                data = re.sub(r"(</f>)<v>([^<]*)</v>", stale, data.decode("utf-8")).encode("utf-8")
            dst.writestr(info, data)
    return out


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

    def carried_report(self):
        """A report that carries an earlier review: every difference of the
        first sheet marked in both check columns, the second's in check1 only,
        the third's not at all."""
        left, right = os.path.join(self.dir, "CL"), os.path.join(self.dir, "CR")
        for number, (old, new) in enumerate(SAMPLE_PAIRS):
            wr.write_file(left, "%d.txt" % number, example(old))
            wr.write_file(right, "%d.txt" % number, example(new))
        earlier = self.report("earlier.xlsx", left, right)
        wb = openpyxl.load_workbook(earlier)
        for sheet, columns in zip(wb.worksheets[1:4], [(2, 3), (2,), ()]):
            for row in range(3, sheet.max_row + 1):
                if sheet.cell(row, 4).value == "x":
                    for column in columns:
                        sheet.cell(row, column).value = "checked"
        wb.save(earlier)
        return self.report("carried.xlsx", left, right, "--carry", earlier)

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

    def test_the_summary_formulas_carry_the_values_that_recalculation_gives(self):
        reports = self.sample_reports() + [self.folder_report(), self.carried_report()]
        stale = with_stale_values(reports[0], os.path.join(self.dir, "stale.xlsx"))
        office = wr.LibreOffice()
        try:
            recomputed = office.recompute(reports + [stale])
            # LibreOffice computed the values itself: the stale ones are gone.
            self.assertIn("stale", table_values(stale, data_only=True).values())
            self.assertEqual(table_values(recomputed[-1], data_only=True),
                             table_values(reports[0], data_only=True))
            seen = set()
            for path, again in zip(reports, recomputed):
                stored = table_values(path, data_only=True)
                self.assertEqual(stored, table_values(again, data_only=True), path)
                self.assertNotIn(None, stored.values(), path)
                seen.update(v for v in stored.values() if isinstance(v, str))
                # Each formula cell holds a value of the formula's kind: texts
                # as a string result (t="str"), counts as numbers.
                for cell, (kind, formula, value) in formula_cells(path).items():
                    self.assertTrue(value, (path, cell, formula))
                    self.assertEqual(kind, None if cell[0] == "H" else "str", (path, cell))
            # The reports hold every outcome, so that none is compared vacuously.
            self.assertTrue({"あり", "なし", "OK", "NG", "-"} <= seen, seen)
        finally:
            office.close()


if __name__ == "__main__":
    unittest.main()
