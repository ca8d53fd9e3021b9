// Z10B3: a surface through the oriented points of pair selection by screened
// Poisson reconstruction, trimmed to where the points are as the global mesh
// is (the surface made up over what no photo saw goes), so that thin parts and
// hollows survive. `--depth` bounds how fine it gets: the finest cells are no
// narrower than the points' spacing supports, since finer ones fit the noise.

#include "CloudNormals.h"
#include "DensityPly.h"
#include "EngineSteps.h"
#include "MeshFiles.h"
#include "OrientedPoints.h"
#include "PendingOutput.h"
#include "ScreenedPoisson.h"
#include "TrimmedPoisson.h"

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

namespace Kvl::Engine {
namespace {

constexpr size_t kFewestPoints = 16;
constexpr int kShallowestDepth = 1;
constexpr int kDeepestDepth = 14;
// Cells narrower than this share of the points' spacing tell nothing more.
constexpr double kFinestCellSpacings = 1.0 / 16;
// What the trimming measures in, in point spacings, when the cells are finer.
constexpr double kTrimSpacings = 1.5;

// The points with a direction, each position once: a repeated point adds
// nothing but a zero spacing.
PoissonPoints UsablePoints(const std::vector<OrientedPoint>& input)
{
    std::vector<const OrientedPoint*> usable;
    usable.reserve(input.size());
    for (const OrientedPoint& p : input)
        if (p.normal[0] != 0 || p.normal[1] != 0 || p.normal[2] != 0)
            usable.push_back(&p);
    const auto key = [](const OrientedPoint* p) { return std::tie(p->position[0], p->position[1], p->position[2]); };
    std::stable_sort(usable.begin(), usable.end(),
                     [&](const OrientedPoint* a, const OrientedPoint* b) { return key(a) < key(b); });
    usable.erase(std::unique(usable.begin(), usable.end(),
                             [&](const OrientedPoint* a, const OrientedPoint* b) { return key(a) == key(b); }),
                 usable.end());
    PoissonPoints points;
    for (const OrientedPoint* p : usable) {
        const Eigen::Vector3d position(p->position[0], p->position[1], p->position[2]);
        points.positions.push_back(position);
        points.normals.push_back(Eigen::Vector3d(p->normal[0], p->normal[1], p->normal[2]).normalized());
        points.single.push_back(position.cast<float>());
    }
    return points;
}

std::vector<float> DistancesToPoints(const Mavix::IO::QvmTriMesh& mesh, const PoissonPoints& points)
{
    std::vector<Eigen::Vector3f> vertices(mesh.n_vertices());
    for (auto vertex : mesh.vertices()) {
        const auto& p = mesh.point(vertex);
        vertices[size_t(vertex.idx())] = {p[0], p[1], p[2]};
    }
    return NearestDistances(points.single, vertices);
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
    double depthLimit = 0;
    if (!run.Arguments().Number("--depth", 8, 1, 14, depthLimit, error))
        return run.Fail(eEngineUsage, error);

    std::vector<OrientedPoint> read;
    if (!ReadOrientedPoints(input, read, error))
        return run.Fail(eEngineUnreadable, error);
    const PoissonPoints points = UsablePoints(read);
    if (points.positions.size() < kFewestPoints)
        return run.Fail(eEngineFailed, QString("too few oriented points (%1)").arg(points.positions.size()));
    Eigen::AlignedBox3d bounds;
    for (const Eigen::Vector3d& p : points.positions)
        bounds.extend(p);
    const double extent = bounds.sizes().maxCoeff();
    const double spacing = MedianPointSpacing(points.single);
    if (!(extent > 0) || !(spacing > 0))
        return run.Fail(eEngineFailed, "the points span no volume");
    const int depth = std::min(int(std::lround(depthLimit)),
                               PoissonDepth(extent, spacing, kFinestCellSpacings, kShallowestDepth, kDeepestDepth));
    const double trimUnit = std::max(PoissonCellWidth(extent, depth), kTrimSpacings * spacing);

    run.Progress(QString("screened Poisson reconstruction of %1 points, spacing %2, depth %3 (at most %4)")
                     .arg(points.positions.size())
                     .arg(spacing)
                     .arg(depth)
                     .arg(depthLimit));
    Mavix::IO::ModelData model;
    TrimmedPoissonCounts counts;
    std::string failure;
    if (!TrimmedPoissonSurface(points, depth, trimUnit, model, counts, failure))
        return run.Fail(eEngineFailed, QString::fromStdString(failure));
    Mavix::IO::MatchAttributeStorage(model);
    Mavix::IO::ComputeVertexNormals(model);
    const size_t pastTheEdge = TrimPastTheEdgeOfThePoints(model.mesh, points, spacing);
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "trimming left no surface");
    Mavix::IO::ComputeVertexNormals(model);
    run.Progress(QString("kept %1 of %2 faces after trimming by density and by the distance to the points "
                         "(%3 past the points' edge); %4 faces at complex edges left out")
                     .arg(model.mesh.n_faces())
                     .arg(counts.poissonFaces)
                     .arg(pastTheEdge)
                     .arg(counts.complexFaces));
    if (!run.Arguments().Has("--density"))
        return WriteStepMesh(run, model, output);
    return WriteWithDistances(run, model, {DistancesToPoints(model.mesh, points), spacing}, output);
}

} // namespace Kvl::Engine
