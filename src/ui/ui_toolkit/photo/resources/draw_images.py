#!/usr/bin/env python3
"""Draws the photo tile's placeholder icon (a framed landscape crossed out)
into images/sys_missing_image.png and its @2x variant (96 x 96) for high-DPI
screens. Pure Python: zlib and struct only."""
import os
import struct
import zlib

SIZE = 48


def blend(dst, src, alpha):
    return tuple(round(d + (s - d) * alpha) for d, s in zip(dst, src))


def draw(scale=1):
    """The icon at scale; each shape is tested at the device pixels' centres in
    logical coordinates, so 1x gives whole pixels and 2x the finer steps."""
    n = SIZE * scale
    px = [[(0, 0, 0, 0) for _ in range(n)] for _ in range(n)]

    def put(x, y, rgb, alpha=1.0):
        r, g, b, a = px[y][x]
        base = (r, g, b) if a else rgb
        na = min(255, round(a + 255 * alpha * (1 - a / 255)))
        px[y][x] = blend(base, rgb, alpha) + (na,)

    def paint(inside, rgb, alpha=1.0):
        for y in range(n):
            for x in range(n):
                if inside((x + 0.5) / scale, (y + 0.5) / scale):
                    put(x, y, rgb, alpha)

    def frame(u, v):
        # A two-pixel border round [6, 42) x [8, 40).
        return 6 <= u < 42 and 8 <= v < 40 and not (8 <= u < 40 and 10 <= v < 38)

    def hills(u, v):
        # Two peaks, 30 - |x - 18| left of x = 28 and 30 - |x - 34| right of it.
        top = 30.5 - abs(u - 18.5) if u < 28 else 30.5 - abs(u - 34.5)
        return 8 <= u < 40 and v < 38 and v >= max(10, top)

    def sun(u, v):
        return (u - 32) ** 2 + (v - 16) ** 2 <= 10

    def stroke(u, v):
        # A red band three pixels wide across: the photo is missing.
        return 4 <= u < 44 and 46.5 <= u + v < 49.5

    paint(frame, (150, 150, 150))
    paint(hills, (190, 190, 190))
    paint(sun, (200, 200, 200))
    paint(stroke, (224, 67, 67), 0.9)
    return px


def write_png(path, px):
    raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *p) for p in row) for row in px)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", len(px[0]), len(px), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    write_png(os.path.join(here, "images", "sys_missing_image.png"), draw())
    write_png(os.path.join(here, "images", "sys_missing_image@2x.png"), draw(2))
