#pragma once

#include <Mavix/IO/MeshStatus.h>
#include <Mavix/Objects/QvmFileVersion.h>

#include <QByteArray>

#include <string>

namespace Mavix::IO {
class ZipReader;
}

namespace Mavix::IO::Package {

struct PackageVersionInfo {
    Objects::QvmFileVersion version;     // invalid: no zip or no manifest
    MeshStatus status = eMeshLoadFailed; // what a load would answer: eMeshLoaded when readable
    QByteArray manifestJson;             // the 2.x manifest, when there is one
    std::string error;
};

// Opens `zip` on the path and judges the package's version from its manifest
// alone: manifest.json for 2.x and later, manifest.xml for the 1.x layout.
PackageVersionInfo ReadPackageVersion(ZipReader& zip, const std::wstring& path);

} // namespace Mavix::IO::Package
