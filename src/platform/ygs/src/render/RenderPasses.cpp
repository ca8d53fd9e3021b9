/*
 * Turns a display mode into drawing flags and a see-through depth into a clipping plane, without
 * state or OpenGL calls.
 */
#include "render/RenderPasses.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Mavix::Graphics {

namespace {

enum EModeBit : int { ePointsBit = 1, eSolidBit = 2, eTexturedBit = 4, eWireframeBit = 8, eXRayBit = 16 };
constexpr int kKnownBits = ePointsBit | eSolidBit | eTexturedBit | eWireframeBit | eXRayBit;
constexpr float kMaxOccludedDepth = 0.9f;

} // namespace

DisplayFlags ParseDisplayMode(int mode)
{
    // Masked before the test for 0, so a mode of unknown bits alone draws solid as well.
    mode &= kKnownBits;
    if (mode == 0)
        mode = eSolidBit;
    DisplayFlags flags;
    if (mode & eXRayBit) {
        flags.xray = true;
        return flags;
    }
    flags.textured = (mode & eTexturedBit) != 0;
    flags.surface = flags.textured || (mode & eSolidBit) != 0;
    flags.wireframe = (mode & eWireframeBit) != 0;
    flags.points = (mode & ePointsBit) != 0;
    return flags;
}

bool SeeThroughPlane(const Hwx::Objects::SBox3& worldBounds, const Objects::Vector3<float>& viewDirection,
                     float fraction, ClipPlane& plane)
{
    const float length = std::sqrt(viewDirection.lengthSquared());
    // Written as a negation so that a NaN length fails too.
    if (worldBounds.IsEmpty() || !(length > 0.0f) || !std::isfinite(length))
        return false;
    const Objects::Vector3<float> direction = viewDirection / length;
    float nearest = std::numeric_limits<float>::max();
    float farthest = std::numeric_limits<float>::lowest();
    // The bits of corner choose Max or Min per axis: 5 is Max.x, Min.y, Max.z.
    for (int corner = 0; corner < 8; ++corner) {
        const Objects::Vector3<float> p(float(corner & 1 ? worldBounds.Max.x : worldBounds.Min.x),
                                        float(corner & 2 ? worldBounds.Max.y : worldBounds.Min.y),
                                        float(corner & 4 ? worldBounds.Max.z : worldBounds.Min.z));
        const float along = p.dot(direction);
        nearest = std::min(nearest, along);
        farthest = std::max(farthest, along);
    }
    // The cap keeps at least a tenth of the extent visible; a fraction that is not finite counts
    // as 0.
    const float d = std::isfinite(fraction) ? std::clamp(fraction, 0.0f, kMaxOccludedDepth) : 0.0f;
    plane.normal = direction;
    // With nearest 2, farthest 12 and a fraction of 0.3 the offset is 5.
    plane.offset = nearest + d * (farthest - nearest);
    return true;
}

} // namespace Mavix::Graphics
