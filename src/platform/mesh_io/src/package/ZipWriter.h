#pragma once

#include "package/ZipEntry.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

class QIODevice;

namespace Mavix::IO::Package {

class ZipReader;
class ZipWriterPrivate;

// Writes a zip archive (zip64 where an entry needs it) with minizip onto an
// open device. Entries are added in the order they should appear.
class ZipWriter {
public:
    explicit ZipWriter(QIODevice* device);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open();
    // Stored as is; the CRC-32 is the caller's, computed once for the manifest too.
    bool addStored(const std::string& name, const void* data, uint64_t size, uint32_t crc);
    bool addDeflated(const std::string& name, const QByteArray& data);
    // Copies an entry of another archive without recompressing it.
    bool addCopy(const ZipEntry& entry, const ZipReader& source);
    // Writes the central directory; false on any earlier or final write error.
    bool close();

private:
    std::unique_ptr<ZipWriterPrivate> d;
};

} // namespace Mavix::IO::Package
