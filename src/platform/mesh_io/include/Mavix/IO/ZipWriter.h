#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ZipEntry.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>

class QDateTime;
class QIODevice;

namespace Mavix::IO {

class ZipReader;
class ZipWriterPrivate;

// Writes a zip archive (zip64 where an entry needs it), either onto a
// seekable device the caller opened or into a file that replaces its target
// only when close() succeeds. Stored data goes to the device as it is, in
// large writes. Entries are added in the order they should appear;
// names are UTF-8, flagged as such when they are not plain ASCII.
class MVX_MESH_IO_EXPORT ZipWriter {
public:
    explicit ZipWriter(QIODevice* device);
    // Writes through a temporary file; an unclosed writer leaves `path` untouched.
    explicit ZipWriter(const std::wstring& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    bool open();
    // Stored as is; the CRC-32 is the caller's, computed once for the manifest too.
    bool addStored(const std::string& name, const void* data, uint64_t size, uint32_t crc);
    bool addDeflated(const std::string& name, const QByteArray& data);
    // Deflates the rest of `source` into an entry stamped with `modified`
    // (local time, as zip keeps it).
    bool addDeflated(const std::string& name, QIODevice& source, const QDateTime& modified);
    // Copies an entry of another archive without recompressing it.
    bool addCopy(const ZipEntry& entry, const ZipReader& source);
    // Streaming form for entries whose size is not known up front: begin, any
    // number of writes, end.
    bool beginEntry(const std::string& name, bool deflate);
    // The same for a stored entry whose size and CRC-32 are known up front:
    // the data, in any number of writes, is then only counted, not summed.
    bool beginStored(const std::string& name, uint64_t size, uint32_t crc);
    bool writeToEntry(const void* data, uint64_t size);
    bool endEntry();
    // Writes the central directory (and replaces the target file); false on
    // any earlier or final write error.
    bool close();
    // What failed first, naming the entry and the file where known.
    const std::string& errorString() const;

private:
    std::unique_ptr<ZipWriterPrivate> d;
};

} // namespace Mavix::IO
