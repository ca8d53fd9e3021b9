/*
 * Turns a package's zip archive and manifest into a filled ModelData, or into a status and a
 * message. PackageReader::read parses the version and manifest, then runs one Loader, whose stages
 * share the output model and a decoded-size budget. Stages depend on their order: counts and entry
 * sizes are checked first, storage is requested and sized next, then positions, faces, per-corner
 * and per-face data, textures and extras follow. A stage that fails throws LoadFailure, which read
 * catches, emptying the model so that a failed call leaves no partial result.
 */
#include "package/PackageReader.h"

#include "package/DecodedBudget.h"
#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"
#include "package/PackageArrays.h"
#include "package/PackageInspector.h"
#include "package/PackageLayout.h"
#include "package/PackageLog.h"
#include "package/PackageManifest.h"
#include "package/PackageVersion.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"
#include "package/SlicedEntryReader.h"

#include <Mavix/IO/ZipReader.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <set>

namespace Mavix::IO::Package {
namespace {

// Faces per piece when an array is handed out in parts: 16384 faces of texture coordinates, at
// three float pairs or 24 bytes a face, make pieces of 384 KiB.
constexpr uint64_t kPieceFaces = uint64_t(1) << 14;
constexpr uint64_t kMinPerSlice = uint64_t(1) << 16;

// Shared by the whole process, so it is atomic: loads on different threads may count at the same
// time.
std::atomic<uint64_t> g_entryReads{0};

// Carries a failure from any depth of the Loader to PackageReader::read, which is the place that
// turns it into a return value. It does not derive from std::exception, so a handler for that type
// would miss it.
class LoadFailure {
public:
    explicit LoadFailure(MeshStatus status, std::string why) : m_status(status), m_why(std::move(why)) {}
    MeshStatus status() const { return m_status; }
    const std::string& why() const { return m_why; }

private:
    MeshStatus m_status;
    std::string m_why;
};

// Serves one run() call. The archive, manifest, output and progress callback are held by
// reference, so they must outlive it. The output is filled in place and is left half filled when a
// stage throws; emptying it is the caller's job.
class Loader {
public:
    Loader(const QString& path, const ZipReader& zip, const PackageManifest& manifest, ModelData& out,
           const ProgressFn& progress, PackageReader::ECheck check)
        : m_path(path), m_zip(zip), m_manifest(manifest), m_out(out), m_progress(progress), m_check(check)
    {}

    void run();

private:
    const ZipEntry& arrayEntry(const char* name, uint64_t bytes) const;
    void checkCrc(const char* name, uint32_t crc) const;
    // The whole small entry, charged to `budget` first.
    QByteArray readSmall(const ZipEntry& entry, DecodedBudget& budget) const;
    void readWhole(const char* name, uint64_t bytes, void* dst) const;
    void report(float fraction) const;
    void readPositions();
    void readFaces();
    bool buildWithTwins(const unsigned char* corners);
    void readNormals();
    void readColors();
    void readUVs();
    void readFaceTextures();
    void requestStorage();
    void readTextures();
    void readExtras();
    void checkUnreadEntries() const;
    void checkDecoding() const;

    QString m_path;
    const ZipReader& m_zip;
    const PackageManifest& m_manifest;
    ModelData& m_out;
    const ProgressFn& m_progress;
    PackageReader::ECheck m_check;
    DecodedBudget m_budget;
};

void Loader::report(float fraction) const
{
    // An empty callback means no progress is wanted; one that returns false ends the load. This is
    // called between steps on the loading thread, not from the parallel lambdas, so the exception
    // unwinds through ordinary frames.
    if (m_progress && !m_progress(eMeshProgress, fraction))
        throw LoadFailure(eMeshAborted, "aborted by the progress callback");
}

const ZipEntry& Loader::arrayEntry(const char* name, uint64_t bytes) const
{
    const ZipEntry* entry = nullptr;
    // An empty problem text has to mean that entry was set, because it is dereferenced right after
    // the check.
    const std::string problem = ArrayEntryProblem(m_zip, m_manifest, name, bytes, m_zip.fileSize(), entry);
    if (!problem.empty())
        throw LoadFailure(eMeshLoadFailed, problem);
    return *entry;
}

void Loader::checkCrc(const char* name, uint32_t crc) const
{
    // at() throws for a name the manifest does not list. The callers therefore pass the name
    // through arrayEntry before they read and come here.
    if (m_manifest.entries.at(name).crc != crc)
        throw LoadFailure(eMeshLoadFailed, std::string("CRC mismatch in ") + name);
}

QByteArray Loader::readSmall(const ZipEntry& entry, DecodedBudget& budget) const
{
    // The charge comes before inflating, so an entry that would exceed the budget costs no memory.
    // It is reported as out of memory rather than as a damaged file.
    if (!budget.take(entry.size))
        throw LoadFailure(eMeshOutOfMemory, DecodedBudget::exceeded(entry.name));
    std::optional<QByteArray> bytes = m_zip.readBytes(entry, kMaxSmallEntryBytes);
    const auto listed = m_manifest.entries.find(entry.name);
    // The bytes came back only if they match the archive's CRC: that one is compared with the manifest's.
    if (!bytes || listed == m_manifest.entries.end() || listed->second.size != uint64_t(bytes->size())
        || listed->second.crc != entry.crc)
        throw LoadFailure(eMeshLoadFailed, "unreadable entry " + entry.name);
    PackageReader::countEntryRead();
    return std::move(*bytes);
}

// dst must have room for the given number of bytes. The data lands there before its CRC is
// compared, so a mismatch leaves bad bytes behind; the exception then makes read discard the whole
// model.
void Loader::readWhole(const char* name, uint64_t bytes, void* dst) const
{
    const ZipEntry& entry = arrayEntry(name, bytes);
    uint32_t crc = 0;
    if (!SlicedEntryReader(m_path, entry).readInto(dst, crc))
        throw LoadFailure(eMeshLoadFailed, std::string("cannot read ") + name);
    PackageReader::countEntryRead();
    checkCrc(name, crc);
}

void Loader::readPositions()
{
    // The vector already has its final length from MeshStorage::resize in run(), so the entry can
    // be written straight over its elements.
    auto& points = m_out.mesh.property(m_out.mesh.points_pph()).data_vector();
    readWhole(kPositions, m_manifest.vertices * kPositionBytes, points.data());
    // Slices on several threads may write this flag, hence the atomic. It only ever goes from true
    // to false, so the order of the writes does not matter.
    std::atomic<bool> finite{true};
    ParallelFor(points.size(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t v = begin; v < end; ++v)
            if (!std::isfinite(points[v][0]) || !std::isfinite(points[v][1]) || !std::isfinite(points[v][2]))
                finite = false;
    });
    if (!finite)
        throw LoadFailure(eMeshLoadFailed, "a position is not finite");
}

void Loader::readFaces()
{
    // The corner indices live only until the connectivity stands; their pages
    // go back at once, before the texture coordinates are filled. The read
    // takes their page faults on all its threads.
    const uint64_t bytes = m_manifest.faces * kFaceBytes;
    const MeshStorage::ScratchArray<unsigned char> corners = MeshStorage::freshArray<unsigned char>(bytes);
    readWhole(kFaces, bytes, corners.get());
    // The corners must pass before any build: the builders are given them as vertex numbers, and
    // with 100 vertices an index of 100 is already out of range.
    if (!MeshConnectivityBuilder::facesAreValid(corners.get(), m_manifest.faces, m_manifest.vertices))
        throw LoadFailure(eMeshLoadFailed, "a face has an index out of range or a repeated corner");
    report(0.35f);
    // A false result means the mesh still has no edges, so the ordinary build below can start from
    // the same corners.
    if (m_manifest.twins && buildWithTwins(corners.get()))
        return;
    if (!MeshConnectivityBuilder::build(m_out.mesh, corners.get(), m_manifest.faces, m_manifest.vertices))
        throw LoadFailure(eMeshLoadFailed, "faces do not form an orientable mesh (an edge is used twice the same way)");
}

// The stored neighbours spare the search for them. They are only a record of
// what the faces make: twins that do not pair up with the corners leave the
// mesh untouched, and it is built from the faces alone.
bool Loader::buildWithTwins(const unsigned char* corners)
{
    // One neighbour is stored per face corner, so two faces have six.
    const uint64_t count = 3 * m_manifest.faces;
    MeshStorage::ScratchArray<uint32_t> twins = MeshStorage::freshArray<uint32_t>(count);
    readWhole(kTwins, count * sizeof(uint32_t), twins.get());
    // The callback lets the builder free the neighbour array while it is still working, to lower
    // the peak memory. After this call twins may be null and must not be read.
    if (MeshConnectivityBuilder::buildWithTwins(m_out.mesh, corners, twins.get(), m_manifest.faces, m_manifest.vertices,
                                                [&] { twins.reset(); }))
        return true;
    // Twins are checked before the mesh gets its edges; past that only a
    // boundary that does not close stops the build, and the mesh is spent.
    if (m_out.mesh.n_edges() != 0)
        throw LoadFailure(eMeshLoadFailed, "the stored neighbours do not form closed boundaries");
    return false;
}

void Loader::readNormals()
{
    if (!m_manifest.normals)
        return;
    // Needs requestStorage to have run, since the property exists only once it was requested. The
    // flag below is set after the CRC check, so it never announces unchecked normals.
    auto& normals = m_out.mesh.property(m_out.mesh.vertex_normals_pph()).data_vector();
    readWhole(kNormals, m_manifest.vertices * kNormalBytes, normals.data());
    m_out.hasNormals = true;
}

void Loader::readColors()
{
    if (!m_manifest.colors)
        return;
    auto& colors = m_out.mesh.property(m_out.mesh.vertex_colors_pph()).data_vector();
    readWhole(kColors, m_manifest.vertices * kColorBytes, colors.data());
    m_out.hasColors = true;
}

// Per-corner coordinates go to the halfedge into each corner, so they are
// scattered piece by piece rather than read in one piece.
void Loader::readUVs()
{
    if (!m_manifest.uvs)
        return;
    const ZipEntry& entry = arrayEntry(kUVs, m_manifest.faces * kUVBytes);
    const QvmTriMesh& mesh = m_out.mesh;
    OpenMesh::Vec2f* texcoords = m_out.mesh.property(m_out.mesh.halfedge_texcoords2D_pph()).data_vector().data();
    uint32_t crc = 0;
    // first is the mesh number of the piece's first face, while data starts at the piece itself.
    // In a piece with first 16384, f = 2 and k = 1 stand for face 16386, whose second corner lies
    // at byte 24 * 2 + 8 = 56. A halfedge belongs to one face, so pieces write to separate places
    // and may come in any order.
    const auto scatter = [&](uint64_t first, uint64_t count, const unsigned char* data) {
        for (uint64_t f = 0; f < count; ++f) {
            // Walking the face's halfedges needs finished connectivity, so readFaces must come
            // first. Stored corner order has to match the walk that starts at the face's own
            // halfedge.
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(first + f)));
            for (uint64_t k = 0; k < 3; ++k) {
                // Copied as bytes because data is a raw byte pointer with no promise of alignment
                // for floats.
                std::memcpy(&texcoords[h.idx()], data + kUVBytes * f + sizeof(OpenMesh::Vec2f) * k,
                            sizeof(OpenMesh::Vec2f));
                h = mesh.next_halfedge_handle(h);
            }
        }
        return true;
    };
    if (!SlicedEntryReader(m_path, entry).forEachPiece(kUVBytes, kPieceFaces, scatter, crc))
        throw LoadFailure(eMeshLoadFailed, "cannot read the texture coordinates");
    PackageReader::countEntryRead();
    checkCrc(kUVs, crc);
    m_out.hasUVs = true;
}

void Loader::readFaceTextures()
{
    QvmTriMesh& mesh = m_out.mesh;
    // Without coordinates or textures there is nowhere to keep them; the entry is still checked.
    int* indices =
        mesh.has_face_texture_index() ? mesh.property(mesh.face_texture_index_pph()).data_vector().data() : nullptr;
    if (!m_manifest.faceTextures) {
        if (!indices)
            return;
        // Without stored indices each face gets -1, the same value the range check below accepts
        // as no texture.
        ParallelFor(m_manifest.faces, kMinPerSlice,
                    [&](uint64_t begin, uint64_t end, unsigned) { std::fill(indices + begin, indices + end, -1); });
        return;
    }
    const ZipEntry& entry = arrayEntry(kFaceTextures, m_manifest.faces * kFaceTextureBytes);
    // With three textures the allowed indices run from -1 to 2; with none, only -1 passes.
    const int textureCount = int(m_manifest.textures.size());
    std::atomic<bool> inRange{true};
    const auto widen = [&](uint64_t first, uint64_t count, const unsigned char* data) {
        for (uint64_t f = 0; f < count; ++f) {
            int16_t index;
            std::memcpy(&index, data + kFaceTextureBytes * f, sizeof(index));
            if (index < -1 || index >= textureCount)
                inRange = false;
            // Stored even when out of range, which does no lasting harm: the flag makes this
            // function throw and the model is emptied.
            if (indices)
                indices[first + f] = index;
        }
        // False asks the reader to stop early once some piece has met a bad index. Relaxed order
        // is enough, as this is only a hint and the verdict is taken after the reading ends.
        return inRange.load(std::memory_order_relaxed);
    };
    uint32_t crc = 0;
    // Indices are small, so a piece spans eight times as many faces: 131072 of them, or 256 KiB at
    // two bytes each.
    const bool read = SlicedEntryReader(m_path, entry).forEachPiece(kFaceTextureBytes, 8 * kPieceFaces, widen, crc);
    // Tested before the read result, because a piece that returned false can make the read fail
    // too, and the range message names the real cause.
    if (!inRange)
        throw LoadFailure(eMeshLoadFailed, "a face texture index is out of range");
    if (!read)
        throw LoadFailure(eMeshLoadFailed, "cannot read the face texture indices");
    PackageReader::countEntryRead();
    checkCrc(kFaceTextures, crc);
}

// Storage for what the package holds, and no more.
void Loader::requestStorage()
{
    QvmTriMesh& mesh = m_out.mesh;
    if (m_manifest.normals)
        mesh.request_vertex_normals();
    if (m_manifest.colors)
        mesh.request_vertex_colors();
    if (m_manifest.uvs)
        mesh.request_halfedge_texcoords2D();
    // Texture indices are kept if there are coordinates or textures. This condition decides
    // whether readFaceTextures finds an array or a null pointer.
    if (m_manifest.uvs || !m_manifest.textures.empty())
        mesh.request_face_texture_index();
}

void Loader::readTextures()
{
    const size_t count = m_manifest.textures.size();
    for (size_t i = 0; i < count; ++i) {
        const PackageManifest::TextureInfo& info = m_manifest.textures[i];
        const std::string name = std::string(kTexturePrefix) + info.file;
        const ZipEntry* entry = m_zip.find(name);
        const auto listed = m_manifest.entries.find(name);
        if (!entry || listed == m_manifest.entries.end() || listed->second.size != entry->size)
            throw LoadFailure(eMeshLoadFailed, "missing or wrong-sized texture " + name);
        Texture texture;
        texture.file = info.file;
        // Textures, camera text and thumbnail all draw on this one budget, so many modest entries
        // together can exhaust it.
        texture.encoded = readSmall(*entry, m_budget);
        const std::string lower = QString::fromStdString(info.file).toLower().toStdString();
        texture.format =
            lower.size() >= 4 && (lower.rfind(".jpg") == lower.size() - 4 || lower.rfind(".jpeg") == lower.size() - 5)
                ? "jpg"
                : "png";
        texture.width = info.width;
        texture.height = info.height;
        m_out.textures.push_back(std::move(texture));
        // Four textures report about 0.85, 0.9, 0.95 and 1.0, so the callback can see the end
        // value before the extras are read. With no textures the loop is skipped and nothing is
        // divided by zero.
        report(0.8f + 0.2f * float(i + 1) / float(count));
    }
}

void Loader::readExtras()
{
    // An empty name means the package has no such entry and leaves the target empty; a name that
    // is given but not found in the archive is an error.
    auto readNamed = [&](const std::string& name, QByteArray& target) {
        if (name.empty())
            return;
        const ZipEntry* entry = m_zip.find(name);
        if (!entry)
            throw LoadFailure(eMeshLoadFailed, "missing entry " + name);
        target = readSmall(*entry, m_budget);
    };
    readNamed(m_manifest.cameras, m_out.camerasPxi);
    readNamed(m_manifest.thumbnail, m_out.thumbnailPng);
    m_out.unit = m_manifest.unit;
    m_out.ucsUp = {m_manifest.up[0], m_manifest.up[1], m_manifest.up[2]};
    m_out.ucsFront = {m_manifest.front[0], m_manifest.front[1], m_manifest.front[2]};
    // The target must hold sixteen doubles, copied in the manifest's own order.
    std::copy(m_manifest.transform.begin(), m_manifest.transform.end(), m_out.transform.data());
    m_out.surveyPoints = m_manifest.surveyPoints;
    m_out.sourcePath = m_manifest.sourcePath;
    m_out.extra = m_manifest.extra;
}

// The full check also wants every listed entry present, of its size and CRC.
// It holds one entry at a time but must not inflate without end either, so it
// has a budget of its own. The open reads only what the load leaves unread:
// the load checks the rest as it reads it.
void Loader::checkUnreadEntries() const
{
    // Stays empty for eFull, so that check reads textures, cameras and thumbnail here and the load
    // reads them again later. For eOpen they are listed and read once. An unused camera or
    // thumbnail name adds an empty string.
    std::set<std::string> loaded;
    if (m_check == PackageReader::ECheck::eOpen) {
        for (const PackageManifest::TextureInfo& info : m_manifest.textures)
            loaded.insert(std::string(kTexturePrefix) + info.file);
        loaded.insert(m_manifest.cameras);
        loaded.insert(m_manifest.thumbnail);
    }
    DecodedBudget budget;
    for (const auto& [name, listed] : m_manifest.entries) {
        const ZipEntry* entry = m_zip.find(name);
        if (!entry || entry->size != listed.size)
            throw LoadFailure(eMeshLoadFailed, "listed entry missing or of the wrong size: " + name);
        if (name.rfind("mesh/", 0) == 0 || loaded.count(name) != 0)
            continue; // checked while loading
        // The returned bytes are dropped; the call is made for the size and CRC checks that throw.
        readSmall(*entry, budget);
    }
}

// What only the damage check asked of a load's entries: pictures that
// decode and camera text that parses.
void Loader::checkDecoding() const
{
    // Works on what readTextures and readExtras left in the model, so it has to run after both.
    for (const Texture& texture : m_out.textures) {
        if (!PackageInspector::decode(texture.encoded, texture.decoded))
            throw LoadFailure(eMeshLoadFailed, "texture " + texture.file + " does not decode");
    }
    if (!m_out.thumbnailPng.isEmpty() && !PackageInspector::decodes(m_out.thumbnailPng))
        throw LoadFailure(eMeshLoadFailed, "the thumbnail does not decode");
    if (!m_out.camerasPxi.isEmpty() && !PackageInspector::isWellFormedXml(m_out.camerasPxi))
        throw LoadFailure(eMeshLoadFailed, "the camera text is not well-formed XML");
}

void Loader::run()
{
    // Comes first because the array sizes computed below are products of these counts.
    if (const std::string problem = CountsProblem(m_manifest); !problem.empty())
        throw LoadFailure(eMeshLoadFailed, problem);
    // Sizes are checked before anything is allocated: a lying manifest cannot cause a huge allocation.
    for (const ExpectedArray& array : ExpectedArrays(m_manifest))
        arrayEntry(array.name, array.bytes);
    // Runs before the mesh is sized, so a missing or damaged extra entry is found before the
    // geometry takes any memory.
    if (m_check != PackageReader::ECheck::eLoad)
        checkUnreadEntries();

    requestStorage();
    // The edge count starts at 0 since only the faces determine it. buildWithTwins relies on this:
    // a count other than 0 tells it that the mesh was already altered.
    MeshStorage::resize(m_out.mesh, m_manifest.vertices, 0, m_manifest.faces);
    report(0.0f);
    readPositions();
    report(0.15f);
    readFaces();
    report(0.5f);
    readNormals();
    readColors();
    report(0.6f);
    readUVs();
    readFaceTextures();
    report(0.8f);
    readTextures();
    readExtras();
    if (m_check == PackageReader::ECheck::eOpen)
        checkDecoding();
    report(1.0f);
}

} // namespace

MeshStatus PackageReader::read(const std::wstring& path, ModelData& out, const ProgressFn& progress, ECheck check,
                               std::string& error)
{
    // Emptied first, so that even an early return for the version or manifest leaves no data of an
    // earlier load.
    out = ModelData();
    ZipReader zip;
    const PackageVersionInfo version = ReadPackageVersion(zip, path);
    // Version failures keep their own status for every kind of check; the change to eMeshCorrupted
    // applies only further down.
    if (version.status != eMeshLoaded) {
        error = version.error;
        return version.status;
    }
    // What cannot be read past the version is damage to an open: a repair may mend it.
    const MeshStatus unreadable = check == ECheck::eOpen ? eMeshCorrupted : eMeshLoadFailed;
    std::optional<PackageManifest> manifest = PackageManifest::fromJson(version.manifestJson, error);
    if (!manifest)
        return unreadable;
    try {
        // The Loader is a temporary that refers to zip and the manifest, both of which live in
        // this function until it is done.
        Loader(QString::fromStdWString(path), zip, *manifest, out, progress, check).run();
        return eMeshLoaded;
    } catch (const LoadFailure& failure) {
        error = failure.why();
        out = ModelData();
        // Only a plain load failure is translated. With eOpen a CRC mismatch becomes
        // eMeshCorrupted, while an abort or an exceeded budget keeps its status, as neither says
        // the file is damaged.
        return failure.status() == eMeshLoadFailed ? unreadable : failure.status();
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        out = ModelData();
        return eMeshOutOfMemory;
    } catch (const std::length_error&) {
        error = "out of memory";
        out = ModelData();
        return eMeshOutOfMemory;
    }
}

uint64_t PackageReader::entryReads()
{
    return g_entryReads.load();
}

void PackageReader::countEntryRead()
{
    // Reached only after an entry was read in full. The array readers count before comparing the
    // CRC, so an array that fails that comparison is included.
    ++g_entryReads;
}

} // namespace Mavix::IO::Package
