#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/ZipEntry.h>

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QIODevice;

namespace Mavix::IO {

class ZipReaderPrivate;

// Read access to a zip archive through its own file handle. Entries are found
// through the central directory or, for salvage, by scanning local headers.
// Stored entries are read with one positioned read straight into the caller's
// memory; deflated ones are inflated with a bound on their declared size.
class MVX_MESH_IO_EXPORT ZipReader {
public:
    enum class EIndex { eCentralDirectory, eLocalHeaders };

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the file cannot be opened or (central directory) the directory
    // is unreadable or lists data beyond the end of the file.
    bool open(const std::wstring& path, EIndex index = EIndex::eCentralDirectory);
    // The same through the central directory, saying why it failed.
    bool open(const std::wstring& path, std::string& error);
    uint64_t fileSize() const;
    const std::vector<ZipEntry>& entries() const;
    const ZipEntry* find(const std::string& name) const;

    // Exactly entry.size bytes into dst.
    bool read(const ZipEntry& entry, void* dst) const;
    // Bytes [offset, offset + bytes) of a stored entry.
    bool readStoredRange(const ZipEntry& entry, uint64_t offset, void* dst, uint64_t bytes) const;
    // The whole entry, when it is at most `limit` bytes and matches its CRC.
    std::optional<QByteArray> readBytes(const ZipEntry& entry, uint64_t limit) const;
    std::optional<QByteArray> readBytes(const std::string& name, uint64_t limit) const;
    // The same, saying why it failed (missing, too large or damaged).
    bool readEntry(const std::string& name, QByteArray& out, uint64_t limit, std::string& error) const;
    // Streams the uncompressed entry into target and checks its CRC.
    bool copyEntry(const std::string& name, QIODevice& target, std::string& error) const;
    // The same for one located entry, stopping with an error once more than
    // `limit` bytes came out: the declared size is the archive's word, the
    // bytes written are the fact.
    bool copyEntry(const ZipEntry& entry, QIODevice& target, uint64_t limit, std::string& error) const;
    // The entry's bytes as they are in the file (still compressed), for raw copies.
    std::optional<QByteArray> readCompressed(const ZipEntry& entry, uint64_t limit) const;
    // Bytes [offset, offset + bytes) of the entry as they are in the file.
    bool readCompressedRange(const ZipEntry& entry, uint64_t offset, void* dst, uint64_t bytes) const;

private:
    std::unique_ptr<ZipReaderPrivate> d;
};

} // namespace Mavix::IO
