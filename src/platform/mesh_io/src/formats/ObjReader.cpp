#include "formats/ObjReader.h"

#include "formats/FormatSupport.h"
#include "formats/MeshBuilder.h"
#include "formats/MtlReader.h"
#include "formats/ParseProblem.h"
#include "formats/TextScanner.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Mavix::IO::Formats {

namespace {

struct ObjCorner {
    int vertex;
    int uv;     // -1: none
    int normal; // -1: none
};

struct ObjData {
    std::vector<OpenMesh::Vec3f> positions;
    std::vector<OpenMesh::Vec4uc> colors; // empty unless some vertex has one
    std::vector<OpenMesh::Vec2f> uvs;
    std::vector<OpenMesh::Vec3f> normals;
    std::vector<ObjCorner> corners; // triangles, three at a time
    std::vector<int> faceTextures;  // one per triangle
    bool anyColor = false;
};

unsigned char colorByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 1.0f)
        return 255;
    return static_cast<unsigned char>(std::lround(value * 255.0f));
}

class ObjParser : private ParseProblem {
public:
    ObjParser(std::string_view text, const std::string& fileName, MtlReader& materials)
        : ParseProblem(fileName), m_lines(text), m_materials(materials)
    {}

    bool parse(ObjData& data, std::string& error)
    {
        std::string_view line;
        while (m_lines.next(line)) {
            if (!parseLine(line, data)) {
                error = messageAt(m_lines.lineNumber());
                return false;
            }
        }
        return true;
    }

private:
    bool parseLine(std::string_view line, ObjData& data)
    {
        LineTokens tokens(line);
        std::string_view keyword;
        if (!tokens.next(keyword) || keyword.front() == '#')
            return true;
        if (keyword == "v")
            return parseVertex(tokens, data);
        if (keyword == "vt")
            return parseUV(tokens, data);
        if (keyword == "vn")
            return parseNormal(tokens, data);
        if (keyword == "f")
            return parseFace(tokens, data);
        if (keyword == "usemtl") {
            const std::string_view name = tokens.remainder();
            if (!m_materials.knows(name) && m_warnedMaterials < 5) {
                ++m_warnedMaterials;
                logWarning(noteAt(m_lines.lineNumber(), "unknown material \"" + std::string(name) + "\""));
            }
            m_texture = m_materials.textureIndexOf(name);
            return true;
        }
        if (keyword == "mtllib") {
            const std::string_view names = tokens.remainder();
            if (!names.empty())
                m_materials.readLibrary(std::string(names));
            return true;
        }
        return true; // groups, objects, smoothing groups, lines and points carry nothing we keep
    }

    bool parseVertex(LineTokens& tokens, ObjData& data)
    {
        float values[7];
        int count = 0;
        std::string_view token;
        while (count < 7 && tokens.next(token)) {
            if (!parseFloat(token, values[count]))
                return fail("bad number \"" + std::string(token) + "\" in a vertex");
            ++count;
        }
        if (count < 3)
            return fail("a vertex needs three coordinates");
        const OpenMesh::Vec3f position(values[0], values[1], values[2]);
        if (!isFinitePoint(position))
            return fail("a vertex coordinate is not finite");
        data.positions.push_back(position);
        if (count >= 6) {
            if (!data.anyColor) {
                data.colors.assign(data.positions.size() - 1, OpenMesh::Vec4uc(255, 255, 255, 255));
                data.anyColor = true;
            }
            const unsigned char alpha = count == 7 ? colorByte(values[6]) : 255;
            data.colors.emplace_back(colorByte(values[3]), colorByte(values[4]), colorByte(values[5]), alpha);
        } else if (data.anyColor) {
            data.colors.emplace_back(255, 255, 255, 255);
        }
        return true;
    }

    bool parseUV(LineTokens& tokens, ObjData& data)
    {
        float u = 0, v = 0;
        if (!tokens.nextFloat(u))
            return fail("a texture coordinate needs a number");
        std::string_view token;
        if (tokens.next(token) && !parseFloat(token, v))
            return fail("bad number \"" + std::string(token) + "\" in a texture coordinate");
        data.uvs.emplace_back(u, v);
        return true;
    }

    bool parseNormal(LineTokens& tokens, ObjData& data)
    {
        float x = 0, y = 0, z = 0;
        if (!tokens.nextFloat(x) || !tokens.nextFloat(y) || !tokens.nextFloat(z))
            return fail("a normal needs three numbers");
        data.normals.emplace_back(x, y, z);
        return true;
    }

    // 1-based or negative (relative to the end so far); false when out of range.
    static bool resolveIndex(std::string_view token, size_t count, int& index)
    {
        int64_t value = 0;
        if (!parseInt(token, value) || value == 0)
            return false;
        const int64_t resolved = value > 0 ? value - 1 : int64_t(count) + value;
        if (resolved < 0 || resolved >= int64_t(count))
            return false;
        index = int(resolved);
        return true;
    }

    bool parseCorner(std::string_view token, const ObjData& data, ObjCorner& corner)
    {
        corner = {-1, -1, -1};
        const size_t slash1 = token.find('/');
        const std::string_view vertex = token.substr(0, slash1);
        if (!resolveIndex(vertex, data.positions.size(), corner.vertex))
            return fail("vertex index \"" + std::string(vertex) + "\" out of range ("
                        + std::to_string(data.positions.size()) + " vertices so far)");
        if (slash1 == std::string_view::npos)
            return true;
        const std::string_view rest = token.substr(slash1 + 1);
        const size_t slash2 = rest.find('/');
        const std::string_view uv = rest.substr(0, slash2);
        if (!uv.empty() && !resolveIndex(uv, data.uvs.size(), corner.uv))
            return fail("texture coordinate index \"" + std::string(uv) + "\" out of range");
        if (slash2 == std::string_view::npos)
            return true;
        const std::string_view normal = rest.substr(slash2 + 1);
        if (!normal.empty() && !resolveIndex(normal, data.normals.size(), corner.normal))
            return fail("normal index \"" + std::string(normal) + "\" out of range");
        return true;
    }

    bool parseFace(LineTokens& tokens, ObjData& data)
    {
        ObjCorner first{}, previous{}, corner{};
        int count = 0;
        std::string_view token;
        while (tokens.next(token)) {
            if (!parseCorner(token, data, corner))
                return false;
            if (count >= 2) {
                if (data.faceTextures.size() >= kMaxFaces)
                    return fail("more than 2^31 faces");
                data.corners.push_back(first);
                data.corners.push_back(previous);
                data.corners.push_back(corner);
                data.faceTextures.push_back(m_texture);
            } else if (count == 0) {
                first = corner;
            }
            previous = corner;
            ++count;
        }
        if (count < 3)
            return fail("a face needs at least three vertices");
        return true;
    }

    LineScanner m_lines;
    MtlReader& m_materials;
    int m_texture = -1;
    int m_warnedMaterials = 0;
};

void buildMesh(const ObjData& data, ModelData& out, const std::string& fileName)
{
    QvmTriMesh& mesh = out.mesh;
    mesh.reserve(data.positions.size(), data.faceTextures.size() * 3 / 2 + 3, data.faceTextures.size());
    MeshBuilder builder(out);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const OpenMesh::VertexHandle v = builder.addVertex(data.positions[i]);
        if (data.anyColor)
            mesh.set_color(v, data.colors[i]);
    }
    out.hasColors = data.anyColor;
    for (size_t f = 0; f < data.faceTextures.size(); ++f) {
        const ObjCorner* c = &data.corners[3 * f];
        OpenMesh::Vec2f uvs[3];
        const bool withUVs = c[0].uv >= 0 || c[1].uv >= 0 || c[2].uv >= 0;
        for (int i = 0; i < 3; ++i)
            uvs[i] = c[i].uv >= 0 ? data.uvs[size_t(c[i].uv)] : OpenMesh::Vec2f(0, 0);
        const OpenMesh::FaceHandle face =
            builder.addTriangle({c[0].vertex, c[1].vertex, c[2].vertex}, withUVs ? uvs : nullptr, data.faceTextures[f]);
        if (!face.is_valid())
            continue;
        out.hasUVs = out.hasUVs || withUVs;
        for (int i = 0; i < 3; ++i) {
            if (c[i].normal >= 0) {
                mesh.set_normal(builder.lastCorners()[size_t(i)], data.normals[size_t(c[i].normal)]);
                out.hasNormals = true;
            }
        }
    }
    builder.reportRepairs(fileName);
}

} // namespace

ObjReader::ObjReader(const ReadOptions& options) : m_options(options) {}

bool ObjReader::read(std::string_view text, const std::wstring& path, ModelData& out, std::string& error) const
{
    const std::string fileName = utf8Path(path);
    MtlReader materials(out, {m_options.textureSearchFolder, folderOf(path)});
    ObjData data;
    ObjParser parser(text, fileName, materials);
    if (!parser.parse(data, error))
        return false;
    if (data.positions.empty()) {
        error = fileName + ": no vertices";
        return false;
    }
    buildMesh(data, out, fileName);
    return true;
}

} // namespace Mavix::IO::Formats
