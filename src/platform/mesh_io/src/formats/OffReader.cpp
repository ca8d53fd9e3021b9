/*
 * Parses ASCII OFF text into a mesh in a single forward pass over the tokens. The keyword decides
 * which optional values each vertex carries, the counts line is checked against the text that is
 * left, then vertices and faces are read in file order. Vertices must come first: faces are
 * checked against the mesh's vertex count and take their texture coordinates from the array the
 * vertex pass fills. The first problem ends the parse and is reported with the scanner's current
 * line.
 */
#include "formats/OffReader.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"

#include <cmath>
#include <vector>

namespace Mavix::IO::Formats {

namespace {

// Which optional values follow each position, as announced by the keyword.
struct OffLayout {
    bool uvs = false;
    bool colors = false;
    bool normals = false;
};

// Cuts the "OFF" ending, then takes the prefixes off in the fixed order ST, C, N. "STCNOFF" sets
// all three flags; "NCOFF" loses its N, keeps a C and is refused.
bool parseKeyword(std::string_view keyword, OffLayout& layout)
{
    if (keyword.size() < 3 || keyword.substr(keyword.size() - 3) != "OFF")
        return false;
    std::string_view prefix = keyword.substr(0, keyword.size() - 3);
    if (prefix.substr(0, 2) == "ST") {
        layout.uvs = true;
        prefix.remove_prefix(2);
    }
    if (!prefix.empty() && prefix.front() == 'C') {
        layout.colors = true;
        prefix.remove_prefix(1);
    }
    if (!prefix.empty() && prefix.front() == 'N') {
        layout.normals = true;
        prefix.remove_prefix(1);
    }
    // Whatever is left is a prefix this reader does not handle, such as the 4 of "4OFF", whose
    // vertices would have another number of values.
    return prefix.empty();
}

// With `bytes` false the value is a fraction: 0.5 becomes 127.5 and rounds to 128. Results are
// clamped to 0..255.
unsigned char colorByte(float value, bool bytes)
{
    if (!bytes)
        value *= 255.0f;
    // The negated test also sends NaN to 0, before it could reach lround.
    if (!(value > 0.0f))
        return 0;
    return value >= 255.0f ? 255 : static_cast<unsigned char>(std::lround(value));
}

class OffParser : private ParseProblem {
public:
    OffParser(std::string_view text, const std::string& fileName) : ParseProblem(fileName), m_tokens(text, '#') {}

    bool parse(ModelData& out, std::string& error)
    {
        if (!parseAll(out)) {
            // The line is taken where the scanner stopped, so nothing may read on between the
            // failure and this call.
            error = messageAt(m_tokens.lineNumber());
            return false;
        }
        return true;
    }

private:
    bool parseAll(ModelData& out)
    {
        std::string_view keyword;
        if (!m_tokens.next(keyword) || !parseKeyword(keyword, m_layout))
            return fail("not an OFF file (no OFF keyword)");
        // The edge count has to be present but is not used.
        int64_t vertices = 0, faces = 0, edges = 0;
        if (!m_tokens.nextInt(vertices) || !m_tokens.nextInt(faces) || !m_tokens.nextInt(edges))
            return fail("the counts line needs three numbers");
        if (vertices <= 0)
            return fail("the counts line gives " + std::to_string(vertices) + " vertices: a mesh needs some");
        if (faces < 0)
            return fail("the counts line gives a negative face count (" + std::to_string(faces) + ")");
        // Each vertex takes at least 6 bytes of text ("0 0 0\n"), each face 8.
        const size_t available = m_tokens.remainingBytes();
        // Dividing the available bytes, rather than multiplying the counts, cannot overflow: 600
        // bytes left allow at most 100 vertices. The sign checks above make the unsigned casts
        // exact.
        if (uint64_t(vertices) > available / 6 || uint64_t(faces) > available / 8 || uint64_t(faces) > kMaxFaces)
            return fail("counts " + std::to_string(vertices) + " vertices and " + std::to_string(faces)
                        + " faces do not fit the file");
        // A closed triangle mesh has three edges for every two faces, so 12 faces reserve 21
        // edges. Polygons with more corners yield more triangles than reserved for, and the mesh
        // then grows.
        out.mesh.reserve(size_t(vertices), size_t(faces) * 3 / 2 + 3, size_t(faces));
        MeshBuilder builder(out);
        if (!readVertices(size_t(vertices), builder, out) || !readFaces(uint64_t(faces), builder, out))
            return false;
        builder.reportRepairs(fileName());
        return true;
    }

    bool readVector(float* values, int count, const char* what)
    {
        for (int i = 0; i < count; ++i)
            if (!m_tokens.nextFloat(values[i]))
                return fail(std::string("missing or bad number in a ") + what);
        return true;
    }

    bool readVertices(size_t count, MeshBuilder& builder, ModelData& out)
    {
        out.hasNormals = m_layout.normals;
        out.hasColors = m_layout.colors;
        out.hasUVs = m_layout.uvs;
        // Comes after the flags and before the first vertex, because OpenMesh's set_normal and
        // set_color need their properties to exist.
        MatchAttributeStorage(out);
        if (m_layout.uvs)
            m_uvs.resize(count);
        for (size_t i = 0; i < count; ++i) {
            float p[3], n[3] = {0, 0, 0}, c[4] = {1, 1, 1, 1}, t[2] = {0, 0};
            if (!readVector(p, 3, "vertex"))
                return false;
            if (!isFinitePoint(OpenMesh::Vec3f(p[0], p[1], p[2])))
                return fail("vertex " + std::to_string(i) + " has a coordinate that is not finite");
            // The values stand in the order normal, colour, texture coordinate, which is not the
            // order of the keyword's prefixes.
            if (m_layout.normals && !readVector(n, 3, "vertex normal"))
                return false;
            if (m_layout.colors && !readVector(c, 4, "vertex colour"))
                return false;
            if (m_layout.uvs && !readVector(t, 2, "texture coordinate"))
                return false;
            const OpenMesh::VertexHandle v = builder.addVertex(OpenMesh::Vec3f(p[0], p[1], p[2]));
            if (m_layout.normals)
                out.mesh.set_normal(v, OpenMesh::Vec3f(n[0], n[1], n[2]));
            // One component above 1 makes the whole colour count as bytes: (255, 128, 0, 255) is
            // kept, while (0.5, 0, 0, 1) is scaled to (128, 0, 0, 255). This is decided for each
            // vertex separately.
            const bool bytes = c[0] > 1 || c[1] > 1 || c[2] > 1 || c[3] > 1;
            if (m_layout.colors)
                out.mesh.set_color(v, OpenMesh::Vec4uc(colorByte(c[0], bytes), colorByte(c[1], bytes),
                                                       colorByte(c[2], bytes), colorByte(c[3], bytes)));
            if (m_layout.uvs)
                m_uvs[i] = OpenMesh::Vec2f(t[0], t[1]);
        }
        return true;
    }

    bool readFaces(uint64_t count, MeshBuilder& builder, ModelData& out)
    {
        // Taken before the first face, so that indices are checked against the file's own vertices
        // whatever the builder adds later.
        const int64_t vertexCount = int64_t(out.mesh.n_vertices());
        uint64_t triangles = 0;
        std::vector<int> polygon;
        for (uint64_t f = 0; f < count; ++f) {
            int64_t size = 0;
            if (!m_tokens.nextInt(size))
                return fail("missing or bad vertex count of face " + std::to_string(f));
            // At least three corners keep the `size() - 2` below from wrapping. An index takes at
            // least a byte of text, so a length beyond the remaining bytes cannot be true.
            if (size < 3 || uint64_t(size) > m_tokens.remainingBytes())
                return fail("face " + std::to_string(f) + " has " + std::to_string(size) + " vertices");
            polygon.clear();
            for (int64_t i = 0; i < size; ++i) {
                int64_t index = 0;
                if (!m_tokens.nextInt(index))
                    return fail("missing or bad vertex index in face " + std::to_string(f));
                if (index < 0 || index >= vertexCount)
                    return fail("vertex index " + std::to_string(index) + " out of range ("
                                + std::to_string(vertexCount) + " vertices)");
                polygon.push_back(int(index));
            }
            // Left unread, the colour's numbers would be taken for the next face's corner count.
            m_tokens.skipLine(); // an optional face colour
            triangles += polygon.size() - 2;
            if (triangles > kMaxFaces)
                return fail("more than 2^31 faces");
            // The fan turns around the first corner: 0 1 2 3 4 gives (0,1,2), (0,2,3) and (0,3,4),
            // the 5 - 2 triangles counted above.
            for (size_t i = 2; i < polygon.size(); ++i)
                addTriangle({polygon[0], polygon[i - 1], polygon[i]}, builder);
        }
        return true;
    }

    void addTriangle(std::array<int, 3> corners, MeshBuilder& builder) const
    {
        // Empty means the keyword had no ST, since the vertex count is never zero here.
        if (m_uvs.empty()) {
            builder.addTriangle(corners, nullptr, -1);
            return;
        }
        const OpenMesh::Vec2f uvs[3] = {m_uvs[size_t(corners[0])], m_uvs[size_t(corners[1])],
                                        m_uvs[size_t(corners[2])]};
        builder.addTriangle(corners, uvs, -1);
    }

    TokenScanner m_tokens;
    OffLayout m_layout;
    // Indexed by the file's vertex number; filled by readVertices and copied to the corners by
    // addTriangle.
    std::vector<OpenMesh::Vec2f> m_uvs;
};

} // namespace

bool OffReader::read(std::string_view text, const std::wstring& path, ModelData& out, std::string& error) const
{
    OffParser parser(text, utf8Path(path));
    return parser.parse(out, error);
}

} // namespace Mavix::IO::Formats
