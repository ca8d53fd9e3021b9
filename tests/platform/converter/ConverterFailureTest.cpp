// Every refused conversion returns false, says why, and writes nothing.

#include "ConverterTestSupport.h"
#include "KernelTestLog.h"
#include "PackageTestSupport.h"

#include <Mavix/Converter/ScanProject.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>
#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace {

using namespace ConverterTest;
namespace PackageTest = Mavix::IO::PackageTest;
namespace Common = Ostrel::Veridane::Common;
using Vec = Mavix::Objects::Vector3<float>;

// Prepares the source in the folder and returns its path.
using MakeSource = std::function<QString(const QDir& folder)>;

// An empty return means the file could not be written. The parameterised test asserts on that
// before converting, so a failed setup is not mistaken for a refused conversion. The other source
// builders keep the same convention.
QString TextFile(const QDir& folder, const char* name, const QByteArray& text)
{
    const QString path = folder.filePath(name);
    return WriteText(path, text) ? path : QString();
}

// Serves the cases where the arguments are at fault: the mesh itself must be convertible, or a bad
// scale or up vector would not be the reason for the refusal.
QString GoodObj(const QDir& folder)
{
    const QString path = folder.filePath("good.obj");
    return WriteMesh(PackageTest::MakeGridModel(3, 0), path) ? path : QString();
}

QString NewerPackage(const QDir& folder)
{
    const QString path = folder.filePath("newer.qvm");
    // A complete package is written first and then altered, so the raised version is what sets it
    // apart from one that converts.
    if (!WriteMesh(PackageTest::MakeGridModel(3, 0), path))
        return {};
    // Only the manifest entry is replaced; the mesh and the other entries stay as written.
    PackageTest::RewritePackage(path, [](PackageTest::ZipContent& zip) {
        QJsonObject manifest = QJsonDocument::fromJson(zip.data["manifest.json"]).object();
        manifest["minReaderVersion"] = "3.0";
        zip.data["manifest.json"] = QJsonDocument(manifest).toJson();
    });
    return path;
}

// A 1.x package whose every face repeats a corner.
QString LegacyPackageWithoutValidFaces(const QDir& folder)
{
    PackageTest::ZipContent content;
    content.names = {"manifest.xml", "mesh.ply"};
    content.data["manifest.xml"] = "<?xml version=\"1.0\"?>\n<qvm version=\"1.0\">\n  <unit>19</unit>\n</qvm>\n";
    // The three vertices form a proper triangle, but the face line "3 0 0 1" reads as three
    // corners with indices 0, 0 and 1. Corner 0 appears twice, so the only face has no area and
    // nothing is left to convert.
    content.data["mesh.ply"] = "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
                               "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
                               "0 0 0\n1 0 0\n0 1 0\n3 0 0 1\n";
    const QString path = folder.filePath("faceless.qvm");
    return PackageTest::WriteZip(path, content) ? path : QString();
}

QString EmptyScanProject(const QDir& folder)
{
    const QString path = folder.filePath("empty.qvp");
    std::string error;
    // Writing a project with no content has to succeed here; it is the later conversion that must
    // refuse it.
    return Mavix::Converter::ScanProject::write({}, path.toStdWString(), error) ? path : QString();
}

// A binary STL is an 80-byte header, a 4-byte face count and 50 bytes per face. This one announces
// 1000 faces, which needs 50084 bytes, but holds three, so it ends after 80 + 4 + 150 = 234.
QByteArray TruncatedBinaryStl()
{
    // Spaces keep the header from starting with "solid", the word that opens an ASCII STL.
    QByteArray stl(80, ' ');
    const uint32_t faces = 1000;
    stl.append(reinterpret_cast<const char*>(&faces), 4);
    stl.append(QByteArray(50 * 3, '\0'));
    return stl;
}

// The rows are positional, so the defaults let a case with a bad file stop after its source. A
// case that changes only the up vector still has to spell out the scale before it.
struct FailureCase {
    const char* name;
    MakeSource source;
    float scale = 1.0f;
    Vec up{0, 0, 1};
};

class ConverterFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ConverterFailureTest, ReturnsFalseWithAReasonAndWritesNothing)
{
    const FailureCase& c = GetParam();
    ASSERT_TRUE(KernelTestLog::Configure());
    QTemporaryDir folder;
    const QString source = c.source(QDir(folder.path()));
    // The missing-file case passes this check too, because it returns a path that it never
    // creates.
    ASSERT_FALSE(source.isEmpty());
    // Taken after the source is made, so the source's own files count as present. The comparison
    // below then catches a leftover partial output as well as a source that has vanished.
    const auto before = PackageTest::FolderEntries(folder.path());

    // Not const, because the converter takes the target by reference and can fill it in.
    std::wstring target = folder.filePath("out.qvm").toStdWString();
    EXPECT_FALSE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Millimeter, c.scale, c.up, false));
    EXPECT_FALSE(QvmConverterUtil::lastError().empty());
    EXPECT_EQ(PackageTest::FolderEntries(folder.path()), before);
    EXPECT_TRUE(KernelTestLog::Read().contains("[converter] conversion failed"));
}

// Each row should have one reason to be refused. The junk OBJ passes its length explicitly, since
// its first byte is zero and would otherwise end the text. The scale 3e38 is still a finite float,
// below the limit of about 3.4e38, so it is the multiplied coordinates that overflow: 2 times it
// is already infinite.
const FailureCase kFailures[] = {
    {"missingFile", [](const QDir& f) { return f.filePath("missing.obj"); }},
    {"folderAsSource",
     [](const QDir& f) {
         // The folder gets a supported suffix, so the suffix cannot be what causes the refusal.
         f.mkdir("folder.obj");
         return f.filePath("folder.obj");
     }},
    {"unknownSuffix", [](const QDir& f) { return TextFile(f, "model.xyz", "v 0 0 0\n"); }},
    {"noSuffix", [](const QDir& f) { return TextFile(f, "model", "v 0 0 0\n"); }},
    {"objIndexOutOfRange", [](const QDir& f) { return TextFile(f, "bad.obj", "v 0 0 0\nv 1 0 0\nf 1 2 7\n"); }},
    {"objBinaryJunk",
     [](const QDir& f) { return TextFile(f, "junk.obj", QByteArray("\x00\xff\x13\x37garbage\x01", 13)); }},
    {"objWithoutFaces", [](const QDir& f) { return TextFile(f, "empty.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"); }},
    {"emptyFile", [](const QDir& f) { return TextFile(f, "empty.ply", ""); }},
    {"truncatedStl", [](const QDir& f) { return TextFile(f, "cut.stlb", TruncatedBinaryStl()); }},
    {"packageNotAZip", [](const QDir& f) { return TextFile(f, "junk.qvm", "not a package"); }},
    {"packageTooNew", NewerPackage},
    {"legacyPackageWithoutValidFaces", LegacyPackageWithoutValidFaces},
    {"scanProjectNotAZip", [](const QDir& f) { return TextFile(f, "junk.qvp", "not a project"); }},
    {"scanProjectWithoutContent", EmptyScanProject},
    {"zeroScale", GoodObj, 0.0f},
    {"negativeScale", GoodObj, -1.0f},
    {"nanScale", GoodObj, std::numeric_limits<float>::quiet_NaN()},
    {"zeroUp", GoodObj, 1.0f, Vec(0, 0, 0)},
    {"scaleOverflowsTheCoordinates", GoodObj, 3e38f},
    {"objNanCoordinate",
     [](const QDir& f) { return TextFile(f, "nan.obj", "v nan 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"); }},
    {"stlInfiniteCoordinate",
     [](const QDir& f) {
         // The facet is well formed apart from the infinite x of its second vertex.
         return TextFile(f, "inf.stla",
                         "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex inf 0 0\n"
                         "vertex 0 1 0\nendloop\nendfacet\nendsolid s\n");
     }},
};

// The row names become test names, so they must be unique and use only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Failures, ConverterFailureTest, testing::ValuesIn(kFailures),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(ConverterTargetTest, UnwritableTargetFailsAndKeepsTheSource)
{
    QTemporaryDir folder;
    const QString source = GoodObj(QDir(folder.path()));
    ASSERT_TRUE(WriteText(folder.filePath("plain-file"), "x"));
    // A path below a regular file cannot be created, not even by root.
    std::wstring target = folder.filePath("plain-file/out.qvm").toStdWString();
    EXPECT_FALSE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Millimeter, 1.0f, {0, 0, 1}, false));
    // The text is checked to tell a failure at writing from one at reading the source, which would
    // also return false.
    EXPECT_NE(QvmConverterUtil::lastError().find("cannot write"), std::string::npos) << QvmConverterUtil::lastError();
    // The list is compared in order, so a new file in this folder must be added at its sorted
    // place.
    EXPECT_EQ(PackageTest::FolderEntries(folder.path()), (std::vector<std::string>{"good.obj", "plain-file"}));
}

// Only the last suffix is replaced: "scan.part.ply" becomes "scan.part.qvm", not "scan.qvm". The
// caller learns the chosen path through the target argument.
TEST(ConverterTargetTest, EmptyTargetIsFilledInNextToTheSource)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("scan.part.ply");
    ASSERT_TRUE(WriteMesh(PackageTest::MakeGridModel(3, PackageTest::eColors), source));
    std::wstring target;
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Millimeter, 1.0f, {0, 0, 1}, false));
    EXPECT_EQ(QString::fromStdWString(target), folder.filePath("scan.part.qvm"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath("scan.part.qvm")));
}

TEST(ConverterLastErrorTest, IsKeptPerThreadAndClearedBySuccess)
{
    QTemporaryDir folder;
    std::wstring target;
    ASSERT_FALSE(QvmConverterUtil::createQVM(folder.filePath("missing.obj").toStdWString(), L"", target,
                                             Common::UT_Millimeter, 1.0f, {0, 0, 1}, false));
    // A copy, so it can be compared after the other thread has run its own conversion.
    const std::string mine = QvmConverterUtil::lastError();
    ASSERT_FALSE(mine.empty());

    std::string otherBefore, otherAfter;
    const QString source = GoodObj(QDir(folder.path()));
    std::thread other([&] {
        // Read before this thread converts anything: the failure on the main thread must not show
        // up here.
        otherBefore = QvmConverterUtil::lastError();
        std::wstring otherTarget;
        // The result needs no check of its own, as a failure would leave a reason in otherAfter.
        QvmConverterUtil::createQVM(source.toStdWString(), L"", otherTarget, Common::UT_Millimeter, 1.0f, {0, 0, 1},
                                    false);
        otherAfter = QvmConverterUtil::lastError();
    });
    // The strings are written by the other thread, so they may be read only after the join.
    other.join();
    EXPECT_TRUE(otherBefore.empty());
    EXPECT_TRUE(otherAfter.empty());
    EXPECT_EQ(QvmConverterUtil::lastError(), mine);
}

} // namespace
