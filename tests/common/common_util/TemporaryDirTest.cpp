/*
 * Checks the lifetime of TemporaryDir: it makes a uniquely named folder under a base, can be used
 * as a QDir, and removes that folder when destroyed unless told not to. The tests let an object go
 * out of scope, or reset it, and then look at the disk. The last group checks the file listing
 * with a table of filters.
 */
#include "TestFolders.h"

#include <common_util/TemporaryDir.h>

#include <gtest/gtest.h>

#include <QFileInfo>

#include <memory>

namespace Kvl::Utilities {
namespace {

class TemporaryDirTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_base.isValid()); }
    // Made absolute so that it can be compared as text with the absolutePath of the folders
    // created below it.
    QString Base() const { return QDir(m_base.path()).absolutePath(); }

    QTemporaryDir m_base;
};

TEST_F(TemporaryDirTest, CreatesUniqueFoldersAndRemovesThemWithTheirContents)
{
    // Held by pointers so that the first can be destroyed in the middle of the test while the
    // second is still alive.
    auto first = std::make_unique<TemporaryDir>(Base(), "work_caches");
    auto second = std::make_unique<TemporaryDir>(Base(), "work_caches");
    ASSERT_TRUE(first->IsValid());
    ASSERT_TRUE(second->IsValid());
    EXPECT_TRUE(first->IsAutoRemove());
    EXPECT_EQ(first->absolutePath(), Base() + "/work_caches");
    EXPECT_EQ(second->absolutePath(), Base() + "/work_caches-1");
    // A file one level down makes the removal recursive; a plain rmdir would fail on it.
    ASSERT_TRUE(QDir().mkpath(first->filePath("sub")));
    ASSERT_TRUE(TestSupport::WriteFile(first->filePath("sub/data.bin"), "data"));

    // Copied now, because the object that knows the path is gone after the reset.
    const QString firstPath = first->absolutePath();
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(firstPath));
    EXPECT_TRUE(QFileInfo(second->absolutePath()).isDir());
}

TEST_F(TemporaryDirTest, AutoRemoveOffKeepsTheFolder)
{
    QString path;
    {
        TemporaryDir dir(Base(), "kept");
        dir.AutoRemove(false);
        path = dir.absolutePath();
    }
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(TemporaryDirTest, RemovesOnlyTheFolderItCreatedEvenAfterCd)
{
    ASSERT_TRUE(TestSupport::WriteFile(Base() + "/neighbour.txt", "keep"));
    QString path;
    {
        TemporaryDir dir(Base(), "moved");
        path = dir.absolutePath();
        // The object now points to Base(), which holds neighbour.txt. Its destructor has to remove
        // the folder remembered from creation, not the one it currently points to.
        ASSERT_TRUE(dir.cdUp());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo::exists(Base() + "/neighbour.txt"));
}

TEST_F(TemporaryDirTest, FailedCreationRemovesNothing)
{
    // A failed object has an empty path, which is easily taken for the current directory. The
    // sandbox makes sure that its marker, and not a real folder, would pay for such a mix-up.
    TestSupport::CurrentDirectorySandbox current;
    const QString regularFile = Base() + "/not_a_folder";
    ASSERT_TRUE(TestSupport::WriteFile(regularFile, "x"));
    {
        // The base is a regular file, so no folder can be made below it.
        TemporaryDir dir(regularFile, "sub");
        EXPECT_FALSE(dir.IsValid());
        EXPECT_TRUE(dir.path().isEmpty());
        // An empty filter list would match the sandbox's marker.txt, so an empty result shows that
        // the current directory was not listed instead.
        EXPECT_TRUE(dir.Files({}, true).isEmpty());
    }
    EXPECT_TRUE(QFileInfo::exists(current.Marker()));
    EXPECT_TRUE(QFileInfo::exists(regularFile));
    // The temporary folder's path may run through a symbolic link, so the sandbox path is made
    // canonical before the comparison.
    EXPECT_EQ(QDir::currentPath(), QDir(current.Path()).canonicalPath());
}

struct FilesCase {
    QStringList filters;
    bool fullPaths;
    QStringList expected; // bare names
};

// TemporaryDirTest already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class TemporaryDirFilesTest : public TemporaryDirTest, public ::testing::WithParamInterface<FilesCase> {};

TEST_P(TemporaryDirFilesTest, ListsMatchingFilesOnly)
{
    TemporaryDir dir(Base(), "files");
    ASSERT_TRUE(dir.IsValid());
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath("a.txt"), "a"));
    ASSERT_TRUE(TestSupport::WriteFile(dir.filePath("b.obj"), "b"));
    // A folder whose name matches *.txt: it would appear in the results if the filters alone
    // decided.
    ASSERT_TRUE(dir.mkdir("folder.txt"));

    const FilesCase& c = GetParam();
    QStringList expected;
    // Full paths depend on the random base folder, so they are built here and not in the table.
    for (const QString& name : c.expected)
        expected << (c.fullPaths ? dir.absoluteFilePath(name) : name);
    EXPECT_EQ(dir.Files(c.filters, c.fullPaths), expected);
}

// An empty filter list means every file. The lists are compared in order, so a.txt has to come
// before b.obj.
INSTANTIATE_TEST_SUITE_P(Cases, TemporaryDirFilesTest,
                         ::testing::Values(FilesCase{{}, false, {"a.txt", "b.obj"}},
                                           FilesCase{{"*.txt"}, false, {"a.txt"}},
                                           FilesCase{{"*.txt", "*.obj"}, true, {"a.txt", "b.obj"}},
                                           FilesCase{{"*.png"}, true, {}}));

} // namespace
} // namespace Kvl::Utilities
