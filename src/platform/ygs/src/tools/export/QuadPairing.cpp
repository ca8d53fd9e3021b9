/*
 * Pairs triangles greedily and rebuilds the mesh so that the pairs come first. Every edge is
 * scored by how far its two triangles are from a flat rectangle, the edges that qualify are
 * sorted, and each is taken unless one of its triangles is already used. The chosen faces go into
 * an order list, from which a second mesh is built with the attributes copied over; it replaces
 * the original only once all its faces were accepted.
 */
#include "QuadPairing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

constexpr float kMaxFoldDegrees = 40.0f;
constexpr float kMaxCornerDegrees = 175.0f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Candidate {
    Mesh::HalfedgeHandle shared; // in the first triangle, from c to a
    float badness = 0.0f;
};

// The quad (a, b, c, d) across the halfedge h (c -> a) and its opposite.
std::array<Mesh::VertexHandle, 4> quadAcross(const Mesh& mesh, Mesh::HalfedgeHandle h)
{
    // With h running from c to a, its triangle is (a, b, c) and the opposite one is (a, c, d), so
    // b and d are the tips away from the shared edge.
    const auto o = mesh.opposite_halfedge_handle(h);
    return {mesh.to_vertex_handle(h), mesh.to_vertex_handle(mesh.next_halfedge_handle(h)), mesh.from_vertex_handle(h),
            mesh.to_vertex_handle(mesh.next_halfedge_handle(o))};
}

float angleDegrees(const OpenMesh::Vec3f& u, const OpenMesh::Vec3f& v)
{
    const float lengths = u.norm() * v.norm();
    // A vector without length has no direction; 180 is above both limits, so degenerate triangles
    // and corners are refused.
    if (lengths <= 0.0f)
        return 180.0f;
    // Rounding can push the cosine just past 1, where acos would give NaN.
    return std::acos(std::clamp(OpenMesh::dot(u, v) / lengths, -1.0f, 1.0f)) * kRadToDeg;
}

// A texture coordinate belongs to the halfedge that points at its vertex, so each end of the
// shared edge has one per face: a is compared through h and the halfedge before o, c through o and
// the halfedge before h.
bool sameCornerUVs(const Mesh& mesh, Mesh::HalfedgeHandle h)
{
    const auto o = mesh.opposite_halfedge_handle(h);
    const auto near = [](const Mesh::TexCoord2D& a, const Mesh::TexCoord2D& b) {
        return std::abs(a[0] - b[0]) <= 1e-6f && std::abs(a[1] - b[1]) <= 1e-6f;
    };
    return near(mesh.texcoord2D(h), mesh.texcoord2D(mesh.prev_halfedge_handle(o)))
           && near(mesh.texcoord2D(o), mesh.texcoord2D(mesh.prev_halfedge_handle(h)));
}

// Fold angle plus the mean distance of the corner angles from a right angle;
// negative when the pair must not become a quad.
float pairBadness(const IO::ModelData& data, Mesh::HalfedgeHandle h)
{
    const Mesh& mesh = data.mesh;
    const auto o = mesh.opposite_halfedge_handle(h);
    const auto f0 = mesh.face_handle(h);
    const auto f1 = mesh.face_handle(o);
    if (!f0.is_valid() || !f1.is_valid())
        return -1.0f;
    if (mesh.has_face_texture_index() && mesh.texture_index(f0) != mesh.texture_index(f1))
        return -1.0f;
    if (data.hasUVs && !sameCornerUVs(mesh, h))
        return -1.0f;
    const float fold = angleDegrees(mesh.calc_face_normal(f0), mesh.calc_face_normal(f1));
    if (fold > kMaxFoldDegrees)
        return -1.0f;
    const auto quad = quadAcross(mesh, h);
    const auto normal = mesh.calc_face_normal(f0) + mesh.calc_face_normal(f1);
    float deviation = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const auto& p = mesh.point(quad[i]);
        const auto toPrev = mesh.point(quad[(i + 3) % 4]) - p;
        const auto toNext = mesh.point(quad[(i + 1) % 4]) - p;
        // Convex means every corner turns the same way as the quad's normal.
        if (OpenMesh::dot(OpenMesh::cross(toNext, toPrev), normal) <= 0.0f)
            return -1.0f;
        const float corner = angleDegrees(toPrev, toNext);
        if (corner > kMaxCornerDegrees)
            return -1.0f;
        deviation += std::abs(corner - 90.0f);
    }
    // A flat square scores 0. Two flat equilateral triangles have corners of 60, 120, 60 and 120
    // degrees, each 30 off a right angle, so they score 30.
    return fold + deviation / 4.0f;
}

std::vector<Candidate> rankedCandidates(const IO::ModelData& data)
{
    std::vector<Candidate> candidates;
    for (auto edge : data.mesh.edges()) {
        const auto h = data.mesh.halfedge_handle(edge, 0);
        const float badness = pairBadness(data, h);
        if (badness >= 0.0f)
            candidates.push_back({h, badness});
    }
    // Equal scores keep the edge order, so the same mesh gives the same pairs.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.badness < b.badness; });
    return candidates;
}

struct OrderedFace {
    Mesh::FaceHandle source;
    std::array<Mesh::VertexHandle, 3> corners;
};

// Looks the corner up by its vertex, since the halfedges of the rebuilt mesh are not numbered like
// those of the source.
OpenMesh::Vec2f cornerUV(const Mesh& mesh, Mesh::FaceHandle face, Mesh::VertexHandle v)
{
    for (auto h : mesh.fh_range(face)) {
        if (mesh.to_vertex_handle(h) == v)
            return mesh.texcoord2D(h);
    }
    return OpenMesh::Vec2f(0, 0);
}

// A new mesh with the same vertices, the same attribute storage and the faces in the given order.
bool rebuildInOrder(const Mesh& source, const std::vector<OrderedFace>& order, Mesh& result)
{
    const bool normals = source.has_vertex_normals();
    const bool colors = source.has_vertex_colors();
    const bool textures = source.has_face_texture_index();
    const bool uvs = source.has_halfedge_texcoords2D();
    if (normals)
        result.request_vertex_normals();
    if (colors)
        result.request_vertex_colors();
    if (textures)
        result.request_face_texture_index();
    if (uvs)
        result.request_halfedge_texcoords2D();
    result.reserve(source.n_vertices(), source.n_edges(), order.size());
    // Vertices are added in their old order to an empty mesh, so the old handles in the order list
    // also name the new vertices.
    for (auto v : source.vertices()) {
        const auto nv = result.add_vertex(source.point(v));
        if (normals)
            result.set_normal(nv, source.normal(v));
        if (colors)
            result.set_color(nv, source.color(v));
    }
    for (const auto& face : order) {
        const auto nf = result.add_face(face.corners[0], face.corners[1], face.corners[2]);
        // OpenMesh refuses a face that would make the mesh non-manifold, and whether it can link a
        // face in may depend on the faces added before it.
        if (!nf.is_valid())
            return false;
        if (textures)
            result.set_texture_index(nf, source.texture_index(face.source));
        for (auto h : result.fh_range(nf))
            if (uvs)
                result.set_texcoord2D(h, cornerUV(source, face.source, result.to_vertex_handle(h)));
    }
    return true;
}

std::array<Mesh::VertexHandle, 3> faceCorners(const Mesh& mesh, Mesh::FaceHandle face)
{
    std::array<Mesh::VertexHandle, 3> corners;
    int i = 0;
    for (auto v : mesh.fv_range(face)) {
        if (i < 3)
            corners[i++] = v;
    }
    return corners;
}

} // namespace

size_t pairTrianglesIntoQuads(IO::ModelData& data)
{
    const Mesh& mesh = data.mesh;
    std::vector<bool> paired(mesh.n_faces(), false);
    std::vector<OrderedFace> order;
    order.reserve(mesh.n_faces());
    for (const auto& candidate : rankedCandidates(data)) {
        const auto f0 = mesh.face_handle(candidate.shared);
        const auto f1 = mesh.opposite_face_handle(candidate.shared);
        // A triangle can border up to three candidates; the best-ranked one whose other triangle
        // is still free takes it.
        if (paired[f0.idx()] || paired[f1.idx()])
            continue;
        paired[f0.idx()] = paired[f1.idx()] = true;
        const auto q = quadAcross(mesh, candidate.shared);
        // Both triangles start at a and keep their winding, so the shared edge becomes the
        // diagonal from a to c.
        order.push_back({f0, {q[0], q[1], q[2]}});
        order.push_back({f1, {q[0], q[2], q[3]}});
    }
    const size_t pairs = order.size() / 2;
    if (pairs == 0)
        return 0;
    for (auto face : mesh.faces()) {
        if (!paired[face.idx()])
            order.push_back({face, faceCorners(mesh, face)});
    }
    // Built aside, so that a failure leaves the data as it was.
    Mesh reordered;
    if (!rebuildInOrder(mesh, order, reordered))
        return 0;
    data.mesh = std::move(reordered);
    return pairs;
}

} // namespace Mavix::Graphics
