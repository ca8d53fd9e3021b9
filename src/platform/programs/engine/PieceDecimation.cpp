/*
 * Simplifies a triangle mesh by edge collapses, ranked by quadric error and vetoed by modules for
 * valence, flipped normals and distance to removed points. DecimateMesh sends a small mesh through
 * one pass and a large one through DecimateInPieces, which cuts it, decimates the pieces in
 * parallel, joins them and runs a final pass over the whole. What ties the passes together is a
 * named face property listing the removed points each face stands for. It has to be added before
 * Decimate, is carried over by Join, and is removed before the result goes back.
 */
#include "PieceDecimation.h"

#include "ParallelFor.h"

#include <Mavix/IO/TriangleDistance.h>

#include <OpenMesh/Tools/Decimater/DecimaterT.hh>
#include <OpenMesh/Tools/Decimater/ModBaseT.hh>
#include <OpenMesh/Tools/Decimater/ModNormalFlippingT.hh>
#include <OpenMesh/Tools/Decimater/ModQuadricT.hh>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <numeric>

namespace Kvl::Engine {
namespace {

using Mesh = Mavix::IO::QvmTriMesh;
using Point = Mesh::Point;
using Points = std::vector<Point>;

// The removed points each face stands for, kept under this name so that they
// travel from a piece to the joined mesh.
constexpr const char* kRemovedPoints = "kvl:removed_points";

// Property handles belong to one mesh, so the property is looked up by name on each. The handle is
// invalid when the mesh lacks it.
OpenMesh::FPropHandleT<Points> RemovedPointsOf(const Mesh& mesh)
{
    OpenMesh::FPropHandleT<Points> handle;
    mesh.get_property_handle(handle, kRemovedPoints);
    return handle;
}

// Reads the vertex positions as they stand, which lets collapse_priority measure a collapse by
// moving a vertex for a moment.
float SquaredDistance(const Mesh& mesh, const Point& p, OpenMesh::FaceHandle face)
{
    auto corner = mesh.cfv_iter(face);
    const Point& a = mesh.point(*corner);
    const Point& b = mesh.point(*++corner);
    const Point& c = mesh.point(*++corner);
    return Mavix::IO::SquaredDistanceToTriangle(p, a, b, c);
}

// Refuses a collapse after which a removed point, or the removed vertex, lies
// farther than the tolerance from every face about the kept vertex. The
// points a face stands for go to the nearest face after each collapse.
template<class MeshT>
class ModKeptDistanceT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    // The macro supplies Base, CollapseInfo and the Handle type through which Decimate adds the
    // module.
    DECIMATING_MODULE(ModKeptDistanceT, MeshT, KeptDistance);

    // `true` marks the module as binary: it can only allow or refuse a collapse and has no part in
    // the ranking.
    explicit ModKeptDistanceT(MeshT& mesh) : Base(mesh, true) {}

    // Runs from the decimater's initialize(), so the mesh must have the property by then.
    void initialize() override { m_removed = RemovedPointsOf(Base::mesh()); }

    void set_tolerance(float tolerance) { m_squaredTolerance = tolerance * tolerance; }

    // Tries the collapse of v0 into v1 without performing it: v0 is moved to v1's position, the
    // distances are measured and v0 is moved back. Only the faces v0 brings along are candidates;
    // v1's other faces are not tried, so the answer leans towards refusal. With no such face,
    // any_of finds nothing and the collapse is refused.
    float collapse_priority(const CollapseInfo& collapse) override
    {
        MeshT& mesh = Base::mesh();
        m_faces.clear();
        m_points.clear();
        for (auto face : mesh.vf_range(collapse.v0)) {
            // The two faces beside the edge vanish in the collapse, so they cannot stand for a
            // point, but the points they hold still need a new face.
            if (face != collapse.fl && face != collapse.fr)
                m_faces.push_back(face);
            const Points& points = mesh.property(m_removed, face);
            m_points.insert(m_points.end(), points.begin(), points.end());
        }
        m_points.push_back(collapse.p0);
        mesh.set_point(collapse.v0, collapse.p1);
        bool ok = true;
        for (const Point& point : m_points) {
            ok = std::any_of(m_faces.begin(), m_faces.end(), [&](OpenMesh::FaceHandle face) {
                return SquaredDistance(mesh, point, face) <= m_squaredTolerance;
            });
            if (!ok)
                break;
        }
        // Reached after a refusal too, as the break leaves only the loop. Without it the mesh
        // would keep a moved vertex from a mere trial.
        mesh.set_point(collapse.v0, collapse.p0);
        return ok ? float(Base::LEGAL_COLLAPSE) : float(Base::ILLEGAL_COLLAPSE);
    }

    // Runs after the collapse, with v1 holding the merged ring of faces. All points of that ring
    // are pooled and dealt out anew, since the faces have changed shape and another may now be
    // nearer.
    void postprocess_collapse(const CollapseInfo& collapse) override
    {
        MeshT& mesh = Base::mesh();
        m_faces.clear();
        m_points.clear();
        const auto take = [&](OpenMesh::FaceHandle face) {
            Points& points = mesh.property(m_removed, face);
            m_points.insert(m_points.end(), points.begin(), points.end());
            points.clear();
        };
        for (auto face : mesh.vf_range(collapse.v1)) {
            m_faces.push_back(face);
            take(face);
        }
        if (m_faces.empty())
            return;
        // The vanished faces are only marked as deleted until garbage collection, so their lists
        // can still be read here.
        for (auto face : {collapse.fl, collapse.fr})
            if (face.is_valid())
                take(face);
        m_points.push_back(collapse.p0);
        for (const Point& point : m_points) {
            // Preset to the first face, so that a point has a home even if no distance compares
            // below FLT_MAX.
            OpenMesh::FaceHandle nearest = m_faces.front();
            float least = FLT_MAX;
            for (auto face : m_faces) {
                const float distance = SquaredDistance(mesh, point, face);
                if (distance < least)
                    least = distance, nearest = face;
            }
            mesh.property(m_removed, nearest).push_back(point);
        }
    }

private:
    float m_squaredTolerance = FLT_MAX;
    OpenMesh::FPropHandleT<Points> m_removed;
    std::vector<OpenMesh::FaceHandle> m_faces;
    Points m_points;
};

// Refuses collapses after which the kept vertex would have more neighbours
// than allowed and, in a piece, collapses onto a held vertex (whose
// neighbours in the other pieces this piece does not see).
template<class MeshT>
class ModValenceLimitT : public OpenMesh::Decimater::ModBaseT<MeshT> {
public:
    DECIMATING_MODULE(ModValenceLimitT, MeshT, ValenceLimit);

    explicit ModValenceLimitT(MeshT& mesh) : Base(mesh, true) {}

    void set_max_valence(unsigned valence) { m_maxValence = valence; }
    void set_hold_locked(bool hold) { m_holdLocked = hold; }

    // Binary as well. Decimate passes ~0u for an unlimited valence and sets the hold only for
    // pieces.
    float collapse_priority(const CollapseInfo& collapse) override
    {
        const MeshT& mesh = Base::mesh();
        // The decimater itself refuses to remove a locked v0; this also keeps a locked vertex from
        // gaining neighbours as v1.
        if (m_holdLocked && mesh.status(collapse.v1).locked())
            return float(Base::ILLEGAL_COLLAPSE);
        // The neighbours of both ends, less the two ends and the shared corners.
        const unsigned shared = (collapse.fl.is_valid() ? 1u : 0u) + (collapse.fr.is_valid() ? 1u : 0u);
        // Two inner vertices with 6 neighbours each give 6 + 6 - 2 - 2 = 8. On a boundary edge
        // only one face is valid, so one corner is shared.
        const unsigned valence = mesh.valence(collapse.v0) + mesh.valence(collapse.v1) - 2u - shared;
        return valence <= m_maxValence ? float(Base::LEGAL_COLLAPSE) : float(Base::ILLEGAL_COLLAPSE);
    }

private:
    unsigned m_maxValence = 15;
    bool m_holdLocked = false;
};

// Meshes this large are cut into 2^kCutDepth pieces. The pieces do not
// depend on the machine, so neither does the result.
constexpr size_t kFewestCutFaces = 40000;
// Three halvings give 8 pieces, each of 5000 faces or more at the threshold above.
constexpr int kCutDepth = 3;

// A locked vertex is never removed, but outside a piece others may still collapse onto it.
void LockBoundary(Mesh& mesh)
{
    for (auto vertex : mesh.vertices())
        if (mesh.is_boundary(vertex))
            mesh.status(vertex).set_locked(true);
}

// Expects the removed-points property on the mesh whenever the tolerance is finite. May end above
// targetFaces when no legal collapse is left.
void Decimate(Mesh& mesh, const DecimationOptions& options, size_t targetFaces, bool holdLocked)
{
    // The flipping module compares against stored face normals. Declared ahead of the decimater,
    // this object also outlives it.
    Mavix::IO::ScopedFaceNormals normals(mesh);
    using Decimater = OpenMesh::Decimater::DecimaterT<Mesh>;
    Decimater decimater(mesh);
    OpenMesh::Decimater::ModQuadricT<Mesh>::Handle quadric;
    OpenMesh::Decimater::ModNormalFlippingT<Mesh>::Handle flipping;
    ModValenceLimitT<Mesh>::Handle valence;
    ModKeptDistanceT<Mesh>::Handle distance;
    // The binary modules are asked in this order until one refuses: the
    // costly distance check comes last.
    decimater.add(quadric);
    decimater.add(valence);
    decimater.add(flipping);
    // Without an error bound the quadric module is not binary and supplies the priority that
    // orders the collapses.
    decimater.module(quadric).unset_max_err();
    decimater.module(valence).set_max_valence(options.maxValence > 0 ? options.maxValence : ~0u);
    decimater.module(valence).set_hold_locked(holdLocked);
    // With an infinite tolerance the module is left out, so removed points are neither checked nor
    // recorded.
    if (std::isfinite(options.tolerance)) {
        decimater.add(distance);
        decimater.module(distance).set_tolerance(float(options.tolerance));
    }
    decimater.initialize();
    if (targetFaces > 0)
        decimater.decimate_to_faces(0, targetFaces);
    else
        decimater.decimate();
    // Drops the elements marked as deleted and renumbers the rest; indices taken before this call
    // no longer fit.
    mesh.garbage_collection();
}

OpenMesh::FPropHandleT<Points> AddRemovedPoints(Mesh& mesh)
{
    OpenMesh::FPropHandleT<Points> handle;
    mesh.add_property(handle, kRemovedPoints);
    return handle;
}

void RemoveRemovedPoints(Mesh& mesh)
{
    OpenMesh::FPropHandleT<Points> handle = RemovedPointsOf(mesh);
    if (handle.is_valid())
        mesh.remove_property(handle);
}

// Splits the faces at the median of their centres along the widest axis,
// depth times over.
void Cut(const std::vector<Point>& centres, std::vector<int>::iterator begin, std::vector<int>::iterator end, int depth,
         std::vector<std::vector<int>>& pieces)
{
    // Small ranges stop early, so there can be fewer than 2^depth pieces.
    if (depth == 0 || end - begin < 2) {
        pieces.emplace_back(begin, end);
        return;
    }
    Point low(FLT_MAX, FLT_MAX, FLT_MAX), high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (auto it = begin; it != end; ++it) {
        low.minimize(centres[size_t(*it)]);
        high.maximize(centres[size_t(*it)]);
    }
    const Point extent = high - low;
    const int axis = extent[0] >= extent[1] && extent[0] >= extent[2] ? 0 : (extent[1] >= extent[2] ? 1 : 2);
    const auto middle = begin + (end - begin) / 2;
    // Only partitions around the median, which is cheaper than sorting. The halves differ by at
    // most one face: 40001 faces split into 20000 and 20001.
    std::nth_element(begin, middle, end,
                     [&](int a, int b) { return centres[size_t(a)][axis] < centres[size_t(b)][axis]; });
    Cut(centres, begin, middle, depth - 1, pieces);
    Cut(centres, middle, end, depth - 1, pieces);
}

// `source` follows the numbering at the time the piece is built, which lasts only until Decimate
// collects garbage.
struct Piece {
    Mesh mesh;
    std::vector<int> source; // the input's vertex of each of the piece's vertices
};

// The pieces as meshes of their own; a vertex that faces of two pieces share
// is held in both.
std::vector<Piece> MakePieces(const Mesh& mesh, const std::vector<std::vector<int>>& faces, bool holdBoundary)
{
    // A vertex first met in piece 2 and again in piece 5 keeps owner 2 and becomes shared. This is
    // settled before the parallel part, which then only reads both arrays.
    std::vector<int> owner(mesh.n_vertices(), -1);
    std::vector<char> shared(mesh.n_vertices(), 0);
    for (size_t piece = 0; piece < faces.size(); ++piece)
        for (int face : faces[piece])
            for (auto vertex : mesh.fv_range(OpenMesh::FaceHandle(face))) {
                int& first = owner[size_t(vertex.idx())];
                if (first < 0)
                    first = int(piece);
                else if (first != int(piece))
                    shared[size_t(vertex.idx())] = 1;
            }
    std::vector<Piece> pieces(faces.size());
    // Each task writes only its own piece and its own `local` map; the input mesh is read by all.
    ParallelFor(faces.size(), [&](size_t index) {
        Piece& piece = pieces[index];
        std::vector<int> local(mesh.n_vertices(), -1);
        for (int face : faces[index]) {
            std::array<OpenMesh::VertexHandle, 3> corners;
            int corner = 0;
            for (auto vertex : mesh.fv_range(OpenMesh::FaceHandle(face))) {
                int& at = local[size_t(vertex.idx())];
                if (at < 0) {
                    at = int(piece.mesh.n_vertices());
                    const OpenMesh::VertexHandle added = piece.mesh.add_vertex(mesh.point(vertex));
                    piece.source.push_back(vertex.idx());
                    // The boundary is asked of the input mesh, because in the piece the cut edges
                    // would look like boundary as well.
                    if (shared[size_t(vertex.idx())] || (holdBoundary && mesh.is_boundary(vertex)))
                        piece.mesh.status(added).set_locked(true);
                }
                if (corner < 3)
                    corners[size_t(corner)] = OpenMesh::VertexHandle(at);
                ++corner;
            }
            piece.mesh.add_face(corners.data(), 3);
        }
    });
    return pieces;
}

// The decimated pieces joined at their held vertices, each face with the
// removed points it stands for.
void Join(std::vector<Piece>& pieces, size_t inputVertices, Mesh& out)
{
    const OpenMesh::FPropHandleT<Points> joinedPoints = AddRemovedPoints(out);
    std::vector<int> joined(inputVertices, -1);
    for (Piece& piece : pieces) {
        OpenMesh::VPropHandleT<int> sourceHandle;
        piece.mesh.get_property_handle(sourceHandle, "kvl:source");
        const OpenMesh::FPropHandleT<Points> piecePoints = RemovedPointsOf(piece.mesh);
        for (auto face : piece.mesh.faces()) {
            std::array<OpenMesh::VertexHandle, 3> corners;
            int corner = 0;
            for (auto vertex : piece.mesh.fv_range(face)) {
                // Held vertices are neither moved nor removed, so copies from several pieces still
                // agree in position and merge through their input index.
                int& at = joined[size_t(piece.mesh.property(sourceHandle, vertex))];
                if (at < 0)
                    at = out.add_vertex(piece.mesh.point(vertex)).idx();
                if (corner < 3)
                    corners[size_t(corner)] = OpenMesh::VertexHandle(at);
                ++corner;
            }
            const OpenMesh::FaceHandle added = out.add_face(corners.data(), 3);
            // add_face returns an invalid handle for a face that would break the mesh's topology,
            // and such a handle cannot index the property.
            if (added.is_valid())
                out.property(joinedPoints, added) = std::move(piece.mesh.property(piecePoints, face));
        }
        // Frees each piece once it is copied, to limit how much is held twice.
        piece.mesh.clear();
    }
}

void DecimateWhole(Mesh& mesh, const DecimationOptions& options)
{
    AddRemovedPoints(mesh);
    if (options.holdBoundary)
        LockBoundary(mesh);
    Decimate(mesh, options, options.targetFaces, false);
    // The property is working data and is taken off before the mesh returns to the caller.
    RemoveRemovedPoints(mesh);
}

void DecimateInPieces(Mavix::IO::ModelData& model, const DecimationOptions& options)
{
    const Mesh& mesh = model.mesh;
    std::vector<Point> centres(mesh.n_faces());
    for (auto face : mesh.faces()) {
        Point sum(0, 0, 0);
        for (auto vertex : mesh.fv_range(face))
            sum += mesh.point(vertex);
        centres[size_t(face.idx())] = sum / 3.0f;
    }
    std::vector<int> order(mesh.n_faces());
    std::iota(order.begin(), order.end(), 0);
    std::vector<std::vector<int>> faces;
    Cut(centres, order.begin(), order.end(), kCutDepth, faces);
    std::vector<Piece> pieces = MakePieces(mesh, faces, options.holdBoundary);
    ParallelFor(pieces.size(), [&](size_t index) {
        Piece& piece = pieces[index];
        // The input's vertex rides along through the garbage collection.
        OpenMesh::VPropHandleT<int> sourceHandle;
        piece.mesh.add_property(sourceHandle, "kvl:source");
        for (auto vertex : piece.mesh.vertices())
            piece.mesh.property(sourceHandle, vertex) = piece.source[size_t(vertex.idx())];
        AddRemovedPoints(piece.mesh);
        // Each piece takes its share of the faces to go.
        const size_t target =
            options.targetFaces > 0
                ? std::max<size_t>(1, size_t(std::llround(double(piece.mesh.n_faces()) * double(options.targetFaces)
                                                          / double(mesh.n_faces()))))
                : 0;
        // Of 40000 faces with a target of 10000, a piece of 5000 gets 1250. The minimum of 1
        // matters because Decimate reads 0 as no target.
        Decimate(piece.mesh, options, target, true);
    });
    Mavix::IO::ModelData joined;
    Join(pieces, mesh.n_vertices(), joined.mesh);
    // Join makes new, unlocked vertices. That frees the cut lines for the last pass, but the true
    // boundary has to be locked again.
    if (options.holdBoundary)
        LockBoundary(joined.mesh);
    Decimate(joined.mesh, options, options.targetFaces, false);
    RemoveRemovedPoints(joined.mesh);
    Mavix::IO::MatchAttributeStorage(joined);
    // `mesh` refers into `model`, so the replacement has to wait until nothing reads the input any
    // more.
    model = std::move(joined);
}
} // namespace

int DecimateMesh(Mavix::IO::ModelData& model, const DecimationOptions& options)
{
    if (model.mesh.n_faces() >= kFewestCutFaces) {
        DecimateInPieces(model, options);
        return 1 << kCutDepth;
    }
    DecimateWhole(model.mesh, options);
    return 1;
}

} // namespace Kvl::Engine
