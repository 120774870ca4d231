"""The checks of a report that every end-to-end test shares: the summary
sheet's frame and rows and a detail sheet, as openpyxl reads them. Mixed into
a unittest.TestCase."""

import os

import openpyxl

import workbook_reader as wr

PURPLE, DARK, GREY = "FFB09EB9", "FF696969", "FFC0C0C0"

SUMMARY_TEXTS = {
    "A1": "vantrel の 比較・差分結果報告書",
    "J2": "check1", "K2": "check2", "L2": "review",
    "B3": "以下を比較・確認したので、差分結果について報告します",
    "C5": "比較対象(L)", "C6": "比較対象(R)",
    "B8": "報告の要約を以下に列挙します",
    "C10": "本書の活用手順",
    "C11": '1. 差分を確認する：詳細シートで、Ｄ列に "x" のある行の ＢＣＥＦ列 に必要事項を記入する',
    "C12": "2. 差分を確認する：本シート（下表）で ＪＫ列 が OK になることを確認する （NG の場合、↑ の対応漏れです）",
    "C13": "3. 報告をまとめる：「何と何（前提：ファイルの素性）」 を 「なんのため（目的）」 に比較したのか 「ゴールの状態は何か（目標）」 を、この手順を記載した領域に記載する",
    "C14": "4. 報告をまとめる：詳細シートを確認した結果の要約やポイント、報告すべきことを、この手順を記載した領域に列挙する",
    "B19": "ファイル毎の比較結果、および その結果の目視確認結果を下表に記します",
    "C21": "シート名", "D21": "L", "E21": "R", "F21": "ファイル名", "G21": "差分",
    "H21": "差分行数", "I21": "備考", "J21": "check1", "K21": "check2",
}

NOTES = [
    (2, "詳細は各シートを参照ください"),
    (4, "＜補足・注意事項＞"),
    (5, '\u3000・本シート（上表）の Ｈ列 で示す数値は、詳細シートの Ｄ列 が "x" の行数を入れています'),
    (6, "\u3000・本シート（上表）の ＪＫ列 で示す値 (OK/NG) は、詳細シートの差分のあるすべての行の ＢＣ列 に値が入っていたら OK を"),
    (7, "\u3000\u3000そうでなければ NG を入れています"),
    (8, "\u3000・詳細シートの Ｈ列 以降に、左右に分けて、左からファイル（L）の内容、ファイル（R）の内容を入れています"),
    (9, '\u3000・詳細シートで差分のある行は、Ｄ列 に "x" を入れ、該当する差分のあるセルは 紫塗 あるいは 濃い灰塗 にしています'),
    (10, '\u3000・比較ファイルのテキストに含まれるタブは "  "(半角スペース２つ) に変換して転記しています'),
]


def fill_of(cell):
    return cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None


def side(border_side):
    color = border_side.color.rgb if border_side.color is not None else None
    return (border_side.style, color if isinstance(color, str) else None)


class ReportRuns(wr.OwnFolder):
    """A folder of its own for each test (wr.OwnFolder), and reports written
    there by the real binary. Mixed into a unittest.TestCase."""

    def report(self, options, left, right, name):
        """The report of LEFT and RIGHT under `options`, which must be saved
        with nothing said."""
        out = os.path.join(self.dir, name)
        result = wr.run(options + [left, right, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""), options)
        return openpyxl.load_workbook(out)


class ReportChecks:
    """Assertions on a report's sheets; `self` is a unittest.TestCase."""

    def check_compared_paths(self, ws, left, right):
        """The two compared paths as the summary sheet names them."""
        self.assertEqual((ws["D5"].value, ws["D6"].value), (left, right))

    # ---- the summary sheet ----

    def check_summary_frame(self, ws, left, right, last):
        """Everything of the summary sheet but the table's data rows."""
        for ref, text in SUMMARY_TEXTS.items():
            self.assertEqual(ws[ref].value, text, ref)
        self.assertEqual(ws["D5"].value, left)
        self.assertEqual(ws["D6"].value, right)
        self.assertEqual((ws["A1"].font.sz, ws["A1"].font.b), (22, True))
        for col in "JKL":
            label, upper, lower = ws[col + "2"], ws[col + "3"], ws[col + "4"]
            self.assertEqual(side(label.border.left), ("thin", None))
            for s in (label.border.right, label.border.top, label.border.bottom,
                      upper.border.left, upper.border.right, upper.border.top,
                      lower.border.left, lower.border.right, lower.border.bottom):
                self.assertEqual(side(s), ("thin", DARK))
            self.assertIsNone(upper.border.bottom.style)
            self.assertIsNone(lower.border.top.style)
            for cell in (label, upper, lower):
                self.assertEqual((cell.alignment.horizontal, cell.alignment.vertical),
                                 ("center", "center"))
        widths = {k: v.width for k, v in ws.column_dimensions.items() if v.width}
        # Widths are stored with the padding that the spreadsheet adds.
        self.assertEqual({k: round(v - 0.7109375, 3) for k, v in widths.items()},
                         {"A": 3, "B": 3, "C": 12, "D": 20, "E": 20, "F": 20, "I": 30})
        self.assertFalse(ws.sheet_view.showGridLines)
        self.assertEqual(ws.auto_filter.ref, "C21:K%d" % last)
        for row in range(21, last + 1):
            for col in "CDEFGHIJK":
                b = ws["%s%d" % (col, row)].border
                for s in (b.left, b.right, b.top, b.bottom):
                    self.assertEqual(side(s), ("thin", DARK), "%s%d" % (col, row))
        for offset, text in NOTES:
            self.assertEqual(ws["B%d" % (last + offset)].value, text)
        # The credit line after the notes of what was not compared, one a row
        # from last + 11: at last + 13, or lower when there are more than two.
        credit_row = last + 13
        while ws["B%d" % credit_row].value and not ws["B%d" % credit_row].value.startswith("Created"):
            credit_row += 1
        credit = ws["B%d" % credit_row]
        self.assertRegex(credit.value, r"^Created by vantrel v\.1\.05 on \d{4}/\d\d/\d\d "
                         r"\d\d:\d\d:\d\d\. It took \d+:\d\d:\d\d\.\d\d second\.$")
        self.assertEqual(credit.style, "Hyperlink")
        self.assertTrue(credit.hyperlink.target.startswith("http"))
        self.assertEqual(ws.max_row, credit_row)

    def check_plain_row(self, ws, row, values):
        got = [ws["%s%d" % (c, row)].value for c in "CDEFGHIJK"]
        self.assertEqual(got, values)
        self.assertEqual(ws["G%d" % row].data_type, "s")

    # ---- the detail sheet ----

    def check_detail(self, ws, left_path, right_path, rows, storage=None):
        """Checks a detail sheet: header, labels, widths and one row per item
        of `rows`; `storage`, when given, is what M1 and M2 say of each file's
        encoding, BOM and line ends (else only their "L: " and "R: ")."""
        if storage is None:
            self.assertRegex(ws["M1"].value, r"^L: (UTF-8|Shift_JIS|CP932|EUC-JP), BOM ")
            self.assertRegex(ws["M2"].value, r"^R: (UTF-8|Shift_JIS|CP932|EUC-JP), BOM ")
        else:
            self.assertEqual((ws["M1"].value, ws["M2"].value), storage)
        header = [ws.cell(1, c).value for c in range(1, 13)]
        header = [wr.text_value(v) if isinstance(v, str) else v for v in header]
        self.assertEqual(header, ["#", "check1", "check2", "差分有無", "差分理由", "備考", None,
                                  "L", left_path, "R", right_path, None])
        self.assertEqual(ws["A1"].hyperlink.location, "'vantrel'!A1")
        self.assertEqual(ws["A1"].style, "Hyperlink")
        labels = [ws.cell(2, c).value for c in range(1, 13)]
        self.assertEqual(labels, ["label%d" % c for c in range(1, 12)] + [None])
        for c in range(1, 13):
            self.assertEqual(fill_of(ws.cell(2, c)), GREY)
        for c in range(1, 12):
            self.assertEqual(ws.cell(2, c).font.color.rgb, GREY)
        last = len(rows) + 2
        self.assertEqual(ws.auto_filter.ref, "A2:L%d" % last)
        self.assertEqual(ws.freeze_panes, "H3")
        widths = {k: round(v.width - 0.7109375, 3) for k, v in ws.column_dimensions.items()
                  if v.width}
        self.assertEqual(widths, {"A": 6, "D": 3, "E": 15, "F": 10, "G": 1, "H": 6, "I": 100,
                                  "J": 6, "K": 100, "L": 1, "M": 48})
        for col in "GHJL":
            self.assertEqual(fill_of(ws[col + "1"]), GREY)
        for n, want in enumerate(rows, start=1):
            r = n + 2
            cell = lambda col: ws["%s%d" % (col, r)]
            self.assertEqual((cell("A").value, cell("A").number_format), (n, "0000"))
            self.assertEqual(cell("D").value, "x" if want["x"] else None, r)
            for col in "BCEF":
                self.assertIsNone(cell(col).value)
            for num, txt, key in (("H", "I", "l"), ("J", "K", "r")):
                present = want[key + "n"] is not None
                self.assertEqual(cell(num).value, want[key + "n"], (r, num))
                self.assertEqual(wr.text_value(cell(txt).value), want[key + "t"] or "",
                                 (r, txt))
                if cell(txt).value is not None:
                    self.assertEqual(cell(txt).data_type, "s")
                self.assertEqual((cell(num).number_format, cell(num).alignment.horizontal,
                                  bool(cell(num).font.b), fill_of(cell(num))),
                                 ("0", "right", want["x"], GREY), (r, num))
                expected_fill = None if not want["x"] else PURPLE if present else DARK
                self.assertEqual(fill_of(cell(txt)), expected_fill, (r, txt))
            self.assertEqual((fill_of(cell("G")), fill_of(cell("L"))), (GREY, GREY))
        self.assertEqual(ws.max_row, last)
