"""Times difflib.SequenceMatcher(None, left, right).get_opcodes() on one input pair.

Usage: reference.py LEFT RIGHT OPCODES_OUT; writes "tag i1 i2 j1 j2" lines and
prints the seconds spent matching (reading and splitting excluded).
"""

import difflib
import sys
import time


def main():
    left_path, right_path, out_path = sys.argv[1:]
    with open(left_path, encoding="utf-8", newline="") as f:
        left = f.read().splitlines()
    with open(right_path, encoding="utf-8", newline="") as f:
        right = f.read().splitlines()
    start = time.perf_counter()
    opcodes = difflib.SequenceMatcher(None, left, right).get_opcodes()
    seconds = time.perf_counter() - start
    with open(out_path, "w", encoding="ascii") as f:
        for tag, i1, i2, j1, j2 in opcodes:
            f.write("%s %d %d %d %d\n" % (tag, i1, i2, j1, j2))
    print("%.6f" % seconds)


if __name__ == "__main__":
    main()
