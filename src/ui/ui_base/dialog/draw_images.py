#!/usr/bin/env python3
"""Draws the @2x variants (twice the pixel size, for high-DPI screens) of the
dialog images in images/: the close cross, the answer buttons' marks, the
message box symbols on their discs and the notification bar's plus. The 1x
images were drawn before this script and are kept as they are; each shape here
follows its 1x picture in logical pixels. Antialiased by supersampling. Pure
Python: run from anywhere, python3 draw_images.py."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "ui_toolkit", "resources"))
from png_drawing import arc_points, over, polygon_sdist, polyline_dist, render, scaled_name, write_image  # noqa: E402

SCALE = 2
WHITE = (255, 255, 255)


def stroke(pts, half_width):
    """A round-capped polyline as a signed distance."""
    return lambda x, y: polyline_dist(x, y, pts) - half_width


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def polygon(pts):
    return lambda x, y: polygon_sdist(x, y, pts)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def picture(layers):
    """colour_at for layers of (rgb, shape) painted in order."""
    def colour_at(x, y):
        c = (0.0, 0.0, 0.0, 0.0)
        for rgb, shape in layers:
            if shape(x, y) <= 0.0:
                c = over(c, rgb + (1.0,))
        return c
    return colour_at


def cross(lo, hi, half_width):
    return union(stroke([(lo, lo), (hi, hi)], half_width), stroke([(hi, lo), (lo, hi)], half_width))


def message_disc(rgb, symbol):
    return 44, 44, [(rgb, disc(22, 22, 21.2)), (WHITE, symbol)]


def question_mark():
    hook = arc_points(22, 15, 5.8, math.radians(165), math.radians(405))
    return union(stroke(hook + [(22, 23.5), (22, 26.5)], 3.6), disc(22, 32.5, 3.2))


# name: (width, height, layers) in logical pixels.
IMAGES = {
    "sys_close.png": (20, 20, [((110, 110, 110), cross(5.6, 14.4, 1.5))]),
    "sys_close_hover.png": (20, 20, [((60, 60, 60), cross(5.4, 14.6, 1.8))]),
    "sys_issue_ignore.png": (16, 16, [((110, 110, 110), stroke([(3.6, 12.4), (12.4, 3.6)], 1.6))]),
    "sys_message_box_button_no.png": (16, 16, [((200, 70, 60), cross(3.0, 13.0, 1.7))]),
    "sys_message_box_button_yes.png": (16, 16, [((80, 160, 90), stroke([(2.0, 9.0), (6.0, 12.6), (13.8, 3.8)], 1.7))]),
    "sys_message_box_error.png": message_disc((214, 69, 65), cross(14.0, 30.0, 3.3)),
    "sys_message_box_exclamation.png": message_disc(
        (240, 165, 0), union(polygon([(18.2, 8.0), (25.8, 8.0), (24.4, 28.0), (19.6, 28.0)]),
                             disc(22, 8.5, 3.8), disc(22, 32.5, 3.1))),
    "sys_message_box_info.png": message_disc(
        (66, 139, 202), union(disc(22, 11.2, 3.2), stroke([(22, 18.5), (22, 35.0)], 3.8))),
    "sys_message_box_question.png": message_disc((66, 139, 202), question_mark()),
    "sys_create_icon_hover_48x48.png": (48, 48, [((102, 174, 195), disc(24, 24, 22.2)),
                                                 (WHITE, union(stroke([(24, 13.5), (24, 34.5)], 4.5),
                                                               stroke([(13.5, 24), (34.5, 24)], 4.5)))]),
}


def draw(name, scale):
    width, height, layers = IMAGES[name]
    return width * scale, height * scale, render(width, height, scale, picture(layers))


if __name__ == "__main__":
    for image in IMAGES:
        write_image(__file__, scaled_name(image, SCALE), *draw(image, SCALE))
