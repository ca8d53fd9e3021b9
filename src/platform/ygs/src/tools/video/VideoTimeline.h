#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Vector3.h>

#include <QString>

#include <cstdint>
#include <vector>

class QImage;

// The camera path of a video, frame by frame; pure maths, no GL.
namespace Mavix::Graphics::Video {

using Vec3 = Objects::Vector3<float>;

// Beyond this many frames a video is refused as a mistaken duration or rate.
constexpr int64_t kMaxFrames = 1000000;

struct CameraKey {
    Vec3 eye;
    Vec3 target;
    Vec3 up;
    int intervalMs = 0; // time since the previous key; the first key's is ignored
    int displayMode = 2;
};

struct CameraSample {
    Vec3 eye;
    Vec3 target;
    Vec3 up;
    int displayMode = 2;
};

// duration x rate / 1000, rounded down; 0 for non-positive input.
MVX_YGS_EXPORT int64_t FrameCount(int durationMs, int framesPerSecond);

// The time of frame `index` of `frames`, from 0 to the duration inclusive, so
// that the first and the last frame show the ends of the path.
MVX_YGS_EXPORT double FrameTime(int64_t index, int64_t frames, double durationMs);

// The time of each key, the first at 0, the intervals scaled so that the last
// is at durationMs. Keys with no usable intervals (all zero, negative) are
// spread evenly.
MVX_YGS_EXPORT std::vector<double> KeyTimes(const std::vector<CameraKey>& keys, double durationMs);

// The centripetal Catmull-Rom curve (alpha 1/2) between p1 and p2 at u in
// 0..1; coincident neighbours fall back to the straight segment.
MVX_YGS_EXPORT Vec3 CentripetalCatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float u);

// Normalised linear interpolation of two directions; `a` when the blend is zero.
MVX_YGS_EXPORT Vec3 Nlerp(const Vec3& a, const Vec3& b, float u);

// The camera at time t along the keys (KeyTimes gives `times`): eye and
// target on the curve, up by nlerp, the display mode of the last key passed.
MVX_YGS_EXPORT CameraSample SampleKeys(const std::vector<CameraKey>& keys, const std::vector<double>& times, double t);

// A turntable: one full turn of eye and up about the axis through `centre`,
// keeping distance and elevation; `fraction` 0..1 of the turn.
struct Turntable {
    Vec3 centre;
    Vec3 axis{0, 0, 1};
    Vec3 eye;
    Vec3 up{0, 0, 1};
    int displayMode = 2;
};
MVX_YGS_EXPORT CameraSample SampleTurntable(const Turntable& turntable, double fraction);

// A lone key without an interval is where a turntable starts: the eye turns
// once about the key's up through its target. Several keys, or one with an
// interval, are a path (one such key holds the camera still).
MVX_YGS_EXPORT bool IsTurntableStart(const std::vector<CameraKey>& keys);
MVX_YGS_EXPORT Turntable TurntableFromKey(const CameraKey& key);

// Whether the path's suffix names a container the video tool writes, and
// whether it is the AVI one (MPEG-4 Part 2 always; the others prefer H.264).
enum class EContainer { Unsupported, Avi, Modern };
MVX_YGS_EXPORT EContainer ContainerForPath(const QString& path);

// Draws `mark` over the bottom-right corner of `frame`, scaled to 10 % of the
// frame's width and at 80 % opacity, a small margin in from the edges.
MVX_YGS_EXPORT void CompositeWatermark(QImage& frame, const QImage& mark);

} // namespace Mavix::Graphics::Video
