#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ModelData.h>
#include <Mavix/IO/SurfaceColor.h>

#include <cstddef>
#include <vector>

namespace Mavix::IO {

struct SurfacePoint {
    OpenMesh::Vec3f position;
    Rgb8 color;
    OpenMesh::Vec3f normal{0.0f, 0.0f, 0.0f}; // the vertex normal, or the face normal of a sample
};

// `count` points of the model's surface in the coordinates it holds, coloured
// by SurfaceColor. When the count reaches the vertex count, every vertex comes
// first (in index order, with the mesh's vertex normal) and samples uniform by
// area fill up the rest; otherwise all points are samples. The generator's
// seed is fixed and its numbers are drawn without the standard distributions,
// so the same model and count give the same points everywhere. A model
// without faces of positive area gives its vertices only. May throw
// std::bad_alloc.
MVX_MESH_IO_EXPORT std::vector<SurfacePoint> sampleSurface(const ModelData& data, size_t count);

} // namespace Mavix::IO
