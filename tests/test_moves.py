"""End-to-end tests of --moves through the real binary: the notes in column M
of the rows of moved blocks, the font of their texts, the count in N1 and on
the summary row, and that every value of the table (A to L) stays as it is
without the option."""

import os
import unittest
import zipfile

import report_checks as rc
import workbook_reader as wr

GREEN = "FF00602A"  # the moved lines' text
SUMMARY_ROW, SUMMARY_NOTE = 22, 12  # the first pair's row; its column L


def body():
    """Twelve lines both files share, around which the others move."""
    return ["shared line %d of the body" % i for i in range(1, 13)]


def calls(name, n, indent=""):
    """name_1(value); ... name_n(value);: ten letters and digits or more each."""
    return ["%s%s_%d(value);" % (indent, name, i) for i in range(1, n + 1)]


def is_green(cell):
    """Whether the cell's text is in the moved lines' colour."""
    color = cell.font.color
    return color is not None and color.rgb == GREEN


def table_values(ws):
    """The values of columns A to L of every row."""
    return [[ws.cell(r, c).value for c in range(1, 13)] for r in range(1, ws.max_row + 1)]


class MovesTest(rc.ReportRuns, unittest.TestCase):
    prefix = "vantrel-e2e-moves-"

    def test_moved_blocks_noted(self):
        to_right = "移動 → 右 %d 行目から"
        from_left = "移動 ← 左 %d 行目から"
        both = "%s、%s" % (to_right, from_left)
        cases = [
            # name, options, left lines, right lines, {row: M note}, N1 / summary count
            ("a function moved down", [], calls("step", 6) + body(), body() + calls("step", 6),
             {**{r: to_right % 13 for r in range(3, 9)},
              **{r: from_left % 1 for r in range(21, 27)}}, "1 (6 行)"),
            # Two blocks swap places: each row holds a line of each, and both notes.
            ("two blocks swapped", [], calls("alpha", 3) + body() + calls("beta", 3),
             calls("beta", 3) + body() + calls("alpha", 3),
             {**{r: both % (16, 16) for r in range(3, 6)},
              **{r: both % (1, 1) for r in range(18, 21)}}, "2 (6 行)"),
            # Re-indented under -b; the blank line that -B sets aside (row 4)
            # neither splits the block nor belongs to it.
            ("re-indented, a blank line set aside", ["-b", "-B"],
             [calls("step", 1, "    ")[0], ""] + calls("step", 3, "    ")[1:] + body(),
             body() + calls("step", 3, "\t"),
             {3: to_right % 13, 5: to_right % 13, 6: to_right % 13,
              **{r: from_left % 1 for r in range(19, 22)}}, "1 (3 行)"),
            ("too few letters and digits", [], ["a();", "b();", "c();"] + body(),
             body() + ["a();", "b();", "c();"], {}, None),
        ]
        stated = {(): "移動したブロックを表示 (--moves)",
                  ("-b", "-B"): "空白の量の違いを無視 (-b)、空行だけの違いを無視 (-B)、"
                                "移動したブロックを表示 (--moves)"}
        for n, (name, options, left, right, notes, count) in enumerate(cases):
            with self.subTest(name):
                lpath = wr.write_file(self.dir, "l%d.txt" % n, "\n".join(left + [""]).encode())
                rpath = wr.write_file(self.dir, "r%d.txt" % n, "\n".join(right + [""]).encode())
                plain = self.report(options, lpath, rpath, "plain%d.xlsx" % n)
                moved = self.report(options + ["--moves"], lpath, rpath, "moved%d.xlsx" % n)
                ws, plain_ws = moved.worksheets[1], plain.worksheets[1]
                self.assertEqual(table_values(ws), table_values(plain_ws))
                rows = range(3, ws.max_row + 1)
                self.assertEqual({r: ws.cell(r, 13).value for r in rows
                                  if ws.cell(r, 13).value is not None}, notes)
                for r in rows:
                    note = notes.get(r, "")
                    self.assertEqual(is_green(ws.cell(r, 9)), "→" in note, r)
                    self.assertEqual(is_green(ws.cell(r, 11)), "←" in note, r)
                self.assertEqual(ws["N1"].value, count and "移動したブロック：" + count)
                summary = moved["vantrel"].cell(SUMMARY_ROW, SUMMARY_NOTE).value
                self.assertEqual(summary, count and "移動したブロック " + count)
                self.assertIsNone(plain["vantrel"].cell(SUMMARY_ROW, SUMMARY_NOTE).value)
                self.assertEqual(moved["vantrel"]["D7"].value, stated.get(tuple(options)))
                arguments = [a for a in wr.messages(self.tmp)
                             if a.startswith("-, Comparison options: ")]
                self.assertTrue(arguments[-1].endswith(" --moves") or
                                arguments[-1].endswith(": --moves"), arguments[-1])
                self.assertEqual(moved["files"]["B4"].value.split()[-1], "--moves")

    def test_the_colour_is_a_style_of_its_own_only_with_moves(self):
        lpath = wr.write_file(self.dir, "l.txt", "\n".join(calls("step", 6) + body()).encode())
        rpath = wr.write_file(self.dir, "r.txt", "\n".join(body() + calls("step", 6)).encode())
        for options, present in (([], False), (["--moves"], True)):
            out = os.path.join(self.dir, "r%d.xlsx" % present)
            self.report(options, lpath, rpath, out)
            with zipfile.ZipFile(out) as book:
                styles = book.read("xl/styles.xml").decode()
            self.assertEqual(GREEN in styles, present, options)


if __name__ == "__main__":
    unittest.main()
