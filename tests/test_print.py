"""End-to-end tests of the printed report: workbooks written by the real
binary, printed to PDF by LibreOffice and read back with poppler's tools."""

import os
import re
import subprocess
import unittest

import workbook_reader as wr

EXAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples")
# Page sizes in points, landscape.
A4_ACROSS = (841.89, 595.304)
A3_ACROSS = (1190.55, 841.89)


def footer(pages, number, sheet):
    """The footer of page `number` (from 1): the sheet's title, then "page / pages"."""
    return re.compile(r"^\s*%s\s+%d\s*/\s*%d\s*$" % (re.escape(sheet), number, pages), re.M)


class PrintTest(wr.ReportTestCase):
    prefix = "vantrel-print-"

    def report(self, left, right):
        out = os.path.join(self.dir, "report.xlsx")
        result = wr.run([left, right, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        return out

    def check_footers(self, pages, sheets):
        """`sheets[n]` is the title of the sheet printed on page n + 1."""
        for n, (page, sheet) in enumerate(zip(pages, sheets), start=1):
            self.assertRegex(page, footer(len(pages), n, sheet), "page %d" % n)

    def test_sample_report_is_one_page_per_sheet(self):
        out = self.report(os.path.join(EXAMPLES, "settings_old.txt"),
                          os.path.join(EXAMPLES, "settings_new.txt"))
        pages = self.lo.print_pages(out)
        self.assertEqual(len(pages), 3)
        self.check_footers(pages, ["vantrel", "sh001", "files"])
        summary, detail, record = pages
        # The fixed part, sign-off box included, with the table on page 1.
        for text in ("vantrel の 比較・差分結果報告書", "比較対象(L)", "比較対象(R)", "本書の活用手順",
                     "4. 報告をまとめる", "シート名", "Created by vantrel"):
            self.assertIn(text, summary)
        self.assertRegex(summary, r"check1\s+check2\s+review")
        # Both sides of every row on the page, side by side.
        self.assertRegex(detail, r"ポート番号 = 8080\s+\d+\s+ポート番号 = 8443")
        # The record prints what was compared and how, not its digests.
        left = os.path.join(EXAMPLES, "settings_old.txt")
        self.assertRegex(record, r"left_root\s+%s" % re.escape(left))
        self.assertRegex(record, r"run_time\s+\d{4}-\d\d-\d\dT")
        self.assertNotIn("sha256", record)

    def test_detail_sheets_print_on_a3_at_8_points_or_more(self):
        # (left, right, the most pages its detail sheet may print on)
        cases = [("user_guide.txt", "user_guide_edited.txt", 3), ("settings_old.txt", "settings_new.txt", 1)]
        for left, right, most in cases:
            with self.subTest(left=left):
                out = self.report(os.path.join(EXAMPLES, left), os.path.join(EXAMPLES, right))
                pdf = self.lo.print_pdf(out)
                # The workbook's text is in Calibri: LibreOffice must lay it
                # out with the metric-compatible Carlito, as the spreadsheet
                # program that reviewers print from does with Calibri, or it
                # sizes the columns for a wider font and prints smaller.
                self.assertIn("Carlito", wr.pdf_fonts(pdf),
                              "LibreOffice needs fonts-crosextra-carlito")
                (summary, *details, record) = wr.pdf_page_sizes(pdf)
                self.assertEqual((summary, record), (A4_ACROSS, A4_ACROSS))
                self.assertTrue(0 < len(details) <= most, len(details))
                self.assertEqual(details, [A3_ACROSS] * len(details))
                sizes = wr.pdf_text_sizes(pdf)[1:-1]
                self.assertGreaterEqual(min(min(page) for page in sizes), 8.0)

    def test_folded_lines_stay_off_paper(self):
        left = os.path.join(EXAMPLES, "user_guide.txt")
        right = os.path.join(EXAMPLES, "user_guide_edited.txt")
        with open(left, "rb") as l, open(right, "rb") as r:
            rows = wr.expected_rows(l.read(), r.read())
        pages = self.lo.print_pages(self.report(left, right))
        printed = "\n".join(pages[1:-1])
        # Each differing row and the three rows before and after it print,
        # whole, under their running number in column A; the rest is folded.
        differing = [n for n, row in enumerate(rows) if row["x"]]
        near = [n for n in range(len(rows)) if any(abs(n - d) <= 3 for d in differing)]
        self.assertEqual(sorted(int(m) for m in re.findall(r"^\s*(\d{4})\s", printed, re.M)),
                         [n + 1 for n in near])
        # Blanks as pdftotext reads them: one or more.
        words = lambda text: r"\s+".join(map(re.escape, text.split()))
        for n in near:
            row = rows[n]
            sides = [r"%d\s+%s" % (row[k + "n"], words(row[k + "t"]))
                     for k in "lr" if row[k + "n"] is not None]
            self.assertRegex(printed, re.compile(r"^\s*%04d\s.*%s" % (n + 1, r"\s+".join(sides)),
                                                 re.M))

    def test_changed_characters_in_print(self):
        # The pair of the README's picture: a changed word, digit and
        # Japanese characters, a tab against two blanks, a trailing blank and
        # an added line. With VANTREL_DETAIL_SHOT set to a folder (the
        # repository's docs/) the test retakes detail-sheet.png there.
        left = ["# 接続設定（旧版）", "host = db01.example.com", "port = 8080", "timeout\t= 30",
                "user = admin", "retry = 3", "コメント：設定を変更する"]
        right = ["# 接続設定（新版）", "host = db02.example.com", "port = 8443", "timeout  = 30",
                 "user = admin ", "retry = 3", "コメント：設定を確認する", "pool = 10"]
        out = os.path.join(self.dir, "picture.xlsx")
        wr.write_file(self.dir, "settings_old.txt", "\n".join(left).encode())
        wr.write_file(self.dir, "settings_new.txt", "\n".join(right).encode())
        result = wr.run(["settings_old.txt", "settings_new.txt", "-o", out], self.tmp,
                        cwd=self.dir)
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        pages = self.lo.print_pages(out)
        self.assertEqual(len(pages), 3)
        words = lambda line: r"\s+".join(map(re.escape, line.split()))
        for a, b in zip(left, right):
            # Blanks as pdftotext reads them: one or more.
            self.assertRegex(pages[1], r"%s\s+\d+\s+%s" % (words(a), words(b)))
        shots = os.environ.get("VANTREL_DETAIL_SHOT")
        if shots:
            pdf = os.path.join(self.lo.home, "pdf", "picture.pdf")
            dpi = 128
            # The header rows and ten line rows, from the page's top left margin.
            subprocess.run(["pdftoppm", "-png", "-singlefile", "-r", str(dpi), "-f", "2", "-l", "2",
                            "-x", str(dpi * 20 // 100), "-y", str(dpi * 70 // 100),
                            "-W", str(dpi * 1610 // 100), "-H", str(dpi * 165 // 100), pdf,
                            os.path.join(shots, "detail-sheet")], check=True)

    def test_detail_rows_keep_both_sides_on_a_page(self):
        lines = 400
        left = "".join("line %03d %s\n" % (n, "left" if n % 10 == 0 else "same")
                       for n in range(lines))
        right = "".join("line %03d %s\n" % (n, "right" if n % 10 == 0 else "same")
                        for n in range(lines))
        out = self.report(wr.write_file(self.dir, "l.txt", left.encode()),
                          wr.write_file(self.dir, "r.txt", right.encode()))
        pages = self.lo.print_pages(out)
        summary, details = pages[0], pages[1:-1]
        self.assertGreater(len(details), 1)
        self.check_footers(pages, ["vantrel"] + ["sh001"] * len(details) + ["files"])
        self.assertIn("check1", summary)
        for n, page in enumerate(details, start=2):
            # The header rows atop every page.
            self.assertRegex(page, r"#\s+check1\s+check2", "page %d" % n)
            self.assertRegex(page, r"label1\s+label2", "page %d" % n)
        for k in range(0, lines, 10):
            with self.subTest(line=k):
                (page,) = [p for p in details if "line %03d left" % k in p]
                self.assertRegex(page, r"line %03d left\s+\d+\s+line %03d right" % (k, k))

    def test_folder_summary_repeats_the_table_header(self):
        files = 150
        for n in range(files):
            wr.write_file(self.dir, "L/only_left_%03d.txt" % n, b"x\n")
        os.mkdir(os.path.join(self.dir, "R"))
        out = self.report(os.path.join(self.dir, "L"), os.path.join(self.dir, "R"))
        pages = self.lo.print_pages(out)
        self.check_footers(pages, ["vantrel"] * (len(pages) - 1) + ["files"])
        pages = pages[:-1]
        self.assertGreater(len(pages), 1)
        self.assertRegex(pages[0], r"check1\s+check2\s+review")
        self.assertIn("本書の活用手順", pages[0])
        for n, page in enumerate(pages, start=1):
            self.assertRegex(page, r"シート名\s+L\s+R\s+ファイル名", "page %d" % n)
        printed = [name for page in pages for name in re.findall(r"only_left_\d{3}\.txt", page)]
        # Every row printed, in order.
        self.assertEqual(list(dict.fromkeys(printed)),
                         ["only_left_%03d.txt" % n for n in range(files)])


if __name__ == "__main__":
    unittest.main()
