// The fraction a conversion reports: rising, in the read's share and then the
// write's, ending at 1 once the package is whole.

#include "ConverterTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <algorithm>
#include <vector>

namespace {

using namespace ConverterTest;
namespace Common = Ostrel::Veridane::Common;

// A grid of 2 x cells x cells triangles as OBJ text: enough blocks for the
// reader to count several of them.
QByteArray GridObj(int cells)
{
    QByteArray text;
    for (int y = 0; y <= cells; ++y)
        for (int x = 0; x <= cells; ++x)
            text += "v " + QByteArray::number(x) + ' ' + QByteArray::number(y) + " 0\n";
    // OBJ numbers vertices from 1, and a row holds cells + 1 of them. With 2 cells, the vertex at
    // x = 1, y = 1 is 1 * 3 + 1 + 1 = 5.
    const auto at = [cells](int x, int y) { return QByteArray::number(y * (cells + 1) + x + 1); };
    // Each cell is split along the diagonal from (x, y) to (x + 1, y + 1), and both triangles run
    // the same way round so their normals agree.
    for (int y = 0; y < cells; ++y)
        for (int x = 0; x < cells; ++x)
            text += "f " + at(x, y) + ' ' + at(x + 1, y) + ' ' + at(x + 1, y + 1) + "\nf " + at(x, y) + ' '
                    + at(x + 1, y + 1) + ' ' + at(x, y + 1) + '\n';
    return text;
}

// `suffix` picks both the source's file name and the way it is produced; `cells` sets the grid's
// size, with two triangles per cell.
struct ProgressCase {
    const char* name;
    const char* suffix;
    int cells;
    bool readerCounts; // the reader reports within its share
};

class ConverterProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ConverterProgressTest, RisesThroughReadAndWriteAndEndsAtOne)
{
    const ProgressCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString source = QDir(folder.path()).filePath(QStringLiteral("grid.") + c.suffix);
    // The grid exists as OBJ text only, so other formats are made by a detour: convert the OBJ to
    // a package, read that into a model and write the model out under the wanted suffix.
    if (QByteArray(c.suffix) == "obj") {
        ASSERT_TRUE(WriteText(source, GridObj(c.cells)));
    } else {
        Mavix::IO::ModelData model;
        ASSERT_TRUE(WriteText(QDir(folder.path()).filePath("grid.obj"), GridObj(c.cells)));
        // The detour's package has its own name, so the measured conversion still finds no
        // grid.qvm in the folder.
        QString objTarget = QDir(folder.path()).filePath("unused.qvm");
        ASSERT_TRUE(ConvertDefault(QDir(folder.path()).filePath("grid.obj"), objTarget));
        ASSERT_TRUE(ReadPackage(objTarget, model));
        ASSERT_TRUE(WriteMesh(model, source));
    }
    std::vector<float> reported;
    std::wstring target = QDir(folder.path()).filePath("grid.qvm").toStdWString();
    // Only this call gets a callback, so reports from the detour cannot mix with those being
    // checked.
    ASSERT_TRUE(QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Millimeter, 1.0f, {0, 0, 1},
                                            false, [&reported](float fraction) { reported.push_back(fraction); }));

    ASSERT_GE(reported.size(), 3u);
    // Equal neighbours pass: a fraction may be repeated, but it must not fall back.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_GE(reported.front(), 0.0f);
    EXPECT_FLOAT_EQ(reported.back(), 1.0f);
    // Both ends are excluded, so the closing 1.0 does not count as progress of the write, and a
    // report of exactly 0.6 counts for neither share.
    const auto within = [&](float low, float high) {
        return std::count_if(reported.begin(), reported.end(), [=](float f) { return f > low && f < high; });
    };
    EXPECT_GE(within(0.6f, 1.0f), 1) << "the write reported nothing";
    if (c.readerCounts) {
        EXPECT_GE(within(0.0f, 0.6f), 2) << "the read reported nothing";
    }
}

// The OBJ grid has 301 * 301 = 90601 vertices and 180000 triangles, which gives the reader room
// for several reports. The other two have 20000 triangles and are not required to report while
// reading.
INSTANTIATE_TEST_SUITE_P(Formats, ConverterProgressTest,
                         ::testing::Values(ProgressCase{"Obj", "obj", 300, true},
                                           ProgressCase{"Ply", "ply", 100, false},
                                           ProgressCase{"Stl", "stl", 100, false}),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) {
                             return std::string(info.param.name);
                         });

// A failed conversion never claims to be done.
TEST(ConverterProgressFailureTest, AFailedConversionNeverReportsOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString source = QDir(folder.path()).filePath("broken.obj");
    // The face refers to vertices 2 and 3 although only one is defined, so the source cannot be
    // converted.
    ASSERT_TRUE(WriteText(source, "v 0 0 0\nf 1 2 3\n"));
    std::vector<float> reported;
    std::wstring target = QDir(folder.path()).filePath("broken.qvm").toStdWString();
    EXPECT_FALSE(QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Millimeter, 1.0f, {0, 0, 1},
                                             false, [&reported](float fraction) { reported.push_back(fraction); }));
    // An empty list passes as well: a conversion may fail before it reports anything.
    EXPECT_TRUE(std::none_of(reported.begin(), reported.end(), [](float f) { return f >= 1.0f; }));
}

} // namespace
