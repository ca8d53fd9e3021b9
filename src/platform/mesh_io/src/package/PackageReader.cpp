#include "package/PackageReader.h"

#include "package/DecodedBudget.h"
#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"
#include "package/PackageLayout.h"
#include "package/PackageLog.h"
#include "package/PackageManifest.h"
#include "package/PackageVersion.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/ZipReader.h>

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace Mavix::IO::Package {
namespace {

constexpr uint64_t kChunkFaces = uint64_t(1) << 20;
constexpr uint64_t kMinPerSlice = uint64_t(1) << 16;

class LoadFailure {
public:
    explicit LoadFailure(MeshStatus status, std::string why) : m_status(status), m_why(std::move(why)) {}
    MeshStatus status() const { return m_status; }
    const std::string& why() const { return m_why; }

private:
    MeshStatus m_status;
    std::string m_why;
};

class Loader {
public:
    Loader(const ZipReader& zip, const PackageManifest& manifest, ModelData& out, const ProgressFn& progress,
           PackageReader::ECheck check)
        : m_zip(zip), m_manifest(manifest), m_out(out), m_progress(progress), m_check(check)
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
    void readNormals();
    void readColors();
    void readUVs();
    void readFaceTextures();
    void computeFaceNormals();
    void readTextures();
    void readExtras();
    void checkUnreadEntries() const;

    const ZipReader& m_zip;
    const PackageManifest& m_manifest;
    ModelData& m_out;
    const ProgressFn& m_progress;
    PackageReader::ECheck m_check;
    DecodedBudget m_budget;
};

void Loader::report(float fraction) const
{
    if (m_progress && !m_progress(eMeshProgress, fraction))
        throw LoadFailure(eMeshAborted, "aborted by the progress callback");
}

const ZipEntry& Loader::arrayEntry(const char* name, uint64_t bytes) const
{
    const ZipEntry* entry = m_zip.find(name);
    if (!entry)
        throw LoadFailure(eMeshLoadFailed, std::string("missing entry ") + name);
    // Only a stored array has a size the file itself bounds; a deflated one
    // could claim any size and have it allocated before a byte is inflated.
    if (entry->method != ZipEntry::eStored || entry->compressedSize != entry->size || entry->size > m_zip.fileSize())
        throw LoadFailure(eMeshLoadFailed, std::string(name) + " is compressed (arrays must be stored)");
    const auto listed = m_manifest.entries.find(name);
    if (entry->size != bytes || listed == m_manifest.entries.end() || listed->second.size != bytes)
        throw LoadFailure(eMeshLoadFailed, std::string("wrong size of ") + name);
    return *entry;
}

void Loader::checkCrc(const char* name, uint32_t crc) const
{
    if (m_manifest.entries.at(name).crc != crc)
        throw LoadFailure(eMeshLoadFailed, std::string("CRC mismatch in ") + name);
}

QByteArray Loader::readSmall(const ZipEntry& entry, DecodedBudget& budget) const
{
    if (!budget.take(entry.size))
        throw LoadFailure(eMeshOutOfMemory, DecodedBudget::exceeded(entry.name));
    std::optional<QByteArray> bytes = m_zip.readBytes(entry, kMaxSmallEntryBytes);
    const auto listed = m_manifest.entries.find(entry.name);
    if (!bytes || listed == m_manifest.entries.end() || listed->second.size != uint64_t(bytes->size())
        || listed->second.crc != Crc32(bytes->constData(), uint64_t(bytes->size())))
        throw LoadFailure(eMeshLoadFailed, "unreadable entry " + entry.name);
    return std::move(*bytes);
}

void Loader::readWhole(const char* name, uint64_t bytes, void* dst) const
{
    const ZipEntry& entry = arrayEntry(name, bytes);
    if (!m_zip.read(entry, dst))
        throw LoadFailure(eMeshLoadFailed, std::string("cannot read ") + name);
    checkCrc(name, Crc32(dst, bytes));
}

void Loader::readPositions()
{
    auto& points = m_out.mesh.property(m_out.mesh.points_pph()).data_vector();
    readWhole(kPositions, m_manifest.vertices * kPositionBytes, points.data());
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
    // The corner indices are parked in the face-normal storage (12 bytes a face,
    // like a triangle's three indices) until the connectivity is built.
    auto& normals = m_out.mesh.property(m_out.mesh.face_normals_pph()).data_vector();
    auto* corners = reinterpret_cast<unsigned char*>(normals.data());
    readWhole(kFaces, m_manifest.faces * kFaceBytes, corners);
    if (!MeshConnectivityBuilder::facesAreValid(corners, m_manifest.faces, m_manifest.vertices))
        throw LoadFailure(eMeshLoadFailed, "a face has an index out of range or a repeated corner");
    report(0.35f);
    if (!MeshConnectivityBuilder::build(m_out.mesh, corners, m_manifest.faces, m_manifest.vertices))
        throw LoadFailure(eMeshLoadFailed, "faces do not form an orientable mesh (an edge is used twice the same way)");
}

void Loader::readNormals()
{
    if (!m_manifest.normals)
        return;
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
// scattered in chunks rather than read in one piece.
void Loader::readUVs()
{
    if (!m_manifest.uvs)
        return;
    const uint64_t corners = 3 * m_manifest.faces;
    const ZipEntry& entry = arrayEntry(kUVs, m_manifest.faces * kUVBytes);
    std::vector<OpenMesh::Vec2f> chunk(std::min(corners, 3 * kChunkFaces));
    const QvmTriMesh& mesh = m_out.mesh;
    OpenMesh::Vec2f* texcoords = m_out.mesh.property(m_out.mesh.halfedge_texcoords2D_pph()).data_vector().data();
    uLong crc = crc32(0L, nullptr, 0);
    for (uint64_t first = 0; first < corners; first += chunk.size()) {
        const uint64_t count = std::min<uint64_t>(chunk.size(), corners - first);
        if (!m_zip.readStoredRange(entry, first * 8, chunk.data(), count * 8))
            throw LoadFailure(eMeshLoadFailed, "cannot read the texture coordinates (arrays must be stored)");
        crc = crc32_combine(crc, Crc32(chunk.data(), count * 8), z_off_t(count * 8));
        // A chunk holds whole faces.
        ParallelFor(count / 3, kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
            for (uint64_t f = begin; f < end; ++f) {
                OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(OpenMesh::FaceHandle(int(first / 3 + f)));
                for (uint64_t k = 0; k < 3; ++k) {
                    texcoords[h.idx()] = chunk[3 * f + k];
                    h = mesh.next_halfedge_handle(h);
                }
            }
        });
    }
    checkCrc(kUVs, uint32_t(crc));
    m_out.hasUVs = true;
}

void Loader::readFaceTextures()
{
    QvmTriMesh& mesh = m_out.mesh;
    auto& indices = mesh.property(mesh.face_texture_index_pph()).data_vector();
    if (!m_manifest.faceTextures) {
        std::fill(indices.begin(), indices.end(), -1);
        return;
    }
    const ZipEntry& entry = arrayEntry(kFaceTextures, m_manifest.faces * kFaceTextureBytes);
    std::vector<int16_t> chunk(std::min(m_manifest.faces, kChunkFaces));
    const int textureCount = int(m_manifest.textures.size());
    uLong crc = crc32(0L, nullptr, 0);
    for (uint64_t first = 0; first < m_manifest.faces; first += chunk.size()) {
        const uint64_t count = std::min<uint64_t>(chunk.size(), m_manifest.faces - first);
        if (!m_zip.readStoredRange(entry, first * 2, chunk.data(), count * 2))
            throw LoadFailure(eMeshLoadFailed, "cannot read the face texture indices");
        crc = crc32_combine(crc, Crc32(chunk.data(), count * 2), z_off_t(count * 2));
        for (uint64_t c = 0; c < count; ++c) {
            if (chunk[c] < -1 || chunk[c] >= textureCount)
                throw LoadFailure(eMeshLoadFailed, "a face texture index is out of range");
            indices[first + c] = chunk[c];
        }
    }
    checkCrc(kFaceTextures, uint32_t(crc));
}

void Loader::computeFaceNormals()
{
    QvmTriMesh& mesh = m_out.mesh;
    const auto& points = mesh.property(mesh.points_pph()).data_vector();
    auto& normals = mesh.property(mesh.face_normals_pph()).data_vector();
    ParallelFor(mesh.n_faces(), kMinPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            const OpenMesh::HalfedgeHandle h0 = mesh.halfedge_handle(OpenMesh::FaceHandle(int(f)));
            const OpenMesh::HalfedgeHandle h1 = mesh.next_halfedge_handle(h0);
            const OpenMesh::Vec3f& p0 = points[size_t(mesh.to_vertex_handle(h0).idx())];
            const OpenMesh::Vec3f& p1 = points[size_t(mesh.to_vertex_handle(h1).idx())];
            const OpenMesh::Vec3f& p2 = points[size_t(mesh.to_vertex_handle(mesh.next_halfedge_handle(h1)).idx())];
            const OpenMesh::Vec3f n = OpenMesh::cross(p1 - p0, p2 - p0);
            const float length = n.norm();
            normals[f] = length > 0 ? n / length : OpenMesh::Vec3f(0, 0, 0);
        }
    });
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
        texture.encoded = readSmall(*entry, m_budget);
        const std::string lower = QString::fromStdString(info.file).toLower().toStdString();
        texture.format =
            lower.size() >= 4 && (lower.rfind(".jpg") == lower.size() - 4 || lower.rfind(".jpeg") == lower.size() - 5)
                ? "jpg"
                : "png";
        texture.width = info.width;
        texture.height = info.height;
        m_out.textures.push_back(std::move(texture));
        report(0.8f + 0.2f * float(i + 1) / float(count));
    }
}

void Loader::readExtras()
{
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
    std::copy(m_manifest.transform.begin(), m_manifest.transform.end(), m_out.transform.data());
    m_out.surveyPoints = m_manifest.surveyPoints;
    m_out.sourcePath = m_manifest.sourcePath;
    m_out.extra = m_manifest.extra;
}

// The full check also wants every listed entry present, of its size and CRC.
// It holds one entry at a time but must not inflate without end either, so it
// has a budget of its own.
void Loader::checkUnreadEntries() const
{
    DecodedBudget budget;
    for (const auto& [name, listed] : m_manifest.entries) {
        const ZipEntry* entry = m_zip.find(name);
        if (!entry || entry->size != listed.size)
            throw LoadFailure(eMeshLoadFailed, "listed entry missing or of the wrong size: " + name);
        if (name.rfind("mesh/", 0) == 0)
            continue; // checked while loading
        readSmall(*entry, budget);
    }
}

void Loader::run()
{
    if (m_manifest.vertices == 0 && m_manifest.faces > 0)
        throw LoadFailure(eMeshLoadFailed, "faces without vertices");
    if (3 * m_manifest.faces >= uint64_t(std::numeric_limits<int>::max()))
        throw LoadFailure(eMeshLoadFailed, "more faces than the in-memory mesh can address");
    // Sizes are checked before anything is allocated: a lying manifest cannot cause a huge allocation.
    arrayEntry(kPositions, m_manifest.vertices * kPositionBytes);
    arrayEntry(kFaces, m_manifest.faces * kFaceBytes);
    if (m_manifest.normals)
        arrayEntry(kNormals, m_manifest.vertices * kNormalBytes);
    if (m_manifest.colors)
        arrayEntry(kColors, m_manifest.vertices * kColorBytes);
    if (m_manifest.uvs)
        arrayEntry(kUVs, m_manifest.faces * kUVBytes);
    if (m_manifest.faceTextures)
        arrayEntry(kFaceTextures, m_manifest.faces * kFaceTextureBytes);
    if (m_check == PackageReader::ECheck::eFull)
        checkUnreadEntries();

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
    computeFaceNormals();
    report(0.8f);
    readTextures();
    readExtras();
    report(1.0f);
}

} // namespace

MeshStatus PackageReader::read(const std::wstring& path, ModelData& out, const ProgressFn& progress, ECheck check,
                               std::string& error)
{
    out = ModelData();
    ZipReader zip;
    const PackageVersionInfo version = ReadPackageVersion(zip, path);
    if (version.status != eMeshLoaded) {
        error = version.error;
        return version.status;
    }
    std::optional<PackageManifest> manifest = PackageManifest::fromJson(version.manifestJson, error);
    if (!manifest)
        return eMeshLoadFailed;
    try {
        Loader(zip, *manifest, out, progress, check).run();
        return eMeshLoaded;
    } catch (const LoadFailure& failure) {
        error = failure.why();
        out = ModelData();
        return failure.status();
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

} // namespace Mavix::IO::Package
