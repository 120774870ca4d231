"""Reference answers from Python for the line splitter, line matcher and line
rules tests: an independent model of the documented rules.

Usage: line_oracle.py splitlines|opcodes|case_folding|blank_rows|set_aside_rows IN OUT

splitlines: each input line is one text as hex UTF-8; each output line is
  "<count>:" followed by the lines of str.splitlines(), hex UTF-8, comma-separated.
opcodes: each case is two input lines of space-separated integers (left, then
  right); each output line holds difflib.SequenceMatcher(None, left, right)
  .get_opcodes() as "<tag initial> i1 i2 j1 j2" groups separated by spaces.
case_folding: each input line is a range "FIRST LAST" of code points in hex;
  each output line is "<code point> <its simple case folding>" in hex, for
  every code point of the ranges that folds to another one. Unicode's simple
  case folding, from Python's own character data: str.casefold() where it
  gives one character (status C), else str.lower() where it gives one
  (status S: the folding differs from the full one only by being single).
blank_rows: each case is two input lines of space-separated integers (left,
  then right), 0 standing for a blank line; each output line holds the rows
  of the detail sheet with blank lines ignored, "<left>,<right>,<x or ->"
  separated by spaces, a side's line index or "-" when the row has none.
set_aside_rows: as blank_rows under -B and -I: the first input line is the
  -I pattern (Python's re standing for PCRE2: use a pattern that means the
  same in both), each case two lines of space-separated words, each word a
  line's text, "0" standing for a blank line; a line is set aside when it is
  blank or the pattern is found in it.
"""

import difflib
import re
import sys


def splitlines(lines):
    for line in lines:
        parts = bytes.fromhex(line).decode("utf-8").splitlines()
        yield "%d:%s" % (len(parts), ",".join(p.encode("utf-8").hex() for p in parts))


def opcodes(lines):
    for left, right in zip(lines[0::2], lines[1::2]):
        matcher = difflib.SequenceMatcher(None, left.split(), right.split())
        yield " ".join("%s %d %d %d %d" % (op[0][0], *op[1:]) for op in matcher.get_opcodes())


def simple_fold(c):
    for folded in (chr(c).casefold(), chr(c).lower()):
        if len(folded) == 1:
            return ord(folded)
    return c


def case_folding(lines):
    for line in lines:
        first, last = (int(v, 16) for v in line.split())
        for c in range(first, last + 1):
            if 0xD800 <= c <= 0xDFFF:
                continue
            if simple_fold(c) != c:
                yield "%X %X" % (c, simple_fold(c))


def blank_rows_of(left, right, aside=lambda v: v == "0"):
    """The rows under -B: the lines that are not blank matched alone, one row
    per pair of an equal block and per k-th pair of a changed block, and each
    blank line in a row of its own (beside the other side's blank lines at the
    same place) just before the next line of its side, in file order. With
    `aside`, the lines it holds true for stand where blank lines do."""
    left_kept = [i for i, v in enumerate(left) if not aside(v)]
    right_kept = [j for j, v in enumerate(right) if not aside(v)]
    matcher = difflib.SequenceMatcher(None, [left[i] for i in left_kept],
                                      [right[j] for j in right_kept])
    rows = []
    at = [0, 0]  # the first line of each side not yet in a row

    def blank_rows_until(i, j):
        left_blank, right_blank = range(at[0], i), range(at[1], j)
        for k in range(max(len(left_blank), len(right_blank))):
            rows.append((left_blank[k] if k < len(left_blank) else None,
                         right_blank[k] if k < len(right_blank) else None, False))
        at[:] = [i, j]

    for tag, i1, i2, j1, j2 in matcher.get_opcodes():
        for k in range(max(i2 - i1, j2 - j1)):
            i = left_kept[i1 + k] if i1 + k < i2 else None
            j = right_kept[j1 + k] if j1 + k < j2 else None
            blank_rows_until(at[0] if i is None else i, at[1] if j is None else j)
            rows.append((i, j, tag != "equal"))
            at[:] = [at[0] if i is None else i + 1, at[1] if j is None else j + 1]
    blank_rows_until(len(left), len(right))
    return rows


def blank_rows(lines, aside=lambda v: v == "0"):
    side = lambda v: "-" if v is None else str(v)
    for left, right in zip(lines[0::2], lines[1::2]):
        rows = blank_rows_of(left.split(), right.split(), aside)
        yield " ".join("%s,%s,%s" % (side(i), side(j), "x" if x else "-") for i, j, x in rows)


def set_aside_rows(lines):
    pattern = re.compile(lines[0])
    return blank_rows(lines[1:], lambda v: v == "0" or pattern.search(v) is not None)


def main():
    mode, source, target = sys.argv[1:]
    with open(source, encoding="ascii") as f:
        lines = f.read().split("\n")[:-1]
    answer = {"splitlines": splitlines, "opcodes": opcodes, "case_folding": case_folding,
              "blank_rows": blank_rows, "set_aside_rows": set_aside_rows}[mode](lines)
    with open(target, "w", encoding="ascii") as f:
        for line in answer:
            f.write(line + "\n")


if __name__ == "__main__":
    main()
