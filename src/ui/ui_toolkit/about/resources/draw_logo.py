#!/usr/bin/env python3
"""Draws the about box's product logo into images/sys_kelvra_logo_large.png:
a blue disc with a white K beside a small faceted mesh, antialiased by
supersampling; also its @2x variant (480 x 192) for high-DPI screens. Pure
Python."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from png_drawing import SCALES, render, scaled_name, seg_dist, write_image  # noqa: E402

W, H, SS = 240, 96, 4
BLUE = (0, 113, 188)
LIGHT = (149, 196, 228)
GREY = (74, 74, 74)


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    neg = d1 < 0 or d2 < 0 or d3 < 0
    pos = d1 > 0 or d2 > 0 or d3 > 0
    return not (neg and pos)


# The mesh motif: a strip of triangles whose shades alternate.
MESH = [(96 + 24 * i, 70 if i % 2 == 0 else 26) for i in range(6)]
TRIANGLES = [(MESH[i], MESH[i + 1], MESH[i + 2]) for i in range(len(MESH) - 2)]
K_STROKES = [((36, 26), (36, 70)), ((58, 26), (38, 48)), ((40, 46), (60, 70))]


def colour_at(x, y):
    if math.hypot(x - 48, y - 48) <= 40:
        if any(seg_dist(x, y, *a, *b) <= 4.5 for a, b in K_STROKES):
            return (255, 255, 255, 255)
        return BLUE + (255,)
    for i, (a, b, c) in enumerate(TRIANGLES):
        edge = min(seg_dist(x, y, *a, *b), seg_dist(x, y, *b, *c), seg_dist(x, y, *c, *a))
        if edge <= 1.2:
            return GREY + (255,)
        if in_triangle(x, y, a, b, c):
            return (LIGHT if i % 2 else BLUE) + (255,)
    return (0, 0, 0, 0)


def colour_at_straight(x, y):
    """colour_at with its alpha in 0..1, as the shared renderer takes it."""
    r, g, b, a = colour_at(x, y)
    return (r, g, b, a / 255.0)


def draw(scale=1):
    return render(W, H, scale, colour_at_straight, SS)


if __name__ == "__main__":
    for scale in SCALES:
        write_image(__file__, scaled_name("sys_kelvra_logo_large.png", scale), W * scale, H * scale, draw(scale))
