"""What the Windows build hands out, read back from its files: vantrel.exe's
application manifest and version information, the setup program's version
information, vantrel's licence and the third-party notices in the zip, and
the notices against the link's map (each library that the link took has its
licence in them). The environment names the build folder (VANTREL_WIN_BUILD)
and the project's version (VANTREL_VERSION)."""

import os
import re
import unittest
import xml.etree.ElementTree as ET
import zipfile

import pe_resources

BUILD = os.environ.get("VANTREL_WIN_BUILD", "")
VERSION = os.environ.get("VANTREL_VERSION", "")
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)
EXE = os.path.join(BUILD, "zip", "vantrel", "bin", "vantrel.exe")
SETUP = os.path.join(BUILD, "vantrel-%s-setup.exe" % VERSION)
ZIP = os.path.join(BUILD, "vantrel-%s-win64.zip" % VERSION)

# The numbers of a version resource: "1.05" is 1.5.0.0.
NUMBERS = tuple((list(map(int, VERSION.split("."))) + [0, 0, 0])[:4]) if VERSION else ()

WINDOWS_7_TO_11 = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}

# Each section of the notices and words of the licence it must hold (white
# space runs read as one blank).
LICENCE_WORDS = [
    ("libxlsxwriter", "Libxlsxwriter is released under a FreeBSD license"),
    ("libxlsxwriter", "Mozilla Public License Version 2.0"),  # tmpfileplus
    ("zlib", "Permission is granted to anyone to use this software for any purpose, including "
             "commercial applications"),
    ("Expat", "Copyright (c) 1998-2000 Thai Open Source Software Center Ltd and Clark Cooper"),
    ("libgit2", "the authors give you unlimited permission to link the compiled version of "
                "this library into combinations with other programs"),
    ("http-parser", "Permission is hereby granted, free of charge"),
    ("libdeflate", "Copyright 2016 Eric Biggers"),
    ("Tcl", "This software is copyrighted by the Regents of the University of California, "
            "Sun Microsystems, Inc., Scriptics Corporation"),
    ("Tk", "This software is copyrighted by the Regents of the University of California, "
           "Sun Microsystems, Inc., Scriptics Corporation"),
    ("CLI11", "University of Cincinnati"),
    ("The mingw-w64 runtime and winpthreads", "mingw-w64-libraries/winpthreads"),
    ("libstdc++ and libgcc", "GCC RUNTIME LIBRARY EXCEPTION"),
]

# Where each archive of the link map belongs: vantrel's own code (None), or
# the section of the notices that holds its licence. The toolchain's
# archives go by folder, the libraries built for vantrel by name.
ARCHIVE_SECTIONS = [
    (r"(^|/)(libvantrel_\w+|objects)\.a$", None),
    (r"/libxlsxwriter\.a$|/libminizip-unzip\.a$", "libxlsxwriter"),
    (r"/libexpat\.a$", "Expat"),
    (r"/libpcre2-8\.a$", "PCRE2"),
    (r"/libgit2\.a$", "libgit2"),
    (r"/libhttp_parser\.a$", "http-parser"),
    (r"/libdeflate\.a$", "libdeflate"),
    (r"/libtcl86\w*\.a$|/libtclstub86\.a$", "Tcl"),
    (r"/libtk86\w*\.a$|/libtkstub86\.a$", "Tk"),
    (r"/libz\.a$", "zlib"),
    (r"^/usr/lib/gcc/x86_64-w64-mingw32/", "libstdc++ and libgcc"),
    (r"^/usr/x86_64-w64-mingw32/lib/", "The mingw-w64 runtime and winpthreads"),
]


def one_blank(text):
    return " ".join(text.split())


def notice_sections(text):
    """{title: text} of THIRD-PARTY-NOTICES.txt's numbered sections."""
    heads = list(re.finditer(r"(?m)^-{80}\r?\n\d+\. (.+?)\r?$", text))
    ends = [h.start() for h in heads[1:]] + [len(text)]
    return {h.group(1): text[h.end():end] for h, end in zip(heads, ends)}


def linked_archives(map_path):
    """The archives (and start-up objects) whose members the link took, as
    normalised paths."""
    with open(map_path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    taken = text[text.index("Archive member included"):text.index("Discarded input sections")]
    found = {os.path.normpath(m) for m in re.findall(r"(?m)^(\S+\.a)\(", taken)}
    found |= {os.path.normpath(m) for m in re.findall(r"(?m)^LOAD (\S+\.o)$", text)}
    return found


@unittest.skipUnless(BUILD and VERSION, "VANTREL_WIN_BUILD and VANTREL_VERSION name the build")
class WindowsRelease(unittest.TestCase):
    def licence(self):
        with open(os.path.join(SOURCE, "LICENSE"), encoding="utf-8") as f:
            return f.read()

    def test_manifest(self):
        root = ET.fromstring(pe_resources.manifest(EXE))
        ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
              "c": "urn:schemas-microsoft-com:compatibility.v1",
              "ws05": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
              "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
        self.assertEqual(root.find("v1:assemblyIdentity", ns).get("version"),
                         ".".join(map(str, NUMBERS)))
        level = root.find("v3:trustInfo/v3:security/v3:requestedPrivileges/"
                          "v3:requestedExecutionLevel", ns)
        self.assertEqual(level.get("level"), "asInvoker")
        settings = root.find("v3:application/v3:windowsSettings", ns)
        # Per-monitor v2, then per-monitor (Windows 10 1607); true/pm before that.
        self.assertEqual(settings.find("ws16:dpiAwareness", ns).text, "PerMonitorV2, PerMonitor")
        self.assertEqual(settings.find("ws05:dpiAware", ns).text, "true/pm")
        controls = root.find("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)
        self.assertEqual((controls.get("name"), controls.get("version"),
                          controls.get("publicKeyToken")),
                         ("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df"))
        self.assertEqual({os.get("Id") for os in root.findall("c:compatibility/c:application/"
                                                               "c:supportedOS", ns)},
                         WINDOWS_7_TO_11)

    def test_version_information(self):
        copyright_line = re.search(r"(?m)^Copyright .*$", self.licence()).group(0)
        program = pe_resources.version_info(EXE)
        setup = pe_resources.version_info(SETUP)
        for path, (file_version, product_version, strings) in ((EXE, program), (SETUP, setup)):
            with self.subTest(os.path.basename(path)):
                self.assertEqual((file_version, product_version), (NUMBERS, NUMBERS))
                self.assertEqual((strings["FileVersion"], strings["ProductVersion"]),
                                 (VERSION, VERSION))
                self.assertEqual(strings["ProductName"], "vantrel")
                self.assertEqual(strings["LegalCopyright"], copyright_line)
                self.assertTrue(strings["FileDescription"].startswith("vantrel"))
                self.assertTrue(strings["CompanyName"])
        self.assertEqual(program[2]["OriginalFilename"], "vantrel.exe")
        self.assertEqual(program[2]["CompanyName"], setup[2]["CompanyName"])

    def test_zip_holds_licence_and_notices(self):
        with zipfile.ZipFile(ZIP) as z:
            licence = z.read("vantrel/LICENSE.txt").decode("ascii")
            notices = z.read("vantrel/THIRD-PARTY-NOTICES.txt").decode("utf-8-sig")
        self.assertEqual(licence, self.licence().replace("\n", "\r\n"))
        self.assertNotIn("\n", notices.replace("\r\n", ""))  # CR LF only, for Notepad
        sections = notice_sections(notices)
        for title, words in LICENCE_WORDS:
            with self.subTest(title):
                self.assertIn(one_blank(words), one_blank(sections.get(title, "")))

    def test_every_linked_library_has_its_notice(self):
        with open(os.path.join(BUILD, "zip", "vantrel", "THIRD-PARTY-NOTICES.txt"),
                  encoding="utf-8-sig") as f:
            sections = notice_sections(f.read())
        archives = linked_archives(os.path.join(BUILD, "vantrel.map"))
        self.assertTrue(any(a.endswith("libxlsxwriter.a") for a in archives), archives)
        for archive in sorted(archives):
            with self.subTest(archive):
                owners = [s for pattern, s in ARCHIVE_SECTIONS if re.search(pattern, archive)]
                self.assertTrue(owners, "no notice covers " + archive)
                if owners[0] is not None:
                    self.assertIn(owners[0], sections)


if __name__ == "__main__":
    unittest.main()
