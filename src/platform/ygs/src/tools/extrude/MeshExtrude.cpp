#include "MeshExtrude.h"

#include "tools/edit/FaceRemoval.h"
#include "tools/slice/LoopFill.h"

#include <Mavix/IO/FaceArrays.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

struct Chain {
    std::vector<Mesh::VertexHandle> vertices; // along the boundary halfedges
    std::vector<Mesh::HalfedgeHandle> edges;  // the boundary halfedges, from each vertex to the next
    bool closed = false;
};

// Where a strip face's corners sit in the texture: the side along the
// boundary takes the texture coordinates the selected face beside it has
// there, and the side out at the copies those coordinates drawn towards the
// face's third corner by the strip's height over the face's, so the strip
// shows the face's own texture mirrored across the boundary instead of
// whatever lies beyond the face's chart. With the texture of that face.
struct StripTexture {
    OpenMesh::Vec2f a, b, copyA, copyB;
    int texture = -1;
};

StripTexture stripTextureBeside(const IO::FaceArrays& arrays, uint32_t face, uint32_t a, uint32_t b,
                                const OpenMesh::Vec3f& copyOfA, const OpenMesh::Vec3f& copyOfB)
{
    StripTexture strip;
    if (!arrays.textures.empty())
        strip.texture = arrays.textures[face];
    if (arrays.uvs.empty())
        return strip;
    OpenMesh::Vec2f third(0, 0);
    uint32_t thirdVertex = a;
    for (size_t k = 0; k < 3; ++k) {
        const uint32_t v = arrays.corners[3 * size_t(face) + k];
        const OpenMesh::Vec2f& uv = arrays.uvs[3 * size_t(face) + k];
        if (v == a) {
            strip.a = uv;
        } else if (v == b) {
            strip.b = uv;
        } else {
            third = uv;
            thirdVertex = v;
        }
    }
    const OpenMesh::Vec3f& pa = arrays.positions[a];
    const OpenMesh::Vec3f& pb = arrays.positions[b];
    const OpenMesh::Vec3f& pc = arrays.positions[thirdVertex];
    const float edge = (pb - pa).norm();
    const float faceHeight = edge > 0.0f ? OpenMesh::cross(pb - pa, pc - pa).norm() / edge : 0.0f;
    const float stripHeight = 0.5f * ((copyOfA - pa).norm() + (copyOfB - pb).norm());
    // At most half way, so that the copies' side keeps a length in the texture.
    const float t = faceHeight > 0.0f ? std::min(0.5f, stripHeight / faceHeight) : 0.0f;
    strip.copyA = strip.a + t * (third - strip.a);
    strip.copyB = strip.b + t * (third - strip.b);
    return strip;
}

// The boundary halfedges beside selected faces, joined into chains.
std::vector<Chain> selectedChains(const Mesh& mesh, const std::vector<bool>& selected)
{
    std::unordered_set<int> edges;
    for (auto h : mesh.halfedges()) {
        if (!mesh.is_boundary(h))
            continue;
        const auto face = mesh.face_handle(mesh.opposite_halfedge_handle(h));
        if (face.is_valid() && selected[size_t(face.idx())])
            edges.insert(h.idx());
    }
    std::vector<Chain> chains;
    while (!edges.empty()) {
        const Mesh::HalfedgeHandle any(*edges.begin());
        Mesh::HalfedgeHandle start = any;
        // Back to where the chain begins, or once round a closed one.
        for (Mesh::HalfedgeHandle h = mesh.prev_halfedge_handle(any); edges.count(h.idx()) != 0 && h != any;
             h = mesh.prev_halfedge_handle(h))
            start = h;
        Chain chain;
        Mesh::HalfedgeHandle h = start;
        do {
            chain.vertices.push_back(mesh.from_vertex_handle(h));
            chain.edges.push_back(h);
            edges.erase(h.idx());
            h = mesh.next_halfedge_handle(h);
        } while (h != start && edges.count(h.idx()) != 0);
        chain.closed = h == start;
        if (!chain.closed)
            chain.vertices.push_back(mesh.from_vertex_handle(h));
        chains.push_back(std::move(chain));
    }
    return chains;
}

} // namespace

MeshExtrudeResult ExtrudeBoundary(const IO::ModelData& original, const std::vector<uint32_t>& faces,
                                  const ExtrudeSettings& settings)
{
    MeshExtrudeResult result;
    const double length = settings.direction.norm();
    if (!std::isfinite(length) || length == 0.0 || !std::isfinite(settings.planePoint.norm())
        || !std::isfinite(settings.distance)) {
        result.error = "the direction or the distance is not usable";
        return result;
    }
    if (settings.mode == EExtrudeMode::Offset && settings.distance == 0.0) {
        result.error = "the distance is 0: there is nothing to extrude";
        return result;
    }
    const OpenMesh::Vec3d n = settings.direction / length;
    const Mesh& mesh = original.mesh;
    std::vector<bool> selected(mesh.n_faces(), false);
    for (uint32_t f : faces)
        if (f < selected.size())
            selected[f] = true;
    const std::vector<Chain> chains = selectedChains(mesh, selected);
    if (chains.empty()) {
        result.error = "no open boundary runs along the selected faces";
        return result;
    }
    IO::FaceArrays arrays = IO::FaceArraysOf(original);
    const double plane = OpenMesh::dot(n, settings.planePoint);
    const auto placed = [&](const OpenMesh::Vec3f& p) {
        const OpenMesh::Vec3d q(p[0], p[1], p[2]);
        const double along = settings.mode == EExtrudeMode::Offset ? settings.distance : plane - OpenMesh::dot(n, q);
        const OpenMesh::Vec3d r = q + along * n;
        return OpenMesh::Vec3f(float(r[0]), float(r[1]), float(r[2]));
    };
    std::vector<std::vector<uint32_t>> loops;
    std::vector<StripTexture> loopTextures; // of each loop's first strip, for its lid
    for (const Chain& chain : chains) {
        std::vector<uint32_t> copies;
        for (auto v : chain.vertices) {
            const auto index = size_t(v.idx());
            copies.push_back(uint32_t(arrays.positions.size()));
            arrays.positions.push_back(placed(arrays.positions[index]));
            if (!arrays.normals.empty())
                arrays.normals.push_back(arrays.normals[index]);
            if (!arrays.colors.empty())
                arrays.colors.push_back(arrays.colors[index]);
        }
        const size_t count = chain.vertices.size();
        const size_t edges = chain.closed ? count : count - 1;
        StripTexture first;
        for (size_t i = 0; i < edges; ++i) {
            const uint32_t a = uint32_t(chain.vertices[i].idx()), b = uint32_t(chain.vertices[(i + 1) % count].idx());
            const uint32_t wa = copies[i], wb = copies[(i + 1) % count];
            arrays.corners.insert(arrays.corners.end(), {a, b, wb, a, wb, wa});
            const uint32_t beside = uint32_t(mesh.face_handle(mesh.opposite_halfedge_handle(chain.edges[i])).idx());
            const StripTexture strip =
                stripTextureBeside(arrays, beside, a, b, arrays.positions[wa], arrays.positions[wb]);
            if (!arrays.uvs.empty())
                arrays.uvs.insert(arrays.uvs.end(), {strip.a, strip.b, strip.copyB, strip.a, strip.copyB, strip.copyA});
            if (!arrays.textures.empty())
                arrays.textures.insert(arrays.textures.end(), {strip.texture, strip.texture});
            if (i == 0)
                first = strip;
        }
        result.extrudedEdges += edges;
        result.newVertices += count;
        if (chain.closed && settings.fill) {
            loops.push_back(std::move(copies));
            loopTextures.push_back(first);
        }
    }
    for (size_t l = 0; l < loops.size(); ++l) {
        std::vector<uint32_t>& loop = loops[l];
        // The copy turns either way about the direction: the polygon faces
        // whichever way keeps the loop's direction.
        OpenMesh::Vec3d turn(0, 0, 0);
        for (size_t i = 0; i < loop.size(); ++i) {
            const auto& p = arrays.positions[loop[i]];
            const auto& q = arrays.positions[loop[(i + 1) % loop.size()]];
            turn += OpenMesh::Vec3d(p[1] * q[2] - p[2] * q[1], p[2] * q[0] - p[0] * q[2], p[0] * q[1] - p[1] * q[0]);
        }
        const OpenMesh::Vec3d facing = OpenMesh::dot(turn, n) >= 0 ? n : -n;
        std::vector<uint32_t> triangles;
        if (!FillPlanarLoops({loop}, arrays.positions,
                             OpenMesh::Vec3f(float(facing[0]), float(facing[1]), float(facing[2])), triangles)) {
            result.error = "an extruded loop could not be filled";
            return result;
        }
        arrays.corners.insert(arrays.corners.end(), triangles.begin(), triangles.end());
        result.fillFaces += triangles.size() / 3;
        // The lid has no chart of its own: it takes the colour at one corner
        // of the rim, which no stretch across the atlas could garble.
        if (!arrays.uvs.empty())
            arrays.uvs.resize(arrays.corners.size(), loopTextures[l].copyA);
        if (!arrays.textures.empty())
            arrays.textures.resize(arrays.corners.size() / 3, loopTextures[l].texture);
    }
    if (!arrays.uvs.empty())
        arrays.uvs.resize(arrays.corners.size(), OpenMesh::Vec2f(0, 0));
    if (!arrays.textures.empty())
        arrays.textures.resize(arrays.corners.size() / 3, -1);
    auto edited = WithoutMesh(original);
    if (!IO::BuildFromFaceArrays(arrays, *edited)) {
        result.error = "the extruded mesh is not sound (an edge would be used twice the same way)";
        return result;
    }
    result.edited = std::move(edited);
    return result;
}

} // namespace Mavix::Graphics
