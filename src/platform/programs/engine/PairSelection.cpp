// Z10A4: the region worth reconstructing, what each photo sees of it, and the
// photo pairs the dense step matches; also the oriented points of the coarse
// surface. The cameras come from the ".cams" file beside the points.

#include "PairSelection.h"

#include "CloudNormals.h"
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
constexpr int kFewestPartners = 3;
constexpr int kMostPartners = 5;
constexpr int kMostPairsPerImage = 6;
constexpr int kFewestSharedPoints = 30;
constexpr double kSmallestBaselineDegrees = 5.0;
constexpr double kLargestBaselineDegrees = 40.0;

using Box = std::array<double, 6>; // x y z low, x y z high

// The working region: the box around the points that at least three photos
// agree on, less the strays among them, enlarged by a margin. Nothing else cuts
// it: thin parts carry few sparse points, and every later step keeps only what
// lies inside.
// A stray's distance to its nearest neighbour is far beyond the cloud's
// usual one: beyond the median by this many spreads (1.4826 × the median
// absolute deviation), and at least this many times the median. A wrong match
// lies alone; the tip of a thin part carries few points, but near one another
// (a mean over more neighbours would reach past them to the part's foot).
constexpr double kStraySpreads = 8.0;
constexpr size_t kStrayNeighbours = 1;
constexpr double kStrayMedians = 4.0;

struct WorkingRegion {
    Box box{};
    size_t agreed = 0; // points seen by enough photos
    size_t strays = 0; // of those, dropped as strays
};

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + long(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// The points seen by enough registered photos; all points where too few are.
std::vector<Eigen::Vector3f> AgreedPositions(const std::vector<SparsePoint>& points,
                                             const std::map<int, Vec3d>& centres, size_t fewestPoints)
{
    std::vector<Eigen::Vector3f> agreed, all;
    for (const SparsePoint& point : points) {
        const Eigen::Vector3f position(point.position[0], point.position[1], point.position[2]);
        all.push_back(position);
        if (CountedTrack(point, centres).size() >= kFewestViewsInRegion)
            agreed.push_back(position);
    }
    return agreed.size() >= fewestPoints ? agreed : all;
}

WorkingRegion FindWorkingRegion(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres,
                                size_t fewestPoints)
{
    WorkingRegion region;
    const std::vector<Eigen::Vector3f> agreed = AgreedPositions(points, centres, fewestPoints);
    region.agreed = agreed.size();
    const std::vector<float> meanDistances = MeanNeighbourDistances(agreed, kStrayNeighbours);
    const std::vector<double> distances(meanDistances.begin(), meanDistances.end());
    const double median = Median(distances);
    std::vector<double> deviations(distances.size());
    for (size_t i = 0; i < distances.size(); ++i)
        deviations[i] = std::abs(distances[i] - median);
    const double limit = std::max(median + kStraySpreads * 1.4826 * Median(deviations), kStrayMedians * median);
    Eigen::Vector3d low = Eigen::Vector3d::Constant(1e300), high = Eigen::Vector3d::Constant(-1e300);
    for (size_t i = 0; i < agreed.size(); ++i) {
        if (distances[i] > limit) {
            ++region.strays;
            continue;
        }
        low = low.cwiseMin(agreed[i].cast<double>());
        high = high.cwiseMax(agreed[i].cast<double>());
    }
    const double margin = kRegionMarginShare * (high - low).norm();
    for (int axis = 0; axis < 3; ++axis) {
        region.box[size_t(axis)] = low[axis] - margin;
        region.box[size_t(axis + 3)] = high[axis] + margin;
    }
    return region;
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

// Per image, the partners whose shared points cover `coverage` of the points
// it sees, the most new points first, among the pairs with enough shared
// points at a usable baseline: at least kFewestPartners of them where there
// are as many, so that the dense step has several depths to check each other,
// and at most kMostPartners. Each pair once, smaller id first.
// An image is also in the pairs its partners choose, so that pairs are taken
// in rounds, every image's first choice first; a pair whose image is in
// kMostPairsPerImage pairs already is left out, and the image takes its next
// candidate instead (more shared points first), so that the dense step's work
// per photo stays bounded however many photos choose one.
struct Candidate {
    int partner = 0;
    int shared = 0;
};

// Per image, its usable partners.
std::map<int, std::vector<Candidate>> UsablePartners(const std::vector<SparsePoint>& points,
                                                     const std::map<int, Vec3d>& centres)
{
    std::map<int, std::vector<Candidate>> candidates;
    for (const auto& [pair, view] : CountSharedViews(points, centres).pairs) {
        if (view.points < kFewestSharedPoints)
            continue;
        const Vec3d centroid{view.sum[0] / view.points, view.sum[1] / view.points, view.sum[2] / view.points};
        const double baseline = AngleDegrees(centroid, centres.at(pair.first), centres.at(pair.second));
        if (baseline < kSmallestBaselineDegrees || baseline > kLargestBaselineDegrees)
            continue;
        candidates[pair.first].push_back({pair.second, view.points});
        candidates[pair.second].push_back({pair.first, view.points});
    }
    return candidates;
}

// The image's partners in the order it would take them: those covering the
// most new points first, up to kMostPartners (`wanted` of them asked), then
// the others by shared points.
std::vector<int> RankedPartners(const std::vector<SparsePoint>& points, const std::vector<size_t>& own,
                                std::vector<Candidate> partners, double coverage, int& wanted)
{
    std::vector<bool> covered(own.size(), false);
    size_t coveredCount = 0;
    std::vector<int> ranked;
    std::set<int> open;
    for (const Candidate& candidate : partners)
        open.insert(candidate.partner);
    wanted = 0;
    for (int chosen = 0; chosen < kMostPartners && !open.empty(); ++chosen) {
        if (chosen >= kFewestPartners && double(coveredCount) >= coverage * double(own.size()))
            break;
        int best = -1;
        std::pair<size_t, size_t> bestGain{0, 0}; // new points, shared points
        for (int partner : open) {
            std::pair<size_t, size_t> gain{0, 0};
            for (size_t k = 0; k < own.size(); ++k) {
                const std::vector<int>& track = points[own[k]].images;
                if (std::find(track.begin(), track.end(), partner) == track.end())
                    continue;
                ++gain.second;
                gain.first += covered[k] ? 0 : 1;
            }
            if (best < 0 || gain > bestGain) {
                best = partner;
                bestGain = gain;
            }
        }
        open.erase(best);
        for (size_t k = 0; k < own.size(); ++k) {
            const std::vector<int>& track = points[own[k]].images;
            if (!covered[k] && std::find(track.begin(), track.end(), best) != track.end()) {
                covered[k] = true;
                ++coveredCount;
            }
        }
        ranked.push_back(best);
        ++wanted;
    }
    std::stable_sort(partners.begin(), partners.end(),
                     [](const Candidate& a, const Candidate& b) { return a.shared > b.shared; });
    for (const Candidate& candidate : partners)
        if (open.count(candidate.partner))
            ranked.push_back(candidate.partner);
    return ranked;
}

std::set<std::pair<int, int>> SelectPairs(const std::vector<SparsePoint>& points, const std::map<int, Vec3d>& centres,
                                          double coverage)
{
    const std::map<int, std::vector<Candidate>> candidates = UsablePartners(points, centres);
    std::map<int, std::vector<size_t>> seen; // image -> the points it sees
    for (size_t i = 0; i < points.size(); ++i)
        for (int image : CountedTrack(points[i], centres))
            if (candidates.count(image))
                seen[image].push_back(i);
    struct Choice {
        std::vector<int> ranked;
        int wanted = 0; // its own pairs asked
        int taken = 0;  // its own pairs made
        size_t next = 0;
    };
    std::map<int, Choice> choices;
    for (const auto& [image, partners] : candidates) {
        Choice& choice = choices[image];
        choice.ranked = RankedPartners(points, seen[image], partners, coverage, choice.wanted);
    }
    std::set<std::pair<int, int>> pairs;
    std::map<int, int> pairsOf;
    for (bool progress = true; progress;) {
        progress = false;
        for (auto& [image, choice] : choices) {
            while (choice.taken < choice.wanted && choice.next < choice.ranked.size()
                   && pairsOf[image] < kMostPairsPerImage) {
                const int partner = choice.ranked[choice.next++];
                const std::pair<int, int> pair{std::min(image, partner), std::max(image, partner)};
                if (pairs.count(pair)) {
                    ++choice.taken;
                    continue;
                }
                if (pairsOf[partner] >= kMostPairsPerImage)
                    continue;
                pairs.insert(pair);
                ++pairsOf[image];
                ++pairsOf[partner];
                ++choice.taken;
                progress = true;
                break; // one pair a round: the others' first choices come first
            }
        }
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

    const WorkingRegion region = FindWorkingRegion(points, centres, kFewestPoints);
    const Box& box = region.box;
    const std::set<std::pair<int, int>> pairs = SelectPairs(points, centres, coverage);
    const std::vector<OrientedPoint> oriented = OrientedPoints(points, centres);
    const size_t inside = size_t(
        std::count_if(points.begin(), points.end(), [&box](const SparsePoint& point) { return Inside(box, point); }));
    run.Progress(QString("working region around %1 points seen by %2 photos or more, %3 of them strays; "
                         "%4 of %5 points in it")
                     .arg(region.agreed - region.strays)
                     .arg(kFewestViewsInRegion)
                     .arg(region.strays)
                     .arg(inside)
                     .arg(points.size()));
    run.Progress(QString("%1 pairs among %2 images").arg(pairs.size()).arg(centres.size()));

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
