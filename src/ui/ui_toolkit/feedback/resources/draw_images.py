#!/usr/bin/env python3
"""Draws the feedback form's checked-choice mark into
images/sys_radiobutton_checked.png: a white tick on a 13 x 20 transparent
field, antialiased by supersampling, and its @2x variant (26 x 40) for high-DPI
screens. Pure Python."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from png_drawing import SCALES, scaled_name, seg_dist, write_image  # noqa: E402

W, H, SS = 13, 20, 4
TICK = [((2.0, 10.5), (5.0, 13.5)), ((5.0, 13.5), (11.0, 6.5))]


def draw(scale=1):
    rows = []
    for y in range(H * scale):
        row = bytearray([0])
        for x in range(W * scale):
            hits = sum(1 for sy in range(SS) for sx in range(SS)
                       if any(seg_dist((x + (sx + 0.5) / SS) / scale, (y + (sy + 0.5) / SS) / scale, *a, *b) <= 1.1
                              for a, b in TICK))
            row += bytes([255, 255, 255, round(255 * hits / (SS * SS))])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    for scale in SCALES:
        write_image(__file__, scaled_name("sys_radiobutton_checked.png", scale), W * scale, H * scale, draw(scale))
