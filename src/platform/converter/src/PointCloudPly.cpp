/*
 * Converts a scan's points to and from PLY bytes. Writing builds a text header and then packs the
 * points into chunks for the caller's sink, which can stop the work by returning false. Reading
 * leaves the parsing to the mesh readers and copies the vertices of the resulting mesh into the
 * cloud.
 */
#include "PointCloudPly.h"

#include <Mavix/IO/Formats.h>

#include <QString>
#include <QtEndian>

#include <sstream>
#include <string_view>
#include <vector>

namespace Mavix::Converter {
namespace {

constexpr size_t kPointsPerChunk = 65536;

void appendFloat(std::vector<char>& out, float value)
{
    const float little = qToLittleEndian(value);
    const char* bytes = reinterpret_cast<const char*>(&little);
    out.insert(out.end(), bytes, bytes + sizeof(float));
}

} // namespace

bool PointCloudPly::write(const ScanPointCloud& cloud, const ChunkSink& sink)
{
    const size_t count = cloud.positions.size();
    // An array whose length differs from the positions is left out, as indexing it per point could
    // run past its end.
    const bool withNormals = cloud.normals.size() == count && count > 0;
    const bool withColors = cloud.colors.size() == count && count > 0;
    std::ostringstream header;
    // The properties are declared in the order the loop below appends them; the two must change
    // together, or readers would misinterpret the bytes.
    header << "ply\nformat binary_little_endian 1.0\nelement vertex " << count << "\n"
           << "property float x\nproperty float y\nproperty float z\n";
    if (withNormals)
        header << "property float nx\nproperty float ny\nproperty float nz\n";
    if (withColors)
        header << "property uchar red\nproperty uchar green\nproperty uchar blue\n";
    header << "end_header\n";
    const std::string text = header.str();
    if (!sink(text.data(), text.size()))
        return false;

    std::vector<char> chunk;
    // A full point takes 27 bytes: 12 for the position, 12 for the normal and 3 for the colour.
    chunk.reserve(kPointsPerChunk * 27);
    for (size_t i = 0; i < count; ++i) {
        const auto& p = cloud.positions[i];
        appendFloat(chunk, p.x);
        appendFloat(chunk, p.y);
        appendFloat(chunk, p.z);
        if (withNormals) {
            const auto& n = cloud.normals[i];
            appendFloat(chunk, n.x);
            appendFloat(chunk, n.y);
            appendFloat(chunk, n.z);
        }
        if (withColors)
            chunk.insert(chunk.end(), cloud.colors[i].begin(), cloud.colors[i].end());
        // The second test flushes the remainder: 65537 points go out as chunks of 65536 and 1. An
        // empty cloud sends only its header.
        if ((i + 1) % kPointsPerChunk == 0 || i + 1 == count) {
            if (!sink(chunk.data(), chunk.size()))
                return false;
            chunk.clear();
        }
    }
    return true;
}

bool PointCloudPly::read(const QByteArray& file, const std::string& name, ScanPointCloud& cloud, std::string& error)
{
    IO::ModelData points;
    const std::string_view bytes(file.constData(), size_t(file.size()));
    if (!IO::Formats::readPlyPoints(bytes, QString::fromStdString(name).toStdWString(), points, error))
        return false;
    const IO::QvmTriMesh& mesh = points.mesh;
    // Cleared only after parsing has succeeded, so a failed read leaves the cloud's points as they
    // were. Its name and pose are not touched.
    cloud.positions.clear();
    cloud.normals.clear();
    cloud.colors.clear();
    cloud.positions.reserve(mesh.n_vertices());
    for (const auto v : mesh.vertices()) {
        const auto& p = mesh.point(v);
        cloud.positions.emplace_back(p[0], p[1], p[2]);
        if (points.hasNormals) {
            const auto& n = mesh.normal(v);
            cloud.normals.emplace_back(n[0], n[1], n[2]);
        }
        if (points.hasColors) {
            const auto& c = mesh.color(v);
            cloud.colors.push_back({c[0], c[1], c[2]});
        }
    }
    return true;
}

} // namespace Mavix::Converter
