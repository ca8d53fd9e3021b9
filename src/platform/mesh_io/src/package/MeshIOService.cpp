/*
 * Carries out package operations by passing each one to the reader, writer, repairer, inspector or
 * thumbnail code in the Package namespace, then turning the outcome into a status, bool or pointer
 * and, for many failures, a log line. The service object holds no state that these methods use;
 * the decoded budget and the read count are reached through static calls and so are shared by the
 * whole process. Where a package could be called damaged, its version is consulted too, because
 * packages that need migration or a newer reader must not get that verdict.
 */
#include "package/DecodedBudget.h"
#include "package/LegacyPackage.h"
#include "package/OpenMeshLog.h"
#include "package/PackageCameras.h"
#include "package/PackageInspector.h"
#include "package/PackageLog.h"
#include "package/PackageReader.h"
#include "package/PackageRepair.h"
#include "package/PackageThumbnail.h"
#include "package/PackageVersion.h"
#include "package/PackageWriter.h"

#include <Mavix/IO/MeshIOService.h>
#include <Mavix/IO/ZipReader.h>

#include <QFileInfo>
#include <QString>

#include <cstring>
#include <new>

namespace Mavix::IO {
namespace {

std::wstring Wide(const std::string& text)
{
    // fromStdString decodes UTF-8, so non-ASCII text in an error message survives the widening.
    return QString::fromStdString(text).toStdWString();
}

} // namespace

Objects::QvmFileVersion MeshIOService::GetQvmFileVersion(const std::wstring& path) const
{
    // Only the version is passed on; the status and error that come with it are dropped, so a
    // caller that needs to know why a read failed cannot learn it here.
    ZipReader zip;
    return Package::ReadPackageVersion(zip, path).version;
}

bool MeshIOService::isQvmCorrupted(const std::wstring& packagePath) const
{
    // The verdict takes two steps: the version decides whether the package may be judged at all,
    // then the inspector judges it. A version read that failed for some other reason does not end
    // the check, so an unreadable package still reaches the inspector.
    ZipReader zip;
    const Package::PackageVersionInfo version = Package::ReadPackageVersion(zip, packagePath);
    // Older packages are migrated before they are judged; newer ones are not ours to judge.
    if (version.version.isMigrationRequired() || version.status == eMeshUpdateRequired)
        return false;
    std::string why;
    const MeshStatus status = Package::PackageInspector::inspect(packagePath, why);
    if (status == eMeshLoaded)
        return false;
    if (status == eMeshOutOfMemory) {
        // Too large to judge here is no sign of damage.
        Package::LogPackage(Core::eLogWarning, L"Package " + packagePath + L" not checked: " + Wide(why));
        return false;
    }
    // Every inspector status other than loaded and out of memory ends here, including a plain load
    // failure.
    Package::LogPackage(Core::eLogWarning, L"Package " + packagePath + L" is damaged: " + Wide(why));
    return true;
}

bool MeshIOService::repairQvm(const std::wstring& packagePath, const ProgressFn& progress)
{
    // The report reaches the log only on failure; after a successful repair it is discarded.
    std::string report;
    const bool repaired = Package::PackageRepair::repair(packagePath, report, progress);
    if (!repaired)
        Package::LogPackage(Core::eLogError, L"Cannot repair " + packagePath + L": " + Wide(report));
    return repaired;
}

bool MeshIOService::HasThumbnail(const std::wstring& packagePath) const
{
    // Presence is enough here and the image is not decoded, so this can be true for a thumbnail
    // that GetThumbnailData rejects.
    return Package::PackageThumbnail::read(packagePath, true).has_value();
}

bool MeshIOService::WriteThumbnailPNGFile(const std::wstring& packagePath, const std::wstring& pngPath)
{
    std::string error;
    const bool written = Package::PackageThumbnail::write(packagePath, pngPath, error);
    if (!written)
        Package::LogPackage(Core::eLogWarning, L"Thumbnail not written into " + packagePath + L": " + Wide(error));
    return written;
}

std::shared_ptr<unsigned char> MeshIOService::GetThumbnailData(const std::wstring& path, size_t& size) const
{
    // Cleared first and set again only after the copy, so every null return leaves the size at 0.
    size = 0;
    try {
        const std::optional<QByteArray> bytes = Package::PackageThumbnail::read(path, false);
        if (!bytes || !Package::PackageInspector::decodes(*bytes))
            return nullptr;
        // The array deleter is required: a shared_ptr to a single unsigned char would otherwise
        // release the new[] block with plain delete.
        std::shared_ptr<unsigned char> data(new unsigned char[size_t(bytes->size())],
                                            std::default_delete<unsigned char[]>());
        std::memcpy(data.get(), bytes->constData(), size_t(bytes->size()));
        size = size_t(bytes->size());
        return data;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

MeshStatus MeshIOService::readCameras(const std::wstring& path, uint64_t maxBytes, QByteArray& out,
                                      std::string& error) const
{
    // Running out of memory becomes a status with its own message here, so callers handle it like
    // any other failed read.
    try {
        return Package::PackageCameras::read(path, maxBytes, out, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return eMeshOutOfMemory;
    }
}

MeshStatus MeshIOService::readPackage(const std::wstring& path, ModelData& out, const ProgressFn& progress) const
{
    std::string error;
    const MeshStatus status =
        Package::PackageReader::read(path, out, progress, Package::PackageReader::ECheck::eLoad, error);
    if (status != eMeshLoaded)
        Package::LogPackage(Core::eLogWarning, L"Cannot load " + path + L": " + Wide(error));
    return status;
}

MeshStatus MeshIOService::openPackage(const std::wstring& path, ModelData& out, const ProgressFn& progress,
                                      EPackageCheck check) const
{
    // The as-it-is path reads with eLoad and returns the status untouched; only the checked path
    // below can turn a load failure into eMeshCorrupted.
    if (check == EPackageCheck::eAsItIs)
        return readPackage(path, out, progress);
    std::string error;
    MeshStatus status = Package::PackageReader::read(path, out, progress, Package::PackageReader::ECheck::eOpen, error);
    // A package whose archive or manifest cannot be read at all (cut short,
    // overwritten) is damaged as much as one with a bad entry, and is offered
    // the repair, which reads what the local headers still hold; older and
    // newer packages are not ours to judge, and a missing file is no damage.
    if (status == eMeshLoadFailed && QFileInfo(QString::fromStdWString(path)).isFile()) {
        // The version is read again on its own because the failed read gives back only a status
        // and a text. For example, a current package cut short comes back as eMeshLoadFailed, is
        // still a file, needs no migration or newer reader, and so becomes eMeshCorrupted.
        ZipReader zip;
        const Package::PackageVersionInfo version = Package::ReadPackageVersion(zip, path);
        if (!version.version.isMigrationRequired() && version.status != eMeshUpdateRequired) {
            // Drops whatever the failed read had already filled in, so a package reported as
            // damaged never comes with half a model.
            out = ModelData();
            status = eMeshCorrupted;
        }
    }
    if (status == eMeshCorrupted)
        Package::LogPackage(Core::eLogWarning, L"Package " + path + L" is damaged: " + Wide(error));
    else if (status != eMeshLoaded)
        Package::LogPackage(Core::eLogWarning, L"Cannot load " + path + L": " + Wide(error));
    return status;
}

MeshStatus MeshIOService::writePackage(const ModelData& in, const std::wstring& path, const ProgressFn& progress) const
{
    std::string error;
    const MeshStatus status = Package::PackageWriter::write(in, path, progress, error);
    // Success for a write is eMeshSaved, not the eMeshLoaded that reads return; comparing with the
    // wrong one would log every good write as a failure.
    if (status != eMeshSaved)
        Package::LogPackage(Core::eLogWarning, L"Cannot write " + path + L": " + Wide(error));
    return status;
}

MeshStatus MeshIOService::migratePackage(const std::wstring& source, const std::wstring& target) const
{
    // Either reader fills this model, and the single write at the end serves both, so an old
    // package and a current one being copied leave by the same path.
    ModelData model;
    std::string error;
    MeshStatus status = eMeshLoadFailed;
    try {
        ZipReader zip;
        const Package::PackageVersionInfo version = Package::ReadPackageVersion(zip, source);
        if (version.version.isMigrationRequired()) {
            // The legacy reader works on the zip that the version check was given, whereas the
            // current reader below starts from the path.
            status = Package::LegacyPackage::read(zip, model, error);
        } else if (version.status == eMeshLoaded) {
            // The comparison is textual: two spellings of the same file do not match and lead to a
            // full read and rewrite, with the same result.
            if (source == target)
                return eMeshSaved; // already current
            status = Package::PackageReader::read(source, model, {}, Package::PackageReader::ECheck::eLoad, error);
        } else {
            // The status is passed through unchanged, so a caller can tell a package that needs a
            // newer reader from one that failed to load.
            status = version.status;
            error = version.error;
        }
    } catch (const std::bad_alloc&) {
        status = eMeshOutOfMemory;
        error = "out of memory";
    }
    if (status != eMeshLoaded) {
        Package::LogPackage(Core::eLogWarning, L"Cannot migrate " + source + L": " + Wide(error));
        return status == eMeshLoaded ? eMeshLoadFailed : status;
    }
    // A path the reader has set is kept; the source stands in only when there is none.
    if (model.sourcePath.empty())
        model.sourcePath = source;
    // The whole model is in memory and the write replaces atomically, so the
    // source stays intact until the new package is complete, also in place.
    return writePackage(model, target, {});
}

void MeshIOService::setDecodedBudget(uint64_t bytes)
{
    Package::DecodedBudget::setPerPackage(bytes);
}

uint64_t MeshIOService::decodedBudget()
{
    return Package::DecodedBudget::perPackage();
}

uint64_t MeshIOService::entryReads()
{
    return Package::PackageReader::entryReads();
}

MeshIOService* GetMeshIOService()
{
    // Runs on every call, ahead of the first construction of the service, so OpenMesh output is
    // already routed before a caller can start any mesh work.
    Package::RouteOpenMeshOutput();
    // Built once on the first call, with initialisation that is thread-safe by the language; the
    // pointer stays owned here and must not be deleted.
    static MeshIOService service;
    return &service;
}

} // namespace Mavix::IO
