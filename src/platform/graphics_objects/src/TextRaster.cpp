/*
 * Turns a string into an RGBA image and wraps such an image in a textured quad. RasterizeText()
 * measures the text, paints it and copies the pixels out; TextQuad() shares that pixel buffer with
 * the geometry. Failure travels as a null rgba, which callers test.
 */
#include "TextRaster.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace Mavix::Graphics {

namespace {

constexpr int kMaxSide = 4096;
constexpr int kMaxPixelSize = 1024;

} // namespace

TextImage RasterizeText(const QString& text, const QString& family, int pixelSize, const Hwx::vec4<float>& color)
{
    TextImage image;
    if (text.isEmpty() || pixelSize <= 0 || pixelSize > kMaxPixelSize)
        return image;
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    const QRect bounds = metrics.boundingRect(QRect(0, 0, kMaxSide, kMaxSide), Qt::AlignLeft | Qt::AlignTop, text);
    // Two spare columns, one of them left of the text: bounds 98 wide give a canvas of 100, with
    // drawing starting at x = 1.
    const int width = std::clamp(bounds.width() + 2, 1, kMaxSide);
    const int height = std::clamp(std::max(bounds.height(), metrics.height()), 1, kMaxSide);

    QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setFont(font);
        painter.setPen(QColor::fromRgbF(qreal(color.x), qreal(color.y), qreal(color.z), qreal(color.w)));
        painter.drawText(QRect(1, 0, width - 1, height), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    // Painting used premultiplied alpha; this gives straight alpha in R, G, B, A byte order.
    const QImage straight = canvas.convertToFormat(QImage::Format_RGBA8888);
    auto bytes = std::make_shared<std::vector<uint8_t>>(size_t(width) * size_t(height) * 4);
    // Copying by row packs the result at width x 4 bytes a row, whatever stride QImage uses. 100 x
    // 20 pixels make 8000 bytes.
    for (int row = 0; row < height; ++row)
        std::memcpy(bytes->data() + size_t(row) * size_t(width) * 4, straight.constScanLine(row), size_t(width) * 4);
    image.rgba = std::move(bytes);
    image.width = width;
    image.height = height;
    return image;
}

std::shared_ptr<Hwx::Graphics::ARenderNode::Geometry> TextQuad(const TextImage& image,
                                                               const Hwx::vec3<float> corners[4], bool screenSpace)
{
    if (!image.rgba)
        return nullptr;
    auto g = std::make_shared<Hwx::Graphics::ARenderNode::Geometry>();
    g->primitive = Hwx::Graphics::ARenderNode::Geometry::Triangles;
    g->screenSpace = screenSpace;
    g->positions.assign(corners, corners + 4);
    // Row 0 of the image is its top: the top corners take v = 0.
    g->uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    if (!screenSpace)
        g->normals.assign(4, Hwx::vec3<float>(0, 0, 1));
    // Both triangles share the diagonal from bottom-left to top-right.
    g->indices = {0, 1, 2, 0, 2, 3};
    g->rgba = image.rgba;
    g->textureWidth = image.width;
    g->textureHeight = image.height;
    return g;
}

} // namespace Mavix::Graphics
