/*
 * Checks what the write options and the target's suffix do to the files on disk. Each test writes
 * a generated grid into a temporary folder of its own, then looks at the folder's listing, the raw
 * bytes or the model read back. The listing is compared as a whole, so a stray side file or
 * leftover temporary fails a test just as a missing one does. The atomic tests start from a target
 * that already exists or cannot be created, and check what a write leaves behind.
 */
#include "FormatsTestSupport.h"

#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>
#include <set>
#include <unistd.h>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// Counts the lines that begin with prefix and hold exactly as many spaces as corners. A face line
// has one space before each corner, so "f 1/1 2/2 3/3" has 3 and counts as a triangle, while a
// quad has 4. A trailing space would shift a line into the next class.
size_t countLines(const std::string& text, const std::string& prefix, size_t corners)
{
    size_t count = 0, start = 0;
    while (start < text.size()) {
        // find gives npos for a last line without a newline; min turns that into the end of the
        // text, so the line still counts and the loop then ends.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0 && size_t(std::count(line.begin(), line.end(), ' ')) == corners)
            ++count;
        start = end + 1;
    }
    return count;
}

TEST(WriteOptionsTest, ObjWritesMaterialLibraryAndPngTexturesNamedAfterTheBase)
{
    QTemporaryDir dir;
    const ModelData model = makeGridModel(eWithAll);
    Formats::WriteOptions options;
    options.textureBaseName = L"skin";
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, tempPath(dir, "model.obj"), options, error)) << error;
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"model.mtl", "model.obj", "skin_0.png", "skin_1.png"}));
    const std::string mtl = readBytes(tempPath(dir, "model.mtl"));
    EXPECT_NE(mtl.find("map_Kd skin_1.png"), std::string::npos) << mtl;
    // The PNG texture is written as given; the JPEG one is converted.
    EXPECT_EQ(QByteArray::fromStdString(readBytes(tempPath(dir, "skin_0.png"))), model.textures[0].encoded);
    // A PNG starts with one non-text byte followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(readBytes(tempPath(dir, "skin_1.png")).substr(1, 3), "PNG");
}

// With textureBaseName left unset the images take the stem of the target, so scan.obj gets
// scan_0.png and scan_1.png.
TEST(WriteOptionsTest, ObjTextureNamesDefaultToTheTargetBaseName)
{
    QTemporaryDir dir;
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(makeGridModel(eWithAll), tempPath(dir, "scan.obj"), {}, error)) << error;
    EXPECT_EQ(folderEntries(dir), (std::vector<std::string>{"scan.mtl", "scan.obj", "scan_0.png", "scan_1.png"}));
}

TEST(WriteOptionsTest, NoTexturesWritesNeitherImagesNorMaterials)
{
    QTemporaryDir dir;
    Formats::WriteOptions options;
    options.noTextures = true;
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(makeGridModel(eWithAll), tempPath(dir, "model.obj"), options, error)) << error;
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"model.obj"});
    EXPECT_EQ(readBytes(tempPath(dir, "model.obj")).find("mtllib"), std::string::npos);
    ModelData read;
    ASSERT_TRUE(Formats::readMesh(tempPath(dir, "model.obj"), read, {}, error)) << error;
    // Leaving out the images must not cost the texture coordinates.
    EXPECT_TRUE(read.hasUVs);
    EXPECT_TRUE(read.textures.empty());
}

// Collects each distinct pair of position and texture coordinate found at a face corner. As a set
// it ignores face order, the choice of diagonal and how many triangles meet at a vertex. The
// floats are compared exactly.
std::set<std::array<float, 5>> cornerSet(const ModelData& model)
{
    std::set<std::array<float, 5>> corners;
    for (const OpenMesh::HalfedgeHandle h : model.mesh.halfedges()) {
        // A boundary halfedge belongs to no face, so its coordinate is no corner's and would add a
        // false entry.
        if (model.mesh.is_boundary(h))
            continue;
        // The coordinate on a halfedge belongs to the corner at the vertex it points to, so the
        // position must come from that same end.
        const OpenMesh::Vec3f p = model.mesh.point(model.mesh.to_vertex_handle(h));
        const OpenMesh::Vec2f uv = model.mesh.texcoord2D(h);
        corners.insert({p[0], p[1], p[2], uv[0], uv[1]});
    }
    return corners;
}

TEST(WriteOptionsTest, QuadFacesPairTheLeadingTriangles)
{
    QTemporaryDir dir;
    const ModelData model = makeGridModel(eWithUVs | eWithoutSeams, 2); // 8 triangles, pairs share a diagonal
    Formats::WriteOptions options;
    // Three quads use up 6 of the 8 triangles and leave 2, which gives the 3 four-corner and 2
    // three-corner lines expected below. Read back, 3 * 2 + 2 makes 8 faces again.
    options.quadFaces = 3;
    const std::wstring path = tempPath(dir, "quads.obj");
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, options, error)) << error;
    const std::string text = readBytes(path);
    EXPECT_EQ(countLines(text, "f ", 4), 3u) << text;
    EXPECT_EQ(countLines(text, "f ", 3), 2u) << text;

    ModelData read;
    ASSERT_TRUE(Formats::readMesh(path, read, {}, error)) << error;
    EXPECT_EQ(read.mesh.n_faces(), 8u);
    // The quads come back split along a diagonal of their own choosing, so
    // compare what survives that: the vertices and each one's corner coordinates.
    EXPECT_EQ(read.mesh.n_vertices(), model.mesh.n_vertices());
    EXPECT_EQ(cornerSet(read), cornerSet(model));
}

struct AtomicCase {
    const char* file;
};

class AtomicWriteTest : public ::testing::TestWithParam<AtomicCase> {};

// A texture that is no image makes the write fail.
ModelData unwritableModel()
{
    ModelData model = makeGridModel(eWithAll);
    // Only the second texture is spoiled; the geometry and the first texture stay valid, so the
    // failure can only come from this image.
    model.textures[1].encoded = "not an image";
    return model;
}

TEST_P(AtomicWriteTest, FailureLeavesTheOldFileAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, GetParam().file);
    const std::string old = "old content\n";
    ASSERT_TRUE(writeBytes(path, old));
    std::string error;
    EXPECT_FALSE(Formats::writeMesh(unwritableModel(), path, {}, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readBytes(path), old);
    // For OBJ this also rules out a material library or a texture image left beside the old file.
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{GetParam().file});
}

INSTANTIATE_TEST_SUITE_P(Formats, AtomicWriteTest, ::testing::Values(AtomicCase{"model.obj"}, AtomicCase{"model.fbx"}),
                         [](const ::testing::TestParamInfo<AtomicCase>& info) {
                             // Drops the six characters of "model.", so "model.obj" gives "obj". A
                             // new case must keep that stem, since a dot is not allowed in a test
                             // name.
                             return std::string(info.param.file).substr(6);
                         });

// Root may write anywhere chmod forbids, so the unwritable target is one whose
// folder is a regular file, or a place under /proc.
TEST(AtomicWriteTest, UnwritableTargetFailsForEveryFormat)
{
    QTemporaryDir dir;
    const std::wstring blocker = tempPath(dir, "plain-file");
    ASSERT_TRUE(writeBytes(blocker, "x"));
    const ModelData model = makeGridModel(eWithAll);
    for (const char* suffix : {".obj", ".ply", ".stl", ".off", ".fbx"}) {
        // Two folders for each of five suffixes: below the regular file no path can exist, and
        // /proc/self takes no new files, not even from root.
        for (const std::wstring& folder : {blocker, std::wstring(L"/proc/self")}) {
            const std::wstring path = folder + L"/model" + QString(suffix).toStdWString();
            std::string error;
            EXPECT_FALSE(Formats::writeMesh(model, path, {}, error)) << suffix;
            EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
        }
    }
    // The file standing in for a folder must be neither changed nor replaced by a real folder.
    EXPECT_EQ(readBytes(blocker), "x");
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"plain-file"});
}

TEST(AtomicWriteTest, SuccessReplacesTheOldFile)
{
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, "model.ply");
    ASSERT_TRUE(writeBytes(path, "old"));
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(makeGridModel(0), path, {}, error)) << error;
    EXPECT_EQ(readBytes(path).substr(0, 4), "ply\n");
    EXPECT_EQ(folderEntries(dir), std::vector<std::string>{"model.ply"});
}

// The package is read through the mesh service, not through Formats::readMesh, so the suffix alone
// must have led writeMesh to produce what readPackage accepts.
TEST(WriteOptionsTest, QvmSuffixWritesAPackage)
{
    QTemporaryDir dir;
    const ModelData model = makeGridModel(eWithAll);
    const std::wstring path = tempPath(dir, "model.qvm");
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, {}, error)) << error;
    ModelData read;
    ASSERT_EQ(GetMeshIOService()->readPackage(path, read, ProgressFn()), eMeshLoaded);
    CompareOptions compare;
    compare.normals = compare.colors = compare.uvs = compare.textureIndices = true;
    EXPECT_EQ(compareTriangles(model, read, compare), "");
    EXPECT_EQ(read.textures.size(), model.textures.size());
}

TEST(WriteOptionsTest, UnknownSuffixFails)
{
    QTemporaryDir dir;
    std::string error;
    EXPECT_FALSE(Formats::writeMesh(makeGridModel(0), tempPath(dir, "model.xyz"), {}, error));
    EXPECT_NE(error.find("unknown mesh format"), std::string::npos);
    // The refusal must come without leaving even an empty file under the unknown name.
    EXPECT_TRUE(folderEntries(dir).empty());
}

} // namespace
