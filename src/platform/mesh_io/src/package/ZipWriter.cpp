/*
 * Drives minizip through one open archive: open comes first, then the entries, then close. The add
 * methods share beginEntry and writeData, and differ in whether minizip compresses the bytes or
 * takes them raw. An error sets a flag that is never cleared, so later entries are refused and
 * close returns false.
 */
#include "package/ZipWriter.h"

#include "package/ZipDeviceIo.h"
#include "package/ZipReader.h"

#include <QIODevice>

#include <minizip/zip.h>
#include <zlib.h>

#include <algorithm>
#include <vector>

namespace Mavix::IO::Package {
namespace {

// minizip takes the length as an unsigned int, so larger data has to be split.
constexpr uint64_t kWritePieceBytes = uint64_t(1) << 30;
constexpr uint64_t kCopyChunkBytes = uint64_t(16) << 20;
constexpr uint64_t kZip64Threshold = 0xFFFFFFFFu;

// A fixed time stamp: the same model always gives the same bytes.
zip_fileinfo FixedFileInfo()
{
    // The month stays 0, which is January to minizip; 1980 is the first year a zip date can hold.
    zip_fileinfo info{};
    info.tmz_date.tm_year = 1980;
    info.tmz_date.tm_mday = 1;
    return info;
}

} // namespace

class ZipWriterPrivate {
public:
    QIODevice* device = nullptr;
    zlib_filefunc64_def functions{};
    zipFile zip = nullptr;
    bool failed = false;

    bool beginEntry(const std::string& name, int method, int level, bool raw, uint64_t size)
    {
        if (!zip || failed)
            return false;
        const zip_fileinfo info = FixedFileInfo();
        // The local header goes out before the data, so zip64 must be chosen from the uncompressed
        // size up front.
        const int rc = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                               level, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                               nullptr, 0, 0, 0, size >= kZip64Threshold ? 1 : 0);
        failed = rc != ZIP_OK;
        return !failed;
    }

    bool writeData(const void* data, uint64_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0 && !failed) {
            const uint64_t piece = std::min(size, kWritePieceBytes);
            failed = zipWriteInFileInZip(zip, bytes, unsigned(piece)) != ZIP_OK;
            bytes += piece;
            size -= piece;
        }
        return !failed;
    }

    bool endRawEntry(uint64_t size, uint32_t crc)
    {
        // In raw mode minizip does not see the original data, so size and CRC must be supplied
        // here.
        const bool closed = zipCloseFileInZipRaw64(zip, size, crc) == ZIP_OK;
        failed = failed || !closed;
        return !failed;
    }
};

ZipWriter::ZipWriter(QIODevice* device) : d(std::make_unique<ZipWriterPrivate>())
{
    d->device = device;
}

ZipWriter::~ZipWriter()
{
    // Finishes an archive that was not closed, but the result is lost; call close to learn it.
    if (d->zip)
        zipClose(d->zip, nullptr);
}

bool ZipWriter::open()
{
    d->functions = ZipDeviceFileFunctions(d->device);
    d->zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &d->functions);
    return d->zip != nullptr;
}

bool ZipWriter::addStored(const std::string& name, const void* data, uint64_t size, uint32_t crc)
{
    return d->beginEntry(name, 0, 0, true, size) && d->writeData(data, size) && d->endRawEntry(size, crc);
}

bool ZipWriter::addDeflated(const std::string& name, const QByteArray& data)
{
    if (!d->beginEntry(name, Z_DEFLATED, Z_DEFAULT_COMPRESSION, false, uint64_t(data.size())))
        return false;
    d->writeData(data.constData(), uint64_t(data.size()));
    // Closes the entry even after a failed write; here minizip works out size and CRC itself.
    const bool closed = zipCloseFileInZip(d->zip) == ZIP_OK;
    d->failed = d->failed || !closed;
    return !d->failed;
}

bool ZipWriter::addCopy(const ZipEntry& entry, const ZipReader& source)
{
    // Raw mode passes the compressed bytes through, so the level does not cause recompression.
    if (!d->beginEntry(entry.name, entry.method, entry.method == 0 ? 0 : Z_DEFAULT_COMPRESSION, true, entry.size))
        return false;
    // A 40 MiB entry is copied as 16, 16 and 8 MiB. An empty one gives an empty chunk and skips
    // the loop.
    std::vector<unsigned char> chunk(std::min<uint64_t>(entry.compressedSize, kCopyChunkBytes));
    for (uint64_t at = 0; at < entry.compressedSize && !d->failed; at += chunk.size()) {
        const uint64_t bytes = std::min<uint64_t>(chunk.size(), entry.compressedSize - at);
        if (!source.readCompressedRange(entry, at, chunk.data(), bytes) || !d->writeData(chunk.data(), bytes))
            d->failed = true;
    }
    return d->endRawEntry(entry.size, entry.crc);
}

bool ZipWriter::close()
{
    if (!d->zip)
        return false;
    const bool closed = zipClose(d->zip, nullptr) == ZIP_OK;
    // Cleared so that the destructor does not close the archive again.
    d->zip = nullptr;
    return closed && !d->failed;
}

} // namespace Mavix::IO::Package
