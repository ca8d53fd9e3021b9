#pragma once

// The mesh the import benchmarks and the open tool read: a closed sphere with
// bumps and noise like a scan, with per-vertex texture coordinates.
#include <Mavix/IO/MeshIOService.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace MeshBench {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;

// A sphere with bumps of 5 % and noise of 0.2 % of its radius, like a scan:
// 2 x segments x (rings - 1) triangles; the texture coordinates follow
// longitude and latitude, one per vertex.
inline std::unique_ptr<ModelData> MakeNoisyBumpySphere(int rings, int segments)
{
    auto model = std::make_unique<ModelData>();
    QvmTriMesh& mesh = model->mesh;
    const size_t vertices = size_t(rings - 1) * size_t(segments) + 2;
    const size_t faces = 2 * size_t(segments) * size_t(rings - 1);
    mesh.reserve(vertices, faces * 3 / 2, faces);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(-0.002f, 0.002f);
    const float pi = 3.14159265358979f;
    std::vector<OpenMesh::Vec2f> uvs;
    uvs.reserve(vertices);
    const auto add = [&](float theta, float phi) {
        const float rho = 1.0f + 0.05f * std::sin(12 * theta) * std::sin(12 * phi) + noise(random);
        uvs.emplace_back(phi / (2 * pi), theta / pi);
        return mesh.add_vertex(
            {rho * std::sin(theta) * std::cos(phi), rho * std::sin(theta) * std::sin(phi), rho * std::cos(theta)});
    };
    const auto top = add(0, 0);
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            add(pi * float(r) / float(rings), 2 * pi * float(s) / float(segments));
    const auto bottom = add(pi, 0);
    const auto at = [&](int ring, int s) { return mesh.vertex_handle(uint(1 + (ring - 1) * segments + s % segments)); };
    for (int s = 0; s < segments; ++s) {
        mesh.add_face(top, at(1, s), at(1, s + 1));
        for (int r = 1; r + 1 < rings; ++r) {
            mesh.add_face(at(r, s), at(r + 1, s), at(r + 1, s + 1));
            mesh.add_face(at(r, s), at(r + 1, s + 1), at(r, s + 1));
        }
        mesh.add_face(at(rings - 1, s), bottom, at(rings - 1, s + 1));
    }
    model->hasUVs = true;
    Mavix::IO::MatchAttributeStorage(*model);
    for (const auto h : mesh.halfedges())
        if (!mesh.is_boundary(h))
            mesh.set_texcoord2D(h, uvs[size_t(mesh.to_vertex_handle(h).idx())]);
    return model;
}

} // namespace MeshBench
