"""What the toolkit's image scripts share: distances for antialiased strokes
and writing 8-bit RGBA rows as a PNG. Pure Python: zlib and struct only."""
import math
import os
import struct
import zlib


def seg_dist(px, py, ax, ay, bx, by):
    """Distance from (px, py) to the segment from (ax, ay) to (bx, by)."""
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def png(width, height, raw):
    """A PNG of RGBA rows, each led by its filter byte."""
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_image(script, name, width, height, raw):
    """Writes the picture to images/<name> beside the calling script."""
    out = os.path.join(os.path.dirname(os.path.abspath(script)), "images", name)
    with open(out, "wb") as f:
        f.write(png(width, height, raw))


SCALES = (1, 2)


def scaled_name(name, scale):
    """The file name Qt looks for at a device pixel ratio: name.png, name@2x.png."""
    if scale == 1:
        return name
    stem, ext = os.path.splitext(name)
    return "%s@%dx%s" % (stem, scale, ext)


def over(dst, src):
    """Straight-alpha RGBA src painted over dst, both with alpha in 0..1."""
    sa = src[3]
    if sa <= 0.0:
        return dst
    a = sa + dst[3] * (1.0 - sa)
    return tuple((src[k] * sa + dst[k] * dst[3] * (1.0 - sa)) / a for k in range(3)) + (a,)


def render(width, height, scale, colour_at, ss=4):
    """RGBA rows of a width x height picture (logical pixels) drawn at scale.
    colour_at(x, y) gives the straight RGBA colour (alpha 0..1) at a logical
    point; each device pixel averages ss x ss samples, weighted by alpha."""
    rows = []
    for y in range(height * scale):
        row = bytearray([0])
        for x in range(width * scale):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(ss):
                for sx in range(ss):
                    r, g, b, a = colour_at((x + (sx + 0.5) / ss) / scale, (y + (sy + 0.5) / ss) / scale)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            if acc[3] > 0.0:
                row += bytes([round(acc[k] / acc[3]) for k in range(3)] + [round(255 * acc[3] / (ss * ss))])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def arc_points(cx, cy, r, a0, a1, steps=48):
    """Points along the circle arc from angle a0 to a1 (radians, y down)."""
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / steps), cy + r * math.sin(a0 + (a1 - a0) * i / steps))
            for i in range(steps + 1)]


def polyline_dist(px, py, pts):
    """Distance from (px, py) to the open polyline through pts (or to one point)."""
    if len(pts) == 1:
        return math.hypot(px - pts[0][0], py - pts[0][1])
    return min(seg_dist(px, py, *a, *b) for a, b in zip(pts, pts[1:]))


def inside_polygon(px, py, pts):
    """Even-odd test of (px, py) against the closed polygon pts."""
    inside = False
    for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
        if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
            inside = not inside
    return inside


def polygon_sdist(px, py, pts):
    """Signed distance to the closed polygon pts: negative inside."""
    d = polyline_dist(px, py, pts + pts[:1])
    return -d if inside_polygon(px, py, pts) else d
