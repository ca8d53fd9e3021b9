/*
 * Checks File's two ways of changing an extension, which work on the path text without touching
 * the disk, and its summing of file sizes, which runs on a temporary folder. Both extension tests
 * draw on the same case type but keep separate tables.
 */
#include "TestFolders.h"

#include <common_util/File.h>

#include <gtest/gtest.h>

namespace Kvl::Utilities {
namespace {

struct PathCase {
    const char* path;
    const char* extension;
    const char* expected;
};

class SetFileExtTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(SetFileExtTest, ReplacesOrAppendsTheLastExtension)
{
    const PathCase& c = GetParam();
    // Compared without converting separators: the path has to come back with the slashes it was
    // given.
    EXPECT_EQ(File::SetFileExt(QString::fromUtf8(c.path), QString::fromUtf8(c.extension)),
              QString::fromUtf8(c.expected));
}

// Only a dot inside the file name counts. In "dir.d/x" the dot belongs to the folder, with either
// kind of slash, so ".obj" is appended. The leading dot of ".profile" starts the name, not an
// extension, while the bare dot ending "name." is replaced.
INSTANTIATE_TEST_SUITE_P(Cases, SetFileExtTest,
                         ::testing::Values(PathCase{"x.qvm", "qvm.zip", "x.qvm.zip"}, PathCase{"x", "qvm", "x.qvm"},
                                           PathCase{"a/b.tar.gz", "zip", "a/b.tar.zip"},
                                           PathCase{"dir.d/x", "obj", "dir.d/x.obj"},
                                           PathCase{"C:\\dir.d\\x", "obj", "C:\\dir.d\\x.obj"},
                                           PathCase{".profile", "txt", ".profile.txt"},
                                           PathCase{"name.", "obj", "name.obj"}, PathCase{"x.jpg", ".png", "x.png"}));

class ReplaceFileSuffixTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(ReplaceFileSuffixTest, KeepsFolderAndCompleteBaseName)
{
    const PathCase& c = GetParam();
    EXPECT_EQ(File::ReplaceFileSuffix(QString::fromUtf8(c.path), QString::fromUtf8(c.extension)),
              QString::fromUtf8(c.expected));
}

// Just the last suffix goes: model.tar.gz has the complete base name model.tar, giving
// model.tar.zip. An empty extension removes the dot too.
INSTANTIATE_TEST_SUITE_P(Cases, ReplaceFileSuffixTest,
                         ::testing::Values(PathCase{"a/model.tar.gz", "zip", "a/model.tar.zip"},
                                           PathCase{"model.qvm", "obj", "model.obj"},
                                           PathCase{"/abs/m.qvm", "obj", "/abs/m.obj"},
                                           PathCase{"/m.qvm", "obj", "/m.obj"}, PathCase{"a/m", "obj", "a/m.obj"},
                                           PathCase{"a/m.qvm", ".obj", "a/m.obj"}, PathCase{"a/m.qvm", "", "a/m"}));

TEST(FileTest, GetTotalBytesCountsOnlyExistingFiles)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath("a"), QByteArray(10, 'a')));
    ASSERT_TRUE(TestSupport::WriteFile(folder.filePath("b"), QByteArray(5, 'b')));
    // 10 + 5 = 15: the missing file and the folder itself add nothing and do not make the call
    // fail.
    EXPECT_EQ(
        File::GetTotalBytes({folder.filePath("a"), folder.filePath("missing"), folder.filePath("b"), folder.path()}),
        15);
    EXPECT_EQ(File::GetTotalBytes({}), 0);
}

} // namespace
} // namespace Kvl::Utilities
