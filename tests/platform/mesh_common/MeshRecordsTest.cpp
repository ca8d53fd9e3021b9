/*
 * Checks three small record types: file versions judged against the reader, survey points with two
 * coordinates, and border loops that know whether they have been filled. The version rows treat
 * the reader as 2.0 and test the four verdicts and the text together.
 */
#include <Mavix/Objects/QvmBorderInfo.h>
#include <Mavix/Objects/QvmFileVersion.h>
#include <Mavix/Objects/SurveyPoint.h>

#include <gtest/gtest.h>

using Mavix::Objects::QvmBorderInfo;
using Mavix::Objects::QvmFileVersion;
using Mavix::Objects::SurveyPoint;
using Mavix::Objects::Vector3;

namespace {

struct VersionCase {
    const char* name;
    // The first two numbers are the file's own version, which toString prints; the last two are
    // the reader version the file asks for.
    QvmFileVersion version;
    // In a valid row exactly one of supported, migration and newer is true; in an invalid row none
    // is.
    bool valid, supported, migration, newer;
    const wchar_t* text;
};

class QvmFileVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(QvmFileVersionTest, JudgesThePackageAgainstThisReader)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(c.version.isValid(), c.valid);
    EXPECT_EQ(c.version.isSupported(), c.supported);
    EXPECT_EQ(c.version.isMigrationRequired(), c.migration);
    EXPECT_EQ(c.version.isNewerThanReader(), c.newer);
    EXPECT_EQ(c.version.toString(), c.text);
}

// File version 2.3 is supported because it asks for reader 2.0, while 2.1 is not when it asks for
// reader 2.1. A file of major version 3 counts as newer even if it asks for reader 2.0.
INSTANTIATE_TEST_SUITE_P(
    Versions, QvmFileVersionTest,
    ::testing::Values(VersionCase{"Current", QvmFileVersion(2, 0, 2, 0), true, true, false, false, L"2.0"},
                      VersionCase{"NewerMinorSameReader", QvmFileVersion(2, 3, 2, 0), true, true, false, false, L"2.3"},
                      VersionCase{"NeedsNewerReader", QvmFileVersion(2, 1, 3, 0), true, false, false, true, L"2.1"},
                      VersionCase{"NeedsNewerMinorReader", QvmFileVersion(2, 1, 2, 1), true, false, false, true,
                                  L"2.1"},
                      VersionCase{"NextMajor", QvmFileVersion(3, 0, 2, 0), true, false, false, true, L"3.0"},
                      VersionCase{"Predecessor", QvmFileVersion(1, 0, 1, 0), true, false, true, false, L"1.0"},
                      VersionCase{"NoManifest", QvmFileVersion(), false, false, false, false, L""},
                      VersionCase{"Nonsense", QvmFileVersion(0, -1, 0, 0), false, false, false, false, L""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurveyPointTest, APlaceholderCarriesOnePositionForBothCoordinates)
{
    SurveyPoint point(L"A", Vector3<float>(1, 2, 3));
    EXPECT_EQ(point.getLabel(), L"A");
    EXPECT_EQ(point.getUnitlessCoordinate(), Vector3<float>(1, 2, 3));
    EXPECT_EQ(point.getReferenceCoordinate(), Vector3<float>(1, 2, 3));
    // From here the two coordinates differ; the unitless one must keep its value.
    point.setReferenceCoordinate(Vector3<float>(4, 5, 6));
    EXPECT_EQ(point.getUnitlessCoordinate(), Vector3<float>(1, 2, 3));
    // Label and unitless coordinate still match, so this fails unless equality also compares the
    // reference coordinate.
    EXPECT_NE(point, SurveyPoint(L"A", Vector3<float>(1, 2, 3)));
    EXPECT_EQ(point, SurveyPoint(L"A", Vector3<float>(1, 2, 3), Vector3<float>(4, 5, 6)));
}

TEST(QvmBorderInfoTest, IsUninitialisedUntilFilledAndAfterReset)
{
    QvmBorderInfo info;
    EXPECT_FALSE(info.IsInitialized());
    // An empty list is a real result, meaning no holes, and so counts as initialised. holeCount()
    // is 0 before and after this call, so IsInitialized() alone tells the two states apart.
    info.setLoops({});
    EXPECT_TRUE(info.IsInitialized());
    EXPECT_EQ(info.holeCount(), 0u);
    info.setLoops({{0, 1, 2}, {3, 4, 5, 6}});
    EXPECT_EQ(info.holeCount(), 2u);
    EXPECT_EQ(info.loops()[1].size(), 4u);
    info.reset();
    EXPECT_FALSE(info.IsInitialized());
    EXPECT_EQ(info.holeCount(), 0u);
}

} // namespace
