#include "formats/StlWriter.h"

#include "formats/FormatSupport.h"
#include "formats/SplitMesh.h"

#include <cstring>

namespace Mavix::IO::Formats {

namespace {

void appendLittle32(std::string& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

void appendBinaryVector(std::string& out, const OpenMesh::Vec3f& v)
{
    for (int i = 0; i < 3; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &v[i], 4);
        appendLittle32(out, bits);
    }
}

void appendTextVector(std::string& out, const OpenMesh::Vec3f& v)
{
    for (int i = 0; i < 3; ++i) {
        out += ' ';
        appendFloat(out, v[i]);
    }
    out += '\n';
}

OpenMesh::Vec3f facetNormal(const OpenMesh::Vec3f* p)
{
    OpenMesh::Vec3f n = OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
    const float length = n.norm();
    return length > 0 ? n / length : OpenMesh::Vec3f(0, 0, 0);
}

} // namespace

StlWriter::StlWriter(const WriteOptions& options) : m_options(options) {}

bool StlWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    const QvmTriMesh& mesh = in.mesh;
    if (mesh.n_faces() > std::numeric_limits<uint32_t>::max()) {
        error = utf8Path(path) + ": too many triangles for STL";
        return false;
    }
    std::string out;
    if (m_options.binary) {
        out.reserve(84 + 50 * mesh.n_faces());
        std::string title = "binary STL";
        title.resize(80, ' ');
        out += title;
        appendLittle32(out, uint32_t(mesh.n_faces()));
    } else {
        out = "solid mesh\n";
    }
    std::array<int, 3> vertices{};
    std::array<OpenMesh::Vec2f, 3> uvs;
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        triangleCorners(mesh, f, vertices, uvs);
        OpenMesh::Vec3f p[3];
        for (int c = 0; c < 3; ++c)
            p[c] = exportedVector(mesh.point(OpenMesh::VertexHandle(vertices[size_t(c)])), m_options.yUp);
        const OpenMesh::Vec3f n = facetNormal(p);
        if (m_options.binary) {
            appendBinaryVector(out, n);
            for (const auto& corner : p)
                appendBinaryVector(out, corner);
            out += std::string(2, '\0');
        } else {
            out += "facet normal";
            appendTextVector(out, n);
            out += "outer loop\n";
            for (const auto& corner : p) {
                out += "vertex";
                appendTextVector(out, corner);
            }
            out += "endloop\nendfacet\n";
        }
    }
    if (!m_options.binary)
        out += "endsolid mesh\n";
    return writeFileAtomically(path, out, error);
}

} // namespace Mavix::IO::Formats
