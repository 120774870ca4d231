"""End-to-end test of the Windows setup program under wine: a silent install
(twice: the second upgrades in place) into the prepared prefix, with the
licence and the notices beside the program, the program it installs
comparing Japanese names, the "Send to" shortcut started with two files at
once and with one file twice, the context menu entry's command line run for
two selected items as Explorer runs it (once per item), and a silent
uninstall that leaves nothing of the install, in the registry either. The
environment names the prefix (WINEPREFIX), the setup program (VANTREL_SETUP)
and the folder that the build staged for it (VANTREL_WIN_DIR)."""

import glob
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import openpyxl

import pe_resources
import report_checks as rc
from test_wine_program import ENV, WIN_DIR, reg_value, reports, win, wine

SETUP = os.environ.get("VANTREL_SETUP", "")
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\vantrel"
CLASSES = r"HKCU\Software\Classes"
# Explorer's context menu entry, for files (*) and for folders (Directory).
MENU_KEYS = [CLASSES + "\\" + kind + r"\shell\vantrel" for kind in ("*", "Directory")]


def unix(windows_path):
    out = subprocess.run(["winepath", "-u", windows_path], env=ENV, capture_output=True,
                         timeout=60)
    return out.stdout.decode("utf-8").strip()


def windows_folder(variable):
    """A folder of the prefix's user (%LOCALAPPDATA%, %APPDATA%) as Windows names it.

    Wine may print a notice of its own (in the prefix's code page, cp932) before
    the answer while the prefix settles: the answer is the line that is a path."""
    out = wine("cmd", "/c", "echo %" + variable + "%").stdout.decode("cp932", "replace")
    for line in reversed(out.splitlines()):
        if re.match(r"[A-Za-z]:\\", line.strip()):
            return line.strip()
    raise AssertionError("no folder in wine's answer for %" + variable + "%: " + repr(out))


def folder_of(variable):
    """A folder of the prefix's user as a Unix path."""
    return unix(windows_folder(variable))


def reg_values(key):
    """The values under `key` as `reg query` lists them ({name: data}, the
    default value named ""), or None."""
    out = wine("reg", "query", key)
    if out.returncode != 0:
        return None
    values = {}
    for line in out.stdout.decode("cp932").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) == 3 and parts[1].startswith("REG_"):
            # The default value shows as "(Default)" in the system's language.
            name = "" if parts[0].startswith("(") and parts[0].endswith(")") else parts[0]
            values[name] = parts[2]
    return values


def reg_tree(key):
    """Everything under `key`, as `reg query /s` lists it ("" for a key that
    is missing or empty: Windows has HKCU\\Software\\Classes from the start,
    a fresh wine prefix only once something writes there)."""
    out = wine("reg", "query", key, "/s")
    return out.stdout.decode("cp932").strip() if out.returncode == 0 else ""


def command_words(command, item):
    """The words of a registered command line with `item` in place of %1, as
    Windows splits them (words in double quotes keep their blanks)."""
    words = re.findall(r'"([^"]*)"|(\S+)', command)
    return [(quoted or bare).replace("%1", item) for quoted, bare in words]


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
        classes_before = reg_tree(CLASSES)
        for _ in range(2):  # the second run upgrades in place
            self.assertEqual(wine(SETUP, "/S").returncode, 0)
            settle()
        self.assertTrue(os.path.isfile(os.path.join(self.home, "bin", "vantrel.exe")))
        self.assertTrue(os.path.isdir(os.path.join(self.home, "lib", "tcl8.6")))
        for name in ("LICENSE.txt", "THIRD-PARTY-NOTICES.txt"):
            with open(os.path.join(self.home, name), "rb") as installed, \
                    open(os.path.join(WIN_DIR, name), "rb") as staged:
                self.assertEqual(installed.read(), staged.read(), name)
        for shortcut in self.shortcuts:
            self.assertTrue(os.path.isfile(shortcut), shortcut)
        entry = reg_values(UNINSTALL_KEY)
        self.assertEqual((entry["DisplayName"], entry["DisplayVersion"]),
                         ("vantrel", os.path.basename(SETUP).split("-")[1]))
        self.assertEqual(entry["Publisher"], pe_resources.version_info(SETUP)[2]["CompanyName"])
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

        self.check_context_menu()

        self.assertEqual(wine(os.path.join(self.home, "uninstall.exe"), "/S").returncode, 0)
        settle()
        self.assertFalse(os.path.exists(self.home))
        for shortcut in self.shortcuts:
            self.assertFalse(os.path.exists(shortcut), shortcut)
        self.assertIsNone(reg_values(UNINSTALL_KEY))
        self.assertIsNone(reg_values(r"HKCU\Software\quellan\vantrel"))
        # Every class key the setup wrote is gone, and nothing else changed.
        self.assertEqual(reg_tree(CLASSES), classes_before)
        # The user's reports stay.
        self.assertEqual(len(reports(self.dir)), 1)

    def check_context_menu(self):
        """The entry for files and folders runs the one-path mode; Explorer
        starts it once per selected item, and the two launches make one
        report of the pair."""
        os.mkdir(os.path.join(self.dir, "menu"))
        left = self.write(os.path.join("menu", "旧.txt"), "共通\n旧\n")
        right = self.write(os.path.join("menu", "新.txt"), "共通\n新\n")
        exe = windows_folder("LOCALAPPDATA") + r"\Programs\vantrel\bin\vantrel.exe"
        commands = []
        for key in MENU_KEYS:
            with self.subTest(key):
                verb = reg_values(key)
                self.assertEqual((verb[""], verb["MultiSelectModel"]),
                                 ("Compare with vantrel", "Document"))
                self.assertEqual(verb["Icon"].lower(), exe.lower() + ",0")
                commands.append(reg_values(key + r"\command")[""])
        self.assertEqual(commands[0], commands[1])
        words = command_words(commands[0], win(left))
        self.assertEqual(words[0].lower(), exe.lower())
        self.assertEqual(words[1:], [win(left)])
        # Both items at once, as Explorer launches them.
        launches = [subprocess.Popen(["wine"] + command_words(commands[0], win(item)), env=ENV,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    for item in (left, right)]
        self.assertEqual([launch.wait(timeout=120) for launch in launches], [0, 0])
        (report,) = wait_for_reports(os.path.dirname(left), 1)
        summary = openpyxl.load_workbook(report)["vantrel"]
        # Whichever launch came first waited: it is the left side.
        self.assertEqual({summary["D5"].value, summary["D6"].value}, {win(left), win(right)})
        self.assertEqual(reg_value().split(",", 1)[-1], "")  # the pair is used up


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
