/*
 * Writes a zip archive record by record to a seekable QIODevice, either one the caller supplies or
 * a QSaveFile that replaces the target at the end. open() comes first; then entries are added
 * whole or between a begin call and endEntry(), one at a time; close() appends the central
 * directory built from the finished entries. Each local header goes out before its data, so an
 * entry whose sizes and CRC are not known up front has its header patched afterwards. The first
 * failure is latched: it keeps its message, blocks further writing and makes close() return false.
 */
#include "package/ParallelCrc.h"

#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <zlib.h>

#include <QDateTime>
#include <QFileDevice>
#include <QIODevice>
#include <QSaveFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Mavix::IO {
namespace {

constexpr uint64_t kWritePieceBytes = uint64_t(1) << 30;
constexpr uint64_t kCopyChunkBytes = uint64_t(16) << 20;
// The classic 32-bit fields reserve this value to say that the real one is in a zip64 field, so a
// value equal to it must already go there; hence the comparisons with >=.
constexpr uint64_t kZip64Threshold = 0xFFFFFFFFu;
constexpr uint64_t kMaxShortCount = 0xFFFFu;
constexpr qint64 kReadChunkBytes = qint64(1) << 20;
constexpr size_t kDeflateOutBytes = size_t(1) << 20;
constexpr uInt kDeflateInPieceBytes = uInt(1) << 30;
constexpr int kDeflateMemLevel = 8;

constexpr uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kVersionPlain = 20;
constexpr uint16_t kVersionZip64 = 45;
constexpr uint64_t kLocalHeaderBytes = 30;
constexpr uint64_t kCrcOffset = 14;
constexpr uint64_t kZip64EndRecordBytes = 44; // after the signature and this size field

struct DosStamp {
    uint16_t time = 0;
    uint16_t date = 0;
};

// A fixed time stamp (1 January 1980): the same model always gives the same bytes.
constexpr DosStamp kFixedStamp{0, (1 << 5) | 1};

// DOS time counts in steps of two seconds: 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 28079, and the
// odd second is lost. Only the year is clamped, to what 7 bits above 1980 can hold; 1975 becomes
// 1980 with month and day unchanged.
DosStamp StampAt(const QDateTime& modified)
{
    const QDate date = modified.date();
    const QTime time = modified.time();
    const int year = std::clamp(date.year(), 1980, 2107) - 1980;
    return {uint16_t((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2)),
            uint16_t((year << 9) | (date.month() << 5) | date.day())};
}

bool IsAscii(const std::string& name)
{
    return std::all_of(name.cbegin(), name.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Little-endian fields appended to a header being built.
class Fields {
public:
    Fields& u16(uint64_t value) { return put(value, 2); }
    Fields& u32(uint64_t value) { return put(value, 4); }
    Fields& u64(uint64_t value) { return put(value, 8); }
    Fields& text(const std::string& value)
    {
        bytes.append(value.data(), int(value.size()));
        return *this;
    }
    QByteArray bytes;

private:
    // Lowest byte first: u32(0x04034b50) appends 50 4B 03 04. Bits above count bytes are dropped
    // silently, so callers clamp what may not fit.
    Fields& put(uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
        return *this;
    }
};

uint64_t Clamp32(uint64_t value)
{
    return std::min(value, kZip64Threshold);
}

// One entry as the central directory lists it.
struct EntryRecord {
    std::string name;
    uint16_t flags = 0;
    uint16_t method = ZipEntry::eStored;
    DosStamp stamp = kFixedStamp;
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localOffset = 0;
    bool zip64Local = false; // the local header carries both sizes in a zip64 field
};

// The local header; with zip64 both sizes sit in the extra field, which a
// streamed entry's sizes are patched into once known.
QByteArray LocalHeader(const EntryRecord& entry)
{
    Fields header;
    header.u32(kLocalHeaderSignature).u16(entry.zip64Local ? kVersionZip64 : kVersionPlain).u16(entry.flags);
    header.u16(entry.method).u16(entry.stamp.time).u16(entry.stamp.date).u32(entry.crc);
    if (entry.zip64Local)
        header.u32(kZip64Threshold).u32(kZip64Threshold);
    else
        header.u32(entry.compressedSize).u32(entry.size);
    header.u16(entry.name.size()).u16(entry.zip64Local ? 20 : 0).text(entry.name);
    // The field takes 20 bytes: 2 for the id, 2 for the length and 16 for the sizes. Here the
    // uncompressed size comes first, the reverse of the classic fields; patchLocalHeader() depends
    // on both the order and the position.
    if (entry.zip64Local)
        header.u16(kZip64ExtraId).u16(16).u64(entry.size).u64(entry.compressedSize);
    return header.bytes;
}

void AppendCentralHeader(const EntryRecord& entry, Fields& out)
{
    // Only values that do not fit go into the extra field, in this fixed order, and a reader finds
    // them by their saturated classic slots. An entry of 5 GiB that deflates to 1 GiB at offset
    // 100 gets just the size: 8 bytes, or 12 with the id and length in front.
    Fields extra;
    if (entry.size >= kZip64Threshold)
        extra.u64(entry.size);
    if (entry.compressedSize >= kZip64Threshold)
        extra.u64(entry.compressedSize);
    if (entry.localOffset >= kZip64Threshold)
        extra.u64(entry.localOffset);
    const bool zip64 = !extra.bytes.isEmpty();
    const uint16_t version = zip64 || entry.zip64Local ? kVersionZip64 : kVersionPlain;
    out.u32(kCentralHeaderSignature).u16(version).u16(version).u16(entry.flags).u16(entry.method);
    out.u16(entry.stamp.time).u16(entry.stamp.date).u32(entry.crc);
    out.u32(Clamp32(entry.compressedSize)).u32(Clamp32(entry.size));
    out.u16(entry.name.size()).u16(zip64 ? 4 + extra.bytes.size() : 0).u16(0); // no comment
    out.u16(0).u16(0).u32(0).u32(Clamp32(entry.localOffset)).text(entry.name);
    if (zip64)
        out.u16(kZip64ExtraId).u16(extra.bytes.size()).bytes.append(extra.bytes);
}

// The central directory and its end records (zip64 ones where a count or an
// offset does not fit the classic fields).
QByteArray CentralDirectory(const std::vector<EntryRecord>& entries, uint64_t offset)
{
    Fields out;
    for (const EntryRecord& entry : entries)
        AppendCentralHeader(entry, out);
    const uint64_t size = uint64_t(out.bytes.size());
    const uint64_t count = entries.size();
    if (count >= kMaxShortCount || size >= kZip64Threshold || offset >= kZip64Threshold) {
        const uint64_t zip64End = offset + size;
        out.u32(kZip64EndSignature).u64(kZip64EndRecordBytes).u16(kVersionZip64).u16(kVersionZip64);
        out.u32(0).u32(0).u64(count).u64(count).u64(size).u64(offset);
        out.u32(kZip64LocatorSignature).u32(0).u64(zip64End).u32(1);
    }
    // The classic end record is written in either case. 70000 entries show up here as 65535, the
    // mark that sends a reader to the zip64 record.
    const uint64_t shortCount = std::min(count, kMaxShortCount);
    out.u32(kEndSignature).u16(0).u16(0).u16(shortCount).u16(shortCount);
    out.u32(Clamp32(size)).u32(Clamp32(offset)).u16(0);
    return out.bytes;
}

} // namespace

// Writes the archive's records itself: stored data goes to the device in
// large writes with a CRC the caller (or a parallel pass) computed, never
// through a small staging buffer.
class ZipWriterPrivate {
public:
    QIODevice* device = nullptr;
    std::optional<QSaveFile> ownFile; // when the writer replaces a file itself
    bool opened = false;
    bool failed = false;
    std::string error;
    std::vector<EntryRecord> entries;
    // The entry being written, its deflater when it is compressed.
    std::optional<EntryRecord> current;
    std::optional<EntryRecord> declared; // what a stored entry's header promised
    std::optional<z_stream> deflater;
    std::vector<unsigned char> deflated;

    ~ZipWriterPrivate() { dropDeflater(); }

    // Latches the failure and returns false, so that callers can return its result. Only the first
    // message is kept, with the file name and the device's own error text where there are any.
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

    // Writes in pieces of at most 1 GiB and does not latch a failure itself; the callers turn
    // false into fail() with their own text. Once the writer has failed nothing more is written.
    bool writeRaw(const void* data, uint64_t size)
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0 && !failed) {
            const qint64 piece = qint64(std::min(size, kWritePieceBytes));
            if (device->write(bytes, piece) != piece)
                return false;
            bytes += piece;
            size -= uint64_t(piece);
        }
        return !failed;
    }

    // Writes the local header and makes the entry current. A call before open(), while another
    // entry is open, or with a name that is empty or above 65535 bytes fails the whole writer, not
    // just this entry.
    bool beginEntry(EntryRecord entry)
    {
        if (!opened || failed || current || entry.name.empty() || entry.name.size() > kMaxShortCount)
            return fail("cannot add the entry " + entry.name);
        entry.flags = IsAscii(entry.name) ? 0 : ZipEntry::kUtf8NameFlag;
        entry.localOffset = uint64_t(device->pos());
        const QByteArray header = LocalHeader(entry);
        if (!writeRaw(header.constData(), uint64_t(header.size())))
            return fail("cannot add the entry " + entry.name);
        current = std::move(entry);
        return true;
    }

    bool startDeflater()
    {
        // Constructed in place and not moved afterwards: zlib's internal state points back to the
        // z_stream it was initialised with.
        deflater.emplace();
        *deflater = z_stream{};
        if (deflateInit2(&*deflater, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, kDeflateMemLevel,
                         Z_DEFAULT_STRATEGY)
            != Z_OK) {
            deflater.reset();
            return fail("cannot compress the entry " + current->name);
        }
        deflated.resize(kDeflateOutBytes);
        return true;
    }

    void dropDeflater()
    {
        if (deflater)
            deflateEnd(&*deflater);
        deflater.reset();
    }

    // Runs the deflater over its pending input (all of it, or to the end of
    // the stream when finishing) and writes what comes out.
    bool pumpDeflater(int flush)
    {
        for (;;) {
            deflater->next_out = deflated.data();
            deflater->avail_out = uInt(deflated.size());
            const int rc = deflate(&*deflater, flush);
            const uint64_t produced = deflated.size() - deflater->avail_out;
            if ((rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) || !writeRaw(deflated.data(), produced))
                return false;
            current->compressedSize += produced;
            // Without finishing, the work is done when the input is used up and the buffer was not
            // filled. A full buffer may hide more output, so another round follows; if nothing was
            // left, that round gives Z_BUF_ERROR with 0 bytes, which is success here but a failure
            // when finishing, where only Z_STREAM_END counts.
            if (rc == Z_STREAM_END || (flush == Z_NO_FLUSH && deflater->avail_in == 0 && deflater->avail_out > 0))
                return true;
            if (rc == Z_BUF_ERROR && produced == 0)
                return flush == Z_NO_FLUSH;
        }
    }

    bool writeData(const void* data, uint64_t size)
    {
        if (!current || failed)
            return fail("cannot write the entry " + (current ? current->name : std::string()));
        current->size += size;
        if (!deflater) {
            // A declared entry already has its CRC. Otherwise the CRC of this piece is computed on
            // its own and joined to the one so far, which starts at 0, the CRC of no data.
            if (!declared)
                current->crc = uint32_t(crc32_combine(current->crc, Package::Crc32(data, size), z_off_t(size)));
            current->compressedSize += size;
            return writeRaw(data, size) || fail("cannot write the entry " + current->name);
        }
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            const uInt piece = uInt(std::min<uint64_t>(size, kDeflateInPieceBytes));
            current->crc = uint32_t(crc32_z(current->crc, bytes, piece));
            deflater->next_in = const_cast<unsigned char*>(bytes);
            deflater->avail_in = piece;
            if (!pumpDeflater(Z_NO_FLUSH))
                return fail("cannot write the entry " + current->name);
            bytes += piece;
            size -= piece;
        }
        return true;
    }

    // Writes what the local header could not know yet and returns to the end.
    bool patchLocalHeader(const EntryRecord& entry)
    {
        const qint64 end = device->pos();
        Fields crc;
        crc.u32(entry.crc);
        Fields sizes;
        // The CRC sits at 14 and the classic sizes at 18. With zip64 the sizes follow the name and
        // 4 bytes of id and length: for a header at 0 with a 5-byte name, at 30 + 5 + 4 = 39.
        uint64_t sizesAt = entry.localOffset + kCrcOffset + 4;
        if (entry.zip64Local) {
            sizes.u64(entry.size).u64(entry.compressedSize);
            sizesAt = entry.localOffset + kLocalHeaderBytes + entry.name.size() + 4;
        } else {
            sizes.u32(entry.compressedSize).u32(entry.size);
        }
        return device->seek(qint64(entry.localOffset + kCrcOffset)) && writeRaw(crc.bytes.constData(), 4)
               && device->seek(qint64(sizesAt)) && writeRaw(sizes.bytes.constData(), uint64_t(sizes.bytes.size()))
               && device->seek(end);
    }

    // Finishes the current entry; `expected` holds the sizes and CRC its
    // local header was written with.
    bool endEntry(const EntryRecord* expected = nullptr)
    {
        if (!current)
            return fail("cannot finish the entry");
        // Order matters: the rest of the deflated stream has to be written while current still
        // counts it, and the deflater is released and current cleared before a failed finish
        // returns, so no half-open entry remains.
        const bool finished = !failed && (!deflater || pumpDeflater(Z_FINISH));
        dropDeflater();
        EntryRecord entry = std::move(*current);
        current.reset();
        if (!finished)
            return fail("cannot finish the entry " + entry.name);
        // The bodies given to addKnown() write past the counters, so the sizes come from expected,
        // the same values as in the header.
        if (expected) {
            entry.crc = expected->crc;
            entry.size = expected->size;
            entry.compressedSize = expected->compressedSize;
        } else if ((!entry.zip64Local && std::max(entry.size, entry.compressedSize) >= kZip64Threshold)
                   || !patchLocalHeader(entry)) {
            // Besides a failed patch, this catches an entry whose header has no zip64 field but
            // whose size reached kZip64Threshold, for instance because the source delivered more
            // than it first reported.
            return fail("cannot finish the entry " + entry.name);
        }
        entries.push_back(std::move(entry));
        return true;
    }

    // An entry whose sizes and CRC are known before its data is written.
    bool addKnown(EntryRecord entry, const std::function<bool()>& writeBody)
    {
        entry.zip64Local = std::max(entry.size, entry.compressedSize) >= kZip64Threshold;
        const EntryRecord expected = entry;
        if (!beginEntry(std::move(entry)))
            return false;
        // The result can be ignored because the body reports errors through fail(), and endEntry()
        // then sees failed.
        writeBody();
        return endEntry(&expected);
    }

    bool addDeflated(EntryRecord entry, const std::function<bool()>& feed)
    {
        entry.method = ZipEntry::eDeflated;
        if (!beginEntry(std::move(entry)) || !startDeflater())
            return false;
        feed();
        return endEntry();
    }
};

ZipWriter::ZipWriter(QIODevice* device) : d(std::make_unique<ZipWriterPrivate>())
{
    // The caller keeps ownership: the device must be open for writing before open() and stay alive
    // until close() has returned.
    d->device = device;
}

ZipWriter::ZipWriter(const std::wstring& path) : d(std::make_unique<ZipWriterPrivate>())
{
    d->ownFile.emplace(QString::fromStdWString(path));
    d->device = &*d->ownFile;
}

ZipWriter::~ZipWriter()
{
    // Without a successful commit in close() the target file stays as it was.
    if (d->ownFile)
        d->ownFile->cancelWriting();
}

bool ZipWriter::open()
{
    if (d->ownFile && !d->ownFile->open(QIODevice::WriteOnly))
        return d->fail("cannot create the file");
    // Patching headers needs seek() and pos(), so a sequential device is refused.
    if (!d->device || !d->device->isWritable() || d->device->isSequential())
        return d->fail("cannot start the archive");
    d->opened = true;
    return true;
}

// crc has to be the CRC-32 of exactly these bytes. It goes into the headers as given and is not
// compared with the data.
bool ZipWriter::addStored(const std::string& name, const void* data, uint64_t size, uint32_t crc)
{
    EntryRecord entry;
    entry.name = name;
    entry.crc = crc;
    entry.size = entry.compressedSize = size;
    return d->addKnown(std::move(entry),
                       [&] { return d->writeRaw(data, size) || d->fail("cannot write the entry " + name); });
}

bool ZipWriter::addDeflated(const std::string& name, const QByteArray& data)
{
    EntryRecord entry;
    entry.name = name;
    entry.zip64Local = uint64_t(data.size()) >= kZip64Threshold;
    return d->addDeflated(std::move(entry), [&] { return d->writeData(data.constData(), uint64_t(data.size())); });
}

bool ZipWriter::addDeflated(const std::string& name, QIODevice& source, const QDateTime& modified)
{
    EntryRecord entry;
    entry.name = name;
    entry.stamp = StampAt(modified);
    entry.zip64Local = source.isSequential() || uint64_t(source.size()) >= kZip64Threshold;
    return d->addDeflated(std::move(entry), [&] {
        QByteArray chunk(int(kReadChunkBytes), Qt::Uninitialized);
        for (;;) {
            const qint64 got = source.read(chunk.data(), chunk.size());
            if (got < 0)
                return d->fail("cannot read the data of the entry " + name + ": " + source.errorString().toStdString());
            if (got == 0)
                return true;
            if (!d->writeData(chunk.constData(), uint64_t(got)))
                return false;
        }
    });
}

// Moves the compressed bytes over as they are, with no inflating and no CRC check. The time stamp
// becomes the fixed one and the flags are set anew from the name, as neither is copied.
bool ZipWriter::addCopy(const ZipEntry& entry, const ZipReader& source)
{
    EntryRecord copy;
    copy.name = entry.name;
    copy.method = uint16_t(entry.method);
    copy.crc = entry.crc;
    copy.size = entry.size;
    copy.compressedSize = entry.compressedSize;
    return d->addKnown(std::move(copy), [&] {
        std::vector<unsigned char> chunk(std::min<uint64_t>(entry.compressedSize, kCopyChunkBytes));
        // An entry with no compressed bytes leaves chunk empty and skips the loop. For 40 MiB the
        // pieces are 16, 16 and 8 MiB.
        for (uint64_t at = 0; at < entry.compressedSize; at += chunk.size()) {
            const uint64_t bytes = std::min<uint64_t>(chunk.size(), entry.compressedSize - at);
            if (!source.readCompressedRange(entry, at, chunk.data(), bytes))
                return d->fail("cannot read the entry " + entry.name + " to copy");
            if (!d->writeRaw(chunk.data(), bytes))
                return d->fail("cannot write the entry " + entry.name);
        }
        return true;
    });
}

bool ZipWriter::beginEntry(const std::string& name, bool deflate)
{
    // The size is not known up front and may pass 4 GiB.
    EntryRecord entry;
    entry.name = name;
    entry.method = deflate ? ZipEntry::eDeflated : ZipEntry::eStored;
    entry.zip64Local = true;
    return d->beginEntry(std::move(entry)) && (!deflate || d->startDeflater());
}

bool ZipWriter::beginStored(const std::string& name, uint64_t size, uint32_t crc)
{
    EntryRecord entry;
    entry.name = name;
    entry.crc = crc;
    entry.size = entry.compressedSize = size;
    entry.zip64Local = size >= kZip64Threshold;
    if (!d->beginEntry(entry))
        return false;
    // Counting restarts at 0 so that endEntry() can compare the bytes really written with the
    // promise; the CRC stays.
    d->current->size = d->current->compressedSize = 0;
    d->declared = std::move(entry);
    return true;
}

bool ZipWriter::writeToEntry(const void* data, uint64_t size)
{
    return d->writeData(data, size);
}

bool ZipWriter::endEntry()
{
    if (!d->declared)
        return d->endEntry();
    const EntryRecord declared = std::move(*d->declared);
    // Cleared before any return, or the next entry would be taken for a declared one.
    d->declared.reset();
    // The header already written promises the size, so a shortfall or an excess cannot be mended:
    // 80 bytes written of 100 fail the archive.
    if (d->current && d->current->size != declared.size) {
        const uint64_t written = d->current->size;
        d->current.reset();
        return d->fail("cannot finish the entry " + declared.name + ": " + std::to_string(written)
                       + " bytes written of " + std::to_string(declared.size));
    }
    return d->endEntry(&declared);
}

bool ZipWriter::close()
{
    if (!d->opened)
        return d->fail("the archive is not open");
    if (d->current)
        endEntry();
    d->opened = false;
    const QByteArray directory = CentralDirectory(d->entries, uint64_t(d->device->pos()));
    if (!d->failed && !d->writeRaw(directory.constData(), uint64_t(directory.size())))
        return d->fail("cannot finish the archive");
    if (d->failed)
        return false;
    // Only now does the writer's own file replace the target; a device from the caller is left
    // open.
    return !d->ownFile || d->ownFile->commit() || d->fail("cannot replace the file");
}

const std::string& ZipWriter::errorString() const
{
    return d->error;
}

} // namespace Mavix::IO
