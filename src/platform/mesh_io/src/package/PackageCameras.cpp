/*
 * Fetches the camera text in stages: package version, manifest, the entry's sizes, then its bytes.
 * The output is cleared first and filled only after the last test, so a failed read leaves it
 * empty.
 */
#include "package/PackageCameras.h"

#include "package/PackageManifest.h"
#include "package/PackageReader.h"
#include "package/PackageVersion.h"

#include <Mavix/IO/ZipReader.h>

namespace Mavix::IO::Package {

MeshStatus PackageCameras::read(const std::wstring& packagePath, uint64_t maxBytes, QByteArray& out, std::string& error)
{
    out.clear();
    ZipReader zip;
    const PackageVersionInfo version = ReadPackageVersion(zip, packagePath);
    if (version.status != eMeshLoaded) {
        error = version.error.empty() ? "not a readable 2.x package" : version.error;
        return eMeshLoadFailed;
    }
    std::optional<PackageManifest> manifest = PackageManifest::fromJson(version.manifestJson, error);
    if (!manifest)
        return eMeshLoadFailed;
    // A package without cameras is valid: success, with the output still empty.
    if (manifest->cameras.empty())
        return eMeshLoaded;
    const ZipEntry* entry = zip.find(manifest->cameras);
    const auto listed = manifest->entries.find(manifest->cameras);
    // The entry is looked up in the zip and in the manifest's list, because an unlisted one would
    // have no size or CRC to be held against.
    if (!entry || listed == manifest->entries.end() || listed->second.size != entry->size) {
        error = "the camera entry " + manifest->cameras + " is missing or not of its listed size";
        return eMeshLoadFailed;
    }
    // Sizes are compared before anything is inflated.
    if (entry->size > maxBytes) {
        error = "the camera entry is larger than " + std::to_string(maxBytes) + " bytes";
        return eMeshOutOfMemory;
    }
    // The bytes come back only if they match the archive's CRC; that one is compared with the manifest's.
    std::optional<QByteArray> bytes = zip.readBytes(*entry, maxBytes);
    if (!bytes || uint64_t(bytes->size()) != listed->second.size || listed->second.crc != entry->crc) {
        error = "the camera entry cannot be read";
        return eMeshLoadFailed;
    }
    // Counted only once the bytes have been accepted.
    PackageReader::countEntryRead();
    out = std::move(*bytes);
    return eMeshLoaded;
}

} // namespace Mavix::IO::Package
