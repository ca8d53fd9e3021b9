#pragma once

#include <Mavix/IO/MeshStatus.h>

#include <QByteArray>

#include <cstdint>
#include <string>

namespace Mavix::IO::Package {

// The camera entry of a 2.x package, read alone: the mesh and the textures
// stay unread.
class PackageCameras {
public:
    // eMeshLoaded with the camera text when the manifest names the entry and
    // its size and CRC match the manifest's, with empty bytes for a package
    // without cameras; eMeshOutOfMemory for an entry beyond `maxBytes`;
    // eMeshLoadFailed, with `error`, for what is not a readable 2.x package or
    // an entry that does not match.
    static MeshStatus read(const std::wstring& packagePath, uint64_t maxBytes, QByteArray& out, std::string& error);
};

} // namespace Mavix::IO::Package
