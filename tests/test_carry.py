"""End-to-end tests of --carry: the reviewers' marks of an earlier report
carried into the new one, through the real binary, marks typed and read back
with openpyxl, the earlier report also re-saved by LibreOffice."""

import hashlib
import os
import shutil
import tempfile
import unittest

import openpyxl

import workbook_reader as wr

CARRIED_FILL = "FFDDEBF7"
# Columns B, C, E and F: the reviewers'.
MARKS = (2, 3, 5, 6)


def differing_rows(ws):
    """(row, left text, right text) of each "x" row, a side without a line as None."""
    out = []
    for row in range(3, ws.max_row + 1):
        if ws.cell(row, 4).value != "x":
            continue
        side = lambda col: None if ws.cell(row, col).value is None else (
            ws.cell(row, col + 1).value or "")
        out.append((row, side(8), side(10)))
    return out


def marks_of(ws, row):
    return [ws.cell(row, col).value for col in MARKS]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


class CarryTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-carry-")
        self.left = os.path.join(self.dir, "L")
        self.right = os.path.join(self.dir, "R")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def run_tool(self, *args):
        return wr.run(list(args), self.dir)

    def report(self, name, *args):
        out = os.path.join(self.dir, name)
        result = self.run_tool(self.left, self.right, "-o", out, *args)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        return out

    def mark_every_difference(self, path):
        """Types marks into every differing row of every detail sheet, as a
        reviewer would: a word, a number, a reason naming the row's texts."""
        wb = openpyxl.load_workbook(path)
        for ws in wb.worksheets[1:-1]:
            for row, left, right in differing_rows(ws):
                ws.cell(row, 2).value = "ok"
                ws.cell(row, 3).value = 7
                ws.cell(row, 5).value = "%s→%s" % (left, right)
        wb.save(path)

    def test_a_fix_cycle_carries_the_marks_of_unchanged_differences(self):
        wr.write_file(self.left, "a.txt", b"one\ntwo\nthree\nsame\nfour\nx\nx\n")
        wr.write_file(self.right, "a.txt", b"one\nTWO\nthree\nsame\nFOUR\ny\ny\n")
        wr.write_file(self.left, "sub/b.txt", b"keep\nold\n")
        wr.write_file(self.right, "sub/b.txt", b"keep\nnew\n")
        wr.write_file(self.left, "renamed.txt", b"p\nq\n")
        wr.write_file(self.right, "renamed.txt", b"p\nQ\n")
        old = self.report("old.xlsx")
        self.mark_every_difference(old)
        # The reviewers also sorted the summary table, renamed a sheet and
        # added one of their own: none of that moves a mark.
        wb = openpyxl.load_workbook(old)
        ws = wb["vantrel"]
        rows = [[ws.cell(r, c).value for c in range(3, 12)] for r in range(22, 25)]
        for r, values in zip(range(22, 25), reversed(rows)):
            for c, value in zip(range(3, 12), values):
                ws.cell(r, c).value = value
        wb["sh001"].title = "first file"
        notes = wb.create_sheet("notes", 1)
        notes["I1"] = ws.cell(22, 4).value
        notes["D3"] = "x"
        wb.save(old)
        before = digest(old)

        # The fix: FOUR changed again, one repeated pair removed, a new
        # difference, renamed.txt renamed on both sides.
        wr.write_file(self.right, "a.txt", b"one\nTWO\nthree\nsame\nFIVE\ny\nnew line\n")
        wr.write_file(self.left, "a.txt", b"one\ntwo\nthree\nsame\nfour\nx\n")
        for side in (self.left, self.right):
            os.rename(os.path.join(side, "renamed.txt"), os.path.join(side, "other.txt"))
        new = self.report("new.xlsx", "--carry", old)
        self.assertEqual(digest(old), before, "the earlier report is only read")

        wb = openpyxl.load_workbook(new)
        sheets = {wb["vantrel"].cell(r, 4).value.replace(self.left + "/", "", 1):
                  wb[wb["vantrel"].cell(r, 3).value]
                  for r in range(22, 25)}
        carried, fresh = 0, 0
        expected = {
            # (sheet, left, right): the marks, or None for a row to review
            ("a.txt", "two", "TWO"): ["ok", 7, "two→TWO", None],
            ("a.txt", "four", "FIVE"): None,
            # Two old "x"/"y" rows, one new: paired once, in order.
            ("a.txt", "x", "y"): ["ok", 7, "x→y", None],
            ("a.txt", None, "new line"): None,
            ("sub/b.txt", "old", "new"): ["ok", 7, "old→new", None],
            ("other.txt", "q", "Q"): None,
        }
        seen = {}
        for name, ws in sheets.items():
            for row, left, right in differing_rows(ws):
                marks = marks_of(ws, row)
                seen[(name, left, right)] = marks if any(marks) else None
                if any(marks):
                    carried += 1
                    for col in MARKS[:3]:
                        cell = ws.cell(row, col)
                        self.assertTrue(cell.font.i, (name, row, col))
                        self.assertEqual(cell.fill.fgColor.rgb, CARRIED_FILL)
                else:
                    fresh += 1
        self.assertEqual(seen, expected)
        self.assertEqual(wb["vantrel"]["C20"].value,
                         "前回の報告から記入を引き継いだ差分行：%d 行　確認が必要な差分行：%d 行"
                         "　（引き継ぎ元：%s）" % (carried, fresh, old))
        self.assertEqual((carried, fresh), (3, 3))
        notes = [wb["vantrel"].cell(r, 2).value or "" for r in range(20, 40)]
        self.assertTrue(any("青の斜体" in n for n in notes), notes)
        # The sign-off box is not carried, and a new report without --carry
        # says nothing of carrying.
        self.assertIsNone(wb["vantrel"]["J3"].value)
        plain = openpyxl.load_workbook(self.report("plain.xlsx"))
        self.assertIsNone(plain["vantrel"]["C20"].value)

    def test_two_files_and_an_earlier_report_saved_by_libreoffice(self):
        left = wr.write_file(self.dir, "old_name.txt", b"a\tb\nsame\nc\n")
        right = wr.write_file(self.dir, "new_name.txt", b"a  b!\nsame\nC\n")
        old = os.path.join(self.dir, "old.xlsx")
        self.assertEqual(self.run_tool(left, right, "-o", old).returncode, 0)
        self.mark_every_difference(old)
        office = wr.LibreOffice()
        try:
            (saved_by_office,) = office.recompute([old])
            resaved = shutil.copy(saved_by_office, os.path.join(self.dir, "resaved.xlsx"))
        finally:
            office.close()
        with open(resaved, "rb") as f:
            self.assertNotIn(b"inlineStr", f.read())
        # Two files are one entry whatever their names.
        other = wr.write_file(self.dir, "third.txt", b"a\tb\nsame\nc\n")
        new = os.path.join(self.dir, "new.xlsx")
        result = self.run_tool(other, right, "--carry", resaved, "-o", new)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        ws = openpyxl.load_workbook(new)["sh001"]
        # The tab shows as two blanks, in the old sheet as in the new.
        self.assertEqual([marks_of(ws, row) for row, _, _ in differing_rows(ws)],
                         [["ok", 7, "a  b→a  b!", None], ["ok", 7, "c→C", None]])

    def test_unusable_earlier_reports_make_no_report(self):
        wr.write_file(self.left, "a.txt", b"one\n")
        wr.write_file(self.right, "a.txt", b"two\n")
        good = self.report("good.xlsx")
        foreign = os.path.join(self.dir, "foreign.xlsx")
        wb = openpyxl.Workbook()
        wb.active["A1"] = "some other workbook"
        wb.save(foreign)
        damaged = os.path.join(self.dir, "damaged.xlsx")
        with open(good, "rb") as f:
            data = f.read()
        with open(damaged, "wb") as f:
            f.write(data[: len(data) // 2])
        no_record = os.path.join(self.dir, "no_record.xlsx")
        wb = openpyxl.load_workbook(good)
        del wb["files"]
        wb.save(no_record)
        cases = [
            (foreign, "it is not a report of vantrel"),
            (damaged, "it is not a workbook that can be read"),
            (no_record, 'it has no record sheet "files"'),
            (os.path.join(self.dir, "missing.xlsx"), "no such file"),
            (self.left, "it is not a regular file"),
        ]
        for old, why in cases:
            with self.subTest(old=os.path.basename(old)):
                out = os.path.join(self.dir, "out.xlsx")
                result = self.run_tool(self.left, self.right, "--carry", old, "-o", out)
                self.assertEqual(result.returncode, 1)
                self.assertIn("cannot carry the reviewers' marks of %s: %s" % (old, why),
                              result.stderr.decode())
                self.assertFalse(os.path.exists(out))
        # The new report may not replace the one it carries from.
        before = digest(good)
        result = self.run_tool(self.left, self.right, "--carry", good, "-o", good)
        self.assertEqual(result.returncode, 1)
        self.assertIn("it is the earlier report whose marks are carried", result.stderr.decode())
        self.assertEqual(digest(good), before)
        # --carry needs two paths and no --verify.
        for args in (["--carry", good, self.left], ["--verify", good, "--carry", good]):
            self.assertEqual(self.run_tool(*args).returncode, 2, args)


if __name__ == "__main__":
    unittest.main()
