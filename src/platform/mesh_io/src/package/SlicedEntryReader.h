#pragma once

#include <Mavix/IO/ZipEntry.h>

#include <QString>

#include <cstdint>
#include <functional>

class QFile;

namespace Mavix::IO::Package {

// Reads one stored entry of an archive in contiguous slices on several
// threads, each slice through a file handle of its own, and sums the entry's
// CRC-32 on the way while the bytes are still in the cache. The caller has
// checked that the entry is stored and lies inside the file.
class SlicedEntryReader {
public:
    SlicedEntryReader(const QString& path, const ZipEntry& entry);

    // The whole entry straight into dst (entry.size bytes). False on a short read.
    bool readInto(void* dst, uint32_t& crc) const;

    // Elements of `elementBytes` each (the entry holds a whole number of them),
    // given to consume(first, count, data) in pieces of at most
    // `piece` elements, from several threads at once; pieces of one slice come
    // in order. False on a short read or when consume returns false.
    using Consume = std::function<bool(uint64_t first, uint64_t count, const unsigned char* data)>;
    bool forEachPiece(uint64_t elementBytes, uint64_t piece, const Consume& consume, uint32_t& crc) const;

private:
    // Runs read(file, begin, end) for each slice of the entry's elements, and
    // combines the slices' CRCs in order.
    using SliceFn = std::function<bool(QFile& file, uint64_t begin, uint64_t end, uint32_t& crc)>;
    bool inSlices(uint64_t elementBytes, const SliceFn& read, uint32_t& crc) const;

    QString m_path;
    const ZipEntry& m_entry;
};

} // namespace Mavix::IO::Package
