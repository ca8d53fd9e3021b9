/*
 * Builds the meshes, the texture and the digest that the export tests use as known input. Each
 * builder passes its triangles to addFace wound counter-clockwise as seen from outside (from +Z
 * for the flat grid), and calls finish last, once the faces that the normals depend on exist.
 * Texture coordinates sit on halfedges, so one vertex can carry different ones in different faces.
 * sphereUV repeats the map of uvSphere for arbitrary points, so the two have to change together.
 */
#include "TestMeshes.h"

#include <QBuffer>
#include <QImage>

#include <cmath>
#include <cstring>
#include <vector>

using Mavix::IO::ModelData;
using Mesh = Mavix::IO::QvmTriMesh;

namespace TestMeshes {

namespace {

constexpr float kPi = 3.14159265358979f;
// A default Vec2f is left uninitialised, so faces without texture get an explicit origin.
const OpenMesh::Vec2f kNoUV(0.0f, 0.0f);

void addFace(Mesh& mesh, Mesh::VertexHandle a, Mesh::VertexHandle b, Mesh::VertexHandle c,
             const OpenMesh::Vec2f& ua = kNoUV, const OpenMesh::Vec2f& ub = kNoUV, const OpenMesh::Vec2f& uc = kNoUV,
             int texture = -1)
{
    const auto face = mesh.add_face(a, b, c);
    if (mesh.has_face_texture_index())
        mesh.set_texture_index(face, texture);
    for (auto h : mesh.fh_range(face)) {
        if (!mesh.has_halfedge_texcoords2D())
            break;
        // A halfedge's coordinate belongs to the vertex it points to. Matching by vertex avoids
        // relying on which corner fh_range visits first.
        const auto v = mesh.to_vertex_handle(h);
        mesh.set_texcoord2D(h, v == a ? ua : v == b ? ub : uc);
    }
}

void finish(ModelData& data)
{
    Mavix::IO::ComputeVertexNormals(data);
}

Mavix::IO::Texture gradientTexture()
{
    QImage image(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int u = (x * 255) / (image.width() - 1);
            // Image rows run downwards while v runs upwards, so row 0 gets 255 and row 31 gets 0.
            // Across, x = 21 gives u = 21 * 255 / 63 = 85.
            const int v = ((image.height() - 1 - y) * 255) / (image.height() - 1);
            image.setPixel(x, y, qRgb(u, v, 128));
        }
    }
    Mavix::IO::Texture texture;
    QBuffer buffer(&texture.encoded);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the decoded texels keep exactly these values.
    image.save(&buffer, "PNG");
    texture.file = "sphere.png";
    texture.format = "png";
    texture.width = image.width();
    texture.height = image.height();
    return texture;
}

} // namespace

ModelData cube(float edge)
{
    ModelData data;
    auto& mesh = data.mesh;
    const float h = edge / 2;
    std::vector<Mesh::VertexHandle> v;
    // Bits 0, 1 and 2 of the index choose the signs of x, y and z: vertex 5 is (h, -h, h).
    for (int i = 0; i < 8; ++i)
        v.push_back(mesh.add_vertex({(i & 1) ? h : -h, (i & 2) ? h : -h, (i & 4) ? h : -h}));
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& q : quads) {
        addFace(mesh, v[q[0]], v[q[1]], v[q[2]]);
        addFace(mesh, v[q[0]], v[q[2]], v[q[3]]);
    }
    finish(data);
    return data;
}

ModelData gridPlane(int n, float size)
{
    ModelData data;
    auto& mesh = data.mesh;
    std::vector<Mesh::VertexHandle> v;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i)
            v.push_back(mesh.add_vertex({size * float(i) / float(n), size * float(j) / float(n), 0.0f}));
    }
    const auto at = [&](int i, int j) { return v[size_t(j * (n + 1) + i)]; };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            addFace(mesh, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            addFace(mesh, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    finish(data);
    return data;
}

OpenMesh::Vec2f sphereUV(const OpenMesh::Vec3f& p, float radius)
{
    // atan2 covers -pi to pi, so points with negative y come out below 0 and are shifted by one
    // turn: (0, -radius, 0) gives -0.25, then 0.75.
    float u = std::atan2(p[1], p[0]) / (2 * kPi);
    if (u < 0)
        u += 1.0f;
    // The clamp keeps a rounding excess at the poles out of acos, which would return NaN.
    const float v = 1.0f - std::acos(std::clamp(p[2] / radius, -1.0f, 1.0f)) / kPi;
    return {u, v};
}

ModelData uvSphere(float radius, int slices, int stacks)
{
    ModelData data;
    // Set before MatchAttributeStorage and before the first face is added, because addFace writes
    // only the attributes that the mesh already stores.
    data.hasUVs = true;
    data.textures.push_back(gradientTexture());
    Mavix::IO::MatchAttributeStorage(data);
    auto& mesh = data.mesh;
    const auto point = [&](int j, int i) {
        const float theta = kPi * float(i) / float(stacks); // from the north pole
        const float phi = 2 * kPi * float(j % slices) / float(slices);
        return OpenMesh::Vec3f(radius * std::sin(theta) * std::cos(phi), radius * std::sin(theta) * std::sin(phi),
                               radius * std::cos(theta));
    };
    const auto north = mesh.add_vertex({0, 0, radius});
    std::vector<Mesh::VertexHandle> ring;
    for (int i = 1; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j)
            ring.push_back(mesh.add_vertex(point(j, i)));
    }
    const auto south = mesh.add_vertex({0, 0, -radius});
    // The column wraps here but not in uv below: for j = slices the corner reuses the vertex of
    // column 0 with u = 1 instead of 0. That makes the seam without duplicate vertices.
    const auto at = [&](int j, int i) { return ring[size_t((i - 1) * slices + j % slices)]; };
    const auto uv = [&](int j, int i) {
        return OpenMesh::Vec2f(float(j) / float(slices), 1.0f - float(i) / float(stacks));
    };
    for (int j = 0; j < slices; ++j) {
        // A pole has no longitude of its own, so each triangle there uses the middle of its slice.
        const OpenMesh::Vec2f poleTop((float(j) + 0.5f) / float(slices), 1.0f);
        addFace(mesh, north, at(j, 1), at(j + 1, 1), poleTop, uv(j, 1), uv(j + 1, 1), 0);
        for (int i = 1; i < stacks - 1; ++i) {
            addFace(mesh, at(j, i), at(j, i + 1), at(j + 1, i + 1), uv(j, i), uv(j, i + 1), uv(j + 1, i + 1), 0);
            addFace(mesh, at(j, i), at(j + 1, i + 1), at(j + 1, i), uv(j, i), uv(j + 1, i + 1), uv(j + 1, i), 0);
        }
        const OpenMesh::Vec2f poleBottom((float(j) + 0.5f) / float(slices), 0.0f);
        addFace(mesh, south, at(j + 1, stacks - 1), at(j, stacks - 1), poleBottom, uv(j + 1, stacks - 1),
                uv(j, stacks - 1), 0);
    }
    finish(data);
    return data;
}

uint64_t geometryHash(const ModelData& data)
{
    uint64_t hash = 1469598103934665603ull ^ data.mesh.n_faces();
    for (auto v : data.mesh.vertices()) {
        const auto& p = data.mesh.point(v);
        uint64_t h = 1469598103934665603ull;
        for (int k = 0; k < 3; ++k) {
            uint32_t bits;
            // Hashing the exact bits means that a position moved by a single rounding step changes
            // the digest.
            std::memcpy(&bits, &p[k], sizeof bits);
            h = (h ^ bits) * 1099511628211ull;
        }
        // Unlike XOR, a sum does not cancel out two equal vertices, and unsigned overflow simply
        // wraps.
        hash += h; // commutative: the vertex order does not matter
    }
    return hash;
}

} // namespace TestMeshes
