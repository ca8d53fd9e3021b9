/*
 * Computes sizes, tiles and camera matrices for rendering a scene into an image. The framing
 * functions share one measure of the scene, the sphere around its bounding box, for clip planes,
 * default heights and viewing distance. FitFrontView returns a camera with both clip planes zero,
 * which FrameFromCamera takes as not given and replaces with planes fitted to the bounds. The
 * functions keep no state, and unusable camera values get a fallback.
 */
#include "capture/CaptureGeometry.h"

#include "camera/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics::Capture {
namespace {

// Below this a near plane wastes the depth buffer; also the floor for an
// eye inside the bounding sphere.
constexpr float kNearToFar = 1.0f / 10000.0f;

// The limits match lround: 0.5 rounds up to 1, and a value just under kMaxImageSide + 0.5 rounds
// down to kMaxImageSide. NaN and infinity must be stopped before they are rounded.
bool IsUsableSide(float side)
{
    return std::isfinite(side) && side >= 0.5f && side < float(kMaxImageSide) + 0.5f;
}

Vec3 Centre(const Hwx::Objects::SBox3& bounds)
{
    const Hwx::vec3<double> c = bounds.Center();
    return Vec3(float(c.x), float(c.y), float(c.z));
}

// Half the space diagonal: a 2 x 2 x 1 box gives 0.5 * 3 = 1.5. Callers put a floor under the 0 of
// an empty box.
float Radius(const Hwx::Objects::SBox3& bounds)
{
    if (bounds.IsEmpty())
        return 0.0f;
    const double dx = bounds.LengthByAxis(0), dy = bounds.LengthByAxis(1), dz = bounds.LengthByAxis(2);
    return float(0.5 * std::sqrt(dx * dx + dy * dy + dz * dz));
}

float AspectOf(const QSize& image)
{
    return image.height() > 0 ? float(image.width()) / float(image.height()) : 1.0f;
}

Vec3 Translation(const Matrix4f& m)
{
    return Vec3(m(0, 3), m(1, 3), m(2, 3));
}

} // namespace

bool RoundedSize(float width, float height, QSize& size)
{
    if (!IsUsableSide(width) || !IsUsableSide(height))
        return false;
    size = QSize(int(std::lround(width)), int(std::lround(height)));
    return size.width() > 0 && size.height() > 0;
}

uint64_t ImageBytes(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return 0;
    // Four bytes per pixel. The sides are widened before multiplying, as 40000 x 40000 pixels need
    // 6.4e9 bytes, more than 32 bits hold.
    return uint64_t(size.width()) * uint64_t(size.height()) * 4u;
}

// Tiles run row by row from the top left, without overlap, and are cut at the right and bottom
// edges. A 1000 x 600 image with maxTile 512 gives widths 512 and 488 and heights 512 and 88.
std::vector<QRect> TileRects(const QSize& image, int maxTile)
{
    std::vector<QRect> tiles;
    if (image.isEmpty() || maxTile < 1)
        return tiles;
    for (int y = 0; y < image.height(); y += maxTile)
        for (int x = 0; x < image.width(); x += maxTile)
            tiles.emplace_back(x, y, std::min(maxTile, image.width() - x), std::min(maxTile, image.height() - y));
    return tiles;
}

void ClipPlanesForBounds(const Vec3& eye, const Vec3& viewDirection, const Hwx::Objects::SBox3& bounds,
                         float& nearPlane, float& farPlane)
{
    // The floor keeps near and far apart for an empty or point-like box.
    const float radius = std::max(Radius(bounds), 1e-3f);
    // The depth of the sphere's centre along the view, not its distance, so
    // that off-centre models are held as well.
    const float depth = (Centre(bounds) - eye).dot(viewDirection.normalized());
    // Depth 10 and radius 2 give far 12 and near 8; an eye at the centre gives far 2 and near
    // 0.0002. When the sphere lies behind the eye, the floor keeps far positive, and near with it.
    farPlane = std::max(depth + radius, radius * 1e-2f);
    nearPlane = std::max(farPlane * kNearToFar, depth - radius);
}

CameraFrame FrameFromCamera(const Objects::CameraInfo& camera, const QSize& image, const Hwx::Objects::SBox3& bounds)
{
    CameraFrame frame;
    const Matrix4f& pose = camera.getPose();
    // The pose is camera to world, so the view matrix is its inverse and the pose's last column is
    // the eye.
    frame.view = pose.inverted();
    frame.eye = Translation(pose);
    frame.viewDirection = pose.TransformVector(Vec3(0, 0, -1)).normalized();
    if (frame.viewDirection.lengthSquared() <= 0.0f)
        frame.viewDirection = Vec3(0, 0, -1);

    float nearPlane = camera.getNear();
    float farPlane = camera.getFar();
    // Both planes must be usable, or both are derived; a single given plane is not kept.
    const bool planesGiven =
        std::isfinite(nearPlane) && std::isfinite(farPlane) && nearPlane > 0.0f && farPlane > nearPlane;
    if (!planesGiven)
        ClipPlanesForBounds(frame.eye, frame.viewDirection, bounds, nearPlane, farPlane);

    const float aspect = AspectOf(image);
    const float fov = camera.getFieldOfView();
    // The upper limit stays just below pi, where the tangent of half the angle grows without
    // bound.
    const bool fovUsable = std::isfinite(fov) && fov > 0.0f && fov < 3.1f;
    if (camera.isPerspective()) {
        frame.projection = CameraMath::Perspective(fovUsable ? fov : 0.785398163f, aspect, nearPlane, farPlane);
    } else {
        float height = camera.getOrthoHeight();
        // Shows the whole sphere in height, and at least one unit for an empty scene.
        if (!(std::isfinite(height) && height > 0.0f))
            height = std::max(2.0f * Radius(bounds), 1.0f);
        frame.projection = CameraMath::Orthographic(height, aspect, nearPlane, farPlane);
    }
    return frame;
}

Objects::CameraInfo FitFrontView(const Objects::CameraInfo& camera, const Hwx::Objects::SBox3& bounds,
                                 const Vec3& ucsUp, const Vec3& ucsFront, float factor, const QSize& image)
{
    Objects::CameraInfo fitted(camera);
    const float radius = std::max(Radius(bounds), 1e-3f);
    const float usedFactor = std::isfinite(factor) && factor > 0.0f ? factor : 1.0f;
    float fov = camera.getFieldOfView();
    if (!(std::isfinite(fov) && fov > 0.0f && fov < 3.1f))
        fov = 0.785398163f;
    // The vertical field is the smaller extent only when the image is wider than tall.
    const float aspect = AspectOf(image);
    // In a tall image the width limits the fit: a 90 degree field at aspect 0.5 gives atan(1 *
    // 0.5), about 26.6 degrees instead of 45.
    const float smallerHalfAngle = aspect >= 1.0f ? fov / 2.0f : std::atan(std::tan(fov / 2.0f) * aspect);

    // The sine, not the tangent, because the view's edge touches the sphere rather than a flat
    // disc: radius 1 at a half angle of 30 degrees needs distance 2. A factor of 2 halves that
    // distance.
    float distance = radius / (usedFactor * std::sin(smallerHalfAngle));
    if (!camera.isPerspective()) {
        // Far enough that the whole sphere lies in front of the eye.
        distance = 2.0f * radius;
        const float height = 2.0f * radius / usedFactor;
        // The visible width is height * aspect, so a tall image needs more height: radius 5 at
        // aspect 0.5 gives height 20 and width 10.
        fitted.setOrthoHeight(aspect >= 1.0f ? height : height / aspect);
    }
    const Vec3 centre = Centre(bounds);
    // Points from the model to the eye, so the camera looks against it.
    Vec3 front = ucsFront.normalized();
    if (front.lengthSquared() <= 0.0f)
        front = Vec3(0, -1, 0);
    const Vec3 eye = centre + front * distance;
    // LookAt is world to camera; its inverse is the pose.
    fitted.setPose(CameraMath::LookAt(eye, centre, ucsUp).inverted());
    fitted.setTargetDistance(distance);
    // Planes of the old camera would not suit the new distance.
    fitted.setClipPlanes(0.0f, 0.0f);
    return fitted;
}

} // namespace Mavix::Graphics::Capture
