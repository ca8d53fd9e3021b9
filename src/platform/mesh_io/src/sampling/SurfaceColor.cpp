/*
 * Gives a colour for a vertex or a point inside a face: vertex colours win, then the face's
 * texture, then grey. Textures are decoded on first use and cached behind const methods without a
 * lock, so one object belongs to one thread at a time. The model is held by reference and must
 * outlive the object.
 */
#include <Mavix/IO/SurfaceColor.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Mavix::IO {

namespace {

Rgb8 toRgb8(float r, float g, float b)
{
    const auto channel = [](float value) { return uint8_t(std::clamp(std::lround(value), 0L, 255L)); };
    return {channel(r), channel(g), channel(b)};
}

float wrap(float t)
{
    // Keeps the fraction, also below zero: 1.25 gives 0.25 and -0.25 gives 0.75.
    return t - std::floor(t);
}

} // namespace

class SurfaceColorPrivate {
public:
    explicit SurfaceColorPrivate(const ModelData& data)
        : m_data(data), m_images(data.textures.size()), m_tried(data.textures.size(), false)
    {}

    const QImage* texture(int index) const;
    Rgb8 sampleTexture(const QImage& image, OpenMesh::Vec2f uv) const;

    const ModelData& m_data;
    mutable std::vector<QImage> m_images;
    // Kept apart from the images so that a texture that fails to decode is not tried again on each
    // lookup.
    mutable std::vector<bool> m_tried;
};

const QImage* SurfaceColorPrivate::texture(int index) const
{
    if (index < 0 || size_t(index) >= m_images.size())
        return nullptr;
    if (!m_tried[index]) {
        m_tried[index] = true;
        const Texture& source = m_data.textures[index];
        QImage image = source.decoded.isNull() ? QImage::fromData(source.encoded) : source.decoded;
        if (!image.isNull())
            m_images[index] = image.convertToFormat(QImage::Format_RGB32);
    }
    // The pointer stays valid because the vector keeps its size after construction.
    return m_images[index].isNull() ? nullptr : &m_images[index];
}

// Bilinear, repeating; v runs upwards in the image.
Rgb8 SurfaceColorPrivate::sampleTexture(const QImage& image, OpenMesh::Vec2f uv) const
{
    // Pixel centres lie at half positions: with width 4, u 0.5 gives x 1.5, an even mix of columns
    // 1 and 2.
    const float x = wrap(uv[0]) * float(image.width()) - 0.5f;
    const float y = (1.0f - wrap(uv[1])) * float(image.height()) - 0.5f;
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    const auto pixel = [&image](int px, int py) {
        // Neighbours beyond the border take the border pixel: u 0 gives x0 -1, which reads column
        // 0.
        px = std::clamp(px, 0, image.width() - 1);
        py = std::clamp(py, 0, image.height() - 1);
        return image.pixel(px, py);
    };
    float rgb[3] = {0, 0, 0};
    const QRgb corners[4] = {pixel(x0, y0), pixel(x0 + 1, y0), pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1)};
    const float weights[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    for (int i = 0; i < 4; ++i) {
        rgb[0] += weights[i] * float(qRed(corners[i]));
        rgb[1] += weights[i] * float(qGreen(corners[i]));
        rgb[2] += weights[i] * float(qBlue(corners[i]));
    }
    return toRgb8(rgb[0], rgb[1], rgb[2]);
}

SurfaceColor::SurfaceColor(const ModelData& data) : d(std::make_unique<SurfaceColorPrivate>(data)) {}

SurfaceColor::~SurfaceColor() = default;

Rgb8 SurfaceColor::atVertex(QvmTriMesh::VertexHandle v) const
{
    const auto& mesh = d->m_data.mesh;
    if (d->m_data.hasColors) {
        const auto c = mesh.color(v);
        return {c[0], c[1], c[2]};
    }
    if (d->m_data.hasUVs) {
        // Texture coordinates belong to the corner a halfedge points to, hence the incoming ones.
        // The first with a face and a usable texture decides, even where several charts meet.
        for (auto h : mesh.vih_range(v)) {
            const auto face = mesh.face_handle(h);
            if (!face.is_valid())
                continue;
            if (const QImage* image = d->texture(mesh.texture_index(face)))
                return d->sampleTexture(*image, mesh.texcoord2D(h));
        }
    }
    return grey();
}

Rgb8 SurfaceColor::atFacePoint(QvmTriMesh::FaceHandle face, const std::array<float, 3>& weights) const
{
    const auto& mesh = d->m_data.mesh;
    if (d->m_data.hasColors) {
        // The weights follow the order of fh_range, and there are three, so the face must be a
        // triangle.
        float rgb[3] = {0, 0, 0};
        int i = 0;
        for (auto h : mesh.fh_range(face)) {
            const auto c = mesh.color(mesh.to_vertex_handle(h));
            for (int k = 0; k < 3; ++k)
                rgb[k] += weights[i] * float(c[k]);
            ++i;
        }
        return toRgb8(rgb[0], rgb[1], rgb[2]);
    }
    if (d->m_data.hasUVs) {
        if (const QImage* image = d->texture(mesh.texture_index(face))) {
            OpenMesh::Vec2f uv(0, 0);
            int i = 0;
            // Interpolated before wrapping: corners at 0.9 and 1.1 meet at 1.0, the texture's
            // edge, whereas wrapping first would land at 0.5.
            for (auto h : mesh.fh_range(face))
                uv += weights[i++] * mesh.texcoord2D(h);
            return d->sampleTexture(*image, uv);
        }
    }
    return grey();
}

} // namespace Mavix::IO
