#!/usr/bin/env python3
"""Draws the @2x variants (twice the pixel size, for high-DPI screens) of the
flyout's images in images/: the combo box arrow, the panel expand and collapse
triangles and the reset arrow; the ignore mark and the information symbol are
the dialog's. The 1x images were drawn before this script and are kept as they
are. Pure Python."""
import importlib.util
import math
import os

# The dialog's script shares this file's name: load it by its path.
_spec = importlib.util.spec_from_file_location(
    "dialog_images", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dialog", "draw_images.py"))
dialog = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(dialog)
SCALE, picture, polygon, render, stroke = dialog.SCALE, dialog.picture, dialog.polygon, dialog.render, dialog.stroke
scaled_name, write_image, arc_points = dialog.scaled_name, dialog.write_image, dialog.arc_points

GREY = (128, 128, 128)
RESET = arc_points(10, 10, 6.0, math.radians(0), math.radians(262))

IMAGES = {
    "sys_down_arrow.png": (10, 10, [((96, 96, 96), polygon([(1, 3), (9, 3), (5, 7)]))]),
    "sys_panel_collapse.png": (16, 16, [(GREY, polygon([(2, 11), (14, 11), (8, 5)]))]),
    "sys_panel_expand.png": (16, 16, [(GREY, polygon([(2, 5), (14, 5), (8, 11)]))]),
    "sys_reset.png": (20, 20, [(GREY, stroke(RESET, 1.0))]),
    "sys_reset_hover.png": (20, 20, [((0, 112, 188), stroke(RESET, 1.0))]),
}

if __name__ == "__main__":
    for name, (width, height, layers) in IMAGES.items():
        write_image(__file__, scaled_name(name, SCALE), width * SCALE, height * SCALE,
                    render(width, height, SCALE, picture(layers)))
    for name in ("sys_issue_ignore.png", "sys_message_box_info.png"):
        write_image(__file__, scaled_name(name, SCALE), *dialog.draw(name, SCALE))
