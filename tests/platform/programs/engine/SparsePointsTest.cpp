// The sparse-point reader on files it must refuse: each failure names the
// file and its own reason, never a general one.
#include "SparsePoints.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace Kvl::Engine;

const QByteArray FULL_PROPERTIES = "property float x\nproperty float y\nproperty float z\n"
                                   "property float nx\nproperty float ny\nproperty float nz\n"
                                   "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                                   "property list int int visibility\n";

// A header of `count` points with all the properties the engine writes: 14 lines.
QByteArray FullHeader(const QByteArray& count)
{
    // `count` is text rather than a number so that rows can pass "many" or "-4".
    return "ply\nformat ascii 1.0\nelement vertex " + count + "\n" + FULL_PROPERTIES + "end_header\n";
}

// Returns true only if the file opened and took every byte, so a full disk is not mistaken for a
// reader's refusal.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One row of the refusal table: the bytes to write and the part of the error they must bring
// about.
struct BadFile {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    QByteArray bytes;
    const char* reason; // contained in the error
};

const BadFile BAD_FILES[] = {
    {"NotPly", "plx\nformat ascii 1.0\n", "line 1: not a PLY file"},
    {"BinaryFormat", "ply\nformat binary_little_endian 1.0\nend_header\n",
     "line 2: \"format binary_little_endian 1.0\" is not \"format ascii 1.0\""},
    // 106 bytes, once refused as "too large".
    {"NoVisibilityList",
     "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty float z\nend_header\n0 0 "
     "0\n",
     "line 7: the vertices have no \"visibility\" list"},
    {"NoVertexElement", "ply\nformat ascii 1.0\nend_header\n", "line 3: the header has no vertex element"},
    {"NoZ",
     "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\nproperty list int int "
     "visibility\nend_header\n0 0 0\n",
     "the vertices lack one of the properties x, y and z"},
    {"NoEndHeader", "ply\nformat ascii 1.0\nelement vertex 1\n" + FULL_PROPERTIES,
     "line 13: the header has no end_header line"},
    {"CountNotANumber", FullHeader("many"), "line 3: \"many\" is not a count of elements"},
    {"NegativeCount", FullHeader("-4"), "line 3: \"-4\" is not a count of elements"},
    {"OtherElement", "ply\nformat ascii 1.0\nelement face 2\n", "line 3: 2 elements \"face\": only vertices"},
    {"SecondVertexElement", "ply\nformat ascii 1.0\nelement vertex 1\nelement vertex 1\n",
     "line 4: a second vertex element"},
    {"ListNotLast", "ply\nformat ascii 1.0\nelement vertex 1\nproperty list int int visibility\nproperty float x\n",
     "line 5: the visibility list must come last"},
    {"OtherList", "ply\nformat ascii 1.0\nelement vertex 1\nproperty list int int faces\n",
     "line 4: the list \"faces\" is not the visibility list"},
    {"LongHeaderLine", "ply\nformat ascii 1.0\ncomment " + QByteArray(5000, 'c') + "\n",
     "line 3: a header line longer than 4096 bytes"},
    {"CountBeyondTheFile", FullHeader("1000000") + "0 0 0 0 0 0 0 0 0 0\n",
     "1000000 points cannot fit in the 20 bytes after the header"},
    {"Truncated", FullHeader("2") + "0 0 0 0 0 0 0 0 0 0\n", "the file ends after 1 of its 2 points"},
    {"NonFinite", FullHeader("1") + "0 nan 0 0 0 0 0 0 0 0\n", "line 15: point 0: y is not finite"},
    {"Infinite", FullHeader("1") + "0 0 0 0 0 -inf 0 0 0 0\n", "line 15: point 0: nz is not finite"},
    {"NotANumber", FullHeader("1") + "0 0 abc 0 0 0 0 0 0 0\n", "line 15: point 0: z \"abc\" is not a number"},
    {"BeyondFloat", FullHeader("1") + "1e39 0 0 0 0 0 0 0 0 0\n", "x 1e+39 is beyond the range of a float"},
    {"ColourOutOfRange", FullHeader("1") + "0 0 0 0 0 0 300 0 0 0\n", "red 300 is outside 0 to 255"},
    {"TooFewValues", FullHeader("2") + "0 0 0 0 0 0 0 0 0 0\n0 0 0\n",
     "line 16: point 1: 3 values where at least 10 are expected"},
    {"VisibilityCountWrong", FullHeader("1") + "0 0 0 0 0 0 0 0 0 2 5\n",
     "the visibility list counts 2 images but 1 follow"},
    {"VisibilityCountNegative", FullHeader("1") + "0 0 0 0 0 0 0 0 0 -1\n",
     "the visibility count \"-1\" is not a number from 0 to 100000"},
    {"ImageIdNotANumber", FullHeader("1") + "0 0 0 0 0 0 0 0 0 1 x\n", "image id \"x\" is not a number"},
    {"LongPointLine", FullHeader("2") + "0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 1 " + QByteArray(3 << 20, '7') + "\n",
     "line 16: point 1 is longer than 2097152 bytes"},
};

class SparsePointsBadFile : public ::testing::TestWithParam<BadFile> {};

// Checks the whole contract of a refusal: false, the quoted path first, the row's own reason, and
// no points left.
TEST_P(SparsePointsBadFile, IsRefusedWithItsReason)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pkfile.ply");
    ASSERT_TRUE(WriteBytes(path, GetParam().bytes));
    // Starts with one point, so that the last check shows the reader emptied the list and did not
    // merely leave it alone.
    std::vector<SparsePoint> points(1);
    QString error;
    EXPECT_FALSE(ReadSparsePoints(path, points, error));
    EXPECT_TRUE(error.startsWith("\"" + path + "\": ")) << qPrintable(error);
    EXPECT_TRUE(error.contains(GetParam().reason)) << qPrintable(error);
    EXPECT_TRUE(points.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SparsePointsBadFile, ::testing::ValuesIn(BAD_FILES),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// A file that does not exist must also be named in the error, with a reason that differs from
// those about its contents.
TEST(SparsePointsTest, MissingFileSaysItCannotBeRead)
{
    QTemporaryDir folder;
    std::vector<SparsePoint> points;
    QString error;
    EXPECT_FALSE(ReadSparsePoints(folder.filePath("none.ply"), points, error));
    EXPECT_TRUE(error.contains("none.ply\": cannot be read")) << qPrintable(error);
}

// Positions and visibility alone take fewer bytes a point than the engine's
// own files; the size check must not refuse them.
TEST(SparsePointsTest, ShortPointsOfPositionsOnlyAreRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pkfile.ply");
    // After x, y and z comes the visibility count, then that many image ids: "4 5 6 2 1 2" is a
    // point at (4, 5, 6) seen by images 1 and 2. The three points take 30 bytes, where three of
    // the engine's ten-value points need at least 60.
    ASSERT_TRUE(WriteBytes(path, "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                                 "property float z\nproperty list int int visibility\nend_header\n"
                                 "0 0 0 0\n1 2 3 1 7\n4 5 6 2 1 2\n"));
    std::vector<SparsePoint> points;
    QString error;
    ASSERT_TRUE(ReadSparsePoints(path, points, error)) << qPrintable(error);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].position, (std::array<float, 3>{1, 2, 3}));
    EXPECT_EQ(points[2].images, (std::vector<int>{1, 2}));
    EXPECT_TRUE(points[0].images.empty());
}

// Writes and reads with the engine's own pair of functions; the comparisons are exact, so the text
// must carry enough digits to restore each float.
TEST(SparsePointsTest, WrittenPointsReadBack)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pkfile.ply");
    std::vector<SparsePoint> written(2);
    // The image ids are out of order on purpose: {3, 1} must not come back sorted. The next point
    // has no images, so its visibility count is 0.
    written[0] = {{0.5f, -1.25f, 3e10f}, {0, 0, 1}, {255, 0, 7}, {3, 1}};
    written[1] = {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {}};
    QString error;
    ASSERT_TRUE(WriteSparsePoints(path, written, error)) << qPrintable(error);
    std::vector<SparsePoint> read;
    ASSERT_TRUE(ReadSparsePoints(path, read, error)) << qPrintable(error);
    // Stops here on a wrong count, since the loop indexes both lists by the same i.
    ASSERT_EQ(read.size(), written.size());
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].position, written[i].position) << i;
        EXPECT_EQ(read[i].normal, written[i].normal) << i;
        EXPECT_EQ(read[i].colour, written[i].colour) << i;
        EXPECT_EQ(read[i].images, written[i].images) << i;
    }
}

} // namespace
