// Archives from ZipWriter read back bit for bit by our reader, by minizip
// (which checks each CRC) and by the unzip tool where it is installed.
#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <zlib.h>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

using namespace Mavix::IO;

namespace {

// Makes the same bytes for the same size and seed on every call, which lets the tests build their
// expected data again instead of keeping it. Of each 97 bytes the first 40 run through the letters
// a to g and the other 57 are noise.
QByteArray Pattern(int bytes, int seed)
{
    QByteArray data(bytes, Qt::Uninitialized);
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (int i = 0; i < bytes; ++i) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The noise is taken from the top byte, as the low bits of such a generator
        // repeat after short periods.
        state = state * 1664525u + 1013904223u;
        // Runs of repeats so that deflate has something to do.
        data[i] = char((i % 97 < 40) ? 'a' + (i % 7) : char(state >> 24));
    }
    return data;
}

// The plain zlib CRC-32 of the whole array, 0 for an empty one.
uint32_t Crc(const QByteArray& data)
{
    return uint32_t(crc32_z(0, reinterpret_cast<const Bytef*>(data.constData()), size_t(data.size())));
}

// Every entry through minizip's own reader, which fails on a CRC mismatch.
std::map<std::string, QByteArray> ReadWithMinizip(const QString& path)
{
    // An entry gets into the map only when it was read in full with a matching CRC, so callers see
    // a damaged entry as a missing one. An archive that does not open gives an empty map.
    std::map<std::string, QByteArray> out;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return out;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[1024] = {};
        // The size passed is one short of the buffer, so the zeroed last byte ends even a name
        // that fills it.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(zip) != UNZ_OK)
            break;
        QByteArray bytes(int(info.uncompressed_size), Qt::Uninitialized);
        // An empty entry has nothing to read, so 0 stands for a complete read.
        const int got = bytes.isEmpty() ? 0 : unzReadCurrentFile(zip, bytes.data(), unsigned(bytes.size()));
        // minizip checks the CRC on closing, and only if the entry was read to its end. That is
        // why the byte count is tested as well.
        const bool crcOk = unzCloseCurrentFile(zip) == UNZ_OK;
        if (got == bytes.size() && crcOk)
            out[name] = bytes;
    }
    unzClose(zip);
    return out;
}

// "" when the unzip tool is missing or finds the archive sound.
QString UnzipTestProblem(const QString& path)
{
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty())
        return {};
    QProcess process;
    process.start(unzip, {QStringLiteral("-tqq"), path});
    process.waitForFinished(30000);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    // Both output streams are returned, so a failed comparison shows what the tool complained
    // about.
    return QString::fromLocal8Bit(process.readAllStandardOutput() + process.readAllStandardError());
}

// One way of adding an entry together with what must come back. The label names the case in
// failure messages, and the read-back test also compares it to pick out the UTF-8 case.
struct Case {
    const char* label;
    std::string name;
    QByteArray data;
    // Adds `data` as `name`.
    std::function<bool(ZipWriter&, const std::string&, const QByteArray&)> add;
    // The compression method the entry must show when read back.
    int method;
};

// Hands over all bytes in one call, with the CRC worked out beforehand.
bool AddStored(ZipWriter& zip, const std::string& name, const QByteArray& data)
{
    return zip.addStored(name, data.constData(), uint64_t(data.size()), Crc(data));
}

bool AddDeflated(ZipWriter& zip, const std::string& name, const QByteArray& data)
{
    return zip.addDeflated(name, data);
}

// In uneven pieces, as a caller producing the bytes on the fly would.
std::function<bool(ZipWriter&, const std::string&, const QByteArray&)> AddStreamed(bool deflate)
{
    // The pieces grow as 1, 4, 13, 40 and so on, starting at offsets 0, 1, 5, 18; the last is cut
    // to what remains. Sizes and CRC are not announced, so the writer can know them only once the
    // data has passed through.
    return [deflate](ZipWriter& zip, const std::string& name, const QByteArray& data) {
        if (!zip.beginEntry(name, deflate))
            return false;
        for (int at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 + 1)
            if (!zip.writeToEntry(data.constData() + at, uint64_t(std::min(piece, data.size() - at))))
                return false;
        return zip.endEntry();
    };
}

// Stored with its size and CRC declared up front, the data in pieces.
bool AddDeclared(ZipWriter& zip, const std::string& name, const QByteArray& data)
{
    if (!zip.beginStored(name, uint64_t(data.size()), Crc(data)))
        return false;
    // An odd byte goes to the second piece: 5 bytes are written as 2 and 3. The two must add up to
    // the size declared in beginStored, or endEntry fails.
    const int half = data.size() / 2;
    return zip.writeToEntry(data.constData(), uint64_t(half))
           && zip.writeToEntry(data.constData() + half, uint64_t(data.size() - half)) && zip.endEntry();
}

bool AddFromDevice(ZipWriter& zip, const std::string& name, const QByteArray& data)
{
    QBuffer source;
    source.setData(data);
    source.open(QIODevice::ReadOnly);
    // ZIP's DOS time counts in steps of two seconds, so the even 30 survives the trip where an odd
    // second would not. DeviceEntryKeepsItsTimeStamp expects exactly this date and time.
    return zip.addDeflated(name, source, QDateTime(QDate(2024, 5, 17), QTime(13, 45, 30)));
}

// Builds the list anew on each call, and the contents come out the same, so the data written by
// one call can be checked against another. Names must stay unique because the readers look entries
// up by name. Each way of adding appears with its expected method, and the empty cases cover
// entries without a single data byte.
std::vector<Case> Cases()
{
    return {
        {"stored", "geometry/positions.bin", Pattern(3 << 20, 1), AddStored, ZipEntry::eStored},
        {"empty stored", "empty.bin", QByteArray(), AddStored, ZipEntry::eStored},
        {"deflated", "manifest.json", Pattern(200000, 2), AddDeflated, ZipEntry::eDeflated},
        {"empty deflated", "empty.json", QByteArray(), AddDeflated, ZipEntry::eDeflated},
        {"streamed stored", "scan.ply", Pattern(1 << 20, 3), AddStreamed(false), ZipEntry::eStored},
        {"streamed deflated", "scan.txt", Pattern(700000, 4), AddStreamed(true), ZipEntry::eDeflated},
        {"declared stored", "mesh/faces.u32", Pattern(1 << 21, 8), AddDeclared, ZipEntry::eStored},
        {"from a device", "notes.txt", Pattern(2500000, 5), AddFromDevice, ZipEntry::eDeflated},
        {"UTF-8 name", "textures/b\xC3\xA4ume.png", Pattern(5000, 6), AddStored, ZipEntry::eStored},
    };
}

class ZipWriterTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return m_folder.filePath(QString::fromLatin1(name)); }

    // Writes every case, in order, into one archive and returns its path. Failures are recorded
    // with EXPECT, since a function that returns a value cannot use ASSERT. The archive is
    // complete only after close().
    QString writeAll(const char* file)
    {
        const QString target = path(file);
        ZipWriter zip(target.toStdWString());
        EXPECT_TRUE(zip.open());
        for (const Case& c : Cases())
            EXPECT_TRUE(c.add(zip, c.name, c.data)) << c.label << ": " << zip.errorString();
        EXPECT_TRUE(zip.close()) << zip.errorString();
        return target;
    }

private:
    QTemporaryDir m_folder;
};

// The header fields are checked through our reader, and the contents through both our reader and
// minizip, so a mistake shared by our writer and reader would still show.
TEST_F(ZipWriterTest, EveryKindOfEntryReadsBackBitForBit)
{
    const QString archive = writeAll("all.zip");
    ZipReader reader;
    ASSERT_TRUE(reader.open(archive.toStdWString()));
    const std::map<std::string, QByteArray> minizip = ReadWithMinizip(archive);
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.label);
        const ZipEntry* entry = reader.find(c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->method, c.method);
        EXPECT_EQ(entry->crc, Crc(c.data));
        // The flag must be set for the one name outside ASCII and stay clear for the plain names.
        EXPECT_EQ((entry->flags & ZipEntry::kUtf8NameFlag) != 0, std::string(c.label) == "UTF-8 name");
        const std::optional<QByteArray> ours = reader.readBytes(*entry, 64 << 20);
        ASSERT_TRUE(ours.has_value());
        EXPECT_EQ(*ours, c.data);
        // Asserted first, because at() throws for a name that minizip could not read.
        ASSERT_EQ(minizip.count(c.name), 1u);
        EXPECT_EQ(minizip.at(c.name), c.data);
    }
    EXPECT_EQ(UnzipTestProblem(archive), QString());
}

// Opens one archive twice, once with the default index and once from the local headers, and
// expects the same facts from both. The streamed entries are the telling ones, as their sizes and
// CRCs are not known when the entry begins.
TEST_F(ZipWriterTest, LocalHeadersAloneLocateEveryEntry)
{
    const QString archive = writeAll("scan.zip");
    ZipReader central;
    ZipReader scanned;
    ASSERT_TRUE(central.open(archive.toStdWString()));
    ASSERT_TRUE(scanned.open(archive.toStdWString(), ZipReader::EIndex::eLocalHeaders));
    // Equal counts, together with every name being found below, rule out extra entries in the
    // scan.
    ASSERT_EQ(scanned.entries().size(), central.entries().size());
    for (const ZipEntry& entry : central.entries()) {
        SCOPED_TRACE(entry.name);
        const ZipEntry* found = scanned.find(entry.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->size, entry.size);
        EXPECT_EQ(found->compressedSize, entry.compressedSize);
        EXPECT_EQ(found->crc, entry.crc);
        EXPECT_EQ(found->dataOffset, entry.dataOffset);
    }
}

// Holds only if nothing that changes between runs gets into the archive. An entry stamped with the
// current time could differ between the two files.
TEST_F(ZipWriterTest, SameEntriesGiveTheSameBytes)
{
    QFile first(writeAll("first.zip"));
    QFile second(writeAll("second.zip"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), second.readAll());
}

TEST_F(ZipWriterTest, DeviceEntryKeepsItsTimeStamp)
{
    const QString archive = writeAll("stamp.zip");
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    ASSERT_NE(zip, nullptr);
    // Makes notes.txt the current entry, which the info call below reads; the 1 asks for a
    // case-sensitive match.
    ASSERT_EQ(unzLocateFile(zip, "notes.txt", 1), UNZ_OK);
    unz_file_info64 info{};
    ASSERT_EQ(unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0), UNZ_OK);
    unzClose(zip);
    EXPECT_EQ(info.tmu_date.tm_year, 2024u);
    EXPECT_EQ(info.tmu_date.tm_mon, 4u); // months from 0
    EXPECT_EQ(info.tmu_date.tm_mday, 17u);
    EXPECT_EQ(info.tmu_date.tm_hour, 13u);
    EXPECT_EQ(info.tmu_date.tm_min, 45u);
    EXPECT_EQ(info.tmu_date.tm_sec, 30u);
}

TEST_F(ZipWriterTest, CopiedEntriesKeepTheirBytes)
{
    const QString source = writeAll("source.zip");
    ZipReader reader;
    ASSERT_TRUE(reader.open(source.toStdWString()));
    const QString target = path("copy.zip");
    {
        ZipWriter zip(target.toStdWString());
        ASSERT_TRUE(zip.open());
        // The source reader has to stay open during the loop, as addCopy is given the reader to
        // take each entry from.
        for (const ZipEntry& entry : reader.entries())
            EXPECT_TRUE(zip.addCopy(entry, reader)) << entry.name << ": " << zip.errorString();
        ASSERT_TRUE(zip.close()) << zip.errorString();
    }
    // Compares the unpacked contents with the original data, so a copy with the wrong method, size
    // or CRC would be caught here.
    const std::map<std::string, QByteArray> copied = ReadWithMinizip(target);
    for (const Case& c : Cases()) {
        ASSERT_EQ(copied.count(c.name), 1u) << c.label;
        EXPECT_EQ(copied.at(c.name), c.data) << c.label;
    }
    EXPECT_EQ(UnzipTestProblem(target), QString());
}

// Counts the writes that reach it.
class CountingBuffer : public QBuffer {
public:
    int writes = 0;

protected:
    // QIODevice::write() passes its data on to this function, so the count follows the write calls
    // made on the device.
    qint64 writeData(const char* data, qint64 len) override
    {
        ++writes;
        return QBuffer::writeData(data, len);
    }
};

TEST_F(ZipWriterTest, StoredDataReachesTheDeviceInOneWrite)
{
    const QByteArray data = Pattern(8 << 20, 7);
    CountingBuffer device;
    ASSERT_TRUE(device.open(QIODevice::ReadWrite));
    // Declared after the device it writes to, so it is destroyed first and never outlives it.
    ZipWriter zip(&device);
    ASSERT_TRUE(zip.open());
    // Taken after open(), so that anything written there is not charged to the entry.
    const int before = device.writes;
    ASSERT_TRUE(AddStored(zip, "faces.bin", data));
    // The local header and the data; small staging buffers would take hundreds.
    EXPECT_LE(device.writes - before, 2);
    // The archive gets its central directory on close, and minizip needs that to open it, so the
    // bytes are taken from the device only afterwards.
    ASSERT_TRUE(zip.close());
    // ReadWithMinizip works on a path, so the bytes in memory go to a real file first.
    QFile file(path("device.zip"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(device.data());
    file.close();
    const std::map<std::string, QByteArray> entries = ReadWithMinizip(file.fileName());
    ASSERT_EQ(entries.count("faces.bin"), 1u);
    EXPECT_EQ(entries.at("faces.bin"), data);
}

TEST_F(ZipWriterTest, FailuresAreReported)
{
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    ZipWriter unwritable(&readOnly);
    // The writer may notice the read-only device at any of the three steps. The chain stops at the
    // first failure, and the test asks only that one fails and leaves a message.
    EXPECT_FALSE(unwritable.open() && AddStored(unwritable, "a.bin", "abc") && unwritable.close());
    EXPECT_FALSE(unwritable.errorString().empty());

    QBuffer shortDevice;
    shortDevice.open(QIODevice::ReadWrite);
    ZipWriter shortEntry(&shortDevice);
    ASSERT_TRUE(shortEntry.open());
    // Declares 10 bytes and gets 3, so endEntry must refuse and name both numbers. The later
    // close() must fail too, so that the archive is not reported as complete.
    ASSERT_TRUE(shortEntry.beginStored("short.bin", 10, 0));
    ASSERT_TRUE(shortEntry.writeToEntry("abc", 3));
    EXPECT_FALSE(shortEntry.endEntry());
    EXPECT_NE(shortEntry.errorString().find("3 bytes written of 10"), std::string::npos);
    EXPECT_FALSE(shortEntry.close());

    QBuffer device;
    device.open(QIODevice::ReadWrite);
    ZipWriter notOpen(&device);
    // Adding before open() fails, and so does close(). The message must still name a.bin
    // afterwards, so the failed close may not wipe out the first error.
    EXPECT_FALSE(AddStored(notOpen, "a.bin", "abc"));
    EXPECT_FALSE(notOpen.close());
    EXPECT_NE(notOpen.errorString().find("a.bin"), std::string::npos);
}

TEST_F(ZipWriterTest, AnUnclosedWriterLeavesTheTargetAlone)
{
    const QString target = path("kept.zip");
    {
        // The inner block closes the file, which puts the old content on disk before the writer
        // starts.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        // Leaves the block without close(), so the destructor has run by the time the target is
        // read. It must drop the unfinished archive and not put it in the place of the old file.
        ZipWriter zip(target.toStdWString());
        ASSERT_TRUE(zip.open());
        ASSERT_TRUE(AddStored(zip, "a.bin", "abc"));
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

} // namespace
