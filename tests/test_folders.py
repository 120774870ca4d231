"""End-to-end tests of the folder mode: two trees walked into one summary
table, read back with openpyxl."""

import os
import re
import resource
import shutil
import subprocess
import tempfile
import time
import unittest
import zipfile

import report_checks as rc
import workbook_reader as wr

MISSING = "存在しない"
# Every file of a fixture gets one of these modification times, left and
# right apart (the bytes decide either way).
LEFT_NS, RIGHT_NS = 1_600_000_000_000_000_000, 1_600_000_100_000_000_000
DECODING_FAILURES = ["e, Failed to open with encoding: utf-8",
                     "e, Failed to open with encoding: shift_jis",
                     "e, Failed to open with encoding: cp932",
                     "e, Failed to open with encoding: euc-jp",
                     "e, Could not open the file with any of the common encodings."]
NOT_TEXT = "テキストではないファイル：内容が異なります (L: %s bytes, R: %s bytes)"
UNCOMPARED = "　・内容を比較していないファイルの差分：%d 件"
ONE_SIDED = "　・片側にしかないファイル・フォルダ：%d 件（内容は示していません。-N で詳細シートに示します）"
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


class FolderTest(rc.ReportChecks, unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-folders-")
        self.tmp = os.path.join(self.dir, "tmp")
        os.mkdir(self.tmp)
        self.left = os.path.join(self.dir, "L")
        self.right = os.path.join(self.dir, "R")
        os.mkdir(self.left)
        os.mkdir(self.right)

    def tearDown(self):
        for root, dirs, _ in os.walk(self.dir):
            for d in dirs:
                path = os.path.join(root, d)
                if not os.path.islink(path):
                    os.chmod(path, 0o755)
        shutil.rmtree(self.dir, ignore_errors=True)

    def tree(self, side, files):
        """Writes `files` ({relative path: bytes, or None for a folder}) under
        one side, each file with that side's modification time."""
        base = self.left if side == "L" else self.right
        for name, data in files.items():
            path = os.path.join(base, name)
            if data is None:
                os.makedirs(path, exist_ok=True)
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
            ns = LEFT_NS if side == "L" else RIGHT_NS
            os.utime(path, ns=(ns, ns))

    def both(self, files):
        self.tree("L", files)
        self.tree("R", files)

    def report(self, runner=wr.run):
        out = os.path.join(self.dir, "report.xlsx")
        result = runner([self.left, self.right, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))
        return out

    def paths(self, name):
        return os.path.join(self.left, name), os.path.join(self.right, name)

    def row(self, name, text):
        """A plain row for `name` on both sides."""
        left, right = self.paths(name)
        return ["-", left, right, os.path.basename(name), text, 0, None, "-", "-"]

    def check_rows(self, ws, rows):
        """Checks the table's data rows: ("plain", values) or ("sheet", title,
        name) each; then the frame, notes and credit line below them."""
        for n, want in enumerate(rows):
            r = 22 + n
            if want[0] == "plain":
                self.check_plain_row(ws, r, want[1])
                continue
            _, title, name = want
            left, right = self.paths(name)
            cell = ws["C%d" % r]
            self.assertEqual((cell.value, cell.hyperlink.location), (title, "'%s'!A1" % title))
            self.assertEqual([ws["%s%d" % (c, r)].value for c in "DEFG"],
                             [left, right, os.path.basename(name),
                              '=IF(H%d <> 0, "あり", "なし")' % r])
            self.assertEqual(ws["H%d" % r].value, "=COUNTIF('%s'!D:D, \"x\")" % title)
        self.check_summary_frame(ws, self.left, self.right, 21 + len(rows))

    def test_trees_with_every_kind_of_entry(self):
        texts = {
            "a/z.txt": (b"one\ntwo\n", "one\n二\n".encode()),
            "h/i.txt": (b"left\n", b"right\nmore\n"),
            "h/j/k.txt": (b"x\n", b"y\n"),
            "m.txt": (b"same start\nleft end\n", b"same start\nright end\n"),
        }
        for name, (left, right) in texts.items():
            self.tree("L", {name: left})
            self.tree("R", {name: right})
        self.both({"A.txt": b"equal\n", "b.txt": b"equal\n", "c.txt": b"",
                   "ｚ.txt": b"z\n", "😀.txt": b"smile\n", "h/j/same.txt": b"s\n"})
        self.tree("L", {"d_left.txt": b"1", "f_folder/inner.txt": b"1", "g.bin": b"ab\0c",
                        "l.txt": b"\x85\x40\n", "n": b"file here", "CVS": b"ignored",
                        ".git/config": b"a", "h/.hg/x": b"a"})
        self.tree("R", {"e_right.txt": b"1", "g.bin": b"ab\0d", "l.txt": b"ok\n",
                        "n/inside.txt": b"folder there", "__pycache__/m.pyc": b"\0",
                        ".git/config": b"b", "h/.hg/y": b"b"})
        out = self.report()
        book = wr.load(out)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "sh002", "sh003", "sh004", "files"])
        only_left = ["-", os.path.join(self.left, "d_left.txt"), MISSING, "d_left.txt", "-", 0,
                     None, "-", "-"]
        only_right = ["-", MISSING, os.path.join(self.right, "e_right.txt"), "e_right.txt", "-",
                      0, None, "-", "-"]
        folder = ["-", os.path.join(self.left, "f_folder"), MISSING, "f_folder", "-", 0, None,
                  "-", "-"]
        # Upper case first, folders among files by name, nested sheets
        # numbered as the walk meets them, code point order past U+FFFF.
        self.check_rows(book["vantrel"], [
            ("plain", self.row("A.txt", "なし")),
            ("sheet", "sh001", "a/z.txt"),
            ("plain", self.row("b.txt", "なし")),
            ("plain", self.row("c.txt", "なし")),
            ("plain", only_left),
            ("plain", only_right),
            ("plain", folder),
            ("plain", self.row("g.bin", "比較失敗")),
            ("sheet", "sh002", "h/i.txt"),
            ("sheet", "sh003", "h/j/k.txt"),
            ("plain", self.row("h/j/same.txt", "なし")),
            ("plain", self.row("l.txt", "比較失敗")),
            ("sheet", "sh004", "m.txt"),
            ("plain", self.row("n", "比較失敗")),
            ("plain", self.row("ｚ.txt", "なし")),
            ("plain", self.row("😀.txt", "なし")),
        ])
        for title, name in [("sh001", "a/z.txt"), ("sh002", "h/i.txt"), ("sh003", "h/j/k.txt"),
                            ("sh004", "m.txt")]:
            left, right = self.paths(name)
            self.check_detail(book[title], left, right, wr.expected_rows(*texts[name]))
        # Names always left out: not in the table, but one warning each
        # where found, and a note under the summary's notes.
        left_out = "w, Not compared, a name always left out: "
        self.assertEqual(wr.messages(self.tmp),
                         ["-, --- start",
                          left_out + "%s, %s" % self.paths(".git"),
                          left_out + os.path.join(self.left, "CVS"),
                          left_out + os.path.join(self.right, "__pycache__"),
                          "w, Cannot compare a file with a folder: %s, %s" % self.paths("n"),
                          "w, %s, %s: " % self.paths("g.bin") + NOT_TEXT % (4, 4),
                          left_out + "%s, %s" % self.paths("h/.hg")]
                         + DECODING_FAILURES
                         + ["w, %s, %s: " % self.paths("l.txt") + NOT_TEXT % (3, 3),
                            "-, %s に保存しました" % out])
        # Beside each row that failed, why; under the notes, how many failed.
        ws = book["vantrel"]
        self.assertEqual([ws["L%d" % r].value for r in range(22, 22 + 16)],
                         [None] * 7 + [NOT_TEXT % (4, 4)] + [None] * 3 + [NOT_TEXT % (3, 3), None,
                          "ファイルとフォルダは比較できません", None, None])
        # One note a row: the names left out, the entries on one side only
        # whose contents the report does not show, the pairs that failed.
        self.assertEqual([ws["B%d" % (21 + 16 + r)].value for r in (11, 12, 13)],
                         ["　・フォルダの比較では、次の名前のファイル・フォルダは比較していません"
                          "（フォルダの中も見ていません）：RCS, CVS, tags, .git, .hg, .bzr, _darcs, "
                          "__pycache__　（この報告で除外したもの：6 件）", ONE_SIDED % 3,
                          UNCOMPARED % 3])
        self.assertTrue(ws["B%d" % (21 + 16 + 14)].value.startswith("Created by vantrel"))

    def test_files_that_are_not_text(self):
        # Copies read "なし"; differing pairs that are not both text fail,
        # with the reason beside the row and in the log, and the closing
        # notes count them.
        png = b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + bytes(range(256)) * 8
        self.both({"copy.png": png})
        self.tree("L", {"mixed.dat": b"a\n", "pic.png": png[:2000], "text.txt": b"a\n"})
        self.tree("R", {"mixed.dat": png, "pic.png": png[:2000] + b"\0", "text.txt": b"b\n"})
        out = self.report()
        book = wr.load(out)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        ws = book["vantrel"]
        self.check_rows(ws, [
            ("plain", self.row("copy.png", "なし")),
            ("plain", self.row("mixed.dat", "比較失敗")),
            ("plain", self.row("pic.png", "比較失敗")),
            ("sheet", "sh001", "text.txt"),
        ])
        self.assertEqual([ws["L%d" % r].value for r in range(22, 26)],
                         [None, NOT_TEXT % (2, "2,064"), NOT_TEXT % ("2,000", "2,001"), None])
        self.assertEqual([ws["B36"].value, ws["B37"].value],
                         ["　・フォルダの比較では、次の名前のファイル・フォルダは比較していません"
                          "（フォルダの中も見ていません）：RCS, CVS, tags, .git, .hg, .bzr, _darcs, "
                          "__pycache__　（この報告で除外したもの：0 件）", UNCOMPARED % 2])
        self.assertEqual([m for m in wr.messages(self.tmp) if m[:3] in ("e, ", "w, ")], [
            "w, %s, %s: " % self.paths("mixed.dat") + NOT_TEXT % (2, "2,064"),
            "w, %s, %s: " % self.paths("pic.png") + NOT_TEXT % ("2,000", "2,001"),
        ])
        # Without such pairs the row after the notes names the left-out names alone.
        os.remove(os.path.join(self.right, "mixed.dat"))
        os.remove(os.path.join(self.right, "pic.png"))
        ws = wr.load(self.report())["vantrel"]
        self.assertTrue(ws["B36"].value.endswith("（この報告で除外したもの：0 件）"))

    def test_new_files_shown_with_n(self):
        # -N: a file on one side only stands against nothing on a detail
        # sheet of its own, every line an "x" waiting for the reviewers; a
        # folder on one side only is walked; what is not text fails with why.
        self.both({"same.txt": b"s\n"})
        self.tree("L", {"gone.txt": b"old one\nold two\n", "empty.txt": b""})
        self.tree("R", {"new/a.txt": "一\n\n二\n".encode(), "new/deeper/b.txt": b"b\n",
                        "new/pic.bin": b"\x89PNG\0" + b"\1" * 1995, "new/CVS/x": b"x"})
        out = os.path.join(self.dir, "report.xlsx")
        result = wr.run(["-N", "-B", self.left, self.right, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))
        book = wr.load(out)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "sh002", "sh003", "files"])
        ws = book["vantrel"]
        def only(name, on_left, title_or_text):
            left, right = self.paths(name)
            return [title_or_text, left if on_left else MISSING, MISSING if on_left else right,
                    os.path.basename(name)]
        rows = [[ws["%s%d" % (c, r)].value for c in "CDEF"] for r in range(22, 28)]
        self.assertEqual(rows, [
            only("empty.txt", True, "-"), only("gone.txt", True, "sh001"),
            only("new/a.txt", False, "sh002"), only("new/deeper/b.txt", False, "sh003"),
            only("new/pic.bin", False, "-"), ["-"] + list(self.paths("same.txt")) + ["same.txt"]])
        # The values stored with the formulas: lines to review, none marked.
        values = wr.load(out, data_only=True)["vantrel"]
        self.assertEqual([[values["%s%d" % (c, r)].value for c in "GHJKL"] for r in range(22, 27)], [
            ["-", 0, "-", "-", None], ["あり", 2, "NG", "NG", None], ["あり", 2, "NG", "NG", None],
            ["あり", 1, "NG", "NG", None],
            ["比較失敗", 0, "-", "-", "テキストではないファイル：片側のみ (R: 2,000 bytes)"]])
        self.check_detail(book["sh001"], self.paths("gone.txt")[0], MISSING,
                          wr.expected_rows(b"old one\nold two\n", b""),
                          ("L: UTF-8, BOM なし, 改行 LF", "R: " + MISSING))
        # A blank line under -B faces nothing: no difference, as between files.
        self.check_detail(book["sh002"], MISSING, self.paths("new/a.txt")[1],
                          [dict(row, x=bool(row["rt"])) for row in
                           wr.expected_rows(b"", "一\n\n二\n".encode())],
                          ("L: " + MISSING, "R: UTF-8, BOM なし, 改行 LF"))
        # The ignored name below the new folder is counted; no one-sided note.
        self.assertTrue(ws["B%d" % (27 + 11)].value.endswith("（この報告で除外したもの：1 件）"))
        self.assertEqual(ws["B%d" % (27 + 12)].value, UNCOMPARED % 1)
        # Marks on a new file's sheet carry to the next report; --verify
        # finds every side as recorded.
        marked = os.path.join(self.dir, "marked.xlsx")
        book["sh002"]["B3"] = "ok"
        book.save(marked)
        again = os.path.join(self.dir, "again.xlsx")
        result = wr.run(["-N", "-B", self.left, self.right, "-o", again, "--carry", marked],
                        self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(wr.load(again)["sh002"]["B3"].value, "ok")
        result = wr.run(["--verify", again], self.tmp)
        self.assertEqual((result.returncode, result.stdout), (0, b""), result.stderr)
        # Checked under two other folders, a recorded path that leads out of
        # its root is damaged, never joined to them.
        crafted = wr.load(again)
        crafted["files"]["B9"] = os.path.join(self.left, "..", "R", "same.txt")
        crafted.save(os.path.join(self.dir, "crafted.xlsx"))
        result = wr.run(["--verify", os.path.join(self.dir, "crafted.xlsx"), self.left,
                         self.right], self.tmp)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(b"(left damaged)", result.stdout)

    def test_renamed_files_paired_with_m(self):
        # -M: a removed and an added file alike enough are one row where the
        # new name stands, compared on one sheet; the marks carry by the new
        # name and --verify checks both paths.
        lines = b"".join(b"line %d\n" % i for i in range(1, 11))
        edited = b"".join(b"line %d\n" % i for i in range(1, 7)) + b"LINE 7\nLINE 8\nLINE 9\nX\n"
        self.tree("L", {"CONTRIBUTING": b"rules\n", "docs/edited.txt": lines, "far.txt": lines})
        self.tree("R", {"CONTRIBUTING.md": b"rules\n", "moved/edited2.txt": edited,
                        "far2.txt": b"line 1\nline 2\nother\n" * 1 + b"a\nb\nc\nd\ne\nf\ng\n"})
        out = os.path.join(self.dir, "report.xlsx")
        result = wr.run(["-M", self.left, self.right, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))
        book = wr.load(out)
        ws = book["vantrel"]
        rows = [[ws["%s%d" % (c, r)].value for c in "CDE"] + [ws["L%d" % r].value]
                for r in range(22, 26)]
        l, r = self.left + "/", self.right + "/"
        self.assertEqual(rows, [
            ["-", l + "CONTRIBUTING", r + "CONTRIBUTING.md",
             "名前変更: CONTRIBUTING → CONTRIBUTING.md (100%)"],
            ["-", l + "far.txt", MISSING, None],
            ["-", MISSING, r + "far2.txt", None],
            ["sh001", l + "docs/edited.txt", r + "moved/edited2.txt",
             "名前変更: docs/edited.txt → moved/edited2.txt (60%)"]])
        self.assertEqual(ws["G22"].value, "なし")
        self.assertEqual(ws["D7"].value, "名前の変わったファイルを対にする (-M50%)")
        self.check_detail(book["sh001"], l + "docs/edited.txt", r + "moved/edited2.txt",
                          wr.expected_rows(lines, edited))
        book["sh001"]["B9"] = "ok"
        marked = os.path.join(self.dir, "marked.xlsx")
        book.save(marked)
        again = os.path.join(self.dir, "again.xlsx")
        result = wr.run(["-M", self.left, self.right, "-o", again, "--carry", marked], self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(wr.load(again)["sh001"]["B9"].value, "ok")
        result = wr.run(["--verify", again], self.tmp)
        self.assertEqual((result.returncode, result.stdout), (0, b""), result.stderr)
        # Past the limit of files on one side only, identical ones still pair
        # and the notes say the others were not looked for.
        self.tree("L", {"many/%04d.txt" % i: b"left %d\n" % i for i in range(1000)})
        self.tree("R", {"many/%04d.new" % i: b"right %d\n" % i for i in range(1000)})
        result = wr.run(["-M", self.left, self.right, "-o", out], self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        ws = wr.load(out)["vantrel"]
        notes = [ws["B%d" % r].value for r in range(ws.max_row - 4, ws.max_row)]
        self.assertIn("　・片側にしかないファイルが多いため (L: 1,003 件, R: 1,003 件)、名前変更は内容が"
                      "同じファイルだけを対にしています (-M の上限 1,000 件)", notes)
        self.assertEqual(ws["L22"].value, "名前変更: CONTRIBUTING → CONTRIBUTING.md (100%)")

    def test_what_the_lines_do_not_show(self):
        # Pairs whose bytes differ where their lines cannot show it: the note
        # beside the summary row and in the log, each file's storage on its
        # detail sheet. The rows and formulas stay as for any pair.
        lf = b"a\nb\n"
        cases = [  # name, left, right, note ("" for none), M1, M2
            ("crlf", lf, b"a\r\nb\r\n", "改行コード (L: LF, R: CRLF)",
             "UTF-8, BOM なし, 改行 LF", "UTF-8, BOM なし, 改行 CRLF"),
            ("cr", lf, b"a\rb\r", "改行コード (L: LF, R: CR)", None, "UTF-8, BOM なし, 改行 CR"),
            ("final", lf, b"a\nb", "最終行の改行 (L: あり, R: なし)",
             None, "UTF-8, BOM なし, 改行 LF, 最終行の改行なし"),
            ("ff", lf, b"a\x0cb\n", "他の区切り (L: なし, R: FF)",
             None, "UTF-8, BOM なし, 改行 LF, 他の区切り FF"),
            ("ls", lf, "a\u2028b\n".encode(), "他の区切り (L: なし, R: U+2028)",
             None, "UTF-8, BOM なし, 改行 LF, 他の区切り U+2028"),
            ("sjis", "あ\n".encode(), "あ\n".encode("shift_jis"),
             "文字コード (L: UTF-8, R: Shift_JIS)", None, "Shift_JIS, BOM なし, 改行 LF"),
            ("bom", lf, b"\xef\xbb\xbf" + lf, "BOM (L: なし, R: あり)",
             None, "UTF-8, BOM あり, 改行 LF"),
            ("utf16", lf, b"\xff\xfe" + "a\nb\n".encode("utf-16-le"),
             "文字コード (L: UTF-8, R: UTF-16LE)、BOM (L: なし, R: あり)",
             None, "UTF-16LE, BOM あり, 改行 LF"),
            ("utf16order", b"\xff\xfe" + "a\nb\n".encode("utf-16-le"),
             b"\xfe\xff" + "a\nb\n".encode("utf-16-be"), "文字コード (L: UTF-16LE, R: UTF-16BE)",
             "UTF-16LE, BOM あり, 改行 LF", "UTF-16BE, BOM あり, 改行 LF"),
            ("order", b"a\r\nb\n", b"a\nb\r\n", "改行コードの位置 (L: LF, CRLF, R: LF, CRLF)",
             "UTF-8, BOM なし, 改行 混在 (LF, CRLF)", "UTF-8, BOM なし, 改行 混在 (LF, CRLF)"),
            ("plain", lf, b"a\nc\n", "", None, None),
            ("empty", b"", b"\n", "改行コード (L: なし, R: LF)、最終行の改行 (L: なし, R: あり)",
             "UTF-8, BOM なし, 改行なし", None),
        ]
        for name, left, right, *_ in cases:
            self.tree("L", {name: left})
            self.tree("R", {name: right})
        out = self.report()
        book = wr.load(out)
        ws = book["vantrel"]
        logged = wr.messages(self.tmp)
        for n, (name, left, right, note, m1, m2) in enumerate(sorted(cases)):
            with self.subTest(name):
                r = 22 + n
                title = "sh%03d" % (n + 1)
                self.assertEqual(ws["C%d" % r].value, title)
                self.assertEqual(ws["L%d" % r].value, "行に表れない違い：" + note if note else None)
                warning = "w, %s, %s: 行に表れない違い：%s" % (self.paths(name) + (note,))
                self.assertEqual(warning in logged, bool(note))
                detail = book[title]
                self.check_detail(detail, *self.paths(name), wr.expected_rows(left, right),
                                  storage=("L: " + (m1 or "UTF-8, BOM なし, 改行 LF"),
                                           "R: " + (m2 or "UTF-8, BOM なし, 改行 LF")))

    def test_names_that_are_not_utf8_stay_apart(self):
        # Bytes that are not UTF-8 show as \xHH: two such names never look
        # alike, in the table or in the log.
        left = os.fsencode(self.left)
        for name in (b"\xfe.txt", b"\xff.txt"):
            with open(os.path.join(left, name), "wb") as f:
                f.write(b"x\n")
        os.mkfifo(os.path.join(left, b"\xfd"))
        os.mkfifo(os.path.join(os.fsencode(self.right), b"\xfd"))
        ws = wr.load(self.report())["vantrel"]
        self.assertEqual([ws["%s%d" % (c, r)].value for r in (22, 23, 24) for c in "DF"],
                         [self.left + "/\\xFD", "\\xFD",
                          self.left + "/\\xFE.txt", "\\xFE.txt",
                          self.left + "/\\xFF.txt", "\\xFF.txt"])
        self.assertIn("w, Not a file or folder: %s/\\xFD, %s/\\xFD" % (self.left, self.right),
                      wr.messages(self.tmp))

    def test_a_cut_sheet_says_so(self):
        # More rows than a sheet holds, the one differing line past the cut:
        # the sheet's last row and the summary row say where it was cut.
        self.tree("L", {"big.txt": b"x\n" * 1048600})
        self.tree("R", {"big.txt": b"x\n" * 1048599 + b"y\n"})
        out = self.report()
        ws = wr.load(out, read_only=True)["vantrel"]
        self.assertEqual(ws["L22"].value, "詳細シートは 1,048,573 行で打ち切り (全 1,048,600 行)")
        with zipfile.ZipFile(out) as z, z.open("xl/worksheets/sheet2.xml") as part:
            tail = b""
            for chunk in iter(lambda: part.read(1 << 20), b""):
                tail = (tail + chunk)[-4096:]
        tail = tail.decode("utf-8", "replace")
        self.assertIn('<autoFilter ref="A2:L1048575"/>', tail)
        self.assertIn('<row r="1048576"><c r="I1048576" t="inlineStr"><is><t>※ シートの行数の上限のため、'
                      "ここで打ち切りました。全 1,048,600 行のうち 1,048,573 行を表示しています。</t>", tail)
        self.assertIn("w, %s, %s: 詳細シートは 1,048,573 行で打ち切り (全 1,048,600 行)"
                      % self.paths("big.txt"), wr.messages(self.tmp))

    def test_verdicts_that_a_reviewer_signs(self):
        # Written in one go, the two files of a pair mostly get the same
        # time from the kernel's clock; copies made with cp -p keep theirs.
        for side, digit in (("L", "1"), ("R", "2")):
            subprocess.run("echo %s >%s/echo.txt" % (digit, side), shell=True, cwd=self.dir,
                           check=True)
        self.tree("L", {"copy.txt": b"same\n", "kept.txt": b"old\n"})
        for name in ("copy.txt", "kept.txt"):
            subprocess.run(["cp", "-p", os.path.join(self.left, name), self.right], check=True)
        with open(os.path.join(self.right, "kept.txt"), "r+b") as f:
            f.write(b"new\n")  # same size; then the old time is put back
        os.utime(os.path.join(self.right, "kept.txt"), ns=(LEFT_NS, LEFT_NS))
        # Names on both sides that are not two files nor two folders.
        os.mkfifo(os.path.join(self.left, "fifo"))
        os.mkfifo(os.path.join(self.right, "fifo"))
        self.tree("L", {"mixed": b"a file", "dangling/x": b"x"})
        self.tree("R", {"mixed/inside.txt": b"a folder"})
        os.symlink("nowhere", os.path.join(self.right, "dangling"))
        # The default report goes into the left folder: it and its temporary
        # file stay out of the table.
        result = wr.run([self.left + "/", self.right + "/"], self.tmp)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))
        (out,) = [n for n in os.listdir(self.left) if n.endswith(".xlsx")]
        book = wr.load(os.path.join(self.left, out))
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "sh002", "files"])
        ws = book["vantrel"]
        rows = [[ws["%s%d" % (c, r)].value for c in "CFGL"] for r in range(22, 22 + 7)]
        self.assertEqual(rows, [
            ["-", "copy.txt", "なし", None],
            ["-", "dangling", "比較失敗", "存在しません"],
            ["sh001", "echo.txt", '=IF(H24 <> 0, "あり", "なし")', None],
            ["-", "fifo", "比較失敗", "ファイルでもフォルダでもないものは比較できません"],
            ["sh002", "kept.txt", '=IF(H26 <> 0, "あり", "なし")', None],
            ["-", "mixed", "比較失敗", "ファイルとフォルダは比較できません"],
            [None, None, None, None],
        ])
        self.assertEqual(ws["B%d" % (27 + 12)].value, UNCOMPARED % 3)
        l, r = self.left + "/", self.right + "/"
        self.assertEqual([m for m in wr.messages(self.tmp) if m.startswith("w, ")], [
            "w, Not a file or folder: %sdangling" % r,
            "w, Not a file or folder: %sfifo, %sfifo" % (l, r),
            "w, Cannot compare a file with a folder: %smixed, %smixed" % (l, r),
        ])
        for title in ("sh001", "sh002"):
            self.assertEqual([c.value for c in book[title]["D"][2:]], ["x"], title)

    def test_empty_folders(self):
        book = wr.load(self.report())
        self.assertEqual(book.sheetnames, ["vantrel", "files"])
        self.check_rows(book["vantrel"], [])  # the filter is C21:K21, the credit line row 34

    def test_links_back_to_an_ancestor(self):
        self.both({"f.txt": b"f\n", "sub/g.txt": b"g\n"})
        for base in (self.left, self.right):
            os.symlink("..", os.path.join(base, "sub", "up"))
        # One side only: a one-sided entry, never entered.
        os.symlink(".", os.path.join(self.left, "self"))
        book = wr.load(self.report())
        left_self = ["-", os.path.join(self.left, "self"), MISSING, "self", "-", 0, None, "-",
                     "-"]
        self.check_rows(book["vantrel"], [
            ("plain", self.row("f.txt", "なし")),
            ("plain", left_self),
            ("plain", self.row("sub/g.txt", "なし")),
        ])
        warnings = [m for m in wr.messages(self.tmp) if m.startswith("w, ")]
        self.assertEqual(len(warnings), 1)
        self.assertIn(os.path.join(self.left, "sub", "up"), warnings[0])

    def test_links_that_lead_to_one_pair_many_times(self):
        # A folder with two links to itself against a ring of 20 such
        # folders: each pair of folders is walked once, so this ends at once.
        for name in ("a", "b"):
            os.symlink(".", os.path.join(self.left, name))
        ring = [os.path.join(self.right, "r%02d" % n) for n in range(20)]
        for folder in ring:
            os.mkdir(folder)
        for n, folder in enumerate(ring):
            for name in ("a", "b"):
                os.symlink(ring[(n + 1) % 20], os.path.join(folder, name))
        self.tree("L", {"f.txt": b"same\n"})
        self.tree("R", {"r00/f.txt": b"same\n"})
        start = time.monotonic()
        result = wr.run([self.left, ring[0], "-o", os.path.join(self.dir, "ring.xlsx")],
                        self.tmp)
        self.assertEqual(result.returncode, 0)
        self.assertLess(time.monotonic() - start, 60)
        ws = wr.load(os.path.join(self.dir, "ring.xlsx"))["vantrel"]
        # f.txt once for each of the 20 pairs (L, r00) ... (L, r19): against
        # nothing in the 19 pairs below ("a" sorts before "f.txt"), then
        # against r00/f.txt.
        rows = [(ws["G%d" % r].value, ws["F%d" % r].value) for r in range(22, 42)]
        self.assertEqual(rows, [("-", "f.txt")] * 19 + [("なし", "f.txt")])
        self.assertEqual(ws["C42"].value, None)
        warnings = [m for m in wr.messages(self.tmp) if m.startswith("w, ")]
        self.assertEqual(len(warnings), 21)  # each pair's link "b", and "a" back to the start
        self.assertTrue(all("compared already" in w for w in warnings))

    def test_more_differing_files_than_the_soft_open_file_limit(self):
        count = 1100
        for n in range(count):
            name = "d%02d/f%04d.txt" % (n % 10, n)
            self.tree("L", {name: b"left %d\n" % n})
            self.tree("R", {name: b"right %d\n" % n})
        hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
        if hard != resource.RLIM_INFINITY and hard < 2 * count:
            self.skipTest("the hard open-file limit is %d" % hard)
        out = os.path.join(self.dir, "many.xlsx")

        def soft_limit():
            resource.setrlimit(resource.RLIMIT_NOFILE, (1024, hard))
        result = subprocess.run([wr.BIN, self.left, self.right, "-o", out],
                                env=wr.environment(self.tmp), preexec_fn=soft_limit,
                                capture_output=True, timeout=600)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, b""))
        book = wr.load(out, read_only=True)
        self.assertEqual(len(book.sheetnames), count + 2)
        self.assertEqual(book.sheetnames[-2], "sh%d" % count)
        book.close()

    def test_more_sheets_than_the_system_lets_the_program_open(self):
        # With a hard limit of 200 open files, 300 detail sheets cannot all
        # be held open: the walk stops, the save fails and says so, and
        # nothing of the library's own reports reaches the terminal.
        for n in range(300):
            self.tree("L", {"f%03d.txt" % n: b"left\n"})
            self.tree("R", {"f%03d.txt" % n: b"right\n"})
        out = os.path.join(self.dir, "too_many.xlsx")

        def low_limit():
            resource.setrlimit(resource.RLIMIT_NOFILE, (200, 200))
        result = subprocess.run([wr.BIN, self.left, self.right, "-o", out],
                                env=wr.environment(self.tmp), preexec_fn=low_limit,
                                capture_output=True, timeout=600)
        self.assertEqual((result.returncode, result.stdout), (1, b""))
        self.assertRegex(result.stderr.decode(),
                         r"^e: 指定されたファイルに保存できませんでした: %s \(the sheet sh\d+ could "
                         r"not be added to the workbook: no more than 200 files may be open at "
                         r"once\)\n$" % re.escape(out))
        self.assertFalse(os.path.exists(out))
        errors = [m for m in wr.messages(self.tmp) if m.startswith("e, ")]
        self.assertRegex(errors[0], r"^e, Could not add the sheet sh\d+ to the workbook")
        why = (r"the sheet sh\d+ could not be added to the workbook: no more than 200 files "
               r"may be open at once")
        self.assertRegex(errors[1], r"^e, The report cannot be saved \(%s\); the folder walk "
                                    r"stops before " % why)
        self.assertRegex(errors[-2], r"^e, The report could not be saved: %s$" % why)
        self.assertEqual(errors[-1], "e, 指定されたファイル（%s）に保存できませんでした" % out)

    def unprivileged_runner(self):
        """Runs the binary where permissions hold: as an ordinary user, or
        through setpriv as nobody when the tests run as the superuser."""
        if os.geteuid() != 0:
            return wr.run
        probe = subprocess.run(NOBODY + ["test", "-x", wr.BIN], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("cannot run %s as nobody through setpriv" % wr.BIN)
        os.chmod(self.dir, 0o777)
        os.chmod(self.tmp, 0o777)

        def run(args, tmpdir):
            env = wr.environment(tmpdir)
            return subprocess.run(NOBODY + [wr.BIN] + list(args), env=env, capture_output=True,
                                  timeout=600)
        return run

    def test_unreadable_folders_and_files(self):
        runner = self.unprivileged_runner()
        self.both({"a.txt": b"a\n", "locked/x.txt": b"x\n", "u.txt": b"u\n", "z.txt": b"z\n"})
        self.tree("R", {"locked/y.txt": b"y\n"})
        for base in (self.left, self.right):
            os.chmod(base, 0o755)
            for name in ("a.txt", "u.txt", "z.txt"):
                os.chmod(os.path.join(base, name), 0o644)
        os.chmod(os.path.join(self.left, "u.txt"), 0)
        os.chmod(os.path.join(self.left, "locked"), 0o311)  # entered but not listed
        out = self.report(runner)
        locked = self.paths("locked")
        self.check_rows(wr.load(out)["vantrel"], [
            ("plain", self.row("a.txt", "なし")),
            ("plain", ["-", locked[0], locked[1], "locked", "比較失敗", 0, None, "-", "-"]),
            ("plain", self.row("u.txt", "比較失敗")),
            ("plain", self.row("z.txt", "なし")),
        ])
        denied = "読み取れません: %s: Permission denied"
        ws = wr.load(out)["vantrel"]
        self.assertEqual([ws["L%d" % r].value for r in range(22, 26)],
                         [None, denied % "L", denied % "L", None])
        self.assertEqual(ws["B%d" % (25 + 12)].value, UNCOMPARED % 2)
        self.assertEqual([m for m in wr.messages(self.tmp) if m[:3] in ("e, ", "w, ")],
                         ["e, Could not list the folder %s: Permission denied" % locked[0],
                          "w, %s, %s: " % self.paths("u.txt") + denied % "L"])

        # The top folder itself: one row for the pair, nothing one-sided.
        os.chmod(self.right, 0o311)
        out = self.report(runner)
        self.check_rows(wr.load(out)["vantrel"], [
            ("plain", ["-", self.left, self.right, "L", "比較失敗", 0, None, "-", "-"]),
        ])
        self.assertEqual(wr.load(out)["vantrel"]["L22"].value, denied % "R")
        self.assertEqual(wr.messages(self.tmp)[-2],
                         "e, Could not list the folder %s: Permission denied" % self.right)


if __name__ == "__main__":
    unittest.main()
