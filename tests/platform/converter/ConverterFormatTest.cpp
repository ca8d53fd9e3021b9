// Every interchange format converts to a package with the source's faces,
// bounds and attributes.

#include "ConverterTestSupport.h"
#include "PackageTestSupport.h"

#include <Mavix/Converter/QvmConverterUtil.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <type_traits>

// The documents layer calls the global class; the library's namespace names the same one.
static_assert(std::is_same_v<Mavix::Converter::QvmConverterUtil, ::QvmConverterUtil>);

namespace {

using namespace ConverterTest;
namespace PackageTest = Mavix::IO::PackageTest;

// eEither is for attributes whose presence in the package is not fixed for a format; no check is
// made for them.
enum class EHas { eYes, eNo, eEither };

// The suffix of fileName selects the format, and its base name must stay "model" because the test
// expects "model.qvm".
struct FormatCase {
    const char* name;
    const char* fileName;
    int parts; // what the generated model carries
    // Passed on to the mesh writer, to choose between the binary and text forms of a format.
    bool binary;
    EHas uvs;
    EHas colors;
    // False makes no demand; it does not require the package to be without textures.
    bool textures; // the package must carry textures
};

// eNo is a real check: an attribute that turns up unexpectedly fails just as a missing one does
// under eYes.
void ExpectPresence(EHas expected, bool actual, const char* what)
{
    if (expected != EHas::eEither) {
        EXPECT_EQ(actual, expected == EHas::eYes) << what;
    }
}

class ConverterFormatTest : public testing::TestWithParam<FormatCase> {};

// The generated model stays in memory as the reference: it is written in the case's format,
// converted, read back from the package and compared.
TEST_P(ConverterFormatTest, ConvertsFacesBoundsAndAttributes)
{
    const FormatCase& c = GetParam();
    QTemporaryDir folder;
    const QString source = folder.filePath(c.fileName);
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(6, c.parts);
    ASSERT_TRUE(WriteMesh(model, source, c.binary));

    QString target;
    ASSERT_TRUE(ConvertDefault(source, target)) << QvmConverterUtil::lastError();
    EXPECT_TRUE(QvmConverterUtil::lastError().empty());
    EXPECT_EQ(target, folder.filePath("model.qvm"));

    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(target, package));
    // Faces are counted rather than vertices, because a format such as STL repeats the corners for
    // each face and the vertex count may differ.
    EXPECT_EQ(package.mesh.n_faces(), model.mesh.n_faces());
    // The comparison returns an empty text on a match, so a mismatch is printed with the failure.
    // The factor is 1.0 because the coordinates are already millimetres.
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 1.0, BoundsOf(package.mesh)), "");
    ExpectPresence(c.uvs, package.hasUVs, "uvs");
    ExpectPresence(c.colors, package.hasColors, "colors");
    if (c.textures) {
        EXPECT_FALSE(package.textures.empty());
    }
    // Unit and axes are the same for all formats, so they are checked here and not listed in the
    // table.
    EXPECT_EQ(package.unit, Ostrel::Veridane::Common::UT_Millimeter);
    EXPECT_EQ(package.ucsUp, Mavix::Objects::Vector3<float>(0, 0, 1));
    EXPECT_EQ(package.ucsFront, Mavix::Objects::Vector3<float>(0, -1, 0));
    EXPECT_EQ(QString::fromStdWString(package.sourcePath), source);
}

// The parts are flags joined with |, and 0 asks for bare geometry. Rows may share a file name,
// since each test has its own temporary folder. The "model.OBJ" row shows that the case of the
// suffix does not matter.
const FormatCase kFormats[] = {
    {"obj", "model.obj", PackageTest::eUVs | PackageTest::eTextures, true, EHas::eYes, EHas::eEither, true},
    {"ply", "model.ply", PackageTest::eColors | PackageTest::eNormals, true, EHas::eNo, EHas::eYes, false},
    {"plyUVs", "model.ply", PackageTest::eColors | PackageTest::eUVs, true, EHas::eYes, EHas::eYes, false},
    {"stlBinary", "model.stl", 0, true, EHas::eNo, EHas::eNo, false},
    {"stlAscii", "model.stla", 0, false, EHas::eNo, EHas::eNo, false},
    {"stlb", "model.stlb", 0, true, EHas::eNo, EHas::eNo, false},
    {"off", "model.off", 0, false, EHas::eNo, EHas::eEither, false},
    {"fbx", "model.fbx", PackageTest::eUVs, true, EHas::eYes, EHas::eEither, false},
    {"upperCaseSuffix", "model.OBJ", PackageTest::eUVs, true, EHas::eYes, EHas::eEither, false},
};

INSTANTIATE_TEST_SUITE_P(Formats, ConverterFormatTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// The second argument is searched for textures the OBJ's own folder lacks.
TEST(ConverterTextureFolderTest, FindsTexturesInTheGivenFolder)
{
    QTemporaryDir folder;
    // The two folders are siblings, so looking in the OBJ's folder or below it would not find the
    // moved images.
    ASSERT_TRUE(QDir(folder.path()).mkdir("mesh") && QDir(folder.path()).mkdir("images"));
    const QString source = folder.filePath("mesh/model.obj");
    ASSERT_TRUE(WriteMesh(PackageTest::MakeGridModel(4, PackageTest::eUVs | PackageTest::eTextures), source));
    // Move every image away from the OBJ.
    for (const QString& image : QDir(folder.filePath("mesh")).entryList({"*.png", "*.jpg"}, QDir::Files))
        ASSERT_TRUE(QFile::rename(folder.filePath("mesh/" + image), folder.filePath("images/" + image)));

    // Left empty, so the converter picks the path and the package is read from wherever it
    // reports.
    std::wstring target;
    ASSERT_TRUE(QvmConverterUtil::createQVM(source.toStdWString(), folder.filePath("images").toStdWString(), target,
                                            Ostrel::Veridane::Common::UT_Millimeter, 1.0f, {0, 0, 1}, false))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), package));
    // The images now lie only in the folder passed as second argument, so any texture in the
    // package must have been found through it.
    EXPECT_FALSE(package.textures.empty());
}

} // namespace
