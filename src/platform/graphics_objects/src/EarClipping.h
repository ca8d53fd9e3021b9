#pragma once

#include <Hwx/vec2.h>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// Triangulates a simple polygon (either winding) by ear clipping: n - 2
// triangles of indices into `polygon`, counter-clockwise in the plane.
// Collinear and repeated points are tolerated; a polygon that is not simple
// yields what could be clipped. Quadratic in the point count.
std::vector<uint32_t> EarClip(const std::vector<Hwx::vec2<float>>& polygon);

} // namespace Mavix::Graphics
