#pragma once

#include <mvx_ygs_export.h>

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Objects/CameraInfo.h>
#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Vector3.h>

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

// Sizes, tiles and cameras of off-screen images; no GL here, so every rule is
// testable headless.
namespace Mavix::Graphics::Capture {

using Vec3 = Objects::Vector3<float>;
using Matrix4f = Objects::Matrix4<float>;

// The largest image side accepted at all, tiled or not.
constexpr int kMaxImageSide = 65536;
// 1 GiB of 32-bit pixels: above it a capture is refused rather than risking
// the process on one allocation.
constexpr uint64_t kImageBudgetBytes = uint64_t(1) << 30;

// The asked size rounded to whole pixels; false for non-finite, zero or
// negative sizes and for sides above kMaxImageSide.
MVX_YGS_EXPORT bool RoundedSize(float width, float height, QSize& size);

// Bytes of a 32-bit image of the size.
MVX_YGS_EXPORT uint64_t ImageBytes(const QSize& size);

// Row-major tiles of at most maxTile x maxTile pixels that cover the image
// exactly once; one tile when the image fits. Empty for an empty image or a
// tile limit below 1.
MVX_YGS_EXPORT std::vector<QRect> TileRects(const QSize& image, int maxTile);

// The camera of one frame in the form the renderer takes.
struct CameraFrame {
    Matrix4f view;       // world to camera
    Matrix4f projection; // of the whole image
    Vec3 eye;
    Vec3 viewDirection{0, 0, -1};
};

// Near and far planes that hold the whole bounding sphere seen from the eye,
// with the near plane kept off the eye.
MVX_YGS_EXPORT void ClipPlanesForBounds(const Vec3& eye, const Vec3& viewDirection, const Hwx::Objects::SBox3& bounds,
                                        float& nearPlane, float& farPlane);

// The frame of a camera (pose = camera to world) at the image's aspect; clip
// planes of 0 (or unusable ones) come from the bounds.
MVX_YGS_EXPORT CameraFrame FrameFromCamera(const Objects::CameraInfo& camera, const QSize& image,
                                           const Hwx::Objects::SBox3& bounds);

// The camera turned to the UCS front view (up = ucsUp, looking along
// -ucsFront) and placed so that the bounding sphere fills `factor` of the
// smaller view extent: d = r / (factor sin(fov / 2)) in perspective, an ortho
// height of 2r / factor otherwise. Clip planes are reset to 0 (from bounds).
MVX_YGS_EXPORT Objects::CameraInfo FitFrontView(const Objects::CameraInfo& camera, const Hwx::Objects::SBox3& bounds,
                                                const Vec3& ucsUp, const Vec3& ucsFront, float factor,
                                                const QSize& image);

} // namespace Mavix::Graphics::Capture
