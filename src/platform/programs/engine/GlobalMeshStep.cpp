// Z10A6: the global mesh. The dense cloud goes through the coarse Poisson
// step and the trimming step (faces farther than two point spacings from the
// cloud go), the rest is clipped to the box, and each vertex gets the list of
// cameras that see it unobstructed. The cameras come from the ".cams" file
// beside the box.

#include "EngineRoles.h"
#include "EngineSteps.h"
#include "MeshFiles.h"
#include "OrientedPoints.h"
#include "ParallelFor.h"
#include "PendingOutput.h"
#include "SparsePoints.h"
#include "StereoCameras.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/AABB_triangle_primitive.h>
#include <CGAL/Simple_cartesian.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace Kvl::Engine {
namespace {

using Kernel = CGAL::Simple_cartesian<double>;
using Triangle = Kernel::Triangle_3;
using Triangles = std::vector<Triangle>;
using Primitive = CGAL::AABB_triangle_primitive<Kernel, Triangles::const_iterator>;
using TriangleTree = CGAL::AABB_tree<CGAL::AABB_traits<Kernel, Primitive>>;

constexpr size_t kFewestPoints = 16;
constexpr int kShallowestDepth = 6;
constexpr int kDeepestDepth = 10;
// Trimming keeps faces within (11 - trim) point spacings of the cloud.
constexpr int kTrimToTwoSpacings = 9;
// Cameras that see a vertex at a grazing angle tell nothing about it.
constexpr double kSmallestViewCosine = 0.05;
// Rays start this share of the mean edge off the surface, clear of its own faces.
constexpr double kRayStartEdges = 0.1;

// Octree depth from the point count: a surface of n samples needs about
// log4(n) levels to resolve them.
int DepthFor(size_t points)
{
    const int depth = int(std::ceil(std::log(double(points)) / std::log(4.0)));
    return std::clamp(depth, kShallowestDepth, kDeepestDepth);
}

std::vector<OrientedPoint> Oriented(const std::vector<SparsePoint>& points)
{
    std::vector<OrientedPoint> oriented;
    for (const SparsePoint& p : points)
        if (p.normal[0] != 0 || p.normal[1] != 0 || p.normal[2] != 0)
            oriented.push_back({{p.position[0], p.position[1], p.position[2]},
                                {p.normal[0], p.normal[1], p.normal[2]},
                                float(p.images.size())});
    return oriented;
}

// Runs another step of this program on files in the scratch folder.
int RunInner(const EngineRun& run, RoleFunction step, const QStringList& arguments)
{
    EngineArguments parsed;
    QString error;
    const std::vector<OptionSpec> options = {
        {"--in", true}, {"--out", true}, {"--depth", true}, {"--density", false}, {"--trim", true}};
    if (!parsed.Parse(arguments, options, 0, error))
        return run.Fail(eEngineUsage, error);
    return step(EngineRun(run.Program(), parsed));
}

// The coarse surface through the points, trimmed to where they are.
int PoissonSurface(const EngineRun& run, const std::vector<OrientedPoint>& points, Mavix::IO::ModelData& out)
{
    ScratchFolder scratch("kvl-global-mesh");
    if (!scratch.IsValid())
        return run.Fail(eEngineFailed, "cannot make a scratch folder");
    const QString dump = scratch.Path() + "/dense.bnpts", coarse = scratch.Path() + "/coarse.ply",
                  trimmed = scratch.Path() + "/trimmed.ply";
    QString error;
    if (!WriteOrientedPoints(dump, points, error))
        return run.Fail(eEngineFailed, error);
    const int depth = DepthFor(points.size());
    if (const int result = RunInner(run, RunCoarsePoisson,
                                    {"--in", dump, "--out", coarse, "--depth", QString::number(depth), "--density"});
        result != eEngineSuccess)
        return result;
    if (const int result = RunInner(run, RunTrimming,
                                    {"--in", coarse, "--out", trimmed, "--trim", QString::number(kTrimToTwoSpacings)});
        result != eEngineSuccess)
        return result;
    return ReadStepMesh(run, trimmed, out, eEngineFailed);
}

Eigen::Vector3d ToEigen(const Mavix::IO::QvmTriMesh::Point& p)
{
    return {double(p[0]), double(p[1]), double(p[2])};
}

// Drops the faces whose middle lies outside the box, then the vertices left alone.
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

Triangles TrianglesOf(const Mavix::IO::QvmTriMesh& mesh)
{
    Triangles triangles;
    triangles.reserve(mesh.n_faces());
    for (auto face : mesh.faces()) {
        Kernel::Point_3 corners[3];
        int i = 0;
        for (auto vertex : mesh.fv_range(face)) {
            const auto& p = mesh.point(vertex);
            corners[i++] = {p[0], p[1], p[2]};
        }
        triangles.emplace_back(corners[0], corners[1], corners[2]);
    }
    return triangles;
}

// Per vertex, the cameras it faces, falls into the frame of and reaches by a
// ray that no face blocks.
std::vector<std::vector<int>> Visibility(const Mavix::IO::QvmTriMesh& mesh, const std::vector<StereoCamera>& cameras)
{
    const Triangles triangles = TrianglesOf(mesh);
    TriangleTree tree(triangles.begin(), triangles.end());
    tree.build();
    const double offset = kRayStartEdges * MeanEdgeLength(mesh);
    std::vector<std::vector<int>> visible(mesh.n_vertices());
    ParallelFor(mesh.n_vertices(), [&](size_t index) {
        const auto vertex = mesh.vertex_handle(int(index));
        const Eigen::Vector3d position = ToEigen(mesh.point(vertex));
        const Eigen::Vector3d normal = ToEigen(mesh.normal(vertex)).normalized();
        for (const StereoCamera& camera : cameras) {
            const Eigen::Vector3d direction = (camera.centre - position).normalized();
            if (!(normal.dot(direction) > kSmallestViewCosine) || !camera.Sees(position))
                continue;
            const Eigen::Vector3d start = position + direction * offset;
            const Kernel::Segment_3 ray({start.x(), start.y(), start.z()},
                                        {camera.centre.x(), camera.centre.y(), camera.centre.z()});
            if (!tree.do_intersect(ray))
                visible[index].push_back(camera.id);
        }
    });
    return visible;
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
    const std::vector<OrientedPoint> points = Oriented(dense);
    if (points.size() < kFewestPoints)
        return run.Fail(eEngineFailed, QString("too few oriented points in \"%1\" (%2)").arg(input).arg(points.size()));

    Mavix::IO::ModelData model;
    if (const int result = PoissonSurface(run, points, model); result != eEngineSuccess)
        return result;
    const size_t clipped = ClipToBox(model.mesh, box);
    if (model.mesh.n_faces() == 0)
        return run.Fail(eEngineFailed, "no face of the surface lies inside the box");
    Mavix::IO::ComputeVertexNormals(model);
    run.Progress(QString("clipped %1 faces outside the box; rays from %2 vertices to %3 cameras")
                     .arg(clipped)
                     .arg(model.mesh.n_vertices())
                     .arg(cameras.size()));

    PendingOutput visib(visibPath);
    if (!WriteSparsePoints(visib.TemporaryPath(), VisibilityRecords(model.mesh, Visibility(model.mesh, cameras)),
                           error))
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
