#!/usr/bin/env python3
"""Writes a deterministic pair of files that is the hard case for --moves:
LINES lines on the left, two halves A and B, made mostly of a few lines that
repeat everywhere ("}", "", "return 0;", ...) with one line of its own every
ten lines or so; the right side is B, then A cut into chunks of 5 to 60
lines in shuffled order. The repeated lines are popular and never anchor
the line matcher, so nearly every line of both files ends on a differing
row: the search meets thousands of blocks whose lines stand thousands of
times on each side.

usage: generate.py LINES OUTDIR [SEED]"""

import os
import random
import sys

COMMON = ["}", "", "    return 0;", "    i++;", "    {", "        break;", "    }",
          "    // 確認する", "        continue;", "    else"]


def main():
    lines, outdir = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    left = [("int step_%d(void) {" % n) if rng.random() < 0.1 else rng.choice(COMMON)
            for n in range(lines)]
    a, b = left[:lines // 2], left[lines // 2:]
    chunks, at = [], 0
    while at < len(a):
        size = rng.randint(5, 60)
        chunks.append(a[at:at + size])
        at += size
    rng.shuffle(chunks)
    right = b + [line for chunk in chunks for line in chunk]
    os.makedirs(outdir, exist_ok=True)
    for name, text in (("left.txt", left), ("right.txt", right)):
        with open(os.path.join(outdir, name), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
