// OBJ files large enough to be read in several blocks give exactly the mesh,
// and the first error, that reading them line by line gives: the digests and
// messages below were taken from the line-by-line reader.
#include "FormatsTestSupport.h"
#include "formats/ObjReader.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// kShapes fills this by position, so a new field belongs at the end, with a default, or the rows
// there change meaning. `side` is both the number of rows and of vertices in a row: 120 gives
// 14400 vertices.
struct GridShape {
    int side = 120;
    bool uvs = false;
    bool normals = false;
    int colorsFrom = -1; // first vertex with a colour; -1: none
    // Writes about half of the references as negative indices, mixed with positive ones.
    bool relative = false;
    bool materials = false;
    bool repairs = true; // faces with a repeated vertex, and a third face on an edge
};

// Writes a deterministic OBJ grid in which the faces of a row follow directly after its vertices,
// so vertex and face lines alternate through the whole text. The digests in kShapes and the line
// numbers in kErrors depend on every byte written here, so any change to the output invalidates
// them.
class GridWriter {
public:
    explicit GridWriter(const GridShape& shape) : m_shape(shape) {}

    std::string write()
    {
        m_text = "# generated grid\n";
        if (m_shape.materials)
            m_text += "mtllib grid.mtl\n";
        for (int row = 0; row < m_shape.side; ++row) {
            writeRow(row);
            if (row > 0)
                writeFaces(row);
        }
        return m_text;
    }

private:
    // Rows 0, 3, 6 and so on end their lines with CRLF, so both endings occur in one text.
    static const char* ending(int row) { return row % 3 == 0 ? "\r\n" : "\n"; }

    void writeRow(int row)
    {
        char line[160];
        for (int column = 0; column < m_shape.side; ++column) {
            const int index = row * m_shape.side + column;
            const double height = 0.05 * std::sin(0.37 * row) * std::cos(0.23 * column);
            const char* separator = column % 4 == 1 ? "\t" : " ";
            std::snprintf(line, sizeof line, "v %.5f%s%.5f %+.6f", 0.01 * column, separator, 0.01 * row, height);
            m_text += line;
            // Coloured and plain vertices are mixed, and odd ones get a fourth component. With
            // colorsFrom 7000, vertex 7000 has three components, 7001 has four and 7002, a
            // multiple of 3, has none.
            if (m_shape.colorsFrom >= 0 && index >= m_shape.colorsFrom && index % 3 != 0) {
                std::snprintf(line, sizeof line, " %.3f %.3f %.3f", (index % 7) / 6.0, (index % 5) / 4.0, 0.5);
                m_text += line;
                if (index % 2)
                    m_text += " 0.25";
            }
            m_text += ending(row);
            // One texture coordinate per vertex, so both share the same index, and corner() can
            // use m_vertices as the count of either.
            if (m_shape.uvs) {
                std::snprintf(line, sizeof line, "vt %.4f %.4f%s", column / double(m_shape.side),
                              row / double(m_shape.side), ending(row));
                m_text += line;
            }
        }
        // One normal for the whole row, so its index is the row number.
        if (m_shape.normals) {
            std::snprintf(line, sizeof line, "vn 0 %.3f 1%s", 0.01 * row, ending(row));
            m_text += line;
        }
        // Must be set before writeFaces runs, because relative references count back from these
        // totals.
        m_vertices = (row + 1) * m_shape.side;
        m_normals = row + 1;
        // Rows 2, 7, 12 and so on get four lines of other statements between the vertices and the
        // faces. They also shift the line numbers that follow.
        if (row % 5 == 2)
            m_text += "g row\ns 1\no part\nl 1 2\n";
    }

    // OBJ index of 0-based item `index` out of `count` so far.
    std::string reference(int index, int count, int salt) const
    {
        // Item 5 of 240 is written as 5 - 240 = -235, or as 6 when absolute. The newest item is
        // -1.
        if (m_shape.relative && salt % 2)
            return std::to_string(index - count);
        return std::to_string(index + 1);
    }

    // `salt` picks the kind of each reference. The texture index uses salt + 1, so with `relative`
    // a corner mixes both kinds: vertex 5 of 240 with an even salt is "6/-235". The normal is that
    // of the newest row, so its relative form is -1.
    std::string corner(int vertex, int row, int salt) const
    {
        std::string text = reference(vertex, m_vertices, salt);
        if (m_shape.uvs && m_shape.normals)
            return text + "/" + reference(vertex, m_vertices, salt + 1) + "/" + reference(row, m_normals, salt);
        if (m_shape.uvs)
            return text + "/" + reference(vertex, m_vertices, salt + 1);
        if (m_shape.normals)
            return text + "//" + reference(row, m_normals, salt);
        return text;
    }

    // Switches material in rows 1, 8, 15, 22 and so on, going through the names below in turn; the
    // rows between keep the last one. "missing" has no entry in kMaterials, so the text also names
    // an undefined material.
    void writeMaterial(int row)
    {
        if (!m_shape.materials || row % 7 != 1)
            return;
        static const char* const kNames[] = {"red", "blue", "missing", "blue"};
        m_text += std::string("usemtl ") + kNames[(row / 7) % 4] + "\n";
    }

    void writeFaces(int row)
    {
        writeMaterial(row);
        const int side = m_shape.side;
        for (int column = 0; column + 1 < side; ++column) {
            // 0-based corners of one cell: a and b lie in the previous row, c and d in this one.
            // For side 120, row 1 and column 0 they are 0, 1, 121 and 120.
            const int a = (row - 1) * side + column, b = a + 1, c = a + side + 1, d = a + side;
            const int salt = row + column;
            // A quarter of the cells are quads, the others two triangles split along a-c, so faces
            // of both sizes alternate.
            if ((row + column) % 4 == 0) {
                m_text += "f " + corner(a, row, salt) + " " + corner(b, row, salt + 1) + " " + corner(c, row, salt)
                          + " " + corner(d, row, salt + 1) + ending(row);
            } else {
                m_text +=
                    "f " + corner(a, row, salt) + " " + corner(b, row, salt) + " " + corner(c, row, salt) + ending(row);
                m_text += "f " + corner(a, row, salt + 1) + " " + corner(c, row, salt) + " " + corner(d, row, salt)
                          + ending(row);
            }
        }
        // A repeated corner, and a third face on an edge, which gets copies of its vertices.
        if (m_shape.repairs && row % 11 == 5) {
            // These faces use bare vertex numbers, with no texture or normal index even when the
            // rest of the grid has them. In row 5 the first cell is already split along a-c, so
            // the second face here is the third on that edge.
            const int a = (row - 1) * side;
            m_text += "f " + std::to_string(a + 1) + " " + std::to_string(a + 1) + " " + std::to_string(a + 2) + "\n";
            m_text +=
                "f " + std::to_string(a + 1) + " " + std::to_string(a + side + 2) + " " + std::to_string(a + 3) + "\n";
        }
    }

    const GridShape m_shape;
    std::string m_text;
    int m_vertices = 0;
    int m_normals = 0;
};

// FNV-1a over everything a reader fills in, in mesh order.
class Digest {
public:
    // Hashes the value's bytes as they lie in memory, so T must be trivially copyable and free of
    // padding. The result depends on the width of T and on the host's byte order, and even 0.0 and
    // -0.0 differ.
    template<typename T>
    void add(const T& value)
    {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (const unsigned char byte : bytes)
            m_hash = (m_hash ^ byte) * 1099511628211ull;
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 14695981039346656037ull;
};

uint64_t digestOf(const ModelData& model)
{
    const QvmTriMesh& mesh = model.mesh;
    Digest digest;
    // The casts to uint64_t fix the number of bytes hashed, whatever the width of size_t.
    digest.add(uint64_t(mesh.n_vertices()));
    digest.add(uint64_t(mesh.n_faces()));
    // Shifts bind tighter than |, so UVs are bit 0, normals bit 1 and colours bit 2: UVs with
    // colours give 5.
    digest.add(int(model.hasUVs) | int(model.hasNormals) << 1 | int(model.hasColors) << 2);
    digest.add(uint64_t(model.textures.size()));
    // Absent attributes count as the values readers once stored for them.
    for (const OpenMesh::VertexHandle v : mesh.vertices()) {
        digest.add(mesh.point(v));
        digest.add(mesh.has_vertex_normals() ? mesh.normal(v) : OpenMesh::Vec3f(0, 0, 0));
        digest.add(mesh.has_vertex_colors() ? mesh.color(v) : OpenMesh::Vec4uc(255, 255, 255, 255));
    }
    for (const OpenMesh::FaceHandle f : mesh.faces()) {
        digest.add(mesh.has_face_texture_index() ? mesh.texture_index(f) : -1);
        // Starts at the face's own first halfedge, so a face whose corners are rotated gives
        // another digest although its shape is the same.
        for (const OpenMesh::HalfedgeHandle h : mesh.fh_range(f)) {
            digest.add(mesh.to_vertex_handle(h).idx());
            digest.add(mesh.has_halfedge_texcoords2D() ? mesh.texcoord2D(h) : OpenMesh::Vec2f(0, 0));
        }
    }
    return digest.value();
}

const char kMaterials[] = "newmtl red\nmap_Kd red.png\nnewmtl blue\nmap_Kd blue.png\n";

// Each test gets a fresh folder with the material file and its images beside the place of
// grid.obj, where the relative names in the texts can be resolved. read() overwrites grid.obj on
// every call.
class ObjReaderEquivalenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(writeBytes(tempPath(m_dir, "grid.mtl"), kMaterials));
        const QByteArray red = makeImage("PNG", 4, 4, qRgb(200, 10, 10)),
                         blue = makeImage("PNG", 4, 4, qRgb(10, 10, 200));
        ASSERT_TRUE(writeBytes(tempPath(m_dir, "red.png"), red.toStdString()));
        ASSERT_TRUE(writeBytes(tempPath(m_dir, "blue.png"), blue.toStdString()));
    }

    bool read(const std::string& text, ModelData& model, std::string& error)
    {
        const std::wstring path = tempPath(m_dir, "grid.obj");
        // A failed write gets its own message, so that it is not taken for a refusal by the
        // reader.
        if (!writeBytes(path, text)) {
            error = "cannot write";
            return false;
        }
        return Formats::readMesh(path, model, {}, error);
    }

    // The message without the file's folder.
    static std::string problem(const std::string& error)
    {
        const size_t at = error.find("grid.obj: ");
        return at == std::string::npos ? error : error.substr(at + std::strlen("grid.obj: "));
    }

    QTemporaryDir m_dir;
};

struct ShapeCase {
    const char* name;
    GridShape shape;
    uint64_t digest;
};

// Rows with six values leave `repairs` at its default, true. The last row turns it off, because
// the extra faces carry no texture index and would break the rule that all corners of a vertex
// share one UV.
const ShapeCase kShapes[] = {
    {"Positions", {120, false, false, -1, false, false}, 10705497634347953136ull},
    {"UVs", {120, true, false, -1, false, false}, 11262271516681166633ull},
    {"Normals", {120, false, true, -1, false, false}, 2590974178145282949ull},
    {"UVsAndNormals", {100, true, true, -1, false, false}, 7081637619984673561ull},
    {"ColorsFromTheMiddle", {120, false, false, 7000, false, false}, 4601742602120952231ull},
    {"ColorsFromTheStart", {90, false, false, 0, false, false}, 10550310884382050356ull},
    {"RelativeIndices", {110, true, true, -1, true, false}, 9330681400029504211ull},
    {"Materials", {110, true, false, -1, false, true}, 17680525686510613753ull},
    {"Everything", {130, true, true, 3000, true, true}, 11360525015689210515ull},
    {"Small", {4, true, true, 2, true, true}, 1000378104282825057ull},
    {"SameUVAtEveryCornerOfAVertex", {120, true, true, 5000, true, true, false}, 15671280559601211156ull},
};

TEST_F(ObjReaderEquivalenceTest, GridsGiveTheLineByLineMesh)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const std::string text = GridWriter(c.shape).write();
        ModelData model;
        std::string error;
        // A failed read ends the test, while a wrong digest below is recorded and the next shape
        // still runs.
        ASSERT_TRUE(read(text, model, error)) << error;
        EXPECT_EQ(digestOf(model), c.digest) << c.name << " " << text.size() << " bytes";
    }
}

// A reader given the file's bytes to keep frees them before it makes the mesh;
// the mesh is the same.
TEST_F(ObjReaderEquivalenceTest, GridsReadFromOwnedBytesGiveTheLineByLineMesh)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        ModelData model;
        std::string error;
        // The temporary string is handed over to the reader. No grid.obj is written in this test:
        // the path just places the text beside grid.mtl.
        ASSERT_TRUE(Formats::ObjReader(Formats::ReadOptions())
                        .read(GridWriter(c.shape).write(), tempPath(m_dir, "grid.obj"), model, error))
            << error;
        EXPECT_EQ(digestOf(model), c.digest) << c.name;
    }
}

// A reader given the file maps it and lets its pages go as it reads; the mesh is the same.
TEST_F(ObjReaderEquivalenceTest, GridsReadFromAMappedFileGiveTheLineByLineMesh)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const std::wstring path = tempPath(m_dir, "grid.obj");
        ASSERT_TRUE(writeBytes(path, GridWriter(c.shape).write()));
        ModelData model;
        std::string error;
        ASSERT_TRUE(Formats::ObjReader(Formats::ReadOptions()).readFile(path, model, error)) << error;
        EXPECT_EQ(digestOf(model), c.digest) << c.name;
    }
}

// `line` (1-based) of the grid text replaced by `replacement`.
std::string replaceLine(std::string text, size_t line, const std::string& replacement)
{
    // The text must have at least `line` lines. Past the last newline find returns npos, and npos
    // + 1 is 0, so the count would start again at the top.
    size_t start = 0;
    for (size_t i = 1; i < line; ++i)
        start = text.find('\n', start) + 1;
    // The newline stays and a '\r' before it is replaced with the line, so the number of lines
    // does not change. That is why several replacements can be made in any order.
    const size_t end = text.find('\n', start);
    return text.replace(start, end - start, replacement);
}

std::string withLines(std::vector<std::pair<size_t, std::string>> replacements)
{
    // The line numbers and vertex counts in kErrors belong to exactly this shape, whose text has
    // over 53000 lines.
    std::string text = GridWriter(GridShape{120, true, true, -1, true, false}).write();
    for (const auto& [line, replacement] : replacements)
        text = replaceLine(std::move(text), line, replacement);
    return text;
}

struct ErrorCase {
    const char* name;
    std::vector<std::pair<size_t, std::string>> replacements;
    const char* problem;
};

const ErrorCase kErrors[] = {
    {"IndexOutOfRangeLate",
     {{40000, "f 1 2 99999"}},
     "line 40000: vertex index \"99999\" out of range (10748 vertices so far)"},
    {"IndexOfALaterVertex",
     {{20000, "f 1 2 14000"}},
     "line 20000: vertex index \"14000\" out of range (5400 vertices so far)"},
    {"RelativeIndexBeforeTheStart",
     {{45000, "f -1 -2 -99999"}},
     "line 45000: vertex index \"-99999\" out of range (12092 vertices so far)"},
    {"UVIndexOutOfRange",
     {{30000, "f 1/1 2/2 3/99999"}},
     "line 30000: texture coordinate index \"99999\" out of range"},
    {"NormalIndexOutOfRange", {{30000, "f 1//1 2//2 3//9999"}}, "line 30000: normal index \"9999\" out of range"},
    {"BadNumberLate", {{48000, "v 1 2 x"}}, "line 48000: bad number \"x\" in a vertex"},
    {"NotFiniteLate", {{38000, "v 1 2 inf"}}, "line 38000: a vertex coordinate is not finite"},
    {"EarlierOfTwoProblems", {{47000, "v 1 2 x"}, {9000, "f 1 2"}}, "line 9000: a face needs at least three vertices"},
    {"ShortVertexLate", {{41000, "v 1 2"}}, "line 41000: a vertex needs three coordinates"},
};

TEST_F(ObjReaderEquivalenceTest, ProblemsAreTheLineByLineProblems)
{
    for (const ErrorCase& c : kErrors) {
        SCOPED_TRACE(c.name);
        ModelData model;
        std::string error;
        EXPECT_FALSE(read(withLines(c.replacements), model, error));
        // The whole message is compared, not a part of it, so the wording and the counts must
        // match too.
        EXPECT_EQ(problem(error), c.problem) << c.name;
    }
}

// Every face repeats a vertex: the mesh is the vertices alone, as line by line.
TEST_F(ObjReaderEquivalenceTest, OnlyFacesWithARepeatedVertexLeaveTheVertices)
{
    ModelData model;
    std::string error;
    ASSERT_TRUE(read("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/1 1/1\nf -1 -1 -2\n", model, error)) << error;
    EXPECT_EQ(model.mesh.n_vertices(), 3u);
    EXPECT_EQ(model.mesh.n_faces(), 0u);
    // The text has a texture coordinate, but no face that uses it is kept.
    EXPECT_FALSE(model.hasUVs);
}

} // namespace
