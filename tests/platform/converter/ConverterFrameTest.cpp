// Unit, scale and up axis: the package stores millimetres, shows the unit and
// records the up axis without rotating the geometry.

#include "ConverterTestSupport.h"
#include "PackageTestSupport.h"

#include <Mavix/IO/Formats.h>
#include <Ostrel/Veridane/Common/QVUnitService.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QvmConverterUtil.h>

namespace {

using namespace ConverterTest;
namespace PackageTest = Mavix::IO::PackageTest;
namespace Common = Ostrel::Veridane::Common;
using Vec = Mavix::Objects::Vector3<float>;

struct FrameCase {
    const char* name;
    const char* fileName;
    Common::UnitType unit;
    float scale;
    Vec up;
    bool keepSourceFrame;
    double factor; // expected millimetres per source coordinate
    Common::UnitType displayUnit;
    Vec ucsUp;
    Vec ucsFront;
};

void ExpectNear(const Vec& actual, const Vec& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class ConverterFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(ConverterFrameTest, ScalesToMillimetresAndSetsTheFrame)
{
    const FrameCase& c = GetParam();
    QTemporaryDir folder;
    const QString source = folder.filePath(c.fileName);
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(5, PackageTest::eUVs);
    ASSERT_TRUE(WriteMesh(model, source));

    std::wstring target;
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", target, c.unit, c.scale, c.up, c.keepSourceFrame))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), package));
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), c.factor, BoundsOf(package.mesh)), "");
    EXPECT_EQ(package.unit, c.displayUnit);
    ExpectNear(package.ucsUp, c.ucsUp);
    ExpectNear(package.ucsFront, c.ucsFront);
}

const FrameCase kFrames[] = {
    {"millimetres",
     "m.obj",
     Common::UT_Millimeter,
     1.0f,
     {0, 0, 1},
     false,
     1.0,
     Common::UT_Millimeter,
     {0, 0, 1},
     {0, -1, 0}},
    {"centimetres",
     "m.obj",
     Common::UT_Centimeter,
     1.0f,
     {0, 0, 1},
     false,
     10.0,
     Common::UT_Centimeter,
     {0, 0, 1},
     {0, -1, 0}},
    {"inchesScaled", "m.obj", Common::UT_Inch, 2.0f, {0, 0, 1}, false, 50.8, Common::UT_Inch, {0, 0, 1}, {0, -1, 0}},
    {"metresYUp", "m.ply", Common::UT_Meter, 0.5f, {0, 1, 0}, false, 500.0, Common::UT_Meter, {0, 1, 0}, {0, 0, 1}},
    {"upNormalised",
     "m.stl",
     Common::UT_Millimeter,
     1.0f,
     {0, 0, 5},
     false,
     1.0,
     Common::UT_Millimeter,
     {0, 0, 1},
     {0, -1, 0}},
    {"feetXUp", "m.obj", Common::UT_Foot, 1.0f, {1, 0, 0}, false, 304.8, Common::UT_Foot, {1, 0, 0}, {0, 0, -1}},
    {"micrometresDown",
     "m.obj",
     Common::UT_Micrometer,
     1000.0f,
     {0, 0, -1},
     false,
     1.0,
     Common::UT_Micrometer,
     {0, 0, -1},
     {0, 1, 0}},
    // A format that states no frame of its own keeps the arguments.
    {"keepWithoutSourceFrame",
     "m.stl",
     Common::UT_Centimeter,
     1.0f,
     {0, 0, 1},
     true,
     10.0,
     Common::UT_Centimeter,
     {0, 0, 1},
     {0, -1, 0}},
    // The PLY and OBJ files written here state the model's frame (Z up), which
    // wins over the argument only when kept.
    {"keepStatedPly",
     "m.ply",
     Common::UT_Millimeter,
     1.0f,
     {1, 0, 0},
     true,
     1.0,
     Common::UT_Millimeter,
     {0, 0, 1},
     {0, -1, 0}},
    {"keepStatedObj", "m.obj", Common::UT_Inch, 1.0f, {1, 0, 0}, true, 25.4, Common::UT_Inch, {0, 0, 1}, {0, -1, 0}},
};

INSTANTIATE_TEST_SUITE_P(Frames, ConverterFrameTest, testing::ValuesIn(kFrames),
                         [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// A scan written Y up with nothing said about it (the bunny, as PLY and OBJ)
// gets a Y-up UCS with its front at +Z when its frame is kept; the geometry
// stays as it was. Without keeping, the caller's up wins.
TEST(ConverterYUpScanTest, KeptFrameOfAnUnstatedPlyOrObjIsYUp)
{
    for (const char* name : {"bunny.ply", "bunny.obj"}) {
        SCOPED_TRACE(name);
        QTemporaryDir folder;
        const QString source = folder.filePath(name);
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/") + name, source));
        std::wstring kept = folder.filePath("kept.qvm").toStdWString();
        std::wstring given = folder.filePath("given.qvm").toStdWString();
        ASSERT_TRUE(
            QvmConverterUtil::createQVM(source.toStdWString(), L"", kept, Common::UT_Millimeter, 1.0f, {0, 0, 1}, true))
            << QvmConverterUtil::lastError();
        ASSERT_TRUE(QvmConverterUtil::createQVM(source.toStdWString(), L"", given, Common::UT_Millimeter, 1.0f,
                                                {0, 0, 1}, false))
            << QvmConverterUtil::lastError();
        Mavix::IO::ModelData keptPackage, givenPackage;
        ASSERT_TRUE(ReadPackage(QString::fromStdWString(kept), keptPackage));
        ASSERT_TRUE(ReadPackage(QString::fromStdWString(given), givenPackage));
        ExpectNear(keptPackage.ucsUp, {0, 1, 0});
        ExpectNear(keptPackage.ucsFront, {0, 0, 1});
        ExpectNear(givenPackage.ucsUp, {0, 0, 1});
        ExpectNear(givenPackage.ucsFront, {0, -1, 0});
        EXPECT_EQ(CompareScaledBounds(BoundsOf(givenPackage.mesh), 1.0, BoundsOf(keptPackage.mesh)), "");
        // The scan stands on its feet along +Y: taller along Y than deep along Z.
        const Bounds bounds = BoundsOf(keptPackage.mesh);
        EXPECT_GT(bounds.max[1] - bounds.min[1], bounds.max[2] - bounds.min[2]);
    }
}

// An FBX states its unit (centimetres per file unit) and up axis; kept only on request.
TEST(ConverterFbxFrameTest, KeepSourceFrameTrustsTheFileSettings)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("m.fbx");
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(5, PackageTest::eUVs);
    ASSERT_TRUE(WriteMesh(model, source));

    std::wstring ignoring, keeping = folder.filePath("kept.qvm").toStdWString();
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", ignoring, Common::UT_Inch, 1.0f, {0, 0, 1}, false));
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", keeping, Common::UT_Inch, 1.0f, {0, 0, 1}, true));
    Mavix::IO::ModelData ignored, kept;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(ignoring), ignored));
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(keeping), kept));
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 25.4, BoundsOf(ignored.mesh)), "");
    EXPECT_EQ(ignored.unit, Common::UT_Inch);
    // The files written here state the millimetres they hold (a tenth of a
    // centimetre per unit) and the Z up of their geometry.
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 1.0, BoundsOf(kept.mesh)), "");
    EXPECT_EQ(kept.unit, Common::UT_Millimeter);
    ExpectNear(kept.ucsUp, {0, 0, 1});
    EXPECT_NEAR(kept.ucsFront.dot(kept.ucsUp), 0.0f, 1e-6f);
}

// A model standing along +Y in the coordinates it holds (a Y-up scan
// exported in world coordinates) is stated Y up, facing +Z, as its OBJ and
// PLY say: kept, it opens standing.
TEST(ConverterFbxFrameTest, AnFbxStatesTheUpItsGeometryHas)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("standing.fbx");
    Mavix::IO::ModelData model = PackageTest::MakeGridModel(5, PackageTest::eUVs);
    model.ucsUp = {0, 1, 0};
    model.ucsFront = {0, 0, 1};
    ASSERT_TRUE(WriteMesh(model, source));
    std::wstring keeping = folder.filePath("kept.qvm").toStdWString();
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", keeping, Common::UT_Millimeter, 1.0f, {0, 0, 1}, true))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData kept;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(keeping), kept));
    ExpectNear(kept.ucsUp, {0, 1, 0});
    ExpectNear(kept.ucsFront, {0, 0, 1});
}

struct StatedUnitCase {
    const char* name;
    const char* fileName;
    Common::UnitType unit;     // the model's, asked of the writer
    Common::UnitType fileUnit; // what the file's numbers are in
};

class ConverterStatedUnitTest : public testing::TestWithParam<StatedUnitCase> {};

// A file written for a model in a unit holds its numbers in that unit and
// states it (an FBX in its unit scale); kept, the statement wins
// over the unit asked for, and the package is the model's size in
// millimetres, shown in the file's unit.
TEST_P(ConverterStatedUnitTest, AKeptStatementGivesTheModelsSizeAndUnit)
{
    const StatedUnitCase& c = GetParam();
    QTemporaryDir folder;
    const QString source = folder.filePath(c.fileName);
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(5, PackageTest::eUVs);
    Mavix::IO::Formats::WriteOptions options;
    options.unit = c.unit;
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::writeMesh(model, source.toStdWString(), options, error)) << error;

    std::wstring kept = folder.filePath("kept.qvm").toStdWString();
    std::wstring asked = folder.filePath("asked.qvm").toStdWString();
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", kept, Common::UT_Centimeter, 1.0f, {0, 0, 1}, true))
        << QvmConverterUtil::lastError();
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", asked, Common::UT_Centimeter, 1.0f, {0, 0, 1}, false))
        << QvmConverterUtil::lastError();
    Mavix::IO::ModelData keptPackage, askedPackage;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(kept), keptPackage));
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(asked), askedPackage));
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 1.0, BoundsOf(keptPackage.mesh)), "");
    EXPECT_EQ(keptPackage.unit, c.fileUnit);
    // Not kept, the file's numbers are taken in the unit asked for.
    const double perUnit = Common::QVUnitService::convertUnits(1.0, c.fileUnit, Common::UT_Millimeter, 1);
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 10.0 / perUnit, BoundsOf(askedPackage.mesh)), "");
    EXPECT_EQ(askedPackage.unit, Common::UT_Centimeter);
}

const StatedUnitCase kStatedUnits[] = {
    {"objInches", "m.obj", Common::UT_Inch, Common::UT_Inch},
    {"plyInches", "m.ply", Common::UT_Inch, Common::UT_Inch},
    {"stlInches", "m.stl", Common::UT_Inch, Common::UT_Inch},
    {"offInches", "m.off", Common::UT_Inch, Common::UT_Inch},
    {"objMetres", "m.obj", Common::UT_Meter, Common::UT_Meter},
    {"stlMicrometres", "m.stl", Common::UT_Micrometer, Common::UT_Micrometer},
    {"fbxInches", "m.fbx", Common::UT_Inch, Common::UT_Inch},
    {"fbxMetres", "m.fbx", Common::UT_Meter, Common::UT_Meter},
    {"fbxMillimetres", "m.fbx", Common::UT_Millimeter, Common::UT_Millimeter},
};

INSTANTIATE_TEST_SUITE_P(Units, ConverterStatedUnitTest, testing::ValuesIn(kStatedUnits),
                         [](const testing::TestParamInfo<StatedUnitCase>& info) { return info.param.name; });

// A statement that names no unit is set aside with a warning: the unit asked for is used.
TEST(ConverterStatedUnitTest, AnUnknownUnitIsNotUsed)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("m.obj");
    const Mavix::IO::ModelData model = PackageTest::MakeGridModel(5, PackageTest::eUVs);
    ASSERT_TRUE(WriteMesh(model, source));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = "# length_unit parsecs\n" + file.readAll();
    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
    file.close();
    Common::UnitType unit = Common::UT_Unknown;
    std::string problem;
    EXPECT_FALSE(Mavix::IO::Formats::readFileUnit(source.toStdWString(), unit, problem));
    EXPECT_NE(problem.find("parsecs"), std::string::npos) << problem;
    std::wstring target;
    ASSERT_TRUE(
        QvmConverterUtil::createQVM(source.toStdWString(), L"", target, Common::UT_Centimeter, 1.0f, {0, 0, 1}, true));
    Mavix::IO::ModelData package;
    ASSERT_TRUE(ReadPackage(QString::fromStdWString(target), package));
    EXPECT_EQ(CompareScaledBounds(BoundsOf(model.mesh), 10.0, BoundsOf(package.mesh)), "");
    EXPECT_EQ(package.unit, Common::UT_Centimeter);
}

} // namespace
