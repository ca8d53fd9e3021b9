#include "PoissonReconstruction.h"

#include "ConverterLog.h"

#include <CGAL/Eigen_solver_traits.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/facets_in_complex_2_to_triangle_mesh.h>
#include <CGAL/Implicit_surface_3.h>
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Poisson_reconstruction_function.h>
#include <CGAL/Random.h>
#include <CGAL/Search_traits_3.h>
#include <CGAL/Search_traits_adapter.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_default_triangulation_3.h>
#include <CGAL/bounding_box.h>
#include <CGAL/compute_average_spacing.h>
#include <CGAL/jet_estimate_normals.h>
#include <CGAL/make_surface_mesh.h>
#include <CGAL/mst_orient_normals.h>
#include <CGAL/property_map.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Mavix::Converter {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using FT = Kernel::FT;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using Sphere = Kernel::Sphere_3;
// A point, its normal, and its index in the scan it came from.
using Sample = std::tuple<Point, Vector, std::size_t>;
using PointMap = CGAL::Nth_of_tuple_property_map<0, Sample>;
using NormalMap = CGAL::Nth_of_tuple_property_map<1, Sample>;
using Poisson = CGAL::Poisson_reconstruction_function<Kernel>;
using SurfaceTriangulation = CGAL::Surface_mesh_default_triangulation_3;
using Complex = CGAL::Surface_mesh_complex_2_in_triangulation_3<SurfaceTriangulation>;
using ImplicitSurface = CGAL::Implicit_surface_3<Kernel, Poisson>;
using ResultMesh = CGAL::Surface_mesh<Point>;

using IndexedPointMap = CGAL::Pointer_property_map<const Point>::const_type;
using SearchTraits = CGAL::Search_traits_adapter<std::size_t, IndexedPointMap, CGAL::Search_traits_3<Kernel>>;
using NeighbourSearch = CGAL::Orthogonal_k_neighbor_search<SearchTraits>;
using SearchTree = NeighbourSearch::Tree;
using SearchDistance = NeighbourSearch::Distance;

// Neighbourhoods of the normal estimation and of the spacing measure.
constexpr unsigned kNormalNeighbours = 18;
constexpr unsigned kSpacingNeighbours = 6;
// Poisson on more points adds time, not detail, at the resolution the surface
// mesher works at; larger clouds are thinned evenly.
constexpr size_t kMaxPoints = 250000;
constexpr size_t kMinPoints = 16;
// Surface mesher criteria, in multiples of the average point spacing.
constexpr double kAngleDegrees = 20.0;
constexpr double kRadiusSpacings = 30.0;
constexpr double kDistanceSpacings = 0.375;
// Faces reaching farther than this from every point span holes in the scan.
constexpr double kTrimSpacings = 2.0;
// The spacing never falls below this share of the cloud's extent, so that the
// mesher's facet sizes, multiples of it, stay bounded.
constexpr double kMinSpacingOfExtent = 1e-4;
// Points the surface mesher starts from. With CGAL's default of 20, taken at
// random, it often meets too little of the surface to start refining at all.
constexpr int kInitialSurfacePoints = 400;
// The surface function is evaluated millions of times; the clock is read at
// every this many evaluations.
constexpr unsigned kEvaluationsPerCheck = 4096;

// Thrown from inside CGAL's loops to leave a reconstruction that must stop.
class Interrupted {
public:
    explicit Interrupted(std::string why) : m_why(std::move(why)) {}
    const std::string& why() const { return m_why; }

private:
    std::string m_why;
};

class Deadline {
public:
    explicit Deadline(const ReconstructionLimits& limits)
        : m_cancel(limits.cancel), m_end(std::chrono::steady_clock::now() + limits.timeBound)
    {}

    bool reached() const { return (m_cancel && m_cancel->load()) || std::chrono::steady_clock::now() >= m_end; }
    void check() const
    {
        if (m_cancel && m_cancel->load())
            throw Interrupted("the surface reconstruction was cancelled");
        if (std::chrono::steady_clock::now() >= m_end)
            throw Interrupted("the surface reconstruction took longer than its time bound");
    }

private:
    const std::atomic<bool>* m_cancel;
    std::chrono::steady_clock::time_point m_end;
};

// Called by the Poisson function before each point is inserted.
struct InterruptingVisitor {
    const Deadline* deadline;
    void before_insertion() const { deadline->check(); }
};

std::vector<size_t> thinnedIndices(size_t count)
{
    std::vector<size_t> kept;
    const double step = count > kMaxPoints ? double(count) / double(kMaxPoints) : 1.0;
    for (double at = 0; size_t(at) < count; at += step)
        kept.push_back(size_t(at));
    return kept;
}

bool finite(const Objects::Vector3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::vector<Sample> samplesOf(const ScanPointCloud& cloud, const std::vector<size_t>& kept)
{
    const bool withNormals = cloud.normals.size() == cloud.positions.size();
    std::vector<Sample> points;
    points.reserve(kept.size());
    for (size_t i : kept) {
        const auto& p = cloud.positions[i];
        if (!finite(p))
            continue;
        Vector normal(0, 0, 0);
        if (withNormals && finite(cloud.normals[i]))
            normal = Vector(cloud.normals[i].x, cloud.normals[i].y, cloud.normals[i].z);
        points.emplace_back(Point(p.x, p.y, p.z), normal, i);
    }
    return points;
}

// One sample per distinct position: repeated points add nothing but a zero
// spacing, on which the surface mesher would never finish.
void removeDuplicates(std::vector<Sample>& points)
{
    const auto position = [](const Sample& a, const Sample& b) { return std::get<0>(a) < std::get<0>(b); };
    std::stable_sort(points.begin(), points.end(), position);
    points.erase(std::unique(points.begin(), points.end(),
                             [](const Sample& a, const Sample& b) { return std::get<0>(a) == std::get<0>(b); }),
                 points.end());
}

double extentOf(const std::vector<Sample>& points)
{
    const auto box = CGAL::bbox_3(CGAL::make_transform_iterator_from_property_map(points.begin(), PointMap()),
                                  CGAL::make_transform_iterator_from_property_map(points.end(), PointMap()));
    return std::sqrt(CGAL::square(box.xmax() - box.xmin()) + CGAL::square(box.ymax() - box.ymin())
                     + CGAL::square(box.zmax() - box.zmin()));
}

bool hasUsableNormals(const std::vector<Sample>& points)
{
    for (const auto& p : points)
        if (std::get<1>(p).squared_length() == 0)
            return false;
    return !points.empty();
}

// Estimated normals point consistently across the surface, outward where the
// topmost point's normal points up. Points the orientation cannot reach are dropped.
void estimateNormals(std::vector<Sample>& points, const Deadline& deadline)
{
    const std::function<bool(double)> goOn = [&deadline](double) { return !deadline.reached(); };
    const auto maps = CGAL::parameters::point_map(PointMap()).normal_map(NormalMap());
    CGAL::jet_estimate_normals<CGAL::Sequential_tag>(points, kNormalNeighbours, maps.callback(goOn));
    deadline.check();
    points.erase(CGAL::mst_orient_normals(points, kNormalNeighbours, maps), points.end());
    deadline.check();
}

double averageSpacing(const std::vector<Sample>& points, const Deadline& deadline)
{
    const std::function<bool(double)> goOn = [&deadline](double) { return !deadline.reached(); };
    const double spacing = CGAL::compute_average_spacing<CGAL::Sequential_tag>(
        points, kSpacingNeighbours, CGAL::parameters::point_map(PointMap()).callback(goOn));
    deadline.check();
    return spacing;
}

bool meshSurface(const std::vector<Sample>& points, double spacing, const Deadline& deadline, ResultMesh& result,
                 std::string& error)
{
    Poisson function(points.begin(), points.end(), PointMap(), NormalMap(), InterruptingVisitor{&deadline});
    using Solver =
        CGAL::Eigen_solver_traits<Eigen::ConjugateGradient<CGAL::Eigen_sparse_symmetric_matrix<double>::EigenType>>;
    if (!function.compute_implicit_function(Solver(), InterruptingVisitor{&deadline})) {
        error = "the Poisson reconstruction found no implicit surface";
        return false;
    }
    const Point inner = function.get_inner_point();
    const Sphere bounds = function.bounding_sphere();
    const FT radius = std::sqrt(bounds.squared_radius());
    const FT searchRadius = 5.0 * radius;
    const FT dichotomyError = kDistanceSpacings * spacing / 1000.0;
    unsigned evaluations = 0;
    const auto bounded = [&function, &deadline, &evaluations](const Point& p) {
        if (++evaluations % kEvaluationsPerCheck == 0)
            deadline.check();
        return function(p);
    };
    ImplicitSurface surface(bounded, Sphere(inner, searchRadius * searchRadius), dichotomyError / searchRadius);
    CGAL::Surface_mesh_default_criteria_3<SurfaceTriangulation> criteria(kAngleDegrees, kRadiusSpacings * spacing,
                                                                         kDistanceSpacings * spacing);
    SurfaceTriangulation triangulation;
    Complex complex(triangulation);
    // The mesher's first points come from CGAL's default generator, which is
    // seeded from the clock: a fixed seed makes the same points give the same mesh.
    CGAL::get_default_random() = CGAL::Random(0);
    CGAL::make_surface_mesh(complex, surface, criteria, CGAL::Manifold_with_boundary_tag(), kInitialSurfacePoints);
    // Converting an empty complex would read past its (absent) facets.
    if (triangulation.number_of_vertices() == 0 || complex.number_of_facets() == 0) {
        error = "the Poisson reconstruction produced no surface";
        return false;
    }
    CGAL::facets_in_complex_2_to_triangle_mesh(complex, result);
    return result.number_of_faces() > 0;
}

struct VertexMatch {
    size_t point = 0; // index into the thinned cloud
    double distance = 0;
};

std::vector<VertexMatch> nearestPoints(const ResultMesh& mesh, const std::vector<Point>& cloud)
{
    SearchTree tree(boost::counting_iterator<std::size_t>(0), boost::counting_iterator<std::size_t>(cloud.size()),
                    SearchTree::Splitter(), SearchTraits(IndexedPointMap(cloud.data())));
    SearchDistance distance(IndexedPointMap(cloud.data()));
    std::vector<VertexMatch> matches(mesh.number_of_vertices());
    for (auto v : mesh.vertices()) {
        NeighbourSearch search(tree, mesh.point(v), 1, 0, true, distance);
        const auto nearest = search.begin();
        matches[size_t(v)] = {nearest->first, std::sqrt(nearest->second)};
    }
    return matches;
}

void toModel(const ResultMesh& mesh, const std::vector<VertexMatch>& matches, double trimDistance,
             const ScanPointCloud& cloud, const std::vector<Sample>& samples, IO::ModelData& out)
{
    const bool withColors = cloud.colors.size() == cloud.positions.size();
    if (withColors)
        out.mesh.request_vertex_colors();
    std::vector<IO::QvmTriMesh::VertexHandle> handles(mesh.number_of_vertices());
    std::vector<bool> kept(mesh.number_of_vertices());
    for (auto v : mesh.vertices()) {
        kept[size_t(v)] = matches[size_t(v)].distance <= trimDistance;
        if (!kept[size_t(v)])
            continue;
        const Point& p = mesh.point(v);
        handles[size_t(v)] = out.mesh.add_vertex(IO::QvmTriMesh::Point(float(p.x()), float(p.y()), float(p.z())));
        if (withColors) {
            const auto& rgb = cloud.colors[std::get<2>(samples[matches[size_t(v)].point])];
            out.mesh.set_color(handles[size_t(v)], IO::QvmTriMesh::Color(rgb[0], rgb[1], rgb[2], 255));
        }
    }
    for (auto f : mesh.faces()) {
        std::vector<IO::QvmTriMesh::VertexHandle> corners;
        for (auto v : mesh.vertices_around_face(mesh.halfedge(f))) {
            if (!kept[size_t(v)])
                break;
            corners.push_back(handles[size_t(v)]);
        }
        if (corners.size() == 3)
            out.mesh.add_face(corners);
    }
    out.mesh.delete_isolated_vertices();
    out.mesh.garbage_collection();
    out.hasColors = withColors;
    IO::MatchAttributeStorage(out);
    IO::ComputeVertexNormals(out);
}

bool reconstructWithin(const ScanPointCloud& cloud, const Deadline& deadline, IO::ModelData& out, std::string& error)
{
    std::vector<Sample> points = samplesOf(cloud, thinnedIndices(cloud.positions.size()));
    removeDuplicates(points);
    if (points.size() < kMinPoints) {
        error = "the scan project has too few distinct points to reconstruct a surface ("
                + std::to_string(points.size()) + ")";
        return false;
    }
    if (!hasUsableNormals(points)) {
        const size_t before = points.size();
        estimateNormals(points, deadline);
        // A cloud the orientation cannot cross is several patches, not one
        // surface; reconstructing a fragment of it would pass for a result.
        if (points.size() < kMinPoints || points.size() * 2 < before) {
            error = "the scan's normals could not be oriented consistently (" + std::to_string(points.size()) + " of "
                    + std::to_string(before) + " points)";
            return false;
        }
    }
    const double extent = extentOf(points);
    if (!std::isfinite(extent) || extent <= 0) {
        error = "the scan project's points span no volume";
        return false;
    }
    const double spacing = std::max(averageSpacing(points, deadline), kMinSpacingOfExtent * extent);
    logConverter(Core::eLogInfo, L"Poisson reconstruction of " + std::to_wstring(points.size()) + L" points, spacing "
                                     + std::to_wstring(spacing));
    ResultMesh mesh;
    if (!meshSurface(points, spacing, deadline, mesh, error))
        return false;
    std::vector<Point> positions;
    positions.reserve(points.size());
    for (const auto& p : points)
        positions.push_back(std::get<0>(p));
    toModel(mesh, nearestPoints(mesh, positions), kTrimSpacings * spacing, cloud, points, out);
    if (out.mesh.n_faces() == 0) {
        error = "the reconstructed surface lies entirely away from the points";
        return false;
    }
    return true;
}

} // namespace

bool PoissonReconstruction::available()
{
    return true;
}

bool PoissonReconstruction::reconstruct(const ScanPointCloud& cloud, IO::ModelData& out,
                                        const ReconstructionLimits& limits, std::string& error)
{
    try {
        return reconstructWithin(cloud, Deadline(limits), out, error);
    } catch (const Interrupted& interrupted) {
        out = IO::ModelData();
        error = interrupted.why();
        return false;
    }
}

} // namespace Mavix::Converter
