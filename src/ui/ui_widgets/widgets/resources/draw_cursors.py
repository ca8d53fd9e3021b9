#!/usr/bin/env python3
"""Draws the @2x variants (64 x 64, for high-DPI screens) of the manipulators'
cursors in images/Cursors/: a pointer in the top left corner (the hot spot at
(1, 1)) beside a double arrow for translating or a circling arrow for free
rotation, white shapes with a black outline one logical pixel wide. The 1x
cursors were drawn before this script and are kept as they are; the shapes here
follow them in logical pixels. Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "ui_toolkit",
                                "resources"))
from png_drawing import arc_points, polygon_sdist, polyline_dist, render, scaled_name, write_image  # noqa: E402

N, SCALE, OUTLINE = 32, 2, 1.0
POINTER = [(0, 0), (9, 0), (9, 3.5), (3.5, 9), (0, 9)]
# The double arrow along x = 19.5, heads five and a half pixels wide each side.
TRANSLATE = [(19.5, 6), (25, 13.5), (22, 13.5), (22, 25.5), (25, 25.5), (19.5, 33), (14, 25.5), (17, 25.5),
             (17, 13.5), (14, 13.5)]
# The circling arrow: a band round (19.5, 20.5) from the upper right clockwise
# (y down) to the top, where its head points on into the gap.
RING = arc_points(19.5, 20.5, 7.5, math.radians(-28), math.radians(270), 64)
HEAD = [(18, 7.5), (25.5, 12.5), (19.5, 17.5)]


def shape_colour(sdist):
    """White inside, black within OUTLINE of the edge, for a signed distance."""
    def at(x, y):
        d = sdist(x, y)
        if d > 0.0:
            return (0, 0, 0, 0.0)
        return (0, 0, 0, 1.0) if d > -OUTLINE else (255, 255, 255, 1.0)
    return at


def translate(x, y):
    return min(polygon_sdist(x, y, POINTER), polygon_sdist(x, y, TRANSLATE))


def free_orbit(x, y):
    return min(polygon_sdist(x, y, POINTER), polyline_dist(x, y, RING) - 2.0, polygon_sdist(x, y, HEAD))


if __name__ == "__main__":
    for name, sdist in (("XjwTranslate.png", translate), ("XjwPlaneFreeOrbit.png", free_orbit)):
        write_image(__file__, os.path.join("Cursors", scaled_name(name, SCALE)), N * SCALE, N * SCALE,
                    render(N, N, SCALE, shape_colour(sdist), ss=3))
