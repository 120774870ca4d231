"""End-to-end tests of the two-path mode: the real binary, its exit status and
log, and the workbook as openpyxl and LibreOffice read it."""

import glob
import hashlib
import os
import pty
import re
import signal
import stat
import subprocess
import time
import unittest

import report_checks as rc
import workbook_reader as wr

LEFT = ("共通の行１\n左だけ A\n左だけ B\n左だけ C\n共通の行２\ntab\there\n=SUM(1,2)\n"
        "_x0041_ のまま\n共通の行３\n削除される行\n")
RIGHT = ("共通の行１\r\n右の一行\r\n共通の行２\r\ntab  here\r\n=SUM(1,2)\r\n_x0041_ のまま\r\n"
         "共通の行３\r\n追加の行")
# The row after the notes when rows say "比較失敗".
UNCOMPARED_NOTE = "\u3000・内容を比較していないファイルの差分：%d 件"


class TwoPathTest(rc.ReportChecks, wr.ReportTestCase):
    prefix = "vantrel-e2e-"

    def write(self, name, data):
        return wr.write_file(self.dir, name, data)

    def report(self, left, right, name="report.xlsx", warnings=()):
        """The report of `left` and `right`, saved with nothing printed but
        the `warnings` (each a "vantrel: warning: " line)."""
        out = os.path.join(self.dir, name)
        result = wr.run([left, right, "-o", out], self.tmp)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr.decode(),
                         "".join("vantrel: warning: %s\n" % w for w in warnings))
        return out

    # ---- the cases ----

    def test_two_text_files(self):
        left = self.write("L/a.txt", LEFT.encode("utf-8"))
        right = self.write("R/b.txt", RIGHT.encode("shift_jis"))
        out = self.report(left, right)
        book = wr.load(out)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        self.assertEqual(book.active.title, "vantrel")
        self.assertEqual(book.properties.creator, "vantrel")
        ws = book["vantrel"]
        self.check_summary_frame(ws, left, right, 22)
        self.assertEqual(ws["C22"].value, "sh001")
        self.assertEqual(ws["C22"].hyperlink.location, "'sh001'!A1")
        self.assertEqual(ws["C22"].style, "Hyperlink")
        self.assertEqual([ws[c].value for c in ("D22", "E22", "F22", "I22")],
                         ["a.txt", "b.txt", "a.txt", None])
        self.assertEqual(ws["G22"].value, '=IF(H22 <> 0, "あり", "なし")')
        self.assertEqual(ws["H22"].value, "=COUNTIF('sh001'!D:D, \"x\")")
        # The reviewers' checks cover the detail sheet's rows 3 to its last.
        last = 2 + len(wr.expected_rows(LEFT.encode("utf-8"), RIGHT.encode("shift_jis")))
        self.assertEqual(ws["J22"].value, "=IF(SUMPRODUCT(('sh001'!D3:D%d=\"x\")*('sh001'!B3:B%d<>\"\"))=H22, \"OK\", \"NG\")" % (last, last))
        self.assertEqual(ws["K22"].value, "=IF(SUMPRODUCT(('sh001'!D3:D%d=\"x\")*('sh001'!C3:C%d<>\"\"))=H22, \"OK\", \"NG\")" % (last, last))
        # The verdicts in J and K: "NG" in red, "OK" in green.
        looks = {}
        for area in ws.conditional_formatting:
            for rule in area.rules:
                self.assertEqual((str(area.sqref), rule.type, rule.operator),
                                 ("J22:K22", "cellIs", "equal"))
                looks[tuple(rule.formula)] = (rule.dxf.font.color.rgb, rule.dxf.fill.bgColor.rgb)
        self.assertEqual(looks, {('"NG"',): ("FF9C0006", "FFFFC7CE"),
                                 ('"OK"',): ("FF006100", "FFC6EFCE")})

        rows = wr.expected_rows(LEFT.encode("utf-8"), RIGHT.encode("shift_jis"))
        self.check_detail(book["sh001"], left, right, rows)
        # The decisive rows, stated plainly: three left lines replaced by one,
        # a tab shown as two spaces, and texts that only look like formulas
        # or escapes.
        detail = book["sh001"]
        self.assertEqual([detail["H%d" % r].value for r in (4, 5, 6)], [2, 3, 4])
        self.assertEqual([detail["J%d" % r].value for r in (4, 5, 6)], [2, None, None])
        self.assertEqual([rc.fill_of(detail["K%d" % r]) for r in (4, 5, 6)],
                         [rc.PURPLE, rc.DARK, rc.DARK])
        texts = [wr.text_value(detail["I%d" % r].value) for r in range(3, detail.max_row + 1)]
        self.assertIn("=SUM(1,2)", texts)
        self.assertIn("_x0041_ のまま", texts)
        self.assertIn("tab  here", texts)

        # How the two files are stored, which the rows do not show: on each
        # detail sheet, beside the summary row and in the log.
        self.assertEqual((detail["M1"].value, detail["M2"].value),
                         ("L: UTF-8, BOM なし, 改行 LF",
                          "R: Shift_JIS, BOM なし, 改行 CRLF, 最終行の改行なし"))
        note = ("行に表れない違い：文字コード (L: UTF-8, R: Shift_JIS)、改行コード (L: LF, R: CRLF)、"
                "最終行の改行 (L: あり, R: なし)")
        self.assertEqual(ws["L22"].value, note)
        self.assertEqual(wr.messages(self.tmp),
                         ["-, --- start", "e, Failed to open with encoding: utf-8",
                          "w, %s, %s: %s" % (left, right, note),
                          "-, %s に保存しました" % out])

        # What a spreadsheet computes, before and after the reviewers' marks.
        differing = sum(1 for r in rows if r["x"])
        (computed,) = self.lo.recompute([out])
        values = wr.load(computed, data_only=True)["vantrel"]
        self.assertEqual([values[c].value for c in ("G22", "H22", "J22", "K22")],
                         ["あり", differing, "NG", "NG"])
        marked = wr.load(out)
        sheet = marked["sh001"]
        for r in range(3, sheet.max_row + 1):
            if sheet["D%d" % r].value == "x":
                sheet["B%d" % r] = "ok"
        marked_path = os.path.join(self.dir, "marked.xlsx")
        marked.save(marked_path)
        (computed,) = self.lo.recompute([marked_path])
        values = wr.load(computed, data_only=True)["vantrel"]
        self.assertEqual([values[c].value for c in ("J22", "K22")], ["OK", "NG"])

    def test_changed_characters_marked(self):
        # One block of replaced lines, so each row pairs a left and a right
        # line: the changed characters marked, the cell's text, fill and bold
        # numbers as in any differing row.
        cut = "あ" * 33000
        cases = [
            # left line, right line, marked pieces on the left, on the right
            ("name = Alice;", "name = Bob;", ["Alice"], ["Bob"]),
            ("a\tb", "a  b", ["  "], ["  "]),
            ("end", "end ", [], [" "]),
            ("設定値を変更する", "設定値を変換する", ["更"], ["換"]),
            ("alpha", "ωψχ", [], []),
            ("_x0041_ old", "_x0041_ new", ["old"], ["new"]),
            (cut + "x", cut + "y", [], []),
        ]
        left_bytes = "".join(c[0] + "\n" for c in cases).encode()
        right_bytes = "".join(c[1] + "\n" for c in cases).encode()
        left = self.write("m/l.txt", left_bytes)
        right = self.write("m/r.txt", right_bytes)
        out = self.report(left, right)
        rows = wr.expected_rows(left_bytes, right_bytes)
        self.assertEqual(len(rows), len(cases))
        for row in rows:  # what a cell holds of the over-long line
            row["lt"], row["rt"] = row["lt"][:32767], row["rt"][:32767]
        self.check_detail(wr.load(out)["sh001"], left, right, rows)
        pieces = wr.cell_pieces(out, 2)
        for r, (want, case) in enumerate(zip(rows, cases), start=3):
            for col, text, marked in (("I", want["lt"], case[2]), ("K", want["rt"], case[3])):
                with self.subTest(cell="%s%d" % (col, r)):
                    got = pieces["%s%d" % (col, r)]
                    self.assertEqual("".join(t for t, _ in got), text)
                    self.assertEqual([t for t, m in got if m], marked)
                    if not marked:
                        self.assertEqual(len(got), 1)  # a plain text, as ever

    def test_files_equal_but_for_line_ends(self):
        text = "一行目\n二行目\n\n最後の行"
        left = self.write("same/a.txt", text.encode("utf-8"))
        right = self.write("same/b.txt", (text.replace("\n", "\r\n") + "\r\n").encode("euc_jp"))
        out = self.report(left, right)
        book = wr.load(out)
        self.check_detail(book["sh001"], left, right,
                          wr.expected_rows(text.encode(), text.encode()))
        (computed,) = self.lo.recompute([out])
        values = wr.load(computed, data_only=True)["vantrel"]
        self.assertEqual([values[c].value for c in ("G22", "H22", "J22", "K22")],
                         ["なし", 0, "OK", "OK"])

    def test_utf16_file_against_its_utf8_copy(self):
        # A file saved as "Unicode" by a Windows program (UTF-16LE after its
        # byte-order mark, CR LF) against its UTF-8 copy with LF: every line
        # equal, the storage told apart beside the row and on the detail sheet.
        text = "一行目\n二行目\tタブ\n😀 surrogate pair\n最後の行\n"
        left_bytes = b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")
        left = self.write("u16/left.txt", left_bytes)
        right = self.write("u16/right.txt", text.encode("utf-8"))
        out = self.report(left, right)
        book = wr.load(out)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        ws = book["vantrel"]
        self.check_summary_frame(ws, left, right, 22)
        rows = wr.expected_rows(left_bytes, text.encode("utf-8"))
        self.assertEqual([(r["x"], r["lt"]) for r in rows],
                         [(False, line.replace("\t", "  ")) for line in text.splitlines()])
        self.check_detail(book["sh001"], left, right, rows,
                          storage=("L: UTF-16LE, BOM あり, 改行 CRLF", "R: UTF-8, BOM なし, 改行 LF"))
        note = ("行に表れない違い：文字コード (L: UTF-16LE, R: UTF-8)、BOM (L: あり, R: なし)、"
                "改行コード (L: CRLF, R: LF)")
        self.assertEqual(ws["L22"].value, note)
        # Its mark names the encoding: no decoder is tried and turned down.
        self.assertEqual(wr.messages(self.tmp),
                         ["-, --- start", "w, %s, %s: %s" % (left, right, note),
                          "-, %s に保存しました" % out])

    def test_edge_files(self):
        # Empty files, a lone line break, a byte-order mark, controls and an
        # over-long line: each against its counterpart.
        cases = [
            (b"", b"", []),
            (b"", b"a\nb\n", None),
            (b"\n", b"", None),
            (b"\xef\xbb\xbfsame\n", b"same\n", None),
            (b"ctl\x01\x1bend\n", b"ctl\x01\x1bend\n", None),
        ]
        for n, (a, b, rows) in enumerate(cases):
            with self.subTest(case=n):
                left = self.write("edge/%d/l.txt" % n, a)
                right = self.write("edge/%d/r.txt" % n, b)
                out = self.report(left, right, "edge%d.xlsx" % n)
                want = wr.expected_rows(a, b) if rows is None else rows
                self.check_detail(wr.load(out)["sh001"], left, right, want)

    def test_long_line_is_cut_to_a_cell(self):
        long_line = "あ" * 20000 + "😀" * 10000 + "tail"  # 40,000 UTF-16 units and more
        left = self.write("long/l.txt", (long_line + "\n").encode("utf-8"))
        right = self.write("long/r.txt", b"short\n")
        out = self.report(left, right)
        shown = wr.load(out)["sh001"]["I3"].value
        self.assertEqual(shown, "あ" * 20000 + "😀" * 6383)
        self.assertTrue(any(m.startswith("w, ") for m in wr.messages(self.tmp)))

    def test_unchanged_lines_fold_away_from_differences(self):
        # Runs of unchanged lines fold into collapsed row groups (outline
        # level 1, hidden) but for the three lines next to each difference,
        # and each fold's "+" stands on the row above it. Folds are given as
        # (first, last) sheet rows; rows 1 and 2 are the header.
        lines = ["line %02d" % n for n in range(1, 31)]

        def changed(*at):
            return ["changed %02d" % (n + 1) if n in at else line for n, line in enumerate(lines)]

        cases = [
            ("a change in the middle", lines, changed(14), [(3, 13), (21, 32)]),
            ("changes seven lines apart fold one line between", lines, changed(5, 13),
             [(3, 4), (12, 12), (20, 32)]),
            ("changes six lines apart fold nothing between", lines, changed(5, 12),
             [(3, 4), (19, 32)]),
            ("lines deleted and one added at the end", lines, lines[:10] + lines[15:] + ["new"],
             [(3, 9), (21, 29)]),
            ("no difference: the first three lines stay", lines, lines, [(6, 32)]),
            ("a short file folds nothing", lines[:5], changed(2)[:5], []),
        ]
        for n, (name, a, b, folds) in enumerate(cases):
            with self.subTest(name):
                left_bytes = ("\n".join(a) + "\n").encode()
                right_bytes = ("\n".join(b) + "\n").encode()
                left = self.write("fold/%d/l.txt" % n, left_bytes)
                right = self.write("fold/%d/r.txt" % n, right_bytes)
                ws = wr.load(self.report(left, right, "fold%d.xlsx" % n))["sh001"]
                # The cells are those of an unfolded sheet.
                self.check_detail(ws, left, right, wr.expected_rows(left_bytes, right_bytes))
                folded = {r for first, last in folds for r in range(first, last + 1)}
                above = {first - 1 for first, _ in folds}
                rows = range(1, ws.max_row + 1)
                outline = lambda r: ws.row_dimensions[r]
                self.assertEqual(
                    [(outline(r).outlineLevel, bool(outline(r).hidden), bool(outline(r).collapsed))
                     for r in rows],
                    [(1, True, False) if r in folded else (0, False, r in above) for r in rows])
                # Every row keeps the default height.
                self.assertEqual([outline(r).ht for r in rows], [None] * len(rows))
                summary = ws.sheet_properties.outlinePr
                self.assertEqual(summary is not None and summary.summaryBelow is False,
                                 bool(folds))

    def test_plain_rows(self):
        text = self.write("p/a.txt", b"text\n")
        binary = self.write("p/b.bin", b"\x00\x01binary")
        undecodable = self.write("p/c.txt", b"\x85\x40\n")
        folder = os.path.join(self.dir, "p") + "/"
        missing = os.path.join(self.dir, "p", "missing.txt")
        fifo = os.path.join(self.dir, "p", "fifo")
        os.mkfifo(fifo)  # never opened: a read would wait for a writer
        failed = lambda l, r: ["-", l, r, l, "比較失敗", 0, None, "-", "-"]
        row_says = " (its row says 比較失敗)"
        missing_says = lambda path: path + ": No such file or folder" + row_says
        not_text = "テキストではないファイル：内容が異なります (L: 5 bytes, R: %s bytes)"
        # Paths missing or not of the other's kind: also a warning on
        # standard error and in the log. Column L says why the row failed;
        # the log says so where nothing else did.
        cases = [
            (text, binary, failed("a.txt", "b.bin"), not_text % 8,
             ["w, %s, %s: %s" % (text, binary, not_text % 8)], []),
            (text, undecodable, failed("a.txt", "c.txt"), not_text % 3,
             ["e, Failed to open with encoding: utf-8",
              "e, Failed to open with encoding: shift_jis",
              "e, Failed to open with encoding: cp932",
              "e, Failed to open with encoding: euc-jp",
              "e, Could not open the file with any of the common encodings.",
              "w, %s, %s: %s" % (text, undecodable, not_text % 3)], []),
            (text, missing, failed("a.txt", "missing.txt"), "存在しません",
             ["e, No such file or folder: " + missing], [missing_says(missing)]),
            (missing, missing + "2", failed("missing.txt", "missing.txt2"), "存在しません",
             ["e, No such file or folder: " + missing,
              "e, No such file or folder: " + missing + "2"],
             [missing_says(missing), missing_says(missing + "2")]),
            (text, folder, ["-", "a.txt", None, None, "比較失敗", 0, None, "-", "-"],
             "ファイルとフォルダは比較できません",
             ["e, Cannot compare a file with a folder: %s, %s" % (text, folder)],
             [folder + ": a folder, the other path is a file" + row_says]),
            (fifo, text, failed("fifo", "a.txt"), "ファイルでもフォルダでもないものは比較できません",
             ["e, Not a file or folder: " + fifo],
             [fifo + ": neither a file nor a folder" + row_says]),
        ]
        for n, (left, right, row, note, errors, warnings) in enumerate(cases):
            with self.subTest(left=left, right=right):
                seen = len(wr.messages(self.tmp))
                out = self.report(left, right, "plain%d.xlsx" % n, warnings)
                book = wr.load(out)
                self.assertEqual(book.sheetnames, ["vantrel", "files"])
                ws = book["vantrel"]
                self.check_summary_frame(ws, left, right, 22)
                self.check_plain_row(ws, 22, row)
                self.assertEqual(ws["L22"].value, note)
                self.assertEqual(ws["B33"].value, UNCOMPARED_NOTE % 1)
                self.assertEqual([m for m in wr.messages(self.tmp)[seen:] if m[:3] != "-, "],
                                 errors + ["w, " + w for w in warnings])

    def test_files_that_are_not_text(self):
        # Copies read "なし" however they are given, as in a folder: their
        # bytes decide. Differing ones fail, and say why beside the row.
        png = b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(range(256)) * 8
        undecodable = b"\x85\x40 is in no accepted encoding\n"
        differ = "テキストではないファイル：内容が異なります (L: %s bytes, R: %s bytes)"
        cases = [
            ("png_copies", png, png, "なし", None),
            ("undecodable_copies", undecodable, undecodable, "なし", None),
            ("nul_copies", b"\0", b"\0", "なし", None),
            ("pngs_differ", png[:2000], png[:2000] + b"\0", "比較失敗", differ % ("2,000", "2,001")),
            ("same_size_pngs_differ", png, png[:-1] + b"!", "比較失敗",
             differ % ("2,064", "2,064")),
            ("undecodable_and_text", undecodable, b"text\n", "比較失敗", differ % ("30", "5")),
        ]
        for name, left_bytes, right_bytes, verdict, note in cases:
            with self.subTest(name):
                left = self.write("%s/L/picture.png" % name, left_bytes)
                right = self.write("%s/R/picture.png" % name, right_bytes)
                seen = len(wr.messages(self.tmp))
                out = self.report(left, right, "%s.xlsx" % name)
                book = wr.load(out)
                self.assertEqual(book.sheetnames, ["vantrel", "files"])
                ws = book["vantrel"]
                self.check_summary_frame(ws, left, right, 22)
                self.check_plain_row(ws, 22, ["-", "picture.png", "picture.png", "picture.png",
                                              verdict, 0, None, "-", "-"])
                self.assertEqual(ws["L22"].value, note)
                self.assertEqual(ws["B33"].value, UNCOMPARED_NOTE % 1 if note else None)
                said = [m for m in wr.messages(self.tmp)[seen:] if m[:3] == "w, "]
                self.assertEqual(said, ["w, %s, %s: %s" % (left, right, note)] if note else [])
                # The record holds what was compared.
                record = book["files"]
                self.assertEqual((record["E7"].value, record["J7"].value),
                                 ("left_sha256", "right_sha256"))
                self.assertEqual((record["E8"].value, record["J8"].value),
                                 (hashlib.sha256(left_bytes).hexdigest(),
                                  hashlib.sha256(right_bytes).hexdigest()))

    def test_a_name_cannot_forge_a_log_line_or_command_the_terminal(self):
        # A missing right path whose name holds a line break, a log line's
        # beginning and a terminal's escape sequence.
        left = self.write("n/a.txt", b"a\n")
        name = "x\n26/01/01 00:00:00, 0001, -, forged\x1b[2J\u009b"
        escaped = "x\\n26/01/01 00:00:00, 0001, -, forged\\x1B[2J\\u009B"
        right = os.path.join(self.dir, "n", name)
        said = os.path.join(self.dir, "n", escaped) + ": No such file or folder (its row says 比較失敗)"
        self.report(left, right, "forged.xlsx", [said])
        messages = wr.messages(self.tmp)
        self.assertNotIn("-, forged\x1b[2J\u009b", messages)
        self.assertIn("e, No such file or folder: " + os.path.join(self.dir, "n", escaped),
                      messages)
        self.assertEqual(messages[-1], "w, " + said)

    def test_text_that_xml_cannot_carry(self):
        # U+FFFE and U+FFFF in lines and in a file name: stored as escapes,
        # every row still there for openpyxl and for LibreOffice.
        odd = "\ufffe\uffff"
        left_text = "".join("line %d%s\n" % (n, odd if n % 3 == 0 else "") for n in range(30))
        left = self.write("x/l%s.txt" % odd, left_text.encode())
        right = self.write("x/r.txt", "".join("line %d\n" % n for n in range(30)).encode())
        out = self.report(left, right)
        book = wr.load(out)
        self.assertEqual(wr.text_value(book["vantrel"]["D22"].value), "l%s.txt" % odd)
        self.check_detail(book["sh001"], left, right,
                          wr.expected_rows(left_text.encode(), open(right, "rb").read()))
        (computed,) = self.lo.recompute([out])
        values = wr.load(computed, data_only=True)
        self.assertEqual(values["sh001"].max_row, book["sh001"].max_row)
        self.assertEqual(values["sh001"]["I%d" % values["sh001"].max_row].value, "line 29")
        self.assertEqual(values["vantrel"]["H22"].value, 10)  # every third line differs

    def test_default_report_path_and_name_claims(self):
        left = self.write("d/a.txt", b"a\n")
        right = self.write("d/b.txt", b"b\n")
        for _ in range(3):
            result = wr.run([left, right], self.tmp)
            self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        reports = sorted(glob.glob(os.path.join(self.dir, "d", "*_vantrel_result*.xlsx")))
        self.assertEqual(len(reports), 3)
        for path in reports:
            self.assertRegex(os.path.basename(path), r"^\d{12}_vantrel_result(_\d)?\.xlsx$")
        # Relative paths: the report goes to the folder part, or to "./".
        result = wr.run(["a.txt", "b.txt", "-o", ""], self.tmp, cwd=os.path.join(self.dir, "d"))
        self.assertEqual(result.returncode, 0)
        self.assertEqual(len(glob.glob(os.path.join(self.dir, "d", "*.xlsx"))), 4)
        self.assertEqual(glob.glob(os.path.join(self.dir, "d", ".*")), [])

    def test_failed_save(self):
        left = self.write("f/a.txt", b"a\n")
        right = self.write("f/b.txt", b"b\n")
        keep = self.write("f/keep.xlsx", b"an earlier report")
        os.mkdir(os.path.join(self.dir, "f", "dir.xlsx"))
        targets = [os.path.join(self.dir, "nowhere", "r.xlsx"), os.path.join(self.dir, "f", "dir.xlsx")]
        # Standard error says why: the refusal, or the workbook's failure.
        whys = ["cannot create a file in %s: No such file or directory"
                % os.path.join(self.dir, "nowhere"),
                "it exists and is not a regular file"]
        for target, why in zip(targets, whys):
            result = wr.run([left, right, "-o", target], self.tmp)
            self.assertEqual((result.returncode, result.stdout), (1, b""))
            self.assertEqual(result.stderr.decode(),
                             "e: 指定されたファイルに保存できませんでした: %s (%s)\n" % (target, why))
            self.assertIn("e, 指定されたファイル（%s）に保存できませんでした" % target, wr.messages(self.tmp))
        self.assertEqual(sorted(os.listdir(os.path.join(self.dir, "f"))),
                         ["a.txt", "b.txt", "dir.xlsx", "keep.xlsx"])
        self.assertEqual(os.listdir(os.path.join(self.dir, "f", "dir.xlsx")), [])
        with open(keep, "rb") as f:
            self.assertEqual(f.read(), b"an earlier report")

    def test_nearly_full_temporary_folder(self):
        # The library spills each sheet into the temporary folder. With too
        # little room there, a run either saves a whole report or fails the
        # save with status 1; the earlier report at the target survives.
        small = os.path.join(self.dir, "small")
        os.mkdir(small)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=4m", "tmpfs", small],
                                 capture_output=True)
        if mounted.returncode != 0:
            self.skipTest("cannot mount a tmpfs here: %s" % mounted.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", "-l", small])
        lines = 3000
        left = self.write("big/l.txt", "".join("左 %05d %s\n" % (n, "a" * 60)
                                               for n in range(lines)).encode())
        right = self.write("big/r.txt", "".join("右 %05d %s\n" % (n, "b" * 60)
                                                for n in range(lines)).encode())
        target = os.path.join(self.dir, "report.xlsx")
        earlier = b"an earlier report"
        filler = os.path.join(small, "filler")
        outcomes = []
        for free_kib in range(0, 4096, 128):
            with open(target, "wb") as f:
                f.write(earlier)
            with open(filler, "wb") as f:
                st = os.statvfs(small)
                f.write(b"\0" * max(0, st.f_bavail * st.f_frsize - free_kib * 1024))
            result = wr.run([left, right, "-o", target], small, state=self.tmp)
            os.remove(filler)
            for name in os.listdir(small):
                os.remove(os.path.join(small, name))
            outcomes.append(result.returncode)
            with self.subTest(free_kib=free_kib):
                self.assertIn(result.returncode, (0, 1))
                if result.returncode == 1:
                    self.assertRegex(result.stderr.decode(),
                                     r"^e: 指定されたファイルに保存できませんでした: %s \(.+\)\n$"
                                     % re.escape(target))
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), earlier)
                else:
                    self.assertEqual(result.stderr, b"")
                    book = wr.load(target, read_only=True)
                    self.assertEqual(sum(1 for _ in book["sh001"].iter_rows()), lines + 2)
                    book.close()
                self.assertEqual(os.listdir(self.dir).count("report.xlsx"), 1)
                self.assertEqual([n for n in os.listdir(self.dir) if n.startswith(".")], [])
        # The sweep crosses from too little room to enough.
        self.assertEqual((outcomes[0], outcomes[-1]), (1, 0), outcomes)
        print("statuses by free KiB in the temporary folder:", outcomes)

    def test_targets_that_must_not_be_replaced(self):
        # Inputs, special files and files inside a compared folder are
        # refused; links are written through.
        left = self.write("o/l.txt", b"left\n")
        right = self.write("o/r.txt", b"right\n")
        folder = os.path.join(self.dir, "o")
        os.mkfifo(os.path.join(folder, "fifo"))
        os.mknod(os.path.join(folder, "null"), 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        os.symlink("r.txt", os.path.join(folder, "to_right"))
        os.mkdir(os.path.join(folder, "sub"))
        notes = self.write("o/A/notes.txt", b"notes\n")
        deep = self.write("o/B/sub/deep.txt", b"deep\n")
        trees = [os.path.join(folder, "A"), os.path.join(folder, "B")]
        os.symlink("A", os.path.join(folder, "to_A"))
        inside = "it lies inside a compared folder"
        refused = [("l.txt", "it is one of the compared files", [left, right]),
                   ("to_right", "it is one of the compared files", [left, right]),
                   ("null", "it exists and is not a regular file", [left, right]),
                   ("fifo", "it exists and is not a regular file", [left, right]),
                   ("sub", "it exists and is not a regular file", [left, right]),
                   ("A/notes.txt", inside, trees),
                   ("to_A/notes.txt", inside, trees),
                   ("sub/../A/./notes.txt", inside, trees),
                   ("B/sub/deep.txt", inside, trees),
                   ("A/notes.txt", inside, [trees[0], right])]
        before = {n: os.lstat(os.path.join(folder, n)) for n in os.listdir(folder)}
        for name, why, inputs in refused:
            with self.subTest(target=name, inputs=inputs):
                target = os.path.join(folder, name)
                result = wr.run(inputs + ["-o", target], self.tmp)
                self.assertEqual((result.returncode, result.stderr.decode()),
                                 (1, "e: 指定されたファイルに保存できませんでした: %s (%s)\n"
                                  % (target, why)))
                self.assertIn("e, Not saving the report to %s: %s" % (target, why),
                              wr.messages(self.tmp))
        after = {n: os.lstat(os.path.join(folder, n)) for n in os.listdir(folder)}
        self.assertEqual({n: (st.st_mode, st.st_ino, st.st_size, st.st_rdev)
                          for n, st in after.items()},
                         {n: (st.st_mode, st.st_ino, st.st_size, st.st_rdev)
                          for n, st in before.items()})
        self.assertEqual(open(left, "rb").read(), b"left\n")
        for path, data in ((notes, b"notes\n"), (deep, b"deep\n")):
            with open(path, "rb") as f:
                self.assertEqual(f.read(), data)
        # A new name inside a compared folder is free, and so is the name
        # that a run claims beside the left folder inside the right one.
        self.assertEqual(wr.run(trees + ["-o", os.path.join(trees[0], "new.xlsx")],
                                self.tmp).returncode, 0)
        self.assertEqual(wr.run([trees[0], folder], self.tmp).returncode, 0)
        self.assertEqual(len(glob.glob(os.path.join(folder, "*_vantrel_result.xlsx"))), 1)

        # A link to an earlier report is written through, and a replaced
        # report keeps its permission bits.
        earlier = self.write("keep/earlier.xlsx", b"an earlier report")
        os.chmod(earlier, 0o600)
        link = os.path.join(folder, "latest.xlsx")
        os.symlink(earlier, link)
        self.assertEqual(wr.run([left, right, "-o", link], self.tmp).returncode, 0)
        self.assertTrue(os.path.islink(link))
        self.assertEqual(wr.load(earlier).sheetnames, ["vantrel", "sh001", "files"])
        self.assertEqual(stat.S_IMODE(os.stat(earlier).st_mode), 0o600)
        # Names up to the file system's 255 bytes can be saved.
        for length in (244, 255):
            long_name = os.path.join(self.dir, "n" * (length - 5) + ".xlsx")
            result = wr.run([left, right, "-o", long_name], self.tmp)
            self.assertEqual((result.returncode, result.stderr), (0, b""), length)
            self.assertEqual(wr.load(long_name).sheetnames, ["vantrel", "sh001", "files"])
        self.assertEqual([n for n in os.listdir(self.dir) if n.startswith(".")], [])

    def test_concurrent_runs_lose_no_log_line(self):
        old_lines = ["26/01/01 00:00:00, 0001, -, line %03d" % n for n in range(990)]
        os.makedirs(os.path.dirname(wr.log_path(self.tmp)))
        with open(wr.log_path(self.tmp), "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in old_lines))
        left = self.write("c/l.txt", b"left\n")
        right = self.write("c/r.txt", b"right\n")
        env = wr.environment(self.tmp)
        runs = [subprocess.Popen([wr.BIN, left, right, "-o", os.path.join(self.dir, "c%d.xlsx" % n)],
                                 env=env) for n in range(30)]
        self.assertEqual([p.wait(timeout=300) for p in runs], [0] * 30)
        previous = open(wr.log_path(self.tmp, "vantrel_old.log"), encoding="utf-8").read()
        current = open(wr.log_path(self.tmp), encoding="utf-8").read()
        previous, current = previous.splitlines(), current.splitlines()
        # Each run logs its start and its save: 60 new lines, one rotation
        # right after the line that passed 1,000.
        self.assertEqual(previous[:990], old_lines)
        self.assertEqual((len(previous), len(current)), (1001, 49))
        new = [line.split(", ", 2)[2] for line in previous[990:] + current]
        self.assertEqual(new.count("-, --- start"), 30)
        self.assertEqual(len([m for m in new if m.endswith(" に保存しました")]), 30)

    def test_interrupted_run_leaves_nothing_behind(self):
        lines = 300000
        left = self.write("i/l.txt", "".join("left %d\n" % n for n in range(lines)).encode())
        right = self.write("i/r.txt", "".join("right %d\n" % (n * 7)
                                             for n in range(lines)).encode())
        folder = os.path.dirname(left)
        # Ctrl-C, a termination request, the terminal closing, Ctrl-\.
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=signal_number):
                run = subprocess.Popen([wr.BIN, left, right], env=wr.environment(self.tmp))
                deadline = time.monotonic() + 60
                while not any(n.startswith(".vantrel.tmp-") for n in os.listdir(folder)):
                    self.assertLess(time.monotonic(), deadline)
                    self.assertIsNone(run.poll(), "finished before it could be interrupted")
                    time.sleep(0.01)
                self.assertEqual(len(os.listdir(folder)), 4)  # the inputs, the claim, the temp
                run.send_signal(signal_number)
                self.assertEqual(run.wait(timeout=60), 128 + signal_number)
                self.assertEqual(sorted(os.listdir(folder)), ["l.txt", "r.txt"])

    def test_input_larger_than_memory_fails_the_save_and_leaves_nothing(self):
        # Address space capped below the input's size: small inputs still
        # make a report, the large one is a failed save with status 1.
        cap = ["prlimit", "--as=%d" % (100 << 20)]
        folder = os.path.join(self.dir, "m")
        small = self.write("m/small.txt", b"small\n")
        big = self.write("m/big.txt", (b"x" * 99 + b"\n") * 1200000)
        earlier = self.write("m/earlier.xlsx", b"an earlier report")
        env = wr.environment(self.tmp)
        run = lambda *words: subprocess.run(cap + [wr.BIN] + list(words), env=env,
                                            capture_output=True, timeout=120)
        ok = run(small, small, "-o", os.path.join(self.dir, "ok.xlsx"))
        self.assertEqual((ok.returncode, ok.stderr), (0, b""))
        for words in ([big, small], [small, big, "-o", earlier]):
            with self.subTest(words=words):
                result = run(*words)
                self.assertEqual(result.returncode, 1)
                self.assertRegex(result.stderr.decode(),
                                 r"^e: 指定されたファイルに保存できませんでした: .*\.xlsx "
                                 r"\(out of memory\)\n$")
                self.assertIn("e, Out of memory while comparing %s with %s" % tuple(words[:2]),
                              wr.messages(self.tmp))
                # No claimed name, no temporary file; the earlier report as it was.
                self.assertEqual(sorted(os.listdir(folder)),
                                 ["big.txt", "earlier.xlsx", "small.txt"])
                with open(earlier, "rb") as f:
                    self.assertEqual(f.read(), b"an earlier report")

    def test_progress_line_and_saved_line_on_a_terminal_only(self):
        # Long enough that the progress line's quiet half second has passed
        # before the report is saved.
        lines = 600000
        left = wr.write_file(self.dir, "long_l.txt",
                             "".join("line %d\n" % n for n in range(lines)).encode())
        right = wr.write_file(self.dir, "long_r.txt", "".join(
            "line %d%s\n" % (n, "!" if n % 7 == 0 else "") for n in range(lines)).encode())
        # Standard error on a pseudo-terminal: one line rewritten in place,
        # then erased, so that the screen's last line is blank again; then
        # one line that says where the report went.
        out = os.path.join(self.dir, "tty.xlsx")
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(self.dir)
            os.execve(wr.BIN, [wr.BIN, left, right, "-o", out], wr.environment(self.tmp))
        shown = b""
        while True:
            try:
                chunk = os.read(fd, 4096)
            except OSError:
                break
            if not chunk:
                break
            shown += chunk
        os.close(fd)
        self.assertEqual(os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]), 0)
        self.assertTrue(os.path.exists(out))
        saved = "vantrel: report saved to %s\r\n" % out  # the terminal's CR LF
        self.assertTrue(shown.decode().endswith(saved), shown[-200:])
        text = shown.decode()[:-len(saved)]
        self.assertNotIn("\n", text)
        self.assertRegex(text, r"^\rvantrel: (\d+ entr(y|ies) compared|saving the report)")
        self.assertIn("\rvantrel: saving the report", text)
        screen = ""  # the terminal's line as each carriage return leaves it
        for part in text.split("\r"):
            screen = part + screen[len(part):]
        self.assertEqual(screen.strip(), "")
        # Through a pipe, nothing.
        result = wr.run([left, right, "-o", os.path.join(self.dir, "pipe.xlsx")], self.tmp)
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_usage_errors_write_nothing(self):
        cases = [
            (["a", "b", "c"], 2),
            (["-o", "r.xlsx"], 2),
            (["a", "b", "-o"], 2),
            (["a", "b", "--bogus"], 2),
            (["a", "-h"], 0),
            (["-h"], 0),
            (["--version"], 0),
            (["a", "b", "--version"], 0),
        ]
        helps = set()
        for args, status in cases:
            with self.subTest(args=args):
                result = wr.run(args, self.tmp, cwd=self.dir)
                self.assertEqual(result.returncode, status)
                if status == 2:
                    self.assertRegex(result.stderr, rb"^vantrel: .+\nTry 'vantrel --help'\.\n$")
                elif "--version" in args:
                    self.assertRegex(result.stdout, rb"^vantrel \d+\.\d+\n$")
                else:
                    helps.add(result.stdout)
        # One help, whatever the number of words, naming every way in.
        (help_text,) = helps
        for text in (b"LEFT RIGHT", b"\n       vantrel [OPTIONS] PATH ", b"\n       vantrel ",
                     b"-o,--output", b"--version", b"30 seconds", b"window"):
            self.assertIn(text, help_text)
        self.assertEqual(wr.log_lines(self.tmp), [])
        self.assertEqual(glob.glob(os.path.join(self.dir, "*.xlsx")), [])


if __name__ == "__main__":
    unittest.main()
