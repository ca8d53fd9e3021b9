// Z10A6: the global mesh. Screened Poisson reconstruction of the dense cloud
// at a depth whose finest cells follow the points' spacing, so that thin parts
// and hollows survive; trimmed by density and by the distance to the cloud
// (the surface made up to close the unseen goes), clipped to the box, and each
// vertex gets the list of cameras that see it unobstructed. The cameras come
// from the ".cams" file beside the box.

#include "CloudNormals.h"
#include "CreaseSharpening.h"
#include "EngineSteps.h"
#include "MeshComponents.h"
#include "MeshFiles.h"
#include "OcclusionRays.h"
#include "ParallelFor.h"
#include "PendingOutput.h"
#include "ScreenedPoisson.h"
#include "SparsePoints.h"
#include "StereoCameras.h"
#include "TrimmedPoisson.h"

#include <Eigen/Geometry>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <string>

namespace Kvl::Engine {
namespace {

constexpr size_t kFewestPoints = 16;
constexpr int kShallowestDepth = 6;
constexpr int kDeepestDepth = 11;
// The finest cells are this many point spacings wide: finer fits the noise.
constexpr double kCellSpacings = 1.5;
// Cameras that see a vertex at a grazing angle tell nothing about it.
constexpr double kSmallestViewCosine = 0.05;
// Rays start this share of the mean edge off the surface, clear of its own faces.
constexpr double kRayStartEdges = 0.1;

PoissonPoints Oriented(const std::vector<SparsePoint>& points)
{
    PoissonPoints cloud;
    for (const SparsePoint& p : points) {
        const Eigen::Vector3d normal(p.normal[0], p.normal[1], p.normal[2]);
        if (!(normal.norm() > 0))
            continue;
        cloud.positions.emplace_back(p.position[0], p.position[1], p.position[2]);
        cloud.normals.push_back(normal.normalized());
        cloud.single.emplace_back(p.position[0], p.position[1], p.position[2]);
    }
    return cloud;
}

// The screened Poisson surface through the points, trimmed to where they are.
int PoissonSurface(const EngineRun& run, const PoissonPoints& cloud, Mavix::IO::ModelData& out, double& cell)
{
    Eigen::AlignedBox3d bounds;
    for (const Eigen::Vector3d& p : cloud.positions)
        bounds.extend(p);
    const double extent = bounds.sizes().maxCoeff();
    const double spacing = MedianPointSpacing(cloud.single);
    const int depth = PoissonDepth(extent, spacing, kCellSpacings, kShallowestDepth, kDeepestDepth);
    run.Progress(QString("screened Poisson reconstruction of %1 points, spacing %2, depth %3")
                     .arg(cloud.positions.size())
                     .arg(spacing)
                     .arg(depth));
    TrimmedPoissonCounts counts;
    std::string error;
    cell = PoissonCellWidth(extent, depth);
    if (!TrimmedPoissonSurface(cloud, depth, cell, out, counts, error))
        return run.Fail(eEngineFailed, QString::fromStdString(error));
    run.Progress(QString("kept %1 of %2 faces after trimming by density and by the distance to the points; "
                         "%3 faces at complex edges left out")
                     .arg(out.mesh.n_faces())
                     .arg(counts.poissonFaces)
                     .arg(counts.complexFaces));
    return eEngineSuccess;
}

Eigen::Vector3d ToEigen(const Mavix::IO::QvmTriMesh::Point& p)
{
    return {double(p[0]), double(p[1]), double(p[2])};
}

// Drops the faces whose middle lies outside the box, then the vertices left alone.
// A piece of the surface apart from the largest with fewer than this share of
// the faces is a stray blob.
constexpr double kStrayPieceShare = 0.01;

size_t ClipToBox(Mavix::IO::QvmTriMesh& mesh, const Box& box)
{
    size_t removed = 0;
    for (auto face : mesh.faces()) {
        Eigen::Vector3d middle = Eigen::Vector3d::Zero();
        for (auto vertex : mesh.fv_range(face))
            middle += ToEigen(mesh.point(vertex)) / 3.0;
        if (!box.Contains(middle)) {
            mesh.delete_face(face, true);
            ++removed;
        }
    }
    mesh.garbage_collection();
    return removed;
}

// Per vertex, the cameras it faces, falls into the frame of and reaches by a
// ray that no face blocks; empty lists when the ray caster cannot start.
// Per vertex, the cameras that see it; false when the rays cannot be cast (an
// empty list for every vertex would read as a surface no camera sees).
bool Visibility(const Mavix::IO::QvmTriMesh& mesh, const std::vector<StereoCamera>& cameras,
                std::vector<std::vector<int>>& visible)
{
    visible.assign(mesh.n_vertices(), {});
    OcclusionRays rays;
    if (!rays.Build(mesh))
        return false;
    const double clearance = kRayStartEdges * MeanEdgeLength(mesh);
    ParallelFor(mesh.n_vertices(), [&](size_t index) {
        const auto vertex = mesh.vertex_handle(int(index));
        const Eigen::Vector3d position = ToEigen(mesh.point(vertex));
        const Eigen::Vector3d normal = ToEigen(mesh.normal(vertex)).normalized();
        for (const StereoCamera& camera : cameras) {
            const Eigen::Vector3d direction = (camera.centre - position).normalized();
            if (!(normal.dot(direction) > kSmallestViewCosine) || !camera.Sees(position))
                continue;
            if (rays.Visible({position.x(), position.y(), position.z()},
                             {camera.centre.x(), camera.centre.y(), camera.centre.z()}, clearance))
                visible[index].push_back(camera.id);
        }
    });
    return true;
}

std::vector<SparsePoint> VisibilityRecords(const Mavix::IO::QvmTriMesh& mesh,
                                           const std::vector<std::vector<int>>& visible)
{
    std::vector<SparsePoint> records(mesh.n_vertices());
    for (auto vertex : mesh.vertices()) {
        SparsePoint& record = records[size_t(vertex.idx())];
        const auto& p = mesh.point(vertex);
        const auto& n = mesh.normal(vertex);
        record.position = {p[0], p[1], p[2]};
        record.normal = {n[0], n[1], n[2]};
        record.images = visible[size_t(vertex.idx())];
    }
    return records;
}

} // namespace

int RunGlobalMesh(const EngineRun& run)
{
    QString input, bboxPath, output, visibPath, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--input", input, exitCode) || !run.RequiredPath("--bbox", bboxPath, exitCode)
        || !run.RequiredPath("--output", output, exitCode) || !run.RequiredPath("--visib", visibPath, exitCode))
        return exitCode;
    double sampling = 0;
    if (!run.Arguments().Number("--sampling", 2, 1, 16, sampling, error))
        return run.Fail(eEngineUsage, error);
    if (!CheckOutputFolder(output, error) || !CheckOutputFolder(visibPath, error))
        return run.Fail(eEngineFailed, error);

    std::vector<SparsePoint> dense;
    std::vector<StereoCamera> cameras;
    Box box;
    const QString camerasPath = QFileInfo(bboxPath).absolutePath() + "/pkfile.cams";
    if (!ReadSparsePoints(input, dense, error) || !ReadBoxFile(bboxPath, box, error)
        || !ReadStereoCameras(camerasPath, cameras, error))
        return run.Fail(eEngineUnreadable, error);
    const PoissonPoints points = Oriented(dense);
    if (points.positions.size() < kFewestPoints)
        return run.Fail(eEngineFailed,
                        QString("too few oriented points in \"%1\" (%2)").arg(input).arg(points.positions.size()));

    Mavix::IO::ModelData model;
    double cell = 0;
    if (const int result = PoissonSurface(run, points, model, cell); result != eEngineSuccess)
        return result;
    const size_t clipped = ClipToBox(model.mesh, box);
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "no face of the surface lies inside the box");
    // Depths that agree by chance, on a highlight or a repeated pattern, fuse
    // into blobs apart from the object; what is of the object is one surface
    // or pieces of a size of their own.
    if (const size_t stray = RemoveStrayPieces(model.mesh, kStrayPieceShare))
        run.Progress(
            QString("left out %1 stray pieces of under %2 % of the faces each").arg(stray).arg(100 * kStrayPieceShare));
    // The cells round the object's edges; the refinement then holds them as
    // edges.
    if (const size_t sharpened = SharpenCreases(model.mesh, CreaseOptionsForCell(cell)))
        run.Progress(QString("moved %1 vertices back onto the creases the cells rounded").arg(sharpened));
    Mavix::IO::ComputeVertexNormals(model);
    run.Progress(QString("clipped %1 faces outside the box; rays from %2 vertices to %3 cameras")
                     .arg(clipped)
                     .arg(model.mesh.n_vertices())
                     .arg(cameras.size()));

    std::vector<std::vector<int>> visible;
    if (!Visibility(model.mesh, cameras, visible))
        return run.Fail(eEngineFailed, "the visibility rays could not be set up on the surface");
    PendingOutput visib(visibPath);
    if (!WriteSparsePoints(visib.TemporaryPath(), VisibilityRecords(model.mesh, visible), error))
        return run.Fail(eEngineFailed, error);
    PendingOutput global(output);
    if (const int result = WriteStepMesh(run, model, global.TemporaryPath()); result != eEngineSuccess)
        return result;
    if (!global.Commit(error))
        return run.Fail(eEngineFailed, error);
    // Both or neither.
    if (!visib.Commit(error)) {
        QFile::remove(output);
        return run.Fail(eEngineFailed, error);
    }
    return eEngineSuccess;
}

} // namespace Kvl::Engine
