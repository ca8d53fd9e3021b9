/*
 * Compares the process name and the version query with EXPECTED_ macros that the build must
 * define; the query's status is asserted first, so its fields are compared after success alone.
 */
#include <Mavix/Objects/Util.h>

#include <gtest/gtest.h>

using namespace Mavix::Objects::Util;

TEST(ProcessInfoTest, ProcessNameIsTheProgramFileWithoutExtension)
{
    EXPECT_EQ(GetCurrentProcessName(), EXPECTED_PROCESS_NAME);
}

TEST(ProcessInfoTest, VersionIsTheOneTheBuildFixed)
{
    VersionInfo info;
    ASSERT_EQ(QueryVersionInfo(info), Mavix::Core::eQvmSuccess);
    EXPECT_EQ(info.majorPart, EXPECTED_VERSION_MAJOR);
    EXPECT_EQ(info.minorPart, EXPECTED_VERSION_MINOR);
    EXPECT_EQ(info.build, EXPECTED_VERSION_PATCH);
    EXPECT_EQ(info.revision, EXPECTED_BUILD_NUMBER);
    EXPECT_EQ(info.text, EXPECTED_VERSION_TEXT);
}
