// Z10A5: the dense cloud. Each photo pair is rectified and matched (semi-global
// or block matching) at a reduced resolution; the depths are taken back into
// the world, kept inside the box and fused on a voxel grid, where only voxels
// that two pairs or more agree on survive. The cameras come from the ".cams"
// file beside the box.

#include "CloudNormals.h"
#include "EngineSteps.h"
#include "ParallelFor.h"
#include "PendingOutput.h"
#include "SparsePoints.h"
#include "StereoCameras.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/eigen.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

namespace Kvl::Engine {
namespace {

constexpr qint64 kMaxPhotoBytes = qint64(256) << 20;
constexpr qint64 kMaxPhotoPixels = qint64(100) << 20;
constexpr int kMaxDisparities = 256;
constexpr int kFewestPairsPerVoxel = 2;
constexpr int kFewestViewsForCrop = 3;
constexpr int kCropCells = 24;
constexpr size_t kFewestPoints = 16;
// A voxel spans this many pixel footprints at the matching resolution.
constexpr double kVoxelFootprints = 2.0;
constexpr int kVoxelAxisBits = 21;
// Plain regions: grey levels varying by less than this (variance) over the window.
constexpr int kTextureRadius = 3;
constexpr double kSmallestTextureVariance = 4.0;
// Strays: farther than this many voxels off their neighbours' plane, or on
// average this far from their neighbours.
constexpr double kMostOffPlaneVoxels = 0.5;
constexpr double kMostNeighbourVoxels = 3.0;

enum class EMatcher { eSemiGlobal = 0, eBlock = 1 };

struct Photo {
    cv::Mat colour; // at the matching resolution
    cv::Mat grey;
};

// What one pair saw of one voxel.
struct VoxelSum {
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    Eigen::Vector3d colour = Eigen::Vector3d::Zero();
    int count = 0;
};
using PairCloud = std::unordered_map<uint64_t, VoxelSum>;

struct VoxelGrid {
    Eigen::Vector3d origin;
    double size = 0;

    bool Key(const Eigen::Vector3d& p, uint64_t& key) const
    {
        const Eigen::Vector3d cell = ((p - origin) / size).array().floor();
        constexpr double limit = double(1 << kVoxelAxisBits);
        if ((cell.array() < 0).any() || (cell.array() >= limit).any())
            return false;
        key =
            (uint64_t(cell.x()) << (2 * kVoxelAxisBits)) | (uint64_t(cell.y()) << kVoxelAxisBits) | uint64_t(cell.z());
        return true;
    }
};

struct FusedVoxel {
    VoxelSum sum;
    int pairs = 0;
    std::vector<int> cameras;
};

cv::Mat CameraMatrix(const StereoCamera& camera, double sampling)
{
    // Pixel centres stay centres when the photo shrinks.
    return (cv::Mat_<double>(3, 3) << camera.focal / sampling, 0, (camera.cx + 0.5) / sampling - 0.5, 0,
            camera.focal / sampling, (camera.cy + 0.5) / sampling - 0.5, 0, 0, 1);
}

cv::Mat Distortion(const StereoCamera& camera)
{
    return (cv::Mat_<double>(1, 4) << camera.k1, 0, 0, 0);
}

cv::Size MatchingSize(const StereoCamera& camera, double sampling)
{
    return {std::max(1, int(std::lround(camera.width / sampling))),
            std::max(1, int(std::lround(camera.height / sampling)))};
}

// The photo, checked against its camera, at the matching resolution.
bool LoadPhoto(const StereoCamera& camera, double sampling, Photo& out, QString& error)
{
    const QFileInfo info(camera.path);
    if (!info.isFile()) {
        error = QString("the photo \"%1\" is missing").arg(camera.path);
        return false;
    }
    if (qint64(camera.width) * camera.height > kMaxPhotoPixels) {
        error = QString("the camera of \"%1\" is larger than %2 pixels").arg(camera.path).arg(kMaxPhotoPixels);
        return false;
    }
    if (info.size() > kMaxPhotoBytes) {
        error = QString("the photo \"%1\" is larger than %2 bytes").arg(camera.path).arg(kMaxPhotoBytes);
        return false;
    }
    const cv::Mat full = cv::imread(camera.path.toStdString(), cv::IMREAD_COLOR);
    if (full.empty() || full.cols != camera.width || full.rows != camera.height) {
        error = QString("the photo \"%1\" is unreadable or not %2 × %3 as its camera says")
                    .arg(camera.path)
                    .arg(camera.width)
                    .arg(camera.height);
        return false;
    }
    cv::resize(full, out.colour, MatchingSize(camera, sampling), 0, 0, cv::INTER_AREA);
    cv::cvtColor(out.colour, out.grey, cv::COLOR_BGR2GRAY);
    return true;
}

// The box, shrunk to the cells that at least three photos see.
Box SmartCrop(const Box& box, const std::vector<StereoCamera>& cameras)
{
    const Eigen::Vector3d step = (box.high - box.low) / kCropCells;
    Box seen{box.high, box.low};
    bool any = false;
    for (int i = 0; i < kCropCells; ++i)
        for (int j = 0; j < kCropCells; ++j)
            for (int k = 0; k < kCropCells; ++k) {
                const Eigen::Vector3d centre = box.low + step.cwiseProduct(Eigen::Vector3d(i + 0.5, j + 0.5, k + 0.5));
                const auto views = std::count_if(cameras.begin(), cameras.end(),
                                                 [&centre](const StereoCamera& c) { return c.Sees(centre); });
                if (views < kFewestViewsForCrop)
                    continue;
                seen.low = seen.low.cwiseMin(centre - step / 2);
                seen.high = seen.high.cwiseMax(centre + step / 2);
                any = true;
            }
    return any ? seen : box;
}

// A voxel about two pixel footprints wide, at the cameras' mean distance to
// the box, and never so small that the box overflows the key.
double VoxelSize(const Box& box, const std::vector<StereoCamera>& cameras, double sampling)
{
    const Eigen::Vector3d middle = (box.low + box.high) / 2;
    double footprint = 0;
    for (const StereoCamera& camera : cameras)
        footprint += (camera.centre - middle).norm() * sampling / camera.focal;
    footprint /= double(cameras.size());
    const double smallest = box.Diagonal() / double(1 << (kVoxelAxisBits - 1));
    return std::max(kVoxelFootprints * footprint, smallest);
}

struct Rectification {
    cv::Mat r1, r2, p1, p2, q;
    bool vertical = false;
};

// The disparities the box can give: d = f b / z, so its extremes lie at the
// box's corners. False when the whole box lies behind the first camera.
bool DisparityRange(const Box& box, const StereoCamera& a, const Rectification& rect, int& minimum, int& count)
{
    Eigen::Matrix3d r1;
    Eigen::Matrix<double, 3, 4> p1, p2;
    cv::cv2eigen(rect.r1, r1);
    cv::cv2eigen(rect.p1, p1);
    cv::cv2eigen(rect.p2, p2);
    double low = 1e300, high = -1e300;
    for (int corner = 0; corner < 8; ++corner) {
        const Eigen::Vector3d world((corner & 1) ? box.high.x() : box.low.x(),
                                    (corner & 2) ? box.high.y() : box.low.y(),
                                    (corner & 4) ? box.high.z() : box.low.z());
        Eigen::Vector4d rectified;
        rectified << r1 * (a.rotation * world + a.translation), 1;
        const Eigen::Vector3d first = p1 * rectified, second = p2 * rectified;
        if (!(first.z() > 1e-9))
            continue;
        const int axis = rect.vertical ? 1 : 0;
        const double disparity = first[axis] / first.z() - second[axis] / second.z();
        low = std::min(low, disparity);
        high = std::max(high, disparity);
    }
    if (low > high)
        return false;
    minimum = int(std::floor(low)) - 2;
    count = std::min(kMaxDisparities, (int(std::ceil(high - low)) + 4 + 15) / 16 * 16);
    return true;
}

// Marks a pixel without a match in the disparity maps.
constexpr short kNoDisparity = std::numeric_limits<short>::min();

cv::Mat Shifted(const cv::Mat& image, int columns, int width)
{
    cv::Mat shifted;
    const cv::Mat move = (cv::Mat_<double>(2, 3) << 1, 0, columns, 0, 1, 0);
    cv::warpAffine(image, shifted, move, cv::Size(width, image.rows), cv::INTER_NEAREST, cv::BORDER_CONSTANT);
    return shifted;
}

// Disparities (times 16) in [minimum, minimum + count) of `first`'s pixels.
// The matchers leave the first minimum + count columns unmatched, which for
// a wide baseline is most of the photo: both photos are moved so that the
// range starts at zero and the first one has that many columns of margin.
cv::Mat Disparities(const cv::Mat& first, const cv::Mat& second, EMatcher matcher, int minimum, int count)
{
    const int width = first.cols + count;
    const cv::Mat left = Shifted(first, count, width), right = Shifted(second, count + minimum, width);
    cv::Mat shifted;
    constexpr int block = 5;
    if (matcher == EMatcher::eBlock) {
        cv::Ptr<cv::StereoBM> bm = cv::StereoBM::create(count, 2 * block + 1);
        bm->setUniquenessRatio(10);
        bm->setSpeckleWindowSize(100);
        bm->setSpeckleRange(2);
        bm->setDisp12MaxDiff(1);
        bm->compute(left, right, shifted);
    } else {
        cv::Ptr<cv::StereoSGBM> sgbm =
            cv::StereoSGBM::create(0, count, block, 8 * block * block, 32 * block * block, 1, 0, 10, 100, 2);
        sgbm->compute(left, right, shifted);
    }
    cv::Mat disparity(first.size(), CV_16S, cv::Scalar(kNoDisparity));
    for (int y = 0; y < first.rows; ++y) {
        const short* from = shifted.ptr<short>(y) + count;
        short* to = disparity.ptr<short>(y);
        for (int x = 0; x < first.cols; ++x)
            if (from[x] >= 0)
                to[x] = short(from[x] + 16 * minimum);
    }
    return disparity;
}

// Where the photo has texture to match: matchers carry the disparity of an
// edge into a plain neighbourhood (a plain background round an object), which
// puts points beside the surface.
cv::Mat Textured(const cv::Mat& grey)
{
    cv::Mat value, mean, meanOfSquares;
    grey.convertTo(value, CV_32F);
    const cv::Size window(2 * kTextureRadius + 1, 2 * kTextureRadius + 1);
    cv::boxFilter(value, mean, CV_32F, window);
    cv::boxFilter(value.mul(value), meanOfSquares, CV_32F, window);
    const cv::Mat variance = meanOfSquares - mean.mul(mean);
    return variance > kSmallestTextureVariance;
}

// The world points one pair sees inside the box, summed per voxel.
PairCloud MatchPair(const StereoCamera& a, const StereoCamera& b, const Photo& photoA, const Photo& photoB,
                    double sampling, EMatcher matcher, const Box& box, const VoxelGrid& grid)
{
    PairCloud cloud;
    const cv::Size size = photoA.grey.size();
    if (photoB.grey.size() != size)
        return cloud;
    const Eigen::Matrix3d relative = b.rotation * a.rotation.transpose();
    const Eigen::Vector3d offset = b.translation - relative * a.translation;
    cv::Mat r, t;
    cv::eigen2cv(relative, r);
    cv::eigen2cv(offset, t);
    const cv::Mat ka = CameraMatrix(a, sampling), kb = CameraMatrix(b, sampling);
    Rectification rect;
    cv::stereoRectify(ka, Distortion(a), kb, Distortion(b), size, r, t, rect.r1, rect.r2, rect.p1, rect.p2, rect.q,
                      cv::CALIB_ZERO_DISPARITY, -1);
    rect.vertical = std::abs(rect.p2.at<double>(1, 3)) > std::abs(rect.p2.at<double>(0, 3));
    int minimum = 0, count = 0;
    if (!DisparityRange(box, a, rect, minimum, count))
        return cloud;

    cv::Mat mapX, mapY, greyA, greyB, colourA;
    cv::initUndistortRectifyMap(ka, Distortion(a), rect.r1, rect.p1, size, CV_32FC1, mapX, mapY);
    cv::remap(photoA.grey, greyA, mapX, mapY, cv::INTER_LINEAR);
    cv::remap(photoA.colour, colourA, mapX, mapY, cv::INTER_LINEAR);
    cv::initUndistortRectifyMap(kb, Distortion(b), rect.r2, rect.p2, size, CV_32FC1, mapX, mapY);
    cv::remap(photoB.grey, greyB, mapX, mapY, cv::INTER_LINEAR);
    // The matchers search along rows: a vertical pair is matched transposed.
    if (rect.vertical) {
        cv::transpose(greyA, greyA);
        cv::transpose(greyB, greyB);
    }
    cv::Mat disparity = Disparities(greyA, greyB, matcher, minimum, count);
    if (rect.vertical) {
        cv::transpose(disparity, disparity);
        cv::transpose(greyA, greyA);
    }
    const cv::Mat textured = Textured(greyA);

    Eigen::Matrix4d q;
    Eigen::Matrix3d r1;
    cv::cv2eigen(rect.q, q);
    cv::cv2eigen(rect.r1, r1);
    const Eigen::Matrix3d toWorld = a.rotation.transpose() * r1.transpose();
    for (int y = 0; y < disparity.rows; ++y) {
        const short* row = disparity.ptr<short>(y);
        for (int x = 0; x < disparity.cols; ++x) {
            if (row[x] == kNoDisparity || !textured.at<uchar>(y, x))
                continue;
            const Eigen::Vector4d h = q * Eigen::Vector4d(x, y, row[x] / 16.0, 1);
            if (!(std::abs(h.w()) > 1e-12))
                continue;
            const Eigen::Vector3d rectified = h.head<3>() / h.w();
            if (!(rectified.z() > 0))
                continue;
            const Eigen::Vector3d world = toWorld * rectified - a.rotation.transpose() * a.translation;
            uint64_t key = 0;
            if (!box.Contains(world) || !grid.Key(world, key))
                continue;
            const cv::Vec3b bgr = colourA.at<cv::Vec3b>(y, x);
            VoxelSum& sum = cloud[key];
            sum.position += world;
            sum.colour += Eigen::Vector3d(bgr[2], bgr[1], bgr[0]);
            ++sum.count;
        }
    }
    return cloud;
}

void AddCamera(std::vector<int>& cameras, int id)
{
    if (std::find(cameras.begin(), cameras.end(), id) == cameras.end())
        cameras.push_back(id);
}

std::map<uint64_t, FusedVoxel> Fuse(const std::vector<PairCloud>& clouds, const std::vector<std::pair<int, int>>& pairs)
{
    std::map<uint64_t, FusedVoxel> fused;
    for (size_t i = 0; i < clouds.size(); ++i) {
        for (const auto& [key, sum] : clouds[i]) {
            FusedVoxel& voxel = fused[key];
            voxel.sum.position += sum.position;
            voxel.sum.colour += sum.colour;
            voxel.sum.count += sum.count;
            ++voxel.pairs;
            AddCamera(voxel.cameras, pairs[i].first);
            AddCamera(voxel.cameras, pairs[i].second);
        }
    }
    return fused;
}

// A point keeps the cameras its surface faces; one that stands off its
// neighbours' plane or far from them is a stray match and goes.
bool KeepPoint(const LocalPlane& plane, double voxel, const std::vector<StereoCamera>& cameras, SparsePoint& point)
{
    if (plane.normal.isZero() || plane.offPlane > kMostOffPlaneVoxels * voxel
        || plane.meanDistance > kMostNeighbourVoxels * voxel)
        return false;
    const Eigen::Vector3d position(point.position[0], point.position[1], point.position[2]);
    const auto away = [&](int id) {
        return plane.normal.cast<double>().dot(FindCamera(cameras, id)->centre - position) <= 0;
    };
    point.images.erase(std::remove_if(point.images.begin(), point.images.end(), away), point.images.end());
    point.normal = {plane.normal.x(), plane.normal.y(), plane.normal.z()};
    return !point.images.empty();
}

std::vector<SparsePoint> FusedPoints(const std::map<uint64_t, FusedVoxel>& fused,
                                     const std::vector<StereoCamera>& cameras, double voxel)
{
    std::vector<Eigen::Vector3f> positions, towards;
    std::vector<SparsePoint> points;
    for (const auto& [key, fusedVoxel] : fused) {
        if (fusedVoxel.pairs < kFewestPairsPerVoxel)
            continue;
        const Eigen::Vector3d position = fusedVoxel.sum.position / fusedVoxel.sum.count;
        const Eigen::Vector3d colour = fusedVoxel.sum.colour / fusedVoxel.sum.count;
        Eigen::Vector3d toCameras = Eigen::Vector3d::Zero();
        for (int id : fusedVoxel.cameras)
            toCameras += (FindCamera(cameras, id)->centre - position).normalized();
        SparsePoint point;
        point.position = {float(position.x()), float(position.y()), float(position.z())};
        point.colour = {int(std::lround(colour.x())), int(std::lround(colour.y())), int(std::lround(colour.z()))};
        point.images = fusedVoxel.cameras;
        std::sort(point.images.begin(), point.images.end());
        points.push_back(point);
        positions.push_back(position.cast<float>());
        towards.push_back(toCameras.cast<float>());
    }
    const std::vector<LocalPlane> planes = PrincipalNormals(positions, towards);
    std::vector<SparsePoint> kept;
    kept.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        if (KeepPoint(planes[i], voxel, cameras, points[i]))
            kept.push_back(points[i]);
    return kept;
}

struct DenseInputs {
    std::vector<StereoCamera> cameras;
    std::vector<std::pair<int, int>> pairs;
    Box box;
    std::map<int, Photo> photos;
};

int ReadInputs(const EngineRun& run, const QString& bboxPath, const QString& pairsPath, double sampling,
               DenseInputs& in)
{
    QString error;
    const QString camerasPath = QFileInfo(bboxPath).absolutePath() + "/pkfile.cams";
    if (!ReadBoxFile(bboxPath, in.box, error) || !ReadStereoCameras(camerasPath, in.cameras, error)
        || !ReadPairsFile(pairsPath, in.cameras, in.pairs, error))
        return run.Fail(eEngineUnreadable, error);
    if (in.pairs.empty())
        return run.Fail(eEngineFailed, "no photo pairs to match");
    for (const auto& [first, second] : in.pairs) {
        in.photos[first];
        in.photos[second];
    }
    std::vector<int> ids;
    for (const auto& entry : in.photos)
        ids.push_back(entry.first);
    std::vector<QString> errors(ids.size());
    ParallelFor(ids.size(), [&](size_t i) {
        LoadPhoto(*FindCamera(in.cameras, ids[i]), sampling, in.photos.at(ids[i]), errors[i]);
    });
    for (const QString& reason : errors)
        if (!reason.isEmpty())
            return run.Fail(eEngineUnreadable, reason);
    return eEngineSuccess;
}

} // namespace

int RunDenseStereo(const EngineRun& run)
{
    const EngineArguments& arguments = run.Arguments();
    QString bboxPath, pairsPath, output, error;
    int exitCode = eEngineUsage;
    if (!run.RequiredPath("--bbox", bboxPath, exitCode) || !run.RequiredPath("--pairs", pairsPath, exitCode)
        || !run.RequiredPath("--output", output, exitCode))
        return exitCode;
    double method = 0, sampling = 0;
    if (!arguments.Number("-m", 0, 0, 1, method, error) || !arguments.Number("--sampling", 2, 1, 16, sampling, error))
        return run.Fail(eEngineUsage, error);
    if (method != std::floor(method))
        return run.Fail(eEngineUsage, "option \"-m\" is 0 (semi-global) or 1 (block matching)");
    const EMatcher matcher = method == 1 ? EMatcher::eBlock : EMatcher::eSemiGlobal;
    if (!CheckOutputFolder(output, error))
        return run.Fail(eEngineFailed, error);

    DenseInputs in;
    if (const int read = ReadInputs(run, bboxPath, pairsPath, sampling, in); read != eEngineSuccess)
        return read;
    Box box = in.box;
    if (arguments.Has("--smartcrop"))
        box = SmartCrop(box, in.cameras);
    const VoxelGrid grid{box.low, VoxelSize(box, in.cameras, sampling)};
    run.Progress(QString("matching %1 pairs of %2 photos at 1/%3 resolution, voxels of %4")
                     .arg(in.pairs.size())
                     .arg(in.photos.size())
                     .arg(sampling)
                     .arg(grid.size));

    std::vector<PairCloud> clouds(in.pairs.size());
    std::atomic<int> done{0};
    ParallelFor(in.pairs.size(), [&](size_t i) {
        const auto& [first, second] = in.pairs[i];
        clouds[i] = MatchPair(*FindCamera(in.cameras, first), *FindCamera(in.cameras, second), in.photos.at(first),
                              in.photos.at(second), sampling, matcher, box, grid);
        run.Progress(QString("pair %1 %2: %3 voxels (%4 of %5)")
                         .arg(first)
                         .arg(second)
                         .arg(clouds[i].size())
                         .arg(++done)
                         .arg(in.pairs.size()));
        run.Fraction(done, double(in.pairs.size()));
    });
    const std::vector<SparsePoint> points = FusedPoints(Fuse(clouds, in.pairs), in.cameras, grid.size);
    if (points.size() < kFewestPoints)
        return run.Fail(eEngineFailed, QString("the pairs agree on too few points (%1)").arg(points.size()));

    PendingOutput pending(output);
    if (!WriteSparsePoints(pending.TemporaryPath(), points, error) || !pending.Commit(error))
        return run.Fail(eEngineFailed, error.isEmpty() ? QString("cannot write \"%1\"").arg(output) : error);
    run.Progress(QString("wrote %1 fused points to %2").arg(points.size()).arg(QFileInfo(output).fileName()));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
