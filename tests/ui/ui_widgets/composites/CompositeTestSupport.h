#pragma once

#include "ManipulatorTestSupport.h"

#include <Hwx/vec4.h>
#include <Vistrel/CameraParameters.h>

#include <cmath>
#include <ostream>

namespace CompositeTest {

constexpr float kPi = 3.14159265f;

inline float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// A camera looking at the origin from the eye, Z up where possible.
struct View {
    const char* name;
    bool perspective;
    Hwx::vec3<float> eye;
};

inline std::ostream& operator<<(std::ostream& out, const View& view)
{
    return out << view.name;
}

inline void look(Widget3DTest::Stage& stage, const View& view)
{
    Vistrel::CameraParameters camera = stage.viewport.cameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(view.eye.x, view.eye.y, view.eye.z);
    camera.perspective = view.perspective;
    stage.viewport.cameraController()->setCameraParameters(camera);
}

// The obliquely seen views: every axis and every ring plane shows on screen.
inline const View kObliqueViews[] = {
    {"Perspective", true, {-9.0f, -14.0f, 11.0f}},
    {"PerspectiveBelow", true, {12.0f, -13.0f, -8.0f}},
    {"Orthographic", false, {-9.0f, -14.0f, 11.0f}},
    {"OrthographicBelow", false, {12.0f, -13.0f, -8.0f}},
};

inline bool sameColor(const Hwx::vec4<float>& a, const Hwx::vec4<float>& b, float tolerance = 1.0f / 255.0f)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance
           && std::fabs(a.w - b.w) <= tolerance;
}

inline Hwx::vec4<float> rgba(int r, int g, int b, int percent)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, percent / 100.0f};
}

// v turned right-handedly by the angle about the unit axis.
inline Hwx::vec3<float> turned(const Hwx::vec3<float>& v, const Hwx::vec3<float>& axis, float angle)
{
    return v * std::cos(angle) + axis.cross(v) * std::sin(angle) + axis * (axis.dot(v) * (1.0f - std::cos(angle)));
}

// Two unit vectors spanning the plane square to the axis.
inline void planeOf(const Hwx::vec3<float>& axis, Hwx::vec3<float>& u, Hwx::vec3<float>& v)
{
    const Hwx::vec3<float> helper = std::fabs(axis.x) < 0.9f ? Hwx::vec3<float>(1, 0, 0) : Hwx::vec3<float>(0, 1, 0);
    u = ManipulatorTest::unit(axis.cross(helper));
    v = axis.cross(u);
}

} // namespace CompositeTest

namespace Hwx {
inline std::ostream& operator<<(std::ostream& out, const vec4<float>& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}
} // namespace Hwx
