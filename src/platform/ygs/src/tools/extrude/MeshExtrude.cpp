#include "MeshExtrude.h"

#include "tools/edit/FaceRemoval.h"
#include "tools/slice/LoopFill.h"

#include <Mavix/IO/FaceArrays.h>

#include <cmath>
#include <unordered_set>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

struct Chain {
    std::vector<Mesh::VertexHandle> vertices; // along the boundary halfedges
    bool closed = false;
};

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
        for (size_t i = 0; i < edges; ++i) {
            const uint32_t a = uint32_t(chain.vertices[i].idx()), b = uint32_t(chain.vertices[(i + 1) % count].idx());
            const uint32_t wa = copies[i], wb = copies[(i + 1) % count];
            arrays.corners.insert(arrays.corners.end(), {a, b, wb, a, wb, wa});
        }
        result.extrudedEdges += edges;
        result.newVertices += count;
        if (chain.closed && settings.fill)
            loops.push_back(std::move(copies));
    }
    for (std::vector<uint32_t>& loop : loops) {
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
