#!/usr/bin/env python3
"""Finds seam lines in a shot: a column (row) of pixels darker than both its neighbours in a large
share of the picture's rows (columns), as a gap between tiles shows.

usage: seams.py SHOT.png LABEL [--share F]
The share (default 0.3) is of the picture's height for a column and of its width for a row; a pixel
counts when its brightness is below both neighbours' by more than 24 (of 255).
Exit status 0 when no seam is found, 1 otherwise (with a line naming the seams)."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pngdiff import read_png  # noqa: E402


def brightness(path):
    width, height, bpp, rows = read_png(path)
    return width, height, [[(r[x * bpp] * 3 + r[x * bpp + 1] * 6 + r[x * bpp + 2]) // 10 for x in range(width)]
                           for r in rows]


def seams(width, height, lum, share, step=24):
    cols = []
    for x in range(1, width - 1):
        dark = sum(1 for y in range(height) if lum[y][x] + step < min(lum[y][x - 1], lum[y][x + 1]))
        if dark > share * height:
            cols.append(x)
    rows = []
    for y in range(1, height - 1):
        above, here, below = lum[y - 1], lum[y], lum[y + 1]
        dark = sum(1 for x in range(width) if here[x] + step < min(above[x], below[x]))
        if dark > share * width:
            rows.append(y)
    return cols, rows


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    share = float(argv[argv.index("--share") + 1]) if "--share" in argv else 0.3
    width, height, lum = brightness(argv[1])
    cols, rows = seams(width, height, lum, share)
    if cols or rows:
        print(f"{argv[2]}: seam lines at columns {cols[:12]} and rows {rows[:12]}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
