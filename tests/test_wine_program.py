"""End-to-end tests of the Windows program under wine: the unpacked zip's
vantrel.exe on Japanese names, case-insensitive folder matching, links that
lead back up the tree, pairing through the registry, the log in code page
932 with CR LF, the record sheet's digests from CNG and --verify on it, and a
save to a target that another program holds open. The
environment names a prepared wine prefix (WINEPREFIX, with LANG=ja_JP.UTF-8)
and the unpacked program (VANTREL_WIN_DIR)."""

import glob
import hashlib
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import openpyxl

import report_checks as rc

WIN_DIR = os.environ.get("VANTREL_WIN_DIR", "")
EXE = os.path.join(WIN_DIR, "bin", "vantrel.exe")
HOLD_FILE = os.environ.get("VANTREL_HOLD_FILE", "")
ENV = dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8")
ENV.pop("DISPLAY", None)


def wine(*args, cwd=None, **kwargs):
    return subprocess.run(["wine"] + list(args), env=ENV, cwd=cwd, capture_output=True,
                          timeout=120, **kwargs)


def win(path):
    """A Unix path as the program sees it: on drive Z:, with backslashes."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def temp_folder():
    """The Windows temporary folder of the prefix, as a Unix path."""
    out = wine("cmd", "/c", "echo %TEMP%").stdout.decode("ascii", "replace").strip()
    unix = subprocess.run(["winepath", "-u", out], env=ENV, capture_output=True, timeout=60)
    return unix.stdout.decode("utf-8").strip()


def reports(folder):
    return sorted(glob.glob(os.path.join(folder, "*_vantrel_result.xlsx")))


def reg_value():
    """The pairing value as `reg query` shows it, or None."""
    out = wine("reg", "query", r"HKCU\Software\quellan\vantrel", "/v", "value")
    if out.returncode != 0:
        return None
    # reg writes to a pipe in the console's code page: 932 here.
    for line in out.stdout.decode("cp932").splitlines():
        parts = line.strip().split(None, 2)
        if parts and parts[0] == "value" and len(parts) >= 2 and parts[1] == "REG_SZ":
            return parts[2] if len(parts) == 3 else ""
    return None


class WindowsProgram(rc.ReportChecks, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(EXE):
            raise RuntimeError("no Windows program at " + EXE + " (set VANTREL_WIN_DIR)")
        cls.log = os.path.join(temp_folder(), "vantrel.log")

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-win-")
        # Each test reads only the log lines it caused.
        for name in ("vantrel.log", "vantrel_old.log"):
            path = os.path.join(os.path.dirname(self.log), name)
            if os.path.exists(path):
                os.remove(path)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, relative, data):
        path = os.path.join(self.dir, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run_exe(self, *words):
        return wine(EXE, *words, cwd=self.dir)

    def log_bytes(self):
        with open(self.log, "rb") as f:
            return f.read()

    def test_help_exits_0_and_a_usage_error_exits_2(self):
        helps = set()
        for word in ("-h", "/?"):  # Windows' own way of asking too
            done = self.run_exe(word)
            self.assertEqual(done.returncode, 0, word)
            self.assertIn(b"Usage: vantrel [OPTIONS] LEFT RIGHT", done.stdout)
            helps.add(done.stdout)
        self.assertEqual(len(helps), 1)
        for words, problem in ((["a", "b", "c"], "too many paths: c"),
                               (["a", "b", "--bogus"], "unknown option --bogus")):
            done = self.run_exe(*words)
            self.assertEqual(done.returncode, 2)
            self.assertEqual(done.stderr.decode().replace("\r\n", "\n"),
                             "vantrel: %s\nTry 'vantrel --help'.\n" % problem)
        self.assertEqual(reports(self.dir), [])

    def test_two_files_with_japanese_names(self):
        left = self.write("比較/左の版.txt", "一行目\n二行目\n".encode("utf-8"))
        right = self.write("比較/右の版.txt", "一行目\n二行目を変更\n".encode("cp932"))
        done = self.run_exe(win(left), win(right))
        self.assertEqual(done.returncode, 0, done.stderr)
        [report] = reports(os.path.dirname(left))
        book = openpyxl.load_workbook(report)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        summary = book["vantrel"]
        self.check_compared_paths(summary, win(left), win(right))
        self.assertEqual(summary["D22"].value, "左の版.txt")
        detail = book["sh001"]
        texts = [detail.cell(row, col).value for row in range(1, 12) for col in range(1, 16)]
        self.assertIn("二行目を変更", texts)

    def test_a_unicode_file_from_notepad(self):
        # Notepad's "Unicode": UTF-16LE after its byte-order mark, CR LF.
        # Against the same lines in code page 932, every line is equal.
        text = "一行目\r\n二行目\r\n"
        left = self.write("u16/unicode.txt", b"\xff\xfe" + text.encode("utf-16-le"))
        right = self.write("u16/ansi.txt", text.encode("cp932"))
        done = self.run_exe(win(left), win(right))
        self.assertEqual(done.returncode, 0, done.stderr)
        [report] = reports(os.path.dirname(left))
        book = openpyxl.load_workbook(report)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        self.assertEqual(book["vantrel"]["L22"].value,
                         "行に表れない違い：文字コード (L: UTF-16LE, R: Shift_JIS)、BOM (L: あり, R: なし)")
        detail = book["sh001"]
        self.assertEqual((detail["M1"].value, detail["M2"].value),
                         ("L: UTF-16LE, BOM あり, 改行 CRLF", "R: Shift_JIS, BOM なし, 改行 CRLF"))
        self.assertEqual([[detail.cell(row, col).value for col in (4, 9, 11)] for row in (3, 4)],
                         [[None, "一行目", "一行目"], [None, "二行目", "二行目"]])
        # Only the right file turns a decoder down.
        refused = [line.split(", ", 2)[2] for line in self.log_bytes().decode("cp932").splitlines()
                   if "Failed to open" in line]
        self.assertEqual(refused, ["e, Failed to open with encoding: utf-8"])

    def test_report_path_outside_code_page_932(self):
        left = self.write("ü/Müller.txt", b"a\n")
        right = self.write("ü/한글.txt", b"b\n")
        target = os.path.join(self.dir, "ü", "Bericht-한.xlsx")
        done = self.run_exe(win(left), win(right), "-o", win(target))
        self.assertEqual(done.returncode, 0, done.stderr)
        summary = openpyxl.load_workbook(target)["vantrel"]
        self.check_compared_paths(summary, win(left), win(right))
        self.assertEqual(sorted(os.listdir(os.path.dirname(target))),
                         ["Bericht-한.xlsx", "Müller.txt", "한글.txt"])

    def test_folders_match_names_ignoring_letter_case(self):
        self.write("左/Readme.TXT", b"one\n")
        self.write("右/readme.txt", b"two\n")
        self.write("左/Sub/日本.txt", b"same\n")
        self.write("右/SUB/日本.txt", b"same\n")
        self.write("左/only-left.txt", b"")
        done = self.run_exe(win(os.path.join(self.dir, "左")), win(os.path.join(self.dir, "右")))
        self.assertEqual(done.returncode, 0, done.stderr)
        [report] = reports(self.dir)
        summary = openpyxl.load_workbook(report)["vantrel"]
        rows = {}
        for row in range(22, summary.max_row + 1):
            left, right = summary.cell(row, 4).value, summary.cell(row, 5).value
            if left or right:
                rows[left or right] = right
        left_dir, right_dir = win(os.path.join(self.dir, "左")), win(os.path.join(self.dir, "右"))
        # One common file each, its right path in the left folder's spelling.
        self.assertEqual(rows[left_dir + "\\Readme.TXT"], right_dir + "\\Readme.TXT")
        self.assertEqual(rows[left_dir + "\\Sub\\日本.txt"], right_dir + "\\Sub\\日本.txt")
        self.assertIn(left_dir + "\\only-left.txt", rows)
        self.assertEqual(len(rows), 3)

    def test_options_with_names_matched_ignoring_letter_case(self):
        self.write("左/Build.LOG", b"left\n")
        self.write("右/build.log", b"right\n")
        # The lines that the -I pattern (PCRE2, given in UTF-16) finds differ.
        self.write("左/a.txt", "# 生成 一\nx = 1\n".encode("cp932"))
        self.write("右/a.txt", "# 生成 二\nx=1\n".encode())
        done = self.run_exe("-w", "-I", "^# 生成 \\p{Han}$", "-x", "*.log",
                            win(os.path.join(self.dir, "左")), win(os.path.join(self.dir, "右")))
        self.assertEqual(done.returncode, 0, done.stderr)
        [report] = reports(self.dir)
        book = openpyxl.load_workbook(report)
        summary = book["vantrel"]
        self.assertEqual(summary["D7"].value, "空白をすべて無視 (-w)、無視する行 (-I)：^# 生成 "
                         "\\p{Han}$、除外する名前 (-x)：*.log")
        # Only a.txt has a row: the log files are left out on both sides.
        self.assertEqual(summary["F22"].value, "a.txt")
        self.assertIsNone(summary["C23"].value)
        self.assertEqual(book["sh001"]["D3"].value, None)
        self.assertEqual(book["sh001"]["D4"].value, None)

    def test_links_back_up_the_tree_are_walked_once(self):
        # Links seen through drive Z: lead back to the folder being compared:
        # the volume serial and file index say so, as device and inode do on
        # Linux, and the walk ends with one warning.
        for side in ("左", "右"):
            self.write(side + "/f.txt", b"a\n")
            os.makedirs(os.path.join(self.dir, side, "sub"))
            os.symlink("..", os.path.join(self.dir, side, "sub", "up"))
        done = self.run_exe(win(os.path.join(self.dir, "左")), win(os.path.join(self.dir, "右")))
        self.assertEqual(done.returncode, 0, done.stderr)
        [report] = reports(self.dir)
        summary = openpyxl.load_workbook(report)["vantrel"]
        self.assertEqual([summary.cell(22, c).value for c in (6, 7)], ["f.txt", "なし"])
        self.assertIsNone(summary["C23"].value)
        warnings = [line for line in self.log_bytes().decode("cp932").splitlines()
                    if ", w, " in line]
        self.assertEqual(len(warnings), 1, warnings)
        self.assertIn("links lead to folders compared already", warnings[0])

    def test_record_digests_and_verify(self):
        left, right = os.path.join(self.dir, "左"), os.path.join(self.dir, "右")
        self.write("左/同じ.txt", "同じ\n".encode("cp932"))
        self.write("右/同じ.txt", "同じ\n".encode("cp932"))
        self.write("左/bin.dat", b"\x00\x01" * 5000)
        self.write("右/bin.dat", b"\x00\x02" * 5000)
        report = os.path.join(self.dir, "report.xlsx")
        done = self.run_exe(win(left), win(right), "-o", win(report))
        self.assertEqual(done.returncode, 0, done.stderr)
        record = openpyxl.load_workbook(report)["files"]
        self.assertEqual([record["A1"].value, record["B1"].value], ["left_root", win(left)])
        rows = {record.cell(row, 2).value: [record.cell(row, col).value for col in (3, 5, 7, 10)]
                for row in range(8, record.max_row + 1)}
        expected = {}
        for name in ("bin.dat", "同じ.txt"):
            sides = []
            for root in (left, right):
                with open(os.path.join(root, name), "rb") as f:
                    data = f.read()
                sides.append((len(data), hashlib.sha256(data).hexdigest()))
            expected[win(os.path.join(left, name))] = [
                sides[0][0], sides[0][1], win(os.path.join(right, name)), sides[1][1]]
        self.assertEqual(rows, expected)
        verify = self.run_exe("--verify", win(report))
        self.assertEqual((verify.returncode, verify.stdout), (0, b""), verify.stderr)
        self.write("右/同じ.txt", b"changed\n")
        os.remove(os.path.join(left, "bin.dat"))
        verify = self.run_exe("--verify", win(report))
        self.assertEqual(verify.returncode, 1, verify.stderr)
        self.assertEqual(verify.stdout.decode("utf-8").splitlines(),
                         ["vanished: " + win(os.path.join(left, "bin.dat")) + " (left vanished)",
                          "changed: " + win(os.path.join(left, "同じ.txt")) + " (right changed)"])

    def test_two_revisions_of_a_repository_with_a_japanese_name(self):
        repo = os.path.join(self.dir, "リポジトリ")
        env = dict(os.environ, GIT_CONFIG_GLOBAL="/dev/null", GIT_CONFIG_NOSYSTEM="1",
                   GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.invalid",
                   GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@example.invalid",
                   GIT_AUTHOR_DATE="2026-12-01T10:00:00+09:00",
                   GIT_COMMITTER_DATE="2026-12-01T10:00:00+09:00")

        def git(*words):
            return subprocess.run(["git"] + list(words), cwd=repo, env=env, check=True,
                                  capture_output=True).stdout.decode().strip()

        os.makedirs(repo)
        git("init", "-q", "-b", "main", ".")
        self.write("リポジトリ/資料/説明.txt", "一行目\r\n二行目\r\n".encode("cp932"))
        git("add", "-A")
        git("commit", "-q", "-m", "one")
        git("tag", "v1")
        self.write("リポジトリ/資料/説明.txt", "一行目\r\n変更\r\n".encode("cp932"))
        git("commit", "-q", "-a", "-m", "two")
        short = git("rev-parse", "--short", "v1")
        report = os.path.join(self.dir, "report.xlsx")
        done = self.run_exe("-C", win(repo), "--git", "v1", "HEAD", "-o", win(report))
        self.assertEqual(done.returncode, 0, done.stderr)
        book = openpyxl.load_workbook(report)
        summary = book["vantrel"]
        self.assertEqual(summary["D5"].value, "v1 (%s, 2026-12-01 10:00 +0900)" % short)
        self.assertEqual([summary.cell(22, c).value for c in (3, 4, 6)],
                         ["sh001", short + ":\\資料\\説明.txt", "説明.txt"])
        self.assertEqual([book["sh001"].cell(4, c).value for c in (4, 9, 11)],
                         ["x", "二行目", "変更"])
        self.assertEqual(book["files"]["B1"].value,
                         "git:%s@%s" % (win(repo), git("rev-parse", "v1")))
        verify = self.run_exe("--verify", win(report))
        self.assertEqual((verify.returncode, verify.stdout), (0, b""), verify.stderr)

    def test_two_one_path_launches_pair_through_the_registry(self):
        first = self.write("一つ目.txt", b"x\n")
        second = self.write("二つ目.txt", b"y\n")
        self.assertEqual(self.run_exe(win(first)).returncode, 0)
        waiting = reg_value()
        self.assertIsNotNone(waiting)
        self.assertTrue(waiting.endswith("," + win(first)), waiting)
        self.assertEqual(reports(self.dir), [])
        self.assertEqual(self.run_exe(win(second)).returncode, 0)
        [report] = reports(self.dir)
        summary = openpyxl.load_workbook(report)["vantrel"]
        self.check_compared_paths(summary, win(first), win(second))
        self.assertTrue(reg_value().endswith(","), reg_value())  # nothing waits

    def test_log_is_code_page_932_with_cr_lf(self):
        left = self.write("ログ/左.txt", b"a\n")
        self.write("ログ/右.txt", b"b\n")
        self.assertEqual(self.run_exe(win(left), win(os.path.join(self.dir, "ログ", "右.txt"))).returncode, 0)
        # A line that code page 932 cannot hold (ü) is left out.
        other = self.write("ü/a.txt", b"a\n")
        self.assertEqual(self.run_exe(win(other), win(other)).returncode, 0)
        data = self.log_bytes()
        self.assertTrue(data.endswith(b"\r\n"))
        self.assertEqual(data.count(b"\n"), data.count(b"\r\n"))
        text = data.decode("cp932")
        # The default report path, with backslashes as every path shown.
        saved = [line for line in text.splitlines() if line.endswith("に保存しました")]
        self.assertEqual(len(saved), 1, text)
        path = saved[0].split(", ")[-1]  # after the time, the line number and "-"
        self.assertTrue(path.startswith(win(os.path.dirname(left)) + "\\"), path)
        self.assertNotIn("/", path)
        self.assertNotIn("ü", text)
        self.assertEqual(text.count("-, --- start"), 2)

    def test_a_target_held_open_is_a_failed_save(self):
        left = self.write("a.txt", b"a\n")
        right = self.write("b.txt", b"b\n")
        target = self.write("開いている.xlsx", b"the workbook a spreadsheet has open")
        holder = subprocess.Popen(["wine", HOLD_FILE, win(target)], env=ENV,
                                  stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        try:
            deadline = time.time() + 60
            while not os.path.exists(target + ".held") and time.time() < deadline:
                time.sleep(0.1)
            self.assertTrue(os.path.exists(target + ".held"))
            # Typed with slashes, shown with backslashes.
            done = self.run_exe(win(left), win(right), "-o", win(target).replace("\\", "/"))
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
        self.assertEqual(done.returncode, 1)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), b"the workbook a spreadsheet has open")
        self.assertEqual(sorted(os.listdir(self.dir)),
                         ["a.txt", "b.txt", "開いている.xlsx", "開いている.xlsx.held"])
        text = self.log_bytes().decode("cp932")
        self.assertIn("e, 指定されたファイル（" + win(target) + "）に保存できませんでした", text)
        self.assertIn(win(target), done.stderr.decode("utf-8", "replace"))


if __name__ == "__main__":
    unittest.main()
