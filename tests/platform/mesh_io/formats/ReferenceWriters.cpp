// The earlier writers, kept to check that the current ones write the same bytes.
#include "ReferenceWriters.h"

#include "formats/FileFrame.h"
#include "formats/FormatSupport.h"
#include "formats/SplitMesh.h"

#include <algorithm>
#include <cstring>

namespace Mavix::IO::FormatsTest {

using namespace Formats;

namespace {

// Values in the chosen encoding; binary is little-endian whatever the host.
class PlyValueWriter {
public:
    // Appends to the caller's string, which must outlive the writer.
    PlyValueWriter(std::string& out, bool binary) : m_out(out), m_binary(binary) {}

    void writeFloat(float value)
    {
        if (m_binary) {
            // Copies the float's bits into an integer so that writeLittle can send them by value,
            // lowest byte first, without regard to the host's order.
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
            // Text gets the number in digits, not the character with that code.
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
    // Ends a vertex or a face. The newline exists only in text, where m_first is set again so that
    // the next line doesn't start with a blank.
    void endItem()
    {
        if (!m_binary)
            m_out += '\n';
        m_first = true;
    }

private:
    // Puts a blank before each value but the first of an item: writeByte(3) and writeInt of 0, 1
    // and 2, then endItem, give "3 0 1 2" and a newline.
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

// The property lines state the layout of the data, so their order and types must follow the writes
// in referencePly: position, normal, colour with alpha, texture coordinates, then per face a
// one-byte count and 4-byte indices.
std::string header(const ModelData& in, size_t vertices, size_t faces, const WriteOptions& options)
{
    std::string out = "ply\nformat ";
    out += options.binary ? "binary_little_endian 1.0\n" : "ascii 1.0\n";
    out += frameStatement(in, options, "comment ");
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

// Each value brings its own leading blank and the line is closed here, so callers write the
// keyword without a trailing blank.
void appendTextVector(std::string& out, const OpenMesh::Vec3f& v)
{
    for (int i = 0; i < 3; ++i) {
        out += ' ';
        appendFloat(out, v[i]);
    }
    out += '\n';
}

// The cross product of two edges points to the side from which the corners run counter-clockwise:
// (0,0,0), (1,0,0), (0,1,0) give (0,0,1).
OpenMesh::Vec3f facetNormal(const OpenMesh::Vec3f* p)
{
    OpenMesh::Vec3f n = OpenMesh::cross(p[1] - p[0], p[2] - p[0]);
    const float length = n.norm();
    // Corners on one line give a length of 0; the zero vector then avoids a division that would
    // write NaN.
    return length > 0 ? n / length : OpenMesh::Vec3f(0, 0, 0);
}

const char kUntexturedMaterial[] = "untextured";

// Texture 2 becomes "material_2"; any negative index means no texture.
std::string materialName(int texture)
{
    return texture < 0 ? std::string(kUntexturedMaterial) : "material_" + std::to_string(texture);
}

// Doesn't end the line, so that a second call with an empty keyword can add colours behind a
// position.
void appendVector(std::string& out, const char* keyword, const float* values, int count)
{
    out += keyword;
    for (int i = 0; i < count; ++i) {
        out += ' ';
        appendFloat(out, values[i]);
    }
}

// One OBJ face corner "v/vt/vn", 1-based, with the coordinate index the
// corner's own (texture coordinates are written per corner).
struct ObjCorner {
    int vertex;
    int uv;
};

// Writes "v", "v/vt", "v//vn" or "v/vt/vn", depending on what the file has. Vertex 4 with uv 9
// becomes "5/10/5" with both and "5//5" with normals alone.
class FaceWriter {
public:
    FaceWriter(std::string& out, bool uvs, bool normals) : m_out(out), m_uvs(uvs), m_normals(normals) {}

    void write(const ObjCorner* corners, size_t count)
    {
        m_out += 'f';
        for (size_t i = 0; i < count; ++i) {
            m_out += ' ';
            appendInt(m_out, corners[i].vertex + 1);
            if (m_uvs || m_normals) {
                m_out += '/';
                if (m_uvs)
                    appendInt(m_out, corners[i].uv + 1);
                if (m_normals) {
                    m_out += '/';
                    // The normal has the vertex's number because referenceObj writes one vn line
                    // per vertex, in the order of the v lines.
                    appendInt(m_out, corners[i].vertex + 1);
                }
            }
        }
        m_out += '\n';
    }

private:
    std::string& m_out;
    bool m_uvs;
    bool m_normals;
};

// Two triangles sharing an edge as one quad, in the first triangle's winding.
bool mergeIntoQuad(const ObjCorner* a, const ObjCorner* b, ObjCorner* quad)
{
    for (int i = 0; i < 3; ++i) {
        const int from = a[i].vertex, to = a[(i + 1) % 3].vertex;
        // b runs along the shared edge the other way round.
        for (int j = 0; j < 3; ++j) {
            // Compares vertices only, since each corner has its own uv number and these would
            // never match.
            if (b[j].vertex == to && b[(j + 1) % 3].vertex == from) {
                const ObjCorner& extra = b[(j + 2) % 3];
                quad[0] = a[i];
                quad[1] = extra;
                quad[2] = a[(i + 1) % 3];
                quad[3] = a[(i + 2) % 3];
                return true;
            }
        }
    }
    return false;
}

} // namespace

std::string referencePly(const ModelData& in, const WriteOptions& options)
{
    const QvmTriMesh& mesh = in.mesh;
    // PLY has one pair of texture coordinates per vertex here, so the mesh is written in split
    // form, where sourceVertex leads back to the mesh vertex for position, normal and colour.
    const SplitMesh split = splitByCornerUVs(in);
    std::string out = header(in, split.sourceVertex.size(), split.triangles.size(), options);
    out.reserve(out.size() + split.sourceVertex.size() * 40 + split.triangles.size() * 13);
    PlyValueWriter values(out, options.binary);
    // The writes must keep the order in which header declares the properties.
    for (size_t i = 0; i < split.sourceVertex.size(); ++i) {
        const OpenMesh::VertexHandle v(split.sourceVertex[i]);
        const OpenMesh::Vec3f p = exportedVector(mesh.point(v), options.yUp);
        for (int k = 0; k < 3; ++k)
            values.writeFloat(p[k]);
        if (in.hasNormals) {
            const OpenMesh::Vec3f n = exportedVector(mesh.normal(v), options.yUp);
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
    return out;
}

std::string referenceStl(const ModelData& in, const WriteOptions& options)
{
    const QvmTriMesh& mesh = in.mesh;
    std::string out;
    if (options.binary) {
        out.reserve(84 + 50 * mesh.n_faces());
        std::string title = "binary STL";
        // The title must fill exactly 80 bytes, or the count and all the facets would be read from
        // the wrong place.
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
            p[c] = exportedVector(mesh.point(OpenMesh::VertexHandle(vertices[size_t(c)])), options.yUp);
        // Computed from the exported corners, not the mesh's own, so it fits the written triangle
        // when yUp changes the axes.
        const OpenMesh::Vec3f n = facetNormal(p);
        if (options.binary) {
            appendBinaryVector(out, n);
            for (const auto& corner : p)
                appendBinaryVector(out, corner);
            // Completes the 48 bytes of the four vectors to 50. The length is given because a
            // literal "\0\0" would be appended as an empty string.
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
    if (!options.binary)
        out += "endsolid mesh\n";
    return out;
}

std::string referenceObj(const ModelData& in, const WriteOptions& options, const std::string& mtlName)
{
    const QvmTriMesh& mesh = in.mesh;
    std::string out;
    out.reserve(mesh.n_vertices() * 40 + mesh.n_faces() * (in.hasUVs ? 60 : 30));
    out += frameStatement(in, options, "# ");
    if (!mtlName.empty())
        out += "mtllib " + mtlName + "\n";
    // Alpha goes out as a fourth colour value only when some vertex needs it.
    bool alpha = false;
    if (in.hasColors)
        for (const OpenMesh::VertexHandle v : mesh.vertices())
            alpha = alpha || mesh.color(v)[3] != 255;
    for (const OpenMesh::VertexHandle v : mesh.vertices()) {
        const OpenMesh::Vec3f p = exportedVector(mesh.point(v), options.yUp);
        appendVector(out, "v", p.data(), 3);
        if (in.hasColors) {
            const OpenMesh::Vec4uc& c = mesh.color(v);
            // Bytes become 0..1: 255 gives 1 and 51 gives 0.2.
            const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            appendVector(out, "", rgba, alpha ? 4 : 3);
        }
        out += '\n';
    }
    if (in.hasNormals)
        for (const OpenMesh::VertexHandle v : mesh.vertices()) {
            const OpenMesh::Vec3f n = exportedVector(mesh.normal(v), options.yUp);
            appendVector(out, "vn", n.data(), 3);
            out += '\n';
        }
    // Corner coordinates, three per face in face order.
    if (in.hasUVs)
        for (const OpenMesh::FaceHandle f : mesh.faces())
            for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(f)) {
                appendVector(out, "vt", mesh.texcoord2D(h).data(), 2);
                out += '\n';
            }
    FaceWriter faces(out, in.hasUVs, in.hasNormals);
    // -1 already means no texture, so -2 matches no face and the first one written always gets its
    // usemtl line.
    int currentTexture = -2;
    // Must be called just before the face it applies to, as usemtl holds for the lines after it.
    // Repeats are left out, and without a material file nothing is written.
    const auto useMaterial = [&](int texture) {
        if (!mtlName.empty() && texture != currentTexture) {
            out += "usemtl " + materialName(texture) + "\n";
            currentTexture = texture;
        }
    };
    // The first 2 * quadFaces triangles are candidates for joining in pairs: 0 with 1, 2 with 3
    // and so on. A negative count is taken as 0 before the cast, which would make it huge.
    const size_t quadTriangles = size_t(std::max(options.quadFaces, 0)) * 2;
    int uvIndex = 0;
    ObjCorner pending[3];
    int pendingTexture = -1;
    bool havePending = false;
    std::array<int, 3> vertices{};
    std::array<OpenMesh::Vec2f, 3> uvs;
    size_t triangle = 0;
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        int texture = mtlName.empty() ? -1 : mesh.texture_index(f);
        // An index beyond the texture list is written as untextured.
        if (texture >= int(in.textures.size()))
            texture = -1;
        triangleCorners(mesh, f, vertices, uvs);
        ObjCorner corners[3];
        for (int c = 0; c < 3; ++c)
            corners[c] = {vertices[size_t(c)], uvIndex++};
        ObjCorner quad[4];
        // The even triangle of a pair is held back until the next one is seen. pending is free at
        // this point, because the odd triangle before it was either joined or written along with
        // it.
        if (triangle < quadTriangles && triangle % 2 == 0) {
            std::copy(corners, corners + 3, pending);
            pendingTexture = texture;
            // Joined only if both have the same texture, since one face line can have just one
            // material. Otherwise the held triangle is written first, with its own material, which
            // keeps the faces in mesh order.
            havePending = true;
        } else if (havePending && texture == pendingTexture && mergeIntoQuad(pending, corners, quad)) {
            useMaterial(texture);
            faces.write(quad, 4);
            havePending = false;
        } else {
            if (havePending) {
                useMaterial(pendingTexture);
                faces.write(pending, 3);
                havePending = false;
            }
            useMaterial(texture);
            faces.write(corners, 3);
        }
        ++triangle;
    }
    // A mesh may end on the first triangle of a pair: with quadFaces 2 and three faces, triangle 2
    // is still held here and would be lost.
    if (havePending) {
        useMaterial(pendingTexture);
        faces.write(pending, 3);
    }
    return out;
}

} // namespace Mavix::IO::FormatsTest
