#!/usr/bin/env python3
"""Draws the camera tools' 32 x 32 cursors into images/Cursors/: black strokes
with a white rim, antialiased by supersampling, at 1x and as the @2x variants
for high-DPI screens (64 x 64, the same drawing at twice the resolution; the
hot spots stay in logical pixels). Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from png_drawing import SCALES, scaled_name, seg_dist, write_image  # noqa: E402

N, SS = 32, 3


def arc(cx, cy, r, a0, a1, steps=24):
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
           for i in range(steps + 1)]
    return list(zip(pts, pts[1:]))


def arrow_head(tx, ty, angle, size=4.0):
    return [((tx, ty), (tx - size * math.cos(angle - 0.6), ty - size * math.sin(angle - 0.6))),
            ((tx, ty), (tx - size * math.cos(angle + 0.6), ty - size * math.sin(angle + 0.6)))]


def cross_arrows(cx, cy, r):
    segs = [((cx - r, cy), (cx + r, cy)), ((cx, cy - r), (cx, cy + r))]
    for angle in (0.0, math.pi / 2, math.pi, 3 * math.pi / 2):
        segs += arrow_head(cx + r * math.cos(angle), cy + r * math.sin(angle), angle)
    return segs


def orbit():
    segs = arc(15.5, 15.5, 10, 0.3, 2 * math.pi - 0.3)
    segs += arrow_head(15.5 + 10 * math.cos(-0.3), 15.5 + 10 * math.sin(-0.3), -0.3 + math.pi / 2 + math.pi)
    return segs + [((14.5, 15.5), (16.5, 15.5)), ((15.5, 14.5), (15.5, 16.5))]


def look():
    segs = arc(15.5, 15.5, 9, 0, 2 * math.pi) + arc(15.5, 15.5, 3, 0, 2 * math.pi, 12)
    return segs + [((3, 15.5), (6.5, 15.5)), ((24.5, 15.5), (28, 15.5))]


def pan():
    return cross_arrows(15.5, 15.5, 12)


def magnifier(extra):
    segs = arc(12.5, 11.5, 8, 0, 2 * math.pi) + [((18.5, 17.5), (27, 26))]
    return segs + extra


def zoom():
    return magnifier([((9, 11.5), (16, 11.5)), ((12.5, 8), (12.5, 15))])


def zoom_through():
    return magnifier([((9, 11.5), (16, 11.5))] + arrow_head(16, 11.5, 0.0, 3.0))


def draw(segs, scale=1):
    rows = []
    for y in range(N * scale):
        row = bytearray([0])
        for x in range(N * scale):
            ink = rim = 0
            for sy in range(SS):
                for sx in range(SS):
                    px, py = (x + (sx + 0.5) / SS) / scale, (y + (sy + 0.5) / SS) / scale
                    dist = min(seg_dist(px, py, *a, *b) for a, b in segs)
                    if dist <= 0.9:
                        ink += 1
                    elif dist <= 2.0:
                        rim += 1
            total = SS * SS
            alpha = (ink + rim) / total
            grey = 0 if ink + rim == 0 else round(255 * rim / (ink + rim))
            row += bytes([grey, grey, grey, round(255 * alpha)])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    for name, shape in (("XjwOrbit.png", orbit), ("XjwLook.png", look), ("XjwPan.png", pan),
                        ("XjwZoom.png", zoom), ("XjwZoomThrough.png", zoom_through)):
        for scale in SCALES:
            write_image(__file__, os.path.join("Cursors", scaled_name(name, scale)), N * scale, N * scale,
                        draw(shape(), scale))
