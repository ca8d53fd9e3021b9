/*
 * Cuts a triangle mesh into the bodies that are printed one by one, and has two helpers that
 * measure a mesh and set it on the plate. Split first floods the surface into edge-connected
 * pieces, noting each one's faces, signed volume, box and whether it is closed. It then merges
 * pieces in a union-find over their indices and copies every group into a mesh of its own. The
 * order matters: closed pieces are merged and ranked by volume before open ones are added to the
 * largest body. Split leaves its input as it is, while DropToPlate moves the vertices of the mesh
 * it is given.
 */
#include "ModelParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

namespace Kvl::App3dp {

namespace {

using Mesh = Mavix::IO::QvmTriMesh;

struct Piece {
    std::vector<Mesh::FaceHandle> faces;
    double volume = 0.0;
    // The box starts inside out, so the first point sets both corners.
    OpenMesh::Vec3d low{std::numeric_limits<double>::max()};
    OpenMesh::Vec3d high{std::numeric_limits<double>::lowest()};
    bool closed = true;
};

// More separate pieces than this are debris rather than parts: the smallest go with the largest part.
constexpr size_t kMostParts = 64;

// The signed volume of the tetrahedron between the origin and the face: corners (1,0,0), (0,1,0),
// (0,0,1) give 1/6. One value alone depends on where the face lies; only the sum over a closed
// surface is the enclosed volume.
double FaceVolume(const Mesh& mesh, Mesh::FaceHandle face)
{
    auto corner = mesh.cfv_begin(face);
    const OpenMesh::Vec3d a(mesh.point(*corner++));
    const OpenMesh::Vec3d b(mesh.point(*corner++));
    const OpenMesh::Vec3d c(mesh.point(*corner));
    return OpenMesh::dot(a, OpenMesh::cross(b, c)) / 6.0;
}

// Touching counts as meeting: a box that ends at 2.0 meets one that starts at 2.0. Only boxes are
// compared, so a part lying within the hollow of another's box is joined to it even if the
// surfaces are apart.
bool Meet(const Piece& a, const Piece& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.high[axis] < b.low[axis] || b.high[axis] < a.low[axis])
            return false;
    }
    return true;
}

// Faces that share an edge belong to one piece.
std::vector<Piece> Pieces(const Mesh& mesh)
{
    std::vector<Piece> pieces;
    std::vector<int> pieceOf(mesh.n_faces(), -1);
    std::vector<Mesh::FaceHandle> stack;
    for (auto start : mesh.faces()) {
        if (pieceOf[size_t(start.idx())] >= 0)
            continue;
        Piece piece;
        // A face is marked when it is pushed, not when it is popped, so it gets on the stack once
        // and its volume is added once.
        pieceOf[size_t(start.idx())] = int(pieces.size());
        stack.push_back(start);
        while (!stack.empty()) {
            const Mesh::FaceHandle face = stack.back();
            stack.pop_back();
            piece.faces.push_back(face);
            piece.volume += FaceVolume(mesh, face);
            for (auto vertex : mesh.fv_range(face)) {
                const OpenMesh::Vec3d p(mesh.point(vertex));
                piece.low.minimize(p);
                piece.high.maximize(p);
            }
            for (auto halfedge : mesh.fh_range(face))
                if (mesh.is_boundary(mesh.opposite_halfedge_handle(halfedge)))
                    piece.closed = false;
            for (auto next : mesh.ff_range(face)) {
                if (pieceOf[size_t(next.idx())] < 0) {
                    pieceOf[size_t(next.idx())] = int(pieces.size());
                    stack.push_back(next);
                }
            }
        }
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

} // namespace

double ModelParts::SignedVolume(const Mesh& mesh)
{
    double volume = 0.0;
    for (auto face : mesh.faces())
        volume += FaceVolume(mesh, face);
    return volume;
}

void ModelParts::DropToPlate(Mesh& mesh)
{
    float lowest = std::numeric_limits<float>::max();
    for (auto vertex : mesh.vertices())
        lowest = std::min(lowest, mesh.point(vertex)[2]);
    // Without vertices, lowest is still the largest float, which is finite, so the empty mesh
    // needs its own test.
    if (mesh.n_vertices() == 0 || !std::isfinite(lowest))
        return;
    for (auto vertex : mesh.vertices()) {
        Mesh::Point p = mesh.point(vertex);
        p[2] -= lowest;
        mesh.set_point(vertex, p);
    }
}

std::vector<Mesh> ModelParts::Split(const Mesh& mesh)
{
    std::vector<Piece> pieces = Pieces(mesh);
    std::vector<int> group(pieces.size());
    std::iota(group.begin(), group.end(), 0);
    // Follows the links to the group's root and shortens the path on the way, so later lookups are
    // quick.
    const auto find = [&group](int piece) {
        while (group[size_t(piece)] != piece)
            piece = group[size_t(piece)] = group[size_t(group[size_t(piece)])];
        return piece;
    };
    const auto unite = [&](int a, int b) {
        a = find(a);
        b = find(b);
        // The lower index becomes the root: uniting 4 and 2 sets group[4] to 2.
        if (a != b)
            group[size_t(std::max(a, b))] = std::min(a, b);
    };
    // Closed pieces whose boxes meet are one body: a cavity's wall inside its
    // part, shells that run through each other, pieces that touch. Swept
    // along x, so that only neighbours are compared.
    std::vector<int> byLeft;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].closed)
            byLeft.push_back(int(i));
    std::sort(byLeft.begin(), byLeft.end(),
              [&](int a, int b) { return pieces[size_t(a)].low[0] < pieces[size_t(b)].low[0]; });
    for (size_t i = 0; i < byLeft.size(); ++i) {
        const Piece& a = pieces[size_t(byLeft[i])];
        // The list is sorted by left edge, so the first piece that starts beyond a's right edge
        // ends the search for a.
        for (size_t j = i + 1; j < byLeft.size() && pieces[size_t(byLeft[j])].low[0] <= a.high[0]; ++j)
            if (Meet(a, pieces[size_t(byLeft[j])]))
                unite(byLeft[i], byLeft[j]);
    }
    // Each body is a part; open scraps, and the smallest bodies past the
    // count, are printed with the largest, as they stand.
    std::map<int, double> volumeOf;
    // Absolute values, so that a cavity's wall adds to its body's rank instead of lowering it: 100
    // and -30 count as 130.
    for (int i : byLeft)
        volumeOf[find(i)] += std::abs(pieces[size_t(i)].volume);
    std::vector<int> bodies;
    for (const auto& [body, volume] : volumeOf)
        bodies.push_back(body);
    std::stable_sort(bodies.begin(), bodies.end(), [&](int a, int b) { return volumeOf[a] > volumeOf[b]; });
    // Without a closed body, all open pieces gather at piece 0 and form one part. The -1 of an
    // empty mesh is never used as an index, as both loops below then have nothing to do.
    const int largest = bodies.empty() ? (pieces.empty() ? -1 : 0) : bodies.front();
    // With 70 bodies, those ranked 64 to 69 from zero join the largest and 64 parts remain.
    for (size_t n = kMostParts; n < bodies.size(); ++n)
        unite(bodies[n], largest);
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].closed)
            unite(int(i), largest);
    const auto rootOf = find;
    // One mesh per part, in the order of the model's faces, with the pieces printed with it.
    std::map<int, size_t> partOf;
    std::vector<std::vector<int>> members;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // Roots are looked up again because the last merges can change them: open piece 0 joined
        // to body 3 makes 0 the root.
        const int root = rootOf(int(i));
        auto found = partOf.find(root);
        if (found == partOf.end()) {
            found = partOf.emplace(root, members.size()).first;
            members.emplace_back();
        }
        members[found->second].push_back(int(i));
    }
    std::vector<Mesh> parts(members.size());
    std::vector<Mesh::VertexHandle> copyOf(mesh.n_vertices());
    for (size_t n = 0; n < members.size(); ++n) {
        Mesh& part = parts[n];
        // Handles belong to one part's mesh, so they are cleared for the next. Within a part a
        // shared vertex is copied once, which keeps neighbouring faces connected.
        std::fill(copyOf.begin(), copyOf.end(), Mesh::VertexHandle());
        for (int member : members[n]) {
            for (Mesh::FaceHandle face : pieces[size_t(member)].faces) {
                std::array<Mesh::VertexHandle, 3> corners;
                int c = 0;
                for (auto vertex : mesh.fv_range(face)) {
                    Mesh::VertexHandle& copy = copyOf[size_t(vertex.idx())];
                    if (!copy.is_valid())
                        copy = part.add_vertex(mesh.point(vertex));
                    corners[size_t(c++)] = copy;
                }
                part.add_face(corners[0], corners[1], corners[2]);
            }
        }
    }
    return parts;
}

} // namespace Kvl::App3dp
