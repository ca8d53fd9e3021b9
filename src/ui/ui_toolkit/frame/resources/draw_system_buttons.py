#!/usr/bin/env python3
"""Draws the window-button images (18 x 18, transparent) of the frame.

Run from this folder: python3 draw_system_buttons.py. Needs only the
standard library. Each glyph comes in a normal (light grey) and a hover
(white) variant. The close button's images come with the UI framework's
resources and are not drawn here.
"""
import struct
import zlib

SIZE = 18
NORMAL = (200, 200, 200, 255)
HOVER = (255, 255, 255, 255)


def blank():
    return [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]


def hline(img, y, x0, x1, c):
    for x in range(x0, x1 + 1):
        img[y][x] = c


def vline(img, x, y0, y1, c):
    for y in range(y0, y1 + 1):
        img[y][x] = c


def rect(img, x0, y0, x1, y1, c):
    hline(img, y0, x0, x1, c)
    hline(img, y1, x0, x1, c)
    vline(img, x0, y0, y1, c)
    vline(img, x1, y0, y1, c)


def minimize(c):
    img = blank()
    hline(img, 12, 4, 13, c)
    hline(img, 13, 4, 13, c)
    return img


def maximize(c):
    img = blank()
    rect(img, 4, 4, 13, 13, c)
    hline(img, 5, 4, 13, c)
    return img


def restore(c):
    img = blank()
    rect(img, 6, 3, 14, 11, c)
    for y in range(6, 15):
        for x in range(3, 12):
            img[y][x] = (0, 0, 0, 0)
    rect(img, 3, 6, 11, 14, c)
    return img


def corners(img, c, inward):
    # Four L-shaped corner marks; inward ones point at the centre.
    arms = [(3, 3, 1, 1), (14, 3, -1, 1), (3, 14, 1, -1), (14, 14, -1, -1)]
    for x, y, dx, dy in arms:
        if inward:
            x, y = x + 3 * dx, y + 3 * dy
            dx, dy = -dx, -dy
        for k in range(4):
            img[y][x + k * dx] = c
            img[y + k * dy][x] = c
    return img


def fullscreen(c):
    return corners(blank(), c, False)


def fullscreen_restore(c):
    return corners(blank(), c, True)


def write_png(path, img):
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *px) for px in row) for row in img)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


GLYPHS = {
    "minimize": minimize,
    "maximize": maximize,
    "restore": restore,
    "fullscreen": fullscreen,
    "fullscreen_restore": fullscreen_restore,
}

if __name__ == "__main__":
    for name, draw in GLYPHS.items():
        write_png(f"images/sys_{name}_18.png", draw(NORMAL))
        write_png(f"images/sys_{name}_hover_18.png", draw(HOVER))
