#!/usr/bin/env python3
"""Writes the rounded test surfaces beside this script: a stepped block and a
sphere, each the 0.5 level of its inside indicator blurred by a Gaussian,
triangulated by marching tetrahedra on a grid of CELL. The blur rounds every edge
as a surface fit to points does (convex rims inwards, concave ones outwards).
Coordinates in binary little-endian PLY; outward faces."""

import math
import os
import struct

CELL = 0.04
SIGMA = 1.5  # in cells: the step's rims round about a cell deep and spread over three either side


def step_inside(x, y, z):
    block = -0.8 <= x <= 0.8 and -0.5 <= y <= 0.5 and -0.5 <= z <= 0.0
    riser = -0.8 <= x <= 0.0 and -0.5 <= y <= 0.5 and 0.0 <= z <= 0.5
    return block or riser


def sphere_inside(x, y, z):
    return x * x + y * y + z * z <= 0.5 * 0.5


def blurred(inside, lo, hi):
    n = [int(round((hi[k] - lo[k]) / CELL)) + 1 for k in range(3)]
    grid = [[[0.0] * n[2] for _ in range(n[1])] for _ in range(n[0])]
    sub = 4  # samples a cell along each axis for a partial-volume indicator
    for i in range(n[0]):
        for j in range(n[1]):
            for k in range(n[2]):
                x, y, z = lo[0] + i * CELL, lo[1] + j * CELL, lo[2] + k * CELL
                count = 0
                for a in range(sub):
                    for b in range(sub):
                        for c in range(sub):
                            off = lambda t: (t + 0.5) / sub - 0.5
                            count += inside(x + off(a) * CELL, y + off(b) * CELL, z + off(c) * CELL)
                grid[i][j][k] = count / sub ** 3
    radius = int(math.ceil(3 * SIGMA))
    kernel = [math.exp(-0.5 * (t / SIGMA) ** 2) for t in range(-radius, radius + 1)]
    total = sum(kernel)
    kernel = [w / total for w in kernel]
    for axis in range(3):
        out = [[[0.0] * n[2] for _ in range(n[1])] for _ in range(n[0])]
        for i in range(n[0]):
            for j in range(n[1]):
                for k in range(n[2]):
                    s = 0.0
                    for t, w in enumerate(kernel):
                        idx = [i, j, k]
                        idx[axis] += t - radius
                        if 0 <= idx[axis] < n[axis]:
                            s += w * grid[idx[0]][idx[1]][idx[2]]
                    out[i][j][k] = s
        grid = out
    return grid, n


# The cube's six tetrahedra around its diagonal from corner 0 to corner 7
# (corner bits: x 1, y 2, z 4); neighbouring cubes split their shared faces alike.
TETS = [(0, 1, 3, 7), (0, 1, 5, 7), (0, 2, 3, 7), (0, 2, 6, 7), (0, 4, 5, 7), (0, 4, 6, 7)]


def surface(grid, n, lo):
    value = lambda p: grid[p[0]][p[1]][p[2]] + 1e-9
    vertices, index, faces = [], {}, []

    def point(p):
        return [lo[k] + p[k] * CELL for k in range(3)]

    def crossing(a, b):
        key = (min(a, b), max(a, b))
        if key not in index:
            fa, fb = value(a), value(b)
            t = (0.5 - fa) / (fb - fa)
            pa, pb = point(a), point(b)
            index[key] = len(vertices)
            vertices.append([pa[k] + t * (pb[k] - pa[k]) for k in range(3)])
        return index[key]

    def gradient(p):
        g = []
        for axis in range(3):
            a, b = list(p), list(p)
            a[axis] = max(0, p[axis] - 1)
            b[axis] = min(n[axis] - 1, p[axis] + 1)
            g.append(value(tuple(b)) - value(tuple(a)))
        return g

    for i in range(n[0] - 1):
        for j in range(n[1] - 1):
            for k in range(n[2] - 1):
                corners = [(i + (c & 1), j + ((c >> 1) & 1), k + ((c >> 2) & 1)) for c in range(8)]
                for tet in TETS:
                    p = [corners[c] for c in tet]
                    ins = [q for q in p if value(q) > 0.5]
                    out = [q for q in p if value(q) <= 0.5]
                    if len(ins) in (0, 4):
                        continue
                    if len(ins) == 1 or len(out) == 1:
                        lone, rest = (ins[0], out) if len(ins) == 1 else (out[0], ins)
                        polygons = [[crossing(lone, r) for r in rest]]
                    else:
                        a, b = ins
                        c, d = out
                        quad = [crossing(a, c), crossing(a, d), crossing(b, d), crossing(b, c)]
                        polygons = [[quad[0], quad[1], quad[2]], [quad[0], quad[2], quad[3]]]
                    middle = [sum(q[m] for q in p) // 4 for m in range(3)]
                    g = gradient(tuple(middle))
                    for tri in polygons:
                        v = [vertices[t] for t in tri]
                        e1 = [v[1][m] - v[0][m] for m in range(3)]
                        e2 = [v[2][m] - v[0][m] for m in range(3)]
                        nrm = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                               e1[0] * e2[1] - e1[1] * e2[0]]
                        # The indicator grows inwards: outward faces point against it.
                        if sum(nrm[m] * g[m] for m in range(3)) > 0:
                            tri = [tri[0], tri[2], tri[1]]
                        faces.append(tri)
    return vertices, faces


def write(path, vertices, faces):
    with open(path, "wb") as f:
        f.write(("ply\nformat binary_little_endian 1.0\nelement vertex %d\nproperty float x\nproperty float y\n"
                 "property float z\nelement face %d\nproperty list uchar int vertex_indices\nend_header\n"
                 % (len(vertices), len(faces))).encode())
        for v in vertices:
            f.write(struct.pack("<3f", *v))
        for t in faces:
            f.write(struct.pack("<B3i", 3, *t))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    margin = 6 * CELL
    # The grid stands off the faces, so that no level crossing falls on a grid point.
    shift = (0.31 * CELL, 0.23 * CELL, 0.17 * CELL)
    for name, inside, lo, hi in [
            ("rounded_step.ply", step_inside, (-0.8 - margin, -0.5 - margin, -0.5 - margin), (0.8 + margin, 0.5 + margin, 0.5 + margin)),
            ("rounded_sphere.ply", sphere_inside, (-0.5 - margin,) * 3, (0.5 + margin,) * 3)]:
        lo = tuple(lo[k] - shift[k] for k in range(3))
        grid, n = blurred(inside, lo, hi)
        vertices, faces = surface(grid, n, lo)
        write(os.path.join(here, name), vertices, faces)
        print(name, len(vertices), "vertices", len(faces), "faces")


if __name__ == "__main__":
    main()
