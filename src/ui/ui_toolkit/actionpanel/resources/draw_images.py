#!/usr/bin/env python3
"""Draws the feedback button's pictures into images/sys_feedback_normal.png
and images/sys_feedback_active.png: a speech bubble with three dots on a
20 x 20 field, grey at rest and blue while the pointer is over it,
antialiased by supersampling; each also as its @2x variant (40 x 40) for
high-DPI screens. Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from png_drawing import SCALES, scaled_name, write_image  # noqa: E402

W, H, SS = 20, 20, 4
BODY = (2.0, 3.0, 18.0, 14.0)  # left, top, right, bottom of the rounded bubble
RADIUS = 3.0
TAIL = ((5.0, 13.5), (5.0, 18.0), (10.0, 13.5))
DOTS = [(6.5, 8.5), (10.0, 8.5), (13.5, 8.5)]
DOT_RADIUS = 1.3


def in_rounded_rect(x, y):
    left, top, right, bottom = BODY
    cx = min(max(x, left + RADIUS), right - RADIUS)
    cy = min(max(y, top + RADIUS), bottom - RADIUS)
    return math.hypot(x - cx, y - cy) <= RADIUS


def in_tail(x, y):
    (ax, ay), (bx, by), (cx, cy) = TAIL
    def side(px, py, qx, qy):
        return (qx - px) * (y - py) - (qy - py) * (x - px)
    s1, s2, s3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)


def coverage(x, y):
    inside = in_rounded_rect(x, y) or in_tail(x, y)
    dot = any(math.hypot(x - dx, y - dy) <= DOT_RADIUS for dx, dy in DOTS)
    return inside and not dot


def draw(colour, scale=1):
    rows = []
    for y in range(H * scale):
        row = bytearray([0])
        for x in range(W * scale):
            hits = sum(1 for sy in range(SS) for sx in range(SS)
                       if coverage((x + (sx + 0.5) / SS) / scale, (y + (sy + 0.5) / SS) / scale))
            row += bytes([*colour, round(255 * hits / (SS * SS))])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    for scale in SCALES:
        write_image(__file__, scaled_name("sys_feedback_normal.png", scale), W * scale, H * scale,
                    draw((160, 160, 160), scale))
        write_image(__file__, scaled_name("sys_feedback_active.png", scale), W * scale, H * scale,
                    draw((0, 113, 188), scale))
