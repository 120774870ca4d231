"""The Debian package end to end: built by CPack from this build tree, checked
by lintian, installed with apt-get on this machine, run, purged, and nothing of
it left behind. Needs root; skipped when vantrel is installed already."""

import gzip
import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest

import openpyxl

BUILD = os.environ.get("VANTREL_BUILD_DIR", "")
CPACK = os.environ.get("VANTREL_CPACK", "cpack")
METAINFO = "/usr/share/metainfo/%s.metainfo.xml" % os.environ.get("VANTREL_METADATA_ID", "")
LICENSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "LICENSE")
APT = ["apt-get", "-y", "-qq", "-o", "DPkg::Lock::Timeout=600"]
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def run(*words, **kwargs):
    return subprocess.run(list(words), capture_output=True, text=True, timeout=600, **kwargs)


def installed_version():
    status = run("dpkg-query", "-W", "-f=${Status} ${Version}", "vantrel")
    if status.returncode == 0 and status.stdout.startswith("install ok installed"):
        return status.stdout.split()[-1]
    return None


def ico_pngs(path):
    """The PNG entries of a Windows icon file, by size."""
    with open(path, "rb") as f:
        data = f.read()
    count = struct.unpack_from("<HHH", data)[2]
    found = {}
    for i in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        blob = data[offset:offset + size]
        if blob.startswith(b"\x89PNG"):
            found[width or 256] = blob
    return found


@unittest.skipUnless(BUILD, "VANTREL_BUILD_DIR names the build tree to package")
@unittest.skipUnless(os.geteuid() == 0, "installing a package needs root")
class PackageTest(unittest.TestCase):
    def setUp(self):
        if installed_version() is not None:
            self.skipTest("vantrel is installed on this machine; not touching it")
        self.dir = tempfile.mkdtemp(prefix="vantrel-deb-")
        self.addCleanup(shutil.rmtree, self.dir, ignore_errors=True)

    def build(self):
        out = os.path.join(self.dir, "out")
        made = run(CPACK, "-G", "DEB", "-B", out, cwd=BUILD)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        (deb,) = [os.path.join(out, n) for n in os.listdir(out) if n.endswith(".deb")]
        return deb

    def field(self, deb, name):
        return run("dpkg-deb", "-f", deb, name).stdout.strip()

    def test_builds_installs_runs_and_purges_cleanly(self):
        deb = self.build()
        version = self.field(deb, "Version")
        self.assertEqual(os.path.basename(deb), "vantrel_%s_amd64.deb" % version)
        depends = [d.split()[0] for d in self.field(deb, "Depends").split(", ")]
        for needed in ("tkdnd", "libc6", "libstdc++6", "libtk8.6", "libtcl8.6", "zlib1g"):
            self.assertIn(needed, depends)
        # The patched libxlsxwriter is linked in.
        self.assertFalse(any(d.startswith(("libxlsxwriter", "libminizip")) for d in depends),
                         depends)

        listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
        files = sorted(line.split()[-1].lstrip(".") for line in listing if line.startswith("-"))
        expected = ["/usr/bin/vantrel", "/usr/share/applications/vantrel.desktop",
                    "/usr/share/doc/vantrel/changelog.gz", "/usr/share/doc/vantrel/copyright",
                    "/usr/share/icons/hicolor/scalable/apps/vantrel.svg",
                    "/usr/share/man/man1/vantrel.1.gz",
                    METAINFO,
                    "/usr/share/vantrel/icon.ico"]
        expected += ["/usr/share/icons/hicolor/%dx%d/apps/vantrel.png" % (s, s) for s in ICON_SIZES]
        self.assertEqual(files, sorted(expected))

        lint = run("lintian", "--fail-on", "error", deb)
        self.assertEqual(lint.returncode, 0, lint.stdout + lint.stderr)
        self.assertNotRegex(lint.stdout, r"(?m)^E: ")

        self.addCleanup(run, *APT, "purge", "vantrel")
        install = run(*APT, "install", "--no-install-recommends", deb,
                      env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        self.assertEqual(install.returncode, 0, install.stdout + install.stderr)
        self.assertEqual(installed_version(), version)

        self.assertRegex(run("file", "-b", "/usr/bin/vantrel").stdout, r", stripped")
        shown = run("/usr/bin/vantrel", "--version")
        self.assertEqual((shown.returncode, shown.stdout), (0, "vantrel %s\n" % version))
        self.compare_two_files()
        self.check_installed_data(version)

        purge = run(*APT, "purge", "vantrel")
        self.assertEqual(purge.returncode, 0, purge.stdout + purge.stderr)
        self.assertIsNone(installed_version())
        self.assertNotEqual(run("dpkg-query", "-W", "vantrel").returncode, 0)
        self.assertEqual([f for f in files if os.path.lexists(f)], [])
        self.assertEqual([d for d in ("/usr/share/vantrel", "/usr/share/doc/vantrel")
                          if os.path.lexists(d)], [])

    def compare_two_files(self):
        left = os.path.join(self.dir, "left.txt")
        right = os.path.join(self.dir, "right.txt")
        with open(left, "w", encoding="utf-8") as f:
            f.write("same\nleft only\n")
        with open(right, "w", encoding="utf-8") as f:
            f.write("same\nright only\n")
        report = os.path.join(self.dir, "report.xlsx")
        tmp = os.path.join(self.dir, "tmp")
        os.mkdir(tmp)
        env = dict(os.environ, TMPDIR=tmp, XDG_STATE_HOME=tmp)
        done = run("/usr/bin/vantrel", left, right, "-o", report, env=env)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, "", ""))
        book = openpyxl.load_workbook(report)
        self.assertEqual(book.sheetnames, ["vantrel", "sh001", "files"])
        self.assertEqual(book["sh001"]["D4"].value, "x")

    def check_installed_data(self, version):
        """The icons are the window icon's drawing; the manual page and the
        metadata name this version."""
        icons = "/usr/share/icons/hicolor/%dx%d/apps/vantrel.png"
        for size, png in ico_pngs("/usr/share/vantrel/icon.ico").items():
            with open(icons % (size, size), "rb") as f:
                self.assertEqual(f.read(), png, size)
        for size in ICON_SIZES:
            with open(icons % (size, size), "rb") as f:
                self.assertEqual(struct.unpack(">II", f.read(24)[16:24]), (size, size))
        with gzip.open("/usr/share/man/man1/vantrel.1.gz", "rt", encoding="utf-8") as f:
            self.assertRegex(f.read(), r'(?m)^\.TH VANTREL 1 \S+ "vantrel %s"' % re.escape(version))
        with open(METAINFO, encoding="utf-8") as f:
            metainfo = f.read()
        self.assertIn('<release version="%s"' % version, metainfo)
        self.assertIn("<project_license>MIT</project_license>", metainfo)
        self.check_copyright()

    def check_copyright(self):
        """The copyright file is machine-readable, and its Expat licence is
        LICENSE's own terms under LICENSE's copyright line."""
        with open("/usr/share/doc/vantrel/copyright", encoding="utf-8") as f:
            paragraphs = [p.splitlines() for p in f.read().split("\n\n")]
        self.assertTrue(paragraphs[0][0].startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
        fields = [dict(line.split(": ", 1) for line in p if not line.startswith(" "))
                  for p in paragraphs]
        (everything,) = [p for p in fields if p.get("Files") == "*"]
        with open(LICENSE, encoding="utf-8") as f:
            licence = f.read()
        self.assertIn("Copyright (c) " + everything["Copyright"] + "\n", licence)
        self.assertEqual(everything["License"], "Expat")
        (terms,) = [p[1:] for p in paragraphs if p[0] == "License: Expat"]
        self.assertEqual("\n".join("" if t == " ." else t[1:] for t in terms) + "\n",
                         licence[licence.index("Permission "):])
        # The terms of the libxlsxwriter that is linked in.
        header = "\n".join(paragraphs[0])
        self.assertIn("libxlsxwriter", header)
        self.assertIn("Copyright 2014-2021, John McNamara", header)


if __name__ == "__main__":
    unittest.main()
