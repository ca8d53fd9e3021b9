#include "formats/StlReader.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"

#include <cstring>
#include <unordered_map>

namespace Mavix::IO::Formats {

namespace {

constexpr size_t kBinaryHeaderBytes = 84;
constexpr size_t kBinaryFacetBytes = 50;

struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& other) const { return std::memcmp(bits, other.bits, sizeof bits) == 0; }
};

struct PositionKeyHash {
    size_t operator()(const PositionKey& key) const
    {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : key.bits)
            h = (h ^ b) * 1099511628211ull;
        return size_t(h ^ (h >> 29));
    }
};

// Shares one vertex among corners at the same position (+0 and -0 alike).
class VertexWelder {
public:
    VertexWelder(MeshBuilder& builder, size_t expected) : m_builder(builder) { m_index.reserve(expected); }

    int vertexAt(const OpenMesh::Vec3f& p)
    {
        PositionKey key{};
        for (int i = 0; i < 3; ++i) {
            const float value = p[i] == 0.0f ? 0.0f : p[i];
            std::memcpy(&key.bits[i], &value, 4);
        }
        const auto found = m_index.find(key);
        if (found != m_index.end())
            return found->second;
        const int index = m_builder.addVertex(p).idx();
        m_index.emplace(key, index);
        return index;
    }

private:
    MeshBuilder& m_builder;
    std::unordered_map<PositionKey, int, PositionKeyHash> m_index;
};

uint32_t readUInt32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

float readFloat32(const char* p)
{
    const uint32_t bits = readUInt32(p);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

bool startsWithSolid(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size() && (isBlank(bytes[i]) || bytes[i] == '\n'))
        ++i;
    return bytes.substr(i, 5) == "solid";
}

void addFacet(const OpenMesh::Vec3f* corners, const OpenMesh::Vec3f& normal, VertexWelder& welder, MeshBuilder& builder,
              QvmTriMesh& mesh)
{
    const OpenMesh::FaceHandle face = builder.addTriangle(
        {welder.vertexAt(corners[0]), welder.vertexAt(corners[1]), welder.vertexAt(corners[2])}, nullptr, -1);
    if (face.is_valid())
        mesh.set_normal(face, normal);
}

bool readBinary(std::string_view bytes, const std::string& fileName, ModelData& out, std::string& error)
{
    if (bytes.size() < kBinaryHeaderBytes) {
        error = fileName + ": too short for a binary STL file (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    const uint64_t count = readUInt32(bytes.data() + 80);
    if (count > (bytes.size() - kBinaryHeaderBytes) / kBinaryFacetBytes) {
        error = fileName + ": the binary STL header claims " + std::to_string(count)
                + " triangles, the file holds only "
                + std::to_string((bytes.size() - kBinaryHeaderBytes) / kBinaryFacetBytes);
        return false;
    }
    if (count == 0) {
        error = fileName + ": no triangles";
        return false;
    }
    out.mesh.reserve(size_t(count / 2 + 3), size_t(count * 3 / 2 + 3), size_t(count));
    MeshBuilder builder(out);
    VertexWelder welder(builder, size_t(count / 2 + 3));
    for (uint64_t i = 0; i < count; ++i) {
        const char* facet = bytes.data() + kBinaryHeaderBytes + i * kBinaryFacetBytes;
        const OpenMesh::Vec3f normal(readFloat32(facet), readFloat32(facet + 4), readFloat32(facet + 8));
        OpenMesh::Vec3f corners[3];
        for (int c = 0; c < 3; ++c) {
            const char* p = facet + 12 + 12 * c;
            corners[c] = OpenMesh::Vec3f(readFloat32(p), readFloat32(p + 4), readFloat32(p + 8));
            if (!isFinitePoint(corners[c])) {
                error = fileName + ": triangle " + std::to_string(i) + " has a vertex coordinate that is not finite";
                return false;
            }
        }
        addFacet(corners, normal, welder, builder, out.mesh);
    }
    builder.reportRepairs(fileName);
    return true;
}

class AsciiStlParser : private ParseProblem {
public:
    AsciiStlParser(std::string_view text, const std::string& fileName) : ParseProblem(fileName), m_tokens(text) {}

    bool parse(ModelData& out, std::string& error)
    {
        if (!parseFacets(out)) {
            error = messageAt(m_tokens.lineNumber());
            return false;
        }
        return true;
    }

private:
    bool expect(std::string_view keyword)
    {
        std::string_view token;
        if (!m_tokens.next(token))
            return fail("the file ends where \"" + std::string(keyword) + "\" was expected");
        if (token != keyword)
            return fail("\"" + std::string(keyword) + "\" expected, found \"" + std::string(token.substr(0, 40))
                        + "\"");
        return true;
    }

    bool readVector(OpenMesh::Vec3f& v)
    {
        for (int i = 0; i < 3; ++i)
            if (!m_tokens.nextFloat(v[i]))
                return fail("three numbers expected");
        return true;
    }

    bool parseFacets(ModelData& out)
    {
        if (!expect("solid"))
            return false;
        m_tokens.skipLine(); // the solid's name
        MeshBuilder builder(out);
        VertexWelder welder(builder, 1024);
        uint64_t facets = 0;
        bool ended = false;
        std::string_view token;
        while (m_tokens.next(token)) {
            if (token == "endsolid") {
                m_tokens.skipLine();
                // Several solids may follow one another.
                ended = m_tokens.atEnd();
                if (ended)
                    break;
                if (!expect("solid"))
                    return false;
                m_tokens.skipLine();
                continue;
            }
            if (token != "facet")
                return fail("\"facet\" or \"endsolid\" expected, found \"" + std::string(token.substr(0, 40)) + "\"");
            OpenMesh::Vec3f normal, corners[3];
            if (!expect("normal") || !readVector(normal) || !expect("outer") || !expect("loop"))
                return false;
            for (auto& corner : corners) {
                if (!expect("vertex") || !readVector(corner))
                    return false;
                if (!isFinitePoint(corner))
                    return fail("a vertex coordinate is not finite");
            }
            if (!expect("endloop") || !expect("endfacet"))
                return false;
            if (++facets > kMaxFaces)
                return fail("more than 2^31 faces");
            addFacet(corners, normal, welder, builder, out.mesh);
        }
        if (!ended)
            return fail("the file ends before \"endsolid\"");
        if (facets == 0)
            return fail("no triangles");
        builder.reportRepairs(fileName());
        return true;
    }

    TokenScanner m_tokens;
};

} // namespace

StlReader::StlReader(EVariant variant) : m_variant(variant) {}

bool StlReader::read(std::string_view bytes, const std::wstring& path, ModelData& out, std::string& error) const
{
    const std::string fileName = utf8Path(path);
    EVariant variant = m_variant;
    if (variant == eStlSniff) {
        if (bytes.size() >= kBinaryHeaderBytes
            && uint64_t(kBinaryHeaderBytes) + kBinaryFacetBytes * uint64_t(readUInt32(bytes.data() + 80))
                   == bytes.size())
            variant = eStlBinary;
        else if (startsWithSolid(bytes))
            variant = eStlAscii;
        else {
            error = fileName
                    + ": neither a binary STL file (size does not match the triangle count) nor an ASCII one (no "
                      "\"solid\")";
            return false;
        }
    }
    if (variant == eStlBinary)
        return readBinary(bytes, fileName, out, error);
    AsciiStlParser parser(bytes, fileName);
    return parser.parse(out, error);
}

} // namespace Mavix::IO::Formats
