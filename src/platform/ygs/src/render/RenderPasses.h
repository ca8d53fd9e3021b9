#pragma once

#include <Hwx/Objects/SBox3.h>
#include <Mavix/Objects/Vector3.h>

namespace Mavix::Graphics {

// What a display mode value draws: unknown bits are ignored, 0 counts as
// solid, x-ray wins over every other bit, wireframe or points alone draw no
// surface.
struct DisplayFlags {
    bool surface = false;  // lit solid or textured
    bool textured = false; // texture, else vertex colours, else the material
    bool wireframe = false;
    bool points = false;
    bool xray = false;
};
DisplayFlags ParseDisplayMode(int mode);

// The see-through clipping plane: points p with dot(p, normal) >= offset are
// kept. It lies at `fraction` (clamped to 0 .. 0.9) of the box's extent along
// the view direction, from the side nearest the eye. False for an empty box or
// a zero direction.
struct ClipPlane {
    Objects::Vector3<float> normal;
    float offset = 0.0f;
};
bool SeeThroughPlane(const Hwx::Objects::SBox3& worldBounds, const Objects::Vector3<float>& viewDirection,
                     float fraction, ClipPlane& plane);

} // namespace Mavix::Graphics
