#pragma once

// Meshes with known defects for the analysis and repair tests, and the
// benchmark's large ones.

#include <Mavix/IO/ModelData.h>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace DefectTest {

using Vec = OpenMesh::Vec3f;

// Faces on shared corners; built into a mesh face by face, a face that the
// halfedge structure cannot take at its corners gets corners of its own, as
// the loaders do.
struct Soup {
    std::vector<Vec> points;
    std::vector<std::array<int, 3>> faces;
    std::map<std::tuple<float, float, float>, int> index;

    int point(const Vec& p)
    {
        const auto key = std::make_tuple(p[0], p[1], p[2]);
        auto it = index.find(key);
        if (it != index.end())
            return it->second;
        points.push_back(p);
        index.emplace(key, int(points.size() - 1));
        return int(points.size() - 1);
    }
    void face(const Vec& a, const Vec& b, const Vec& c) { faces.push_back({point(a), point(b), point(c)}); }
};

// A quad of a box side: side 0..5 is +X, -X, +Y, -Y, +Z, -Z; (i, j) along the side's two axes.
using Quad = std::tuple<int, int, int>;

struct BoxOptions {
    std::set<Quad> leaveOut; // holes
    std::set<Quad> flip;     // faces walked the wrong way
};

// A closed box of unit-free grid steps, faces walked counter-clockwise seen from outside.
inline void AddBox(Soup& soup, const Vec& origin, const Vec& size, const std::array<int, 3>& res,
                   const BoxOptions& options = {})
{
    struct Side {
        int normalAxis, uAxis, vAxis;
        bool atMax;
    };
    const Side sides[6] = {{0, 1, 2, true},  {0, 2, 1, false}, {1, 2, 0, true},
                           {1, 0, 2, false}, {2, 0, 1, true},  {2, 1, 0, false}};
    for (int s = 0; s < 6; ++s) {
        const Side& side = sides[s];
        const int ru = res[size_t(side.uAxis)], rv = res[size_t(side.vAxis)];
        const auto at = [&](int i, int j) {
            Vec p = origin;
            if (side.atMax)
                p[side.normalAxis] += size[side.normalAxis];
            p[side.uAxis] += size[side.uAxis] * float(i) / float(ru);
            p[side.vAxis] += size[side.vAxis] * float(j) / float(rv);
            return p;
        };
        for (int i = 0; i < ru; ++i)
            for (int j = 0; j < rv; ++j) {
                const Quad quad{s, i, j};
                if (options.leaveOut.count(quad))
                    continue;
                const Vec a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                if (options.flip.count(quad)) {
                    soup.face(a, c, b);
                    soup.face(a, d, c);
                } else {
                    soup.face(a, b, c);
                    soup.face(a, c, d);
                }
            }
    }
}

inline void AddTetrahedron(Soup& soup, const Vec& at, float size)
{
    const Vec a = at, b = at + Vec(size, 0, 0), c = at + Vec(0, size, 0), d = at + Vec(0, 0, size);
    soup.face(a, c, b);
    soup.face(a, b, d);
    soup.face(a, d, c);
    soup.face(b, c, d);
}

// The closed surface of a set of unit cubes, faces walked counter-clockwise
// seen from outside. Cubes must not touch along an edge or corner only.
inline void AddCubes(Soup& soup, const Vec& origin, const std::set<std::array<int, 3>>& cubes)
{
    for (const auto& cube : cubes)
        for (int axis = 0; axis < 3; ++axis)
            for (int sign : {1, -1}) {
                std::array<int, 3> across = cube;
                across[size_t(axis)] += sign;
                if (cubes.count(across))
                    continue;
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                Vec base = origin + Vec(float(cube[0]), float(cube[1]), float(cube[2]));
                if (sign > 0)
                    base[axis] += 1;
                Vec eu(0, 0, 0), ev(0, 0, 0);
                eu[u] = 1;
                ev[v] = 1;
                if (sign > 0) {
                    soup.face(base, base + eu, base + eu + ev);
                    soup.face(base, base + eu + ev, base + ev);
                } else {
                    soup.face(base, base + eu + ev, base + eu);
                    soup.face(base, base + ev, base + eu + ev);
                }
            }
}

// A plate one cube thick and 2 * holes + 1 long, pierced `holes` times: a
// closed surface of genus `holes`.
inline std::set<std::array<int, 3>> PiercedPlate(int holes)
{
    std::set<std::array<int, 3>> cubes;
    for (int x = 0; x < 2 * holes + 1; ++x)
        for (int y = 0; y < 3; ++y)
            if (!(y == 1 && x % 2 == 1))
                cubes.insert({x, y, 0});
    return cubes;
}

inline std::shared_ptr<Mavix::IO::ModelData> Build(const Soup& soup)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    auto& mesh = data->mesh;
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> v;
    for (const Vec& p : soup.points)
        v.push_back(mesh.add_vertex(p));
    for (const auto& f : soup.faces) {
        const bool repeated = f[0] == f[1] || f[1] == f[2] || f[0] == f[2];
        auto face = repeated ? Mavix::IO::QvmTriMesh::FaceHandle()
                             : mesh.add_face(v[size_t(f[0])], v[size_t(f[1])], v[size_t(f[2])]);
        if (!face.is_valid())
            mesh.add_face(mesh.add_vertex(soup.points[size_t(f[0])]), mesh.add_vertex(soup.points[size_t(f[1])]),
                          mesh.add_vertex(soup.points[size_t(f[2])]));
    }
    return data;
}

// What the fixture holds, kind by kind.
struct Expected {
    std::vector<uint32_t> holeEdges{4, 8};
    int nonManifoldEdges = 1, nonManifoldVertices = 1, selfIntersections = 1, particles = 2;
    int degenerate = 1, duplicates = 1, flipped = 1;
    uint32_t parts = 6;
};

// A 10-unit box with two holes (4 and 8 edges), a fin on a top edge, a
// duplicate and a degenerate face; a box with a flipped patch of four faces;
// two boxes touching at one corner; a flat box with a top vertex pulled
// through its bottom; two small tetrahedra apart.
inline std::shared_ptr<Mavix::IO::ModelData> MakeDefectFixture()
{
    Soup soup;
    BoxOptions main;
    main.leaveOut = {{4, 2, 2}, {5, 5, 5}, {5, 6, 5}, {5, 5, 6}, {5, 6, 6}};
    AddBox(soup, Vec(0, 0, 0), Vec(10, 10, 10), {10, 10, 10}, main);
    soup.face(Vec(7, 7, 10), Vec(8, 7, 10), Vec(7.5f, 7, 12)); // fin
    soup.faces.push_back(soup.faces[40]);                      // duplicate
    soup.face(Vec(1, 1, 10), Vec(1, 1, 10), Vec(2, 1, 10));    // degenerate
    BoxOptions flipped;
    flipped.flip = {{4, 1, 1}, {4, 2, 1}};
    AddBox(soup, Vec(20, 0, 0), Vec(4, 4, 4), {4, 4, 4}, flipped);
    AddBox(soup, Vec(0, 20, 0), Vec(2, 2, 2), {2, 2, 2});
    AddBox(soup, Vec(2, 22, 2), Vec(2, 2, 2), {2, 2, 2});
    Soup crossing;
    AddBox(crossing, Vec(30, 0, 0), Vec(4, 4, 1), {4, 4, 1});
    crossing.points[size_t(crossing.point(Vec(32, 2, 1)))] = Vec(32, 2, -0.5f);
    for (const auto& f : crossing.faces)
        soup.face(crossing.points[size_t(f[0])], crossing.points[size_t(f[1])], crossing.points[size_t(f[2])]);
    AddTetrahedron(soup, Vec(50, 0, 0), 0.5f);
    AddTetrahedron(soup, Vec(50, 5, 0), 0.5f);
    return Build(soup);
}

inline std::shared_ptr<Mavix::IO::ModelData> MakeClosedBox(int res = 8)
{
    Soup soup;
    AddBox(soup, Vec(0, 0, 0), Vec(float(res), float(res), float(res)), {res, res, res});
    return Build(soup);
}

} // namespace DefectTest
