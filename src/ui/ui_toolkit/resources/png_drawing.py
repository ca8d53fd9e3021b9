"""What the toolkit's image scripts share: distances for antialiased strokes
and writing 8-bit RGBA rows as a PNG. Pure Python: zlib and struct only."""
import math
import os
import struct
import zlib


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def png(width, height, raw):
    """A PNG of RGBA rows, each led by its filter byte."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_image(script, name, width, height, raw):
    """Writes the picture to images/<name> beside the calling script."""
    out = os.path.join(os.path.dirname(os.path.abspath(script)), "images", name)
    with open(out, "wb") as f:
        f.write(png(width, height, raw))
