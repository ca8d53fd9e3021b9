/*
 * Checks the file system helpers: the type names and the hard-link verdict drawn from them, free
 * space, hard links, the cap on written file size and early write-back. The verdict is tested on a
 * table of names, which needs no such volumes, while the other tests work on real paths, mostly in
 * temporary folders that are removed afterwards.
 */
#include "Kvl/Platform/FileSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace Platform = Kvl::Platform;

namespace {

// One row of the table: a type name as the system reports it, and whether hard links are expected
// to work there.
struct VerdictCase {
    const char* typeName;
    bool hardLinkCapable;
};

class FileSystemVerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(FileSystemVerdictTest, FollowsTheLocalHardLinkRule)
{
    EXPECT_EQ(Platform::IsHardLinkCapableFileSystemType(GetParam().typeName), GetParam().hardLinkCapable);
}

// Names are compared exactly, including case and spaces: "ext4" is accepted, "EXT4" and "ext4 "
// are not. Names that are not known count as not capable.
INSTANTIATE_TEST_SUITE_P(
    Types, FileSystemVerdictTest,
    ::testing::Values(VerdictCase{"ext2", true}, VerdictCase{"ext3", true}, VerdictCase{"ext4", true},
                      VerdictCase{"xfs", true}, VerdictCase{"btrfs", true}, VerdictCase{"f2fs", true},
                      VerdictCase{"tmpfs", true}, VerdictCase{"overlay", true}, VerdictCase{"overlayfs", true},
                      VerdictCase{"zfs", true}, VerdictCase{"ntfs3", true}, VerdictCase{"NTFS", true},
                      // network
                      VerdictCase{"nfs", false}, VerdictCase{"cifs", false}, VerdictCase{"smb2", false},
                      VerdictCase{"ceph", false}, VerdictCase{"9p", false},
                      // FUSE, the FAT family and Windows volumes without hard links
                      VerdictCase{"fuse", false}, VerdictCase{"vfat", false}, VerdictCase{"exfat", false},
                      VerdictCase{"FAT32", false}, VerdictCase{"exFAT", false}, VerdictCase{"ReFS", false},
                      // virtual and unknown
                      VerdictCase{"proc", false}, VerdictCase{"sysfs", false}, VerdictCase{"unknown-0x1234", false},
                      VerdictCase{"", false}, VerdictCase{"EXT4", false}, VerdictCase{"ext4 ", false}));

#ifdef __linux__
// These two paths have the same type on any usual Linux system, so the names can be written down
// here.
TEST(FileSystemTypeTest, NamesVirtualFileSystems)
{
    EXPECT_EQ(Platform::FileSystemType(L"/proc"), "proc");
    EXPECT_EQ(Platform::FileSystemType(L"/sys"), "sysfs");
    EXPECT_FALSE(Platform::IsHardLinkCapableLocalFileSystem(L"/proc"));
    EXPECT_FALSE(Platform::IsHardLinkCapableLocalFileSystem(L"/sys"));
}
#endif

TEST(FileSystemTypeTest, MissingPathHasNoTypeAndNoHardLinks)
{
    // An unknown type is reported as an empty name, which the table above lists as not capable.
    EXPECT_EQ(Platform::FileSystemType(L"/no/such/folder/anywhere"), "");
    EXPECT_EQ(Platform::FileSystemType(L""), "");
    EXPECT_FALSE(Platform::IsHardLinkCapableLocalFileSystem(L"/no/such/folder/anywhere"));
}

TEST(FreeDiskBytesTest, IsMeasuredOnThePathAndAMissingPathAtItsNearestFolder)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::optional<std::uint64_t> free = Platform::FreeDiskBytes(folder.path().toStdWString());
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    // A file not made yet, two folders down, is on the same file system.
    const std::optional<std::uint64_t> below =
        Platform::FreeDiskBytes(folder.filePath(QStringLiteral("not/yet/made.stl")).toStdWString());
    ASSERT_TRUE(below.has_value());
    const std::uint64_t spread = 64ull << 20; // what other writers may take meanwhile
    // The values are unsigned, so the smaller is taken from the larger; the other way round the
    // difference would wrap to a huge number. The limit is 64 * 2^20 = 67108864 bytes.
    EXPECT_LT(*below > *free ? *below - *free : *free - *below, spread);
}

TEST(FreeDiskBytesTest, IsUnknownWithoutAPath)
{
    EXPECT_FALSE(Platform::FreeDiskBytes(L"").has_value());
}

class HardLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QFile file(targetPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed when SetUp() ends, which writes the buffered content out before a
        // test links to it.
        file.write("content");
    }

    // Non-ASCII names check that paths reach the OS in its encoding.
    QString targetPath() const { return folder.filePath(QStringLiteral("bild-\u00FC.jpg")); }
    QString linkPath() const { return folder.filePath(QStringLiteral("verkn\u00FCpft.jpg")); }

    QTemporaryDir folder;
};

TEST_F(HardLinkTest, SecondNameSharesTheContentAndCannotBeMadeTwice)
{
    const std::error_code first = Platform::CreateHardLink(targetPath().toStdWString(), linkPath().toStdWString());
    // An error_code counts as true when it holds an error, so false means success.
    ASSERT_FALSE(first) << first.message();
    QFile link(linkPath());
    ASSERT_TRUE(link.open(QIODevice::ReadOnly));
    EXPECT_EQ(link.readAll(), QByteArray("content"));

    const std::error_code second = Platform::CreateHardLink(targetPath().toStdWString(), linkPath().toStdWString());
    // Comparing with std::errc matches the portable condition, whatever number the operating
    // system uses for it.
    EXPECT_EQ(second, std::errc::file_exists) << second.message();
}

TEST_F(HardLinkTest, MissingTargetIsReported)
{
    const std::error_code result =
        Platform::CreateHardLink(folder.filePath(QStringLiteral("absent")).toStdWString(), linkPath().toStdWString());
    EXPECT_EQ(result, std::errc::no_such_file_or_directory) << result.message();
    // A failed call must not leave a link name behind.
    EXPECT_FALSE(QFile::exists(linkPath()));
}

TEST_F(HardLinkTest, EmptyPathsAreRefused)
{
    EXPECT_EQ(Platform::CreateHardLink(L"", linkPath().toStdWString()), std::errc::invalid_argument);
    EXPECT_EQ(Platform::CreateHardLink(targetPath().toStdWString(), L""), std::errc::invalid_argument);
}

// A capped process sees a full disk: the write past the cap fails (and the
// process goes on); lifting the cap lets the same write through.
TEST(WrittenFileSizeTest, ACapFailsTheWriteAndLiftingItLetsItThrough)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // 65536 bytes, well past the cap of 4096 set below.
    const QByteArray bytes(64 * 1024, 'x');
    const auto write = [&](const QString& name) {
        QFile file(dir.filePath(name));
        // flush() is part of the result because QFile buffers: write() can accept bytes that the
        // system refuses only later.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    };
    ASSERT_TRUE(Platform::LimitWrittenFileSize(4096));
    const bool capped = write(QStringLiteral("capped"));
    // The cap holds for the whole process, so it is lifted before the result is checked; a cap
    // left in place would also hit later tests. 0 means no cap.
    ASSERT_TRUE(Platform::LimitWrittenFileSize(0));
    EXPECT_FALSE(capped);
    EXPECT_TRUE(write(QStringLiteral("free")));
}

// Asking for the write-back of written bytes is accepted for an open file and
// refused for a handle that is none or a range of nothing.
TEST(WritingBackTest, IsAcceptedForWrittenBytesOfAnOpenFileOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Declared after the folder, so the file is closed before the folder is removed.
    QFile file(dir.filePath(QStringLiteral("written")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(64 * 1024, 'x')), 64 * 1024);
    // Moves the bytes from QFile's own buffer to the system, which can only write back what it has
    // received.
    ASSERT_TRUE(file.flush());
#ifdef Q_OS_WIN
    EXPECT_FALSE(Platform::StartWritingBack(file.handle(), 0, 64 * 1024));
#else
    EXPECT_TRUE(Platform::StartWritingBack(file.handle(), 0, 64 * 1024));
#endif
    EXPECT_FALSE(Platform::StartWritingBack(-1, 0, 64 * 1024));
    // The handle is valid here, so the refusal comes from the length of 0 alone.
    EXPECT_FALSE(Platform::StartWritingBack(file.handle(), 0, 0));
}

} // namespace
