#pragma once

#include <OpenMesh/Core/Geometry/VectorT.hh>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Mavix::IO {

// The squared distance of p from the triangle abc, by the region of the
// triangle's plane its closest point lies in. A triangle without area
// answers the distance to its nearest corner.
inline float SquaredDistanceToTriangle(const OpenMesh::Vec3f& p, const OpenMesh::Vec3f& a, const OpenMesh::Vec3f& b,
                                       const OpenMesh::Vec3f& c)
{
    const OpenMesh::Vec3f ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab | ap, d2 = ac | ap;
    if (d1 <= 0 && d2 <= 0)
        return ap.sqrnorm();
    const OpenMesh::Vec3f bp = p - b;
    const float d3 = ab | bp, d4 = ac | bp;
    if (d3 >= 0 && d4 <= d3)
        return bp.sqrnorm();
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        const float v = d1 / (d1 - d3);
        return (p - (a + ab * v)).sqrnorm();
    }
    const OpenMesh::Vec3f cp = p - c;
    const float d5 = ab | cp, d6 = ac | cp;
    if (d6 >= 0 && d5 <= d6)
        return cp.sqrnorm();
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        const float w = d2 / (d2 - d6);
        return (p - (a + ac * w)).sqrnorm();
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        const float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return (p - (b + (c - b) * w)).sqrnorm();
    }
    const float sum = va + vb + vc;
    if (!(std::abs(sum) > FLT_MIN))
        return std::min({ap.sqrnorm(), bp.sqrnorm(), cp.sqrnorm()});
    const float v = vb / sum, w = vc / sum;
    return (p - (a + ab * v + ac * w)).sqrnorm();
}

} // namespace Mavix::IO
