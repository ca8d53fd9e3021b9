/*
 * Feeds broken mesh files to Formats::readMesh and checks that it refuses them with a useful
 * message and an emptied model. Small builders make the bytes, either by cutting fixtures from the
 * test data folder or by writing headers and binary records by hand. A table pairs those bytes
 * with a file name and a piece of the expected error, and one parameterized test writes a row to a
 * temporary folder and reads it back. The table is filled during static initialisation, so the
 * builders run outside any test. Separate tests cover stored fuzz inputs, a NaN sent through the
 * FBX writer and a missing path.
 */
#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdint>
#include <limits>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;

namespace {

// Called while kMalformed is initialised, so no test is running that could report a failure. A
// fixture that cannot be opened gives an empty string, and the rows built on it then no longer
// hold the input their names describe.
std::string fixtureBytes(const char* name)
{
    QFile file(QString(KVL_TEST_DATA_DIR) + "/meshes/" + name);
    file.open(QIODevice::ReadOnly);
    return file.readAll().toStdString();
}

std::string truncated(const char* name, double fraction)
{
    const std::string bytes = fixtureBytes(name);
    // The conversion to size_t rounds down, so half of a 1001-byte fixture is 500 bytes. The cut
    // is by bytes and may fall in the middle of a line or record.
    return bytes.substr(0, size_t(double(bytes.size()) * fraction));
}

// The text with the second half of its "v" lines dropped: faces then
// point past the vertices.
std::string withoutSecondHalfOfVertices(const std::string& text)
{
    size_t vertices = 0;
    // The newline in the pattern keeps "v " inside a line from counting, and the blank keeps out
    // "vt" and "vn". ++pos steps past the match; without it the same line would be found forever.
    for (size_t pos = 0; (pos = text.find("\nv ", pos)) != std::string::npos; ++pos)
        ++vertices;
    std::string out;
    size_t seen = 0, start = 0;
    while (start < text.size()) {
        // A last line without a newline makes find return npos, which min turns into the text
        // size. substr then stops at the end of the text, and start moves past it and ends the
        // loop.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start + 1);
        // Short-circuiting means ++seen runs for vertex lines alone, so other lines are copied
        // unchanged. With 7 vertices counted, 7 / 2 = 3 and the first three stay.
        if (line.rfind("v ", 0) != 0 || ++seen <= vertices / 2)
            out += line;
        start = end + 1;
    }
    return out;
}

// Two faces declared; the first is a quad, so the second, a triangle, does
// not fit in the bytes left although the smallest possible faces would.
std::string quadPlyCutInSecondFace()
{
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
                        "property float z\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n";
    // Four vertices of three 4-byte floats, all at the origin.
    bytes += std::string(48, '\0');
    bytes += char(4);
    // Each index is a low byte followed by three zero bytes, which is a little-endian int. The
    // whole quad takes 1 + 4 * 4 = 17 bytes.
    for (char i = 0; i < 4; ++i)
        bytes += std::string(1, i) + std::string(3, '\0');
    // A triangle needs 12 index bytes after its length and gets 8. The face data is thus 17 + 9 =
    // 26 bytes, exactly the size of two triangles of 13 bytes, so comparing the face count with
    // the bytes left cannot reveal the cut.
    bytes += char(3) + std::string(8, '\0');
    return bytes;
}

// Pseudo-random bytes from a fixed seed, so each run tests the same input. The uint32_t arithmetic
// wraps by definition, which keeps the sequence equal on every platform.
std::string junk(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        b = char(state >> 24);
    }
    return bytes;
}

// The claimed count and the number of facets written are independent, so that they can disagree:
// binaryStl(1000000, 2) claims a million facets in 80 + 4 + 100 = 184 bytes.
std::string binaryStl(uint32_t claimedCount, size_t facets)
{
    // The header is blanks, so it does not start with "solid" as a text STL does.
    std::string bytes(80, ' ');
    // Lowest byte first: 1000000 is 0x000F4240 and becomes 40 42 0F 00.
    for (int i = 0; i < 4; ++i)
        bytes += char((claimedCount >> (8 * i)) & 0xFF);
    bytes += std::string(50 * facets, '\0');
    return bytes;
}

// Three little-endian floats per vertex, one triangle; vertex 1 holds `x`.
std::string binaryPlyWithX(float x)
{
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                        "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
    const float coords[9] = {0, 0, 0, x, 0, 0, 0, 1, 0};
    // The floats are copied as they lie in memory, so the header's "binary_little_endian" holds on
    // a little-endian host. The same goes for the indices below.
    bytes.append(reinterpret_cast<const char*>(coords), sizeof coords);
    bytes += char(3);
    for (int32_t i = 0; i < 3; ++i)
        bytes.append(reinterpret_cast<const char*>(&i), 4);
    return bytes;
}

// One binary triangle whose corners are of `cornerType`, the last one's bits `last`.
std::string binaryPlyWithLastCorner(const std::string& cornerType, uint32_t last)
{
    std::string bytes = "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                        "property float z\nelement face 1\nproperty list uchar "
                        + cornerType + " vertex_indices\nend_header\n";
    const float coords[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    bytes.append(reinterpret_cast<const char*>(coords), sizeof coords);
    bytes += char(3);
    // The corners are written as 32-bit patterns, so `cornerType` must name a 4-byte PLY type. The
    // type decides what `last` means: 0xffffffff is -1 as "int", while 0x80000000 is 2147483648 as
    // "uint32".
    const uint32_t corners[3] = {0, 1, last};
    bytes.append(reinterpret_cast<const char*>(corners), sizeof corners);
    return bytes;
}

// Two facets; the second one's middle corner holds `x`.
std::string binaryStlWithX(float x)
{
    // Takes just the header and the count of 2 from binaryStl; the loop appends the two facets
    // itself.
    std::string bytes = binaryStl(2, 0);
    for (int facet = 0; facet < 2; ++facet) {
        // The normal comes first, then three corners, so element 6 is the middle corner's x. With
        // the 2 bytes added below, a facet has 12 * 4 + 2 = 50 bytes. Facet 0 stays finite, so the
        // error has to name triangle 1.
        const float values[12] = {0, 0, 1, 0, 0, 0, facet == 1 ? x : 1.0f, 0, 0, 0, 1, 0};
        bytes.append(reinterpret_cast<const char*>(values), sizeof values);
        bytes += std::string(2, '\0');
    }
    return bytes;
}

const char kPlyHeader[] =
    "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n";

// `name` becomes part of the test name, so it must be unique and made of letters and digits.
// `file` is the name written to disk: its suffix tells the format, and the error must contain it.
struct MalformedCase {
    const char* name;
    const char* file;
    std::string content;
    const char* problem; // part of the expected error text
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter. Without
// it, a failure would show the raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rows that contain zero bytes pass an explicit length to std::string, since a plain literal would
// end at its first zero. Declared counts are set against what is really there: in
// PlyHugeBinaryVertexCount, 120 bytes hold 10 vertices of 12 bytes, not 2000000000. In
// PlyFewerVerticesThanDeclared, three data rows follow the header and three vertices are declared,
// so no row is left for the face.
const MalformedCase kMalformed[] = {
    {"EmptyObj", "e.obj", "", "no vertices"},
    {"ObjShortVertex", "v.obj", "v 1 2\n", "line 1"},
    {"ObjBadNumber", "b.obj", "v 0 0 0\nv 1 x 0\n", "line 2"},
    {"ObjIndexOutOfRange", "r.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n", "out of range"},
    {"ObjZeroIndex", "z.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "out of range"},
    {"ObjRelativeIndexBeforeStart", "n.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -1 -2 -4\n", "out of range"},
    {"ObjTextureIndexOutOfRange", "t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nf 1/1 2/2 3/1\n", "texture coordinate"},
    {"ObjFaceWithTwoCorners", "f.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n", "at least three"},
    {"ObjBinaryJunk", "j.obj", junk(4096), "j.obj"},
    {"ObjVertexListCut", "t.obj", withoutSecondHalfOfVertices(fixtureBytes("bunny.obj")), "out of range"},
    {"PlyNoHeaderEnd", "h.ply", "ply\nformat ascii 1.0\nelement vertex 3\n", "not a PLY file"},
    {"PlyUnknownFormat", "f.ply", "ply\nformat zipped 1.0\nend_header\n", "unknown format"},
    {"PlyHugeFaceCount", "c.ply",
     std::string(kPlyHeader)
         + "element face 4000000000\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 "
           "2\n",
     "4000000000"},
    {"PlyHugeBinaryVertexCount", "v.ply",
     "ply\nformat binary_little_endian 1.0\nelement vertex 2000000000\nproperty float x\nproperty float y\nproperty "
     "float z\nend_header\n"
         + std::string(120, '\0'),
     "2000000000"},
    {"PlyFewerVerticesThanDeclared", "w.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n3 0 1 2\n",
     "claims 1 items"},
    {"PlyBadNumberNamesTheLine", "n.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 x\n0 1 0\n3 0 1 2\n",
     "line 11"},
    {"PlyIndexOutOfRange", "i.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n",
     "out of range"},
    {"PlyIndexBeyondEveryInteger", "b.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar double vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 6e81\n",
     "vertex index 6e+81 out of range"},
    {"PlyHugeListLength", "l.ply",
     "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
     "element face 1\nproperty list uint int vertex_indices\nend_header\n"
         + std::string(36, '\0') + std::string("\xff\xff\xff\x7f", 4) + std::string(12, '\0'),
     "list length"},
    {"PlyNoPositions", "p.ply", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float q\nend_header\n1\n",
     "lacks x"},
    {"PlyTruncatedBinary", "t.ply", truncated("bunny.ply", 0.6), "\"face\" claims 3674"},
    {"PlyBinaryCutInLastFace", "u.ply", quadPlyCutInSecondFace(), "ends inside face 1"},
    {"PlyBinaryJunk", "j.ply", "ply\n" + junk(2048), "j.ply"},
    {"StlBinaryCountLargerThanFile", "c.stlb", binaryStl(1000000, 2), "1000000"},
    {"StlBinaryTooShort", "s.stlb", std::string(40, ' '), "too short"},
    {"StlNeitherVariant", "n.stl", junk(1000), "neither"},
    {"StlAsciiTruncated", "t.stl", truncated("cube_ascii.stl", 0.5), "line"},
    {"StlAsciiBadKeyword", "k.stla", "solid x\nfacet normal 0 0 1\nouter ring\n", "\"loop\" expected"},
    {"StlEmptySolid", "e.stla", "solid x\nendsolid x\n", "no triangles"},
    {"OffBadCounts", "c.off", "OFF\n3 x 0\n", "counts"},
    {"OffHugeCounts", "h.off", "OFF\n900000000 900000000 0\n0 0 0\n", "do not fit"},
    {"OffNoVertices", "e.off", "OFF\n0 0 0\n", "line 2: the counts line gives 0 vertices"},
    {"OffNegativeFaceCount", "n.off", "OFF\n3 -1 0\n0 0 0\n1 0 0\n0 1 0\n", "negative face count (-1)"},
    {"OffIndexOutOfRange", "i.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 5\n", "out of range"},
    {"FbxBinaryJunk", "j.fbx", junk(3000), "not an FBX file"},
    {"FbxTruncatedBinary", "t.fbx", std::string("Kaydara FBX Binary  \0\x1a\0", 23) + junk(200), "t.fbx"},
    {"FbxTextWithoutObjects", "a.fbx", "; FBX 7.4.0 project file\nFBXHeaderExtension:  {\n", "a.fbx"},
    {"UnknownSuffix", "model.xyz", "0 0 0\n", "unknown mesh format"},
    {"ObjNanCoordinate", "n.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n",
     "line 2: a vertex coordinate is not finite"},
    {"ObjInfiniteCoordinate", "i.obj", "v 0 0 0\nv 1 0 0\nv 0 -inf 0\nf 1 2 3\n",
     "line 3: a vertex coordinate is not finite"},
    {"PlyAsciiNanCoordinateNamesTheLine", "n.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 nan 0\n0 1 0\n3 0 1 2\n",
     "line 11: vertex 1 has a coordinate that is not a finite float"},
    {"PlyAsciiCoordinateBeyondFloat", "d.ply",
     std::string(kPlyHeader)
         + "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1e300 0\n3 0 1 2\n",
     "line 12: vertex 2 has a coordinate"},
    {"PlyBinaryInfiniteCoordinate", "b.ply", binaryPlyWithX(std::numeric_limits<float>::infinity()),
     "vertex 1 has a coordinate that is not a finite float"},
    {"PlyBinaryNegativeCorner", "m.ply", binaryPlyWithLastCorner("int", 0xffffffffu),
     "face 0: vertex index -1 out of range (3 vertices)"},
    {"PlyBinaryCornerPastTheVertices", "p.ply", binaryPlyWithLastCorner("uint", 3),
     "face 0: vertex index 3 out of range (3 vertices)"},
    {"PlyBinaryCornerBeyondEverySignedInteger", "s.ply", binaryPlyWithLastCorner("uint32", 0x80000000u),
     "face 0: vertex index 2147483648 out of range"},
    {"StlAsciiNanCoordinate", "n.stla",
     "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 nan 0\nendloop\nendfacet\nendsolid "
     "s\n",
     "line 6: a vertex coordinate is not finite"},
    {"StlBinaryNanCoordinate", "n.stlb", binaryStlWithX(std::numeric_limits<float>::quiet_NaN()),
     "triangle 1 has a vertex coordinate that is not finite"},
    {"OffInfiniteCoordinate", "i.off", "OFF\n3 1 0\n0 0 0\ninf 0 0\n0 1 0\n3 0 1 2\n", "vertex 1 has a coordinate"},
};

// The parameterized tests run as "Inputs/MalformedInputTest", so the plain TESTs below can use the
// same suite name with a different fixture class.
class MalformedInputTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedInputTest, FailsWithReasonAndLeavesModelEmpty)
{
    const MalformedCase& c = GetParam();
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, c.file);
    ASSERT_TRUE(writeBytes(path, c.content));
    ModelData model = makeGridModel(eWithAll); // a stale model that must not survive
    std::string error;
    EXPECT_FALSE(Formats::readMesh(path, model, {}, error));
    // The message must name the file as well as the problem; printing `error` shows what came
    // instead.
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    // From here on the checks cover what the stale model was filled with, so data left over from
    // before the call is noticed as well as data from a half-finished read.
    EXPECT_EQ(model.mesh.n_vertices(), 0u);
    EXPECT_EQ(model.mesh.n_faces(), 0u);
    EXPECT_TRUE(model.textures.empty());
    EXPECT_FALSE(model.hasNormals || model.hasColors || model.hasUVs);
    EXPECT_TRUE(model.sourcePath.empty());
}

INSTANTIATE_TEST_SUITE_P(Inputs, MalformedInputTest, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<MalformedCase>& info) {
                             return std::string(info.param.name);
                         });

// Inputs the fuzz targets once crashed on; any answer but a crash will do,
// as long as a failure says why.
TEST(MalformedInputTest, FuzzRegressionsReadWithoutCrashing)
{
    // The folder holds one subfolder per format, and the files in it are read under their own
    // names.
    const QDir root(QString(KVL_TEST_DATA_DIR) + "/meshes/fuzz-regressions");
    int files = 0;
    for (const QString& format : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(root.filePath(format));
        for (const QString& name : folder.entryList(QDir::Files)) {
            ModelData model;
            std::string error;
            const bool ok = Formats::readMesh(folder.filePath(name).toStdWString(), model, {}, error);
            // Both outcomes pass, except a refusal without a message.
            EXPECT_TRUE(ok || !error.empty()) << name.toStdString();
            ++files;
        }
    }
    // A missing or empty folder would skip both loops, and the test would pass without reading
    // anything.
    EXPECT_GT(files, 0);
}

// FBX coordinates come through the importer as floats: a NaN written into a
// binary FBX must be refused when it is read back.
TEST(MalformedInputTest, FbxNonFiniteCoordinateIsRefused)
{
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, "nan.fbx");
    ModelData written = makeGridModel(0);
    written.mesh.set_point(OpenMesh::VertexHandle(3), OpenMesh::Vec3f(0, std::numeric_limits<float>::quiet_NaN(), 0));
    std::string error;
    // The writer has to let the NaN through; if it refused, the reading side would not be tested,
    // so the test stops here.
    ASSERT_TRUE(Formats::writeMesh(written, path, {}, error)) << error;
    ModelData model;
    EXPECT_FALSE(Formats::readMesh(path, model, {}, error));
    EXPECT_NE(error.find("nan.fbx"), std::string::npos) << error;
    EXPECT_NE(error.find("not finite"), std::string::npos) << error;
    EXPECT_EQ(model.mesh.n_vertices(), 0u);
}

TEST(MalformedInputTest, MissingFileFails)
{
    ModelData model;
    std::string error;
    // The suffix is a known one, so the reason has to be the missing file and not the format.
    EXPECT_FALSE(Formats::readMesh(L"/nonexistent/folder/model.obj", model, {}, error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

} // namespace
