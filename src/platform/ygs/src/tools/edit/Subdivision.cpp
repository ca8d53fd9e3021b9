/*
 * Splits chosen triangles into four and fits their neighbours to the split edges. New vertices are
 * made first, one per edge with a chosen face on either side, and a table from edge to vertex lets
 * both faces share it. Each face is then cut by which of its edges were split, so an unchosen
 * neighbour becomes two, three or four faces and no gap opens. The first child takes the parent's
 * place and the others go to the end, after which the mesh is rebuilt from the arrays.
 */
#include "Subdivision.h"

#include "FaceRemoval.h"

#include <Mavix/IO/FaceArrays.h>

#include <array>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;
using Vec3 = OpenMesh::Vec3f;

// Marks an edge that is not split; the size check in Subdivide keeps real vertex indices below it.
constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
constexpr double kPi = 3.14159265358979323846;

// The halfedges of a face, the k-th leading into the face's k-th corner (the
// order of FaceArrays); the edge from corner k to corner k + 1 is that of
// halfedge k + 1.
std::array<Mesh::HalfedgeHandle, 3> faceHalfedges(const Mesh& mesh, int face)
{
    const Mesh::HalfedgeHandle h0 = mesh.halfedge_handle(Mesh::FaceHandle(face));
    const Mesh::HalfedgeHandle h1 = mesh.next_halfedge_handle(h0);
    return {h0, h1, mesh.next_halfedge_handle(h1)};
}

bool isChosen(const std::vector<bool>& chosen, Mesh::FaceHandle face)
{
    // A halfedge on the mesh boundary has no face, so validity is tested before the index is used.
    return face.is_valid() && chosen[size_t(face.idx())];
}

// Loop's weight of the neighbours of an interior vertex of valence n.
double loopBeta(size_t n)
{
    // For valence 6 the cosine is 0.5, c is 0.5 and the weight is (0.625 - 0.25) / 6 = 1/16; for
    // valence 3 it is 3/16. The valence must not be zero.
    const double c = 3.0 / 8.0 + std::cos(2.0 * kPi / double(n)) / 4.0;
    return (5.0 / 8.0 - c * c) / double(n);
}

// Where an original vertex goes: only one whose faces are all chosen moves.
Vec3 loopEvenPosition(const Mesh& mesh, Mesh::VertexHandle v, const std::vector<bool>& chosen)
{
    const Vec3 p = mesh.point(v);
    size_t valence = 0;
    Vec3 sum(0.0f, 0.0f, 0.0f);
    for (auto h : mesh.voh_range(v)) {
        const Mesh::FaceHandle face = mesh.face_handle(h);
        // One unchosen face around the vertex pins it, so the outline of the region stays where
        // the untouched faces expect it. A missing face is not a reason to pin; the boundary rule
        // below handles that.
        if (face.is_valid() && !chosen[size_t(face.idx())])
            return p;
        sum += mesh.point(mesh.to_vertex_handle(h));
        ++valence;
    }
    if (valence < 2)
        return p;
    if (mesh.is_boundary(v)) {
        // A vertex where several fans of faces meet has more than one boundary gap, so it has no
        // single pair of boundary neighbours to average.
        if (!mesh.is_manifold(v))
            return p;
        // OpenMesh keeps a boundary vertex's outgoing halfedge on the boundary, so its end and the
        // start of the halfedge before it are the two boundary neighbours. The weights 3/4, 1/8
        // and 1/8 leave inner neighbours out.
        const Mesh::HalfedgeHandle out = mesh.halfedge_handle(v); // the boundary one
        const Vec3 next = mesh.point(mesh.to_vertex_handle(out));
        const Vec3 previous = mesh.point(mesh.from_vertex_handle(mesh.prev_halfedge_handle(out)));
        return p * 0.75f + (next + previous) * 0.125f;
    }
    const float beta = float(loopBeta(valence));
    // The weights add up to one: at valence 6 the vertex keeps 1 - 6/16 = 0.625 and its six
    // neighbours bring 1/16 each.
    return p * (1.0f - float(valence) * beta) + sum * beta;
}

OpenMesh::Vec4uc averageColor(const OpenMesh::Vec4uc& a, const OpenMesh::Vec4uc& b)
{
    OpenMesh::Vec4uc c;
    // Widened to unsigned so the sum cannot wrap in a byte, and rounded half up: 10 and 13 give 24
    // / 2 = 12.
    for (int i = 0; i < 4; ++i)
        c[i] = static_cast<unsigned char>((unsigned(a[i]) + unsigned(b[i]) + 1) / 2);
    return c;
}

// The new vertices, one per split edge, appended to the arrays' vertices.
std::vector<uint32_t> addEdgeVertices(const Mesh& mesh, const std::vector<bool>& chosen, ESubdivision kind,
                                      IO::FaceArrays& arrays)
{
    std::vector<uint32_t> vertexOfEdge(mesh.n_edges(), kNone);
    uint32_t next = uint32_t(arrays.vertexCount());
    for (auto edge : mesh.edges()) {
        const Mesh::HalfedgeHandle h = mesh.halfedge_handle(edge, 0);
        const Mesh::HalfedgeHandle o = mesh.halfedge_handle(edge, 1);
        const bool chosenH = isChosen(chosen, mesh.face_handle(h));
        const bool chosenO = isChosen(chosen, mesh.face_handle(o));
        // One chosen side is enough to split the edge; the face on the other side is cut to match
        // later.
        if (!chosenH && !chosenO)
            continue;
        vertexOfEdge[size_t(edge.idx())] = next++;
        const Mesh::VertexHandle a = mesh.to_vertex_handle(h), b = mesh.to_vertex_handle(o);
        Vec3 p = (mesh.point(a) + mesh.point(b)) * 0.5f;
        // The smoothing weights, 3/8 for the ends and 1/8 for the opposite corners, need a chosen
        // face on both sides. Other edges keep the plain midpoint, so the unchosen face beside
        // them keeps its shape. Positions come from the mesh, which still holds the unsmoothed
        // points.
        if (kind == ESubdivision::Loop && chosenH && chosenO) {
            const Vec3 c = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(h)));
            const Vec3 d = mesh.point(mesh.to_vertex_handle(mesh.next_halfedge_handle(o)));
            p = (mesh.point(a) + mesh.point(b)) * 0.375f + (c + d) * 0.125f;
        }
        arrays.positions.push_back(p);
        if (!arrays.normals.empty()) {
            Vec3 n = arrays.normals[size_t(a.idx())] + arrays.normals[size_t(b.idx())];
            const float length = n.norm();
            // Opposite normals cancel to length zero, and dividing by that would give invalid
            // values, so one end's normal is used instead.
            arrays.normals.push_back(length > 0.0f ? n / length : arrays.normals[size_t(a.idx())]);
        }
        if (!arrays.colors.empty())
            arrays.colors.push_back(averageColor(arrays.colors[size_t(a.idx())], arrays.colors[size_t(b.idx())]));
    }
    return vertexOfEdge;
}

// A corner of a child face: an original corner (0..2) or the midpoint of the
// edge from corner k to corner k + 1 (3 + k).
struct ChildFaces {
    std::array<std::array<int, 3>, 4> corners;
    int count = 0;
};

// The children of a face whose split edges are the bits of `mask`.
ChildFaces childrenFor(unsigned mask)
{
    ChildFaces children;
    const auto add = [&children](int a, int b, int c) { children.corners[size_t(children.count++)] = {a, b, c}; };
    switch (mask) {
    // Three children at the corners and one in the middle, with the parent's winding direction
    // kept.
    case 7:
        add(0, 3, 5);
        add(3, 1, 4);
        add(5, 4, 2);
        add(3, 4, 5);
        break;
    case 1:
    case 2:
    case 4: {
        // One split edge: its midpoint is joined to the opposite corner. For mask 2 the children
        // are (1, 4, 0) and (4, 2, 0).
        const int k = mask == 1 ? 0 : mask == 2 ? 1 : 2;
        add(k, 3 + k, (k + 2) % 3);
        add(3 + k, (k + 1) % 3, (k + 2) % 3);
        break;
    }
    default: { // two split edges: k and k + 1; the edge from k + 2 to k stays
        // Mask 5 has edges 2 and 0 split, which follow each other when counting from 2. For mask 6
        // the children are (4, 2, 5), (1, 4, 5) and (1, 5, 0): the tip between the split edges,
        // then the remaining quadrilateral in two. Mask 0 would land here as well, so the caller
        // skips it.
        const int k = mask == 3 ? 0 : mask == 6 ? 1 : 2;
        const int a = k, b = (k + 1) % 3, c = (k + 2) % 3;
        add(3 + k, b, 3 + b);
        add(a, 3 + k, 3 + b);
        add(a, 3 + b, c);
        break;
    }
    }
    return children;
}

} // namespace

std::shared_ptr<IO::ModelData> Subdivide(const IO::ModelData& data, const std::vector<uint32_t>& faces,
                                         ESubdivision kind)
{
    const Mesh& mesh = data.mesh;
    const size_t faceCount = mesh.n_faces();
    // At most one vertex is added per edge and a face becomes at most four, so these bounds keep
    // new indices within 32 bits and apart from kNone.
    if (faceCount == 0 || uint64_t(mesh.n_vertices()) + mesh.n_edges() >= kNone || faceCount * 4 >= kNone)
        return nullptr;
    std::vector<bool> chosen(faceCount, faces.empty());
    bool any = faces.empty();
    for (uint32_t f : faces) {
        if (f < faceCount) {
            chosen[f] = true;
            any = true;
        }
    }
    if (!any)
        return nullptr;

    IO::FaceArrays arrays = IO::FaceArraysOf(data);
    std::vector<Vec3> moved;
    if (kind == ESubdivision::Loop) {
        moved.resize(mesh.n_vertices());
        for (auto v : mesh.vertices())
            moved[size_t(v.idx())] = loopEvenPosition(mesh, v, chosen);
    }
    const std::vector<uint32_t> vertexOfEdge = addEdgeVertices(mesh, chosen, kind, arrays);
    // The moved list covers the original vertices, which come before the new ones; for the
    // midpoint kind it is empty and nothing moves.
    for (size_t v = 0; v < moved.size(); ++v)
        arrays.positions[v] = moved[v];

    const bool uvs = !arrays.uvs.empty();
    const bool textures = !arrays.textures.empty();
    // A separate copy of the parent corners is kept, because the first child overwrites the
    // parent's slot while later children still read from it. The texture coordinates below are
    // copied for the same reason.
    std::vector<uint32_t> corners = std::move(arrays.corners);
    arrays.corners = corners;
    std::vector<OpenMesh::Vec2f> parentUVs = arrays.uvs;
    for (size_t f = 0; f < faceCount; ++f) {
        const auto halfedges = faceHalfedges(mesh, int(f));
        uint32_t middle[3];
        unsigned mask = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Halfedge k + 1 carries the edge from corner k to k + 1, so bit k of the mask matches
            // the midpoint number 3 + k in the children.
            middle[k] = vertexOfEdge[size_t(mesh.edge_handle(halfedges[(k + 1) % 3]).idx())];
            mask |= middle[k] != kNone ? 1u << k : 0u;
        }
        if (mask == 0)
            continue;
        const ChildFaces children = childrenFor(mask);
        for (int c = 0; c < children.count; ++c) {
            // With 10 faces and face 2 split in four first, the children land in slots 2, 10, 11
            // and 12. The slot is read before the arrays grow.
            const size_t target = c == 0 ? f : arrays.faceCount();
            if (c != 0) {
                arrays.corners.insert(arrays.corners.end(), 3, 0);
                if (uvs)
                    arrays.uvs.insert(arrays.uvs.end(), 3, OpenMesh::Vec2f(0.0f, 0.0f));
                if (textures)
                    arrays.textures.push_back(arrays.textures[f]);
            }
            for (size_t k = 0; k < 3; ++k) {
                const int corner = children.corners[size_t(c)][k];
                // Corner 5 gives from = 2, the edge from corner 2 to corner 0, so its texture
                // coordinate is the mean of those two. Taking them from the face's own corners
                // keeps texture seams between neighbours apart.
                const size_t from = size_t(corner < 3 ? corner : corner - 3);
                arrays.corners[3 * target + k] = corner < 3 ? corners[3 * f + from] : middle[from];
                if (uvs) {
                    const OpenMesh::Vec2f& start = parentUVs[3 * f + from];
                    arrays.uvs[3 * target + k] =
                        corner < 3 ? start : (start + parentUVs[3 * f + (from + 1) % 3]) * 0.5f;
                }
            }
        }
    }
    std::shared_ptr<IO::ModelData> result = WithoutMesh(data);
    if (!IO::BuildFromFaceArrays(arrays, *result))
        return nullptr;
    // Smoothing moved the vertices, so the averaged normals no longer fit the surface; midpoint
    // splitting leaves the surface as it was and keeps them.
    if (kind == ESubdivision::Loop && result->hasNormals)
        IO::ComputeVertexNormals(*result);
    return result;
}

} // namespace Mavix::Graphics
