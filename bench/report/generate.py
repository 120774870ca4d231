#!/usr/bin/env python3
"""Writes a deterministic pair of source-like text files for the end-to-end
benchmark: LINES lines on the left, and a right side with about 1% of the
lines edited (changed, inserted or deleted).

usage: generate.py LINES OUTDIR [SEED]"""

import os
import random
import sys

WORDS = ["value", "count", "index", "buffer", "result", "name", "size", "offset", "length",
         "設定", "結果", "件数", "名前", "処理"]


def line(rng, n):
    kind = rng.random()
    if kind < 0.08:
        return ""
    if kind < 0.14:
        return "}"
    if kind < 0.22:
        return "    // %s の %s を確認する (%d)" % (rng.choice(WORDS), rng.choice(WORDS), n)
    indent = " " * (4 * rng.randint(1, 3))
    return "%sint %s_%d = %s(%s, %d);" % (indent, rng.choice(WORDS), n, rng.choice(WORDS),
                                         rng.choice(WORDS), rng.randint(0, 9999))


def main():
    lines, outdir = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    left = [line(rng, n) for n in range(lines)]
    right = []
    for n, text in enumerate(left):
        r = rng.random()
        if r < 0.004:
            right.append(text + " // 変更")
        elif r < 0.007:
            right.append(text)
            right.append(line(rng, n + lines))
        elif r < 0.010:
            continue
        else:
            right.append(text)
    os.makedirs(outdir, exist_ok=True)
    with open(os.path.join(outdir, "left.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(left) + "\n")
    with open(os.path.join(outdir, "right.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(right) + "\n")


if __name__ == "__main__":
    main()
