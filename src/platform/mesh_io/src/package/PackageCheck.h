#pragma once

#include <Mavix/IO/MeshStatus.h>

#include <optional>
#include <string>

namespace Mavix::IO::Package {

// The damage check, finding what a full load would refuse without making
// the mesh: the structure first (central directory, manifest, every listed
// entry present and of its size, the arrays stored and inside the file), then
// each array's CRC and contents straight from one map of the file, then the
// small entries' CRCs, images and camera text.
class PackageCheck {
public:
    // eMeshLoaded when sound, eMeshOutOfMemory when the decoded budget (or the
    // memory) does not allow judging it, else eMeshLoadFailed (or the version's
    // status); `why` tells the first fault found. Nothing when the file cannot
    // be mapped, for the caller to judge it by loading it.
    static std::optional<MeshStatus> run(const std::wstring& path, std::string& why);
};

} // namespace Mavix::IO::Package
