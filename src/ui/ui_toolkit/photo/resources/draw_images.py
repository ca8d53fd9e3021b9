#!/usr/bin/env python3
"""Draws the photo tile's placeholder icon (a framed landscape crossed out)
into images/sys_missing_image.png. Pure Python: zlib and struct only."""
import os
import struct
import zlib

SIZE = 48


def blend(dst, src, alpha):
    return tuple(round(d + (s - d) * alpha) for d, s in zip(dst, src))


def draw():
    px = [[(0, 0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]

    def put(x, y, rgb, alpha=1.0):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            r, g, b, a = px[y][x]
            base = (r, g, b) if a else rgb
            na = min(255, round(a + 255 * alpha * (1 - a / 255)))
            px[y][x] = blend(base, rgb, alpha) + (na,)

    frame = (150, 150, 150)
    for i in range(6, 42):
        for t in range(2):
            put(i, 8 + t, frame)
            put(i, 38 + t, frame)
            put(6 + t, 8 + i - 6 if i < 38 else 8, frame)
    for y in range(8, 40):
        for t in range(2):
            put(6 + t, y, frame)
            put(40 + t, y, frame)
    # Hills and a sun inside the frame.
    for x in range(8, 40):
        h = 30 - abs(x - 18) // 1 if x < 28 else 30 - abs(x - 34)
        for y in range(max(10, h), 38):
            put(x, y, (190, 190, 190))
    for y in range(12, 20):
        for x in range(28, 36):
            if (x - 31.5) ** 2 + (y - 15.5) ** 2 <= 10:
                put(x, y, (200, 200, 200))
    # A red stroke across: the photo is missing.
    for i in range(4, 44):
        for t in (-1, 0, 1):
            put(i, 47 - i + t, (224, 67, 67), 0.9)
    return px


def write_png(path, px):
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in px)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "images", "sys_missing_image.png"), draw())
