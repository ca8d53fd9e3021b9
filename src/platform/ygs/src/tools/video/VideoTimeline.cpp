/*
 * Works out where the camera stands at each moment of a video, and how the file's container and
 * watermark follow from the settings. For a key path, FrameCount and FrameTime turn duration and
 * rate into moments, KeyTimes places the keys on the same scale, and SampleKeys finds the segment
 * around a moment and runs eye and target along a curve through the keys. A turntable needs no
 * times: SampleTurntable turns eye and up by a fraction of a full circle. The functions keep no
 * state between calls, so frames can be sampled in any order.
 */
#include "tools/video/VideoTimeline.h"

#include <Mavix/Objects/Matrix4.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics::Video {
namespace {

using Vec3d = Objects::Vector3<double>;

constexpr double kPi = 3.14159265358979323846;
constexpr double kCoincident = 1e-12; // squared distance below which two key points are one
constexpr double kWatermarkWidth = 0.10;
constexpr double kWatermarkMargin = 0.02;
constexpr double kWatermarkOpacity = 0.80;

// The limit applies to the squared distance, so points up to 1e-6 apart count as one.
bool Coincide(const Vec3d& a, const Vec3d& b)
{
    return (a - b).lengthSquared() <= kCoincident;
}

// Knot spacing of the centripetal parametrisation: the square root of the distance.
double KnotStep(const Vec3d& a, const Vec3d& b)
{
    return std::sqrt((b - a).length());
}

// Gives a at ta and b at tb. Outside that range it extrapolates, which the curve below relies on;
// ta and tb must differ.
Vec3d Blend(const Vec3d& a, const Vec3d& b, double ta, double tb, double t)
{
    return a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
}

// The neighbour beyond an end of the key list: the mirror of the inner neighbour.
Vec3 Mirror(const Vec3& end, const Vec3& inner)
{
    return end * 2.0f - inner;
}

} // namespace

int64_t FrameCount(int durationMs, int framesPerSecond)
{
    if (durationMs <= 0 || framesPerSecond <= 0)
        return 0;
    // Widened before multiplying, as 40,000,000 ms at 60 frames a second would already overflow 32
    // bits. 1050 ms at 30 gives 31 frames, the half frame being dropped.
    return int64_t(durationMs) * int64_t(framesPerSecond) / 1000;
}

double FrameTime(int64_t index, int64_t frames, double durationMs)
{
    if (frames <= 1)
        return 0.0;
    // Five frames over 2000 ms fall at 0, 500, 1000, 1500 and 2000: the divisor is the number of
    // gaps, not of frames. A single frame has no gap and sits at 0.
    return durationMs * double(index) / double(frames - 1);
}

std::vector<double> KeyTimes(const std::vector<CameraKey>& keys, double durationMs)
{
    std::vector<double> times(keys.size(), 0.0);
    if (keys.size() < 2)
        return times;
    // Negative intervals count as 0, so the times never run backwards, which the search in
    // SampleKeys needs.
    for (size_t k = 1; k < keys.size(); ++k)
        times[k] = times[k - 1] + double(std::max(keys[k].intervalMs, 0));
    const double total = times.back();
    const size_t last = keys.size() - 1;
    // Intervals of 1000 and 3000 after the first key add up to 0, 1000, 4000; stretched to 8000 ms
    // they become 0, 2000, 8000. With a total of 0 the same three keys fall at 0, 4000, 8000.
    for (size_t k = 1; k < keys.size(); ++k)
        times[k] = total > 0.0 ? times[k] * durationMs / total : durationMs * double(k) / double(last);
    return times;
}

Vec3 CentripetalCatmullRom(const Vec3& p0f, const Vec3& p1f, const Vec3& p2f, const Vec3& p3f, float u)
{
    const Vec3d p1 = p1f.toDouble(), p2 = p2f.toDouble();
    // Without a distance between p1 and p2 their knots would be equal and Blend would divide by
    // zero.
    if (Coincide(p1, p2))
        return p1f;
    Vec3d p0 = p0f.toDouble(), p3 = p3f.toDouble();
    // A neighbour that coincides is replaced by the reflection of the far point, which keeps the
    // knots strictly rising.
    if (Coincide(p0, p1))
        p0 = p1 * 2.0 - p2;
    if (Coincide(p2, p3))
        p3 = p2 * 2.0 - p1;

    // Barry and Goldman's pyramid on the centripetal knots.
    const double t0 = 0.0;
    // Points at 0, 1, 5 and 14 on a line get the knots 0, 1, 3 and 6.
    const double t1 = t0 + KnotStep(p0, p1);
    const double t2 = t1 + KnotStep(p1, p2);
    const double t3 = t2 + KnotStep(p2, p3);
    // Only the middle span is drawn. At u = 0 the pyramid comes down to p1 and at u = 1 to p2, so
    // neighbouring segments meet at the keys.
    const double t = t1 + (t2 - t1) * double(std::clamp(u, 0.0f, 1.0f));
    const Vec3d a1 = Blend(p0, p1, t0, t1, t);
    const Vec3d a2 = Blend(p1, p2, t1, t2, t);
    const Vec3d a3 = Blend(p2, p3, t2, t3, t);
    const Vec3d b1 = Blend(a1, a2, t0, t2, t);
    const Vec3d b2 = Blend(a2, a3, t1, t3, t);
    return Blend(b1, b2, t1, t2, t).toFloat();
}

Vec3 Nlerp(const Vec3& a, const Vec3& b, float u)
{
    const Vec3 blend = a * (1.0f - u) + b * u;
    // Opposite directions cancel out halfway, and a zero vector cannot be normalised.
    return blend.lengthSquared() > 0.0f ? blend.normalized() : a.normalized();
}

CameraSample SampleKeys(const std::vector<CameraKey>& keys, const std::vector<double>& times, double t)
{
    CameraSample sample;
    if (keys.empty() || times.size() != keys.size())
        return sample;
    const size_t n = keys.size();
    // The last key at or before t.
    size_t passed = 0;
    // Keys that share a time are all passed at once, so the last of them sets the display mode.
    while (passed + 1 < n && times[passed + 1] <= t)
        ++passed;
    sample.displayMode = keys[passed].displayMode;
    if (n == 1) {
        sample.eye = keys[0].eye;
        sample.target = keys[0].target;
        sample.up = keys[0].up.normalized();
        return sample;
    }
    // At the end the last key is already passed but starts no segment, so the one before it is
    // used with u = 1. For times 0, 2000, 8000, t = 5000 gives k = 1 and u = 0.5, and t = 8000
    // gives k = 1 and u = 1.
    const size_t k = std::min(passed, n - 2);
    const double span = times[k + 1] - times[k];
    const float u = span > 0.0 ? float(std::clamp((t - times[k]) / span, 0.0, 1.0)) : 1.0f;

    // Eye and target each get knots from their own distances. With two keys both outer neighbours
    // are mirrored and the path is a straight line at even speed.
    auto point = [&](auto member) {
        const Vec3& p1 = keys[k].*member;
        const Vec3& p2 = keys[k + 1].*member;
        const Vec3 p0 = k > 0 ? keys[k - 1].*member : Mirror(p1, p2);
        const Vec3 p3 = k + 2 < n ? keys[k + 2].*member : Mirror(p2, p1);
        return CentripetalCatmullRom(p0, p1, p2, p3, u);
    };
    sample.eye = point(&CameraKey::eye);
    sample.target = point(&CameraKey::target);
    sample.up = Nlerp(keys[k].up.normalized(), keys[k + 1].up.normalized(), u);
    return sample;
}

CameraSample SampleTurntable(const Turntable& turntable, double fraction)
{
    const auto turn = Objects::Matrix4<float>::Rotation(turntable.axis.normalized(), float(2.0 * kPi * fraction));
    CameraSample sample;
    sample.target = turntable.centre;
    // Only the offset from the centre is turned, which keeps the eye's distance.
    sample.eye = turntable.centre + turn.TransformVector(turntable.eye - turntable.centre);
    sample.up = turn.TransformVector(turntable.up).normalized();
    sample.displayMode = turntable.displayMode;
    return sample;
}

bool IsTurntableStart(const std::vector<CameraKey>& keys)
{
    return keys.size() == 1 && keys.front().intervalMs == 0;
}

Turntable TurntableFromKey(const CameraKey& key)
{
    Turntable turntable;
    turntable.centre = key.target;
    turntable.eye = key.eye;
    // A zero up cannot be normalised; the defaults for axis and up, both z, then stay.
    if (key.up.lengthSquared() > 0.0f) {
        turntable.axis = key.up.normalized();
        turntable.up = turntable.axis;
    }
    turntable.displayMode = key.displayMode;
    return turntable;
}

EContainer ContainerForPath(const QString& path)
{
    // Only what follows the last dot counts, in either case: "a.mp4.AVI" is an AVI.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("avi"))
        return EContainer::Avi;
    if (suffix == QLatin1String("mp4") || suffix == QLatin1String("mov") || suffix == QLatin1String("mkv"))
        return EContainer::Modern;
    return EContainer::Unsupported;
}

void CompositeWatermark(QImage& frame, const QImage& mark)
{
    if (frame.isNull() || mark.isNull() || mark.width() <= 0)
        return;
    // A 400 x 100 mark on a 1920 x 1080 frame becomes 192 x 48, with its corner at 1690, 994. The
    // margin of 38 comes from the width on both sides, and the lower limit of 1 keeps a tiny mark
    // from vanishing.
    const int width = std::max(1, int(std::lround(frame.width() * kWatermarkWidth)));
    const int height = std::max(1, int(std::lround(double(width) * mark.height() / mark.width())));
    const int margin = int(std::lround(frame.width() * kWatermarkMargin));
    const QRect place(frame.width() - margin - width, frame.height() - margin - height, width, height);
    const QImage scaled = mark.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&frame);
    painter.setOpacity(kWatermarkOpacity);
    painter.drawImage(place.topLeft(), scaled);
}

} // namespace Mavix::Graphics::Video
