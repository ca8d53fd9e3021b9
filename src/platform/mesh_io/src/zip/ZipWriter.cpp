#include "zip/ZipDeviceIo.h"

#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <minizip/zip.h>
#include <zlib.h>

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

namespace Mavix::IO {
namespace {

constexpr uint64_t kWritePieceBytes = uint64_t(1) << 30;
constexpr uint64_t kCopyChunkBytes = uint64_t(16) << 20;
constexpr uint64_t kZip64Threshold = 0xFFFFFFFFu;
constexpr qint64 kReadChunkBytes = qint64(1) << 20;

// A fixed time stamp: the same model always gives the same bytes.
zip_fileinfo FixedFileInfo()
{
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    return info;
}

zip_fileinfo FileInfoAt(const QDateTime& modified)
{
    zip_fileinfo info{};
    const QDate date = modified.date();
    const QTime time = modified.time();
    info.tmz_date.tm_sec = uInt(time.second());
    info.tmz_date.tm_min = uInt(time.minute());
    info.tmz_date.tm_hour = uInt(time.hour());
    info.tmz_date.tm_mday = uInt(date.day());
    info.tmz_date.tm_mon = uInt(date.month() - 1);
    info.tmz_date.tm_year = uInt(date.year());
    return info;
}

bool IsAscii(const std::string& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

class ZipWriterPrivate {
public:
    QIODevice* device = nullptr;
    std::optional<QSaveFile> ownFile; // when the writer replaces a file itself
    zlib_filefunc64_def functions{};
    zipFile zip = nullptr;
    bool failed = false;
    std::string error;
    std::string entry; // the one being written

    bool fail(const std::string& what)
    {
        if (!failed || error.empty()) {
            error = what;
            if (ownFile)
                error += " (" + ownFile->fileName().toStdString() + ")";
            const auto* file = qobject_cast<const QFileDevice*>(device);
            if (file && file->error() != QFileDevice::NoError)
                error += ": " + file->errorString().toStdString();
        }
        failed = true;
        return false;
    }

    bool beginEntry(const std::string& name, int method, int level, bool raw, bool zip64,
                    const zip_fileinfo& info = FixedFileInfo())
    {
        if (!zip || failed)
            return fail("cannot add the entry " + name);
        entry = name;
        const uLong flags = IsAscii(name) ? 0 : ZipEntry::kUtf8NameFlag;
        const int rc = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level,
                                               raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                               0, flags, zip64 ? 1 : 0);
        return rc == ZIP_OK || fail("cannot add the entry " + name);
    }

    bool writeData(const void* data, uint64_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0 && !failed) {
            const uint64_t piece = std::min(size, kWritePieceBytes);
            if (zipWriteInFileInZip(zip, bytes, unsigned(piece)) != ZIP_OK)
                return fail("cannot write the entry " + entry);
            bytes += piece;
            size -= piece;
        }
        return !failed;
    }

    bool endEntry()
    {
        const bool closed = zip && zipCloseFileInZip(zip) == ZIP_OK;
        return (closed || fail("cannot finish the entry " + entry)) && !failed;
    }

    bool endRawEntry(uint64_t size, uint32_t crc)
    {
        const bool closed = zipCloseFileInZipRaw64(zip, size, crc) == ZIP_OK;
        return (closed || fail("cannot finish the entry " + entry)) && !failed;
    }
};

ZipWriter::ZipWriter(QIODevice* device) : d(std::make_unique<ZipWriterPrivate>())
{
    d->device = device;
}

ZipWriter::ZipWriter(const std::wstring& path) : d(std::make_unique<ZipWriterPrivate>())
{
    d->ownFile.emplace(QString::fromStdWString(path));
    d->device = &*d->ownFile;
}

ZipWriter::~ZipWriter()
{
    if (d->zip)
        zipClose(d->zip, nullptr);
    if (d->ownFile)
        d->ownFile->cancelWriting();
}

bool ZipWriter::open()
{
    if (d->ownFile && !d->ownFile->open(QIODevice::WriteOnly))
        return d->fail("cannot create the file");
    d->functions = ZipDeviceFileFunctions(d->device);
    d->zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &d->functions);
    return d->zip != nullptr || d->fail("cannot start the archive");
}

bool ZipWriter::addStored(const std::string& name, const void* data, uint64_t size, uint32_t crc)
{
    return d->beginEntry(name, 0, 0, true, size >= kZip64Threshold) && d->writeData(data, size)
           && d->endRawEntry(size, crc);
}

bool ZipWriter::addDeflated(const std::string& name, const QByteArray& data)
{
    if (!d->beginEntry(name, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, uint64_t(data.size()) >= kZip64Threshold))
        return false;
    d->writeData(data.constData(), uint64_t(data.size()));
    return d->endEntry();
}

bool ZipWriter::addDeflated(const std::string& name, QIODevice& source, const QDateTime& modified)
{
    const bool zip64 = source.isSequential() || uint64_t(source.size()) >= kZip64Threshold;
    if (!d->beginEntry(name, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, zip64, FileInfoAt(modified)))
        return false;
    QByteArray chunk(int(kReadChunkBytes), Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(chunk.data(), chunk.size());
        if (got < 0) {
            d->fail("cannot read the data of the entry " + name + ": " + source.errorString().toStdString());
            break;
        }
        if (got == 0 || !d->writeData(chunk.constData(), uint64_t(got)))
            break;
    }
    return d->endEntry();
}

bool ZipWriter::addCopy(const ZipEntry& entry, const ZipReader& source)
{
    if (!d->beginEntry(entry.name, entry.method, entry.method == ZipEntry::eStored ? 0 : Z_DEFAULT_COMPRESSION, true,
                       entry.size >= kZip64Threshold))
        return false;
    std::vector<unsigned char> chunk(std::min<uint64_t>(entry.compressedSize, kCopyChunkBytes));
    for (uint64_t at = 0; at < entry.compressedSize && !d->failed; at += chunk.size()) {
        const uint64_t bytes = std::min<uint64_t>(chunk.size(), entry.compressedSize - at);
        if (!source.readCompressedRange(entry, at, chunk.data(), bytes))
            d->fail("cannot read the entry " + entry.name + " to copy");
        else
            d->writeData(chunk.data(), bytes);
    }
    return d->endRawEntry(entry.size, entry.crc);
}

bool ZipWriter::beginEntry(const std::string& name, bool deflate)
{
    // The size is not known up front and may pass 4 GiB.
    return d->beginEntry(name, deflate ? Z_DEFLATED : 0, deflate ? Z_DEFAULT_COMPRESSION : 0, false, true);
}

bool ZipWriter::writeToEntry(const void* data, uint64_t size)
{
    return d->writeData(data, size);
}

bool ZipWriter::endEntry()
{
    return d->endEntry();
}

bool ZipWriter::close()
{
    if (!d->zip)
        return d->fail("the archive is not open");
    const bool closed = zipClose(d->zip, nullptr) == ZIP_OK;
    d->zip = nullptr;
    if (!closed)
        return d->fail("cannot finish the archive");
    if (d->failed)
        return false;
    return !d->ownFile || d->ownFile->commit() || d->fail("cannot replace the file");
}

const std::string& ZipWriter::errorString() const
{
    return d->error;
}

} // namespace Mavix::IO
