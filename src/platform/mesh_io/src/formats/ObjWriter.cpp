/*
 * Writes a mesh as Wavefront OBJ text, with a material library and PNG textures beside it when
 * textures are wanted and present. The write method encodes and saves the textures, then the
 * library, then the OBJ. The OBJ text takes one of two paths: sections of lambdas that each fill a
 * buffer for a range of items, or, when quadFaces is above zero, one string built in order with
 * the first triangles paired into quads. Both paths must agree on the numbering: one position and
 * one normal per vertex, and three texture coordinates per face in face order. An empty library
 * name tells both to leave materials out.
 */
#include "formats/ObjWriter.h"

#include "formats/FileFrame.h"
#include "formats/FileUnit.h"
#include "formats/FormatSupport.h"
#include "formats/MeshTriangles.h"
#include "formats/SectionWriter.h"
#include "formats/SplitMesh.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Mavix::IO::Formats {

namespace {

// Names the material of faces without a texture; the library and the usemtl lines both take it
// from here, so they can't drift apart.
const char kUntexturedMaterial[] = "untextured";

// A negative index gives the untextured name, 0 gives "material_0". The library's newmtl lines use
// the same function, so the references in the faces resolve.
std::string materialName(int texture)
{
    return texture < 0 ? std::string(kUntexturedMaterial) : "material_" + std::to_string(texture);
}

// Puts a space before each value and ends without a newline. An empty keyword therefore continues
// the current line, which is how colours get added after a position.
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
    // Held zero-based, with 1 added on writing. It also serves as the normal's index, because
    // normals are written one per vertex in vertex order.
    int vertex;
    int uv;
};

// Appends face lines of any corner count to a string it only refers to. For vertex 2 and uv 6 a
// corner reads "3/7/3" with both attributes, "3/7" with coordinates only, "3//3" with normals only
// and "3" with neither.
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
                // This slash is needed even without texture coordinates: the empty middle field is
                // what marks the last number as a normal.
                m_out += '/';
                if (m_uvs)
                    appendInt(m_out, corners[i].uv + 1);
                if (m_normals) {
                    m_out += '/';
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
    // Tries each edge of a against each edge of b and puts b's third corner between the ends of
    // the shared edge. With a = 0 1 2 and b = 2 1 3, the edge 1-2 matches and the quad is 1 3 2 0.
    // The two shared corners keep a's uv. Without a match the quad is left untouched.
    for (int i = 0; i < 3; ++i) {
        const int from = a[i].vertex, to = a[(i + 1) % 3].vertex;
        // b runs along the shared edge the other way round.
        for (int j = 0; j < 3; ++j) {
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

// Items per piece of the file: some hundred kilobytes of text.
constexpr size_t kVerticesPerPiece = 16384;
// Counts faces, not lines: a full piece of texture coordinates holds 98304 lines, three for each
// face.
constexpr size_t kFacesPerPiece = 32768;
// Room enough for one line of up to four numbers, and for a face's line with
// the material line that may go before it.
constexpr size_t kLongestNumberLine = 4 + 4 * 24;
// The 64 covers the usemtl line, at most 27 characters with a ten-digit index, plus the "f" and
// the newline. The rest is three corners of three numbers, each with its separator.
constexpr size_t kLongestFaceLines = 64 + 3 * 3 * 24;

// Text laid straight into a piece's buffer: room for a line is made once, so
// a number costs its digits and nothing else. The buffer's size only grows.
class TextCursor {
public:
    explicit TextCursor(std::string& buffer) : m_buffer(buffer) {}

    // Must come before the puts and numbers of a line, since those don't grow the buffer. Growing
    // at least doubles the size, so copying stays rare: 150 bytes used of 200 with 100 more needed
    // gives 400.
    void makeRoom(size_t bytes)
    {
        if (m_buffer.size() < m_length + bytes)
            m_buffer.resize(std::max(m_length + bytes, 2 * m_buffer.size()));
    }
    void put(char c) { m_buffer[m_length++] = c; }
    void put(const char* text, size_t size)
    {
        std::memcpy(&m_buffer[m_length], text, size);
        m_length += size;
    }
    // Each number after a space, in its shortest text that reads back the same.
    void numbers(const float* values, int count)
    {
        for (int i = 0; i < count; ++i) {
            put(' ');
            place(values[i]);
        }
    }
    void number(int64_t value) { place(value); }
    // The text ends here, not at the buffer's size, which usually includes unused room. The
    // section lambdas return this value for that reason.
    size_t length() const { return m_length; }

private:
    // Lets to_chars write in place and turns its end pointer into the new length. It adds no
    // terminator and doesn't depend on the locale, so the decimal separator is always a point.
    template<typename T>
    void place(T value)
    {
        char* const at = &m_buffer[m_length];
        m_length = size_t(std::to_chars(at, m_buffer.data() + m_buffer.size(), value).ptr - m_buffer.data());
    }

    std::string& m_buffer;
    size_t m_length = 0;
};

} // namespace

ObjWriter::ObjWriter(const WriteOptions& options) : m_options(options) {}

// Describes the file as sections in file order, with the header text in head. The lambdas keep
// references to the mesh and to faces, so both must outlive the returned sections.
std::vector<FileSection> ObjWriter::objSections(const ModelData& in, const std::string& mtlName, const LiveFaces& faces,
                                                std::string& head) const
{
    const QvmTriMesh& mesh = in.mesh;
    head = frameStatement(in, m_options, "# ") + unitStatement(m_options, "# ");
    if (!mtlName.empty())
        head += "mtllib " + mtlName + "\n";
    // Settled over the whole mesh before any piece is made, so that every vertex line carries the
    // same number of colour values whichever piece it falls in.
    bool alpha = false;
    if (in.hasColors)
        for (const OpenMesh::VertexHandle v : mesh.vertices())
            alpha = alpha || mesh.color(v)[3] != 255;
    const bool yUp = m_options.yUp;
    const bool colors = in.hasColors;
    std::vector<FileSection> sections;
    sections.push_back(
        {mesh.n_vertices(), kVerticesPerPiece, [&mesh, yUp, colors, alpha](std::string& buffer, size_t b, size_t e) {
             TextCursor text(buffer);
             for (size_t i = b; i < e; ++i) {
                 text.makeRoom(kLongestNumberLine);
                 // Handles come straight from the index, so vertex i is always the (i + 1)th "v"
                 // line and faces can use vertex indices without a remapping table.
                 const OpenMesh::VertexHandle v{int(i)};
                 const OpenMesh::Vec3f p = exportedVector(mesh.point(v), yUp);
                 text.put("v", 1);
                 text.numbers(p.data(), 3);
                 if (colors) {
                     const OpenMesh::Vec4uc& c = mesh.color(v);
                     // Bytes become fractions of one: 255 gives 1 and 51 gives 0.2.
                     const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
                     text.numbers(rgba, alpha ? 4 : 3);
                 }
                 text.put('\n');
             }
             return text.length();
         }});
    if (in.hasNormals)
        sections.push_back(
            {mesh.n_vertices(), kVerticesPerPiece, [&mesh, yUp](std::string& buffer, size_t b, size_t e) {
                 TextCursor text(buffer);
                 for (size_t i = b; i < e; ++i) {
                     text.makeRoom(kLongestNumberLine);
                     const OpenMesh::Vec3f n = exportedVector(mesh.normal(OpenMesh::VertexHandle(int(i))), yUp);
                     text.put("vn", 2);
                     text.numbers(n.data(), 3);
                     text.put('\n');
                 }
                 return text.length();
             }});
    // Coordinates aren't shared between corners. The faces section computes their indices from the
    // face's position in the same list, so both must walk faces in the same order.
    if (in.hasUVs)
        sections.push_back({faces.size(), kFacesPerPiece, [&mesh, &faces](std::string& buffer, size_t b, size_t e) {
                                TextCursor text(buffer);
                                for (size_t t = b; t < e; ++t)
                                    for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(faces[t])) {
                                        text.makeRoom(kLongestNumberLine);
                                        text.put("vt", 2);
                                        text.numbers(mesh.texcoord2D(h).data(), 2);
                                        text.put('\n');
                                    }
                                return text.length();
                            }});
    const bool withMaterials = !mtlName.empty();
    const size_t textureCount = in.textures.size();
    const bool uvs = in.hasUVs, normals = in.hasNormals;
    sections.push_back(
        {faces.size(), kFacesPerPiece,
         [&mesh, &faces, withMaterials, textureCount, uvs, normals](std::string& buffer, size_t b, size_t e) {
             // Also called for the face before a piece, so that piece can tell whether a usemtl
             // line is due without seeing the previous piece's text. An index past the textures
             // counts as untextured, as the library has no material for it: with two textures, 5
             // becomes -1.
             const auto textureOf = [&](size_t t) {
                 const int texture = withMaterials ? mesh.texture_index(faces[t]) : -1;
                 return texture >= int(textureCount) ? -1 : texture;
             };
             TextCursor text(buffer);
             // A piece goes on from the material its previous face left set.
             int currentTexture = b == 0 ? -2 : textureOf(b - 1);
             for (size_t t = b; t < e; ++t) {
                 text.makeRoom(kLongestFaceLines);
                 const int texture = textureOf(t);
                 if (withMaterials && texture != currentTexture) {
                     const std::string line = "usemtl " + materialName(texture) + "\n";
                     text.put(line.data(), line.size());
                     currentTexture = texture;
                 }
                 const std::array<int, 3> vertices = triangleVertices(mesh, faces[t]);
                 // Face t owns coordinates 3t to 3t + 2, counted from zero. Face 2 starts at 6 and
                 // is written with 7, 8 and 9, so no running counter has to pass between pieces.
                 const int64_t uv = int64_t(3 * t);
                 text.put('f');
                 for (size_t c = 0; c < 3; ++c) {
                     text.put(' ');
                     text.number(int64_t(vertices[c]) + 1);
                     if (uvs || normals) {
                         text.put('/');
                         if (uvs)
                             text.number(uv + int64_t(c) + 1);
                         if (normals) {
                             text.put('/');
                             text.number(int64_t(vertices[c]) + 1);
                         }
                     }
                 }
                 text.put('\n');
             }
             return text.length();
         }});
    return sections;
}

// The quad-mesh tool's output: the first triangles pair up, so every face
// depends on the one before it and the text is made in one go.
std::string ObjWriter::pairedObjText(const ModelData& in, const std::string& mtlName) const
{
    const QvmTriMesh& mesh = in.mesh;
    std::string out;
    // A rough estimate that only saves reallocations: 1000 vertices and 2000 textured faces
    // reserve 160000 bytes, and the string still grows if the text is longer.
    out.reserve(mesh.n_vertices() * 40 + mesh.n_faces() * (in.hasUVs ? 60 : 30));
    out += frameStatement(in, m_options, "# ");
    out += unitStatement(m_options, "# ");
    if (!mtlName.empty())
        out += "mtllib " + mtlName + "\n";
    // Alpha goes out as a fourth colour value only when some vertex needs it.
    bool alpha = false;
    if (in.hasColors)
        for (const OpenMesh::VertexHandle v : mesh.vertices())
            alpha = alpha || mesh.color(v)[3] != 255;
    for (const OpenMesh::VertexHandle v : mesh.vertices()) {
        const OpenMesh::Vec3f p = exportedVector(mesh.point(v), m_options.yUp);
        appendVector(out, "v", p.data(), 3);
        if (in.hasColors) {
            const OpenMesh::Vec4uc& c = mesh.color(v);
            const float rgba[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
            appendVector(out, "", rgba, alpha ? 4 : 3);
        }
        out += '\n';
    }
    if (in.hasNormals)
        for (const OpenMesh::VertexHandle v : mesh.vertices()) {
            const OpenMesh::Vec3f n = exportedVector(mesh.normal(v), m_options.yUp);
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
    // Neither -1, which means untextured, nor a valid index, so the first face written gets a
    // usemtl line even when it is untextured.
    int currentTexture = -2;
    const auto useMaterial = [&](int texture) {
        if (!mtlName.empty() && texture != currentTexture) {
            out += "usemtl " + materialName(texture) + "\n";
            currentTexture = texture;
        }
    };
    // A negative count is raised to zero before the conversion to an unsigned type, which would
    // otherwise make it huge. Three quads take the first six triangles.
    const size_t quadTriangles = size_t(std::max(m_options.quadFaces, 0)) * 2;
    // Advances as corners are read, not as faces are written, so it stays in step with the "vt"
    // lines whether a triangle is held back, merged or written alone.
    int uvIndex = 0;
    ObjCorner pending[3];
    int pendingTexture = -1;
    bool havePending = false;
    std::array<int, 3> vertices{};
    std::array<OpenMesh::Vec2f, 3> uvs;
    size_t triangle = 0;
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        int texture = mtlName.empty() ? -1 : mesh.texture_index(f);
        if (texture >= int(in.textures.size()))
            texture = -1;
        triangleCorners(mesh, f, vertices, uvs);
        ObjCorner corners[3];
        for (int c = 0; c < 3; ++c)
            corners[c] = {vertices[size_t(c)], uvIndex++};
        ObjCorner quad[4];
        // Within the paired range an even triangle is held until the next one arrives. That one
        // either merges with it or flushes it, so a held triangle is never overwritten. With
        // quadFaces 1, triangle 0 is held, 1 settles it, and 2 onwards go out directly.
        if (triangle < quadTriangles && triangle % 2 == 0) {
            std::copy(corners, corners + 3, pending);
            pendingTexture = texture;
            havePending = true;
        } else if (havePending && texture == pendingTexture && mergeIntoQuad(pending, corners, quad)) {
            // Merging requires equal textures, so a single material holds for the whole quad.
            useMaterial(texture);
            faces.write(quad, 4);
            havePending = false;
        } else {
            // The pair didn't merge. The held triangle goes out first, under its own material,
            // which keeps the faces in mesh order.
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
    // The mesh can end on a held triangle: with quadFaces 2 and three faces, triangle 2 has no
    // partner and would be lost without this.
    if (havePending) {
        useMaterial(pendingTexture);
        faces.write(pending, 3);
    }
    return out;
}

// Position i in textureFiles must be texture i of the model, since that index makes the material's
// name. Two files give untextured, material_0 and material_1.
std::string ObjWriter::mtlText(const std::vector<std::string>& textureFiles) const
{
    std::string out = std::string("newmtl ") + kUntexturedMaterial + "\nKd 0.8 0.8 0.8\n";
    for (size_t i = 0; i < textureFiles.size(); ++i)
        out += "\nnewmtl " + materialName(int(i)) + "\nKa 1 1 1\nKd 1 1 1\nmap_Kd " + textureFiles[i] + "\n";
    return out;
}

bool ObjWriter::write(const ModelData& in, const std::wstring& path, std::string& error) const
{
    const bool withMaterials = !m_options.noTextures && !in.textures.empty();
    std::vector<QByteArray> pngs;
    std::vector<std::string> textureFiles;
    // Every texture is encoded before anything is written, so an encoding failure leaves no files
    // behind from this call.
    if (withMaterials) {
        const std::wstring base = m_options.textureBaseName.empty() ? baseNameOf(path) : m_options.textureBaseName;
        for (size_t i = 0; i < in.textures.size(); ++i) {
            QByteArray png;
            if (!encodeTexturePng(in.textures[i], png, error)) {
                error = utf8Path(path) + ": " + error;
                return false;
            }
            pngs.push_back(std::move(png));
            // The index keeps the names distinct: base "chair" gives chair_0.png and chair_1.png.
            // The same string is used in the library and for the file itself.
            textureFiles.push_back(QString::fromStdWString(base).toStdString() + "_" + std::to_string(i) + ".png");
        }
    }
    // Takes its name from the OBJ's path even when textureBaseName renames the images.
    const std::string mtlName = withMaterials ? utf8Path(baseNameOf(path)) + ".mtl" : std::string();
    // The textures and the library go first, so that the OBJ never points at
    // files that are not there yet.
    const std::wstring folder = folderOf(path);
    // The first failure returns at once, before the library and the OBJ are written.
    for (size_t i = 0; i < pngs.size(); ++i) {
        const std::wstring file = joinPath(folder, QString::fromStdString(textureFiles[i]).toStdWString());
        if (!writeFileAtomically(file, pngs[i].constData(), size_t(pngs[i].size()), error))
            return false;
    }
    if (withMaterials
        && !writeFileAtomically(joinPath(folder, QString::fromStdString(mtlName).toStdWString()), mtlText(textureFiles),
                                error))
        return false;
    if (m_options.quadFaces > 0)
        return writeFileAtomically(path, pairedObjText(in, mtlName), error);
    // The text is made in pieces on several threads while the ones before are written.
    const LiveFaces faces(in.mesh);
    std::string head;
    // The sections refer to in.mesh and faces, which both live until the write below has returned.
    const std::vector<FileSection> sections = objSections(in, mtlName, faces, head);
    return writeSectionsAtomically(path, head, sections, error);
}

} // namespace Mavix::IO::Formats
