#pragma once

#include <Mavix/IO/ModelData.h>

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace Mavix::Graphics {

using Rgb8 = std::array<uint8_t, 3>;

// The colour of a model's surface: vertex colours when the model has them,
// else the face's texture at a texture coordinate, else grey at full
// intensity (255, 255, 255).
// Textures are decoded once, on first use.
class SurfaceColor {
public:
    explicit SurfaceColor(const IO::ModelData& data);

    Rgb8 atVertex(IO::QvmTriMesh::VertexHandle v) const;
    // Barycentric weights w0..w2 of the face's three corners, in halfedge order.
    Rgb8 atFacePoint(IO::QvmTriMesh::FaceHandle face, const std::array<float, 3>& weights) const;

    static Rgb8 grey() { return {255, 255, 255}; }

private:
    const QImage* texture(int index) const;
    Rgb8 sampleTexture(const QImage& image, OpenMesh::Vec2f uv) const;

    const IO::ModelData& m_data;
    mutable std::vector<QImage> m_images;
    mutable std::vector<bool> m_tried;
};

} // namespace Mavix::Graphics
