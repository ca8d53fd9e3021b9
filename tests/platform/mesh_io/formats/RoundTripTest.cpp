/*
 * Writes a generated grid model in each mesh format, reads the file back and compares the two
 * models triangle by triangle. The case table says what a format is expected to keep, and the
 * parameterized tests read both the write options and the expectations from it. A lossy format
 * therefore passes only when it drops exactly the attributes its row leaves out. The last test
 * goes without the table and checks that a model with no attributes keeps its vertex count.
 */
#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

struct RoundTripCase {
    const char* name;
    const char* file;
    bool binary;
    int attributes; // what the format keeps
    bool keepsTextures;
    // Largest difference allowed in a comparison; 0 asks for the very same floats, even from the
    // ASCII variants.
    float tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RoundTripCase. Without it a failing case would print as raw bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

const RoundTripCase kRoundTripCases[] = {
    {"ObjWithEverything", "model.obj", true, eWithAll, true, 0.0f},
    {"PlyBinary", "model.ply", true, eWithNormals | eWithColors | eWithUVs, false, 0.0f},
    {"PlyAscii", "model.ply", false, eWithNormals | eWithColors | eWithUVs, false, 0.0f},
    {"StlBinary", "model.stl", true, 0, false, 0.0f},
    {"StlAscii", "model.stl", false, 0, false, 0.0f},
    {"StlBinarySuffix", "model.stlb", true, 0, false, 0.0f},
    {"StlAsciiSuffix", "model.stla", false, 0, false, 0.0f},
    {"Off", "model.off", true, eWithNormals | eWithColors | eWithUVs, false, 0.0f},
    {"Fbx", "model.fbx", true, eWithAll, true, 1e-5f},
};

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    // New for each test, so rows that share a file name, such as PlyBinary and PlyAscii, never see
    // each other's output.
    QTemporaryDir m_dir;
};

TEST_P(RoundTripTest, KeepsGeometryAndAttributes)
{
    const RoundTripCase& c = GetParam();
    const ModelData model = makeGridModel(eWithAll);
    const std::wstring path = tempPath(m_dir, c.file);
    Formats::WriteOptions writeOptions;
    writeOptions.binary = c.binary;
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, writeOptions, error)) << error;

    ModelData read;
    ASSERT_TRUE(Formats::readMesh(path, read, {}, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(read.sourcePath, path);
    EXPECT_EQ(read.hasNormals, bool(c.attributes & eWithNormals));
    EXPECT_EQ(read.hasColors, bool(c.attributes & eWithColors));
    EXPECT_EQ(read.hasUVs, bool(c.attributes & eWithUVs));
    EXPECT_EQ(read.mesh.n_faces(), model.mesh.n_faces());
    // Formats without per-corner coordinates split vertices on seams only.
    EXPECT_GE(read.mesh.n_vertices(), model.mesh.n_vertices());

    CompareOptions compare;
    compare.normals = c.attributes & eWithNormals;
    compare.colors = c.attributes & eWithColors;
    compare.uvs = c.attributes & eWithUVs;
    compare.textureIndices = c.keepsTextures;
    compare.tolerance = c.tolerance;
    EXPECT_EQ(compareTriangles(model, read, compare), "");

    // Stops here on a wrong count, because the loop indexes model.textures by the position in
    // read.textures. A format without textures must give 0, and the loop then does nothing.
    ASSERT_EQ(read.textures.size(), c.keepsTextures ? model.textures.size() : 0u);
    for (size_t i = 0; i < read.textures.size(); ++i) {
        EXPECT_EQ(read.textures[i].format, "png");
        // Both sides are decoded and brought to one pixel format, as QImage's comparison looks at
        // pixels and the source texture need not be a PNG.
        const QImage expected = QImage::fromData(model.textures[i].encoded).convertToFormat(QImage::Format_RGB32);
        const QImage actual = QImage::fromData(read.textures[i].encoded).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(actual, expected) << "texture " << i;
        EXPECT_EQ(read.textures[i].width, expected.width());
        EXPECT_EQ(read.textures[i].height, expected.height());
    }
}

TEST_P(RoundTripTest, YUpRotatesPositionsAndNormals)
{
    const RoundTripCase& c = GetParam();
    const ModelData model = makeGridModel(eWithNormals);
    const std::wstring path = tempPath(m_dir, c.file);
    Formats::WriteOptions writeOptions;
    writeOptions.binary = c.binary;
    writeOptions.yUp = true;
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, writeOptions, error)) << error;
    ModelData read;
    ASSERT_TRUE(Formats::readMesh(path, read, {}, error)) << error;

    ModelData rotated = makeGridModel(eWithNormals);
    for (const OpenMesh::VertexHandle v : rotated.mesh.vertices()) {
        const OpenMesh::Vec3f p = rotated.mesh.point(v), n = rotated.mesh.normal(v);
        // The expected turn takes (x, y, z) to (x, z, -y): the point (1, 2, 3) becomes (1, 3, -2),
        // and the old up axis (0, 0, 1) becomes (0, 1, 0). Normals turn the same way.
        rotated.mesh.set_point(v, OpenMesh::Vec3f(p[0], p[2], -p[1]));
        rotated.mesh.set_normal(v, OpenMesh::Vec3f(n[0], n[2], -n[1]));
    }
    CompareOptions compare;
    compare.normals = c.attributes & eWithNormals;
    compare.tolerance = c.tolerance;
    EXPECT_EQ(compareTriangles(rotated, read, compare), "");
}

// Test names may not hold dots, so they come from the name column and not from the file.
INSTANTIATE_TEST_SUITE_P(Formats, RoundTripTest, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.name);
                         });

// With no normals, colors or UVs there is no seam to split a vertex, so the count must match
// exactly. STL stores three separate corners per triangle, so there the match also shows that the
// reader joins equal positions again.
TEST(RoundTripTest, PlainModelKeepsVertexCountInEveryFormat)
{
    QTemporaryDir dir;
    const ModelData model = makeGridModel(0);
    for (const char* file : {"plain.obj", "plain.ply", "plain.stl", "plain.off", "plain.fbx"}) {
        const std::wstring path = tempPath(dir, file);
        std::string error;
        ASSERT_TRUE(Formats::writeMesh(model, path, {}, error)) << error;
        ModelData read;
        ASSERT_TRUE(Formats::readMesh(path, read, {}, error)) << error;
        EXPECT_EQ(read.mesh.n_vertices(), model.mesh.n_vertices()) << file;
        EXPECT_EQ(read.mesh.n_faces(), model.mesh.n_faces()) << file;
        EXPECT_FALSE(read.hasUVs || read.hasColors || read.hasNormals) << file;
    }
}

} // namespace
