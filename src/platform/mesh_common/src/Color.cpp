/*
 * Conversions of Color4 that copy the components unchanged, without clamping or premultiplying by
 * alpha.
 */
#include <Mavix/Objects/Color.h>

namespace Mavix::Objects {

Color3 Color4::toColor3() const
{
    return Color3{r, g, b};
}

Color4::operator Hwx::vec4<float>() const
{
    return Hwx::vec4<float>{r, g, b, a};
}

} // namespace Mavix::Objects
