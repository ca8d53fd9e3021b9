/*
 * Plain colour values with defaults and exact comparison; Color4 adds an alpha that starts opaque
 * and converts implicitly to the Hwx four-component vector.
 */
#pragma once

#include <mvx_mesh_common_export.h>

#include <Hwx/vec4.h>

namespace Mavix::Objects {

// Colour components are in 0..1.
struct Color3 {
    float r = 0, g = 0, b = 0;
};

struct MVX_MESH_COMMON_EXPORT Color4 {
    float r = 0, g = 0, b = 0, a = 1;

    Color3 toColor3() const;           // drops alpha
    operator Hwx::vec4<float>() const; // (r, g, b, a)
};

struct RawMaterial {
    Color3 color{0.8f, 0.8f, 0.8f};
    float alpha = 1.0f;
};

inline bool operator==(const Color3& a, const Color3& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
inline bool operator!=(const Color3& a, const Color3& b)
{
    return !(a == b);
}
inline bool operator==(const Color4& a, const Color4& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
// Alpha counts here, so (1, 0, 0, 1) differs from (1, 0, 0, 0.5) although toColor3() gives equal
// colours.
inline bool operator!=(const Color4& a, const Color4& b)
{
    return !(a == b);
}

} // namespace Mavix::Objects
