"""End-to-end tests of the Windows program's windows under wine, in its own X
server: two files dragged from a Linux Tk program onto the path fields arrive
as the system's file drops, Submit's save-as chooser is answered with Return,
and the report is read back with openpyxl; a failed launch without a console
shows an error box. The environment names a prepared
wine prefix (WINEPREFIX) and the unpacked program (VANTREL_WIN_DIR); run it
under xvfb-run -a."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import urllib.parse

import openpyxl

import report_checks as rc
from test_window import Helper, q, screenshot, wait_for, xdo
from test_wine_program import EXE, win


def visible_windows(name):
    """The ids of the visible X windows whose name matches `name`."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                           capture_output=True, text=True, timeout=30)
    return found.stdout.split()


class WindowsWindow(rc.ReportChecks, unittest.TestCase):
    def setUp(self):
        if not os.path.isfile(EXE):
            raise RuntimeError("no Windows program at " + EXE + " (set VANTREL_WIN_DIR)")
        self.dir = tempfile.mkdtemp(prefix="vantrel-win-window-")
        self.env = dict(os.environ, WINEDEBUG="-all", LANG="ja_JP.UTF-8")
        # A wine server left from runs without a display keeps a desktop that
        # shows no window on this one: start afresh.
        for step in ("-k", "-w"):
            subprocess.run(["wineserver", step], env=self.env, capture_output=True, timeout=60)
        self.helper = Helper()
        wait_for(lambda: self.helper.eval("winfo ismapped .") == "1", what="the helper")
        self.proc = None

    def tearDown(self):
        if any(test is self for test, _ in self._outcome.result.failures +
               self._outcome.result.errors):
            shot = os.path.join(tempfile.gettempdir(), "vantrel-win-window.png")
            screenshot(shot)
            print("\nscreenshot of the failure: " + shot)
        if self.proc is not None:
            self.proc.kill()
            self.proc.wait()
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        self.helper.close()
        shutil.rmtree(self.dir, ignore_errors=True)

    def drag(self, path, x, y):
        """Drags `path` from the helper's label to the screen point x, y."""
        self.helper.eval("set ::uris " + q("file://" + urllib.parse.quote(path)))
        sx, sy = (int(v) for v in self.helper.eval(
            "list [expr {[winfo rootx .source] + 40}] [expr {[winfo rooty .source] + 30}]").split())
        xdo("mousemove", "--sync", sx, sy)
        xdo("mousedown", 1)
        for i in range(1, 31):
            xdo("mousemove", "--sync", sx + (x - sx) * i // 30, sy + (y - sy) * i // 30)
            time.sleep(0.05)
        # Over the target, a few moves more and a pause, so that the two
        # programs have settled the drop (on a busy machine that takes a while)
        # before the button goes up.
        for dx in (1, 2, 1, 0):
            xdo("mousemove", "--sync", x + dx, y)
            time.sleep(0.25)
        xdo("mouseup", 1)
        time.sleep(1)

    def test_drop_two_files_and_submit(self):
        left = os.path.join(self.dir, "左 の ファイル.txt")
        right = os.path.join(self.dir, "右.txt")
        for path, text in ((left, "共通\n左\n"), (right, "共通\n右\n")):
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        self.proc = subprocess.Popen(["wine", EXE], env=self.env, cwd=self.dir)
        window = wait_for(lambda: visible_windows("^vantrel$"), timeout=60, what="the window")[0]
        time.sleep(2)  # the window takes drops once its event loop runs
        geometry = dict(line.split("=") for line in
                        xdo("getwindowgeometry", "--shell", window).split())
        x, y = int(geometry["X"]), int(geometry["Y"])
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        # Two rows of paths, then six rows of options (the check boxes, the
        # -I and -x patterns, the encodings, the earlier report to carry
        # from, the check boxes of what is shown), each about as high as a
        # path row: the path fields at the left, one under the other, in the
        # top quarter; Submit at the right end of the second row.
        row1, row2 = y + height // 14, y + height // 5
        self.drag(left, x + 60, row1)
        self.drag(right, x + 60, row2)
        shots = os.environ.get("VANTREL_WINDOW_SHOTS")
        if shots:
            screenshot(os.path.join(shots, "window-wine.png"), (x, y, width, height))
        # Return submits (the first path has the focus from the start; the
        # keys go to the window under the pointer); the chooser proposes a
        # default name in the left file's folder, where the command line
        # would write, and Return accepts it.
        before = set(visible_windows("."))
        xdo("mousemove", "--sync", x + width // 2, y + height - 5)
        xdo("key", "Return")
        wait_for(lambda: set(visible_windows(".")) - before, timeout=60, what="the chooser")
        time.sleep(1)  # its name field takes the keys once it has settled
        xdo("key", "Return")
        report = wait_for(lambda: glob.glob(os.path.join(self.dir, "*_vantrel_result.xlsx")),
                          timeout=60, what="the report")[0]
        summary = openpyxl.load_workbook(report)["vantrel"]
        self.check_compared_paths(summary, win(left), win(right))
        self.assertEqual(summary["C22"].value, "sh001")

    def test_failed_launch_without_a_console_shows_an_error_box(self):
        # Started by `start` (as "Send to" starts it: no console, no standard
        # streams), a failed save shows a box; with standard error redirected
        # it shows none.
        left = os.path.join(self.dir, "a.txt")
        with open(left, "w", encoding="utf-8") as f:
            f.write("a\n")
        target = win(os.path.join(self.dir, "nowhere", "r.xlsx"))
        words = [EXE, win(left), win(left), "-o", target]
        self.proc = subprocess.Popen(["wine", "start", "/wait", "/unix"] + words, env=self.env,
                                     cwd=self.dir)
        box = wait_for(lambda: visible_windows("^vantrel$"), timeout=60, what="the box")[0]
        self.assertIsNone(self.proc.poll())
        xdo("windowfocus", "--sync", box)
        xdo("key", "Return")
        self.assertEqual(self.proc.wait(timeout=30), 1)
        self.proc = None

        redirected = subprocess.run(["wine"] + words, env=self.env, cwd=self.dir,
                                    capture_output=True, timeout=60)
        self.assertEqual(redirected.returncode, 1)
        self.assertIn(target.encode(), redirected.stderr)
        self.assertEqual(visible_windows("^vantrel$"), [])


if __name__ == "__main__":
    unittest.main()
