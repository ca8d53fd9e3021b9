#pragma once

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/IO/ModelData.h>

#include <cstdint>
#include <string>

namespace Mavix::IO {
class ZipReader;
}

namespace Mavix::IO::Package {

struct PackageManifest;

// Reads a 2.x package into a ModelData. Every count, size and index is
// checked against the manifest, the entries and the limits before it is used;
// the geometry arrays are read straight into the mesh's own storage.
class PackageReader {
public:
    enum class ECheck {
        eLoad, // what loading needs: the geometry's CRCs, sizes and indices
        eFull, // also every other entry's CRC and that no listed entry is missing
        eOpen  // everything the damage check judges, in the one read of the load: the full
               // check, the images decode and the camera text is well-formed; damage is
               // eMeshCorrupted instead of eMeshLoadFailed
    };

    // eMeshLoaded, eMeshLoadFailed, eMeshVersionNotSupported, eMeshUpdateRequired,
    // eMeshAborted, eMeshOutOfMemory or (eOpen) eMeshCorrupted; `error` tells why it failed.
    static MeshStatus read(const std::wstring& path, ModelData& out, const ProgressFn& progress, ECheck check,
                           std::string& error);
    // Entries read whole from packages since the process began, by loads and
    // by the damage check alike: what tells how often a package was read.
    static uint64_t entryReads();
    static void countEntryRead();
};

} // namespace Mavix::IO::Package
