#pragma once

#include "SparsePoints.h"

#include <vector>

namespace Kvl::Engine {

// Replaces each point's normal by the surface's direction from its nearest
// neighbours (principal components), turned to agree with the normal it had,
// which serves as the hint (for sparse points, the direction to the cameras
// that see them). Points without a hint keep a zero normal.
void EstimateSurfaceNormals(std::vector<SparsePoint>& points);

} // namespace Kvl::Engine
