#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Mavix::Graphics {

enum class EExtrudeMode : int32_t {
    FlushToPlane = 0, // the new boundary lies in the plane
    Offset = 1        // the new boundary is the old one moved by the distance
};

// What an extrusion builds, in model coordinates.
struct ExtrudeSettings {
    EExtrudeMode mode = EExtrudeMode::FlushToPlane;
    OpenMesh::Vec3d direction{0, 0, 1}; // the plane's normal, the offset's direction
    OpenMesh::Vec3d planePoint{0, 0, 0};
    double distance = 0.0; // along the direction, for Offset
    bool fill = false;     // close each extruded loop with a polygon
};

struct MeshExtrudeResult {
    std::shared_ptr<IO::ModelData> edited; // null on failure
    size_t extrudedEdges = 0;
    size_t newVertices = 0;
    size_t fillFaces = 0;
    std::string error;
};

// Extends the mesh's open boundary where it runs along selected faces: every
// chain of boundary edges of those faces gets a strip of new faces out to a
// copy of the chain, placed by the settings; with `fill` each closed chain's
// copy is closed by a triangulated polygon. The new faces turn the same way as
// the faces they extend, so the mesh stays sound. On a textured mesh each
// strip face takes the texture of the face it extends, mirrored across the
// boundary from that face's own part of the texture, and a lid the colour at
// one corner of its rim. The original's vertices and faces come first and
// unchanged, the new ones after.
MVX_YGS_EXPORT MeshExtrudeResult ExtrudeBoundary(const IO::ModelData& original, const std::vector<uint32_t>& faces,
                                                 const ExtrudeSettings& settings);

} // namespace Mavix::Graphics
