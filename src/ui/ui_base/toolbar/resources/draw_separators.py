#!/usr/bin/env python3
"""Draws the toolbar separators into images/, at 1x and as the @2x variants for
high-DPI screens: a grey line beside a light one, each one logical pixel wide,
fading in over the first and last five pixels of their length. Pure Python."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "ui_toolkit", "resources"))
from png_drawing import SCALES, render, scaled_name, write_image  # noqa: E402

LENGTH = 32
DARK, LIGHT = (150, 150, 150), (250, 250, 250)


def fade(t):
    """Opacity at distance t (logical pixels) along the line from its nearer end."""
    return min(255.0, 40.0 + 40.0 * t) / 255.0


def separator(vertical):
    def colour_at(x, y):
        across, along = (x, y) if vertical else (y, x)
        rgb = DARK if across < 1.0 else LIGHT
        return rgb + (fade(min(along, LENGTH - along)),)
    return colour_at


if __name__ == "__main__":
    for scale in SCALES:
        # Sampled at pixel centres: the lines lie on whole logical pixels.
        write_image(__file__, scaled_name("sys_hseparator.png", scale), 2 * scale, LENGTH * scale,
                    render(2, LENGTH, scale, separator(True), ss=1))
        write_image(__file__, scaled_name("sys_vseparator.png", scale), LENGTH * scale, 2 * scale,
                    render(LENGTH, 2, scale, separator(False), ss=1))
