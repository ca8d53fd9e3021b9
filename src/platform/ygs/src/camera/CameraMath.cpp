/*
 * Builds view and projection matrices, and uses them to turn view pixels into world rays and world
 * points into view pixels. The two directions apply the same pixel to NDC mapping to projection *
 * view, one of them through the inverse, so a picked pixel and a drawn point agree. Nothing is
 * stored between calls. The matrices are float, while points pass through them in double. A
 * projection tells its kind through element (3, 3), which must therefore survive whatever is done
 * to it.
 */
#include "camera/CameraMath.h"

#include <algorithm>
#include <cmath>

namespace Mavix::Graphics::CameraMath {
namespace {

using Vec3 = Objects::Vector3<float>;

// Expects a unit forward: each |dot| is then about 1 at most, so the starting 2 lets the first
// axis in. Ties keep the earlier axis; forward (0, 0, -1) gives dots 1, 0, 0 and so (0, 1, 0).
Vec3 FallbackUp(const Vec3& forward)
{
    const Vec3 axes[3] = {Vec3(0, 0, 1), Vec3(0, 1, 0), Vec3(1, 0, 0)};
    Vec3 best = axes[0];
    float bestDot = 2.0f;
    for (const Vec3& axis : axes) {
        const float d = std::fabs(axis.dot(forward));
        if (d < bestDot) {
            bestDot = d;
            best = axis;
        }
    }
    return best;
}

// Clip space of a point, with its w.
void ToClip(const Matrix4f& m, double x, double y, double z, double out[4])
{
    // The point enters with w = 1. The caller divides by out[3], after checking that it is not
    // zero.
    for (int row = 0; row < 4; ++row)
        out[row] = m(row, 0) * x + m(row, 1) * y + m(row, 2) * z + m(row, 3);
}

} // namespace

Matrix4f LookAt(const Vec3& eye, const Vec3& target, const Vec3& up)
{
    Vec3 forward = target - eye;
    // With eye and target in one place there is no direction to normalise.
    if (forward.lengthSquared() <= 0.0f)
        forward = Vec3(0, 0, -1);
    forward.normalize();
    Vec3 side = forward.cross(up);
    // |side| shrinks with the sine of the angle to up and grows with up's length, so the limit
    // scales with up. The floor of 1 makes a zero up take this branch too.
    if (side.lengthSquared() <= 1e-12f * std::max(1.0f, up.lengthSquared()))
        side = forward.cross(FallbackUp(forward));
    side.normalize();
    const Vec3 trueUp = side.cross(forward);

    // Only the upper three rows are written; the last row relies on a new matrix being the
    // identity.
    Matrix4f m;
    m(0, 0) = side.x, m(0, 1) = side.y, m(0, 2) = side.z;
    m(1, 0) = trueUp.x, m(1, 1) = trueUp.y, m(1, 2) = trueUp.z;
    m(2, 0) = -forward.x, m(2, 1) = -forward.y, m(2, 2) = -forward.z;
    // The last column moves the eye to the origin: eye (0, 0, 5) looking at the origin gives -5
    // here in the z row, so the target lies at z = -5.
    m(0, 3) = -side.dot(eye);
    m(1, 3) = -trueUp.dot(eye);
    m(2, 3) = forward.dot(eye);
    return m;
}

Matrix4f Perspective(float fieldOfViewYRadians, float aspect, float nearPlane, float farPlane)
{
    const float f = 1.0f / std::tan(fieldOfViewYRadians / 2.0f);
    Matrix4f m;
    m(0, 0) = f / aspect;
    m(1, 1) = f;
    // Maps z = -near to -1 and z = -far to 1. With near 1 and far 3 the terms are -2 and -3: z =
    // -3 gives (6 - 3) / 3 = 1.
    m(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    m(2, 3) = 2.0f * farPlane * nearPlane / (nearPlane - farPlane);
    m(3, 2) = -1.0f;
    // This zero marks the matrix as perspective for IsPerspective.
    m(3, 3) = 0.0f;
    return m;
}

Matrix4f Orthographic(float height, float aspect, float nearPlane, float farPlane)
{
    Matrix4f m;
    m(0, 0) = 2.0f / (height * aspect);
    m(1, 1) = 2.0f / height;
    // Depth is linear here, and w stays 1. With near 1 and far 3, z = -1 gives 1 - 2 = -1 and z =
    // -3 gives 3 - 2 = 1.
    m(2, 2) = -2.0f / (farPlane - nearPlane);
    m(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

Matrix4f SubRegion(const Matrix4f& projection, float fullWidth, float fullHeight, float x, float y, float width,
                   float height)
{
    // Maps the region's NDC rectangle onto -1..1; pixel y runs downwards.
    const float left = 2.0f * x / fullWidth - 1.0f;
    const float right = 2.0f * (x + width) / fullWidth - 1.0f;
    const float top = 1.0f - 2.0f * y / fullHeight;
    const float bottom = 1.0f - 2.0f * (y + height) / fullHeight;
    Matrix4f crop;
    // The right half of an 800 pixel wide image has left 0 and right 1, hence scale 2 and offset
    // -1: 0 goes to -1 and 1 stays 1.
    crop(0, 0) = 2.0f / (right - left);
    crop(0, 3) = -(right + left) / (right - left);
    crop(1, 1) = 2.0f / (top - bottom);
    crop(1, 3) = -(top + bottom) / (top - bottom);
    // The crop acts after the projection, so it stands on the left. It leaves the last row alone,
    // so IsPerspective answers the same for a tile.
    return crop * projection;
}

bool IsPerspective(const Matrix4f& projection)
{
    return projection(3, 3) == 0.0f;
}

bool RayThroughPixel(const Matrix4f& view, const Matrix4f& projection, float width, float height, float x, float y,
                     Objects::Ray3<float>& ray)
{
    // Written as a negated comparison so that NaN sizes are refused too.
    if (!(width > 0.0f) || !(height > 0.0f))
        return false;
    Matrix4f inverse = projection * view;
    if (!inverse.Invert())
        return false;
    const double ndcX = 2.0 * x / width - 1.0;
    const double ndcY = 1.0 - 2.0 * y / height;
    double nearPoint[4];
    double farPoint[4];
    ToClip(inverse, ndcX, ndcY, -1.0, nearPoint);
    ToClip(inverse, ndcX, ndcY, 1.0, farPoint);
    if (nearPoint[3] == 0.0 || farPoint[3] == 0.0)
        return false;
    const Objects::Vector3<double> a(nearPoint[0] / nearPoint[3], nearPoint[1] / nearPoint[3],
                                     nearPoint[2] / nearPoint[3]);
    const Objects::Vector3<double> b(farPoint[0] / farPoint[3], farPoint[1] / farPoint[3], farPoint[2] / farPoint[3]);
    Objects::Vector3<double> direction = b - a;
    if (!(direction.lengthSquared() > 0.0))
        return false;
    direction.normalize();
    Objects::Vector3<double> origin = a;
    // All perspective rays meet at the eye, so the origin moves back from the near plane to it
    // without changing the line.
    if (IsPerspective(projection)) {
        const Matrix4f cameraToWorld = view.inverted();
        origin = Objects::Vector3<double>(cameraToWorld(0, 3), cameraToWorld(1, 3), cameraToWorld(2, 3));
    }
    ray.origin = origin.toFloat();
    ray.direction = direction.toFloat();
    return true;
}

bool ProjectToPixel(const Matrix4f& view, const Matrix4f& projection, float width, float height,
                    const Objects::Vector3<double>& point, double& x, double& y, double* depth)
{
    if (!(width > 0.0f) || !(height > 0.0f))
        return false;
    const Matrix4f viewProjection = projection * view;
    double clip[4];
    ToClip(viewProjection, point.x, point.y, point.z, clip);
    // Only w = 0 is refused. A point behind a perspective eye has a negative w and still gets a
    // pixel, with a depth above 1.
    if (clip[3] == 0.0)
        return false;
    const double ndcX = clip[0] / clip[3];
    const double ndcY = clip[1] / clip[3];
    x = (ndcX + 1.0) * 0.5 * width;
    y = (1.0 - ndcY) * 0.5 * height;
    if (depth != nullptr)
        *depth = (clip[2] / clip[3] + 1.0) * 0.5;
    return true;
}

} // namespace Mavix::Graphics::CameraMath
