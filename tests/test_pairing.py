"""End-to-end tests of launch pairing: separate one-path launches of the real
binary, each with its own HOME, state folder and temporary folder."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import report_checks as rc
import workbook_reader as wr


class PairingTest(rc.ReportChecks, unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vantrel-e2e-")
        self.tmp = os.path.join(self.dir, "tmp")
        self.state = os.path.join(self.dir, "state")
        self.env = dict(os.environ, HOME=os.path.join(self.dir, "home"), TMPDIR=self.tmp,
                        XDG_STATE_HOME=self.state)
        os.mkdir(self.tmp)
        self.store = os.path.join(self.state, "quellan", "vantrel", "value")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, data):
        return wr.write_file(self.dir, name, data)

    def launch(self, *words):
        return subprocess.run([wr.BIN] + list(words), env=self.env, capture_output=True,
                              timeout=120)

    def stored(self):
        with open(self.store, encoding="utf-8") as f:
            return f.read()

    def reports(self, folder=None):
        return sorted(glob.glob(os.path.join(folder or self.dir, "**", "*_vantrel_result*.xlsx"),
                                recursive=True))

    def test_second_launch_reports_next_to_the_first_path(self):
        left = self.write("L/first.txt", "共通\n左\n".encode())
        right = self.write("R/second.txt", "共通\n右\n".encode())
        first = self.launch(left)
        self.assertEqual((first.returncode, first.stdout, first.stderr), (0, b"", b""))
        self.assertRegex(self.stored(), r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d," + re.escape(left) + "$")
        self.assertEqual(self.reports(), [])
        time.sleep(1)
        second = self.launch(right)
        self.assertEqual((second.returncode, second.stdout, second.stderr), (0, b"", b""))
        (report,) = self.reports()
        self.assertEqual(os.path.dirname(report), os.path.dirname(left))
        summary = wr.load(report)["vantrel"]
        self.check_compared_paths(summary, left, right)
        self.assertEqual(wr.messages(self.state),
                         ["w, FileNotFoundError", "-, --- start", "-, %s に保存しました" % report])
        self.assertRegex(self.stored(), r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,$")

    def test_relative_first_path_is_stored_absolute(self):
        # The second launch runs in another folder, where the first path, as
        # typed, names nothing.
        self.write("L/first.txt", b"left\n")
        right = self.write("R/second.txt", b"right\n")
        first = subprocess.run([wr.BIN, os.path.join("L", "first.txt")], env=self.env,
                               cwd=self.dir, capture_output=True, timeout=120)
        self.assertEqual(first.returncode, 0)
        left = os.path.join(self.dir, "L", "first.txt")
        self.assertTrue(self.stored().endswith("," + left), self.stored())
        second = subprocess.run([wr.BIN, "second.txt"], env=self.env,
                                cwd=os.path.dirname(right), capture_output=True, timeout=120)
        self.assertEqual((second.returncode, second.stderr), (0, b""))
        (report,) = self.reports()
        self.assertEqual(os.path.dirname(report), os.path.dirname(left))
        summary = wr.load(report)["vantrel"]
        self.check_compared_paths(summary, left, "second.txt")
        self.assertEqual(summary["G22"].value[:3], "=IF")

    def test_failed_save_ends_with_status_1(self):
        # The first path's folder does not exist, so no report can go there.
        missing = os.path.join(self.dir, "gone", "first.txt")
        right = self.write("R/second.txt", b"right\n")
        self.assertEqual(self.launch(missing).returncode, 0)
        second = self.launch(right)
        self.assertEqual(second.returncode, 1)
        self.assertRegex(second.stderr.decode(),
                         r"^e: 指定されたファイルに保存できませんでした: %s\d{12}_vantrel_result"
                         r"\.xlsx \(cannot create a file in %s: No such file or directory\)\n$"
                         % (re.escape(os.path.join(self.dir, "gone", "")),
                            re.escape(os.path.join(self.dir, "gone"))))
        self.assertIn("e, No such file or folder: %s" % missing, wr.messages(self.state))
        self.assertEqual(self.reports(), [])

    def test_unusable_store_ends_both_launches_with_status_1(self):
        # Made unusable in ways that the superuser cannot pass either: a
        # file where the state folder must be, a folder where the value must
        # be. As another user (when setpriv can start one): a state folder
        # that cannot be written, a value that cannot be read.
        left = self.write("L/first.txt", b"left\n")
        right = self.write("R/second.txt", b"right\n")
        self.write("file", b"a regular file")
        cases = [(os.path.join(self.dir, "file", "state"), "Not a directory", None),
                 (os.path.join(self.dir, "folder"), "Is a directory", None)]
        os.makedirs(os.path.join(self.dir, "folder", "quellan", "vantrel", "value"))
        as_nobody = os.geteuid() == 0 and shutil.which("setpriv")
        if as_nobody:
            for name, mode in (("unwritable", 0o555), ("unreadable", 0o777)):
                os.makedirs(os.path.join(self.dir, name))
                os.chmod(os.path.join(self.dir, name), mode)
            value = os.path.join(self.dir, "unreadable", "quellan", "vantrel", "value")
            os.makedirs(os.path.dirname(value))
            with open(value, "w") as f:
                f.write(time.strftime("%Y-%m-%d %H:%M:%S") + "," + left)
            os.chmod(value, 0)
            for folder in (self.dir, os.path.dirname(value),
                           os.path.dirname(os.path.dirname(value))):
                os.chmod(folder, 0o777)
            nobody = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
            cases += [(os.path.join(self.dir, "unwritable"), "Permission denied", nobody),
                      (os.path.join(self.dir, "unreadable"), "Permission denied", nobody)]
        for n, (state, why, user) in enumerate(cases):
            with self.subTest(state=state):
                tmp = os.path.join(self.dir, "tmp%d" % n)  # a log of the case's user
                os.mkdir(tmp)
                os.chmod(tmp, 0o777)
                env = dict(self.env, XDG_STATE_HOME=state, TMPDIR=tmp)
                store = os.path.join(state, "quellan", "vantrel", "value")
                for path in (left, right):
                    result = subprocess.run((user or []) + [wr.BIN, path], env=env,
                                            capture_output=True, timeout=120)
                    self.assertEqual((result.returncode, result.stdout, result.stderr.decode()),
                                     (1, b"", "vantrel: cannot use the pairing store %s: %s\n"
                                      % (store, why)))
                # The log lives beside the store: where the store's folder
                # cannot be had, it cannot be written either.
                if state.endswith(("file/state", "unwritable")):
                    self.assertFalse(os.path.exists(wr.log_path(state)))
                else:
                    self.assertEqual(wr.messages(state),
                                     ["e, " + why, "e, Cannot use the pairing store %s: %s"
                                      % (store, why)] * 2)
                self.assertEqual(self.reports(), [])

    def test_help_and_usage_errors_leave_the_store_alone(self):
        waiting = time.strftime("%Y-%m-%d %H:%M:%S") + "," + self.write("a.txt", b"a\n")
        os.makedirs(os.path.dirname(self.store))
        with open(self.store, "w", encoding="utf-8") as f:
            f.write(waiting)
        for words, status in ((["-h"], 0), (["--help"], 0), (["--version"], 0), (["--bogus"], 2)):
            with self.subTest(words=words):
                result = self.launch(*words)
                self.assertEqual(result.returncode, status)
                if words == ["--version"]:
                    self.assertRegex(result.stdout, rb"^vantrel \d+\.\d+\n$")
                elif status == 0:
                    self.assertIn(b"vantrel [OPTIONS] LEFT RIGHT", result.stdout)
                    self.assertIn(b"30 seconds", result.stdout)
                else:
                    self.assertIn(b"Try 'vantrel --help'.", result.stderr)
        self.assertEqual(self.stored(), waiting)
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.store))), ["value"])
        self.assertEqual(wr.log_lines(self.state), [])
        self.assertEqual(self.reports(), [])

    def test_simultaneous_launches_lose_no_pair(self):
        # Eight launches on one path at once. The exchanges run one at a time:
        # the first waits, each later one pairs with the path left just before
        # it unless a finished report has cleared the store in between, and a
        # clear only follows a report. So at most 7 and never fewer than 4.
        path = self.write("same/file.txt", b"one\ntwo\n")
        launches = [subprocess.Popen([wr.BIN, path], env=self.env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE) for _ in range(8)]
        outputs = [p.communicate(timeout=120) for p in launches]
        self.assertEqual([p.returncode for p in launches], [0] * 8)
        self.assertEqual(outputs, [(b"", b"")] * 8)
        reports = self.reports(os.path.dirname(path))
        self.assertGreaterEqual(len(reports), 4)
        self.assertLessEqual(len(reports), 7)
        messages = wr.messages(self.state)
        # Only the very first exchange finds no store.
        self.assertEqual(messages.count("w, FileNotFoundError"), 1)
        self.assertEqual(messages.count("-, --- start"), len(reports))
        self.assertEqual(sorted(m[3:-len(" に保存しました")] for m in messages
                                if m.endswith(" に保存しました")), reports)
        print("reports from 8 simultaneous launches:", len(reports))


if __name__ == "__main__":
    unittest.main()
