"""End-to-end tests of the comparison options through the real binary: each
line rule against a pair that shows it (and the same pair without it), the
changed characters under the rules, lines ignored by pattern, names left out
by pattern in a tree, the encodings tried (two files, a tree, commits), and
how the summary sheet and the log state the options."""

import os
import re
import subprocess
import time
import unittest

import openpyxl

import report_checks as rc
import workbook_reader as wr


def detail_rows(ws):
    """(x mark, left text, right text) of each row of a detail sheet."""
    return [(ws.cell(r, 4).value, ws.cell(r, 9).value, ws.cell(r, 11).value)
            for r in range(3, ws.max_row + 1)]


class OptionsTest(rc.ReportRuns, rc.ReportChecks, unittest.TestCase):
    prefix = "vantrel-e2e-options-"

    def test_each_line_rule(self):
        X = "x"
        cases = [
            # option, left, right, rows without the option, rows with it
            ("-b", b"a  b\n\tc\nd \n", b"a b\n  c\nd\n",
             [(X, "a  b", "a b"), (X, "  c", "  c"), (X, "d ", "d")],
             [(None, "a  b", "a b"), (None, "  c", "  c"), (None, "d ", "d")]),
            ("-w", b"x=1\nab\n", b"x = 1\na b\n",
             [(X, "x=1", "x = 1"), (X, "ab", "a b")],
             [(None, "x=1", "x = 1"), (None, "ab", "a b")]),
            # -b keeps "a b" apart from "ab"; full-width blanks are white space.
            ("-b", "ab\n日本\u3000語\n".encode(), "a b\n日本 語\n".encode(),
             [(X, "ab", "a b"), (X, "日本\u3000語", "日本 語")],
             [(X, "ab", "a b"), (None, "日本\u3000語", "日本 語")]),
            ("-i", "Hello\nＡＢＣ\n".encode(), "hello\nａｂｃ\n".encode(),
             [(X, "Hello", "hello"), (X, "ＡＢＣ", "ａｂｃ")],
             [(None, "Hello", "hello"), (None, "ＡＢＣ", "ａｂｃ")]),
            # Every script folds, and so do letters whose folding is longer or
            # shorter in UTF-8 (KELVIN SIGN to k, CAPITAL SHARP S to ß).
            ("-i", "Ґанок\nΪ\nӘ\nЖ\n\u212A\u1E9E\n".encode(),
             "ґанок\nϊ\nә\nж\nkß\n".encode(),
             [(X, "Ґанок", "ґанок"), (X, "Ϊ", "ϊ"), (X, "Ә", "ә"), (X, "Ж", "ж"),
              (X, "\u212A\u1E9E", "kß")],
             [(None, "Ґанок", "ґанок"), (None, "Ϊ", "ϊ"), (None, "Ә", "ә"), (None, "Ж", "ж"),
              (None, "\u212A\u1E9E", "kß")]),
            # Blank lines take no part in the match: "b" still meets "b", and a
            # blank line on one side only is not a difference.
            ("-B", b"a\n\nb\nc\n", b"a\nb\n\nX\n",
             [(None, "a", "a"), (X, None, "b"), (None, None, None), (X, "b", "X"),
              (X, "c", None)],
             [(None, "a", "a"), (None, None, None), (None, "b", "b"), (None, None, None),
              (X, "c", "X")]),
            # A blank line inside a changed block has a row of its own: as many
            # differing rows as without it, and none with a blank line in it.
            ("-B", b"A\n\nB\n", b"C\nD\n",
             [(X, "A", "C"), (X, None, "D"), (X, "B", None)],
             [(X, "A", "C"), (None, None, None), (X, "B", "D")]),
        ]
        stated = {"-b": "空白の量の違いを無視 (-b)", "-w": "空白をすべて無視 (-w)",
                  "-B": "空行だけの違いを無視 (-B)", "-i": "大文字・小文字の違いを無視 (-i)"}
        for n, (option, left, right, plain, ruled) in enumerate(cases):
            with self.subTest(option=option, case=n):
                lpath = wr.write_file(self.dir, "l%d.txt" % n, left)
                rpath = wr.write_file(self.dir, "r%d.txt" % n, right)
                without = self.report([], lpath, rpath, "plain%d.xlsx" % n)
                with_option = self.report([option], lpath, rpath, "ruled%d.xlsx" % n)
                self.assertEqual(detail_rows(without.worksheets[1]), plain)
                self.assertEqual(detail_rows(with_option.worksheets[1]), ruled)
                self.assertIsNone(without["vantrel"]["D7"].value)
                self.assertEqual(with_option["vantrel"]["D7"].value, stated[option])
                self.assertEqual(with_option["vantrel"]["C7"].value, "比較の条件")
                self.assertTrue(with_option["vantrel"]["D7"].font.b)

    def test_changed_characters_leave_out_what_is_ignored(self):
        lpath = wr.write_file(self.dir, "l.txt", b"int  x = 1;\n")
        rpath = wr.write_file(self.dir, "r.txt", b"int x = 2;\n")
        book = self.report(["-b"], lpath, rpath, "r.xlsx")
        path = os.path.join(self.dir, "r.xlsx")
        # Only the digits are marked: not the blank that -b ignores.
        self.assertEqual(wr.cell_pieces(path, 2)["I3"], [("int  x = ", False), ("1", True),
                                                         (";", False)])
        self.assertEqual(wr.cell_pieces(path, 2)["K3"], [("int x = ", False), ("2", True),
                                                         (";", False)])
        self.assertEqual(book.worksheets[1]["D3"].value, "x")

    def test_changed_characters_under_folds_of_another_length(self):
        # KELVIN SIGN folds to k, CAPITAL SHARP S to ß: only the digits differ.
        lpath = wr.write_file(self.dir, "l.txt", "\u1E9Ee \u212A=1;\n".encode())
        rpath = wr.write_file(self.dir, "r.txt", "ße k=2;\n".encode())
        self.report(["-i"], lpath, rpath, "r.xlsx")
        pieces = wr.cell_pieces(os.path.join(self.dir, "r.xlsx"), 2)
        self.assertEqual(pieces["I3"], [("\u1E9Ee \u212A=", False), ("1", True), (";", False)])
        self.assertEqual(pieces["K3"], [("ße k=", False), ("2", True), (";", False)])

    def test_names_left_out_by_pattern(self):
        for side in ("L", "R"):
            wr.write_file(self.dir, side + "/keep.txt", side.encode() + b"\n")
            wr.write_file(self.dir, side + "/main.o", side.encode())
            wr.write_file(self.dir, side + "/build/out.txt", side.encode())
        wr.write_file(self.dir, "L/Notes.LOG", b"only left")
        patterns = wr.write_file(self.dir, "exclude.txt", b"*.log\r\n*.LOG\n\n")
        left, right = os.path.join(self.dir, "L"), os.path.join(self.dir, "R")
        book = self.report(["-x", "*.o", "--exclude=bui[l]d", "-X", patterns], left, right,
                           "tree.xlsx")
        ws = book["vantrel"]
        names = [ws.cell(r, 6).value for r in range(22, ws.max_row + 1)
                 if ws.cell(r, 3).value is not None]
        self.assertEqual(names, ["keep.txt"])
        self.assertEqual(ws["D7"].value, "除外する名前 (-x)：*.o, bui[l]d, *.log, *.LOG")
        note = ws.cell(22 + 11, 2).value
        self.assertIn("、および指定されたパターン (-x) に合う名前：*.o, bui[l]d, *.log, *.LOG",
                      note)
        self.assertTrue(note.endswith("（この報告で除外したもの：5 件）"), note)
        log = wr.messages(self.tmp)
        self.assertIn("-, Comparison options: --exclude=*.o --exclude=bui[l]d --exclude=*.log "
                      "--exclude=*.LOG", log)
        self.assertIn("w, Not compared, a name left out by --exclude=*.LOG: "
                      + os.path.join(left, "Notes.LOG"), log)
        self.assertIn("w, Not compared, a name left out by --exclude=*.o: %s, %s"
                      % (os.path.join(left, "main.o"), os.path.join(right, "main.o")), log)

    def test_a_pattern_list_longer_than_a_cell(self):
        # 5,000 patterns of 19 UTF-16 units each (Japanese and a character of
        # two units among them): far more than the 32,767 a cell holds.
        patterns = ["pat%04d-設定-\U0001F600-xxxxx" % i for i in range(5000)]
        exclude = wr.write_file(self.dir, "exclude.txt", "\n".join(patterns).encode())
        for side in ("L", "R"):
            wr.write_file(self.dir, side + "/keep.txt", b"same\n")
            wr.write_file(self.dir, side + "/" + patterns[1], b"left out")
        book = self.report(["-i", "-X", exclude], os.path.join(self.dir, "L"),
                           os.path.join(self.dir, "R"), "long.xlsx")

        def units(text):
            return len(text.encode("utf-16-le")) // 2

        def check_cut(text, opening, items, separator, closing=""):
            """`text` is `opening`, the first items whole, then the count of the
            rest, then `closing`, and fits a cell; no more items would fit."""
            self.assertLessEqual(units(text), 32767)
            self.assertTrue(text.startswith(opening), text[:80])
            self.assertTrue(text.endswith(closing), text[-80:])
            middle = text[len(opening):len(text) - len(closing)]
            kept_text, more = middle.rsplit("… and ", 1)
            left_out = int(more.removesuffix(" more"))
            kept = items[:len(items) - left_out]
            self.assertEqual(kept_text, separator.join(kept) + separator)
            self.assertGreater(units(opening + kept_text + separator + items[len(kept)]
                                     + separator + "… and %d more" % (left_out - 1)
                                     + closing), 32767)
            return left_out

        ws = book["vantrel"]
        check_cut(ws["D7"].value, "大文字・小文字の違いを無視 (-i)、除外する名前 (-x)：",
                  patterns, ", ")
        note = ws.cell(22 + 11, 2).value
        check_cut(note, note[:note.index("pat0000")], patterns, ", ",
                  "　（この報告で除外したもの：2 件）")
        record = book["files"]
        self.assertEqual(record["A4"].value, "options")
        check_cut(record["B4"].value, "--ignore-case ", ["--exclude=" + p for p in patterns],
                  " ")
        # The log states every pattern.
        (stated,) = [line for line in wr.messages(self.tmp)
                     if line.startswith("-, Comparison options: ")]
        self.assertTrue(stated.endswith(" --exclude=" + patterns[-1]))

        # With -I patterns too, the later list (-x) is cut first; when the -I
        # list alone is too long, it is cut and the -x list only counted.
        few = ["^# Generated ", "\\$Id.*\\$"]
        many = ["ipat%04d-設定-\U0001F600-xxxx" % i for i in range(1800)]
        for ignored in (few, many):
            words = [w for p in ignored for w in ("-I", p)]
            book = self.report(words + ["-X", exclude], os.path.join(self.dir, "L"),
                               os.path.join(self.dir, "R"), "long-I.xlsx")
            d7, record = book["vantrel"]["D7"].value, book["files"]["B4"].value
            arguments = ["--ignore-matching-lines=" + p for p in ignored]
            if ignored is few:
                check_cut(d7, "無視する行 (-I)：%s、除外する名前 (-x)：" % ", ".join(few),
                          patterns, ", ")
                check_cut(record, " ".join(arguments) + " ",
                          ["--exclude=" + p for p in patterns], " ")
            else:
                check_cut(d7, "無視する行 (-I)：", many, ", ",
                          "、除外する名前 (-x)：… and 5000 more")
                check_cut(record, "", arguments, " ", " … and 5000 more")

    def test_lines_ignored_by_pattern(self):
        X, GEN = "x", "^# Generated "
        cases = [
            # options, left, right, rows with the options, D7
            (["-I", GEN], b"a\nb\n", b"a\n# Generated 1\nb\n",
             [(None, "a", "a"), (None, None, "# Generated 1"), (None, "b", "b")],
             "無視する行 (-I)：^# Generated "),
            (["-I", GEN], b"a\n# Generated 1\nb\n", b"a\nb\n",
             [(None, "a", "a"), (None, "# Generated 1", None), (None, "b", "b")], None),
            # Edited: the two face each other, still no difference.
            (["-I", GEN], b"# Generated 1\na\n", b"# Generated 2\na\n",
             [(None, "# Generated 1", "# Generated 2"), (None, "a", "a")], None),
            # Inside a changed block: a row of its own, A and B still meet C and D.
            (["-I", GEN], b"A\n# Generated 1\nB\n", b"C\nD\n",
             [(X, "A", "C"), (None, "# Generated 1", None), (X, "B", "D")], None),
            (["-I", GEN, "--ignore-matching-lines", r"\$Id.*\$"],
             b"$Id: a.c 1 $\nx\n# Generated 1\n", b"$Id: a.c 2 $\ny\n",
             [(None, "$Id: a.c 1 $", "$Id: a.c 2 $"), (X, "x", "y"),
              (None, "# Generated 1", None)],
             "無視する行 (-I)：^# Generated , \\$Id.*\\$"),
            # With -B a line is set aside when blank or matching.
            (["-B", "-I", GEN], b"a\n\n# Generated 1\nb\n", b"a\nb\n\n",
             [(None, "a", "a"), (None, None, None), (None, "# Generated 1", None),
              (None, "b", "b"), (None, None, None)],
             "空行だけの違いを無視 (-B)、無視する行 (-I)：^# Generated "),
            # The pattern is searched in the line as read, not in its -b key.
            (["-b", "-I", GEN], b"a\n#  Generated 1\nb\n", b"a\nb \n",
             [(None, "a", "a"), (X, "#  Generated 1", None), (None, "b", "b ")],
             "空白の量の違いを無視 (-b)、無視する行 (-I)：^# Generated "),
            # Unicode properties and full-width text.
            (["-I", r"^\p{Han}+：", "-x", "*.o"], "設定：1\nz\n".encode(), "設定：2\nz\n".encode(),
             [(None, "設定：1", "設定：2"), (None, "z", "z")],
             "無視する行 (-I)：^\\p{Han}+：、除外する名前 (-x)：*.o"),
        ]
        for n, (options, left, right, rows, d7) in enumerate(cases):
            with self.subTest(options=options, case=n):
                lpath = wr.write_file(self.dir, "il%d.txt" % n, left)
                rpath = wr.write_file(self.dir, "ir%d.txt" % n, right)
                book = self.report(options, lpath, rpath, "ignored%d.xlsx" % n)
                self.assertEqual(detail_rows(book.worksheets[1]), rows)
                if d7 is not None:
                    self.assertEqual(book["vantrel"]["D7"].value, d7)
                # The "x" rows are those of the pair without the ignored lines
                # (Python's re has no \\p{Han}: the CJK block stands in for it).
                patterns = [options[i + 1].replace(r"\p{Han}", "[\u4e00-\u9fff]")
                            for i, o in enumerate(options)
                            if o in ("-I", "--ignore-matching-lines")]

                def kept(data):
                    lines = data.decode().split("\n")
                    return "\n".join(line for line in lines
                                     if not any(re.search(p, line) for p in patterns)).encode()
                others = [o for o in options if o in ("-b", "-B")]
                stripped = self.report(others, wr.write_file(self.dir, "kl%d.txt" % n, kept(left)),
                                       wr.write_file(self.dir, "kr%d.txt" % n, kept(right)),
                                       "kept%d.xlsx" % n)
                marked = [r[1:] for r in detail_rows(book.worksheets[1]) if r[0] == X]
                self.assertEqual(marked, [r[1:] for r in detail_rows(stripped.worksheets[1])
                                          if r[0] == X])
        # The log and the record state each pattern, in the order given.
        self.assertIn("-, Comparison options: --ignore-matching-lines=^\\p{Han}+： --exclude=*.o",
                      wr.messages(self.tmp))
        self.assertEqual(book["files"]["B4"].value,
                         "--ignore-matching-lines=^\\p{Han}+： --exclude=*.o")

    def test_a_tree_whose_only_difference_is_an_ignored_line(self):
        for side, stamp in (("L", b"1"), ("R", b"2")):
            wr.write_file(self.dir, side + "/a.txt", b"# Generated " + stamp + b"\nsame\n")
            wr.write_file(self.dir, side + "/b.txt", b"same\n")
        out = os.path.join(self.dir, "tree.xlsx")
        result = wr.run(["-I", "^# Generated ", os.path.join(self.dir, "L"),
                         os.path.join(self.dir, "R"), "-o", out], self.tmp)
        self.assertEqual(result.returncode, 0, result.stderr)
        ws = openpyxl.load_workbook(out, data_only=True)["vantrel"]
        verdicts = {ws.cell(r, 6).value: (ws.cell(r, 7).value, ws.cell(r, 8).value)
                    for r in range(22, ws.max_row + 1) if ws.cell(r, 3).value is not None}
        self.assertEqual(verdicts["a.txt"], ("なし", 0))
        self.assertEqual(verdicts["b.txt"][0], "なし")

    def test_patterns_that_fail(self):
        lpath = wr.write_file(self.dir, "l.txt", b"x\n" + b"a" * 30000 + b"b\n")
        rpath = wr.write_file(self.dir, "r.txt", b"x\n")
        for side in ("L", "R"):
            for i in range(4):
                wr.write_file(self.dir, "%s/f%d.txt" % (side, i), open(lpath if side == "L" else rpath, "rb").read())
        out = os.path.join(self.dir, "r.xlsx")
        # One that does not compile is a usage error, before anything is read.
        result = wr.run(["-I", "^ok", "-I", "a(b", lpath, rpath, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stderr),
                         (2, b"vantrel: -I 'a(b': missing closing parenthesis at offset 3\n"
                             b"Try 'vantrel --help'.\n"))
        self.assertFalse(os.path.exists(out))
        # One that backtracks without end on a long line reaches its limit: the
        # report fails, naming the pattern, the line and the file, on the main
        # thread (two files) and on the workers (a tree).
        for left, right, failing in ((lpath, rpath, lpath),
                                     (os.path.join(self.dir, "L"), os.path.join(self.dir, "R"),
                                      os.path.join(self.dir, "L", "f0.txt"))):
            with self.subTest(left=left):
                started = time.monotonic()
                result = wr.run(["-I", "(a+)+$", left, right, "-o", out], self.tmp)
                self.assertLess(time.monotonic() - started, 5)
                self.assertEqual(result.returncode, 1)
                self.assertIn(("(-I '(a+)+$': match limit exceeded on line 2 of %s)" % failing)
                              .encode(), result.stderr)
                self.assertFalse(os.path.exists(out))

    def test_encodings_tried_in_the_order_given(self):
        left, right = b"Stra\xdfe m\xe4\xdfig \xf8\nsame\n", b"Strasse m\xe4\xdfig \xf8\nsame\n"
        for side, data in (("L", left), ("R", right)):
            # Two differing pairs in the tree: the second is compared ahead.
            for name in ("a.txt", "b.txt"):
                wr.write_file(self.dir, side + "/" + name, data)
        lpath, rpath = os.path.join(self.dir, "L", "a.txt"), os.path.join(self.dir, "R", "a.txt")
        # By default none of the four reads them: no detail sheet.
        default = self.report([], lpath, rpath, "default.xlsx")
        self.assertEqual(default.sheetnames, ["vantrel", "files"])
        self.assertEqual(default["vantrel"]["G22"].value, "比較失敗")
        self.assertIsNone(default["vantrel"]["D7"].value)
        self.assertEqual(default["files"]["B4"].value, "(none)")
        self.assertIn("e, Could not open the file with any of the common encodings.",
                      wr.messages(self.tmp))
        expected = [("x", "Straße mäßig ø", "Strasse mäßig ø"), (None, "same", "same")]
        for left_path, right_path in ((lpath, rpath),
                                      (os.path.join(self.dir, "L"), os.path.join(self.dir, "R"))):
            with self.subTest(left=left_path):
                book = self.report(["--encoding=ISO-8859-1,utf-8", "-b"], left_path, right_path,
                                   "chosen.xlsx")
                for ws in book.worksheets[1:-1]:
                    self.assertEqual(detail_rows(ws), expected)
                    self.assertEqual(ws["M1"].value, "L: ISO-8859-1, BOM なし, 改行 LF")
                self.assertEqual(len(book.worksheets), 3 if left_path == lpath else 4)
                self.assertEqual(book["vantrel"]["D7"].value,
                                 "空白の量の違いを無視 (-b)、文字コード (--encoding)：iso-8859-1, utf-8")
                self.assertEqual(book["files"]["B4"].value,
                                 "--ignore-space-change --encoding=iso-8859-1,utf-8")
        self.assertIn("-, Comparison options: --ignore-space-change --encoding=iso-8859-1,utf-8",
                      wr.messages(self.tmp))
        # A file on one side only, shown with -N, is read alike.
        wr.write_file(self.dir, "L/only.txt", left)
        book = self.report(["-N", "--encoding=latin1"], os.path.join(self.dir, "L"),
                           os.path.join(self.dir, "R"), "new.xlsx")
        self.assertIn([("x", "Straße mäßig ø", None), ("x", "same", None)],
                      [detail_rows(ws) for ws in book.worksheets[1:-1]])
        # And so are renamed files, when their lines are weighed and compared.
        wr.write_file(self.dir, "R/moved.txt", left + b"added\n")
        book = self.report(["-M", "--encoding=latin1"], os.path.join(self.dir, "L"),
                           os.path.join(self.dir, "R"), "renamed.xlsx")
        self.assertIn([(None, "Straße mäßig ø", "Straße mäßig ø"), (None, "same", "same"),
                       ("x", None, "added")],
                      [detail_rows(ws) for ws in book.worksheets[1:-1]])
        # Two commits' blobs, and a commit against the working tree, alike.
        repo = os.path.join(self.dir, "repo")
        git_env = dict(os.environ, GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1")

        def git(*words):
            subprocess.run(["git", "-c", "user.name=t", "-c", "user.email=t@example.invalid",
                            "-C", repo] + list(words), env=git_env, check=True)
        wr.write_file(repo, "a.txt", left)
        git("init", "-q", "-b", "main")
        git("add", "a.txt")
        git("commit", "-q", "-m", "one")
        wr.write_file(repo, "a.txt", right)
        git("commit", "-q", "-a", "-m", "two")
        wr.write_file(repo, "a.txt", left)
        for revisions in (["HEAD~1", "HEAD"], ["HEAD"]):
            with self.subTest(revisions=revisions):
                out = os.path.join(self.dir, "git.xlsx")
                result = subprocess.run(
                    [wr.BIN, "--encoding=latin1", "--git"] + revisions + ["-o", out],
                    cwd=repo, env=wr.environment(self.tmp), capture_output=True, timeout=600)
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                rows = detail_rows(openpyxl.load_workbook(out).worksheets[1])
                self.assertEqual(rows, expected if revisions[0] == "HEAD~1"
                                 else [(x, r, l) for x, l, r in expected])
        # A name it does not know is a usage error, before anything is read.
        out = os.path.join(self.dir, "r.xlsx")
        result = wr.run(["--encoding=utf-8,latin9", lpath, rpath, "-o", out], self.tmp)
        self.assertEqual((result.returncode, result.stderr),
                         (2, b"vantrel: unknown encoding 'latin9' for --encoding (known: utf-8, "
                             b"shift_jis, cp932, euc-jp, windows-1252, iso-8859-1)\n"
                             b"Try 'vantrel --help'.\n"))
        self.assertFalse(os.path.exists(out))

    def test_an_unreadable_exclude_file_is_a_usage_error(self):
        lpath = wr.write_file(self.dir, "l.txt", b"a\n")
        result = wr.run(["-X", os.path.join(self.dir, "none"), lpath, lpath, "-o",
                         os.path.join(self.dir, "r.xlsx")], self.tmp)
        self.assertEqual(result.returncode, 2)
        self.assertIn(b"cannot read the exclude file", result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "r.xlsx")))


if __name__ == "__main__":
    unittest.main()
