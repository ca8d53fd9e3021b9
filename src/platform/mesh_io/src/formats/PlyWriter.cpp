/*
 * Saves a model as a PLY file, as text or as little-endian binary. Both routes share one header
 * builder, whose property order fixes the order in which each vertex record must be written. The
 * text route builds the whole file in a string and hands it over in one call; the binary route
 * computes fixed record sizes first and passes fill callbacks that write ranges of records. Faces
 * refer to vertices by their position in the vertex block, so vertices and faces must come from
 * the same layout, split or unsplit.
 */
#include "formats/PlyWriter.h"

#include "formats/FileFrame.h"
#include "formats/FileUnit.h"
#include "formats/FormatSupport.h"
#include "formats/MeshTriangles.h"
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
            // The bit pattern is copied through an integer, so the byte order is set by shifts and
            // not by the host's memory layout.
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
            // As text the byte becomes a decimal number, so 255 takes three characters where
            // binary takes one.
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
        // The next value starts a new line, so it must not get a leading space.
        m_first = true;
    }

private:
    // Puts a space before each value but the first of an item, which leaves no trailing space at
    // the end of a line.
    void separate()
    {
        if (!m_first)
            m_out += ' ';
        m_first = false;
    }
    void writeLittle(uint32_t value, int bytes)
    {
        // Lowest byte first: the value 258 (0x0102) with four bytes gives 02 01 00 00.
        for (int i = 0; i < bytes; ++i)
            m_out += char((value >> (8 * i)) & 0xFF);
    }

    // Held by reference, so the string must outlive the writer.
    std::string& m_out;
    bool m_binary;
    bool m_first = true;
};

// The counts must equal the records that follow, since a PLY reader relies on them to find where
// the vertices end and the faces begin. Any property added or moved here needs the same change in
// both the binary and the text vertex loops.
std::string header(const ModelData& in, size_t vertices, size_t faces, const WriteOptions& options)
{
    std::string out = "ply\nformat ";
    out += options.binary ? "binary_little_endian 1.0\n" : "ascii 1.0\n";
    out += frameStatement(in, options, "comment ");
    out += unitStatement(options, "comment ");
    out += "element vertex " + std::to_string(vertices) + "\nproperty float x\nproperty float y\nproperty float z\n";
    if (in.hasNormals)
        out += "property float nx\nproperty float ny\nproperty float nz\n";
    if (in.hasColors)
        out += "property uchar red\nproperty uchar green\nproperty uchar blue\nproperty uchar alpha\n";
    if (in.hasUVs)
        out += "property float s\nproperty float t\n";
    // These list types give each face a one-byte corner count followed by four-byte indices.
    out += "element face " + std::to_string(faces) + "\nproperty list uchar int vertex_indices\nend_header\n";
    return out;
}

// Binary records laid straight into the file's blocks, in parallel slices. Without texture coordinates the vertices are
// the model's own and the faces come from the halfedges, with no split layout.
bool writeBinary(const ModelData& in, const std::wstring& path, const WriteOptions& options, std::string& error)
{
    const QvmTriMesh& mesh = in.mesh;
    SplitMesh split;
    if (in.hasUVs)
        split = splitByCornerUVs(in);
    const LiveFaces faces(mesh);
    const size_t vertexCount = in.hasUVs ? split.sourceVertex.size() : mesh.n_vertices();
    const size_t faceCount = in.hasUVs ? split.triangles.size() : faces.size();
    // Must equal what fillVertices writes per vertex: normals and colours without texture
    // coordinates make 12 + 12 + 4 = 28 bytes.
    const size_t vertexBytes = 12 + (in.hasNormals ? 12 : 0) + (in.hasColors ? 4 : 0) + (in.hasUVs ? 8 : 0);
    // One count byte plus three four-byte indices.
    constexpr size_t kFaceBytes = 13;
    const std::string head = header(in, vertexCount, faceCount, options);
    const bool yUp = options.yUp;
    // Writes the records from begin up to but not including end, starting at the given address.
    // Slices run in parallel, so it only reads the captured data.
    const auto fillVertices = [&](char* at, size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const OpenMesh::VertexHandle v(in.hasUVs ? split.sourceVertex[i] : int(i));
            const OpenMesh::Vec3f p = exportedVector(mesh.point(v), yUp);
            for (int k = 0; k < 3; ++k)
                at = putFloat(at, p[k]);
            if (in.hasNormals) {
                const OpenMesh::Vec3f n = exportedVector(mesh.normal(v), yUp);
                for (int k = 0; k < 3; ++k)
                    at = putFloat(at, n[k]);
            }
            if (in.hasColors) {
                // Four one-byte channels, matching the four uchar properties in the header.
                std::memcpy(at, mesh.color(v).data(), 4);
                at += 4;
            }
            if (in.hasUVs) {
                at = putFloat(at, split.uvs[i][0]);
                at = putFloat(at, split.uvs[i][1]);
            }
        }
    };
    const auto fillFaces = [&](char* at, size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            // With a split, corners index the split vertices; otherwise they are the mesh's own
            // vertex indices, matching the order fillVertices uses.
            const std::array<int, 3> corners = in.hasUVs ? split.triangles[t] : triangleVertices(mesh, faces[t]);
            *at++ = 3;
            for (const int corner : corners)
                at = putLittle32(at, uint32_t(corner));
        }
    };
    return writeRecordsAtomically(
        path, head, {{vertexCount, vertexBytes, fillVertices}, {faceCount, kFaceBytes, fillFaces}}, error);
}

} // namespace

PlyWriter::PlyWriter(const WriteOptions& options) : m_options(options) {}

bool PlyWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    if (m_options.binary)
        return writeBinary(in, path, m_options, error);
    const QvmTriMesh& mesh = in.mesh;
    const SplitMesh split = splitByCornerUVs(in);
    std::string out = header(in, split.sourceVertex.size(), split.triangles.size(), m_options);
    // The sizes per line are estimates only; longer text just makes the string grow.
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
