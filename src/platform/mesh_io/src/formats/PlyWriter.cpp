#include "formats/PlyWriter.h"

#include "formats/FileFrame.h"
#include "formats/FormatSupport.h"
#include "formats/SplitMesh.h"

#include <cstring>

namespace Mavix::IO::Formats {

namespace {

// Values in the chosen encoding; binary is little-endian whatever the host.
class PlyValueWriter {
public:
    PlyValueWriter(std::string& out, bool binary) : m_out(out), m_binary(binary) {}

    void writeFloat(float value)
    {
        if (m_binary) {
            uint32_t bits;
            std::memcpy(&bits, &value, 4);
            writeLittle(bits, 4);
        } else {
            separate();
            appendFloat(m_out, value);
        }
    }
    void writeByte(unsigned char value)
    {
        if (m_binary) {
            m_out += char(value);
        } else {
            separate();
            appendInt(m_out, value);
        }
    }
    void writeInt(int32_t value)
    {
        if (m_binary) {
            writeLittle(uint32_t(value), 4);
        } else {
            separate();
            appendInt(m_out, value);
        }
    }
    void endItem()
    {
        if (!m_binary)
            m_out += '\n';
        m_first = true;
    }

private:
    void separate()
    {
        if (!m_first)
            m_out += ' ';
        m_first = false;
    }
    void writeLittle(uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            m_out += char((value >> (8 * i)) & 0xFF);
    }

    std::string& m_out;
    bool m_binary;
    bool m_first = true;
};

std::string header(const ModelData& in, size_t vertices, size_t faces, const WriteOptions& options)
{
    std::string out = "ply\nformat ";
    out += options.binary ? "binary_little_endian 1.0\n" : "ascii 1.0\n";
    out += frameStatement(in, options.yUp, "comment ");
    out += "element vertex " + std::to_string(vertices) + "\nproperty float x\nproperty float y\nproperty float z\n";
    if (in.hasNormals)
        out += "property float nx\nproperty float ny\nproperty float nz\n";
    if (in.hasColors)
        out += "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n";
    if (in.hasUVs)
        out += "property float s\nproperty float t\n";
    out += "element face " + std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
    return out;
}

} // namespace

PlyWriter::PlyWriter(const WriteOptions& options) : m_options(options) {}

bool PlyWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    const QvmTriMesh& mesh = in.mesh;
    const SplitMesh split = splitByCornerUVs(in);
    std::string out = header(in, split.sourceVertex.size(), split.triangles.size(), m_options);
    out.reserve(out.size() + split.sourceVertex.size() * 40 + split.triangles.size() * 13);
    PlyValueWriter values(out, m_options.binary);
    for (size_t i = 0; i < split.sourceVertex.size(); ++i) {
        const OpenMesh::VertexHandle v(split.sourceVertex[i]);
        const OpenMesh::Vec3f p = exportedVector(mesh.point(v), m_options.yUp);
        for (int k = 0; k < 3; ++k)
            values.writeFloat(p[k]);
        if (in.hasNormals) {
            const OpenMesh::Vec3f n = exportedVector(mesh.normal(v), m_options.yUp);
            for (int k = 0; k < 3; ++k)
                values.writeFloat(n[k]);
        }
        if (in.hasColors)
            for (int k = 0; k < 4; ++k)
                values.writeByte(mesh.color(v)[k]);
        if (in.hasUVs) {
            values.writeFloat(split.uvs[i][0]);
            values.writeFloat(split.uvs[i][1]);
        }
        values.endItem();
    }
    for (const std::array<int, 3>& triangle : split.triangles) {
        values.writeByte(3);
        for (int corner : triangle)
            values.writeInt(corner);
        values.endItem();
    }
    return writeFileAtomically(path, out, error);
}

} // namespace Mavix::IO::Formats
