// Z10A5: the dense cloud. Each photo gets a depth map against its best
// neighbours (the pairs it is in): every pair is rectified and matched
// (semi-global or block matching) at 1/sampling of the photos' resolution over
// the disparities the photo's own sparse points give, and a pixel keeps the
// depth the most of its neighbours agree on (one neighbour's alone where only
// one matched it). The depth maps are fused into one point per pixel
// footprint that at least three photos support; a point in the free space
// that more of the other photos see through than see it there goes, as do
// strays off their neighbours' surface. Photos are decoded per photo and
// its neighbours, never all at once. The cameras come from the ".cams" file
// beside the box, the sparse points from the ".ply" beside it.

#include "CloudNormals.h"
#include "EngineSteps.h"
#include "FreeSpace.h"
#include "ParallelFor.h"
#include "PendingOutput.h"
#include "SparsePoints.h"
#include "StereoCameras.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>
#include <opencv2/core/eigen.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <unordered_map>

namespace Kvl::Engine {
namespace {

constexpr qint64 kMaxPhotoBytes = qint64(256) << 20;
constexpr qint64 kMaxPhotoPixels = qint64(100) << 20;
constexpr qint64 kMaxViewsBytes = qint64(256) << 20;
constexpr int kFewestViewsForCrop = 3;
constexpr int kCropCells = 24;
constexpr size_t kFewestPoints = 16;
// The disparities a photo's sparse points span, widened by this share of the
// span and this many pixels on each side: the dense surface reaches past the
// sparse points (thin parts carry few of them).
constexpr double kRangeWidening = 0.15;
constexpr double kRangePixels = 6.0;
// Depths from two neighbours agree within this share of the depth: a quarter
// of a pixel's disparity at the usual baselines is far less, a wrong match far more.
constexpr double kDepthAgreement = 0.01;
constexpr int kFewestAgreeing = 2;
// A fused point stands for one pixel footprint at the matching resolution.
constexpr double kVoxelFootprints = 1.0;
constexpr int kVoxelAxisBits = 21;
constexpr double kMostDensePoints = 4e6;
// Photos a fused point remembers; the rest add to its position only.
constexpr size_t kMostPointPhotos = 8;
// Photos that must support a point (in its cell or those next to it).
constexpr size_t kFewestSupportingPhotos = 3;
// Plain regions: grey levels varying by less than this (variance) over the window.
constexpr int kTextureRadius = 3;
constexpr double kSmallestTextureVariance = 4.0;
// Strays: farther than this many voxels off their neighbours' plane, or on
// average this far from their neighbours.
constexpr double kMostOffPlaneVoxels = 1.5;
constexpr double kMostNeighbourVoxels = 4.0;
// A matcher's window carries the depth of a nearer surface a few pixels past
// its outline, onto the background or the farther surface beside it. Within
// this many pixels of a pixel without a depth, or of one farther by more than
// this share, a depth needs texture of its own (over 3 x 3 pixels): the
// window's borrowing from the neighbourhood is what fattens the outline.
constexpr int kOutlineClearance = kTextureRadius;
constexpr double kDepthStep = 3 * kDepthAgreement;
constexpr int kOwnTextureRadius = 1;
// Points one footprint apart carry a footprint of noise: their surface's
// direction needs more of them than a sparse cloud's.
constexpr size_t kNormalNeighbours = 30;

enum class EMatcher { eSemiGlobal = 0, eBlock = 1 };

struct Photo {
    cv::Mat colour; // at the matching resolution
    cv::Mat grey;
};

struct VoxelGrid {
    Eigen::Vector3d origin;
    double size = 0;

    bool Cell(const Eigen::Vector3d& p, std::array<int64_t, 3>& cell) const
    {
        const Eigen::Vector3d at = ((p - origin) / size).array().floor();
        constexpr double limit = double(1 << kVoxelAxisBits);
        if ((at.array() < 0).any() || (at.array() >= limit).any())
            return false;
        cell = {int64_t(at.x()), int64_t(at.y()), int64_t(at.z())};
        return true;
    }
    static uint64_t Key(const std::array<int64_t, 3>& cell)
    {
        return (uint64_t(cell[0]) << (2 * kVoxelAxisBits)) | (uint64_t(cell[1]) << kVoxelAxisBits) | uint64_t(cell[2]);
    }
};

// What the depth maps put into one voxel.
struct FusedVoxel {
    Eigen::Vector3d position = Eigen::Vector3d::Zero();
    Eigen::Vector3f colour = Eigen::Vector3f::Zero();
    int count = 0;
    std::array<int, kMostPointPhotos> photos{};
    size_t photoCount = 0;

    void AddPhoto(int id)
    {
        if (photoCount < photos.size()
            && std::find(photos.begin(), photos.begin() + long(photoCount), id) == photos.begin() + long(photoCount))
            photos[photoCount++] = id;
    }
};
using FusedCloud = std::unordered_map<uint64_t, FusedVoxel>;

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

// A voxel one pixel footprint wide at the cameras' mean distance to the box;
// never so small that the box overflows the key, nor that a surface as large
// as the box's would take more than kMostDensePoints of them: the cloud, its
// normals and the surface after it stay bounded as photos grow.
double VoxelSize(const Box& box, const std::vector<StereoCamera>& cameras, double sampling)
{
    const Eigen::Vector3d middle = (box.low + box.high) / 2;
    double footprint = 0;
    for (const StereoCamera& camera : cameras)
        footprint += (camera.centre - middle).norm() * sampling / camera.focal;
    footprint /= double(cameras.size());
    const Eigen::Vector3d sides = box.high - box.low;
    const double boxSurface = 2 * (sides.x() * sides.y() + sides.y() * sides.z() + sides.z() * sides.x());
    const double smallest =
        std::max(box.Diagonal() / double(1 << (kVoxelAxisBits - 1)), std::sqrt(boxSurface / kMostDensePoints));
    return std::max(kVoxelFootprints * footprint, smallest);
}

struct Rectification {
    cv::Mat r1, r2, p1, p2, q;
    bool vertical = false;
};

double Disparity(const Eigen::Vector3d& world, const StereoCamera& a, const Eigen::Matrix3d& r1,
                 const Eigen::Matrix<double, 3, 4>& p1, const Eigen::Matrix<double, 3, 4>& p2, int axis, bool& valid)
{
    Eigen::Vector4d rectified;
    rectified << r1 * (a.rotation * world + a.translation), 1;
    const Eigen::Vector3d first = p1 * rectified, second = p2 * rectified;
    valid = first.z() > 1e-9 && second.z() > 1e-9;
    return valid ? first[axis] / first.z() - second[axis] / second.z() : 0;
}

// The disparities the points can give, widened; false when none lies in
// front of both cameras. A range wider than the photo is no pair: it is cut
// to the photo's width around the disparity of the points' middle.
bool DisparityRange(const std::vector<Eigen::Vector3d>& points, const StereoCamera& a, const Rectification& rect,
                    int width, int& minimum, int& count)
{
    Eigen::Matrix3d r1;
    Eigen::Matrix<double, 3, 4> p1, p2;
    cv::cv2eigen(rect.r1, r1);
    cv::cv2eigen(rect.p1, p1);
    cv::cv2eigen(rect.p2, p2);
    const int axis = rect.vertical ? 1 : 0;
    double low = 1e300, high = -1e300;
    Eigen::Vector3d middle = Eigen::Vector3d::Zero();
    for (const Eigen::Vector3d& world : points) {
        middle += world / double(points.size());
        bool valid = false;
        const double disparity = Disparity(world, a, r1, p1, p2, axis, valid);
        if (!valid)
            continue;
        low = std::min(low, disparity);
        high = std::max(high, disparity);
    }
    if (low > high)
        return false;
    const double widening = kRangeWidening * (high - low) + kRangePixels;
    low -= widening;
    high += widening;
    const int widest = std::max(16, width / 16 * 16);
    if (high - low > widest) {
        bool valid = false;
        const double centre = Disparity(middle, a, r1, p1, p2, axis, valid);
        if (valid) {
            low = std::max(low, centre - widest / 2.0);
            high = low + widest;
        }
    }
    minimum = int(std::floor(low));
    count = std::min((int(std::ceil(high - low)) + 15) / 16 * 16, widest);
    return true;
}

// The corners of the box: the disparity range of a photo without sparse points.
std::vector<Eigen::Vector3d> Corners(const Box& box)
{
    std::vector<Eigen::Vector3d> corners;
    for (int corner = 0; corner < 8; ++corner)
        corners.emplace_back((corner & 1) ? box.high.x() : box.low.x(), (corner & 2) ? box.high.y() : box.low.y(),
                             (corner & 4) ? box.high.z() : box.low.z());
    return corners;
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

// Where the photo has texture to match over a window of 2 radius + 1:
// matchers carry the disparity of an edge into a plain neighbourhood (a plain
// background round an object), which puts points beside the surface.
cv::Mat Textured(const cv::Mat& grey, int radius = kTextureRadius)
{
    cv::Mat value, mean, meanOfSquares;
    grey.convertTo(value, CV_32F);
    const cv::Size window(2 * radius + 1, 2 * radius + 1);
    cv::boxFilter(value, mean, CV_32F, window);
    cv::boxFilter(value.mul(value), meanOfSquares, CV_32F, window);
    const cv::Mat variance = meanOfSquares - mean.mul(mean);
    return variance > kSmallestTextureVariance;
}

// The depths (along the first camera's axis, 0 where none) that matching
// `first` against `second` gives at `first`'s pixels, inside the box.
cv::Mat PairDepths(const StereoCamera& a, const StereoCamera& b, const Photo& photoA, const Photo& photoB,
                   double sampling, EMatcher matcher, const Box& box, const std::vector<Eigen::Vector3d>& sparse)
{
    const cv::Size size = photoA.grey.size();
    cv::Mat depths(size, CV_32F, cv::Scalar(0));
    if (photoB.grey.size() != size)
        return depths;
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
    const int along = rect.vertical ? size.height : size.width;
    if (!DisparityRange(sparse.empty() ? Corners(box) : sparse, a, rect, along, minimum, count))
        return depths;

    cv::Mat mapXA, mapYA, mapX, mapY, greyA, greyB;
    cv::initUndistortRectifyMap(ka, Distortion(a), rect.r1, rect.p1, size, CV_32FC1, mapXA, mapYA);
    cv::remap(photoA.grey, greyA, mapXA, mapYA, cv::INTER_LINEAR);
    cv::initUndistortRectifyMap(kb, Distortion(b), rect.r2, rect.p2, size, CV_32FC1, mapX, mapY);
    cv::remap(photoB.grey, greyB, mapX, mapY, cv::INTER_LINEAR);
    // The matchers search along rows: a vertical pair is matched transposed.
    if (rect.vertical) {
        cv::transpose(greyA, greyA);
        cv::transpose(greyB, greyB);
    }
    cv::Mat disparity = Disparities(greyA, greyB, matcher, minimum, count);
    if (rect.vertical)
        cv::transpose(disparity, disparity);

    Eigen::Matrix4d q;
    Eigen::Matrix3d r1;
    cv::cv2eigen(rect.q, q);
    cv::cv2eigen(rect.r1, r1);
    const Eigen::Matrix3d toCamera = r1.transpose();
    for (int y = 0; y < disparity.rows; ++y) {
        const short* row = disparity.ptr<short>(y);
        for (int x = 0; x < disparity.cols; ++x) {
            if (row[x] == kNoDisparity)
                continue;
            const Eigen::Vector4d h = q * Eigen::Vector4d(x, y, row[x] / 16.0, 1);
            if (!(std::abs(h.w()) > 1e-12))
                continue;
            const Eigen::Vector3d local = toCamera * (h.head<3>() / h.w());
            if (!(local.z() > 0) || !box.Contains(a.rotation.transpose() * (local - a.translation)))
                continue;
            // Where the rectified pixel came from in the first photo.
            const int u = int(std::lround(mapXA.at<float>(y, x))), v = int(std::lround(mapYA.at<float>(y, x)));
            if (u < 0 || v < 0 || u >= size.width || v >= size.height)
                continue;
            float& depth = depths.at<float>(v, u);
            if (depth == 0 || float(local.z()) < depth)
                depth = float(local.z());
        }
    }
    return depths;
}

// Per pixel, the mean of the largest group of depths that agree: at least
// two where two neighbours or more gave one; a depth that only one neighbour
// gives stands alone (the fusion asks a second photo for it). 0 elsewhere.
cv::Mat AgreedDepths(const std::vector<cv::Mat>& depths, const cv::Mat& textured)
{
    cv::Mat agreed(textured.size(), CV_32F, cv::Scalar(0));
    std::vector<float> values;
    for (int y = 0; y < agreed.rows; ++y) {
        for (int x = 0; x < agreed.cols; ++x) {
            if (!textured.at<uchar>(y, x))
                continue;
            values.clear();
            for (const cv::Mat& map : depths)
                if (const float d = map.at<float>(y, x); d > 0)
                    values.push_back(d);
            if (values.empty())
                continue;
            std::sort(values.begin(), values.end());
            size_t bestFirst = 0, bestCount = 0;
            for (size_t first = 0, last = 0; first < values.size(); ++first) {
                last = std::max(last, first);
                while (last + 1 < values.size() && values[last + 1] - values[first] <= kDepthAgreement * values[first])
                    ++last;
                if (last - first + 1 > bestCount) {
                    bestFirst = first;
                    bestCount = last - first + 1;
                }
            }
            if (int(bestCount) < std::min(kFewestAgreeing, int(values.size())))
                continue;
            float sum = 0;
            for (size_t i = bestFirst; i < bestFirst + bestCount; ++i)
                sum += values[i];
            agreed.at<float>(y, x) = sum / float(bestCount);
        }
    }
    return agreed;
}

// The depths without the rim that the matchers add round what is nearer
// than its surroundings: their window fattens a foreground into the
// background beside it, on every photo alike, so that the fused cloud would
// carry points standing out past every silhouette and step. Near such an
// outline a depth stands only on texture of its own.
cv::Mat ClearOfOutlines(const cv::Mat& depths, const cv::Mat& grey)
{
    cv::Mat farthest = depths.clone();
    farthest.setTo(std::numeric_limits<float>::max(), depths <= 0);
    const cv::Mat window =
        cv::getStructuringElement(cv::MORPH_RECT, cv::Size(2 * kOutlineClearance + 1, 2 * kOutlineClearance + 1));
    cv::dilate(farthest, farthest, window, cv::Point(-1, -1), 1, cv::BORDER_REPLICATE);
    const cv::Mat ownTexture = Textured(grey, kOwnTextureRadius);
    cv::Mat clear = depths.clone();
    for (int y = 0; y < depths.rows; ++y) {
        const float* depth = depths.ptr<float>(y);
        const float* far = farthest.ptr<float>(y);
        const uchar* textured = ownTexture.ptr<uchar>(y);
        float* out = clear.ptr<float>(y);
        for (int x = 0; x < depths.cols; ++x)
            if (depth[x] > 0 && !textured[x] && double(far[x]) > double(depth[x]) * (1 + kDepthStep))
                out[x] = 0;
    }
    return clear;
}

// The photo's pixels' rays in its camera frame (z = 1), distortion undone.
cv::Mat PixelRays(const StereoCamera& camera, double sampling, cv::Size size)
{
    std::vector<cv::Point2f> pixels;
    pixels.reserve(size_t(size.area()));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            pixels.emplace_back(float(x), float(y));
    std::vector<cv::Point2f> rays;
    cv::undistortPoints(pixels, rays, CameraMatrix(camera, sampling), Distortion(camera));
    return cv::Mat(rays, true).reshape(2, size.height);
}

struct DenseInputs {
    std::vector<StereoCamera> cameras;
    std::vector<std::pair<int, int>> pairs;
    Box box;
    std::map<int, std::vector<int>> neighbours;         // photo -> the photos it is paired with
    std::map<int, std::vector<Eigen::Vector3d>> sparse; // photo -> its sparse points inside the box
};

struct PhotoDepths {
    size_t depths = 0; // pixels with an agreed depth
    SeenDepths seen;   // what the photo sees, for the free-space test
    QString error;
};

// The photo's depth map against its neighbours, fused into the cloud.
PhotoDepths DepthsOfPhoto(const DenseInputs& in, int id, double sampling, EMatcher matcher, const VoxelGrid& grid,
                          FusedCloud& cloud, std::mutex& cloudLock)
{
    PhotoDepths result;
    const StereoCamera& camera = *FindCamera(in.cameras, id);
    Photo photo;
    if (!LoadPhoto(camera, sampling, photo, result.error))
        return result;
    const auto sparse = in.sparse.find(id);
    const std::vector<Eigen::Vector3d> none;
    std::vector<cv::Mat> depths;
    for (int other : in.neighbours.at(id)) {
        const StereoCamera& neighbour = *FindCamera(in.cameras, other);
        Photo second;
        if (!LoadPhoto(neighbour, sampling, second, result.error))
            return result;
        depths.push_back(PairDepths(camera, neighbour, photo, second, sampling, matcher, in.box,
                                    sparse == in.sparse.end() ? none : sparse->second));
    }
    const cv::Mat found = AgreedDepths(depths, Textured(photo.grey));
    const cv::Mat agreed = ClearOfOutlines(found, photo.grey);
    result.seen = NearestDepths(camera, sampling, std::vector<float>(found.begin<float>(), found.end<float>()),
                                std::vector<float>(agreed.begin<float>(), agreed.end<float>()), found.cols, found.rows);
    const cv::Mat rays = PixelRays(camera, sampling, agreed.size());
    const Eigen::Matrix3d toWorld = camera.rotation.transpose();
    std::vector<std::pair<uint64_t, std::pair<Eigen::Vector3d, Eigen::Vector3f>>> samples;
    for (int y = 0; y < agreed.rows; ++y) {
        for (int x = 0; x < agreed.cols; ++x) {
            const float depth = agreed.at<float>(y, x);
            if (depth <= 0)
                continue;
            const cv::Vec2f ray = rays.at<cv::Vec2f>(y, x);
            const Eigen::Vector3d local = double(depth) * Eigen::Vector3d(ray[0], ray[1], 1);
            const Eigen::Vector3d world = toWorld * (local - camera.translation);
            std::array<int64_t, 3> cell;
            if (!grid.Cell(world, cell))
                continue;
            const cv::Vec3b bgr = photo.colour.at<cv::Vec3b>(y, x);
            samples.push_back({VoxelGrid::Key(cell), {world, Eigen::Vector3f(bgr[2], bgr[1], bgr[0])}});
        }
    }
    result.depths = samples.size();
    const std::lock_guard<std::mutex> hold(cloudLock);
    for (const auto& [key, sample] : samples) {
        FusedVoxel& voxel = cloud[key];
        voxel.position += sample.first;
        voxel.colour += sample.second;
        ++voxel.count;
        voxel.AddPhoto(id);
    }
    return result;
}

// The photos that support a voxel, its own and those of the voxels next to
// it, counted up to kFewestSupportingPhotos.
size_t SupportingPhotos(const FusedCloud& cloud, uint64_t key, const FusedVoxel& voxel)
{
    if (voxel.photoCount >= kFewestSupportingPhotos)
        return voxel.photoCount;
    constexpr uint64_t mask = (uint64_t(1) << kVoxelAxisBits) - 1;
    const std::array<int64_t, 3> cell{int64_t(key >> (2 * kVoxelAxisBits)), int64_t((key >> kVoxelAxisBits) & mask),
                                      int64_t(key & mask)};
    std::array<int, kFewestSupportingPhotos> seen{};
    size_t count = 0;
    for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dz = -1; dz <= 1; ++dz) {
                const auto found = cloud.find(VoxelGrid::Key({cell[0] + dx, cell[1] + dy, cell[2] + dz}));
                if (found == cloud.end())
                    continue;
                for (size_t i = 0; i < found->second.photoCount; ++i) {
                    const int photo = found->second.photos[i];
                    if (std::find(seen.begin(), seen.begin() + long(count), photo) != seen.begin() + long(count))
                        continue;
                    seen[count++] = photo;
                    if (count == kFewestSupportingPhotos)
                        return count;
                }
            }
    return count;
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

std::vector<SparsePoint> FusedPoints(const FusedCloud& cloud, const std::vector<StereoCamera>& cameras,
                                     const std::vector<SeenDepths>& photos, double voxel)
{
    std::vector<Eigen::Vector3f> positions, towards;
    std::vector<SparsePoint> points;
    for (const auto& [key, fused] : cloud) {
        if (SupportingPhotos(cloud, key, fused) < kFewestSupportingPhotos)
            continue;
        const Eigen::Vector3d position = fused.position / fused.count;
        if (InFreeSpace(photos, std::vector<int>(fused.photos.begin(), fused.photos.begin() + long(fused.photoCount)),
                        position))
            continue;
        const Eigen::Vector3f colour = fused.colour / float(fused.count);
        Eigen::Vector3d toCameras = Eigen::Vector3d::Zero();
        SparsePoint point;
        for (size_t i = 0; i < fused.photoCount; ++i) {
            toCameras += (FindCamera(cameras, fused.photos[i])->centre - position).normalized();
            point.images.push_back(fused.photos[i]);
        }
        point.position = {float(position.x()), float(position.y()), float(position.z())};
        point.colour = {int(std::lround(colour.x())), int(std::lround(colour.y())), int(std::lround(colour.z()))};
        std::sort(point.images.begin(), point.images.end());
        points.push_back(point);
        positions.push_back(position.cast<float>());
        towards.push_back(toCameras.cast<float>());
    }
    const std::vector<LocalPlane> planes = PrincipalNormals(positions, towards, kNormalNeighbours);
    std::vector<SparsePoint> kept;
    kept.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        if (KeepPoint(planes[i], voxel, cameras, points[i]))
            kept.push_back(points[i]);
    return kept;
}

// views.txt: per photo "<id> <count> <point ids...>", the ids indexing the
// sparse points. Photos and points it names that are not there are left out.
bool ReadViews(const QString& path, const std::vector<SparsePoint>& points, const Box& box,
               std::map<int, std::vector<Eigen::Vector3d>>& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QString("cannot read \"%1\": %2").arg(path, file.errorString());
        return false;
    }
    if (file.size() > kMaxViewsBytes) {
        error = QString("\"%1\" is larger than %2 bytes").arg(path).arg(kMaxViewsBytes);
        return false;
    }
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        ++lineNumber;
        if (fields.size() == 1 && fields[0].isEmpty())
            continue;
        bool okId = false, okCount = false;
        const int id = fields[0].toInt(&okId);
        const int count = fields.value(1).toInt(&okCount);
        if (!okId || !okCount || count != fields.size() - 2) {
            error = QString("\"%1\" line %2: not \"<photo> <count> <point ids>\"").arg(path).arg(lineNumber);
            return false;
        }
        std::vector<Eigen::Vector3d>& seen = out[id];
        for (int i = 2; i < fields.size(); ++i) {
            bool ok = false;
            const qlonglong index = fields[i].toLongLong(&ok);
            if (!ok || index < 0 || index >= qlonglong(points.size())) {
                error = QString("\"%1\" line %2: no point %3").arg(path).arg(lineNumber).arg(QString(fields[i]));
                return false;
            }
            const auto& p = points[size_t(index)].position;
            const Eigen::Vector3d position(p[0], p[1], p[2]);
            if (box.Contains(position))
                seen.push_back(position);
        }
    }
    return true;
}

int ReadInputs(const EngineRun& run, const QString& bboxPath, const QString& pairsPath, DenseInputs& in)
{
    QString error;
    const QString folder = QFileInfo(bboxPath).absolutePath();
    if (!ReadBoxFile(bboxPath, in.box, error) || !ReadStereoCameras(folder + "/pkfile.cams", in.cameras, error)
        || !ReadPairsFile(pairsPath, in.cameras, in.pairs, error))
        return run.Fail(eEngineUnreadable, error);
    if (in.pairs.empty())
        return run.Fail(eEngineFailed, "no photo pairs to match");
    for (const auto& [first, second] : in.pairs) {
        in.neighbours[first].push_back(second);
        in.neighbours[second].push_back(first);
    }
    for (auto& [photo, partners] : in.neighbours) {
        std::sort(partners.begin(), partners.end());
        partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
    }
    return eEngineSuccess;
}

// The sparse points each photo sees, for its disparity ranges; without them
// (no views or no sparse points) the box's corners give the ranges.
int ReadSparseViews(const EngineRun& run, const QString& viewsPath, const QString& bboxPath, DenseInputs& in)
{
    const QString sparsePath = QFileInfo(bboxPath).absolutePath() + "/pkfile.ply";
    if (viewsPath.isEmpty() || !QFileInfo(sparsePath).isFile()) {
        run.Progress("no sparse points beside the box: disparity ranges from the box");
        return eEngineSuccess;
    }
    std::vector<SparsePoint> points;
    QString error;
    if (!ReadSparsePoints(sparsePath, points, error) || !ReadViews(viewsPath, points, in.box, in.sparse, error))
        return run.Fail(eEngineUnreadable, error);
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
    if (const int read = ReadInputs(run, bboxPath, pairsPath, in); read != eEngineSuccess)
        return read;
    if (arguments.Has("--smartcrop"))
        in.box = SmartCrop(in.box, in.cameras);
    if (const int read =
            ReadSparseViews(run, arguments.Has("--views") ? arguments.Path("--views") : QString(), bboxPath, in);
        read != eEngineSuccess)
        return read;
    const VoxelGrid grid{in.box.low, VoxelSize(in.box, in.cameras, sampling)};
    std::vector<int> photos;
    for (const auto& entry : in.neighbours)
        photos.push_back(entry.first);
    run.Progress(QString("depth maps of %1 photos against %2 pairs at 1/%3 resolution, fused in voxels of %4")
                     .arg(photos.size())
                     .arg(in.pairs.size())
                     .arg(sampling)
                     .arg(grid.size));

    FusedCloud cloud;
    std::mutex cloudLock;
    std::vector<QString> errors(photos.size());
    std::vector<SeenDepths> seen(photos.size());
    std::atomic<int> done{0};
    ParallelFor(photos.size(), [&](size_t i) {
        PhotoDepths depths = DepthsOfPhoto(in, photos[i], sampling, matcher, grid, cloud, cloudLock);
        errors[i] = depths.error;
        seen[i] = std::move(depths.seen);
        run.Progress(QString("photo %1: %2 depths against %3 neighbours (%4 of %5)")
                         .arg(photos[i])
                         .arg(depths.depths)
                         .arg(in.neighbours.at(photos[i]).size())
                         .arg(++done)
                         .arg(photos.size()));
        run.Fraction(done, double(photos.size()));
    });
    for (const QString& reason : errors)
        if (!reason.isEmpty())
            return run.Fail(eEngineUnreadable, reason);
    const std::vector<SparsePoint> points = FusedPoints(cloud, in.cameras, seen, grid.size);
    if (points.size() < kFewestPoints)
        return run.Fail(eEngineFailed, QString("the depth maps agree on too few points (%1)").arg(points.size()));

    PendingOutput pending(output);
    if (!WriteSparsePoints(pending.TemporaryPath(), points, error) || !pending.Commit(error))
        return run.Fail(eEngineFailed, error.isEmpty() ? QString("cannot write \"%1\"").arg(output) : error);
    run.Progress(QString("wrote %1 fused points (of %2 voxels) to %3")
                     .arg(points.size())
                     .arg(cloud.size())
                     .arg(QFileInfo(output).fileName()));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
