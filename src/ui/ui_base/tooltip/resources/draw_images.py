#!/usr/bin/env python3
"""Draws the tooltip images into images/, at 1x and as the @2x variants for
high-DPI screens: the close cross (grey, and white for hover), the information
symbol and the sample picture of the extended tooltip. The shapes lie on whole
logical pixels and are sampled at pixel centres, so they stay crisp. Pure
Python."""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui_toolkit", "resources"))
from png_drawing import SCALES, render, scaled_name, write_image  # noqa: E402

CLEAR = (0, 0, 0, 0.0)


def close_cross(rgb):
    # Two diagonal bands three pixels wide inside the 10 x 12 box at (4, 3).
    def colour_at(x, y):
        if not (4.0 <= x < 14.0 and 3.0 <= y < 15.0):
            return CLEAR
        if -1.5 <= x - y < 1.5 or 16.5 <= x + y < 19.5:
            return rgb + (1.0,)
        return CLEAR
    return colour_at


def info(x, y):
    if 7.0 <= x < 9.0 and (3.0 <= y < 5.0 or 6.0 <= y < 13.0):
        return (255, 255, 255, 1.0)
    if math.hypot(x - 8.0, y - 8.0) <= 7.5:
        return (0, 113, 188, 1.0)
    return CLEAR


def sample(x, y):
    # Red grows to the right, green downwards.
    return (80.0 + 2.0 * (x - 0.5), 120.0 + (y - 0.5), 200.0, 1.0)


IMAGES = {
    "sys_close_18.png": (18, 18, close_cross((96, 96, 96))),
    "sys_close_hover_18.png": (18, 18, close_cross((255, 255, 255))),
    "sys_info_16x16.png": (16, 16, info),
    "sys_sample.png": (64, 48, sample),
}

if __name__ == "__main__":
    for name, (width, height, colour_at) in IMAGES.items():
        for scale in SCALES:
            write_image(__file__, scaled_name(name, scale), width * scale, height * scale,
                        render(width, height, scale, colour_at, ss=1))
