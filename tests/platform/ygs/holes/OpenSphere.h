#pragma once

// Meshes with openings of known size for the hole tools' tests.

#include <Mavix/IO/ModelData.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace HoleTest {

using Mesh = Mavix::IO::QvmTriMesh;

// Adds the face facing away from the origin: every face here lies on a
// surface around it.
inline void AddOutward(Mesh& mesh, Mesh::VertexHandle a, Mesh::VertexHandle b, Mesh::VertexHandle c)
{
    const auto pa = mesh.point(a), pb = mesh.point(b), pc = mesh.point(c);
    if (OpenMesh::dot(OpenMesh::cross(pb - pa, pc - pa), pa + pb + pc) < 0.0f)
        std::swap(b, c);
    mesh.add_face(a, b, c);
}

// A sphere of `radius` about the origin in `rings` bands of `segments` from
// the south pole, with the bands above `keptRings` left out: one opening of
// `segments` edges on the circle of latitude where the kept part ends.
inline std::shared_ptr<Mavix::IO::ModelData> OpenSphere(int segments, int rings, int keptRings, float radius = 10.0f)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    Mesh& mesh = data->mesh;
    const double pi = std::acos(-1.0);
    const Mesh::VertexHandle pole = mesh.add_vertex({0.0f, 0.0f, -radius});
    std::vector<std::vector<Mesh::VertexHandle>> ring(size_t(keptRings) + 1);
    for (int i = 1; i <= keptRings; ++i) {
        const double theta = pi * i / rings;
        for (int j = 0; j < segments; ++j) {
            const double phi = 2.0 * pi * j / segments;
            ring[size_t(i)].push_back(
                mesh.add_vertex({float(radius * std::sin(theta) * std::cos(phi)),
                                 float(radius * std::sin(theta) * std::sin(phi)), float(-radius * std::cos(theta))}));
        }
    }
    for (int j = 0; j < segments; ++j)
        AddOutward(mesh, pole, ring[1][size_t(j)], ring[1][size_t((j + 1) % segments)]);
    for (int i = 1; i < keptRings; ++i)
        for (int j = 0; j < segments; ++j) {
            const size_t k = size_t(j), n = size_t((j + 1) % segments);
            AddOutward(mesh, ring[size_t(i)][k], ring[size_t(i)][n], ring[size_t(i) + 1][n]);
            AddOutward(mesh, ring[size_t(i)][k], ring[size_t(i) + 1][n], ring[size_t(i) + 1][k]);
        }
    return data;
}

// The faces with a corner among the last `segments` vertices: the band
// along the opening of OpenSphere.
inline std::vector<uint32_t> FacesAlongOpening(const Mesh& mesh, int segments)
{
    const int first = int(mesh.n_vertices()) - segments;
    std::vector<uint32_t> faces;
    for (const auto f : mesh.faces())
        for (const auto v : mesh.fv_range(f))
            if (v.idx() >= first) {
                faces.push_back(uint32_t(f.idx()));
                break;
            }
    return faces;
}

// Appends `part` to `data`, each point mapped by `place`; `mirror` reverses
// the faces, as a mirroring map turns them inside out.
template<typename Place>
void Append(Mavix::IO::ModelData& data, const Mavix::IO::ModelData& part, Place place, bool mirror)
{
    Mesh& mesh = data.mesh;
    const int offset = int(mesh.n_vertices());
    for (const auto v : part.mesh.vertices())
        mesh.add_vertex(place(part.mesh.point(v)));
    for (const auto f : part.mesh.faces()) {
        std::vector<Mesh::VertexHandle> corners;
        for (const auto v : part.mesh.fv_range(f))
            corners.push_back(Mesh::VertexHandle(v.idx() + offset));
        if (mirror)
            std::swap(corners[1], corners[2]);
        mesh.add_face(corners);
    }
}

// Connected parts of the mesh, faces joined across edges.
inline size_t Parts(const Mesh& mesh)
{
    std::vector<int> part(mesh.n_faces(), -1);
    size_t parts = 0;
    for (const auto seed : mesh.faces()) {
        if (part[size_t(seed.idx())] >= 0)
            continue;
        std::vector<Mesh::FaceHandle> stack{seed};
        part[size_t(seed.idx())] = int(parts);
        while (!stack.empty()) {
            const auto f = stack.back();
            stack.pop_back();
            for (const auto g : mesh.ff_range(f))
                if (part[size_t(g.idx())] < 0) {
                    part[size_t(g.idx())] = int(parts);
                    stack.push_back(g);
                }
        }
        ++parts;
    }
    return parts;
}

// The faces with a corner whose point passes the test.
template<typename Test>
std::vector<uint32_t> FacesWithCorner(const Mesh& mesh, Test test)
{
    std::vector<uint32_t> faces;
    for (const auto f : mesh.faces())
        for (const auto v : mesh.fv_range(f))
            if (test(mesh.point(v))) {
                faces.push_back(uint32_t(f.idx()));
                break;
            }
    return faces;
}

} // namespace HoleTest
