#!/usr/bin/env python3
"""Writes a deterministic pair of folder trees for the folder benchmark, or
sets their modification times.

    generate.py OUTDIR [--files N] [--folders N] [--seed N]
        OUTDIR/left and OUTDIR/right: N files (default 20,000) in N folders
        (default 1,000) on each side, one in twenty of them binary; 1% of the
        files differ, half of those text, half binary; a few one-sided files
        and folders besides. OUTDIR/differing.txt lists the differing files.

    generate.py OUTDIR --times copied|differ
        Sets every file's modification time: "copied" gives each identical
        pair one time (as cp -p leaves them) and each differing pair two;
        "differ" gives every right-side file a time of its own. The times
        decide nothing: every pair of equal size is read either way."""

import argparse
import os
import random

WORDS = ["value", "count", "index", "buffer", "result", "name", "size", "offset", "length",
         "設定", "結果", "件数", "名前", "処理"]
BASE_NS = 1_700_000_000 * 10**9


def text(rng):
    lines = []
    for n in range(rng.randint(10, 60)):
        indent = " " * (4 * rng.randint(0, 3))
        lines.append("%s%s_%d = %s(%s, %d);" % (indent, rng.choice(WORDS), n, rng.choice(WORDS),
                                               rng.choice(WORDS), rng.randint(0, 9999)))
    return ("\n".join(lines) + "\n").encode("utf-8")


def binary(rng):
    return b"\0" + rng.randbytes(rng.randint(1000, 4000))


def edit_text(rng, data):
    lines = data.decode("utf-8").split("\n")
    for _ in range(rng.randint(1, 3)):
        k = rng.randrange(len(lines) - 1)
        lines[k] += " // 変更"
    return "\n".join(lines).encode("utf-8")


def edit_binary(rng, data):
    out = bytearray(data)
    for _ in range(rng.randint(1, 8)):
        k = rng.randrange(1, len(out))
        out[k] ^= 0xFF
    return bytes(out)


def folders(count):
    """`count` relative folder paths: ten top folders and the rest below them."""
    top = ["d%02d" % t for t in range(10)]
    below = ["%s/s%03d" % (top[k % 10], k // 10) for k in range(count - len(top))]
    return top + below


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def generate(outdir, files, folder_count, seed):
    rng = random.Random(seed)
    places = folders(folder_count)
    paths = ["%s/f%05d.%s" % (places[n % len(places)], n, "bin" if rng.random() < 0.05 else "txt")
             for n in range(files)]
    changed = files // 100
    differing = set(rng.sample([p for p in paths if p.endswith(".txt")], changed - changed // 2))
    differing |= set(rng.sample([p for p in paths if p.endswith(".bin")], changed // 2))
    for path in paths:
        data = binary(rng) if path.endswith(".bin") else text(rng)
        write(os.path.join(outdir, "left", path), data)
        if path in differing:
            data = edit_binary(rng, data) if path.endswith(".bin") else edit_text(rng, data)
        write(os.path.join(outdir, "right", path), data)
    for side in ("left", "right"):
        for n in range(20):
            write(os.path.join(outdir, side, places[rng.randrange(len(places))],
                               "%s_only%02d.txt" % (side, n)), text(rng))
        for n in range(5):
            folder = os.path.join(outdir, side, places[rng.randrange(len(places))],
                                  "%s_folder%d" % (side, n))
            for k in range(4):
                write(os.path.join(folder, "f%d.txt" % k), text(rng))
    with open(os.path.join(outdir, "differing.txt"), "w") as f:
        f.write("".join(p + "\n" for p in sorted(differing)))


def set_times(outdir, mode):
    with open(os.path.join(outdir, "differing.txt")) as f:
        differing = set(f.read().split())
    for side in ("left", "right"):
        root = os.path.join(outdir, side)
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                ns = BASE_NS + (hash_name(rel) % 10**6) * 10**9
                if side == "right" and (mode == "differ" or rel in differing):
                    ns += 10**9
                os.utime(path, ns=(ns, ns))


def hash_name(rel):
    """A stable number for a path (Python's own hash is salted per run)."""
    h = 0
    for byte in rel.encode("utf-8"):
        h = (h * 131 + byte) % (1 << 61)
    return h


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--files", type=int, default=20000)
    parser.add_argument("--folders", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--times", choices=["copied", "differ"])
    args = parser.parse_args()
    if args.times:
        set_times(args.outdir, args.times)
    else:
        generate(args.outdir, args.files, args.folders, args.seed)
        set_times(args.outdir, "copied")


if __name__ == "__main__":
    main()
