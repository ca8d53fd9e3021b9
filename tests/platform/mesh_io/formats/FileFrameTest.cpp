// Which way is up in a PLY or OBJ file: the frame the writers state, the
// formats' Y-up convention where a file states none.

#include "FormatsTestSupport.h"

#include <gtest/gtest.h>

using namespace Mavix::IO;
using namespace Mavix::IO::FormatsTest;
using Vec = Mavix::Objects::Vector3<float>;

namespace {

// The convention itself, Y up and facing +Z. Both must stand above kWritten and kTexts, which copy
// them while they are being initialised.
const Vec kYUp(0, 1, 0), kYUpFront(0, 0, 1);

// The stated flag is checked beside the vectors because a file may state exactly the conventional
// frame: plyAsciiYUpModel and plyWithoutStatement expect equal vectors and differ only in this
// flag.
void expectFrame(const Formats::FileFrame& frame, const Vec& up, const Vec& front, bool stated)
{
    EXPECT_EQ(frame.up, up);
    EXPECT_EQ(frame.front, front);
    EXPECT_EQ(frame.stated, stated);
}

struct WrittenCase {
    const char* name;
    const char* fileName;
    bool binary;
    bool yUp;
    Vec ucsUp, ucsFront;
    Vec up, front; // what the file then states
};

class WrittenFrameTest : public testing::TestWithParam<WrittenCase> {};

// A file reads back in the frame it was written in, turned with the geometry.
TEST_P(WrittenFrameTest, StatesTheModelsFrameInTheFilesCoordinates)
{
    const WrittenCase& c = GetParam();
    QTemporaryDir dir;
    ModelData model = makeGridModel(eWithNormals);
    model.ucsUp = c.ucsUp;
    model.ucsFront = c.ucsFront;
    Formats::WriteOptions options;
    options.binary = c.binary;
    options.yUp = c.yUp;
    const std::wstring path = tempPath(dir, c.fileName);
    std::string error;
    ASSERT_TRUE(Formats::writeMesh(model, path, options, error)) << error;

    Formats::FileFrame frame;
    std::string problem;
    ASSERT_TRUE(Formats::readFileFrame(path, frame, problem));
    EXPECT_EQ(problem, "");
    expectFrame(frame, c.up, c.front, true);
    // The statement is a comment: the mesh reads as before.
    ModelData read;
    ASSERT_TRUE(Formats::readMesh(path, read, {}, error)) << error;
    EXPECT_EQ(read.mesh.n_faces(), model.mesh.n_faces());
}

// Turning to Y up maps (x, y, z) to (x, z, -y): up (0, 0, 1) becomes (0, 1, 0) and front (0, -1,
// 0) becomes (0, 0, 1), so both turned rows expect the convention's vectors, but stated. The rows
// with yUp false expect what the model holds. OBJ is a text format, so the binary flag in its rows
// has no bearing on the expected frame.
const WrittenCase kWritten[] = {
    {"plyBinaryZUp", "m.ply", true, false, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}},
    {"plyAsciiYUpModel", "m.ply", false, false, kYUp, kYUpFront, kYUp, kYUpFront},
    {"plyTurnedToYUp", "m.ply", true, true, {0, 0, 1}, {0, -1, 0}, kYUp, kYUpFront},
    {"objZUp", "m.obj", true, false, {0, 0, 1}, {0, -1, 0}, {0, 0, 1}, {0, -1, 0}},
    {"objTurnedToYUp", "m.obj", true, true, {0, 0, 1}, {0, -1, 0}, kYUp, kYUpFront},
    {"objXUpModel", "m.obj", true, false, {1, 0, 0}, {0, 0, -1}, {1, 0, 0}, {0, 0, -1}},
};

INSTANTIATE_TEST_SUITE_P(Files, WrittenFrameTest, testing::ValuesIn(kWritten),
                         [](const testing::TestParamInfo<WrittenCase>& info) { return info.param.name; });

struct TextCase {
    const char* name;
    const char* fileName;
    const char* text;
    bool stated;
    Vec up, front;
    const char* problem; // words the reason holds, or empty for none
};

class TextFrameTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextFrameTest, ReadsTheStatementOrFallsBackToTheConvention)
{
    const TextCase& c = GetParam();
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, c.fileName);
    ASSERT_TRUE(writeBytes(path, c.text));
    Formats::FileFrame frame;
    std::string problem;
    // True even where the statement is unusable: the caller then gets the convention, with the
    // reason in problem.
    ASSERT_TRUE(Formats::readFileFrame(path, frame, problem));
    expectFrame(frame, c.up, c.front, c.stated);
    // Without an expected reason the text must be exactly empty, so a fallback that complains
    // about a plain file fails here.
    if (*c.problem == 0)
        EXPECT_EQ(problem, "");
    else
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
}

// Macros, so that the compiler joins them with the literals beside them. PLY_BODY closes the
// header, which puts what follows it outside; with 0 vertices no data need follow.
#define PLY_HEAD "ply\nformat ascii 1.0\n"
#define PLY_BODY "element vertex 0\nproperty float x\nproperty float y\nproperty float z\nend_header\n"

// Only directions matter, not lengths: 0 0 2 and 0 -3 0 come back as (0, 0, 1) and (0, -1, 0). The
// front need not be exactly parallel to up to be refused: 0 0.1 1 leans about 5.7 degrees from 0 0
// 1 and gives no frame. One bad axis spoils the pair, so a usable front_axis beside a bad up_axis
// is dropped too. A statement in the wrong place is no error, and those rows expect an empty
// problem.
const TextCase kTexts[] = {
    {"plyWithoutStatement", "a.ply", PLY_HEAD "comment made elsewhere\n" PLY_BODY, false, kYUp, kYUpFront, ""},
    {"objWithoutStatement", "a.obj", "# made elsewhere\nv 0 0 0\n", false, kYUp, kYUpFront, ""},
    {"plyStatedAndNormalised",
     "a.ply",
     PLY_HEAD "comment up_axis 0 0 2\r\ncomment front_axis 0 -3 0\r\n" PLY_BODY,
     true,
     {0, 0, 1},
     {0, -1, 0},
     ""},
    {"objStatedAfterBlankLines",
     "a.obj",
     "\n# up_axis 0 0 1\n\n#front_axis 0 -1 0\nv 0 0 0\n",
     true,
     {0, 0, 1},
     {0, -1, 0},
     ""},
    // Only the leading comments count, and only the header's.
    {"objStatementAfterTheGeometry", "a.obj", "v 0 0 0\n# up_axis 0 0 1\n# front_axis 0 -1 0\n", false, kYUp, kYUpFront,
     ""},
    {"plyStatementAfterTheHeader", "a.ply", PLY_HEAD PLY_BODY "comment up_axis 0 0 1\ncomment front_axis 0 -1 0\n",
     false, kYUp, kYUpFront, ""},
    {"notAPly", "a.ply", "comment up_axis 0 0 1\ncomment front_axis 0 -1 0\n", false, kYUp, kYUpFront, ""},
    {"notFinite", "a.ply", PLY_HEAD "comment up_axis 0 nan 1\ncomment front_axis 0 -1 0\n" PLY_BODY, false, kYUp,
     kYUpFront, "no frame"},
    {"infinite", "a.obj", "# up_axis 0 0 inf\n# front_axis 0 -1 0\n", false, kYUp, kYUpFront, "no frame"},
    {"twoNumbers", "a.obj", "# up_axis 0 1\n# front_axis 0 -1 0\n", false, kYUp, kYUpFront, "three numbers"},
    {"fourNumbers", "a.obj", "# up_axis 0 0 1 0\n# front_axis 0 -1 0\n", false, kYUp, kYUpFront, "three numbers"},
    {"zeroUp", "a.obj", "# up_axis 0 0 0\n# front_axis 0 -1 0\n", false, kYUp, kYUpFront, "no frame"},
    {"frontAlongUp", "a.obj", "# up_axis 0 0 1\n# front_axis 0 0.1 1\n", false, kYUp, kYUpFront, "no frame"},
    {"upWithoutFront", "a.ply", PLY_HEAD "comment up_axis 0 0 1\n" PLY_BODY, false, kYUp, kYUpFront, "no frame"},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextFrameTest, testing::ValuesIn(kTexts),
                         [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// The scanned bunny is a PLY and an OBJ written Y up, with no statement.
TEST(FileFrameTest, TheBunnyIsTakenYUp)
{
    for (const char* name : {"bunny.ply", "bunny.obj"}) {
        Formats::FileFrame frame;
        std::string problem;
        const std::string path = std::string(KVL_TEST_DATA_DIR) + "/meshes/" + name;
        ASSERT_TRUE(Formats::readFileFrame(QString::fromStdString(path).toStdWString(), frame, problem)) << name;
        expectFrame(frame, kYUp, kYUpFront, false);
        EXPECT_EQ(problem, "");
    }
}

TEST(FileFrameTest, OtherFormatsAndMissingFilesGiveNoFrame)
{
    QTemporaryDir dir;
    std::string error;
    const std::wstring stl = tempPath(dir, "m.stl");
    // A real STL is written first, so the refusal comes from the format and not from a missing
    // file.
    ASSERT_TRUE(Formats::writeMesh(makeGridModel(0), stl, {}, error)) << error;
    Formats::FileFrame frame;
    std::string problem;
    EXPECT_FALSE(Formats::readFileFrame(stl, frame, problem));
    // Checked before the next call fills problem: an unsupported format is silent, a file that
    // cannot be opened gives a reason.
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(Formats::readFileFrame(tempPath(dir, "missing.ply"), frame, problem));
    EXPECT_NE(problem.find("cannot open"), std::string::npos) << problem;
}

// A head of comments longer than what is read leaves the convention, and a
// line cut off at the end of what is read is not taken for a statement.
TEST(FileFrameTest, ReadsOnlyTheFirstPartOfAFile)
{
    QTemporaryDir dir;
    const std::wstring path = tempPath(dir, "long.obj");
    std::string text;
    while (text.size() < 64 * 1024 - 10)
        text += "# filler\n";
    // Leaves 65526 bytes of filler. The newline added next ends the trimmed line, and the 9
    // characters "# up_axis" bring the text to exactly 65536 bytes, so the first 64 KiB stop after
    // the keyword and before its numbers.
    text.resize(64 * 1024 - 10);
    text += "\n# up_axis 0 0 1\n# front_axis 0 -1 0\nv 0 0 0\n";
    ASSERT_TRUE(writeBytes(path, text));
    Formats::FileFrame frame;
    std::string problem;
    ASSERT_TRUE(Formats::readFileFrame(path, frame, problem));
    expectFrame(frame, kYUp, kYUpFront, false);
    // A cut line taken for a statement would show up here as a complaint about its missing
    // numbers.
    EXPECT_EQ(problem, "");
}

} // namespace
