#include "PackageSampler.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Mavix::IO::ModelData;
using Mavix::IO::QvmTriMesh;
using Rgb = std::array<uint8_t, 3>;
using Vec3f = Mavix::Objects::Vector3<float>;

constexpr Rgb kNeutralGrey{200, 200, 200};
constexpr unsigned kSamplingSeed = 20240611u;

Vec3f toVec(const OpenMesh::Vec3f& v)
{
    return Vec3f(v[0], v[1], v[2]);
}

// Where a face corner's colour comes from.
class ColourSource {
public:
    explicit ColourSource(const ModelData& model) : m_model(model)
    {
        if (model.hasColors || !model.hasUVs)
            return;
        for (const auto& texture : model.textures) {
            QImage image;
            image.loadFromData(texture.encoded);
            m_images.push_back(image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32));
        }
    }

    // The colour at barycentric (a, b, c) of the face's three corners.
    Rgb at(QvmTriMesh::FaceHandle face, const QvmTriMesh::HalfedgeHandle corners[3], const float weights[3]) const
    {
        const QvmTriMesh& mesh = m_model.mesh;
        if (m_model.hasColors) {
            float rgb[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                const auto c = mesh.color(mesh.to_vertex_handle(corners[k]));
                for (int j = 0; j < 3; ++j)
                    rgb[j] += weights[k] * float(c[j]);
            }
            return {byteOf(rgb[0]), byteOf(rgb[1]), byteOf(rgb[2])};
        }
        const int index = mesh.texture_index(face);
        if (index < 0 || size_t(index) >= m_images.size() || m_images[size_t(index)].isNull())
            return kNeutralGrey;
        OpenMesh::Vec2f uv(0, 0);
        for (int k = 0; k < 3; ++k)
            uv += weights[k] * mesh.texcoord2D(corners[k]);
        return texel(m_images[size_t(index)], uv);
    }

private:
    static uint8_t byteOf(float value)
    {
        return uint8_t(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }

    static Rgb texel(const QImage& image, const OpenMesh::Vec2f& uv)
    {
        // Texture coordinates repeat; v runs up the image.
        const float u = uv[0] - std::floor(uv[0]);
        const float v = uv[1] - std::floor(uv[1]);
        const int x = std::clamp(int(u * float(image.width())), 0, image.width() - 1);
        const int y = std::clamp(int((1.0f - v) * float(image.height())), 0, image.height() - 1);
        const QRgb pixel = image.pixel(x, y);
        return {uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))};
    }

    const ModelData& m_model;
    std::vector<QImage> m_images;
};

void cornersOf(const QvmTriMesh& mesh, QvmTriMesh::FaceHandle face, QvmTriMesh::HalfedgeHandle corners[3])
{
    int k = 0;
    for (auto h : mesh.fh_range(face))
        if (k < 3)
            corners[k++] = h;
}

void addVertices(const ModelData& model, const ColourSource& colours, Mavix::Converter::ScanPointCloud& scan)
{
    const QvmTriMesh& mesh = model.mesh;
    for (auto v : mesh.vertices()) {
        scan.positions.push_back(toVec(mesh.point(v)));
        scan.normals.push_back(toVec(mesh.normal(v)));
        Rgb rgb = kNeutralGrey;
        for (auto incoming : mesh.vih_range(v)) {
            const auto face = mesh.face_handle(incoming);
            if (!face.is_valid())
                continue;
            QvmTriMesh::HalfedgeHandle corners[3];
            cornersOf(mesh, face, corners);
            float weights[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k)
                weights[k] = corners[k] == incoming ? 1.0f : 0.0f;
            rgb = colours.at(face, corners, weights);
            break;
        }
        scan.colors.push_back(rgb);
    }
}

void addAreaSamples(const ModelData& model, const ColourSource& colours, size_t count,
                    Mavix::Converter::ScanPointCloud& scan)
{
    const QvmTriMesh& mesh = model.mesh;
    std::vector<double> cumulative;
    std::vector<QvmTriMesh::FaceHandle> faces;
    cumulative.reserve(mesh.n_faces());
    double total = 0;
    for (auto f : mesh.faces()) {
        total += double(mesh.calc_face_area(f));
        cumulative.push_back(total);
        faces.push_back(f);
    }
    if (count == 0 || !(total > 0))
        return;
    std::mt19937_64 random(kSamplingSeed);
    std::uniform_real_distribution<double> where(0.0, total);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = size_t(std::upper_bound(cumulative.begin(), cumulative.end(), where(random))
                                 - cumulative.begin());
        const auto face = faces[std::min(at, faces.size() - 1)];
        QvmTriMesh::HalfedgeHandle corners[3];
        cornersOf(mesh, face, corners);
        // Uniform over the triangle: the square root folds the unit square onto it.
        const float r1 = std::sqrt(unit(random)), r2 = unit(random);
        const float weights[3] = {1.0f - r1, r1 * (1.0f - r2), r1 * r2};
        OpenMesh::Vec3f p(0, 0, 0);
        for (int k = 0; k < 3; ++k)
            p += weights[k] * mesh.point(mesh.to_vertex_handle(corners[k]));
        scan.positions.push_back(toVec(p));
        scan.normals.push_back(toVec(mesh.normal(face)));
        scan.colors.push_back(colours.at(face, corners, weights));
    }
}

} // namespace

Mavix::Converter::ScanPointCloud PackageSampler::sample(ModelData& model, size_t maxPoints)
{
    model.mesh.update_face_normals();
    if (!model.hasNormals)
        model.mesh.update_vertex_normals();
    Mavix::Converter::ScanPointCloud scan;
    scan.name = "scan0";
    scan.pose = model.transform;   // the scan sits where the model does
    const size_t vertices = model.mesh.n_vertices();
    const size_t samples = maxPoints > vertices ? maxPoints - vertices : 0;
    scan.positions.reserve(vertices + samples);
    scan.normals.reserve(vertices + samples);
    scan.colors.reserve(vertices + samples);
    const ColourSource colours(model);
    addVertices(model, colours, scan);
    addAreaSamples(model, colours, samples, scan);
    return scan;
}
