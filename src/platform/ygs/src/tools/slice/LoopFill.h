#pragma once

#include <mvx_ygs_export.h>

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

// Fills closed loops of vertices that lie in (or near) one plane with
// triangles. Seen from the side `normal` points to, loops that turn
// anticlockwise are outlines and loops that turn clockwise are holes in the
// smallest outline around them. The triangles keep each loop's direction, so
// their normals point along `normal`. `triangles` receives vertex ids, three a
// triangle. False when a loop has fewer than three vertices or a hole lies in
// no outline.
MVX_YGS_EXPORT bool FillPlanarLoops(const std::vector<std::vector<uint32_t>>& loops,
                                    const std::vector<OpenMesh::Vec3f>& positions, const OpenMesh::Vec3f& normal,
                                    std::vector<uint32_t>& triangles);

} // namespace Mavix::Graphics
