// Z10A7: refinement of the global mesh. Tangential smoothing evens out the
// vertices without moving the surface, isotropic remeshing brings the edges
// to the length that holds the input's detail: short enough that the chord
// of its curved parts stays within a share of its own edge (the spacing the
// surface step took from the dense cloud), but not shorter than that edge for
// the detail's sake, and never longer than diagonal / 192. The subdivision level scales these: 12 is
// the standard, a lower level asks shorter edges in proportion (the ultra
// quality's "coarse" is 10, its "fine" 8). Three halvings by edge
// collapse (in pieces side by side) give the coarser levels the simplification step falls back on:
// <output>_0.ply ... <output>_3.ply.

#include "EngineSteps.h"
#include "MeshFiles.h"
#include "PendingOutput.h"
#include "PieceDecimation.h"
#include "StereoCameras.h"

#include <CGAL/Polygon_mesh_processing/bbox.h>
#include <CGAL/Polygon_mesh_processing/compute_normal.h>
#include <CGAL/Polygon_mesh_processing/detect_features.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Polygon_mesh_processing/remesh.h>
#include <CGAL/Polygon_mesh_processing/tangential_relaxation.h>
#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Kvl::Engine {
namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

constexpr int kLevels = 4;
constexpr double kEdgeTolerance = 0.1; // remeshing stops within this share of the target
constexpr int kMostPasses = 20;
constexpr int kMostSmoothing = 1000;
constexpr double kMostSubdivide = 1000;
// The standard subdivision level and the longest edge it allows, as a share
// of the diagonal.
constexpr double kStandardSubdivide = 12;
constexpr double kStandardCoarsestShare = 1.0 / 192.0;
constexpr size_t kFewestLevelFaces = 4;
// What the finest level may hold. The edge length asked for must keep within
// it; a finer detail is lengthened to fit, which keeps the remeshing's memory
// and time bounded however dense the input.
constexpr double kMostRemeshedFaces = 10e6;
constexpr double kMostDetailFaces = 4e6;
// How far a chord may leave the curved surface it stands for, as a share of
// the input's median edge.
constexpr double kChordShare = 0.25;
// The share of the surface that is as curved as the edges are sized for: the
// detailed parts (thin parts, ridges) seldom cover most of an object.
constexpr double kDetailPercentile = 0.9;

// Faces meeting at more than this are an edge of the object (a rim, a
// ridge): smoothing and remeshing keep its vertices on it, as they would
// round it off otherwise. A smooth surface at the detail edge bends far less
// from one face to the next.
constexpr double kFeatureDegrees = 30;

using FeatureMap = Surface::Property_map<Surface::Edge_index, bool>;

struct RefinementOptions {
    int smoothing = 10;
    int fewestPasses = 1;
    int mostPasses = 2;
    double subdivide = 12;
};

bool ToSurface(const Mavix::IO::QvmTriMesh& mesh, Surface& out)
{
    std::vector<Surface::Vertex_index> vertices;
    vertices.reserve(mesh.n_vertices());
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        vertices.push_back(out.add_vertex({p[0], p[1], p[2]}));
    }
    for (auto face : mesh.faces()) {
        std::vector<Surface::Vertex_index> corners;
        for (auto vertex : mesh.fv_range(face))
            corners.push_back(vertices[size_t(vertex.idx())]);
        if (out.add_face(corners) == Surface::null_face())
            return false;
    }
    return true;
}

void ToModel(const Surface& surface, Mavix::IO::ModelData& out)
{
    out = Mavix::IO::ModelData();
    std::vector<Mavix::IO::QvmTriMesh::VertexHandle> handles(surface.number_of_vertices()
                                                             + surface.number_of_removed_vertices());
    for (auto v : surface.vertices()) {
        const auto& p = surface.point(v);
        handles[size_t(v)] = out.mesh.add_vertex({float(p.x()), float(p.y()), float(p.z())});
    }
    for (auto f : surface.faces()) {
        std::vector<Mavix::IO::QvmTriMesh::VertexHandle> corners;
        for (auto v : surface.vertices_around_face(surface.halfedge(f)))
            corners.push_back(handles[size_t(v)]);
        out.mesh.add_face(corners);
    }
    Mavix::IO::MatchAttributeStorage(out);
}

double Percentile(std::vector<double>& values, double share)
{
    if (values.empty())
        return 0.0;
    const size_t at = std::min(values.size() - 1, size_t(share * double(values.size())));
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(at), values.end());
    return values[at];
}

// The edge length the input's detail needs: a chord of length e over a
// curvature k leaves the surface by k e² / 8. The curvature is taken per edge
// as the angle between its two faces over the distance of their centres.
double DetailEdge(const Surface& surface, double& medianEdge)
{
    std::vector<double> lengths, curvatures;
    lengths.reserve(surface.number_of_edges());
    curvatures.reserve(surface.number_of_edges());
    for (auto edge : surface.edges()) {
        lengths.push_back(PMP::edge_length(edge, surface));
        const auto h = surface.halfedge(edge);
        if (surface.is_border(edge))
            continue;
        const auto f = surface.face(h), g = surface.face(surface.opposite(h));
        const Kernel::Vector_3 n = PMP::compute_face_normal(f, surface), m = PMP::compute_face_normal(g, surface);
        const auto centre = [&surface](Surface::Face_index face) {
            Kernel::Vector_3 sum(0, 0, 0);
            int corners = 0;
            for (auto v : surface.vertices_around_face(surface.halfedge(face)))
                sum = sum + (surface.point(v) - CGAL::ORIGIN), ++corners;
            return sum / double(std::max(corners, 1));
        };
        const double apart = std::sqrt((centre(f) - centre(g)).squared_length());
        const double angle = std::atan2(std::sqrt(CGAL::cross_product(n, m).squared_length()), n * m);
        if (apart > 0 && std::isfinite(angle))
            curvatures.push_back(angle / apart);
    }
    medianEdge = Percentile(lengths, 0.5);
    const double curvature = Percentile(curvatures, kDetailPercentile);
    if (!(curvature > 0))
        return std::numeric_limits<double>::infinity();
    return std::max(medianEdge, std::sqrt(8.0 * kChordShare * medianEdge / curvature));
}

double MeanEdge(const Surface& surface)
{
    double sum = 0;
    for (auto edge : surface.edges())
        sum += PMP::edge_length(edge, surface);
    return surface.number_of_edges() ? sum / double(surface.number_of_edges()) : 0.0;
}

// At least the fewest passes, then more until the edges are near the target,
// never more than the most.
int Remesh(Surface& surface, double target, const RefinementOptions& options, FeatureMap features)
{
    int passes = 0;
    while (passes < options.mostPasses) {
        if (passes >= options.fewestPasses && std::abs(MeanEdge(surface) - target) <= kEdgeTolerance * target)
            break;
        PMP::isotropic_remeshing(
            faces(surface), target, surface,
            PMP::parameters::number_of_iterations(1).edge_is_constrained_map(features).protect_constraints(false));
        surface.collect_garbage();
        ++passes;
    }
    return passes;
}

// Half the faces, by quadric error, in pieces side by side.
void Halve(Mavix::IO::ModelData& model)
{
    DecimationOptions options;
    options.targetFaces = std::max<size_t>(1, model.mesh.n_faces() / 2);
    DecimateMesh(model, options);
}

QString LevelPath(const QString& output, int level)
{
    const QFileInfo info(output);
    const QString suffix = info.suffix().isEmpty() ? QString("ply") : info.suffix();
    return info.absolutePath() + "/" + info.completeBaseName() + "_" + QString::number(level) + "." + suffix;
}

bool ReadOptions(const EngineRun& run, RefinementOptions& out, QString& error)
{
    const EngineArguments& arguments = run.Arguments();
    double smoothing = 0, fewest = 0, most = 0;
    if (!arguments.Number("--smooth", 10, 0, kMostSmoothing, smoothing, error)
        || !arguments.Number("-m", 1, 0, kMostPasses, fewest, error)
        || !arguments.Number("-M", 2, 0, kMostPasses, most, error)
        || !arguments.Number("--subdivide", 12, 1, kMostSubdivide, out.subdivide, error))
        return false;
    if (fewest > most) {
        error = "option \"-m\" (the fewest remeshing passes) exceeds \"-M\" (the most)";
        return false;
    }
    out.smoothing = int(smoothing);
    out.fewestPasses = int(fewest);
    out.mostPasses = int(most);
    return true;
}

// Every level, or none: each is written in a partial folder of its own and
// only when all are there do they take their names.
int WriteLevels(const EngineRun& run, std::vector<Mavix::IO::ModelData>& levels, const QString& output)
{
    std::vector<std::unique_ptr<PendingOutput>> pending;
    for (size_t level = 0; level < levels.size(); ++level) {
        pending.push_back(std::make_unique<PendingOutput>(LevelPath(output, int(level))));
        if (const int result = WriteStepMesh(run, levels[level], pending.back()->TemporaryPath());
            result != eEngineSuccess)
            return result;
    }
    QString error;
    for (size_t level = 0; level < pending.size(); ++level) {
        if (!pending[level]->Commit(error)) {
            for (size_t written = 0; written < level; ++written)
                QFile::remove(pending[written]->Target());
            return run.Fail(eEngineFailed, error);
        }
    }
    return eEngineSuccess;
}

} // namespace

int RunRefinement(const EngineRun& run)
{
    QString input, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--input", input, exitCode) || !run.RequiredPath("--output", output, exitCode))
        return exitCode;
    RefinementOptions options;
    if (!ReadOptions(run, options, error))
        return run.Fail(eEngineUsage, error);
    if (!CheckOutputFolder(output, error))
        return run.Fail(eEngineFailed, error);

    Mavix::IO::ModelData model;
    if (const int read = ReadStepMesh(run, input, model); read != eEngineSuccess)
        return read;
    Surface surface;
    if (model.mesh.n_faces() == 0 || !ToSurface(model.mesh, surface))
        return run.Fail(eEngineFailed, "the input has no faces or is not a manifold triangle mesh");

    const CGAL::Bbox_3 box = PMP::bbox(surface);
    const double diagonal = std::sqrt(CGAL::square(box.xmax() - box.xmin()) + CGAL::square(box.ymax() - box.ymin())
                                      + CGAL::square(box.zmax() - box.zmin()));
    const double scale = options.subdivide / kStandardSubdivide;
    const double coarsest = diagonal * kStandardCoarsestShare * scale;
    if (!(coarsest > 0))
        return run.Fail(eEngineFailed, "the input spans no volume");
    // Equilateral faces of the target edge: checked before remeshing makes them.
    const double area = PMP::area(surface);
    const double faceArea = std::sqrt(3.0) / 4.0;
    const double expectedFaces = area / (faceArea * coarsest * coarsest);
    if (!(expectedFaces <= kMostRemeshedFaces))
        return run.Fail(eEngineFailed, QString("edges of %1 would make about %2 faces, more than %3")
                                           .arg(coarsest)
                                           .arg(expectedFaces, 0, 'g', 3)
                                           .arg(kMostRemeshedFaces, 0, 'g', 3));
    double medianEdge = 0;
    const double standardDetail = DetailEdge(surface, medianEdge);
    // A finer level sizes the detailed parts finer too; a coarser one only
    // allows longer edges where the surface has no detail to keep.
    const double detail = std::max(medianEdge, std::min(scale, 1.0) * standardDetail);
    double target = std::min(coarsest, detail);
    if (target < coarsest && area / (faceArea * target * target) > kMostDetailFaces) {
        target = std::min(coarsest, std::sqrt(area / (faceArea * kMostDetailFaces)));
        run.Progress(
            QString("edges lengthened to %1 to keep at most %2 faces").arg(target).arg(kMostDetailFaces, 0, 'g', 3));
    }
    run.Progress(QString("input: %1 faces, median edge %2; the detail asks edges of %3, at most %4")
                     .arg(surface.number_of_faces())
                     .arg(medianEdge)
                     .arg(detail)
                     .arg(coarsest));
    FeatureMap features = surface.add_property_map<Surface::Edge_index, bool>("e:feature", false).first;
    PMP::detect_sharp_edges(surface, kFeatureDegrees, features);
    if (options.smoothing > 0)
        PMP::tangential_relaxation(
            surface,
            PMP::parameters::number_of_iterations(unsigned(options.smoothing)).edge_is_constrained_map(features));
    const int passes = Remesh(surface, target, options, features);
    run.Progress(QString("%1 smoothing iterations, %2 remeshing passes to edges of %3: %4 faces")
                     .arg(options.smoothing)
                     .arg(passes)
                     .arg(target)
                     .arg(surface.number_of_faces()));

    std::vector<Mavix::IO::ModelData> levels(kLevels);
    ToModel(surface, levels[0]);
    for (int level = 0; level < kLevels; ++level) {
        Mavix::IO::ModelData& model = levels[size_t(level)];
        if (level > 0) {
            model = levels[size_t(level) - 1];
            Halve(model);
        }
        if (model.mesh.n_faces() < kFewestLevelFaces)
            return run.Fail(eEngineFailed,
                            QString("level %1 keeps too few faces (%2)").arg(level).arg(model.mesh.n_faces()));
    }
    return WriteLevels(run, levels, output);
}

} // namespace Kvl::Engine
