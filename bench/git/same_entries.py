"""Compares the report of two revisions (--git) with the report of two
checkouts of them entry by entry: the summary rows (columns C and G to L,
each formula without its own row's number), every detail sheet cell for cell
but the two paths in I1 and K1, and the record's sizes and digests. Entries
that only trees have (links, submodules, files whose mode alone changed or
that became links or files) are left out. Prints what differs; exit status 1 when anything does.

usage: python3 same_entries.py GIT.xlsx CHECKOUTS.xlsx LEFT RIGHT
"""
import os
import sys

import openpyxl

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from git_entries import entry_name, table  # noqa: E402

def main(git_report, checkouts_report, left, right):
    g = openpyxl.load_workbook(git_report, read_only=True)
    c = openpyxl.load_workbook(checkouts_report, read_only=True)
    g_rows = table(openpyxl.load_workbook(git_report).worksheets[0])
    c_rows = table(openpyxl.load_workbook(checkouts_report).worksheets[0])
    tops = sorted({d.split(":/")[0] + ":/" for d, e, _ in g_rows if ":/" in d} |
                  {e.split(":/")[0] + ":/" for d, e, _ in g_rows if ":/" in e})
    g_by = {entry_name(d, e, tops): rest for d, e, rest in g_rows}
    c_by = {entry_name(d, e, [left + "/", right + "/"]): rest for d, e, rest in c_rows}
    # What only trees have: a submodule's row, a link or a mode's or kind's note.
    own = {k for k, v in g_by.items()
           if isinstance(v[5], str) and (v[5].startswith("submodule:") or "ファイルモード" in v[5]
                                         or "種類が変わりました" in v[5])}
    differing = []
    for k in sorted(set(g_by) | set(c_by)):
        if k in own:
            continue
        if g_by.get(k) != c_by.get(k):
            differing.append("row %s: %r != %r" % (k, g_by.get(k), c_by.get(k)))
    sheets = [t for t in g.sheetnames[1:-1]]
    if sheets != c.sheetnames[1:-1]:
        differing.append("sheets: %d and %d" % (len(sheets), len(c.sheetnames) - 2))
    else:
        for title in sheets:
            gv = [[x.value for x in row] for row in g[title].iter_rows()]
            cv = [[x.value for x in row] for row in c[title].iter_rows()]
            for values in (gv, cv):
                if values and len(values[0]) > 10:
                    values[0][8] = values[0][10] = None
            if gv != cv:
                differing.append("sheet %s" % title)
    for line in differing:
        print("differs: " + line)
    print("entries: %d rows, %d detail sheets, %s" %
          (len(g_rows), len(sheets), "same" if not differing else "%d differ" % len(differing)))
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
