#pragma once

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/IO/ModelData.h>

#include <string>

namespace Mavix::IO {
class ZipReader;
}

namespace Mavix::IO::Package {

// The 1.x package layout, read only so that it can be migrated: a zip with
// manifest.xml (version, unit, up and front), mesh.ply (binary PLY with
// per-vertex texture coordinates and colours) and the images under textures/.
class LegacyPackage {
public:
    static bool readVersion(const ZipReader& zip, int& major, int& minor);
    // The whole model; per-vertex coordinates become per-corner ones, and
    // every face refers to the first texture when there are textures and coordinates.
    // eMeshLoaded, eMeshLoadFailed (also when no face is valid) or eMeshOutOfMemory
    // (the entries exceed the decoded budget).
    static MeshStatus read(const ZipReader& zip, ModelData& out, std::string& error);
};

} // namespace Mavix::IO::Package
