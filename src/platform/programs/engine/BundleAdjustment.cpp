// Z10A3: cameras and points refined by colmap's bundle adjuster over the
// image measurements the stitch found them by (pkfile.obs beside the points).
// Without measurements (a prepared pose) each point is taken as found where
// it projects now, and the step stays a faithful pass. The reprojection error
// over the measurements is printed before and after.

#include "Colmap.h"
#include "EngineSteps.h"
#include "PendingOutput.h"
#include "PointMeasurements.h"
#include "SparsePoints.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace Kvl::Engine {
namespace {

using Observations = std::vector<std::vector<std::array<double, 3>>>;

// Pixel position of `point` in the image; false behind the camera or outside the photo.
bool Project(const StitchImage& image, const StitchCamera& camera, const std::array<double, 3>& point, double& x,
             double& y)
{
    const double w = image.rotation[0], a = image.rotation[1], b = image.rotation[2], c = image.rotation[3];
    const double norm = std::sqrt(w * w + a * a + b * b + c * c);
    const double qw = w / norm, qx = a / norm, qy = b / norm, qz = c / norm;
    const double r[3][3] = {{1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qw * qz), 2 * (qx * qz + qw * qy)},
                            {2 * (qx * qy + qw * qz), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qw * qx)},
                            {2 * (qx * qz - qw * qy), 2 * (qy * qz + qw * qx), 1 - 2 * (qx * qx + qy * qy)}};
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = r[i][0] * point[0] + r[i][1] * point[1] + r[i][2] * point[2] + image.translation[size_t(i)];
    if (p[2] <= 1e-12)
        return false;
    const double u = p[0] / p[2], v = p[1] / p[2];
    const double distortion = 1 + camera.k1 * (u * u + v * v);
    x = camera.focal * distortion * u + camera.cx;
    y = camera.focal * distortion * v + camera.cy;
    return std::isfinite(x) && std::isfinite(y) && x >= 0 && y >= 0 && x < camera.width && y < camera.height;
}

// The points joined to the scene, with their observations per image: the
// measurements when there are any, else where each point projects now. A
// point seen by fewer than two photos constrains nothing and stays out.
Observations ObserveAll(StitchScene& scene, const std::vector<SparsePoint>& points,
                        const PointMeasurements& measurements)
{
    std::map<int, size_t> imageIndex;
    for (size_t i = 0; i < scene.images.size(); ++i)
        if (scene.images[i].registered)
            imageIndex[scene.images[i].id] = i;
    std::map<int, const StitchCamera*> cameras;
    for (const StitchCamera& camera : scene.cameras)
        cameras[camera.id] = &camera;
    Observations observations(scene.images.size());
    scene.points.resize(points.size());
    for (size_t p = 0; p < points.size(); ++p) {
        StitchPoint& point = scene.points[p];
        for (size_t axis = 0; axis < 3; ++axis)
            point.position[axis] = points[p].position[axis];
        std::vector<std::pair<size_t, std::array<double, 3>>> seen;
        if (!measurements.empty()) {
            for (const PointMeasurement& m : measurements[p])
                if (const auto image = imageIndex.find(m.image); image != imageIndex.end())
                    seen.push_back({image->second, {m.x, m.y, double(p + 1)}});
        } else {
            for (int id : points[p].images) {
                const auto image = imageIndex.find(id);
                double x = 0, y = 0;
                if (image == imageIndex.end())
                    continue;
                const auto camera = cameras.find(scene.images[image->second].camera);
                if (camera != cameras.end()
                    && Project(scene.images[image->second], *camera->second, point.position, x, y))
                    seen.push_back({image->second, {x, y, double(p + 1)}});
            }
        }
        if (seen.size() < 2)
            continue;
        for (const auto& [image, observation] : seen)
            observations[image].push_back(observation);
    }
    return observations;
}

// The mean distance in pixels between where the observations were made and
// where the scene's cameras project its points; -1 when nothing projects.
double MeanReprojectionError(const StitchScene& scene, const Observations& observations)
{
    std::map<int, const StitchCamera*> cameras;
    for (const StitchCamera& camera : scene.cameras)
        cameras[camera.id] = &camera;
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < scene.images.size() && i < observations.size(); ++i) {
        const auto camera = cameras.find(scene.images[i].camera);
        if (camera == cameras.end())
            continue;
        for (const auto& [x, y, id] : observations[i]) {
            double px = 0, py = 0;
            const size_t point = size_t(id) - 1;
            if (point >= scene.points.size()
                || !Project(scene.images[i], *camera->second, scene.points[point].position, px, py))
                continue;
            sum += std::hypot(px - x, py - y);
            ++count;
        }
    }
    return count ? sum / double(count) : -1.0;
}

// The adjusted cameras, poses and point positions back into the scene and the points.
void TakeAdjusted(const ColmapModel& adjusted, StitchScene& scene, std::vector<SparsePoint>& points)
{
    for (const StitchCamera& camera : adjusted.scene.cameras)
        for (StitchCamera& own : scene.cameras)
            if (own.id == camera.id)
                own = camera;
    for (const StitchImage& image : adjusted.scene.images)
        for (StitchImage& own : scene.images)
            if (own.id == image.id)
                own.rotation = image.rotation, own.translation = image.translation;
    for (const auto& [id, index] : adjusted.pointIndex) {
        if (id < 1 || size_t(id) > points.size())
            continue;
        for (size_t axis = 0; axis < 3; ++axis)
            points[size_t(id - 1)].position[axis] = float(adjusted.scene.points[index].position[axis]);
    }
}

// The scene with the adjusted cameras and points, for measuring.
StitchScene Joined(const StitchScene& scene, const std::vector<SparsePoint>& points)
{
    StitchScene joined = scene;
    joined.points.resize(points.size());
    for (size_t p = 0; p < points.size(); ++p)
        for (size_t axis = 0; axis < 3; ++axis)
            joined.points[p].position[axis] = points[p].position[axis];
    return joined;
}

bool Adjust(const EngineRun& run, const QString& colmap, StitchScene& scene, std::vector<SparsePoint>& points,
            const PointMeasurements& measurements, QString& error)
{
    const Observations observations = ObserveAll(scene, points, measurements);
    // Two observed photos are the least an adjustment can fix the scale with.
    if (std::count_if(observations.begin(), observations.end(), [](const auto& seen) { return !seen.empty(); }) < 2) {
        run.Progress("too few observed photos to adjust: cameras and points stay as they are");
        return true;
    }
    const double before = MeanReprojectionError(scene, observations);
    ScratchFolder workspace("kvl-adjust");
    if (!workspace.IsValid()) {
        error = "cannot make a temporary workspace";
        return false;
    }
    const QString in = workspace.Path() + "/in", out = workspace.Path() + "/out", text = workspace.Path() + "/text";
    ColmapModel adjusted;
    const bool done = QDir().mkpath(in) && QDir().mkpath(out) && QDir().mkpath(text)
                      && WriteColmapModel(in, scene, observations, error)
                      && RunColmap(run, colmap, "bundle_adjuster", {"--input_path", in, "--output_path", out}, error)
                      && RunColmap(run, colmap, "model_converter",
                                   {"--input_path", out, "--output_path", text, "--output_type", "TXT"}, error)
                      && ReadColmapModel(text, adjusted, error);
    if (!done)
        return false;
    for (const StitchCamera& camera : adjusted.scene.cameras)
        if (!camera.IsUsable()) {
            // The adjustment ran away (a lens no later step can project through):
            // the stitch's own cameras are the better result.
            run.Progress(QString("the adjustment left camera %1 out of range: cameras and points stay as they are")
                             .arg(camera.id));
            return true;
        }
    TakeAdjusted(adjusted, scene, points);
    const double after = MeanReprojectionError(Joined(scene, points), observations);
    run.Progress(QString("mean reprojection error over %1 %2: %3 px before, %4 px after")
                     .arg(std::accumulate(observations.begin(), observations.end(), size_t(0),
                                          [](size_t sum, const auto& seen) { return sum + seen.size(); }))
                     .arg(measurements.empty() ? "projections (no measurements beside the points)" : "measurements")
                     .arg(before, 0, 'g', 4)
                     .arg(after, 0, 'g', 4));
    return true;
}

} // namespace

int RunBundleAdjustment(const EngineRun& run)
{
    QString camerasPath, pointsPath, output;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--cams", camerasPath, exitCode) || !run.RequiredPath("--points", pointsPath, exitCode))
        return exitCode;
    // The chain passes no output folder: the refined pair then replaces its inputs.
    output = run.Arguments().Path("--output");
    if (output.isEmpty())
        output = QFileInfo(camerasPath).absolutePath();
    const QString colmap = FindColmap();
    if (colmap.isEmpty())
        return run.Fail(eEngineUnreadable, "colmap not found");
    StitchScene scene;
    std::vector<SparsePoint> points;
    PointMeasurements measurements;
    QString error;
    const QString measurementsPath = MeasurementsPath(pointsPath);
    if (!ReadStitchFile(camerasPath, scene, error) || !ReadSparsePoints(pointsPath, points, error)
        || (QFileInfo::exists(measurementsPath)
            && !ReadMeasurements(measurementsPath, points.size(), measurements, error)))
        return run.Fail(eEngineUnreadable, error);
    scene.points.clear();
    run.Progress(QString("adjusting %1 photos and %2 points").arg(scene.images.size()).arg(points.size()));
    if (!Adjust(run, colmap, scene, points, measurements, error))
        return run.Fail(eEngineFailed, error);
    scene.points.clear();
    // The measurements go with the points when these land in another folder.
    const QString measurementsTarget = output + "/pkfile.obs";
    const bool sameFolder =
        QFileInfo(measurementsTarget).absoluteFilePath() == QFileInfo(measurementsPath).absoluteFilePath();
    const bool copyMeasurements = !measurements.empty() && !sameFolder;
    // Measurements of an earlier run there would not belong to these points.
    if (measurements.empty() && !sameFolder && QFileInfo::exists(measurementsTarget)
        && !QFile::remove(measurementsTarget))
        return run.Fail(eEngineFailed, QString("cannot remove \"%1\"").arg(measurementsTarget));
    PendingOutput cameras(output + "/pkfile.cams"), sparse(output + "/pkfile.ply"), measured(measurementsTarget);
    if (!WriteStitchFile(cameras.TemporaryPath(), scene, error)
        || !WriteSparsePoints(sparse.TemporaryPath(), points, error)
        || (copyMeasurements && !WriteMeasurements(measured.TemporaryPath(), measurements, error)))
        return run.Fail(eEngineFailed, error);
    // The files go together: the points last, as the step after reads them first.
    if (!cameras.Commit(error) || (copyMeasurements && !measured.Commit(error)) || !sparse.Commit(error))
        return run.Fail(eEngineFailed, error);
    return eEngineSuccess;
}

} // namespace Kvl::Engine
