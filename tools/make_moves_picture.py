#!/usr/bin/env python3
"""Retakes docs/moved-block.png: a small function moved down a file, compared
with --moves, its detail sheet printed by LibreOffice and cut out.

The sheet prints A to L; for the picture, a copy of the report prints A to N
(the notes in M, the count in N1), with I and K narrowed from 100 to 34
characters so that the notes stay readable on the page. Nothing else of the
workbook is changed.

    tools/make_moves_picture.py [VANTREL_BIN]   # default build/vantrel
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

LEFT = """#include "settings.h"

int load_settings(const char *path) {
    FILE *f = fopen(path, "r");
    if (f == NULL) return -1;
    read_all(f, &settings);
    fclose(f);
    return 0;
}

int main(int argc, char **argv) {
    return load_settings(argv[1]);
}
"""

RIGHT = """#include "settings.h"

int main(int argc, char **argv) {
    return load_settings(argv[1]);
}

int load_settings(const char *path) {
    FILE *f = fopen(path, "rb");
    if (f == NULL) return -1;
    read_all(f, &settings);
    fclose(f);
    return 0;
}
"""


def widened(source, target):
    """A copy of the report whose detail sheet prints A to N, I and K narrower."""
    with zipfile.ZipFile(source) as old, zipfile.ZipFile(target, "w",
                                                          zipfile.ZIP_DEFLATED) as new:
        for item in old.infolist():
            data = old.read(item.filename)
            if item.filename == "xl/workbook.xml":
                data = data.replace(b"sh001!$A:$L", b"sh001!$A:$N")
            if item.filename == "xl/worksheets/sheet2.xml":
                data = re.sub(rb'(<col min="(9|11)" max="\2" width=")[0-9.]+', rb"\g<1>34.7",
                              data)
            new.writestr(item, data)


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "vantrel")
    work = tempfile.mkdtemp(prefix="vantrel-moves-picture-")
    try:
        for name, text in (("main_old.c", LEFT), ("main_new.c", RIGHT)):
            with open(os.path.join(work, name), "w", encoding="utf-8") as f:
                f.write(text)
        subprocess.run([binary, "--moves", "main_old.c", "main_new.c", "-o", "report.xlsx"],
                       cwd=work, check=True)
        widened(os.path.join(work, "report.xlsx"), os.path.join(work, "picture.xlsx"))
        subprocess.run(["soffice", "-env:UserInstallation=file://" + work + "/profile",
                        "--headless", "--convert-to", "pdf", "--outdir", work,
                        os.path.join(work, "picture.xlsx")], check=True, capture_output=True)
        dpi = 100
        # Page 2 (the detail sheet): the header rows and the rows of the sample.
        subprocess.run(["pdftoppm", "-png", "-singlefile", "-r", str(dpi), "-f", "2", "-l", "2",
                        "-x", str(dpi * 20 // 100), "-y", str(dpi * 70 // 100),
                        "-W", str(dpi * 1610 // 100), "-H", str(dpi * 385 // 100),
                        os.path.join(work, "picture.pdf"),
                        os.path.join(ROOT, "docs", "moved-block")], check=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
