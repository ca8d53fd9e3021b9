#pragma once

#include <kvl_ui_widgets_export.h>

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/vec3.h>

namespace Kvl::UiWidget {

class Widget3DEventHandler;
struct Widget3DMouseEvent;

// The geometry the manipulators share: mouse rays, axis and plane hits and
// the guarded angle between two directions. Every query reports a miss by
// its result, never by a non-finite number.
namespace ManipulatorMaths {

struct Ray {
    Hwx::vec3<float> origin;
    Hwx::vec3<float> direction;
};

KVL_UI_WIDGETS_EXPORT bool IsFinite(const Hwx::vec3<float>& v);
// The unit vector along v; zero for a zero or non-finite v.
KVL_UI_WIDGETS_EXPORT Hwx::vec3<float> NormalisedOrZero(const Hwx::vec3<float>& v);
// The world ray through the event's pixel in the handler's viewport.
KVL_UI_WIDGETS_EXPORT bool MouseRay(const Widget3DEventHandler* handler, const Widget3DMouseEvent& event, Ray& ray);
// The point of the line nearest to the ray; the line's origin for a ray along the line.
KVL_UI_WIDGETS_EXPORT Hwx::vec3<float> ClosestPointOnLine(const Hwx::vec3<float>& origin,
                                                          const Hwx::vec3<float>& direction, const Ray& ray);
// Where the ray meets the plane; false for a ray along the plane.
KVL_UI_WIDGETS_EXPORT bool PlaneHit(const Ray& ray, const Hwx::vec3<float>& point, const Hwx::vec3<float>& normal,
                                    Hwx::vec3<float>& hit);
// Where the ray enters the sphere; false when it passes by.
KVL_UI_WIDGETS_EXPORT bool SphereEntry(const Ray& ray, const Hwx::vec3<float>& centre, float radius,
                                       Hwx::vec3<float>& hit);
// The arc cosine with its input clamped to [-1, 1]; 0 for a non-finite input.
KVL_UI_WIDGETS_EXPORT float ClampedAcos(float cosine);
// The row-vector rotation by the angle about the axis through the origin.
KVL_UI_WIDGETS_EXPORT Hwx::Objects::ADevMatrix Rotation(float radians, const Hwx::vec3<float>& axis);

} // namespace ManipulatorMaths

} // namespace Kvl::UiWidget
