#!/usr/bin/env python3
"""Draws the feedback form's checked-choice mark into
images/sys_radiobutton_checked.png: a white tick on a 13 x 20 transparent
field, antialiased by supersampling. Pure Python: zlib and struct only."""
import math
import os
import struct
import zlib

W, H, SS = 13, 20, 4
TICK = [((2.0, 10.5), (5.0, 13.5)), ((5.0, 13.5), (11.0, 6.5))]


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw():
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            hits = sum(1 for sy in range(SS) for sx in range(SS)
                       if any(seg_dist(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS, *a, *b) <= 1.1 for a, b in TICK))
            row += bytes([255, 255, 255, round(255 * hits / (SS * SS))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(width, height, raw):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images", "sys_radiobutton_checked.png")
    with open(out, "wb") as f:
        f.write(png(W, H, draw()))
