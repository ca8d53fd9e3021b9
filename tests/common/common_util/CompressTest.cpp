#include "TestFolders.h"

#include <common_util/Compress.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

namespace Kvl::Utilities {
namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>;   // stored name, content

// Builds archives with any entry names, including hostile ones.
bool WriteZip(const QString& path, const Entries& entries)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        ok = ok
            && zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                       nullptr, 0, 0, 0x800, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, content.constData(), static_cast<unsigned>(content.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Relative path -> content of every file below folder.
QMap<QString, QByteArray> FilesBelow(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::ReadFile(path));
    }
    return files;
}

class CompressTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString Path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

TEST_F(CompressTest, CompressFilesRoundTripsNonAsciiNamesUnderBareNames)
{
    ASSERT_TRUE(QDir().mkpath(Path("in/deep")));
    const QString files[] = {Path("in/modèle_ü.txt"), Path("in/deep/日本.bin"), Path("in/empty")};
    ASSERT_TRUE(TestSupport::WriteFile(files[0], "première"));
    ASSERT_TRUE(TestSupport::WriteFile(files[1], QByteArray(300000, '\x7f')));
    ASSERT_TRUE(TestSupport::WriteFile(files[2], QByteArray()));

    QString error;
    ASSERT_TRUE(Compress::CompressFiles(Path("out.zip"), {files[0], files[1], files[2]}, &error))
        << error.toStdString();
    ASSERT_TRUE(Compress::UnzipFile(Path("out.zip"), Path("extracted"), &error)) << error.toStdString();

    const QMap<QString, QByteArray> expected{{"modèle_ü.txt", "première"},
                                             {"日本.bin", QByteArray(300000, '\x7f')},
                                             {"empty", QByteArray()}};
    EXPECT_EQ(FilesBelow(Path("extracted")), expected);
}

TEST_F(CompressTest, UnzipFileCreatesSubFoldersAndKeepsExistingFiles)
{
    ASSERT_TRUE(WriteZip(Path("a.zip"), {{"textures/", ""},
                                         {"textures/wood.png", "png"},
                                         {"mesh/part/é.obj", "obj"},
                                         {"kept.txt", "new"},
                                         {"windows\\style.txt", "bs"}}));
    ASSERT_TRUE(QDir().mkpath(Path("target")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("target/kept.txt"), "old"));

    QString error;
    ASSERT_TRUE(Compress::UnzipFile(Path("a.zip"), Path("target"), &error)) << error.toStdString();
    const QMap<QString, QByteArray> expected{{"textures/wood.png", "png"},
                                             {"mesh/part/é.obj", "obj"},
                                             {"kept.txt", "old"},
                                             {"windows/style.txt", "bs"}};
    EXPECT_EQ(FilesBelow(Path("target")), expected);
}

TEST_F(CompressTest, UnzipFileReportsAnUnreadableArchive)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("bad.zip"), "this is not a zip archive"));
    const QString archives[] = {Path("missing.zip"), Path("bad.zip")};
    for (const QString& archive : archives) {
        QString error;
        EXPECT_FALSE(Compress::UnzipFile(archive, Path("target"), &error));
        EXPECT_TRUE(error.contains(archive)) << error.toStdString();
    }
}

TEST_F(CompressTest, CompressFilesFailsWithoutLeavingAnArchive)
{
    ASSERT_TRUE(QDir().mkpath(Path("a")));
    ASSERT_TRUE(QDir().mkpath(Path("b")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("a/same.txt"), "1"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("b/same.txt"), "2"));
    const QStringList failing[] = {
        {Path("a/same.txt"), Path("missing.txt")},
        {Path("a/same.txt"), Path("b/same.txt")},
        {Path("a")},
    };
    for (const QStringList& files : failing) {
        QString error;
        EXPECT_FALSE(Compress::CompressFiles(Path("out.zip"), files, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(Path("out.zip")));
    }
    // Nothing half-written remains next to the archive either.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::Files), QStringList());
}

TEST_F(CompressTest, CompressFilesKeepsAnEarlierArchiveOnFailure)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("out.zip"), "earlier"));
    EXPECT_FALSE(Compress::CompressFiles(Path("out.zip"), {Path("missing.txt")}));
    EXPECT_EQ(TestSupport::ReadFile(Path("out.zip")), QByteArray("earlier"));
}

struct HostileCase {
    const char* entry;   // "@" stands for an absolute path into the sandbox
};

class UnzipFileRefusalTest : public CompressTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(UnzipFileRefusalTest, RefusesTheArchiveBeforeWritingAnything)
{
    QByteArray entry(GetParam().entry);
    entry.replace('@', QFile::encodeName(Path("abs")));
    ASSERT_TRUE(QDir().mkpath(Path("out/target")));
    ASSERT_TRUE(WriteZip(Path("evil.zip"), {{"first.txt", "harmless"}, {entry, "evil"}, {"last.txt", "x"}}));

    QString error;
    EXPECT_FALSE(Compress::UnzipFile(Path("evil.zip"), Path("out/target"), &error));
    EXPECT_EQ(error,
              QStringLiteral("Refused archive entry outside the target folder: %1").arg(QString::fromUtf8(entry)));
    // Nothing was extracted, inside the target or anywhere else in the sandbox.
    EXPECT_TRUE(FilesBelow(Path("out")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("abs")));
    EXPECT_FALSE(QFileInfo::exists(Path("x")));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnzipFileRefusalTest, ::testing::Values(
    HostileCase{"../x"},
    HostileCase{"@"},
    HostileCase{"a/../../x"},
    HostileCase{"a/../b"},
    HostileCase{"C:/x"},
    HostileCase{"c:x"},
    HostileCase{"..\\x"},
    HostileCase{"a\\..\\..\\x"},
    HostileCase{"\\x"},
    HostileCase{".../x"}));

TEST_F(CompressTest, UnzipFileDoesNotWriteThroughALinkInTheTarget)
{
    ASSERT_TRUE(QDir().mkpath(Path("target")));
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("target/link")));
    ASSERT_TRUE(WriteZip(Path("a.zip"), {{"link/planted.txt", "x"}}));

    QString error;
    EXPECT_FALSE(Compress::UnzipFile(Path("a.zip"), Path("target"), &error));
    EXPECT_TRUE(error.contains("link/planted.txt")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere/planted.txt")));
}

} // namespace
} // namespace Kvl::Utilities
