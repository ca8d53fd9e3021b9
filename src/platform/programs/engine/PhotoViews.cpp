/*
 * Turns the registered images of a cameras file into PhotoView records, then projects world points
 * into them and samples their colours. LoadPhotoViews reads only image headers and fills path,
 * size, intrinsics and pose; Decode later fills `levels` from those fields, and Sample may run
 * only between Decode and Release. ForEachDecodedPhoto drives that cycle and keeps at most two
 * photos decoded, the current one and the one being decoded ahead. Project needs no pixels, so it
 * works on a view that is not decoded.
 */
#include "PhotoViews.h"

#include "StitchFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <future>

namespace Kvl::Engine {
namespace {

// Takes the quaternion as w, x, y, z and divides by its length first, so {2, 0, 0, 0} also gives
// the identity. An all-zero q would divide by zero; LoadPhotoViews asks IsRotation before calling.
std::array<double, 9> RotationOf(const std::array<double, 4>& q)
{
    const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    const double w = q[0] / n, x = q[1] / n, y = q[2] / n, z = q[3] / n;
    return {1 - 2 * (y * y + z * z), 2 * (x * y - w * z),     2 * (x * z + w * y),
            2 * (x * y + w * z),     1 - 2 * (x * x + z * z), 2 * (y * z - w * x),
            2 * (x * z - w * y),     2 * (y * z + w * x),     1 - 2 * (x * x + y * y)};
}

// Tries the recorded path itself, then the photo folder, then the folder of the cameras file; the
// first existing file wins. In each folder a relative path is tried with its subfolders before the
// bare name: "set/a.jpg" is looked for as folder/set/a.jpg, then folder/a.jpg. An empty result
// means that none exists.
QString ResolvePhoto(const QString& recorded, const PhotoLoadOptions& options)
{
    const QString path = NormalisedPath(recorded);
    if (QFileInfo(path).isFile())
        return path;
    const QString name = QFileInfo(path).fileName();
    for (const QString& folder : {options.photoFolder, QFileInfo(options.camerasPath).absolutePath()}) {
        // QDir takes an empty string for the working directory, so without this skip an unset
        // photo folder would search there.
        if (folder.isEmpty())
            continue;
        // QDir::filePath returns an absolute path unchanged, which would test the recorded place
        // again; such a path is looked up by name.
        const QString candidate = QDir(folder).filePath(QDir::isAbsolutePath(path) ? name : path);
        if (QFileInfo(candidate).isFile())
            return candidate;
        const QString byName = QDir(folder).filePath(name);
        if (QFileInfo(byName).isFile())
            return byName;
    }
    return {};
}

} // namespace

Vec3d PhotoView::ToCamera(const Vec3d& p) const
{
    const auto& r = rotation;
    return {r[0] * p[0] + r[1] * p[1] + r[2] * p[2] + translation[0],
            r[3] * p[0] + r[4] * p[1] + r[5] * p[2] + translation[1],
            r[6] * p[0] + r[7] * p[1] + r[8] * p[2] + translation[2]};
}

// Behind the camera u and v are left untouched; outside the image they are written although the
// result is false.
bool PhotoView::Project(const Vec3d& world, double& u, double& v) const
{
    const Vec3d c = ToCamera(world);
    // Written as a negation so that a NaN depth is refused too, before the division below.
    if (!(c[2] > 1e-9))
        return false;
    const double x = c[0] / c[2], y = c[1] / c[2];
    // The distortion works on coordinates already divided by depth, before the focal length is
    // applied. That makes k1 independent of the image's scale.
    const double radial = 1 + k1 * (x * x + y * y);
    u = focal * x * radial + cx;
    v = focal * y * radial + cy;
    // The half-pixel margin keeps positions between the centres of the outermost pixels, where
    // Bilinear interpolates without clamping.
    return u >= 0.5 && v >= 0.5 && u <= width - 0.5 && v <= height - 0.5;
}

namespace {

// Weighs the four pixels whose centres surround the position. For u = 2.25, x is 1.75, so pixel 1
// counts 0.25 and pixel 2 counts 0.75. Positions beyond the outermost centres take the edge
// colour.
std::array<double, 3> Bilinear(const QImage& image, double u, double v)
{
    // Pixel i covers [i, i + 1): its centre lies at i + 0.5.
    const double x = std::clamp(u - 0.5, 0.0, double(image.width() - 1));
    const double y = std::clamp(v - 0.5, 0.0, double(image.height() - 1));
    const int x0 = int(x), y0 = int(y);
    // In the last column or row the second neighbour falls back on the first, which keeps the
    // reads inside the image.
    const int x1 = std::min(x0 + 1, image.width() - 1), y1 = std::min(y0 + 1, image.height() - 1);
    const double fx = x - x0, fy = y - y0;
    // The cast needs 32-bit pixels; Decode converts the photo to Format_RGB32 and Halved keeps
    // that format.
    const auto* row0 = reinterpret_cast<const QRgb*>(image.constScanLine(y0));
    const auto* row1 = reinterpret_cast<const QRgb*>(image.constScanLine(y1));
    const QRgb corners[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
    const double weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    std::array<double, 3> colour{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        colour[0] += weights[k] * qRed(corners[k]);
        colour[1] += weights[k] * qGreen(corners[k]);
        colour[2] += weights[k] * qBlue(corners[k]);
    }
    return colour;
}

// The image at half its size, each pixel the mean of the two by two it covers.
QImage Halved(const QImage& image)
{
    // An odd size rounds down, so 5 columns become 2 and the fifth is dropped. A side of 1 stays
    // 1, and the clamped indices below then read its pixels twice.
    const int width = std::max(1, image.width() / 2), height = std::max(1, image.height() / 2);
    QImage half(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y, image.height() - 1)));
        const auto* b = reinterpret_cast<const QRgb*>(image.constScanLine(std::min(2 * y + 1, image.height() - 1)));
        auto* out = reinterpret_cast<QRgb*>(half.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int x0 = std::min(2 * x, image.width() - 1), x1 = std::min(2 * x + 1, image.width() - 1);
            const QRgb p[4] = {a[x0], a[x1], b[x0], b[x1]};
            // Starting at 2 turns the truncating division by 4 into rounding: 1, 1, 0, 0 sums to 4
            // and gives 1 instead of 0.
            int r = 2, g = 2, bl = 2; // rounded
            for (const QRgb c : p) {
                r += qRed(c);
                g += qGreen(c);
                bl += qBlue(c);
            }
            out[x] = qRgb(r / 4, g / 4, bl / 4);
        }
    }
    return half;
}

} // namespace

// Needs a decoded view, since levels.front() on an empty vector is undefined.
std::array<double, 3> PhotoView::Sample(double u, double v, double footprint) const
{
    std::array<double, 3> colour;
    // A NaN footprint also lands here and reads the full-size image.
    if (!(footprint > 1) || levels.size() < 2) {
        colour = Bilinear(levels.front(), u, v);
    } else {
        // A footprint of 6 gives level 2.58, blending levels 2 and 3 with weights 0.42 and 0.58.
        // Past the smallest copy the level is capped, and both samples then come from that copy.
        const double level = std::min(std::log2(footprint), double(levels.size() - 1));
        const size_t lower = size_t(level), upper = std::min(lower + 1, levels.size() - 1);
        // Positions scale by exact powers of two, not by the ratio of the widths, because Halved
        // drops the odd column: a pixel of level k starts at 2^k times its index in the full
        // image.
        const double fine = std::ldexp(1.0, -int(lower)), coarse = std::ldexp(1.0, -int(upper));
        const std::array<double, 3> a = Bilinear(levels[lower], u * fine, v * fine);
        const std::array<double, 3> b = Bilinear(levels[upper], u * coarse, v * coarse);
        const double t = level - double(lower);
        for (size_t c = 0; c < 3; ++c)
            colour[c] = (1 - t) * a[c] + t * b[c];
    }
    // The gain can lift a channel above 255; nothing is clamped here.
    for (size_t c = 0; c < 3; ++c)
        colour[c] *= gain[c];
    return colour;
}

// Needs path, width and height as LoadPhotoViews sets them. A view that is already decoded is left
// as it is, and on failure `levels` stays empty.
bool PhotoView::Decode(QString& error)
{
    if (!levels.empty())
        return true;
    QImageReader reader(path);
    // Scaling is requested from the reader before the read, so that the image arrives at the size
    // the intrinsics were scaled for.
    if (reader.size() != QSize(width, height))
        reader.setScaledSize(QSize(width, height));
    QImage image = reader.read();
    if (image.isNull() || image.size() != QSize(width, height)) {
        error = QString("cannot decode the photo \"%1\"").arg(path);
        return false;
    }
    levels.push_back(image.convertToFormat(QImage::Format_RGB32));
    // Halves down to a single pixel: 8 x 2 gives 4 x 1, 2 x 1 and 1 x 1, four levels in all.
    while (levels.back().width() > 1 || levels.back().height() > 1)
        levels.push_back(Halved(levels.back()));
    return true;
}

// Pose, intrinsics and gain stay, so the view can still project and can be decoded again.
void PhotoView::Release()
{
    levels.clear();
    levels.shrink_to_fit();
}

bool ForEachDecodedPhoto(std::vector<PhotoView>& views, const std::function<bool(size_t)>& body, QString& error)
{
    // The next photo decodes on its own thread while the body works on this one.
    std::future<std::pair<bool, QString>> next;
    auto start = [&](size_t index) {
        // The thread holds a reference to `views`, so body must not resize the vector. The reason
        // travels back through the future, leaving `error` to the calling thread alone.
        next = std::async(std::launch::async, [&views, index] {
            QString reason;
            const bool decoded = views[index].Decode(reason);
            return std::make_pair(decoded, reason);
        });
    };
    if (!views.empty())
        start(0);
    for (size_t i = 0; i < views.size(); ++i) {
        const auto [decoded, reason] = next.get();
        if (!decoded) {
            error = reason;
            return false;
        }
        // Started before body runs, so that decoding overlaps with the work on photo i.
        if (i + 1 < views.size())
            start(i + 1);
        const bool going = body(i);
        views[i].Release();
        if (!going) {
            // The other thread may still be filling the next view's levels, so it has to finish
            // before that view is released. `error` stays unchanged when body is what stopped the
            // loop.
            if (next.valid())
                next.wait();
            if (i + 1 < views.size())
                views[i + 1].Release();
            return false;
        }
    }
    return true;
}

// A failure part way leaves the views gathered so far in `out`. Unregistered images are skipped,
// so an index into `out` is not an index into scene.images.
int LoadPhotoViews(const EngineRun& run, const PhotoLoadOptions& options, std::vector<PhotoView>& out)
{
    out.clear();
    if (!QFileInfo(options.camerasPath).isFile())
        return run.Fail(eEngineUnreadable, QString("the cameras file \"%1\" is missing").arg(options.camerasPath));
    StitchScene scene;
    QString error;
    if (!ReadStitchFile(options.camerasPath, scene, error))
        return run.Fail(eEngineUnreadable, error);
    const int divisor = std::max(1, options.scaleDivisor);
    for (const StitchImage& image : scene.images) {
        if (!image.registered)
            continue;
        const auto camera = std::find_if(scene.cameras.begin(), scene.cameras.end(),
                                         [&](const StitchCamera& c) { return c.id == image.camera; });
        if (camera == scene.cameras.end() || !IsRotation(image.rotation))
            return run.Fail(eEngineUnreadable, QString("image %1 names no usable camera").arg(image.id));
        if (!camera->IsUsable())
            return run.Fail(eEngineUnreadable, QString("camera %1 is out of range").arg(camera->id));
        PhotoView view;
        view.path = ResolvePhoto(image.path, options);
        if (view.path.isEmpty())
            return run.Fail(eEngineUnreadable, QString("the photo \"%1\" is missing").arg(image.path));
        QImageReader reader(view.path);
        const QSize size = reader.size();
        // The product is taken in 64 bits, since two large int sides could overflow before the
        // comparison.
        if (!size.isValid() || qint64(size.width()) * size.height() > kMaxPhotoPixels)
            return run.Fail(eEngineUnreadable, QString("the photo \"%1\" is unreadable or too large").arg(view.path));
        // The intrinsics are in pixels of the camera's size and would not fit a photo of another
        // size.
        if (size.width() != camera->width || size.height() != camera->height)
            return run.Fail(eEngineUnreadable, QString("the photo \"%1\" is %2 x %3, its camera %4 x %5")
                                                   .arg(view.path)
                                                   .arg(size.width())
                                                   .arg(size.height())
                                                   .arg(camera->width)
                                                   .arg(camera->height));
        // The division rounds down, so the scale is derived from the resulting size: 4001 / 8
        // gives 500 columns and sx = 500 / 4001, not 1 / 8.
        view.width = std::max(1, size.width() / divisor);
        view.height = std::max(1, size.height() / divisor);
        const double sx = double(view.width) / camera->width;
        const double sy = double(view.height) / camera->height;
        view.focal = camera->focal * sx;
        view.cx = camera->cx * sx;
        view.cy = camera->cy * sy;
        view.k1 = camera->k1;
        view.rotation = RotationOf(image.rotation);
        view.translation = image.translation;
        view.centre = image.Centre();
        out.push_back(std::move(view));
    }
    if (out.empty())
        return run.Fail(eEngineFailed, "no registered photo to texture from");
    run.Progress(QString("loaded %1 registered photos").arg(out.size()));
    return eEngineSuccess;
}

} // namespace Kvl::Engine
