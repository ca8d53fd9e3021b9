#pragma once

#include <Mavix/Objects/Matrix4.h>
#include <Mavix/Objects/Ray3.h>
#include <Mavix/Objects/Vector3.h>

// The one place where camera poses become matrices and pixels become rays, so
// that drawing, picking and the camera controller agree to the pixel.
// Conventions: column vectors (Objects::Matrix4), the camera looks along its
// -Z with +Y up, clip space is OpenGL's (-1..1 in x, y and z), and view pixels
// have their origin at the top left with y growing downwards; the centre of
// pixel (i, j) is (i + 0.5, j + 0.5).
namespace Mavix::Graphics::CameraMath {

using Matrix4f = Objects::Matrix4<float>;

// World to camera. A zero or degenerate up (parallel to the view direction)
// is replaced by the world axis least parallel to the view direction.
Matrix4f LookAt(const Objects::Vector3<float>& eye, const Objects::Vector3<float>& target,
                const Objects::Vector3<float>& up);
Matrix4f Perspective(float fieldOfViewYRadians, float aspect, float nearPlane, float farPlane);
// A visible height of `height` scene units at any depth.
Matrix4f Orthographic(float height, float aspect, float nearPlane, float farPlane);
// The part of `projection` that covers the pixel rectangle (x, y, width,
// height) of a fullWidth x fullHeight image, for tiled rendering.
Matrix4f SubRegion(const Matrix4f& projection, float fullWidth, float fullHeight, float x, float y, float width,
                   float height);

bool IsPerspective(const Matrix4f& projection);

// The world ray through view pixel (x, y): from the eye in perspective, from
// the near plane in orthographic projection; the direction has unit length.
// False for an empty view or a singular matrix.
bool RayThroughPixel(const Matrix4f& view, const Matrix4f& projection, float width, float height, float x, float y,
                     Objects::Ray3<float>& ray);
// The view pixel of a world point, and its window depth 0 (near) .. 1 (far).
// False when the point lies on the eye plane or the view is empty.
bool ProjectToPixel(const Matrix4f& view, const Matrix4f& projection, float width, float height,
                    const Objects::Vector3<double>& point, double& x, double& y, double* depth = nullptr);

} // namespace Mavix::Graphics::CameraMath
