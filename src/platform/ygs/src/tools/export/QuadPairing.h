#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstddef>

namespace Mavix::Graphics {

// Joins adjacent triangles into quads, best first: the flattest and most
// rectangular pairs are taken before worse ones, and no pair crosses a UV seam
// or a change of texture, folds by more than 40 degrees or is not convex.
//
// The faces are reordered so that pair k is triangles 2k and 2k+1, written
// (a, b, c) and (a, c, d) for the quad (a, b, c, d); unpaired triangles
// follow. Returns the number of pairs (0 when the mesh could not be
// reordered, which leaves it as it was). May throw std::bad_alloc.
MVX_YGS_EXPORT size_t pairTrianglesIntoQuads(IO::ModelData& data);

} // namespace Mavix::Graphics
