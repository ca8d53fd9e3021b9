/*
 * Builds a triangle mesh from oriented points by screened Poisson reconstruction and cuts away the
 * surface that no points support. The cut comes in two passes: the first, during the build, judges
 * vertices by distance and density; the second works on a finished mesh and looks at which side of
 * a vertex its nearby points lie. The second pass reads vertex normals, which the first does not
 * set, so they have to be computed in between. Both measure distance against the single-precision
 * copy of the points, in units the caller passes in.
 */
#include "TrimmedPoisson.h"

#include "CloudNormals.h"
#include "ParallelFor.h"
#include "ScreenedPoisson.h"

#include <algorithm>
#include <cmath>
#include <nanoflann.hpp>

namespace Kvl::Engine {
namespace {

// The share of the densities below which a vertex off the points goes, and how
// far off the points (in trimming units) any vertex may lie.
constexpr double kTrimDensityShare = 0.02;
constexpr double kTrimUnits = 2.0;
// The octree's cube is this much larger than the points' bounding box.
constexpr double kCubeScale = 1.1;
constexpr size_t kSpacingNeighbours = 6;
// Past the points' edge: this far from the nearest point (in spacings), with the
// mean of the unit directions to the nearest few points within the radius
// (in spacings) longer than the share.
constexpr double kEdgeOffSpacings = 0.4;
constexpr size_t kEdgeNeighbours = 24;
constexpr double kEdgeRadiusSpacings = 3.0;
// Directions spread evenly round a full circle average to length 0, over a half circle to about
// 0.64, so a vertex on a straight edge's outer side exceeds this share.
constexpr double kOneSidedShare = 0.55;

// Lets nanoflann read the points in place; the vector must outlive the tree.
struct PointSource {
    const std::vector<Eigen::Vector3f>* points;
    size_t kdtree_get_point_count() const { return points->size(); }
    float kdtree_get_pt(size_t index, size_t axis) const { return (*points)[index][int(axis)]; }
    template<class Box>
    bool kdtree_get_bbox(Box&) const
    {
        // False makes nanoflann compute the bounding box itself.
        return false;
    }
};
using PointTree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, PointSource>, PointSource, 3, uint32_t>;

bool PastTheEdge(const PointTree& tree, const std::vector<Eigen::Vector3f>& points, const Eigen::Vector3f& vertex,
                 const Eigen::Vector3f& normal, double spacing)
{
    uint32_t found[kEdgeNeighbours];
    float squared[kEdgeNeighbours];
    const size_t count = tree.knnSearch(vertex.data(), kEdgeNeighbours, found, squared);
    // The squared distances come back in ascending order, so the first is the nearest point, and
    // the loop below can stop at the first one outside the radius.
    if (count == 0 || double(std::sqrt(squared[0])) < kEdgeOffSpacings * spacing)
        return false;
    Eigen::Vector3f sum = Eigen::Vector3f::Zero();
    size_t near = 0;
    for (size_t i = 0; i < count && double(std::sqrt(squared[i])) <= kEdgeRadiusSpacings * spacing; ++i) {
        Eigen::Vector3f along = points[found[i]] - vertex;
        // Dropping the part along the normal leaves the direction within the tangent plane, so
        // points above or below the vertex do not count as a side.
        along -= normal * along.dot(normal);
        if (along.norm() > 0) {
            sum += along.normalized();
            ++near;
        }
    }
    // With 10 points near, a sum longer than 5.5 means one-sided. No usable direction at all also
    // counts as past the edge.
    return near == 0 || double(sum.norm()) > kOneSidedShare * double(near);
}

std::vector<bool> KeptVertices(const PoissonMesh& surface, const PoissonPoints& points, double unit)
{
    std::vector<double> sorted = surface.density;
    // For 1000 vertices this is index 20, so the 20 lowest densities fall below the threshold,
    // barring ties.
    const size_t at = std::min(sorted.size() - 1, size_t(kTrimDensityShare * double(sorted.size())));
    std::nth_element(sorted.begin(), sorted.begin() + long(at), sorted.end());
    const double lowest = sorted[at];
    std::vector<Eigen::Vector3f> vertices;
    vertices.reserve(surface.vertices.size());
    for (const Eigen::Vector3d& v : surface.vertices)
        vertices.push_back(v.cast<float>());
    const std::vector<float> distances = NearestDistances(points.single, vertices);
    std::vector<bool> kept(vertices.size());
    // Up to one unit away a vertex stays whatever its density, between one and two units only if
    // its density reaches the threshold, and beyond two units it goes.
    for (size_t i = 0; i < kept.size(); ++i)
        kept[i] =
            double(distances[i]) <= kTrimUnits * unit && (surface.density[i] >= lowest || double(distances[i]) <= unit);
    return kept;
}

} // namespace

double MedianPointSpacing(const std::vector<Eigen::Vector3f>& points)
{
    std::vector<float> spacings = MeanNeighbourDistances(points, kSpacingNeighbours);
    if (spacings.empty())
        return 0;
    // For an even count this takes the upper of the two middle values.
    std::nth_element(spacings.begin(), spacings.begin() + long(spacings.size() / 2), spacings.end());
    return double(spacings[spacings.size() / 2]);
}

size_t TrimPastTheEdgeOfThePoints(Mavix::IO::QvmTriMesh& mesh, const PoissonPoints& points, double spacing)
{
    // Written as a negation so that a NaN spacing also leaves the mesh alone.
    if (points.single.empty() || !(spacing > 0))
        return 0;
    const PointSource source{&points.single};
    const PointTree tree(3, source);
    // Chars rather than bools: std::vector<bool> packs bits, and parallel writes to neighbouring
    // elements would race.
    std::vector<char> past(mesh.n_vertices(), 0);
    ParallelFor(mesh.n_vertices(), [&](size_t index) {
        const auto vertex = mesh.vertex_handle(int(index));
        const auto& p = mesh.point(vertex);
        const auto& n = mesh.normal(vertex);
        const Eigen::Vector3f normal = Eigen::Vector3f(n[0], n[1], n[2]).normalized();
        past[index] = normal.allFinite() && PastTheEdge(tree, points.single, {p[0], p[1], p[2]}, normal, spacing);
    });
    size_t removed = 0;
    for (auto face : mesh.faces()) {
        for (auto vertex : mesh.fv_range(face)) {
            if (past[size_t(vertex.idx())]) {
                mesh.delete_face(face, true);
                ++removed;
                break;
            }
        }
    }
    // Deletion only marks elements, so vertex indices match `past` until this point compacts the
    // mesh.
    mesh.garbage_collection();
    return removed;
}

double PoissonCellWidth(double extent, int depth)
{
    // An extent of 10 at depth 8 gives 11 / 256, about 0.043.
    return kCubeScale * extent / std::pow(2.0, depth);
}

bool TrimmedPoissonSurface(const PoissonPoints& points, int depth, double trimUnit, Mavix::IO::ModelData& out,
                           TrimmedPoissonCounts& counts, std::string& error)
{
    PoissonMesh surface;
    if (!ScreenedPoisson(points.positions, points.normals, depth, surface, error))
        return false;
    const std::vector<bool> kept = KeptVertices(surface, points, trimUnit);
    Mavix::IO::QvmTriMesh& mesh = out.mesh;
    // Handles of trimmed vertices stay invalid; the face loop must skip them.
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> handles(surface.vertices.size());
    for (size_t i = 0; i < surface.vertices.size(); ++i)
        if (kept[i])
            handles[i] = mesh.add_vertex(
                {float(surface.vertices[i].x()), float(surface.vertices[i].y()), float(surface.vertices[i].z())});
    counts = {surface.faces.size(), 0};
    // Quietly: the count is reported.
    omerr().disable();
    for (const std::array<int, 3>& face : surface.faces) {
        // A negative index turns into a huge size_t and fails the bounds check below.
        const auto a = size_t(face[0]), b = size_t(face[1]), c = size_t(face[2]);
        if (a < kept.size() && b < kept.size() && c < kept.size() && kept[a] && kept[b] && kept[c])
            counts.complexFaces += mesh.add_face(handles[a], handles[b], handles[c]).is_valid() ? 0 : 1;
    }
    omerr().enable();
    // Vertices that were kept but lost all their faces would otherwise remain as loose points.
    for (auto vertex : mesh.vertices())
        if (mesh.is_isolated(vertex))
            mesh.delete_vertex(vertex, false);
    mesh.garbage_collection();
    if (mesh.n_faces() == 0) {
        error = "trimming left no surface";
        return false;
    }
    return true;
}

} // namespace Kvl::Engine
