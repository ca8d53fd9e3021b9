/*
 * Indexes a zip file into a list of entries and then reads their data by absolute file offset.
 * open() fills the list either from the central directory through minizip or by scanning for local
 * headers, and both ways check sizes against the file before an entry is kept. The read and copy
 * methods take such an entry and fetch its bytes with readAt(), inflating them with zlib where
 * needed. They share one file handle and its position, so calls on one reader must not run at the
 * same time.
 */
#include "zip/ZipDeviceIo.h"

#include <Mavix/IO/ZipReader.h>

#include <minizip/unzip.h>
#include <zlib.h>

#include <QFile>
#include <QIODevice>
#include <QString>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace Mavix::IO {
namespace {

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint64_t kLocalHeaderBytes = 30;
constexpr uint64_t kScanBlockBytes = uint64_t(1) << 20;
constexpr uint64_t kMaxNameBytes = 4096;
constexpr uint64_t kMaxEntries = 100000;
// Deflate cannot expand more than about 1032:1, so a larger claim is a lie that
// must not turn into an allocation.
constexpr uint64_t kMaxDeflateRatio = 1032;
constexpr uint64_t kCopyChunkBytes = uint64_t(4) << 20;

bool PlausibleSize(const ZipEntry& entry)
{
    // A stored entry must have equal sizes. For a deflated one, 100 compressed bytes allow a claim
    // of up to 100 * 1032 + 1024 = 104224 bytes.
    return entry.method == ZipEntry::eStored ? entry.size == entry.compressedSize
                                             : entry.size <= entry.compressedSize * kMaxDeflateRatio + 1024;
}

uint16_t LoadU16(const unsigned char* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t LoadU32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t LoadU64(const unsigned char* p)
{
    return uint64_t(LoadU32(p)) | (uint64_t(LoadU32(p + 4)) << 32);
}

} // namespace

// Takes the inflated bytes of one window; false stops the inflation.
using InflateSink = std::function<bool(const unsigned char* data, uint64_t bytes)>;

class ZipReaderPrivate {
public:
    mutable QFile file;
    uint64_t fileSize = 0;
    std::vector<ZipEntry> entries;

    bool readAt(uint64_t offset, void* dst, uint64_t bytes) const
    {
        // Comparing with fileSize - offset instead of adding keeps huge values from wrapping
        // round: at fileSize 100 and offset 90, 20 bytes are refused because only 10 remain. A
        // request succeeds in full or fails, though dst may be partly written by then.
        if (offset > fileSize || bytes > fileSize - offset)
            return false;
        if (!file.seek(qint64(offset)))
            return false;
        auto* out = static_cast<char*>(dst);
        while (bytes > 0) {
            const qint64 chunk = qint64(std::min<uint64_t>(bytes, uint64_t(1) << 30));
            const qint64 got = file.read(out, chunk);
            if (got <= 0)
                return false;
            out += got;
            bytes -= uint64_t(got);
        }
        return true;
    }

    bool indexCentralDirectory();
    bool indexLocalHeaders();
    bool parseLocalHeader(uint64_t offset, ZipEntry& entry) const;
    // Without a sink the whole entry lands in `out` (window == entry.size);
    // with one, `out` is a window that is handed to the sink whenever it fills.
    bool inflateEntry(const ZipEntry& entry, unsigned char* out, uint64_t window, const InflateSink& sink) const;
    bool copyStored(const ZipEntry& entry, const InflateSink& sink) const;

    std::string failure(const std::string& what) const { return what + " (" + file.fileName().toStdString() + ")"; }
};

bool ZipReaderPrivate::indexCentralDirectory()
{
    zlib_filefunc64_def functions = ZipDeviceFileFunctions(&file);
    unzFile zip = unzOpen2_64("", &functions);
    if (!zip)
        return false;
    bool ok = true;
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char name[kMaxNameBytes + 1] = {};
        // The buffer has one byte more than minizip may fill, so the name stays terminated. A
        // longer name or an entry beyond kMaxEntries fails the whole index rather than dropping
        // one entry.
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof(name) - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename > kMaxNameBytes || entries.size() >= kMaxEntries) {
            ok = false;
            break;
        }
        int method = 0;
        int level = 0;
        // Raw mode (the last argument) opens the entry without setting up decompression. It has to
        // be open for minizip to report where its data begins, past the local header's own name
        // and extra field.
        if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK) {
            ok = false;
            break;
        }
        ZipEntry entry;
        entry.name = name;
        entry.size = info.uncompressed_size;
        entry.compressedSize = info.compressed_size;
        entry.crc = uint32_t(info.crc);
        entry.method = method;
        entry.flags = uint16_t(info.flag);
        entry.dataOffset = unzGetCurrentFileZStreamPos64(zip);
        unzCloseCurrentFile(zip);
        // Later reads rely on the compressed range lying inside the file. One entry that breaks
        // the rule rejects the archive.
        if ((method != ZipEntry::eStored && method != ZipEntry::eDeflated) || !PlausibleSize(entry)
            || entry.dataOffset > fileSize || entry.compressedSize > fileSize - entry.dataOffset) {
            ok = false;
            break;
        }
        entries.push_back(std::move(entry));
    }
    // The close callback does nothing, so the file stays open for readAt().
    unzClose(zip);
    return ok;
}

// Builds an entry from the local header alone. False means that the bytes at offset only looked
// like a header or cannot be used without the directory, and the scan goes on from the next byte.
bool ZipReaderPrivate::parseLocalHeader(uint64_t offset, ZipEntry& entry) const
{
    unsigned char header[kLocalHeaderBytes];
    if (!readAt(offset, header, kLocalHeaderBytes) || LoadU32(header) != kLocalHeaderSignature)
        return false;
    const uint16_t flags = LoadU16(header + 6);
    const uint16_t method = LoadU16(header + 8);
    const uint16_t nameBytes = LoadU16(header + 26);
    const uint16_t extraBytes = LoadU16(header + 28);
    if ((flags & 0x0008) != 0 || (method != ZipEntry::eStored && method != ZipEntry::eDeflated) || nameBytes == 0)
        return false; // sizes in a trailing descriptor cannot be trusted without the directory
    std::string name(nameBytes, '\0');
    QByteArray extra(extraBytes, '\0');
    if (!readAt(offset + kLocalHeaderBytes, name.data(), nameBytes)
        || !readAt(offset + kLocalHeaderBytes + nameBytes, extra.data(), extraBytes))
        return false;
    entry = ZipEntry{};
    entry.name = std::move(name);
    entry.method = method;
    entry.flags = flags;
    entry.crc = LoadU32(header + 14);
    entry.compressedSize = LoadU32(header + 18);
    entry.size = LoadU32(header + 22);
    // The zip64 extra field carries the real sizes when the header says 0xFFFFFFFF.
    const auto* extraData = reinterpret_cast<const unsigned char*>(extra.constData());
    for (int at = 0; at + 4 <= extra.size();) {
        const uint16_t id = LoadU16(extraData + at);
        const uint16_t length = LoadU16(extraData + at + 2);
        if (at + 4 + length > extra.size())
            break;
        // The field holds only those sizes whose 32-bit slot is saturated, the uncompressed one
        // first. If just compressedSize is 0xFFFFFFFF, its value is therefore in the first 8
        // bytes, which is why field moves on only after size was taken.
        if (id == 0x0001) {
            int field = at + 4;
            if (entry.size == 0xFFFFFFFFu && field + 8 <= at + 4 + length) {
                entry.size = LoadU64(extraData + field);
                field += 8;
            }
            if (entry.compressedSize == 0xFFFFFFFFu && field + 8 <= at + 4 + length)
                entry.compressedSize = LoadU64(extraData + field);
        }
        at += 4 + length;
    }
    entry.dataOffset = offset + kLocalHeaderBytes + nameBytes + extraBytes;
    if (method == ZipEntry::eStored && entry.size != entry.compressedSize)
        return false;
    if (entry.dataOffset > fileSize)
        return false;
    // Data that runs past the end of the file is cut to what is there: with 1000 bytes of file,
    // data at 900 and a claim of 500, compressedSize becomes 100. A stored entry shrinks with it;
    // a deflated one keeps its declared size, which the cut input must still make plausible.
    if (entry.compressedSize > fileSize - entry.dataOffset) {
        entry.truncated = true;
        entry.compressedSize = fileSize - entry.dataOffset;
        if (method == ZipEntry::eStored)
            entry.size = entry.compressedSize;
    }
    return PlausibleSize(entry);
}

// Builds the index by searching for local header signatures instead of using the directory.
// Entries come in file order. Finding none is a failure, while a read error or reaching
// kMaxEntries keeps what was found so far.
bool ZipReaderPrivate::indexLocalHeaders()
{
    std::vector<unsigned char> block(kScanBlockBytes + 3);
    uint64_t offset = 0;
    while (offset + 4 <= fileSize && entries.size() < kMaxEntries) {
        const uint64_t bytes = std::min<uint64_t>(kScanBlockBytes + 3, fileSize - offset);
        if (!readAt(offset, block.data(), bytes))
            return !entries.empty();
        // The next block starts 3 bytes before the end of this one, since a 4-byte signature could
        // straddle the border. The last start tested here is bytes - 4, so the next block begins
        // at the first start not yet tested.
        uint64_t next = offset + (bytes > 3 ? bytes - 3 : bytes);
        for (uint64_t i = 0; i + 4 <= bytes; ++i) {
            if (block[i] != 'P' || LoadU32(&block[i]) != kLocalHeaderSignature)
                continue;
            ZipEntry entry;
            if (!parseLocalHeader(offset + i, entry))
                continue;
            // Skip the data: a signature inside an array is not a header.
            next = std::max<uint64_t>(entry.dataOffset + entry.compressedSize, offset + i + 1);
            entries.push_back(std::move(entry));
            break;
        }
        offset = next;
    }
    return !entries.empty();
}

// Succeeds only if the stream reaches its end, yields exactly entry.size bytes and the sink
// accepts them all; the CRC is left to the callers. Windows go to the sink before these checks are
// complete, so what it received is provisional until this returns true.
bool ZipReaderPrivate::inflateEntry(const ZipEntry& entry, unsigned char* out, uint64_t window,
                                    const InflateSink& sink) const
{
    z_stream stream{};
    // Negative window bits select raw deflate: zip entries have no zlib header or checksum around
    // their data.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    std::vector<unsigned char> input(std::min<uint64_t>(entry.compressedSize, uint64_t(1) << 20) + 1);
    uint64_t consumed = 0;
    uint64_t produced = 0;
    uint64_t filled = 0; // bytes in the current window
    int rc = Z_OK;
    bool sunk = true;
    while (rc != Z_STREAM_END) {
        if (stream.avail_in == 0) {
            const uint64_t chunk = std::min<uint64_t>(input.size(), entry.compressedSize - consumed);
            if (chunk == 0 || !readAt(entry.dataOffset + consumed, input.data(), chunk))
                break;
            consumed += chunk;
            stream.next_in = input.data();
            stream.avail_in = uInt(chunk);
        }
        if (sink && filled == window) {
            if (!(sunk = sink(out, filled)))
                break;
            filled = 0;
        }
        const uint64_t room =
            std::min({entry.size - produced, window - filled, uint64_t(std::numeric_limits<uInt>::max())});
        unsigned char spare = 0;
        // A full output with input left must still be able to signal "more data": give it one spare byte.
        stream.next_out = room > 0 ? out + filled : &spare;
        stream.avail_out = room > 0 ? uInt(room) : 1;
        rc = inflate(&stream, Z_NO_FLUSH);
        // With a declared size of 10, the eleventh byte lands in spare and uses it up, which
        // proves the stream is longer than declared. If spare stays free, the call only consumed
        // input or reached the end, and neither count moves.
        if (room == 0 && stream.avail_out == 0) {
            rc = Z_DATA_ERROR; // more output than the declared size
        } else if (room > 0) {
            produced += room - stream.avail_out;
            filled += room - stream.avail_out;
        }
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
    }
    inflateEnd(&stream);
    if (sunk && sink && filled > 0 && rc == Z_STREAM_END)
        sunk = sink(out, filled);
    return sunk && rc == Z_STREAM_END && produced == entry.size;
}

bool ZipReaderPrivate::copyStored(const ZipEntry& entry, const InflateSink& sink) const
{
    std::vector<unsigned char> chunk(std::min<uint64_t>(entry.size, kCopyChunkBytes));
    for (uint64_t at = 0; at < entry.size;) {
        const uint64_t bytes = std::min<uint64_t>(chunk.size(), entry.size - at);
        if (!readAt(entry.dataOffset + at, chunk.data(), bytes) || !sink(chunk.data(), bytes))
            return false;
        at += bytes;
    }
    return true;
}

ZipReader::ZipReader() : d(std::make_unique<ZipReaderPrivate>()) {}

ZipReader::~ZipReader() = default;

// Drops the old index first, so a failed open leaves no entries behind. If indexing fails the file
// stays open, and the overload with an error text uses that to choose its message.
bool ZipReader::open(const std::wstring& path, EIndex index)
{
    d->entries.clear();
    d->file.close();
    d->file.setFileName(QString::fromStdWString(path));
    if (!d->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    d->fileSize = uint64_t(std::max<qint64>(d->file.size(), 0));
    const bool ok = index == EIndex::eCentralDirectory ? d->indexCentralDirectory() : d->indexLocalHeaders();
    if (!ok)
        d->entries.clear();
    return ok;
}

bool ZipReader::open(const std::wstring& path, std::string& error)
{
    if (open(path))
        return true;
    error = d->file.isOpen() ? d->failure("not a zip archive")
                             : d->failure("cannot open the file: " + d->file.errorString().toStdString());
    return false;
}

uint64_t ZipReader::fileSize() const
{
    return d->fileSize;
}

const std::vector<ZipEntry>& ZipReader::entries() const
{
    return d->entries;
}

// Searches in index order, so the first of several entries with the same name wins. The pointer is
// into the entry list and lasts until the next open().
const ZipEntry* ZipReader::find(const std::string& name) const
{
    for (const ZipEntry& entry : d->entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

// dst must have room for entry.size bytes, and its contents are not checked against the CRC. An
// empty entry succeeds without touching the file.
bool ZipReader::read(const ZipEntry& entry, void* dst) const
{
    if (entry.size == 0)
        return true;
    if (entry.method == ZipEntry::eStored)
        return d->readAt(entry.dataOffset, dst, entry.size);
    return d->inflateEntry(entry, static_cast<unsigned char*>(dst), entry.size, nullptr);
}

bool ZipReader::readStoredRange(const ZipEntry& entry, uint64_t offset, void* dst, uint64_t bytes) const
{
    if (entry.method != ZipEntry::eStored || offset > entry.size || bytes > entry.size - offset)
        return false;
    return bytes == 0 || d->readAt(entry.dataOffset + offset, dst, bytes);
}

std::optional<QByteArray> ZipReader::readBytes(const ZipEntry& entry, uint64_t limit) const
{
    if (entry.size > limit || entry.size > uint64_t(std::numeric_limits<int>::max())
        || (entry.method != ZipEntry::eStored && entry.compressedSize > limit))
        return std::nullopt;
    QByteArray bytes(int(entry.size), Qt::Uninitialized);
    if (!read(entry, bytes.data()))
        return std::nullopt;
    // Whole small entries are checked against the archive's own CRC; the
    // arrays are checked by their callers against the manifest.
    if (uint32_t(crc32_z(0L, reinterpret_cast<const Bytef*>(bytes.constData()), size_t(bytes.size()))) != entry.crc)
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> ZipReader::readBytes(const std::string& name, uint64_t limit) const
{
    const ZipEntry* entry = find(name);
    if (!entry)
        return std::nullopt;
    return readBytes(*entry, limit);
}

bool ZipReader::readEntry(const std::string& name, QByteArray& out, uint64_t limit, std::string& error) const
{
    const ZipEntry* entry = find(name);
    if (!entry) {
        error = d->failure("the archive has no entry " + name);
        return false;
    }
    if (entry->size > limit || entry->size > uint64_t(std::numeric_limits<int>::max())) {
        error = d->failure("the entry " + name + " is too large");
        return false;
    }
    std::optional<QByteArray> bytes = readBytes(*entry, limit);
    if (!bytes) {
        error = d->failure("the entry " + name + " is damaged");
        return false;
    }
    out = std::move(*bytes);
    return true;
}

bool ZipReader::copyEntry(const std::string& name, QIODevice& target, std::string& error) const
{
    const ZipEntry* entry = find(name);
    if (!entry) {
        error = d->failure("the archive has no entry " + name);
        return false;
    }
    return copyEntry(*entry, target, std::numeric_limits<uint64_t>::max(), error);
}

// Streams an entry to the target in windows of up to 4 MiB, so memory use does not grow with the
// entry. The CRC is known only after the last byte: on false the target may already hold part or
// all of the data, and the caller has to discard it.
bool ZipReader::copyEntry(const ZipEntry& entry, QIODevice& target, uint64_t limit, std::string& error) const
{
    uLong crc = crc32_z(0L, nullptr, 0);
    uint64_t copiedBytes = 0;
    bool written = true;
    bool withinLimit = true;
    const InflateSink sink = [&](const unsigned char* data, uint64_t bytes) {
        // Counts the bytes actually produced, not the declared size, and checks the limit before
        // writing, so no more than limit bytes reach the target.
        copiedBytes += bytes;
        if (!(withinLimit = copiedBytes <= limit))
            return false;
        crc = crc32_z(crc, data, size_t(bytes));
        written = target.write(reinterpret_cast<const char*>(data), qint64(bytes)) == qint64(bytes);
        return written;
    };
    bool copied = false;
    if (entry.method == ZipEntry::eStored) {
        copied = d->copyStored(entry, sink);
    } else {
        // At least 1 byte, because a window of 0 would count as full before anything was inflated.
        std::vector<unsigned char> window(std::max<uint64_t>(std::min<uint64_t>(entry.size, kCopyChunkBytes), 1));
        copied = d->inflateEntry(entry, window.data(), window.size(), sink);
    }
    // A sink that refuses data also makes copied false, so its own two reasons are tested before
    // damage is reported.
    if (!withinLimit) {
        error = d->failure("the entry " + entry.name + " holds more than " + std::to_string(limit) + " bytes");
        return false;
    }
    if (!written) {
        error = d->failure("cannot copy the entry " + entry.name + ": " + target.errorString().toStdString());
        return false;
    }
    if (!copied || uint32_t(crc) != entry.crc) {
        error = d->failure("the entry " + entry.name + " is damaged");
        return false;
    }
    return true;
}

std::optional<QByteArray> ZipReader::readCompressed(const ZipEntry& entry, uint64_t limit) const
{
    if (entry.compressedSize > limit || entry.compressedSize > uint64_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    QByteArray bytes(int(entry.compressedSize), Qt::Uninitialized);
    if (entry.compressedSize > 0 && !d->readAt(entry.dataOffset, bytes.data(), entry.compressedSize))
        return std::nullopt;
    return bytes;
}

// The range counts compressed bytes, whatever the method. ZipWriter::addCopy() uses it to move an
// entry over without inflating it.
bool ZipReader::readCompressedRange(const ZipEntry& entry, uint64_t offset, void* dst, uint64_t bytes) const
{
    if (offset > entry.compressedSize || bytes > entry.compressedSize - offset)
        return false;
    return bytes == 0 || d->readAt(entry.dataOffset + offset, dst, bytes);
}

} // namespace Mavix::IO
