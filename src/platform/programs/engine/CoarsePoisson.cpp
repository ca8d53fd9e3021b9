// Z10B3: a closed surface through the oriented points of pair selection, by
// CGAL's Poisson reconstruction; `--depth` bounds how fine it gets.

#include "DensityPly.h"
#include "EngineSteps.h"
#include "MeshFiles.h"
#include "OrientedPoints.h"
#include "PendingOutput.h"

#include <CGAL/Eigen_solver_traits.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/IO/facets_in_complex_2_to_triangle_mesh.h>
#include <CGAL/Implicit_surface_3.h>
#include <CGAL/Orthogonal_k_neighbor_search.h>
#include <CGAL/Poisson_reconstruction_function.h>
#include <CGAL/Random.h>
#include <CGAL/Search_traits_3.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Surface_mesh_default_triangulation_3.h>
#include <CGAL/make_surface_mesh.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Kvl::Engine {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using Vector = Kernel::Vector_3;
using Sphere = Kernel::Sphere_3;
using PointWithNormal = std::pair<Point, Vector>;
using Poisson = CGAL::Poisson_reconstruction_function<Kernel>;
using SurfaceTriangulation = CGAL::Surface_mesh_default_triangulation_3;
using Complex = CGAL::Surface_mesh_complex_2_in_triangulation_3<SurfaceTriangulation>;
using ImplicitSurface = CGAL::Implicit_surface_3<Kernel, Poisson>;
using ResultMesh = CGAL::Surface_mesh<Point>;
using NeighbourSearch = CGAL::Orthogonal_k_neighbor_search<CGAL::Search_traits_3<Kernel>>;

constexpr size_t kFewestPoints = 16;
constexpr unsigned kSpacingNeighbours = 6;
// Surface mesher criteria: the angle in degrees, the sizes in point spacings.
constexpr double kAngleDegrees = 20.0;
constexpr double kRadiusSpacings = 30.0;
constexpr double kDistanceSpacings = 0.375;
// The mesher starts from this many surface points; its default of 20 often
// meets too little of the surface to refine at all.
constexpr int kInitialSurfacePoints = 400;

// The points with a direction, each position once: repeated points add
// nothing but a zero spacing, on which the surface mesher would never finish.
std::vector<PointWithNormal> UsablePoints(const std::vector<OrientedPoint>& input)
{
    std::vector<PointWithNormal> points;
    points.reserve(input.size());
    for (const OrientedPoint& p : input) {
        const Vector normal(p.normal[0], p.normal[1], p.normal[2]);
        if (normal.squared_length() > 0)
            points.emplace_back(Point(p.position[0], p.position[1], p.position[2]),
                                normal / std::sqrt(normal.squared_length()));
    }
    const auto byPosition = [](const PointWithNormal& a, const PointWithNormal& b) { return a.first < b.first; };
    const auto samePosition = [](const PointWithNormal& a, const PointWithNormal& b) { return a.first == b.first; };
    std::stable_sort(points.begin(), points.end(), byPosition);
    points.erase(std::unique(points.begin(), points.end(), samePosition), points.end());
    return points;
}

// The points' spacing: the median over the points of the mean distance to
// their nearest few neighbours, which one isolated close pair cannot shrink.
double MedianSpacing(const NeighbourSearch::Tree& tree, const std::vector<PointWithNormal>& points)
{
    std::vector<double> spacings;
    spacings.reserve(points.size());
    for (const auto& p : points) {
        NeighbourSearch search(tree, p.first, kSpacingNeighbours + 1); // the point itself comes first
        double sum = 0;
        for (const auto& found : search)
            sum += std::sqrt(found.second);
        spacings.push_back(sum / double(kSpacingNeighbours));
    }
    std::nth_element(spacings.begin(), spacings.begin() + long(spacings.size() / 2), spacings.end());
    return spacings[spacings.size() / 2];
}

double Extent(const std::vector<PointWithNormal>& points)
{
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (const auto& p : points)
        for (int axis = 0; axis < 3; ++axis)
            low[axis] = std::min(low[axis], p.first[axis]), high[axis] = std::max(high[axis], p.first[axis]);
    return std::sqrt(CGAL::square(high[0] - low[0]) + CGAL::square(high[1] - low[1]) + CGAL::square(high[2] - low[2]));
}

bool MeshSurface(const std::vector<PointWithNormal>& points, double spacing, double finest, ResultMesh& result)
{
    Poisson function(points.begin(), points.end(), CGAL::First_of_pair_property_map<PointWithNormal>(),
                     CGAL::Second_of_pair_property_map<PointWithNormal>());
    using Solver =
        CGAL::Eigen_solver_traits<Eigen::ConjugateGradient<CGAL::Eigen_sparse_symmetric_matrix<double>::EigenType>>;
    if (!function.compute_implicit_function(Solver()))
        return false;
    const Point inner = function.get_inner_point();
    const double radius = std::sqrt(function.bounding_sphere().squared_radius());
    const double searchRadius = 5.0 * radius;
    const double distanceBound = std::max(kDistanceSpacings * spacing, finest);
    ImplicitSurface surface(function, Sphere(inner, searchRadius * searchRadius),
                            distanceBound / 1000.0 / searchRadius);
    CGAL::Surface_mesh_default_criteria_3<SurfaceTriangulation> criteria(
        kAngleDegrees, std::max(kRadiusSpacings * spacing, finest), distanceBound);
    SurfaceTriangulation triangulation;
    Complex complex(triangulation);
    // The mesher's first points come from CGAL's default generator, which is
    // seeded from the clock: a fixed seed makes the same points give the same mesh.
    CGAL::get_default_random() = CGAL::Random(0);
    CGAL::make_surface_mesh(complex, surface, criteria, CGAL::Manifold_with_boundary_tag(), kInitialSurfacePoints);
    // Converting an empty complex would read past its (absent) facets.
    if (triangulation.number_of_vertices() == 0 || complex.number_of_facets() == 0)
        return false;
    CGAL::facets_in_complex_2_to_triangle_mesh(complex, result);
    return result.number_of_faces() > 0;
}

void ToModel(const ResultMesh& mesh, Mavix::IO::ModelData& out)
{
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> handles(mesh.number_of_vertices());
    for (auto v : mesh.vertices()) {
        const Point& p = mesh.point(v);
        handles[size_t(v)] = out.mesh.add_vertex({float(p.x()), float(p.y()), float(p.z())});
    }
    for (auto f : mesh.faces()) {
        std::vector<Mavix::IO::QvmTriMesh::VertexHandle> corners;
        for (auto v : mesh.vertices_around_face(mesh.halfedge(f)))
            corners.push_back(handles[size_t(v)]);
        out.mesh.add_face(corners);
    }
    out.mesh.delete_isolated_vertices();
    out.mesh.garbage_collection();
    Mavix::IO::MatchAttributeStorage(out);
    Mavix::IO::ComputeVertexNormals(out);
}

std::vector<float> DistancesToPoints(const Mavix::IO::QvmTriMesh& mesh, const NeighbourSearch::Tree& tree)
{
    std::vector<float> distances(mesh.n_vertices());
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        NeighbourSearch search(tree, Point(p[0], p[1], p[2]), 1);
        distances[size_t(vertex.idx())] = float(std::sqrt(search.begin()->second));
    }
    return distances;
}

int WriteWithDistances(const EngineRun& run, const Mavix::IO::ModelData& model, const PointDistances& distances,
                       const QString& path)
{
    PendingOutput output(path);
    QString error;
    if (!WriteDensityPly(model, distances, output.TemporaryPath(), error) || !output.Commit(error))
        return run.Fail(eEngineFailed, error);
    run.Progress(QString("wrote %1 vertices, %2 faces with their distances to the points")
                     .arg(model.mesh.n_vertices())
                     .arg(model.mesh.n_faces()));
    return eEngineSuccess;
}

} // namespace

int RunCoarsePoisson(const EngineRun& run)
{
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--in", input, exitCode) || !run.RequiredPath("--out", output, exitCode))
        return exitCode;
    double depth = 0;
    if (!run.Arguments().Number("--depth", 8, 1, 14, depth, error))
        return run.Fail(eEngineUsage, error);

    std::vector<OrientedPoint> read;
    if (!ReadOrientedPoints(input, read, error))
        return run.Fail(eEngineUnreadable, error);
    const std::vector<PointWithNormal> points = UsablePoints(read);
    if (points.size() < kFewestPoints)
        return run.Fail(eEngineFailed, QString("too few oriented points (%1)").arg(points.size()));
    std::vector<Point> positions;
    positions.reserve(points.size());
    for (const auto& p : points)
        positions.push_back(p.first);
    const NeighbourSearch::Tree tree(positions.begin(), positions.end());
    const double spacing = MedianSpacing(tree, points);
    const double extent = Extent(points);
    if (!(extent > 0) || !(spacing > 0))
        return run.Fail(eEngineFailed, "the points span no volume");

    run.Progress(QString("Poisson reconstruction of %1 points, spacing %2, depth %3")
                     .arg(points.size())
                     .arg(spacing)
                     .arg(depth));
    ResultMesh surface;
    if (!MeshSurface(points, spacing, extent / std::pow(2.0, depth), surface))
        return run.Fail(eEngineFailed, "the Poisson reconstruction found no surface");
    Mavix::IO::ModelData model;
    ToModel(surface, model);
    if (!run.Arguments().Has("--density"))
        return WriteStepMesh(run, model, output);
    return WriteWithDistances(run, model, {DistancesToPoints(model.mesh, tree), spacing}, output);
}

} // namespace Kvl::Engine
