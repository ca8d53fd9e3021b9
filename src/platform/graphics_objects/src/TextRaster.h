#pragma once

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/vec4.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Mavix::Graphics {

struct TextImage {
    std::shared_ptr<const std::vector<uint8_t>> rgba; // rows top first, straight alpha
    int width = 0;
    int height = 0;
};

// The text drawn with QPainter in the colour on a transparent image, lines
// `pixelSize` high; empty text or a font too large gives an empty image.
// Images are capped at 4096 pixels a side (the text is clipped).
TextImage RasterizeText(const QString& text, const QString& family, int pixelSize, const Hwx::vec4<float>& color);

// A textured quad of the image: corners in the order bottom-left,
// bottom-right, top-right, top-left, two counter-clockwise triangles.
std::shared_ptr<Hwx::Graphics::ARenderNode::Geometry> TextQuad(const TextImage& image,
                                                               const Hwx::vec3<float> corners[4], bool screenSpace);

} // namespace Mavix::Graphics
