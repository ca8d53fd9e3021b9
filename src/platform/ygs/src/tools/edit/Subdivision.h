#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

enum class ESubdivision {
    Midpoint, // every chosen face into four at its edge midpoints: the surface stays where it is
    Loop      // the same split with Loop's smoothing of the chosen region
};

// Splits the listed faces (all faces when the list is empty) into four each.
// A neighbouring face that shares one, two or three split edges is split into
// two, three or four, so the mesh stays conforming. Vertices and faces of the
// original keep their indices; new vertices and the further children of a
// split face are appended. Texture coordinates, texture indices, colours and
// normals of new corners are interpolated along their edge. With Loop only the
// vertices whose faces are all chosen move, so the rest of the mesh stays put;
// mesh boundaries use the boundary rules. Null when the mesh has no face to
// split or is too large for 32-bit indices.
MVX_YGS_EXPORT std::shared_ptr<IO::ModelData> Subdivide(const IO::ModelData& data, const std::vector<uint32_t>& faces,
                                                        ESubdivision kind);

} // namespace Mavix::Graphics
