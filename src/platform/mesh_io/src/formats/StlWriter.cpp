/*
 * Turns a mesh into STL triangles, either as fixed 50-byte records or as text. Both ways take a
 * face's three vertices, pass each position through exportedVector with the yUp option, and derive
 * the normal from the results. The binary way fills its records in parallel, while the text way
 * appends face by face to one string.
 */
#include "formats/StlWriter.h"

#include "formats/FileUnit.h"
#include "formats/FormatSupport.h"
#include "formats/MeshTriangles.h"
#include "formats/SplitMesh.h"

#include <cstring>

namespace Mavix::IO::Formats {

namespace {

void appendTextVector(std::string& out, const OpenMesh::Vec3f& v)
{
    for (int i = 0; i < 3; ++i) {
        out += ' ';
        appendFloat(out, v[i]);
    }
    out += '\n';
}

// The cross product of two edges, scaled to length 1, so its direction follows the corner order. A
// triangle without area has length 0 and gets a zero vector, where dividing would write NaN.
OpenMesh::Vec3f facetNormal(const OpenMesh::Vec3f* p)
{
    OpenMesh::Vec3f n = OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
    const float length = n.norm();
    return length > 0 ? n / length : OpenMesh::Vec3f(0, 0, 0);
}

// The 50-byte records laid straight into the file's blocks, in parallel slices.
bool writeBinary(const QvmTriMesh& mesh, const std::wstring& path, const WriteOptions& options, std::string& error)
{
    // 84 is 80 bytes of text and a 4-byte count; 50 is 12 floats (normal and three corners, 48
    // bytes) and two zero bytes.
    constexpr size_t kHeadBytes = 84, kTriangleBytes = 50;
    const bool yUp = options.yUp;
    const LiveFaces faces(mesh);
    std::string head = "binary STL" + unitStatement(options, " ", false);
    // Pads with spaces or cuts to exactly 80 bytes, since the count must sit at offset 80.
    head.resize(80, ' ');
    // The count says how many records follow.
    head.resize(kHeadBytes);
    putLittle32(&head[80], uint32_t(faces.size()));
    const auto fill = [&](char* at, size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            const std::array<int, 3> vertices = triangleVertices(mesh, faces[t]);
            OpenMesh::Vec3f p[3];
            for (int c = 0; c < 3; ++c)
                p[c] = exportedVector(mesh.point(OpenMesh::VertexHandle(vertices[size_t(c)])), yUp);
            const OpenMesh::Vec3f n = facetNormal(p);
            for (int k = 0; k < 3; ++k)
                at = putFloat(at, n[k]);
            for (const auto& corner : p)
                for (int k = 0; k < 3; ++k)
                    at = putFloat(at, corner[k]);
            *at++ = 0;
            *at++ = 0;
        }
    };
    return writeRecordsAtomically(path, head, {{faces.size(), kTriangleBytes, fill}}, error);
}

} // namespace

StlWriter::StlWriter(const WriteOptions& options) : m_options(options) {}

bool StlWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    const QvmTriMesh& mesh = in.mesh;
    // The binary count is 32 bits wide, and the cast in writeBinary relies on this check; it comes
    // first, so text output is refused too.
    if (mesh.n_faces() > std::numeric_limits<uint32_t>::max()) {
        error = utf8Path(path) + ": too many triangles for STL";
        return false;
    }
    if (m_options.binary)
        return writeBinary(mesh, path, m_options, error);
    std::string out = "solid mesh" + unitStatement(m_options, " ", false) + "\n";
    std::array<int, 3> vertices{};
    std::array<OpenMesh::Vec2f, 3> uvs;
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        triangleCorners(mesh, f, vertices, uvs);
        OpenMesh::Vec3f p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = exportedVector(mesh.point(OpenMesh::VertexHandle(vertices[size_t(c)])), m_options.yUp);
        const OpenMesh::Vec3f n = facetNormal(p);
        out += "facet normal";
        appendTextVector(out, n);
        out += "outer loop\n";
        for (const auto& corner : p) {
            out += "vertex";
            appendTextVector(out, corner);
        }
        out += "endloop\nendfacet\n";
    }
    out += "endsolid mesh\n";
    return writeFileAtomically(path, out, error);
}

} // namespace Mavix::IO::Formats
