#!/usr/bin/env python3
"""Draws the selection tools' 32 x 32 cursors into images/Cursors/ in the
style of the camera tools' cursors, at 1x and @2x. Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_cursors import N, SCALES, arc, draw, scaled_name, write_image  # noqa: E402


def pointer():
    # An arrow with its tip at (1, 1), the hot spot of the marquee and lasso.
    return [((1, 1), (1, 13)), ((1, 1), (10, 10)), ((1, 13), (4.5, 9.5)), ((4.5, 9.5), (10, 10))]


def marquee():
    dashes = []
    for i in range(4):
        a, b = 12 + 4.5 * i, 14 + 4.5 * i
        dashes += [((a, 14), (b, 14)), ((a, 30), (b, 30)), ((14, a), (14, b)), ((30, a), (30, b))]
    return pointer() + dashes


def lasso():
    return pointer() + arc(21, 19, 8, 0.4, 2 * math.pi - 0.2) + [((13.5, 22), (11, 29))]


def brush():
    return arc(15.5, 15.5, 9, 0, 2 * math.pi) + [((14.5, 15.5), (16.5, 15.5)), ((15.5, 14.5), (15.5, 16.5))]


def edge(selected):
    segs = pointer() + [((8, 28), (28, 16))]
    if selected:
        segs += arc(18, 22, 3, 0, 2 * math.pi, 12)
    return segs


def smart():
    return brush() + [((8, 8), (11, 11)), ((23, 8), (20, 11)), ((8, 23), (11, 20)), ((23, 23), (20, 20))]


if __name__ == "__main__":
    for name, shape in (("XjwMarquee.png", marquee), ("XjwLasso.png", lasso), ("XjwBrush.png", brush),
                        ("XjwEdgeSelecting.png", lambda: edge(False)), ("XjwEdgeSelected.png", lambda: edge(True)),
                        ("XjwSelSmart.png", smart)):
        for scale in SCALES:
            write_image(__file__, os.path.join("Cursors", scaled_name(name, scale)), N * scale, N * scale,
                        draw(shape(), scale))
