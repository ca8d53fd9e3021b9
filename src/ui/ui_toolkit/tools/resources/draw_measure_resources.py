#!/usr/bin/env python3
"""Writes the measurement tool's resources: the face-picker cursor into
images/Cursors/ in the style of the other tool cursors (1x and @2x), and the thumbtack
marker mesh into meshes/ (an ASCII STL: the needle's tip at the origin, the
head along +z, about one unit high). Pure Python."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from draw_cursors import N, SCALES, arc, draw, scaled_name, write_image  # noqa: E402

SLICES = 16


def face_picker():
    # Cross hairs with a gap round the hot spot (15, 15) and a small pin above right.
    segs = [((3, 15.5), (12, 15.5)), ((19, 15.5), (28, 15.5)), ((15.5, 3), (15.5, 12)), ((15.5, 19), (15.5, 28))]
    segs += arc(24, 7, 3.5, 0, 2 * math.pi, 12) + [((21.5, 9.5), (17.5, 13.5))]
    return segs


def ring(radius, z):
    return [(radius * math.cos(2 * math.pi * i / SLICES), radius * math.sin(2 * math.pi * i / SLICES), z)
            for i in range(SLICES)]


def thumbtack():
    """Triangles of a closed pin: needle cone, collar and a flat head."""
    tris = []
    tip = (0.0, 0.0, 0.0)
    needle = ring(0.05, 0.55)
    collar = ring(0.12, 0.6)
    head_low = ring(0.4, 0.75)
    head_high = ring(0.4, 1.0)
    top = (0.0, 0.0, 1.0)
    for i in range(SLICES):
        j = (i + 1) % SLICES
        tris.append((tip, needle[i], needle[j]))
        for lower, upper in ((needle, collar), (collar, head_low), (head_low, head_high)):
            tris.append((lower[i], upper[i], upper[j]))
            tris.append((lower[i], upper[j], lower[j]))
        tris.append((head_high[i], top, head_high[j]))
    return tris


def normal(a, b, c):
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def write_stl(path, tris):
    with open(path, "w", encoding="ascii") as f:
        f.write("solid thumbtack\n")
        for a, c, b in tris:  # the lists above wind inwards
            f.write("  facet normal %.6f %.6f %.6f\n    outer loop\n" % normal(a, b, c))
            for p in (a, b, c):
                f.write("      vertex %.6f %.6f %.6f\n" % p)
            f.write("    endloop\n  endfacet\n")
        f.write("endsolid thumbtack\n")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for scale in SCALES:
        write_image(__file__, os.path.join("Cursors", scaled_name("XjwFacepicker.png", scale)), N * scale, N * scale,
                    draw(face_picker(), scale))
    write_stl(os.path.join(here, "meshes", "thumbtack.stl"), thumbtack())
