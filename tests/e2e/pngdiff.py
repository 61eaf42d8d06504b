#!/usr/bin/env python3
"""Compares two PNG pictures (8-bit RGB or RGBA, not interlaced) with a per-pixel tolerance.

usage: pngdiff.py REFERENCE ACTUAL [--channel N] [--share F]
A pixel differs when any channel differs by more than N (default 12); the pictures match when
they have the same size and at most the share F (default 0.002) of their pixels differ.
Exit status 0 on a match, 1 otherwise (with a line saying why)."""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        ftype, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if ftype == 1:
                line[x] = (line[x] + a) & 255
            elif ftype == 2:
                line[x] = (line[x] + b) & 255
            elif ftype == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    opts = dict(zip(argv[1::1], argv[2::1]))
    channel = int(opts.get("--channel", 12))
    share = float(opts.get("--share", 0.002))
    if len(args) < 2:
        print(__doc__)
        return 2
    w1, h1, b1, r1 = read_png(args[0])
    w2, h2, b2, r2 = read_png(args[1])
    if (w1, h1) != (w2, h2):
        print(f"size differs: {w1}x{h1} vs {w2}x{h2}")
        return 1
    bad = 0
    for y in range(h1):
        a, b = r1[y], r2[y]
        for x in range(w1):
            pa, pb = a[x * b1:x * b1 + 3], b[x * b2:x * b2 + 3]
            if pa != pb and max(abs(pa[k] - pb[k]) for k in range(3)) > channel:
                bad += 1
    if bad > share * w1 * h1:
        print(f"{bad} of {w1 * h1} pixels differ by more than {channel}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
