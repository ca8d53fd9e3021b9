/*
 * Checks how Dir joins paths, makes folders and empties them, against real folders on disk. The
 * path tests feed tables of literals to one body each; the disk tests build a throw-away tree,
 * call Dir, then compare both the returned value and what is left on disk. The deletion tests
 * share a fixture whose tree holds the awkward entries: a hidden file, nested folders and a link
 * that leads out. The refusal test works on process-wide state, the HOME variable and the current
 * directory, so the order in which it sets and restores them matters.
 */
#include "TestFolders.h"

#include <common_util/Dir.h>

#include <gtest/gtest.h>

#include <QFileInfo>

namespace Kvl::Utilities {
namespace {

// Expected paths are written with forward slashes and converted here, so one table serves every
// platform: "/a/m" stays as it is on Unix and becomes "\a\m" on Windows.
QString Native(const char* path)
{
    return QDir::toNativeSeparators(QString::fromUtf8(path));
}

struct CombineCase {
    const char* first;
    const char* second;
    const char* expected;
};

class CombinePathsTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CombinePathsTest, ResolvesCleansAndUsesNativeSeparators)
{
    const CombineCase& c = GetParam();
    EXPECT_EQ(Dir::CombinePaths(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), Native(c.expected));
}

// "/base/" with "sub/../file" joins to /base/sub/../file and cleans to /base/file. An absolute
// second part replaces the first, and an empty part on either side adds no separator.
INSTANTIATE_TEST_SUITE_P(Cases, CombinePathsTest,
                         ::testing::Values(CombineCase{"/base", "file.txt", "/base/file.txt"},
                                           CombineCase{"/base/", "sub/../file", "/base/file"},
                                           CombineCase{"/base", "/abs/file", "/abs/file"},
                                           CombineCase{"rel", "x", "rel/x"}, CombineCase{"", "x", "x"},
                                           CombineCase{"/base", "", "/base"}));

TEST(DirTest, CombinePathsOfAListJoinsAndCleans)
{
    EXPECT_EQ(Dir::CombinePaths(QStringList{"/a", "b", "c.txt"}), Native("/a/b/c.txt"));
    // The empty element must not leave a double slash, nor "b/" a trailing one.
    EXPECT_EQ(Dir::CombinePaths(QStringList{"a", "", "b/"}), Native("a/b"));
    // Nothing creates /a, so the ".." has to be resolved from the text of the path: /a/.. is the
    // root, and b follows it.
    EXPECT_EQ(Dir::CombinePaths(QStringList{"/a", "..", "b"}), Native("/b"));
}

struct CombineWithExtensionCase {
    const char* extension;
    const char* expected;
};

class CombinePathsWithExtensionTest : public ::testing::TestWithParam<CombineWithExtensionCase> {};

TEST_P(CombinePathsWithExtensionTest, InsertsADotOnlyWhenMissing)
{
    const auto& c = GetParam();
    EXPECT_EQ(Dir::CombinePaths(QStringLiteral("/a"), QStringLiteral("m"), QString::fromUtf8(c.extension)),
              Native(c.expected));
}

// A leading dot in the extension is taken as the separator instead of being doubled, dots further
// in stay, and an empty extension must give "m", not "m.".
INSTANTIATE_TEST_SUITE_P(Cases, CombinePathsWithExtensionTest,
                         ::testing::Values(CombineWithExtensionCase{"qvm", "/a/m.qvm"},
                                           CombineWithExtensionCase{".qvm", "/a/m.qvm"},
                                           CombineWithExtensionCase{"qvm.zip", "/a/m.qvm.zip"},
                                           CombineWithExtensionCase{"", "/a/m"}));

TEST(DirTest, CreateDirMakesParentsAndReportsExistence)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    EXPECT_TRUE(Dir::CreateDir(root.filePath("a/b/c")));
    EXPECT_TRUE(QFileInfo(root.filePath("a/b/c")).isDir());
    // A second call on the same path still succeeds: true means that the folder exists, not that
    // this call made it.
    EXPECT_TRUE(Dir::CreateDir(root.filePath("a/b/c")));
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath("file"), "x"));
    // A regular file stands where a parent folder is needed, so the path cannot be made.
    EXPECT_FALSE(Dir::CreateDir(root.filePath("file/sub")));
    EXPECT_FALSE(Dir::CreateDir(QString()));
}

TEST(DirTest, CreateFolderWithUniqueNameTakesTheFirstFreeNumber)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    const QString expected[] = {"name", "name-1", "name-2"};
    // The passes depend on each other: every call leaves its folder behind, and that is what
    // pushes the next one to a higher number.
    for (const QString& name : expected)
        EXPECT_EQ(Dir::CreateFolderWithUniqueName(base, "name"), QDir(base).absoluteFilePath(name));
    // Opens a gap while "name" and "name-2" remain. Getting "name-1" next shows that the search
    // starts from the lowest number and does not go on after the highest.
    ASSERT_TRUE(QDir(base).rmdir("name-1"));
    EXPECT_EQ(Dir::CreateFolderWithUniqueName(base, "name"), QDir(base).absoluteFilePath("name-1"));
    // A file of that name counts as taken.
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath("x"), "x"));
    EXPECT_EQ(Dir::CreateFolderWithUniqueName(base, "x"), QDir(base).absoluteFilePath("x-1"));
}

TEST(DirTest, CreateFolderWithUniqueNameFailsWithAnEmptyPath)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(TestSupport::WriteFile(root.filePath("file"), "x"));
    // The first three cases have an unusable base: missing, a regular file, or empty. The last
    // three have a usable base but a name that is empty, climbs to the parent, or spans two
    // levels. Failure is told by the empty result alone.
    const struct {
        QString folder;
        QString name;
    } cases[] = {
        {root.filePath("missing"), "n"},
        {root.filePath("file"), "n"},
        {QString(), "n"},
        {root.path(), ""},
        {root.path(), ".."},
        {root.path(), "a/b"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Dir::CreateFolderWithUniqueName(c.folder, c.name).isEmpty())
            << c.folder.toStdString() << " / " << c.name.toStdString();
}

// Builds "folder", which the tests delete from, and its sibling "outside", which has to survive.
// Both lie under m_root, so the temporary folder's destructor clears up whatever a test leaves.
class DeleteAllFilesInFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here makes GoogleTest skip the test body, so no deletion runs on a
        // half-built tree.
        ASSERT_TRUE(m_root.isValid());
        m_folder = m_root.filePath("folder");
        m_outside = m_root.filePath("outside");
        ASSERT_TRUE(QDir().mkpath(m_folder + "/sub/deeper"));
        ASSERT_TRUE(QDir().mkpath(m_outside));
        ASSERT_TRUE(TestSupport::WriteFile(m_folder + "/a.txt", "a"));
        // On Unix the leading dot hides this file from a plain listing, so a deletion that lists
        // without QDir::Hidden would leave it behind.
        ASSERT_TRUE(TestSupport::WriteFile(m_folder + "/.hidden", "h"));
        ASSERT_TRUE(TestSupport::WriteFile(m_folder + "/sub/deeper/b.txt", "b"));
        ASSERT_TRUE(TestSupport::WriteFile(m_outside + "/precious.txt", "p"));
        // The link sits inside the folder and points to its sibling. Deleting through it, instead
        // of removing the link itself, would take precious.txt along.
        ASSERT_TRUE(QFile::link(m_outside, m_folder + "/link"));
    }

    QTemporaryDir m_root;
    QString m_folder;
    QString m_outside;
};

TEST_F(DeleteAllFilesInFolderTest, EmptiesTheFolderWithoutFollowingLinks)
{
    EXPECT_TRUE(Dir::DeleteAllFilesInFolder(QDir(m_folder), false));
    EXPECT_TRUE(QFileInfo(m_folder).isDir());
    // Hidden and System are needed in this listing: without them a left-over .hidden would not
    // show up and the check would pass wrongly.
    EXPECT_TRUE(
        QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(m_outside + "/precious.txt"));
}

TEST_F(DeleteAllFilesInFolderTest, RemovesTheFolderItselfWhenAsked)
{
    EXPECT_TRUE(Dir::DeleteAllFilesInFolder(QDir(m_folder), true));
    EXPECT_FALSE(QFileInfo::exists(m_folder));
    EXPECT_TRUE(QFileInfo::exists(m_outside + "/precious.txt"));
}

TEST_F(DeleteAllFilesInFolderTest, FailsForAMissingFolder)
{
    EXPECT_FALSE(Dir::DeleteAllFilesInFolder(QDir(m_root.filePath("missing")), false));
}

// The current directory and home are moved into sandboxes first, so that a
// failing refusal can only lose throw-away folders.
TEST(DeleteAllFilesInFolderRefusalTest, RefusesCurrentDirectoryHomeAndTheirParents)
{
    QTemporaryDir homeRoot;
    ASSERT_TRUE(homeRoot.isValid());
    const QString home = homeRoot.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(TestSupport::WriteFile(home + "/marker.txt", "keep"));
    // Read before the override below, since it is the value put back at the end.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home));
    {
        // The sandbox lives in this inner block, so its destructor returns to the former current
        // directory before HOME is set back.
        TestSupport::CurrentDirectorySandbox current;
        const QString nested = current.Path() + "/inner";
        ASSERT_TRUE(QDir().mkpath(nested));
        // Going one level below the sandbox turns current.Path() into the parent of the current
        // directory, which gives the refusal of parents something to act on.
        ASSERT_TRUE(QDir::setCurrent(nested));
        ASSERT_TRUE(TestSupport::WriteFile(nested + "/marker.txt", "keep"));

        // The QDir constructor turns an empty path into the current directory, so a truly empty
        // path has to be set afterwards.
        QDir empty;
        empty.setPath(QString());
        // The current directory appears in three spellings: default, "." and absolute. Then come
        // its parent, the home folder, the home folder's parent and the empty path.
        const QDir refused[] = {QDir(QString()),       QDir("."), QDir(nested), QDir(current.Path()), QDir(home),
                                QDir(homeRoot.path()), empty};
        for (const QDir& dir : refused) {
            EXPECT_FALSE(Dir::DeleteAllFilesInFolder(dir, false)) << dir.path().toStdString();
            EXPECT_FALSE(Dir::DeleteAllFilesInFolder(dir, true)) << dir.path().toStdString();
        }
        // The returned false is not enough: a call could delete first and then report failure. The
        // markers in the current directory, its parent and home show that nothing was touched.
        EXPECT_TRUE(QFileInfo::exists(nested + "/marker.txt"));
        EXPECT_TRUE(QFileInfo::exists(current.Marker()));
        EXPECT_TRUE(QFileInfo::exists(home + "/marker.txt"));
    }
    qputenv("HOME", previousHome);
}

} // namespace
} // namespace Kvl::Utilities
