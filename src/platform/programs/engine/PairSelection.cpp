// Z10A4: the region worth reconstructing, what each photo sees of it, and the
// photo pairs the dense step matches; also the oriented points of the coarse
// surface. The cameras come from the ".cams" file beside the points.

#include "PairSelection.h"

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
#include <memory>
#include <set>

namespace Kvl::Engine {
namespace {

constexpr size_t kFewestPoints = 16;
constexpr int kMostPartners = 4;
constexpr int kFewestSharedPoints = 30;
constexpr double kSmallestBaselineDegrees = 5.0;
constexpr double kLargestBaselineDegrees = 40.0;

using Box = std::array<double, 6>; // x y z low, x y z high

// Per axis, the central `coverage` share of the coordinates, widened to the
// object's ends: to the extent that share implies for points spread evenly
// along the axis, and on to where the coordinates stop running on without a
// gap (an object seen more on one side thins out towards the other). The
// central share alone keeps strays out but would cut the object's own ends off
// the dense cloud and the mesh; the strays stay out, beyond their gap.
constexpr double kLargestGapShare = 0.02; // of the central share's width

Box CoverageBox(const std::vector<SparsePoint>& points, double coverage)
{
    Box box{};
    std::vector<float> values(points.size());
    for (int axis = 0; axis < 3; ++axis) {
        for (size_t i = 0; i < points.size(); ++i)
            values[i] = points[i].position[size_t(axis)];
        std::sort(values.begin(), values.end());
        const double last = double(values.size() - 1);
        size_t lowIndex = size_t(std::floor(last * (1.0 - coverage) / 2.0));
        size_t highIndex = size_t(std::ceil(last * (1.0 + coverage) / 2.0));
        const double low = values[lowIndex], high = values[highIndex];
        const double margin = (high - low) * (1.0 - coverage) / (2.0 * coverage);
        const double gap = (high - low) * kLargestGapShare;
        while (lowIndex > 0 && double(values[lowIndex]) - double(values[lowIndex - 1]) <= gap)
            --lowIndex;
        while (highIndex + 1 < values.size() && double(values[highIndex + 1]) - double(values[highIndex]) <= gap)
            ++highIndex;
        box[size_t(axis)] = std::min(std::max(low - margin, double(values.front())), double(values[lowIndex]));
        box[size_t(axis + 3)] = std::max(std::min(high + margin, double(values.back())), double(values[highIndex]));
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

double AngleDegrees(const Vec3d& at, const Vec3d& a, const Vec3d& b)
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

// The registered images' centres by id.
std::map<int, Vec3d> CameraCentres(const StitchScene& scene)
{
    std::map<int, Vec3d> centres;
    for (const StitchImage& image : scene.images)
        if (image.registered)
            centres[image.id] = image.Centre();
    return centres;
}

// Up to four partners per image among the pairs with enough shared points at
// a usable baseline, the most shared first; each pair once, smaller id first.
std::set<std::pair<int, int>> SelectPairs(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres)
{
    std::map<int, std::vector<std::pair<int, int>>> candidates; // image -> (shared, partner)
    for (const auto& [pair, view] : CountSharedViews(points, centres).pairs) {
        if (view.points < kFewestSharedPoints)
            continue;
        const Vec3d centroid{view.sum[0] / view.points, view.sum[1] / view.points, view.sum[2] / view.points};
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
std::array<float, 3> OrientedNormal(const SparsePoint& point, const std::map<int, Vec3d>& centres)
{
    Vec3d normal{point.normal[0], point.normal[1], point.normal[2]};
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

// The outputs are written into partial files first and renamed into place
// together, so that a failed write leaves none of them.
using OutputWriter = std::function<bool(const QString&)>;

int WriteOutputs(const EngineRun& run, const std::vector<std::pair<QString, OutputWriter>>& outputs)
{
    std::vector<std::unique_ptr<PendingOutput>> pending;
    for (const auto& [path, write] : outputs) {
        pending.push_back(std::make_unique<PendingOutput>(path));
        if (!write(pending.back()->TemporaryPath()))
            return run.Fail(eEngineFailed, QString("cannot write \"%1\"").arg(path));
    }
    QString error;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (!pending[i]->Commit(error)) {
            for (size_t done = 0; done < i; ++done)
                QFile::remove(pending[done]->Target());
            return run.Fail(eEngineFailed, error);
        }
    }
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
QString ViewsText(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres)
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
std::vector<OrientedPoint> OrientedPoints(std::vector<SparsePoint> points, const std::map<int, Vec3d>& centres)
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

std::vector<int> CountedTrack(const SparsePoint& point, const std::map<int, Vec3d>& centres)
{
    std::vector<int> images;
    images.reserve(std::min(point.images.size(), centres.size()));
    for (int image : point.images)
        if (centres.count(image))
            images.push_back(image);
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    if (images.size() <= kMostTrackImagesCounted)
        return images;
    std::vector<int> sample(kMostTrackImagesCounted);
    for (size_t i = 0; i < sample.size(); ++i)
        sample[i] = images[i * images.size() / sample.size()];
    return sample;
}

SharedViewCount CountSharedViews(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres)
{
    SharedViewCount count;
    for (const SparsePoint& point : points) {
        const std::vector<int> images = CountedTrack(point, centres);
        for (size_t i = 0; i < images.size(); ++i) {
            for (size_t j = i + 1; j < images.size(); ++j) {
                SharedView& view = count.pairs[{images[i], images[j]}];
                ++view.points;
                for (size_t axis = 0; axis < 3; ++axis)
                    view.sum[axis] += double(point.position[axis]);
                ++count.additions;
            }
        }
    }
    return count;
}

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
    const std::map<int, Vec3d> centres = CameraCentres(cameras);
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
    std::vector<std::pair<QString, OutputWriter>> outputs;
    outputs.emplace_back(bbox, [&](const QString& path) { return WriteText(path, BoxText(box)); });
    if (arguments.Has("--views"))
        outputs.emplace_back(arguments.Path("--views"),
                             [&](const QString& path) { return WriteText(path, ViewsText(points, centres)); });
    if (arguments.Has("--output"))
        outputs.emplace_back(arguments.Path("--output"),
                             [&](const QString& path) { return WriteText(path, PairsText(pairs)); });
    outputs.emplace_back(dump, [&](const QString& path) { return WriteOrientedPoints(path, oriented, error); });
    return WriteOutputs(run, outputs);
}

} // namespace Kvl::Engine
