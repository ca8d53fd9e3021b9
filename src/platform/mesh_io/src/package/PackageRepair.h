#pragma once

#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::IO::Package {

// In-place salvage of a damaged 2.x package: whatever geometry and data can be
// trusted is kept, the rest dropped, the original is kept as a backup, and the
// result is written atomically.
class PackageRepair {
public:
    // True only when the result is a sound 2.0 package with at least one face.
    // progress (optional) hears one rising fraction, 0..1, as eMeshProgress:
    // the salvage, then the writing of the result.
    static bool repair(const std::wstring& path, std::string& report, const ProgressFn& progress = {});
    // "<name>.bak", or "<name>.bak1", ".bak2", ... when that is taken.
    static std::wstring backupPath(const std::wstring& path);
};

} // namespace Mavix::IO::Package
