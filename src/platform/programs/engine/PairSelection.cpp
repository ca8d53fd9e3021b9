// Z10A4: the region worth reconstructing, what each photo sees of it, and the
// photo pairs the dense step matches; also the oriented points of the coarse
// surface. The cameras come from the ".cams" file beside the points.

#include "EngineSteps.h"
#include "OrientedPoints.h"
#include "PendingOutput.h"
#include "PointNormals.h"
#include "SparsePoints.h"
#include "StitchFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace Kvl::Engine {
namespace {

constexpr size_t kFewestPoints = 16;
constexpr int kMostPartners = 4;
constexpr int kFewestSharedPoints = 30;
constexpr double kSmallestBaselineDegrees = 5.0;
constexpr double kLargestBaselineDegrees = 40.0;

using Box = std::array<double, 6>; // x y z low, x y z high

// Per axis, the central `coverage` share of the coordinates.
Box CoverageBox(const std::vector<SparsePoint>& points, double coverage)
{
    Box box{};
    std::vector<float> values(points.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (size_t i = 0; i < points.size(); ++i)
            values[i] = points[i].position[size_t(axis)];
        std::sort(values.begin(), values.end());
        const double last = double(values.size() - 1);
        box[size_t(axis)] = values[size_t(std::floor(last * (1.0 - coverage) / 2.0))];
        box[size_t(axis + 3)] = values[size_t(std::ceil(last * (1.0 + coverage) / 2.0))];
    }
    return box;
}

bool Inside(const Box& box, const SparsePoint& point)
{
    for (int axis = 0; axis < 3; ++axis)
        if (point.position[size_t(axis)] < box[size_t(axis)] || point.position[size_t(axis)] > box[size_t(axis + 3)])
            return false;
    return true;
}

using Vec3 = std::array<double, 3>;

double AngleDegrees(const Vec3& at, const Vec3& a, const Vec3& b)
{
    double dot = 0, la = 0, lb = 0;
    for (size_t i = 0; i < 3; ++i) {
        dot += (a[i] - at[i]) * (b[i] - at[i]);
        la += (a[i] - at[i]) * (a[i] - at[i]);
        lb += (b[i] - at[i]) * (b[i] - at[i]);
    }
    if (la <= 0 || lb <= 0)
        return 0;
    return std::acos(std::clamp(dot / std::sqrt(la * lb), -1.0, 1.0)) * 180.0 / M_PI;
}

struct SharedView {
    int points = 0;
    Vec3 sum{0, 0, 0};
};

// The registered images' centres by id.
std::map<int, Vec3> CameraCentres(const StitchScene& scene)
{
    std::map<int, Vec3> centres;
    for (const StitchImage& image : scene.images)
        if (image.registered)
            centres[image.id] = image.Centre();
    return centres;
}

std::map<std::pair<int, int>, SharedView> SharedViews(const std::vector<SparsePoint>& points,
                                                      const std::map<int, Vec3>& centres)
{
    std::map<std::pair<int, int>, SharedView> shared;
    for (const SparsePoint& point : points) {
        std::vector<int> images;
        for (int image : point.images)
            if (centres.count(image))
                images.push_back(image);
        std::sort(images.begin(), images.end());
        images.erase(std::unique(images.begin(), images.end()), images.end());
        for (size_t i = 0; i < images.size(); ++i) {
            for (size_t j = i + 1; j < images.size(); ++j) {
                SharedView& view = shared[{images[i], images[j]}];
                ++view.points;
                for (size_t axis = 0; axis < 3; ++axis)
                    view.sum[axis] += double(point.position[axis]);
            }
        }
    }
    return shared;
}

// Up to four partners per image among the pairs with enough shared points at
// a usable baseline, the most shared first; each pair once, smaller id first.
std::set<std::pair<int, int>> SelectPairs(const std::vector<SparsePoint>& points, const std::map<int, Vec3>& centres)
{
    std::map<int, std::vector<std::pair<int, int>>> candidates; // image -> (shared, partner)
    for (const auto& [pair, view] : SharedViews(points, centres)) {
        if (view.points < kFewestSharedPoints)
            continue;
        const Vec3 centroid{view.sum[0] / view.points, view.sum[1] / view.points, view.sum[2] / view.points};
        const double baseline = AngleDegrees(centroid, centres.at(pair.first), centres.at(pair.second));
        if (baseline < kSmallestBaselineDegrees || baseline > kLargestBaselineDegrees)
            continue;
        candidates[pair.first].push_back({view.points, pair.second});
        candidates[pair.second].push_back({view.points, pair.first});
    }
    std::set<std::pair<int, int>> pairs;
    for (auto& [image, partners] : candidates) {
        std::sort(partners.begin(), partners.end(), std::greater<>());
        for (size_t i = 0; i < partners.size() && i < size_t(kMostPartners); ++i)
            pairs.insert({std::min(image, partners[i].second), std::max(image, partners[i].second)});
    }
    return pairs;
}

// The point's normal, or the direction to its cameras where it has none.
std::array<float, 3> OrientedNormal(const SparsePoint& point, const std::map<int, Vec3>& centres)
{
    Vec3 normal{point.normal[0], point.normal[1], point.normal[2]};
    if (normal[0] == 0 && normal[1] == 0 && normal[2] == 0) {
        for (int image : point.images) {
            const auto found = centres.find(image);
            if (found == centres.end())
                continue;
            for (size_t axis = 0; axis < 3; ++axis)
                normal[axis] += found->second[axis] - double(point.position[axis]);
        }
    }
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (length <= 0)
        return {0, 0, 0};
    return {float(normal[0] / length), float(normal[1] / length), float(normal[2] / length)};
}

// Writes one output through a partial file; `write` fills the temporary path.
int WriteOutput(const EngineRun& run, const QString& path, const std::function<bool(const QString&)>& write)
{
    PendingOutput output(path);
    QString error;
    if (!write(output.TemporaryPath()) || !output.Commit(error))
        return run.Fail(eEngineFailed, error.isEmpty() ? QString("cannot write \"%1\"").arg(path) : error);
    return eEngineSuccess;
}

bool WriteText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)
           && file.write(text.toUtf8()) == text.toUtf8().size() && file.flush();
}

QString BoxText(const Box& box)
{
    QStringList numbers;
    for (double value : box)
        numbers << QString::number(value, 'g', 9);
    return numbers.join(' ') + "\n";
}

// Per image with at least one point in view: "<image id> <count> <point ids...>".
QString ViewsText(const std::vector<SparsePoint>& points, const std::map<int, Vec3>& centres)
{
    std::map<int, QStringList> views;
    for (size_t i = 0; i < points.size(); ++i)
        for (int image : points[i].images)
            if (centres.count(image))
                views[image] << QString::number(i);
    QString text;
    for (const auto& [image, ids] : views)
        text += QString("%1 %2 %3\n").arg(image).arg(ids.size()).arg(ids.join(' '));
    return text;
}

QString PairsText(const std::set<std::pair<int, int>>& pairs)
{
    QString text;
    for (const auto& [first, second] : pairs)
        text += QString("%1 %2\n").arg(first).arg(second);
    return text;
}

// Every point, not only those in the box: the coarse surface closes around the
// whole object, and trimming takes away what no point supports. Points without
// normals get the surface's direction, turned towards their cameras.
std::vector<OrientedPoint> OrientedPoints(std::vector<SparsePoint> points, const std::map<int, Vec3>& centres)
{
    bool missing = false;
    for (SparsePoint& point : points) {
        if (point.normal[0] == 0 && point.normal[1] == 0 && point.normal[2] == 0) {
            point.normal = OrientedNormal(point, centres);
            missing = true;
        }
    }
    if (missing)
        EstimateSurfaceNormals(points);
    std::vector<OrientedPoint> oriented;
    oriented.reserve(points.size());
    for (const SparsePoint& point : points)
        oriented.push_back({{point.position[0], point.position[1], point.position[2]},
                            {point.normal[0], point.normal[1], point.normal[2]},
                            float(point.images.size())});
    return oriented;
}

} // namespace

int RunPairSelection(const EngineRun& run)
{
    const EngineArguments& arguments = run.Arguments();
    QString input, bbox, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--input", input, exitCode) || !run.RequiredPath("--bbox", bbox, exitCode))
        return exitCode;
    double coverage = 0;
    if (!arguments.Number("--coverage", 0.8, 0.01, 1.0, coverage, error))
        return run.Fail(eEngineUsage, error);

    const QFileInfo inputInfo(input);
    const QString camerasPath = inputInfo.absolutePath() + "/" + inputInfo.completeBaseName() + ".cams";
    std::vector<SparsePoint> points;
    StitchScene cameras;
    if (!ReadSparsePoints(input, points, error) || !ReadStitchFile(camerasPath, cameras, error))
        return run.Fail(eEngineUnreadable, error);
    const std::map<int, Vec3> centres = CameraCentres(cameras);
    if (points.size() < kFewestPoints || centres.size() < 2)
        return run.Fail(eEngineFailed, QString("too little to select pairs from (%1 points, %2 registered images)")
                                           .arg(points.size())
                                           .arg(centres.size()));

    const Box box = CoverageBox(points, coverage);
    const std::set<std::pair<int, int>> pairs = SelectPairs(points, centres);
    const std::vector<OrientedPoint> oriented = OrientedPoints(points, centres);
    const size_t inside = size_t(
        std::count_if(points.begin(), points.end(), [&box](const SparsePoint& point) { return Inside(box, point); }));
    run.Progress(QString("%1 of %2 points in the box, %3 pairs among %4 images")
                     .arg(inside)
                     .arg(points.size())
                     .arg(pairs.size())
                     .arg(centres.size()));

    const QString dump = inputInfo.absolutePath() + "/dump.bnpts";
    int result = WriteOutput(run, bbox, [&](const QString& path) { return WriteText(path, BoxText(box)); });
    if (result == eEngineSuccess && arguments.Has("--views"))
        result = WriteOutput(run, arguments.Path("--views"),
                             [&](const QString& path) { return WriteText(path, ViewsText(points, centres)); });
    if (result == eEngineSuccess && arguments.Has("--output"))
        result = WriteOutput(run, arguments.Path("--output"),
                             [&](const QString& path) { return WriteText(path, PairsText(pairs)); });
    if (result == eEngineSuccess)
        result =
            WriteOutput(run, dump, [&](const QString& path) { return WriteOrientedPoints(path, oriented, error); });
    return result;
}

} // namespace Kvl::Engine
