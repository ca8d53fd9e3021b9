#pragma once

#include <cstdint>
#include <string>

namespace Mavix::IO {

// One member of a zip archive as the reader located it.
struct ZipEntry {
    // The compression methods the reader and the writer know.
    enum EMethod : int { eStored = 0, eDeflated = 8 };

    std::string name;
    uint64_t size = 0;           // uncompressed bytes
    uint64_t compressedSize = 0; // bytes in the file
    uint32_t crc = 0;            // as the archive states it
    int method = eStored;        // eStored or eDeflated
    uint64_t dataOffset = 0;     // first byte of the entry's data in the file
    bool truncated = false;      // found by scanning, cut short by the end of the file
    uint16_t flags = 0;          // general-purpose bits; kUtf8NameFlag says how to read the name

    static constexpr uint16_t kUtf8NameFlag = 0x0800;
};

} // namespace Mavix::IO
