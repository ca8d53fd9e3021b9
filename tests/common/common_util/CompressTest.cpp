/*
 * Tests packing files into a zip archive and unpacking one, on real files in a temporary folder of
 * each test's own. WriteZip and WriteRawZip build archives straight through minizip, so that entry
 * names, flags and declared sizes can be ones CompressFiles would not produce. FilesBelow then
 * turns a folder into a map of paths and contents, which is compared as a whole, so that surplus
 * files fail a test as well as absent ones. Failing calls are checked for three things: the
 * result, the error text and what is left on disk.
 */
#include "TestFolders.h"

#include <common_util/Compress.h>

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <thread>
#include <utility>
#include <vector>
#include <zip.h>

namespace Kvl::Utilities {
namespace {

using Entries = std::vector<std::pair<QByteArray, QByteArray>>; // stored name, content

// Builds archives with any entry names, including hostile ones, flagged as
// UTF-8 unless told otherwise.
bool WriteZip(const QString& path, const Entries& entries, uLong nameFlags = 0x800)
{
    // minizip wants the file name as bytes in the platform's encoding, which encodeName supplies.
    // The create mode starts a new archive instead of adding to one.
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& [name, content] : entries) {
        zip_fileinfo info{};
        // After the first failure the && chain skips the remaining entries, yet the loop runs out
        // normally so that the archive still gets closed. Names are passed on byte for byte, and
        // the negative window size selects raw deflate data, the form a zip entry holds.
        ok = ok
             && zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                        nullptr, 0, 0, nameFlags, 0)
                    == ZIP_OK
             && zipWriteInFileInZip(zip, content.constData(), static_cast<unsigned>(content.size())) == ZIP_OK
             && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose stands first in the condition because it must run even when ok is false; it writes
    // the central directory and frees the handle.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// One entry whose deflated data and claimed size are the caller's, so that an
// archive can claim less or more than it holds.
bool WriteRawZip(const QString& path, const QByteArray& name, const QByteArray& content, uLong claimedSize)
{
    // Sized for the worst case plus some room, so that one deflate call can take the whole
    // content.
    QByteArray deflated(int(compressBound(uLong(content.size()))) + 64, '\0');
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.constData()));
    stream.avail_in = uInt(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream.avail_out = uInt(deflated.size());
    // Z_STREAM_END means that all input was consumed and the stream was finished; another result
    // would leave truncated data.
    const bool deflatedAll = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    // Without the cut, the unused zero bytes of the buffer would go into the archive as entry
    // data.
    deflated.resize(int(stream.total_out));
    deflateEnd(&stream);
    // A zip entry's checksum covers the uncompressed content, so it is taken from content and not
    // from deflated.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size()));
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip || !deflatedAll)
        return false;
    zip_fileinfo info{};
    // The 1 after the compression level is minizip's raw flag: the bytes are stored as given and
    // not deflated again. minizip then cannot know the original size or checksum, so the raw close
    // takes both from the caller, and that is where claimedSize enters.
    const bool ok = zipOpenNewFileInZip4_64(zip, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                            Z_BEST_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                            nullptr, 0, 0, 0, 0)
                        == ZIP_OK
                    && zipWriteInFileInZip(zip, deflated.constData(), unsigned(deflated.size())) == ZIP_OK
                    && zipCloseFileInZipRaw64(zip, claimedSize, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// Relative path -> content of every file below folder.
QMap<QString, QByteArray> FilesBelow(const QString& folder)
{
    // Folders themselves are not listed, so an empty one leaves no trace in the map. A folder that
    // does not exist gives an empty map, which lets tests check a target that was perhaps not
    // created.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), TestSupport::ReadFile(path));
    }
    return files;
}

// Gives each test a fresh temporary folder, removed with the fixture object, and resolves the
// relative paths used in the tests against it.
class CompressTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with an unusable
    // folder.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    QString Path(const QString& relative) const { return m_root.filePath(relative); }

    QTemporaryDir m_root;
};

TEST_F(CompressTest, CompressFilesRoundTripsNonAsciiNamesUnderBareNames)
{
    ASSERT_TRUE(QDir().mkpath(Path("in/deep")));
    // Covers a non-ASCII name, a file in a deeper folder and an empty file. Just the last part of
    // each path is stored, so in/deep/日本.bin comes back as 日本.bin.
    const QString files[] = {Path("in/modèle_ü.txt"), Path("in/deep/日本.bin"), Path("in/empty")};
    ASSERT_TRUE(TestSupport::WriteFile(files[0], "première"));
    ASSERT_TRUE(TestSupport::WriteFile(files[1], QByteArray(300000, '\x7f')));
    ASSERT_TRUE(TestSupport::WriteFile(files[2], QByteArray()));

    QString error;
    ASSERT_TRUE(Compress::CompressFiles(Path("out.zip"), {files[0], files[1], files[2]}, &error))
        << error.toStdString();
    // The folder "extracted" was not created before, so UnzipFile has to make its target itself.
    ASSERT_TRUE(Compress::UnzipFile(Path("out.zip"), Path("extracted"), &error)) << error.toStdString();

    const QMap<QString, QByteArray> expected{
        {"modèle_ü.txt", "première"}, {"日本.bin", QByteArray(300000, '\x7f')}, {"empty", QByteArray()}};
    EXPECT_EQ(FilesBelow(Path("extracted")), expected);
}

TEST_F(CompressTest, UnzipFileCreatesSubFoldersAndKeepsExistingFiles)
{
    // textures/ has an entry of its own, while mesh/part appears just inside a file's name and
    // must be created from it. A backslash counts as a separator, so windows\style.txt ends up in
    // a folder named windows.
    ASSERT_TRUE(WriteZip(Path("a.zip"), {{"textures/", ""},
                                         {"textures/wood.png", "png"},
                                         {"mesh/part/é.obj", "obj"},
                                         {"kept.txt", "new"},
                                         {"windows\\style.txt", "bs"}}));
    ASSERT_TRUE(QDir().mkpath(Path("target")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("target/kept.txt"), "old"));

    QString error;
    // A file that is already there is no error: the call succeeds, kept.txt still reads "old" and
    // the other entries are extracted.
    ASSERT_TRUE(Compress::UnzipFile(Path("a.zip"), Path("target"), &error)) << error.toStdString();
    const QMap<QString, QByteArray> expected{
        {"textures/wood.png", "png"}, {"mesh/part/é.obj", "obj"}, {"kept.txt", "old"}, {"windows/style.txt", "bs"}};
    EXPECT_EQ(FilesBelow(Path("target")), expected);
}

// Names without the UTF-8 flag are UTF-8 when they decode as such (many
// archivers write them so), else the zip format's code page, IBM 437.
TEST_F(CompressTest, UnzipFileDecodesUnflaggedNames)
{
    // The literals are split because a \x escape takes in every hex digit that follows: \x81ber
    // would swallow the b and the e. The bytes e1 a0 e9 begin like a three-byte UTF-8 character,
    // but e9 cannot continue one, so that name falls back to the code page and reads ßáΘ. The
    // bytes c3 af are valid UTF-8 and read ï.
    ASSERT_TRUE(WriteZip(Path("a.zip"),
                         {{"\x81"
                           "ber.txt",
                           "1"},
                          {"caf\x82/\x9c"
                           "5.txt",
                           "2"},
                          {"\xe1\xa0\xe9.txt", "3"},
                          {"na\xc3\xafve.txt", "4"},
                          {"plain.txt", "5"}},
                         0));
    ASSERT_TRUE(QDir().mkpath(Path("target")));
    QString error;
    ASSERT_TRUE(Compress::UnzipFile(Path("a.zip"), Path("target"), &error)) << error.toStdString();
    const QMap<QString, QByteArray> expected{{QString::fromUtf8("über.txt"), "1"},
                                             {QString::fromUtf8("café/£5.txt"), "2"},
                                             {QString::fromUtf8("ßáΘ.txt"), "3"},
                                             {QString::fromUtf8("naïve.txt"), "4"},
                                             {"plain.txt", "5"}};
    EXPECT_EQ(FilesBelow(Path("target")), expected);
}

TEST_F(CompressTest, UnzipFileReportsAnUnreadableArchive)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("bad.zip"), "this is not a zip archive"));
    // One archive does not exist and the other has no zip structure; both must fail with a message
    // that names the archive's path.
    const QString archives[] = {Path("missing.zip"), Path("bad.zip")};
    for (const QString& archive : archives) {
        QString error;
        EXPECT_FALSE(Compress::UnzipFile(archive, Path("target"), &error));
        EXPECT_TRUE(error.contains(archive)) << error.toStdString();
    }
}

TEST_F(CompressTest, CompressFilesFailsWithoutLeavingAnArchive)
{
    // The inputs lie in subfolders, so the root folder should hold no file at all when the test
    // ends.
    ASSERT_TRUE(QDir().mkpath(Path("a")));
    ASSERT_TRUE(QDir().mkpath(Path("b")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("a/same.txt"), "1"));
    ASSERT_TRUE(TestSupport::WriteFile(Path("b/same.txt"), "2"));
    // In turn: an input that does not exist after a good one, two inputs that would get the same
    // bare name in the archive, and a folder given as an input.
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
    // The old content need not be a real archive, since a failed call must leave its bytes alone.
    ASSERT_TRUE(TestSupport::WriteFile(Path("out.zip"), "earlier"));
    EXPECT_FALSE(Compress::CompressFiles(Path("out.zip"), {Path("missing.txt")}));
    EXPECT_EQ(TestSupport::ReadFile(Path("out.zip")), QByteArray("earlier"));
}

// Whoever looks at the archive while it is replaced finds the old one or the
// new one, never nothing: the new one is renamed over the old in one step.
TEST_F(CompressTest, CompressFilesReplacesAnArchiveWithoutAGap)
{
    ASSERT_TRUE(TestSupport::WriteFile(Path("in.txt"), "content"));
    // The archive has to exist before the watcher starts, or its absence at the beginning would
    // count as a gap.
    ASSERT_TRUE(Compress::CompressFiles(Path("out.zip"), {Path("in.txt")}));
    std::atomic<bool> done{false};
    std::atomic<int> missing{0};
    // From here to join() no ASSERT may be used: it would return from the test, and destroying a
    // thread that is still joinable ends the whole program.
    std::thread watcher([&] {
        const QString archive = Path("out.zip");
        while (!done) {
            if (!QFile::exists(archive))
                ++missing;
        }
    });
    bool replaced = true;
    // Stops early at the first failed replacement or the first gap seen, as more rounds would add
    // nothing.
    for (int i = 0; i < 300 && replaced && missing == 0; ++i)
        replaced = Compress::CompressFiles(Path("out.zip"), {Path("in.txt")});
    // Must come before join(), because the watcher's loop ends on this flag alone.
    done = true;
    watcher.join();
    EXPECT_TRUE(replaced);
    EXPECT_EQ(missing, 0);
}

// A read error half-way through the inputs, one that holds for root too.
TEST_F(CompressTest, CompressFilesKeepsAnEarlierArchiveWhenAReadFails)
{
    const QString unreadable = QStringLiteral("/proc/self/mem"); // a file whose first bytes cannot be read
    // Systems without this file skip the test instead of failing it.
    if (!QFileInfo(unreadable).isFile())
        GTEST_SKIP() << "no file that fails to read here";
    ASSERT_TRUE(TestSupport::WriteFile(Path("in.txt"), "first"));
    ASSERT_TRUE(Compress::CompressFiles(Path("out.zip"), {Path("in.txt")}));
    const QByteArray earlier = TestSupport::ReadFile(Path("out.zip"));

    QString error;
    // The readable input comes first, so the failure strikes after one good input and not at the
    // very start.
    EXPECT_FALSE(Compress::CompressFiles(Path("out.zip"), {Path("in.txt"), unreadable}, &error));
    EXPECT_TRUE(error.contains(unreadable)) << error.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(Path("out.zip")), earlier);
    // Names the complete folder content, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(m_root.path()).entryList(QDir::Files), QStringList({"in.txt", "out.zip"}));
}

// One archive of equal-sized entries, the limits it meets and whether it may be extracted.
struct LimitCase {
    const char* what;
    // The first number limits the total of unpacked bytes, the second the number of entries.
    UnzipLimits limits;
    int entries; // each holding entryBytes zeros
    int entryBytes;
    bool extracted;
};

class UnzipFileLimitTest : public CompressTest, public ::testing::WithParamInterface<LimitCase> {};

// An archive that claims more than the limits is refused before anything is
// written; one within them is extracted whole.
TEST_P(UnzipFileLimitTest, HoldsForTheWholeArchive)
{
    const LimitCase& c = GetParam();
    Entries entries;
    // The entries are named part0, part1 and so on. Zeros deflate to very little, so the archive
    // stays small however much it unpacks to.
    for (int i = 0; i < c.entries; ++i)
        entries.emplace_back(QByteArray("part") + QByteArray::number(i), QByteArray(c.entryBytes, '\0'));
    ASSERT_TRUE(WriteZip(Path("bomb.zip"), entries));

    QString error;
    EXPECT_EQ(Compress::UnzipFile(Path("bomb.zip"), Path("target"), c.limits, &error), c.extracted) << c.what;
    // All entries or none: a refused archive must not leave the entries that would still have
    // fitted.
    EXPECT_EQ(FilesBelow(Path("target")).size(), c.extracted ? c.entries : 0) << c.what;
    if (!c.extracted) {
        EXPECT_TRUE(error.startsWith(QStringLiteral("Refused archive %1: ").arg(Path("bomb.zip"))))
            << error.toStdString();
    }
}

// Limits are inclusive. Three entries of 2 MiB make 6 MiB, which is refused at 4 MiB and accepted
// at exactly 6 MiB; five entries are refused at 4 and accepted at 5. A limit of 0 entries really
// means none, not unlimited, so even one empty entry is refused.
INSTANTIATE_TEST_SUITE_P(Cases, UnzipFileLimitTest,
                         ::testing::Values(LimitCase{"total above the limit", UnzipLimits{4 << 20, 100}, 3, 2 << 20,
                                                     false},
                                           LimitCase{"total at the limit", UnzipLimits{6 << 20, 100}, 3, 2 << 20, true},
                                           LimitCase{"one entry too many", UnzipLimits{1 << 20, 4}, 5, 10, false},
                                           LimitCase{"entries at the limit", UnzipLimits{1 << 20, 5}, 5, 10, true},
                                           LimitCase{"no entries allowed", UnzipLimits{1 << 20, 0}, 1, 0, false}));

// The bytes written count, not what the archive says: data beyond an entry's
// declared size ends the extraction and leaves no part of that entry.
TEST_F(CompressTest, UnzipFileStopsAtTheDeclaredSize)
{
    // The entry declares 1000 bytes but inflates to 1 MiB.
    ASSERT_TRUE(WriteRawZip(Path("liar.zip"), "liar.bin", QByteArray(1 << 20, 'x'), 1000));
    QString error;
    EXPECT_FALSE(Compress::UnzipFile(Path("liar.zip"), Path("target"), &error));
    EXPECT_TRUE(error.contains("liar.bin")) << error.toStdString();
    // Even the first 1000 bytes, which the declared size would cover, must not remain as a file.
    EXPECT_TRUE(FilesBelow(Path("target")).isEmpty());
}

struct HostileCase {
    const char* entry; // "@" stands for an absolute path into the sandbox
};

class UnzipFileRefusalTest : public CompressTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(UnzipFileRefusalTest, RefusesTheArchiveBeforeWritingAnything)
{
    QByteArray entry(GetParam().entry);
    // Puts the test's own temporary path in place of the @, because an absolute path is not known
    // when the cases are written.
    entry.replace('@', QFile::encodeName(Path("abs")));
    // The target lies two levels down, so a name such as ../x would land in out/x, still within
    // the sandbox, where the check of the whole out folder finds it.
    ASSERT_TRUE(QDir().mkpath(Path("out/target")));
    // The refused entry stands between two ordinary ones. If names were checked one at a time
    // during extraction, first.txt would already be on disk.
    ASSERT_TRUE(WriteZip(Path("evil.zip"), {{"first.txt", "harmless"}, {entry, "evil"}, {"last.txt", "x"}}));

    QString error;
    EXPECT_FALSE(Compress::UnzipFile(Path("evil.zip"), Path("out/target"), &error));
    // The message quotes the entry's name as stored, so backslashes are not turned into slashes in
    // it.
    EXPECT_EQ(error,
              QStringLiteral("Refused archive entry outside the target folder: %1").arg(QString::fromUtf8(entry)));
    // Nothing was extracted, inside the target or anywhere else in the sandbox.
    EXPECT_TRUE(FilesBelow(Path("out")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Path("abs")));
    EXPECT_FALSE(QFileInfo::exists(Path("x")));
}

// a/../b would end up inside the target and is refused all the same, so it is not enough that the
// resolved path stays inside. Drive prefixes, leading separators and a part of three dots are
// refused too, with backslashes treated like slashes.
INSTANTIATE_TEST_SUITE_P(Cases, UnzipFileRefusalTest,
                         ::testing::Values(HostileCase{"../x"}, HostileCase{"@"}, HostileCase{"a/../../x"},
                                           HostileCase{"a/../b"}, HostileCase{"C:/x"}, HostileCase{"c:x"},
                                           HostileCase{"..\\x"}, HostileCase{"a\\..\\..\\x"}, HostileCase{"\\x"},
                                           HostileCase{".../x"}));

TEST_F(CompressTest, UnzipFileDoesNotWriteThroughALinkInTheTarget)
{
    ASSERT_TRUE(QDir().mkpath(Path("target")));
    ASSERT_TRUE(QDir().mkpath(Path("elsewhere")));
    // The first argument is what the link points to: target/link leads to the folder elsewhere.
    ASSERT_TRUE(QFile::link(Path("elsewhere"), Path("target/link")));
    // The name has no .. and is not absolute, so a look at the text alone would pass it; the link
    // shows up just on disk.
    ASSERT_TRUE(WriteZip(Path("a.zip"), {{"link/planted.txt", "x"}}));

    QString error;
    EXPECT_FALSE(Compress::UnzipFile(Path("a.zip"), Path("target"), &error));
    EXPECT_TRUE(error.contains("link/planted.txt")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Path("elsewhere/planted.txt")));
}

} // namespace
} // namespace Kvl::Utilities
