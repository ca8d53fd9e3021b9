/*
 * Opens a package and sorts it into loadable, too new, in need of migration or unreadable. The
 * status starts as eMeshLoadFailed, so the early returns only fill in the error text. On success
 * the zip stays open and the manifest JSON is handed back, letting callers go on without reading
 * either again.
 */
#include "package/PackageVersion.h"

#include "package/LegacyPackage.h"
#include "package/PackageLayout.h"
#include "package/PackageManifest.h"

#include <Mavix/IO/ZipReader.h>

namespace Mavix::IO::Package {

PackageVersionInfo ReadPackageVersion(ZipReader& zip, const std::wstring& path)
{
    PackageVersionInfo info;
    if (!zip.open(path)) {
        info.error = "not a zip archive or its central directory is damaged";
        return info;
    }
    // manifest.json wins when both manifests exist; the 1.x one is looked at only in its absence.
    if (const ZipEntry* entry = zip.find(kManifest)) {
        std::optional<QByteArray> json = zip.readBytes(*entry, kMaxManifestBytes);
        int major = 0, minor = 0, minMajor = 0, minMinor = 0;
        // A major version below 2 is refused here, since that layout is recognized by its own
        // manifest.
        if (!json || !PackageManifest::readVersion(*json, major, minor, minMajor, minMinor) || major < 2) {
            info.error = "unreadable manifest";
            return info;
        }
        info.version = Objects::QvmFileVersion(major, minor, minMajor, minMinor);
        info.manifestJson = std::move(*json);
    } else if (zip.find(kLegacyManifest)) {
        int major = 1, minor = 0;
        if (!LegacyPackage::readVersion(zip, major, minor)) {
            info.error = "unreadable 1.x manifest";
            return info;
        }
        // The file's own version also serves as the minimum: 1.0 becomes (1, 0, 1, 0).
        info.version = Objects::QvmFileVersion(major, minor, major, minor);
    } else {
        info.error = "no manifest";
        return info;
    }
    // Tested first, so a package that demands a newer reader is reported as such whatever the
    // later tests would say.
    if (info.version.isNewerThanReader()) {
        info.status = eMeshUpdateRequired;
        info.error = "the package needs a newer program";
    } else if (info.version.isMigrationRequired()) {
        info.status = eMeshVersionNotSupported;
        info.error = "the package has the 1.x layout and must be migrated";
    } else if (info.version.isSupported()) {
        info.status = eMeshLoaded;
    } else {
        info.error = "unsupported package version";
    }
    return info;
}

} // namespace Mavix::IO::Package
