/*
 * Reads the preview image of a package and replaces it without decoding the rest. Both directions
 * first go through OpenPackage, which accepts only packages that ReadPackageVersion reports as
 * loadable and leaves the ZipReader open for the entry access that follows. Writing builds a
 * complete new archive in a QSaveFile while the old one is still being read, then swaps it in on
 * commit.
 */
#include "package/PackageThumbnail.h"

#include "package/PackageLayout.h"
#include "package/PackageManifest.h"
#include "package/PackageVersion.h"
#include "package/PackageWriter.h"
#include "package/ParallelCrc.h"

#include <Mavix/IO/ZipReader.h>
#include <Mavix/IO/ZipWriter.h>

#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace Mavix::IO::Package {
namespace {

const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// An outdated, too new or damaged package gives nullopt without saying which. The JSON comes from
// the version check, so the manifest is not read twice.
std::optional<PackageManifest> OpenPackage(ZipReader& zip, const std::wstring& path)
{
    const PackageVersionInfo version = ReadPackageVersion(zip, path);
    if (version.status != eMeshLoaded)
        return std::nullopt;
    std::string error;
    return PackageManifest::fromJson(version.manifestJson, error);
}

} // namespace

std::optional<QByteArray> PackageThumbnail::read(const std::wstring& packagePath, bool signatureOnly)
{
    ZipReader zip;
    const std::optional<PackageManifest> manifest = OpenPackage(zip, packagePath);
    if (!manifest || manifest->thumbnail != kThumbnail)
        return std::nullopt;
    const ZipEntry* entry = zip.find(kThumbnail);
    if (!entry || entry->size < uint64_t(kPngSignature.size()))
        return std::nullopt;
    QByteArray bytes;
    // Only a stored entry has the image's bytes directly in the file, so only there can the first
    // 8 be fetched alone. A compressed one is unpacked whole, and then the full image is returned
    // even with signatureOnly.
    if (signatureOnly && entry->method == ZipEntry::eStored) {
        bytes.resize(kPngSignature.size());
        if (!zip.readStoredRange(*entry, 0, bytes.data(), uint64_t(bytes.size())))
            return std::nullopt;
    } else {
        std::optional<QByteArray> whole = zip.readBytes(*entry, kMaxSmallEntryBytes);
        if (!whole)
            return std::nullopt;
        bytes = std::move(*whole);
    }
    if (!bytes.startsWith(kPngSignature))
        return std::nullopt;
    return bytes;
}

bool PackageThumbnail::write(const std::wstring& packagePath, const std::wstring& pngPath, std::string& error)
{
    QFile png(QString::fromStdWString(pngPath));
    // The same limit that read applies to a whole entry, so a larger image is refused here rather
    // than becoming unreadable later.
    if (!png.open(QIODevice::ReadOnly) || png.size() > qint64(kMaxSmallEntryBytes)) {
        error = "cannot read the thumbnail image";
        return false;
    }
    const QByteArray image = png.readAll();
    QImageReader check(QString::fromStdWString(pngPath), "png");
    // The signature alone would accept a damaged image, so the file is also decoded once in full.
    if (!image.startsWith(kPngSignature) || check.read().isNull()) {
        error = "the thumbnail is not a readable PNG";
        return false;
    }
    ZipReader zip;
    std::optional<PackageManifest> manifest = OpenPackage(zip, packagePath);
    if (!manifest) {
        error = "not a readable 2.x package";
        return false;
    }
    if (PackageWriter::checkTargetWritable(packagePath, error) != eMeshSaved)
        return false;
    manifest->thumbnail = kThumbnail;
    // The manifest states size and CRC for its entries, so both must describe the new image before
    // the manifest is serialized below.
    manifest->entries[kThumbnail] = {uint64_t(image.size()), Crc32(image.constData(), uint64_t(image.size()))};

    QSaveFile file(QString::fromStdWString(packagePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = "cannot create a temporary file next to the package";
        return false;
    }
    ZipWriter writer(&file);
    bool ok = writer.open() && writer.addDeflated(kManifest, manifest->toJson());
    for (const ZipEntry& entry : zip.entries()) {
        if (!ok)
            break;
        // These two are written anew; copying them as well would leave duplicate names in the
        // archive.
        if (entry.name != kManifest && entry.name != kThumbnail)
            ok = writer.addCopy(entry, zip);
    }
    ok = ok
         && writer.addStored(kThumbnail, image.constData(), uint64_t(image.size()), manifest->entries[kThumbnail].crc);
    // close() stands first so that it runs even after an earlier step failed; the other order
    // would skip it.
    ok = writer.close() && ok;
    if (!ok) {
        file.cancelWriting();
        error = "cannot write the package";
        return false;
    }
    // Until this succeeds the package on disk is unchanged.
    if (!file.commit()) {
        error = "cannot replace the package";
        return false;
    }
    return true;
}

} // namespace Mavix::IO::Package
