#pragma once

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::IO::Package {

// Writes a ModelData as a 2.0 package. The archive goes to a temporary file in
// the target's folder, is synced and then renamed over the target, so a
// failure at any point leaves an existing target as it was and no temporary
// file behind.
class PackageWriter {
public:
    // eMeshSaved, eMeshTargetNotWritable, eMeshWriteFailed, eMeshAborted or eMeshOutOfMemory.
    static MeshStatus write(const ModelData& in, const std::wstring& path, const ProgressFn& progress,
                            std::string& error);
    // eMeshSaved unless the folder or an existing target cannot be written.
    static MeshStatus checkTargetWritable(const std::wstring& path, std::string& error);
};

} // namespace Mavix::IO::Package
