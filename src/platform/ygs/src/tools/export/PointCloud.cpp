#include "PointCloud.h"

#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>

namespace Mavix::Graphics {

namespace {

using Mesh = IO::QvmTriMesh;

constexpr uint32_t kSeed = 0x5eed2024u;

// Uniform in [0, 1) from the generator's raw output: std::mt19937 is the same
// everywhere, the standard distributions are not.
float unitRandom(std::mt19937& generator)
{
    return float(generator() >> 8) * (1.0f / 16777216.0f);
}

struct FaceTable {
    std::vector<Mesh::FaceHandle> faces;
    std::vector<double> cumulativeArea;
};

FaceTable areaTable(const Mesh& mesh)
{
    FaceTable table;
    double total = 0.0;
    for (auto face : mesh.faces()) {
        const double area = double(mesh.calc_face_area(face));
        if (!(area > 0.0))
            continue;
        total += area;
        table.faces.push_back(face);
        table.cumulativeArea.push_back(total);
    }
    return table;
}

CloudPoint sampleFace(const Mesh& mesh, const SurfaceColor& colors, Mesh::FaceHandle face, std::mt19937& generator)
{
    // Uniform on the triangle: fold the unit square onto it.
    float s = unitRandom(generator);
    float t = unitRandom(generator);
    if (s + t > 1.0f) {
        s = 1.0f - s;
        t = 1.0f - t;
    }
    const std::array<float, 3> weights = {1.0f - s - t, s, t};
    OpenMesh::Vec3f position(0, 0, 0);
    int i = 0;
    for (auto h : mesh.fh_range(face))
        position += weights[i++] * mesh.point(mesh.to_vertex_handle(h));
    return {position, colors.atFacePoint(face, weights)};
}

void appendNumber(std::string& line, float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    line.append(buffer, result.ptr);
}

void appendInteger(std::string& line, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    line.append(buffer, result.ptr);
}

std::string formatPoint(const CloudPoint& point, EPointCloudFormat format)
{
    std::string line;
    for (int k = 0; k < 3; ++k) {
        appendNumber(line, point.position[k]);
        line += ' ';
    }
    if (format == EPointCloudFormat::PTS) {
        appendInteger(line, luminance(point.color));
        line += ' ';
    }
    appendInteger(line, point.color[0]);
    line += ' ';
    appendInteger(line, point.color[1]);
    line += ' ';
    appendInteger(line, point.color[2]);
    line += '\n';
    return line;
}

} // namespace

int luminance(const Rgb8& color)
{
    return int(std::lround(0.299 * color[0] + 0.587 * color[1] + 0.114 * color[2]));
}

std::vector<CloudPoint> samplePointCloud(const IO::ModelData& data, size_t count)
{
    const Mesh& mesh = data.mesh;
    const SurfaceColor colors(data);
    std::vector<CloudPoint> points;
    const FaceTable table = areaTable(mesh);
    const bool allVertices = count >= mesh.n_vertices() || table.faces.empty();
    points.reserve(allVertices ? std::max(count, mesh.n_vertices()) : count);
    if (allVertices) {
        for (auto v : mesh.vertices())
            points.push_back({mesh.point(v), colors.atVertex(v)});
    }
    if (table.faces.empty())
        return points;
    std::mt19937 generator(kSeed);
    const double total = table.cumulativeArea.back();
    while (points.size() < count) {
        const double pick = double(unitRandom(generator)) * total;
        const auto at = std::upper_bound(table.cumulativeArea.begin(), table.cumulativeArea.end(), pick);
        const size_t index = std::min(size_t(at - table.cumulativeArea.begin()), table.faces.size() - 1);
        points.push_back(sampleFace(mesh, colors, table.faces[index], generator));
    }
    return points;
}

bool writePointCloud(const std::vector<CloudPoint>& points, const std::wstring& path, EPointCloudFormat format,
                     std::string& error)
{
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = "cannot create the file: " + file.errorString().toStdString();
        return false;
    }
    if (format == EPointCloudFormat::PTS) {
        const std::string header = std::to_string(points.size()) + "\n";
        file.write(header.data(), qint64(header.size()));
    }
    std::string block;
    for (const auto& point : points) {
        block += formatPoint(point, format);
        if (block.size() > (1u << 20)) {
            file.write(block.data(), qint64(block.size()));
            block.clear();
        }
    }
    file.write(block.data(), qint64(block.size()));
    if (!file.commit()) {
        error = "cannot write the file: " + file.errorString().toStdString();
        return false;
    }
    return true;
}

} // namespace Mavix::Graphics
