#!/usr/bin/env python3
"""Draws the @2x variants (64 x 64, for high-DPI screens) of the first-person
tool's cursors in images/Cursors/: the cross hair, the hover arrows and the
look-at target, thin black strokes with a white rim one logical pixel wide. The
1x cursors were drawn before this script and are kept as they are; the strokes
here follow them in logical pixels, hot spot (15, 15). Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources"))
from png_drawing import arc_points, polyline_dist, render, scaled_name, write_image  # noqa: E402

N, SCALE, RIM = 32, 2, 1.0
C = 15.5  # the centre of the hot spot's pixel


def crosshair():
    return [([(3.5, C), (12.5, C)], 0.5), ([(18.5, C), (27.5, C)], 0.5), ([(C, C)], 0.5),
            ([(C, 3.5), (C, 12.5)], 0.5), ([(C, 18.5), (C, 28.5)], 0.5)]


def hover():
    # A vertical double arrow.
    return [([(C, 4.5), (C, 26.5)], 0.5), ([(11.5, 8.5), (C, 4.5), (19.5, 8.5)], 0.6),
            ([(11.5, 22.5), (C, 26.5), (19.5, 22.5)], 0.6)]


def look_at():
    return [(arc_points(C, C, 9.5, 0.0, 2 * math.pi, 64), 1.0), ([(C, C)], 1.5)]


def colour_at(strokes):
    def at(x, y):
        d = min(polyline_dist(x, y, pts) - hw for pts, hw in strokes)
        if d <= 0.0:
            return (0, 0, 0, 1.0)
        if d <= RIM:
            return (255, 255, 255, 1.0)
        return (0, 0, 0, 0.0)
    return at


if __name__ == "__main__":
    for name, shape in (("XjwCrosshair.png", crosshair), ("XjwHover.png", hover), ("XjwLookAt.png", look_at)):
        write_image(__file__, os.path.join("Cursors", scaled_name(name, SCALE)), N * SCALE, N * SCALE,
                    render(N, N, SCALE, colour_at(shape()), ss=3))
