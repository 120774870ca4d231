"""Reference answers from Python for the line splitter and line matcher tests.

Usage: line_oracle.py splitlines|opcodes IN OUT

splitlines: each input line is one text as hex UTF-8; each output line is
  "<count>:" followed by the lines of str.splitlines(), hex UTF-8, comma-separated.
opcodes: each case is two input lines of space-separated integers (left, then
  right); each output line holds difflib.SequenceMatcher(None, left, right)
  .get_opcodes() as "<tag initial> i1 i2 j1 j2" groups separated by spaces.
"""

import difflib
import sys


def splitlines(lines):
    for line in lines:
        parts = bytes.fromhex(line).decode("utf-8").splitlines()
        yield "%d:%s" % (len(parts), ",".join(p.encode("utf-8").hex() for p in parts))


def opcodes(lines):
    for left, right in zip(lines[0::2], lines[1::2]):
        matcher = difflib.SequenceMatcher(None, left.split(), right.split())
        yield " ".join("%s %d %d %d %d" % (op[0][0], *op[1:]) for op in matcher.get_opcodes())


def main():
    mode, source, target = sys.argv[1:]
    with open(source, encoding="ascii") as f:
        lines = f.read().split("\n")[:-1]
    answer = {"splitlines": splitlines, "opcodes": opcodes}[mode](lines)
    with open(target, "w", encoding="ascii") as f:
        for line in answer:
            f.write(line + "\n")


if __name__ == "__main__":
    main()
