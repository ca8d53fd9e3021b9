#pragma once

#include <mvx_mesh_io_export.h>

#include <Mavix/IO/EPackageCheck.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/QvmFileVersion.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Mavix::IO {

// The mesh package (".qvm", version 2.0) service: version query, reading and
// writing, migration of 1.x packages, the corruption check and in-place repair,
// and thumbnails. Stateless but for the decoded budget; every call opens its
// own file handles, so it is safe from any thread.
class MVX_MESH_IO_EXPORT MeshIOService {
public:
    Objects::QvmFileVersion GetQvmFileVersion(const std::wstring& path) const;
    bool isQvmCorrupted(const std::wstring& packagePath) const;
    // progress (optional) hears the repair's fraction as eMeshProgress, 0..1,
    // rising; its answer is not asked: a repair once begun is not stopped.
    bool repairQvm(const std::wstring& packagePath, const ProgressFn& progress = {});
    bool HasThumbnail(const std::wstring& packagePath) const;
    bool WriteThumbnailPNGFile(const std::wstring& packagePath, const std::wstring& pngPath);
    std::shared_ptr<unsigned char> GetThumbnailData(const std::wstring& path, size_t& size) const;
    // The package's camera text (its scene description) read alone, without
    // the mesh: eMeshLoaded with the text, empty for a package without
    // cameras; eMeshLoadFailed (with `error`) for an unreadable package or
    // camera entry, eMeshOutOfMemory for one beyond `maxBytes`.
    MeshStatus readCameras(const std::wstring& path, uint64_t maxBytes, QByteArray& out, std::string& error) const;

    // Returns eMeshLoaded, eMeshVersionNotSupported (1.x), eMeshUpdateRequired,
    // eMeshLoadFailed, eMeshAborted (progress answered false) or eMeshOutOfMemory.
    MeshStatus readPackage(const std::wstring& path, ModelData& out, const ProgressFn& progress) const;
    // The read of an open. eJudgeDamage: readPackage that also judges
    // everything isQvmCorrupted judges, in the same one read, and returns
    // eMeshCorrupted for a damaged package (one whose version was read but not
    // its contents). eAsItIs: readPackage itself, for a package the user chose
    // to open unrepaired, so only what the load needs is judged (damaged
    // extras such as an undecodable thumbnail pass).
    MeshStatus openPackage(const std::wstring& path, ModelData& out, const ProgressFn& progress,
                           EPackageCheck check = EPackageCheck::eJudgeDamage) const;
    // Atomic replace: a temporary file in the target's folder, renamed over the
    // target only after success. Returns eMeshSaved, eMeshTargetNotWritable,
    // eMeshWriteFailed, eMeshAborted (progress answered false) or eMeshOutOfMemory.
    MeshStatus writePackage(const ModelData& in, const std::wstring& path, const ProgressFn& progress) const;
    // 1.x -> 2.0; source and target may be the same path. Returns eMeshSaved on success.
    MeshStatus migratePackage(const std::wstring& source, const std::wstring& target) const;

    // Bytes one package may decode into memory for its textures, cameras and
    // thumbnail together (default 4 GiB), for every later read, check, repair
    // and migration. A package that needs more is refused with eMeshOutOfMemory.
    static void setDecodedBudget(uint64_t bytes);
    static uint64_t decodedBudget();
    // Entries read whole from packages by this process, by loads and damage
    // checks alike: how often a package was read.
    static uint64_t entryReads();
};

// Never null; one per process.
MVX_MESH_IO_EXPORT MeshIOService* GetMeshIOService();

} // namespace Mavix::IO
