// Z10A2 and Z10B2: the stitch result cut down to the cameras and the best
// points (longest tracks first, then the smallest reprojection error), as
// pkfile.cams and pkfile.ply.

#include "EngineSteps.h"
#include "PendingOutput.h"
#include "PointMeasurements.h"
#include "PointNormals.h"
#include "SceneDescription.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>

namespace Kvl::Engine {
namespace {

constexpr double kDefaultPoints = 10000;

using Vec3 = std::array<double, 3>;

// Photo paths relative to the stitch file's folder become absolute, so that
// later steps find the photos from any working folder.
void ResolvePhotoPaths(StitchScene& scene, const QString& stitchFile)
{
    const QDir folder = QFileInfo(stitchFile).absoluteDir();
    for (StitchImage& image : scene.images) {
        const QString path = NormalisedPath(image.path);
        image.path = QDir::isAbsolutePath(path) ? path : QDir::cleanPath(folder.absoluteFilePath(path));
    }
}

// The best points, spread over the object: the points are ranked within cells
// of a grid with about `count` cells over a surface, and every cell's best
// point comes before any cell's second best. Without the spreading, the longest
// tracks would all come from the region most photos share.
std::vector<size_t> BestPoints(const std::vector<StitchPoint>& points, size_t count)
{
    std::vector<size_t> ranked(points.size());
    for (size_t i = 0; i < ranked.size(); ++i)
        ranked[i] = i;
    std::stable_sort(ranked.begin(), ranked.end(), [&points](size_t i, size_t j) {
        const StitchPoint &a = points[i], &b = points[j];
        if (a.images.size() != b.images.size())
            return a.images.size() > b.images.size();
        return a.error < b.error;
    });
    if (points.size() <= count)
        return ranked;
    Vec3 low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
    for (const StitchPoint& point : points)
        for (size_t axis = 0; axis < 3; ++axis)
            low[axis] = std::min(low[axis], point.position[axis]),
            high[axis] = std::max(high[axis], point.position[axis]);
    double diagonal = 0;
    for (size_t axis = 0; axis < 3; ++axis)
        diagonal += (high[axis] - low[axis]) * (high[axis] - low[axis]);
    // A surface crosses more cells than its area holds: with more occupied cells
    // than points to keep, only the cells of the longest tracks would be served.
    // The cells grow until every occupied one keeps a point.
    double cell = std::max(std::sqrt(diagonal) / std::sqrt(double(count)), 1e-12);
    std::map<std::array<long long, 3>, size_t> taken;
    std::vector<std::pair<size_t, size_t>> order; // (rank in its cell, quality order)
    order.reserve(points.size());
    for (int attempt = 0; attempt < 200; ++attempt, cell *= 1.05) {
        taken.clear();
        order.clear();
        for (size_t i = 0; i < ranked.size(); ++i) {
            std::array<long long, 3> key{};
            for (size_t axis = 0; axis < 3; ++axis)
                key[axis] = (long long)std::floor((points[ranked[i]].position[axis] - low[axis]) / cell);
            order.push_back({taken[key]++, i});
        }
        if (taken.size() <= count)
            break;
    }
    std::sort(order.begin(), order.end());
    std::vector<size_t> best;
    best.reserve(count);
    for (size_t i = 0; i < count; ++i)
        best.push_back(ranked[order[i].second]);
    return best;
}

// The measurements beside a stitch result, when it has them: without them (a
// prepared pose) the adjustment takes each point as found where it projects.
bool ReadStitchMeasurements(const QString& stitchFile, size_t pointCount, PointMeasurements& out, QString& error)
{
    out.clear();
    const QString path = MeasurementsPath(stitchFile);
    if (!QFileInfo::exists(path))
        return true;
    return ReadMeasurements(path, pointCount, out, error);
}

// A point's normal starts as the direction to the mean centre of the
// registered photos that see it, the hint for the surface's direction.
SparsePoint ToSparsePoint(const StitchPoint& point, const std::map<int, Vec3>& centres)
{
    SparsePoint sparse;
    Vec3 towards{0, 0, 0};
    for (size_t axis = 0; axis < 3; ++axis)
        sparse.position[axis] = float(point.position[axis]);
    for (size_t axis = 0; axis < 3; ++axis)
        sparse.colour[axis] = std::clamp(point.colour[axis], 0, 255);
    for (int image : point.images) {
        const auto found = centres.find(image);
        if (found == centres.end())
            continue;
        sparse.images.push_back(image);
        for (size_t axis = 0; axis < 3; ++axis)
            towards[axis] += found->second[axis] - point.position[axis];
    }
    const double length = std::sqrt(towards[0] * towards[0] + towards[1] * towards[1] + towards[2] * towards[2]);
    if (length > 0)
        for (size_t axis = 0; axis < 3; ++axis)
            sparse.normal[axis] = float(towards[axis] / length);
    return sparse;
}

// The scene of a stitch result; a scene description alone (a package's
// cameras) gives the cameras and photos without points.
bool ReadScene(const QString& stitchFile, const QString& description, StitchScene& scene, QString& error)
{
    if (description.isEmpty() || QFileInfo::exists(stitchFile))
        return ReadStitchFile(stitchFile, scene, error);
    return ReadSceneDescription(description, scene, error);
}

int Decimate(const EngineRun& run, const QString& stitchFile, const QString& outputPrefix,
             const QString& description = QString())
{
    double count = 0;
    QString error;
    if (!run.Arguments().Number("--decimate", kDefaultPoints, 1, 1e7, count, error))
        return run.Fail(eEngineUsage, error);
    StitchScene scene;
    if (!ReadScene(stitchFile, description, scene, error))
        return run.Fail(eEngineUnreadable, error);
    const bool camerasOnly = !QFileInfo::exists(stitchFile);
    ResolvePhotoPaths(scene, camerasOnly ? description : stitchFile);
    const size_t total = scene.points.size();
    PointMeasurements measured;
    if (!camerasOnly && !ReadStitchMeasurements(stitchFile, total, measured, error))
        return run.Fail(eEngineUnreadable, error);
    std::map<int, Vec3> centres;
    for (const StitchImage& image : scene.images)
        if (image.registered)
            centres[image.id] = image.Centre();
    // Only points that a registered photo sees compete for the places, and
    // only their registered photos' measurements go with them.
    std::vector<StitchPoint> seen;
    PointMeasurements seenMeasured;
    for (size_t p = 0; p < scene.points.size(); ++p) {
        StitchPoint& point = scene.points[p];
        const auto unregistered = [&centres](int image) { return !centres.count(image); };
        point.images.erase(std::remove_if(point.images.begin(), point.images.end(), unregistered), point.images.end());
        if (point.images.empty())
            continue;
        seen.push_back(std::move(point));
        if (measured.empty())
            continue;
        std::vector<PointMeasurement>& kept = measured[p];
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](auto& m) { return unregistered(m.image); }),
                   kept.end());
        seenMeasured.push_back(std::move(kept));
    }
    std::vector<SparsePoint> points;
    PointMeasurements keptMeasured;
    for (size_t index : BestPoints(seen, size_t(count))) {
        points.push_back(ToSparsePoint(seen[index], centres));
        if (!seenMeasured.empty())
            keptMeasured.push_back(std::move(seenMeasured[index]));
    }
    EstimateSurfaceNormals(points);
    if (centres.empty() || (points.empty() && !camerasOnly))
        return run.Fail(eEngineFailed, QString("nothing to decimate (%1 registered photos, %2 seen points)")
                                           .arg(centres.size())
                                           .arg(points.size()));
    run.Progress(QString("kept %1 of %2 points, %3 registered of %4 photos")
                     .arg(points.size())
                     .arg(total)
                     .arg(centres.size())
                     .arg(scene.images.size()));
    scene.points.clear();
    PendingOutput cameras(outputPrefix + ".cams");
    PendingOutput sparse(outputPrefix + ".ply");
    PendingOutput measurements(MeasurementsPath(outputPrefix + ".ply"));
    const bool withMeasurements = !keptMeasured.empty();
    // Measurements of an earlier run would not belong to these points.
    if (!withMeasurements && QFileInfo::exists(measurements.Target()) && !QFile::remove(measurements.Target()))
        return run.Fail(eEngineFailed, QString("cannot remove \"%1\"").arg(measurements.Target()));
    if (!WriteStitchFile(cameras.TemporaryPath(), scene, error)
        || !WriteSparsePoints(sparse.TemporaryPath(), points, error)
        || (withMeasurements && !WriteMeasurements(measurements.TemporaryPath(), keptMeasured, error))
        || !cameras.Commit(error) || (withMeasurements && !measurements.Commit(error)) || !sparse.Commit(error)) {
        // The files go together or not at all.
        QFile::remove(cameras.Target());
        if (withMeasurements)
            QFile::remove(measurements.Target());
        return run.Fail(eEngineFailed, error);
    }
    return eEngineSuccess;
}

} // namespace

int RunStitchDecimation(const EngineRun& run)
{
    QString input, output;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--input", input, exitCode) || !run.RequiredPath("--output", output, exitCode))
        return exitCode;
    // stitch.pxi is the scene description for the viewer; the points lie in
    // stitch.txt beside it. Without one (a package's cameras, for texturing
    // anew) the cameras alone go on.
    const QFileInfo pxi(input);
    return Decimate(run, pxi.absolutePath() + "/" + pxi.completeBaseName() + ".txt", output, input);
}

int RunPoseDecimation(const EngineRun& run)
{
    if (run.Arguments().Positional().isEmpty())
        return run.Fail(eEngineUsage, "the prepared stitch result (\"pose\") is required");
    return Decimate(run, NormalisedPath(run.Arguments().Positional().first()), QDir::currentPath() + "/pkfile");
}

} // namespace Kvl::Engine
