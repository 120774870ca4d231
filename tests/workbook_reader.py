"""Helpers for end-to-end tests: run the real binary, read its workbooks with
openpyxl or from their XML, recompute their formulas with LibreOffice and
print them to PDF."""

import difflib
import os
import re
import shutil
import subprocess
import tempfile
import unittest
import xml.etree.ElementTree as ET
import zipfile
import zlib

import openpyxl
from openpyxl.utils.escape import unescape

BIN = os.environ.get("VANTREL_BIN", os.path.join(os.path.dirname(__file__), "..", "build", "vantrel"))
ENCODINGS = ["utf-8", "shift_jis", "cp932", "euc_jp"]


def environment(tmpdir, state=None):
    """The program's environment with TMPDIR in `tmpdir` and XDG_STATE_HOME
    (and so the log) in `state`, else in `tmpdir` too."""
    return dict(os.environ, TMPDIR=tmpdir, XDG_STATE_HOME=state or tmpdir)


def run(args, tmpdir, cwd=None, state=None):
    """Runs the program with TMPDIR and its log in `tmpdir` (see environment)."""
    return subprocess.run([BIN] + list(args), env=environment(tmpdir, state), cwd=cwd,
                          capture_output=True, timeout=600)


def write_file(folder, name, data):
    """Writes bytes to `folder`/`name`, making the folders on the way."""
    path = os.path.join(folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return path


def log_path(state, name="vantrel.log"):
    """The log (or with `name`, the previous log) of runs whose XDG_STATE_HOME is `state`."""
    return os.path.join(state, "quellan", "vantrel", name)


def log_lines(state):
    path = log_path(state)
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def messages(state):
    """The message field of every log line."""
    return [line.split(", ", 2)[2] for line in log_lines(state)]


def decode(data):
    """A file's text as the program reads it: the first of ENCODINGS that
    accepts all of it, then UTF-16 after its byte-order mark; a marked file
    with a NUL byte among its first 512 bytes tries UTF-16 alone. None when no
    encoding reads it."""
    marked = data[:2] in (b"\xff\xfe", b"\xfe\xff")
    # Python's "utf-16" takes the order from the mark and drops it.
    names = ENCODINGS + ["utf-16"] if marked else ENCODINGS
    if marked and b"\0" in data[:512]:
        names = ["utf-16"]
    for name in names:
        try:
            return data.decode(name)
        except UnicodeDecodeError:
            pass
    return None


def expected_rows(left_bytes, right_bytes):
    """The detail rows a reviewer should see, worked out with difflib."""
    a = decode(left_bytes).splitlines()
    b = decode(right_bytes).splitlines()
    rows = []
    for tag, i1, i2, j1, j2 in difflib.SequenceMatcher(None, a, b).get_opcodes():
        for k in range(max(i2 - i1, j2 - j1)):
            left = i1 + k < i2
            right = j1 + k < j2
            rows.append({
                "x": tag != "equal",
                "ln": i1 + k + 1 if left else None,
                "lt": a[i1 + k].replace("\t", "  ") if left else None,
                "rn": j1 + k + 1 if right else None,
                "rt": b[j1 + k].replace("\t", "  ") if right else None,
            })
    return rows


def load(path, **kwargs):
    return openpyxl.load_workbook(path, **kwargs)


def text_value(value):
    """A cell's text as a spreadsheet shows it: "_xHHHH_" escapes undone (the
    reader leaves those of inline strings as stored), missing cells and empty
    texts alike."""
    return "" if value is None else unescape(value)


MAIN_NS = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"


def cell_pieces(path, sheet_number):
    """The text cells of the `sheet_number`th sheet (from 1) as its XML holds
    them: {"I3": [(text, marked), ...]}, one (text, False) for a plain text, a
    piece marked when its font is bold and underlined. openpyxl reads only the
    whole text of an inline string."""
    with zipfile.ZipFile(path) as z:
        root = ET.fromstring(z.read("xl/worksheets/sheet%d.xml" % sheet_number))
    cells = {}
    for c in root.iter(MAIN_NS + "c"):
        inline = c.find(MAIN_NS + "is")
        if inline is None:
            continue
        runs = inline.findall(MAIN_NS + "r")
        if not runs:
            cells[c.get("r")] = [(unescape(inline.findtext(MAIN_NS + "t") or ""), False)]
            continue
        pieces = []
        for r in runs:
            font = r.find(MAIN_NS + "rPr")
            marked = (font is not None and font.find(MAIN_NS + "b") is not None
                      and font.find(MAIN_NS + "u") is not None)
            pieces.append((unescape(r.findtext(MAIN_NS + "t") or ""), marked))
        cells[c.get("r")] = pieces
    return cells


class LibreOffice:
    """Recomputes workbooks headless, with a profile of its own."""

    # By default LibreOffice shows the values that a workbook from Excel (as
    # its properties say) stores with its formulas, without recalculating:
    # the profile makes it recalculate every formula on loading, so that what
    # it reports is its own computation.
    RECALCULATE_ON_LOAD = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" \
oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="vantrel-lo-")
        write_file(os.path.join(self.home, "profile", "user"), "registrymodifications.xcu",
                   self.RECALCULATE_ON_LOAD.encode())

    def close(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def recompute(self, paths):
        """Returns paths of copies of `paths` saved by LibreOffice after it
        recalculated every formula."""
        out = os.path.join(self.home, "out")
        os.makedirs(out, exist_ok=True)
        subprocess.run(
            ["soffice", "-env:UserInstallation=file://" + self.home + "/profile", "--headless",
             "--calc", "--convert-to", "xlsx", "--outdir", out] + list(paths),
            check=True, capture_output=True, timeout=300)
        return [os.path.join(out, os.path.basename(p)) for p in paths]

    def print_pdf(self, path):
        """The path of the workbook at `path` printed to PDF."""
        out = os.path.join(self.home, "pdf")
        os.makedirs(out, exist_ok=True)
        subprocess.run(
            ["soffice", "-env:UserInstallation=file://" + self.home + "/profile", "--headless",
             "--convert-to", "pdf", "--outdir", out, path],
            check=True, capture_output=True, timeout=300)
        return os.path.join(out, os.path.splitext(os.path.basename(path))[0] + ".pdf")

    def print_pages(self, path):
        """The pages of the workbook at `path` printed to PDF, each as the text
        that pdftotext reads from it in layout order."""
        return pdf_pages(self.print_pdf(path))


def pdf_page_sizes(pdf):
    """Each page's (width, height) in points."""
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf], check=True,
                          capture_output=True, text=True).stdout
    return [(float(m.group(1)), float(m.group(2)))
            for m in re.finditer(r"^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)", info, re.M)]


def pdf_pages(pdf):
    """Each page of `pdf` as the text that pdftotext reads from it in layout order."""
    pages = len(pdf_page_sizes(pdf))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    # Each page ends in a form feed.
    split = text.split("\f")[:pages]
    if len(split) != pages:
        raise AssertionError("pdftotext gave %d pages of %d" % (len(split), pages))
    return split


def pdf_fonts(pdf):
    """The names of the fonts that `pdf` embeds, without their subset tags."""
    listing = subprocess.run(["pdffonts", pdf], check=True, capture_output=True,
                             text=True).stdout.splitlines()[2:]
    return {line.split()[0].split("+")[-1] for line in listing if line.strip()}


def pdf_text_sizes(pdf):
    """For each page of `pdf`, the size in points on paper of every piece of
    text that it shows: the font size that the page's content sets, scaled by
    the text and graphics matrices in force."""
    with open(pdf, "rb") as f:
        data = f.read()
    objects = {int(m.group(1)): m.group(2)
               for m in re.finditer(rb"(\d+) 0 obj(.*?)endobj", data, re.S)}

    def stream(body):
        m = re.search(rb"stream\r?\n(.*)\r?\nendstream", body, re.S)
        raw = m.group(1)
        return zlib.decompress(raw) if b"/FlateDecode" in body[:m.start()] else raw

    def pages(number):
        kids = re.search(rb"/Kids\s*\[([^\]]*)\]", objects[number])
        if kids is None:
            return [number]
        return [p for k in re.findall(rb"(\d+) 0 R", kids.group(1)) for p in pages(int(k))]

    root = int(re.search(rb"/Root (\d+) 0 R", data).group(1))
    tree = int(re.search(rb"/Pages (\d+) 0 R", objects[root]).group(1))
    sizes = []
    for page in pages(tree):
        contents = re.search(rb"/Contents\s*(\[[^\]]*\]|\d+ 0 R)", objects[page]).group(1)
        sizes.append(_shown_text_sizes(b"".join(
            stream(objects[int(n)]) for n in re.findall(rb"(\d+) 0 R", contents))))
    return sizes


# A content stream's tokens: strings, arrays' brackets, names, numbers, operators.
_CONTENT_TOKEN = re.compile(rb"\((?:\\.|[^\\)])*\)|<[0-9A-Fa-f\s]*>|\[|\]|/[^\s/\[\]()<>]+"
                            rb"|[-+]?(?:\d+\.?\d*|\.\d+)|[A-Za-z'\"*]+")


def _shown_text_sizes(content):
    def times(a, b):
        return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
                a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
                a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]

    def scale(m):
        return abs(m[0] * m[3] - m[1] * m[2]) ** 0.5

    ctm, saved = [1, 0, 0, 1, 0, 0], []
    text_matrix, font_size = [1, 0, 0, 1, 0, 0], 0.0
    operands, sizes = [], []
    for token in _CONTENT_TOKEN.findall(content):
        if not (token[:1].isalpha() or token[:1] in b"'\"*"):
            operands.append(token)
            continue
        if token == b"q":
            saved.append(ctm)
        elif token == b"Q":
            ctm = saved.pop()
        elif token == b"cm":
            ctm = times([float(x) for x in operands[-6:]], ctm)
        elif token == b"BT":
            text_matrix = [1, 0, 0, 1, 0, 0]
        elif token == b"Tm":
            text_matrix = [float(x) for x in operands[-6:]]
        elif token == b"Tf":
            font_size = float(operands[-1])
        elif token in (b"Tj", b"TJ", b"'", b'"'):
            sizes.append(font_size * scale(text_matrix) * scale(ctm))
        operands = []
    return sizes


class OwnFolder:
    """A folder of its own for each test, `self.dir` (named after `prefix`),
    with the program's TMPDIR and XDG_STATE_HOME, and so its log, in
    `self.tmp` below it. Mixed into a unittest.TestCase."""
    prefix = "vantrel-e2e-"

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=self.prefix)
        self.tmp = os.path.join(self.dir, "tmp")
        os.mkdir(self.tmp)

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)


class ReportTestCase(OwnFolder, unittest.TestCase):
    """A test with its own folder (OwnFolder) and, for the class, a
    LibreOffice to recompute with."""

    @classmethod
    def setUpClass(cls):
        cls.lo = LibreOffice()

    @classmethod
    def tearDownClass(cls):
        cls.lo.close()
