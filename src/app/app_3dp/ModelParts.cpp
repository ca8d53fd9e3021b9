#include "ModelParts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace Kvl::App3dp {

namespace {

using Mesh = Mavix::IO::QvmTriMesh;

struct Piece {
    std::vector<Mesh::FaceHandle> faces;
    double volume = 0.0;
    OpenMesh::Vec3d low{std::numeric_limits<double>::max()};
    OpenMesh::Vec3d high{std::numeric_limits<double>::lowest()};
    bool closed = true;
    int owner = -1; // the piece this one is printed with
};

// More separate pieces than this are debris rather than parts: the smallest go with the largest part.
constexpr size_t kMostParts = 64;

double FaceVolume(const Mesh& mesh, Mesh::FaceHandle face)
{
    auto corner = mesh.cfv_begin(face);
    const OpenMesh::Vec3d a(mesh.point(*corner++));
    const OpenMesh::Vec3d b(mesh.point(*corner++));
    const OpenMesh::Vec3d c(mesh.point(*corner));
    return OpenMesh::dot(a, OpenMesh::cross(b, c)) / 6.0;
}

bool Contains(const Piece& outer, const Piece& inner)
{
    for (int a = 0; a < 3; ++a) {
        if (inner.low[a] < outer.low[a] || inner.high[a] > outer.high[a])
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
    // A cavity's wall goes with the smallest closed piece around it.
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].closed || pieces[i].volume >= 0.0)
            continue;
        double smallest = std::numeric_limits<double>::max();
        for (size_t j = 0; j < pieces.size(); ++j) {
            if (j != i && pieces[j].closed && pieces[j].volume > 0.0 && pieces[j].volume < smallest
                && Contains(pieces[j], pieces[i])) {
                smallest = pieces[j].volume;
                pieces[i].owner = int(j);
            }
        }
    }
    // Closed pieces are parts; open scraps, and the smallest pieces past the
    // count, are printed with the largest, as they stand.
    std::vector<int> roots;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (pieces[i].closed && pieces[i].owner < 0)
            roots.push_back(int(i));
    std::stable_sort(roots.begin(), roots.end(), [&](int a, int b) {
        return std::abs(pieces[size_t(a)].volume) > std::abs(pieces[size_t(b)].volume);
    });
    const int largest = roots.empty() ? (pieces.empty() ? -1 : 0) : roots.front();
    for (size_t n = kMostParts; n < roots.size(); ++n)
        pieces[size_t(roots[n])].owner = largest;
    for (size_t i = 0; i < pieces.size(); ++i)
        if (!pieces[i].closed && int(i) != largest)
            pieces[i].owner = largest;
    auto rootOf = [&](int piece) {
        while (pieces[size_t(piece)].owner >= 0)
            piece = pieces[size_t(piece)].owner;
        return piece;
    };
    // One mesh per part, in the order of the model's faces, with the pieces printed with it.
    std::map<int, size_t> partOf;
    std::vector<std::vector<int>> members;
    for (size_t i = 0; i < pieces.size(); ++i) {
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
