#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ModelData.h>

#include <array>
#include <cstdint>
#include <memory>

namespace Mavix::IO {

using Rgb8 = std::array<uint8_t, 3>;

class SurfaceColorPrivate;

// The colour of a model's surface: vertex colours when the model has them,
// else the face's texture at a texture coordinate (bilinear, repeating), else
// grey at full intensity. Textures are decoded once, on first use. The model
// must outlive the lookup.
class MVX_MESH_IO_EXPORT SurfaceColor {
public:
    explicit SurfaceColor(const ModelData& data);
    ~SurfaceColor();
    SurfaceColor(const SurfaceColor&) = delete;
    SurfaceColor& operator=(const SurfaceColor&) = delete;

    Rgb8 atVertex(QvmTriMesh::VertexHandle v) const;
    // Barycentric weights w0..w2 of the face's three corners, in halfedge order.
    Rgb8 atFacePoint(QvmTriMesh::FaceHandle face, const std::array<float, 3>& weights) const;

    static Rgb8 grey() { return {255, 255, 255}; }

private:
    std::unique_ptr<SurfaceColorPrivate> d;
};

} // namespace Mavix::IO
