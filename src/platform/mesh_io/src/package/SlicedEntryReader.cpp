/*
 * Cuts an entry into slices of whole elements, reads each through its own handle and joins the
 * slice CRCs into one. Both public reads hand inSlices a lambda that deals with a single slice and
 * reports its sum. The CRC is returned, not compared with the entry's own, so that check is left
 * to the caller.
 */
#include "package/SlicedEntryReader.h"

#include "package/ParallelFor.h"

#include <zlib.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace Mavix::IO::Package {
namespace {

// Slices of this size keep every thread busy for long enough to pay for its
// start and its own open; blocks of this size are still in the cache when
// their CRC is summed.
constexpr uint64_t kMinSliceBytes = uint64_t(4) << 20;
constexpr uint64_t kBlockBytes = uint64_t(256) << 10;

bool ReadAt(QFile& file, uint64_t offset, unsigned char* dst, uint64_t bytes)
{
    if (!file.seek(qint64(offset)))
        return false;
    // A read may return fewer bytes than asked, so it repeats; reaching the end of the file early
    // counts as failure.
    while (bytes > 0) {
        const qint64 got =
            file.read(reinterpret_cast<char*>(dst), qint64(std::min<uint64_t>(bytes, uint64_t(1) << 30)));
        if (got <= 0)
            return false;
        dst += got;
        bytes -= uint64_t(got);
    }
    return true;
}

} // namespace

// The entry is kept by reference and must outlive the reader.
SlicedEntryReader::SlicedEntryReader(const QString& path, const ZipEntry& entry) : m_path(path), m_entry(entry) {}

bool SlicedEntryReader::inSlices(uint64_t elementBytes, const SliceFn& read, uint32_t& crc) const
{
    if (elementBytes == 0 || m_entry.size % elementBytes != 0)
        return false;
    const uint64_t count = m_entry.size / elementBytes;
    // For 12-byte elements this is 349525 per slice. An element above 4 MiB would give 0, hence
    // the lower bound of 1.
    const uint64_t minPerSlice = std::max<uint64_t>(kMinSliceBytes / elementBytes, 1);
    const unsigned slices = ParallelSlices(count, minPerSlice);
    std::vector<uLong> partial(slices, crc32(0L, nullptr, 0));
    std::vector<uint64_t> lengths(slices, 0);
    std::atomic<bool> ok{true};
    ParallelFor(count, minPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        QFile file(m_path);
        uint32_t sliceCrc = 0;
        // A failed slice only sets the flag; the other slices still run, and crc is left
        // untouched.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !read(file, begin, end, sliceCrc))
            ok = false;
        partial[slice] = sliceCrc;
        // crc32_combine needs the length in bytes, not in elements.
        lengths[slice] = (end - begin) * elementBytes;
    });
    if (!ok)
        return false;
    uLong total = partial[0];
    for (unsigned slice = 1; slice < slices; ++slice)
        total = crc32_combine(total, partial[slice], z_off_t(lengths[slice]));
    crc = uint32_t(total);
    return true;
}

bool SlicedEntryReader::readInto(void* dst, uint32_t& crc) const
{
    auto* out = static_cast<unsigned char*>(dst);
    return inSlices(
        1,
        [&](QFile& file, uint64_t begin, uint64_t end, uint32_t& sliceCrc) {
            uLong sum = crc32(0L, nullptr, 0);
            for (uint64_t at = begin; at < end; at += kBlockBytes) {
                const uint64_t bytes = std::min(kBlockBytes, end - at);
                if (!ReadAt(file, m_entry.dataOffset + at, out + at, bytes))
                    return false;
                sum = crc32_z(sum, out + at, size_t(bytes));
            }
            sliceCrc = uint32_t(sum);
            return true;
        },
        crc);
}

bool SlicedEntryReader::forEachPiece(uint64_t elementBytes, uint64_t piece, const Consume& consume, uint32_t& crc) const
{
    // A piece of zero elements would never advance the loop below.
    if (piece == 0)
        return false;
    return inSlices(
        elementBytes,
        [&](QFile& file, uint64_t begin, uint64_t end, uint32_t& sliceCrc) {
            // The buffer is no larger than the slice. For an empty entry the loop is skipped and
            // consume is not called.
            const uint64_t pieceElements = std::min(piece, end - begin);
            std::unique_ptr<unsigned char[]> buffer(new unsigned char[pieceElements * elementBytes]);
            uLong sum = crc32(0L, nullptr, 0);
            for (uint64_t first = begin; first < end; first += pieceElements) {
                const uint64_t count = std::min(pieceElements, end - first);
                const uint64_t bytes = count * elementBytes;
                if (!ReadAt(file, m_entry.dataOffset + first * elementBytes, buffer.get(), bytes))
                    return false;
                sum = crc32_z(sum, buffer.get(), size_t(bytes));
                // The buffer is overwritten by the next piece, so consume must copy what it wants
                // to keep.
                if (!consume(first, count, buffer.get()))
                    return false;
            }
            sliceCrc = uint32_t(sum);
            return true;
        },
        crc);
}

} // namespace Mavix::IO::Package
