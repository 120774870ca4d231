"""A summary table read entry by entry, for comparing the report of two
revisions (--git) with the report of two checkouts of them: the tests' and
bench/git's one reading."""
import re

FIRST_ROW = 22  # the summary table's first row


def table(ws):
    """The summary table's rows: (D, E, and C and G to L), in order; the
    formulas without their own row's number (H22 is H#)."""
    def value(v):
        return re.sub(r"\bH\d+\b", "H#", v) if isinstance(v, str) and v.startswith("=") else v
    rows = []
    for r in range(FIRST_ROW, ws.max_row + 1):
        if ws.cell(r, 3).value is None:
            break
        rows.append((ws.cell(r, 4).value, ws.cell(r, 5).value,
                     tuple(value(ws.cell(r, c).value) for c in (3, 7, 8, 10, 11, 12))))
    return rows


def entry_name(d, e, tops):
    """A row's entry as a path in the tree: its shown path without the side's
    top (one of `tops`); None when neither path begins with one."""
    for shown in (d, e):
        for top in tops:
            if shown.startswith(top):
                return shown[len(top):]
    return None
