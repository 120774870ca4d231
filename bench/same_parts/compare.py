"""Compares two vantrel reports part by part: the zip's entries, in order,
and each entry's bytes once the run's own time is masked (the summary's
credit line, the record's run time, the document's creation time).
Prints what differs; exit status 1 when anything does.

usage: python3 compare.py OLD.xlsx NEW.xlsx
"""
import re
import sys
import zipfile

MASKS = [
    (re.compile(rb"Created by vantrel v\.[^<]*? second\."), b"Created by (masked)"),
    (re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"), b"(time)"),
]


def parts(path):
    with zipfile.ZipFile(path) as z:
        return [(info.filename, z.read(info)) for info in z.infolist()]


def masked(data):
    for pattern, replacement in MASKS:
        data = pattern.sub(replacement, data)
    return data


def main(old, new):
    a, b = parts(old), parts(new)
    differing = []
    if [n for n, _ in a] != [n for n, _ in b]:
        differing.append("entries: %s != %s" % ([n for n, _ in a], [n for n, _ in b]))
    for (name, x), (_, y) in zip(a, b):
        if masked(x) != masked(y):
            differing.append("%s (%d and %d bytes)" % (name, len(x), len(y)))
    for line in differing:
        print("differs: " + line)
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
