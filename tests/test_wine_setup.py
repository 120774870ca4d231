"""End-to-end test of the Windows setup program under wine: a silent install
(twice: the second upgrades in place) into the prepared prefix, the program
it installs comparing Japanese names, the "Send to" shortcut started with two
files at once and with one file twice, and a silent uninstall that leaves
nothing of the install. The environment names the prefix (WINEPREFIX) and
the setup program (VANTREL_SETUP)."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import openpyxl

import report_checks as rc
from test_wine_program import ENV, reg_value, reports, win, wine

SETUP = os.environ.get("VANTREL_SETUP", "")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vantrel"


def unix(windows_path):
    out = subprocess.run(["winepath", "-u", windows_path], env=ENV, capture_output=True,
                         timeout=60)
    return out.stdout.decode("utf-8").strip()


def folder_of(variable):
    """A folder of the prefix's user (%LOCALAPPDATA%, %APPDATA%) as a Unix path."""
    out = wine("cmd", "/c", "echo %" + variable + "%").stdout.decode("ascii").strip()
    return unix(out)


def reg_values(key):
    """The values under `key` as `reg query` lists them ({name: data}), or None."""
    out = wine("reg", "query", key)
    if out.returncode != 0:
        return None
    values = {}
    for line in out.stdout.decode("cp932").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            values[parts[0]] = parts[2]
    return values


def settle():
    subprocess.run(["wineserver", "-w"], env=ENV, timeout=120)


class WindowsSetup(rc.ReportChecks, unittest.TestCase):
    def setUp(self):
        if not os.path.isfile(SETUP):
            raise RuntimeError("no setup program at " + SETUP + " (set VANTREL_SETUP)")
        self.dir = tempfile.mkdtemp(prefix="vantrel-win-setup-")
        self.local = folder_of("LOCALAPPDATA")
        self.roaming = folder_of("APPDATA")
        self.home = os.path.join(self.local, "Programs", "vantrel")
        send_to = os.path.join(self.roaming, "Microsoft", "Windows", "SendTo")
        self.shortcuts = [os.path.join(send_to, "vantrel.lnk"),
                          os.path.join(send_to, "vantrel ignoring space changes (-b).lnk"),
                          os.path.join(self.roaming, "Microsoft", "Windows", "Start Menu",
                                       "Programs", "vantrel.lnk")]

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def send_to(self, *paths, entry="vantrel"):
        """Starts the "Send to" shortcut `entry` as Explorer does, with the chosen items."""
        # Given by its Unix path: start takes a first word in quotes (a name
        # with blanks) for a window title.
        shortcut = os.path.join(self.roaming, "Microsoft", "Windows", "SendTo", entry + ".lnk")
        done = wine("start", "/wait", "/unix", shortcut, *[win(p) for p in paths])
        self.assertEqual(done.returncode, 0, done.stderr)

    def test_install_use_and_uninstall(self):
        for _ in range(2):  # the second run upgrades in place
            self.assertEqual(wine(SETUP, "/S").returncode, 0)
            settle()
        self.assertTrue(os.path.isfile(os.path.join(self.home, "bin", "vantrel.exe")))
        self.assertTrue(os.path.isdir(os.path.join(self.home, "lib", "tcl8.6")))
        for shortcut in self.shortcuts:
            self.assertTrue(os.path.isfile(shortcut), shortcut)
        entry = reg_values(UNINSTALL_KEY)
        self.assertEqual((entry["DisplayName"], entry["DisplayVersion"]),
                         ("vantrel", os.path.basename(SETUP).split("-")[1]))
        self.assertTrue(entry["DisplayIcon"].endswith(r"\Programs\vantrel\bin\vantrel.exe"))
        self.assertGreater(int(entry["EstimatedSize"], 16), 1000)  # KiB
        self.assertIn("/S", entry["QuietUninstallString"])

        # The installed program, and "Send to" with two items at once.
        left = self.write("左の版.txt", "共通\n左\n")
        right = self.write("右の版.txt", "共通\n右\n")
        self.send_to(left, right)
        report = wait_for_reports(self.dir, 1)[0]
        summary = openpyxl.load_workbook(report)["vantrel"]
        self.check_compared_paths(summary, win(left), win(right))
        os.remove(report)
        # One item sent, then another: the one-path mode pairs them.
        self.send_to(right)
        self.assertTrue(reg_value().endswith("," + win(right)), reg_value())
        self.send_to(left)
        report = wait_for_reports(self.dir, 1)[0]
        summary = openpyxl.load_workbook(report)["vantrel"]
        self.check_compared_paths(summary, win(right), win(left))
        os.remove(report)
        # The second entry ignores changes in the amount of white space.
        spaced = self.write("空白.txt", "共通\n左  \n")
        self.send_to(left, spaced, entry="vantrel ignoring space changes (-b)")
        report = wait_for_reports(self.dir, 1)[0]
        book = openpyxl.load_workbook(report)
        self.assertEqual(book["vantrel"]["D7"].value, "空白の量の違いを無視 (-b)")
        self.assertEqual(book["vantrel"]["H22"].value, "=COUNTIF('sh001'!D:D, \"x\")")
        self.assertEqual([book.worksheets[1].cell(r, 4).value for r in (3, 4)], [None, None])

        self.assertEqual(wine(os.path.join(self.home, "uninstall.exe"), "/S").returncode, 0)
        settle()
        self.assertFalse(os.path.exists(self.home))
        for shortcut in self.shortcuts:
            self.assertFalse(os.path.exists(shortcut), shortcut)
        self.assertIsNone(reg_values(UNINSTALL_KEY))
        self.assertIsNone(reg_values(r"HKCU\Software\quellan\vantrel"))
        # The user's reports stay.
        self.assertEqual(len(reports(self.dir)), 1)


def wait_for_reports(folder, count, timeout=60):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = reports(folder)
        if len(found) >= count:
            time.sleep(0.5)  # renamed into place whole, but let the program end
            return found
        time.sleep(0.2)
    raise AssertionError("no report in " + folder)


if __name__ == "__main__":
    unittest.main()
