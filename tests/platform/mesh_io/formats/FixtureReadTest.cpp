/*
 * Reads PLY, OBJ, OFF, STL and FBX meshes through Formats::readMesh and checks what arrives in the
 * ModelData. Stored fixtures are compared with known counts and attributes, and some also for UVs,
 * textures or agreement between two formats. Short inputs built in the code cover single rules of
 * a format, such as polygon fans, welding and byte order, and are written to a temporary folder
 * first. The tests that depend on where a texture lies copy the fixtures they need, so the shared
 * data folder is left as it was.
 */
#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cmath>
#include <cstring>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

std::wstring fixture(const char* name)
{
    return (QString(KVL_TEST_DATA_DIR) + "/meshes/" + name).toStdWString();
}

struct FixtureCase {
    const char* file;
    size_t vertices;
    size_t faces;
    bool colors;
    bool uvs;
};

// The bunny is a real scan; the cubes are the same solid in each format,
// quads triangulated, STL corners welded.
void PrintTo(const FixtureCase& c, std::ostream* os)
{
    *os << c.file;
}

// A cube's 6 quads give 12 triangles and its corners meet in 8 vertices, although an STL lists 36
// separate corners.
const FixtureCase kFixtures[] = {
    {"bunny.ply", 1839, 3674, false, false}, {"bunny.obj", 1839, 3674, false, false},
    {"cube.ply", 8, 12, true, true},         {"cube.off", 8, 12, false, false},
    {"cube_ascii.stl", 8, 12, false, false}, {"cube_binary.stl", 8, 12, false, false},
    {"textured_grid.fbx", 4, 2, true, true},
};

class FixtureReadTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(FixtureReadTest, ReadsExpectedCounts)
{
    const FixtureCase& c = GetParam();
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(fixture(c.file), model, {}, error)) << error;
    EXPECT_EQ(model.mesh.n_vertices(), c.vertices);
    EXPECT_EQ(model.mesh.n_faces(), c.faces);
    EXPECT_EQ(model.hasColors, c.colors);
    EXPECT_EQ(model.hasUVs, c.uvs);
    for (const OpenMesh::VertexHandle v : model.mesh.vertices())
        ASSERT_TRUE(std::isfinite(model.mesh.point(v)[0]));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureReadTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so cube_ascii.stl becomes cube_ascii_stl.
                             std::string name = info.param.file;
                             // The cast matters because isalnum() is undefined for a negative
                             // char.
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(FixtureReadTest, BunnyPlyAndObjAgree)
{
    ModelData ply, obj;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(fixture("bunny.ply"), ply, {}, error)) << error;
    ASSERT_TRUE(Formats::readMesh(fixture("bunny.obj"), obj, {}, error)) << error;
    // compareTriangles() puts both meshes in the same order first, so the two files may list their
    // faces and vertices differently. The tolerance leaves room for decimals rounded when written
    // as text.
    CompareOptions compare;
    compare.tolerance = 1e-5f;
    EXPECT_EQ(compareTriangles(ply, obj, compare), "");
}

TEST(FixtureReadTest, CubePlyCopiesVertexUVsToEveryCorner)
{
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(fixture("cube.ply"), model, {}, error)) << error;
    const QvmTriMesh& mesh = model.mesh;
    for (const OpenMesh::HalfedgeHandle h : mesh.halfedges()) {
        // A boundary halfedge belongs to no face, so it is no corner and has no UV to check.
        if (mesh.is_boundary(h))
            continue;
        // A halfedge stands for the corner at the vertex it points to. The fixture's u and v equal
        // that vertex's x and y, so a UV put on the wrong corner shows.
        const OpenMesh::Vec3f p = mesh.point(mesh.to_vertex_handle(h));
        EXPECT_EQ(mesh.texcoord2D(h), OpenMesh::Vec2f(p[0], p[1]));
    }
}

TEST(FixtureReadTest, ObjReadsMaterialsTexturesAndRelativeIndices)
{
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(fixture("textured_quad.obj"), model, {}, error)) << error;
    EXPECT_EQ(model.mesh.n_vertices(), 7u);
    EXPECT_EQ(model.mesh.n_faces(), 5u);
    EXPECT_TRUE(model.hasUVs);
    EXPECT_TRUE(model.hasNormals);
    ASSERT_EQ(model.textures.size(), 1u);
    const Texture& texture = model.textures[0];
    EXPECT_EQ(texture.file, "checker.png");
    EXPECT_EQ(texture.format, "png");
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    QFile png(QString(KVL_TEST_DATA_DIR) + "/meshes/checker.png");
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    EXPECT_EQ(texture.encoded, png.readAll()); // kept verbatim

    // The loop picks one of the two counters by the face's texture: index 0 is the single texture,
    // and -1 marks a face without one.
    int textured = 0, plain = 0;
    for (const OpenMesh::FaceHandle f : model.mesh.faces())
        (model.mesh.texture_index(f) == 0 ? textured : plain) += 1;
    EXPECT_EQ(textured, 4);
    EXPECT_EQ(plain, 1);
    // The second quad, given by negative indices, reaches x = 2.
    float maxX = 0;
    for (const OpenMesh::VertexHandle v : model.mesh.vertices())
        maxX = std::max(maxX, model.mesh.point(v)[0]);
    EXPECT_EQ(maxX, 2.0f);
}

TEST(FixtureReadTest, TextureSearchFolderComesBeforeTheObjFolder)
{
    QTemporaryDir objDir, searchDir;
    for (const char* name : {"textured_quad.obj", "textured_quad.mtl", "checker.png"})
        ASSERT_TRUE(QFile::copy(QString(KVL_TEST_DATA_DIR) + "/meshes/" + name, objDir.filePath(name)));
    // 2 by 3 pixels, while the checker.png beside the OBJ is 4 by 4, so the width alone tells
    // which file was taken.
    const QByteArray searched = makeImage("PNG", 2, 3, qRgb(1, 2, 3));
    ASSERT_TRUE(writeBytes(tempPath(searchDir, "checker.png"), searched.toStdString()));

    Formats::ReadOptions options;
    options.textureSearchFolder = searchDir.path().toStdWString();
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(tempPath(objDir, "textured_quad.obj"), model, options, error)) << error;
    ASSERT_EQ(model.textures.size(), 1u);
    EXPECT_EQ(model.textures[0].encoded, searched);
    EXPECT_EQ(model.textures[0].width, 2);
}

TEST(FixtureReadTest, MissingTextureIsAWarningNotAFailure)
{
    QTemporaryDir dir;
    // The material file still names a texture, but checker.png is not copied with it.
    for (const char* name : {"textured_quad.obj", "textured_quad.mtl"})
        ASSERT_TRUE(QFile::copy(QString(KVL_TEST_DATA_DIR) + "/meshes/" + name, dir.filePath(name)));
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(tempPath(dir, "textured_quad.obj"), model, {}, error)) << error;
    EXPECT_TRUE(model.textures.empty());
    EXPECT_EQ(model.mesh.n_faces(), 5u);
    // No face may keep an index into the empty texture list.
    for (const OpenMesh::FaceHandle f : model.mesh.faces())
        EXPECT_EQ(model.mesh.texture_index(f), -1);
}

struct SmallInputCase {
    const char* name;
    const char* file;
    // A string with its own length, since the binary inputs contain zero bytes.
    std::string content;
    size_t vertices;
    size_t faces;
};

std::string bigEndianPly()
{
    std::string bytes = "ply\nformat binary_big_endian 1.0\nelement vertex 3\nproperty double x\nproperty double y\n"
                        "property double z\nelement face 1\nproperty list uchar uint vertex_indices\nend_header\n";
    const double coords[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (double d : coords) {
        unsigned char raw[8];
        std::memcpy(raw, &d, 8);
        // Appends the bytes from last to first, which gives big-endian order on a little-endian
        // machine: 1.0 is held as 00 00 00 00 00 00 F0 3F and written as 3F F0 followed by six
        // zeros.
        for (int i = 7; i >= 0; --i)
            bytes += char(raw[i]);
    }
    // The face row is one count byte and three 4-byte indices, so index 2 is 00 00 00 02. The
    // length passed to std::string keeps the zero bytes, at which a plain literal would end.
    bytes += char(3);
    for (int i = 0; i < 3; ++i)
        bytes += std::string("\0\0\0", 3) + char(i);
    return bytes;
}

// One triangle; the header starts as an ASCII file would, which the size
// (84 + 50 bytes a triangle) tells apart.
std::string binaryStl(const std::string& headerStart)
{
    std::string bytes = headerStart;
    // The header is exactly 80 bytes: a shorter text is padded with spaces and a longer one cut.
    // With the 4-byte count, 48 bytes of floats and 2 closing bytes the result is 134 bytes,
    // matching 84 + 50 for one triangle.
    bytes.resize(80, ' ');
    bytes += std::string("\x01\0\0\0", 4);
    const float values[12] = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};
    bytes.append(reinterpret_cast<const char*>(values), sizeof values);
    return bytes + std::string(2, '\0');
}

void PrintTo(const SmallInputCase& c, std::ostream* os)
{
    *os << c.name;
}

// A polygon of n corners gives n - 2 triangles, so 5 give 3. In the non-manifold row the first two
// faces both run from vertex 1 to 2, which a halfedge mesh cannot hold on one edge, and the 5
// listed vertices grow to 8. The minus zero row lists 6 corners but 4 places, as -0 and 0 compare
// equal. In the PLY with a camera, the row 2 0.5 0.25 and the flag 7 must be stepped over to reach
// the face's corners.
const SmallInputCase kSmallInputs[] = {
    {"ObjPolygonIsFanned", "p.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0.5 1.5 0\nv 0 1 0\nf 1 2 3 4 5\n", 5, 3},
    {"ObjRepeatedCornerIsSkipped", "d.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 1 2\n", 3, 1},
    {"ObjCrLfAndPlusSigns", "c.obj", "v +0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 3\r\n", 3, 1},
    {"ObjNonManifoldEdgeGetsOwnCopies", "m.obj",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 -1 0\nv 0 0 1\nf 1 2 3\nf 1 2 4\nf 2 1 5\n", 8, 3},
    {"PlyBigEndianDoubles", "b.ply", bigEndianPly(), 3, 1},
    {"PlySkipsUnknownElements", "u.ply",
     "ply\nformat ascii 1.0\nelement camera 1\nproperty list uchar float view\nelement vertex 3\nproperty float x\n"
     "property float y\nproperty float z\nelement face 1\nproperty uchar flags\nproperty list uchar int vertex_index\n"
     "end_header\n2 0.5 0.25\n0 0 0\n1 0 0\n0 1 0\n7 3 0 1 2\n",
     3, 1},
    {"StlWeldsMinusZero", "z.stla",
     "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n"
     "facet normal 0 0 1\nouter loop\nvertex -0 0 0\nvertex 0 1 0\nvertex -1 0 0\nendloop\nendfacet\nendsolid s\n",
     4, 2},
    {"StlUpperCaseKeywords", "u.stl",
     "SOLID PART\n  FACET NORMAL 0 0 1\n    OUTER LOOP\n      VERTEX 0 0 0\n      VERTEX 1 0 0\n      VERTEX 0 1 0\n"
     "    ENDLOOP\n  ENDFACET\n  FACET NORMAL 0 0 1\n    OUTER LOOP\n      VERTEX 1 0 0\n      VERTEX 1 1 0\n"
     "      VERTEX 0 1 0\n    ENDLOOP\n  ENDFACET\nENDSOLID PART\n",
     4, 2},
    {"StlMixedCaseKeywords", "m.stl",
     "Solid part\nFacet Normal 0 0 1\nOuter Loop\nVertex 0 0 0\nVertex 1 0 0\nVertex 0 1 0\nEndLoop\nEndFacet\n"
     "EndSolid part\n",
     3, 1},
    {"StlBinaryWhoseHeaderSaysSolid", "b.stl", binaryStl("solid exported by a CAD program"), 3, 1},
    {"StlBinaryWhoseHeaderSaysSolidInCapitals", "c.stl", binaryStl("SOLID"), 3, 1},
    {"OffWithColoursAndComments", "c.off",
     "COFF # coloured\n3 1 0\n0 0 0 1 0 0 1\n1 0 0 0 1 0 1\n0 1 0 0 0 1 1\n3 0 1 2\n", 3, 1},
};

class SmallInputTest : public ::testing::TestWithParam<SmallInputCase> {};

TEST_P(SmallInputTest, Reads)
{
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, GetParam().file);
    ASSERT_TRUE(writeBytes(path, GetParam().content));
    ModelData model;
    std::string error;
    ASSERT_TRUE(Formats::readMesh(path, model, {}, error)) << error;
    EXPECT_EQ(model.mesh.n_vertices(), GetParam().vertices);
    EXPECT_EQ(model.mesh.n_faces(), GetParam().faces);
}

INSTANTIATE_TEST_SUITE_P(Inputs, SmallInputTest, ::testing::ValuesIn(kSmallInputs),
                         [](const ::testing::TestParamInfo<SmallInputCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
