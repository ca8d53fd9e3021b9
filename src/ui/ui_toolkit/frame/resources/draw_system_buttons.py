#!/usr/bin/env python3
"""Draws the window-button images (18 x 18, transparent) of the frame.

Run from this folder: python3 draw_system_buttons.py. Needs only the
standard library. Each glyph comes in a normal (light grey) and a hover
(white) variant, at 1x and as the @2x variant (36 x 36) for high-DPI
screens. The window's close button is drawn here too, light as its
neighbours: the dialogs' close images of the UI framework are dark, for light
grounds.
"""
import struct
import zlib

SIZE = 18
NORMAL = (200, 200, 200, 255)
HOVER = (255, 255, 255, 255)


# Each glyph is a list of boxes in logical pixels, (x0, y0, x1, y1) with the
# far edges excluded, painted in order; a box with colour None clears. A device
# pixel takes the box its centre lies in, so the lines stay crisp at every scale.
def box(x0, y0, x1, y1):
    return (x0, y0, x1 + 1, y1 + 1)


def rect(x0, y0, x1, y1):
    return [box(x0, y0, x1, y0), box(x0, y1, x1, y1), box(x0, y0, x0, y1), box(x1, y0, x1, y1)]


def minimize():
    return [(box(4, 12, 13, 13), True)]


def maximize():
    return [(b, True) for b in rect(4, 4, 13, 13) + [box(4, 5, 13, 5)]]


def restore():
    return [(b, True) for b in rect(6, 3, 14, 11)] + [(box(3, 6, 11, 14), False)] + \
        [(b, True) for b in rect(3, 6, 11, 14)]


def corners(inward):
    # Four L-shaped corner marks; inward ones point at the centre.
    arms = [(3, 3, 1, 1), (14, 3, -1, 1), (3, 14, 1, -1), (14, 14, -1, -1)]
    boxes = []
    for x, y, dx, dy in arms:
        if inward:
            x, y = x + 3 * dx, y + 3 * dy
            dx, dy = -dx, -dy
        boxes.append((box(min(x, x + 3 * dx), y, max(x, x + 3 * dx), y), True))
        boxes.append((box(x, min(y, y + 3 * dy), x, max(y, y + 3 * dy)), True))
    return boxes


def fullscreen():
    return corners(False)


def fullscreen_restore():
    return corners(True)


def window_close():
    # Two diagonals of one-pixel steps, two pixels wide.
    boxes = []
    for i in range(4, 14):
        boxes.append((box(i, i, i, i), True))
        boxes.append((box(min(i + 1, 13), i, min(i + 1, 13), i), True))
        boxes.append((box(17 - i, i, 17 - i, i), True))
        boxes.append((box(max(16 - i, 4), i, max(16 - i, 4), i), True))
    return boxes


def draw(boxes, colour, scale=1):
    img = [[(0, 0, 0, 0)] * (SIZE * scale) for _ in range(SIZE * scale)]
    for y in range(SIZE * scale):
        for x in range(SIZE * scale):
            cx, cy = (x + 0.5) / scale, (y + 0.5) / scale
            for (x0, y0, x1, y1), ink in boxes:
                if x0 <= cx < x1 and y0 <= cy < y1:
                    img[y][x] = colour if ink else (0, 0, 0, 0)
    return img


def write_png(path, img):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *px) for px in row) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(img[0]), len(img), 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


GLYPHS = {
    "minimize": minimize,
    "maximize": maximize,
    "restore": restore,
    "fullscreen": fullscreen,
    "fullscreen_restore": fullscreen_restore,
    "window_close": window_close,
}

if __name__ == "__main__":
    for name, glyph in GLYPHS.items():
        for scale, suffix in ((1, ""), (2, "@2x")):
            write_png(f"images/sys_{name}_18{suffix}.png", draw(glyph(), NORMAL, scale))
            write_png(f"images/sys_{name}_hover_18{suffix}.png", draw(glyph(), HOVER, scale))
