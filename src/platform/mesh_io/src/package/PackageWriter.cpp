#include "package/PackageWriter.h"

#include "package/PackageLayout.h"
#include "package/PackageManifest.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/ZipWriter.h>

#include <zlib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <future>
#include <new>
#include <system_error>
#include <vector>

namespace Mavix::IO::Package {
namespace {

constexpr uint64_t kMinFacesPerSlice = uint64_t(1) << 16;
// Faces gathered per write (12 MB of corners, 24 MB of texture coordinates):
// large writes, but no copy of a whole array.
constexpr uint64_t kFacesPerBlock = uint64_t(1) << 20;
// Faces gathered per CRC step, small enough to stay in the cache.
constexpr uint64_t kFacesPerChunk = uint64_t(1) << 13;

// The per-face arrays of the file, which the mesh keeps in another shape.
enum class EFaceArray { eFaces, eUVs, eFaceTextures };

uint64_t BytesPerFace(EFaceArray kind)
{
    switch (kind) {
    case EFaceArray::eFaces: return kFaceBytes;
    case EFaceArray::eUVs: return kUVBytes;
    case EFaceArray::eFaceTextures: return kFaceTextureBytes;
    }
    return 0;
}

// Fills a run of faces of one per-face array, in file layout, from the mesh.
class FaceGather {
public:
    FaceGather(const QvmTriMesh& mesh, bool withUVs, int textureCount)
        : m_mesh(mesh), m_texcoords(withUVs ? mesh.htexcoords2D() : nullptr), m_textureCount(textureCount)
    {}

    void fill(EFaceArray kind, uint64_t begin, uint64_t end, unsigned char* out) const
    {
        if (kind == EFaceArray::eFaceTextures) {
            auto* indices = reinterpret_cast<int16_t*>(out);
            for (uint64_t f = begin; f < end; ++f) {
                const int index = m_mesh.texture_index(OpenMesh::FaceHandle(static_cast<int>(f)));
                indices[f - begin] = int16_t(index >= 0 && index < m_textureCount ? index : -1);
            }
            return;
        }
        auto* corners = reinterpret_cast<uint32_t*>(out);
        auto* uvs = reinterpret_cast<OpenMesh::Vec2f*>(out);
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle h = m_mesh.halfedge_handle(OpenMesh::FaceHandle(static_cast<int>(f)));
            for (uint64_t k = 0; k < 3; ++k, h = m_mesh.next_halfedge_handle(h)) {
                if (kind == EFaceArray::eFaces)
                    corners[3 * (f - begin) + k] = uint32_t(m_mesh.to_vertex_handle(h).idx());
                else
                    uvs[3 * (f - begin) + k] = m_texcoords[h.idx()];
            }
        }
    }

private:
    const QvmTriMesh& m_mesh;
    const OpenMesh::Vec2f* m_texcoords;
    int m_textureCount;
};

// The arrays of one mesh in file order: the mesh's own storage where it
// already has the file's layout, else a per-face array gathered as written.
struct GeometryArray {
    const char* name = nullptr;
    const void* data = nullptr; // null for a gathered array
    EFaceArray gathered = EFaceArray::eFaces;
    uint64_t bytes = 0;
    uint32_t crc = 0;
};

struct Geometry {
    std::vector<GeometryArray> arrays;
    bool faceTextures = false;
};

struct TextureEntry {
    std::string name; // below textures/
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

class WriteFailure {
public:
    WriteFailure(MeshStatus status, std::string why) : m_status(status), m_why(std::move(why)) {}
    MeshStatus status() const { return m_status; }
    const std::string& why() const { return m_why; }

private:
    MeshStatus m_status;
    std::string m_why;
};

// The CRCs of the gathered arrays without holding them: each thread gathers
// its faces a cache-sized chunk at a time, every array from the same chunk
// while its part of the mesh is in the cache, and the partial sums are combined.
std::vector<uint32_t> GatheredCrcs(const FaceGather& gather, const std::vector<EFaceArray>& kinds, uint64_t faces)
{
    const unsigned slices = ParallelSlices(faces, kMinFacesPerSlice);
    std::vector<uLong> partial(size_t(slices) * kinds.size(), 0);
    std::vector<uint64_t> sliceFaces(slices, 0);
    ParallelFor(faces, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        std::vector<unsigned char> chunk(kFacesPerChunk * kUVBytes);
        uLong* crcs = &partial[size_t(slice) * kinds.size()];
        for (uint64_t at = begin; at < end; at += kFacesPerChunk) {
            const uint64_t until = std::min(end, at + kFacesPerChunk);
            for (size_t k = 0; k < kinds.size(); ++k) {
                gather.fill(kinds[k], at, until, chunk.data());
                crcs[k] = crc32_z(crcs[k], chunk.data(), size_t((until - at) * BytesPerFace(kinds[k])));
            }
        }
        sliceFaces[slice] = end - begin;
    });
    std::vector<uint32_t> result(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) {
        uLong crc = partial[k];
        for (unsigned slice = 1; slice < slices; ++slice)
            crc = crc32_combine(crc, partial[size_t(slice) * kinds.size() + k],
                                z_off_t(sliceFaces[slice] * BytesPerFace(kinds[k])));
        result[k] = uint32_t(crc);
    }
    return result;
}

Geometry DescribeGeometry(const ModelData& in, const QvmTriMesh& mesh, const FaceGather& gather, bool withFaceTextures)
{
    const uint64_t vertices = mesh.n_vertices();
    const uint64_t faces = mesh.n_faces();
    Geometry geometry;
    geometry.faceTextures = withFaceTextures;
    const auto own = [&](const char* name, const void* data, uint64_t bytes) {
        geometry.arrays.push_back({name, data, EFaceArray::eFaces, bytes, Crc32(data, bytes)});
    };
    const auto gathered = [&](const char* name, EFaceArray kind) {
        geometry.arrays.push_back({name, nullptr, kind, faces * BytesPerFace(kind), 0});
    };
    own(kPositions, mesh.points(), vertices * kPositionBytes);
    if (in.hasNormals)
        own(kNormals, mesh.vertex_normals(), vertices * kNormalBytes);
    if (in.hasColors)
        own(kColors, mesh.vertex_colors(), vertices * kColorBytes);
    gathered(kFaces, EFaceArray::eFaces);
    if (in.hasUVs)
        gathered(kUVs, EFaceArray::eUVs);
    if (withFaceTextures)
        gathered(kFaceTextures, EFaceArray::eFaceTextures);
    std::vector<EFaceArray> kinds;
    for (const GeometryArray& array : geometry.arrays)
        if (!array.data)
            kinds.push_back(array.gathered);
    const std::vector<uint32_t> crcs = GatheredCrcs(gather, kinds, faces);
    size_t next = 0;
    for (GeometryArray& array : geometry.arrays)
        if (!array.data)
            array.crc = crcs[next++];
    return geometry;
}

// Fills one block of a gathered array, its faces split over threads.
void GatherBlock(const FaceGather& gather, EFaceArray kind, uint64_t first, uint64_t count, unsigned char* out)
{
    const uint64_t perFace = BytesPerFace(kind);
    ParallelFor(count, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        gather.fill(kind, first + begin, first + end, out + begin * perFace);
    });
}

// A gathered array block by block into one stored entry. Two buffers: the
// next block is gathered on other threads while this one is being written,
// so the calling thread spends its time in the write alone.
bool WriteGathered(ZipWriter& zip, const GeometryArray& array, const FaceGather& gather, uint64_t faces)
{
    const uint64_t perFace = BytesPerFace(array.gathered);
    if (!zip.beginStored(array.name, array.bytes, array.crc))
        return false;
    const uint64_t blockBytes = std::min(faces, kFacesPerBlock) * perFace;
    std::vector<unsigned char> blocks[2];
    blocks[0].resize(blockBytes);
    if (faces > kFacesPerBlock)
        blocks[1].resize(blockBytes);
    GatherBlock(gather, array.gathered, 0, std::min(faces, kFacesPerBlock), blocks[0].data());
    for (uint64_t first = 0, current = 0; first < faces; first += kFacesPerBlock, current ^= 1) {
        const uint64_t count = std::min(faces - first, kFacesPerBlock);
        const uint64_t next = first + count;
        std::future<void> ahead;
        if (next < faces) {
            unsigned char* out = blocks[current ^ 1].data();
            const auto gatherNext = [&gather, &array, next, faces, out] {
                GatherBlock(gather, array.gathered, next, std::min(faces - next, kFacesPerBlock), out);
            };
            try {
                ahead = std::async(std::launch::async, gatherNext);
            } catch (const std::system_error&) {
                gatherNext(); // no thread to spare: gather before writing
            }
        }
        const bool wrote = zip.writeToEntry(blocks[current].data(), count * perFace);
        // get(), not wait(): a gather that threw must fail the save like the
        // synchronous one, not leave a half-filled block to be written.
        if (ahead.valid())
            ahead.get();
        if (!wrote)
            return false;
    }
    return zip.endEntry();
}

bool IsJpeg(const QByteArray& bytes)
{
    return bytes.size() >= 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

bool HasSafeName(const std::string& name)
{
    return !name.empty() && name.size() <= 255 && name != "." && name != ".."
           && name.find_first_of("/\\") == std::string::npos
           && std::none_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x20; });
}

std::vector<TextureEntry> GatherTextures(const ModelData& in)
{
    std::vector<TextureEntry> textures;
    QSet<QString> taken;
    for (size_t i = 0; i < in.textures.size(); ++i) {
        const Texture& texture = in.textures[i];
        TextureEntry entry;
        entry.bytes = texture.encoded;
        if (entry.bytes.isEmpty() && !texture.decoded.isNull()) {
            QBuffer buffer(&entry.bytes);
            buffer.open(QIODevice::WriteOnly);
            texture.decoded.save(&buffer, "PNG");
        }
        if (entry.bytes.isEmpty())
            throw WriteFailure(eMeshWriteFailed, "texture " + std::to_string(i) + " has no image");
        const std::string suffix = IsJpeg(entry.bytes) ? ".jpg" : ".png";
        entry.name = texture.file;
        if (!HasSafeName(entry.name) || taken.contains(QString::fromStdString(entry.name).toLower()))
            entry.name = "texture_" + std::to_string(i) + suffix;
        taken.insert(QString::fromStdString(entry.name).toLower());
        entry.width = texture.width;
        entry.height = texture.height;
        if (entry.width <= 0 || entry.height <= 0) {
            QBuffer buffer(&entry.bytes);
            QImageReader reader(&buffer);
            const QSize size = reader.size();
            entry.width = std::max(size.width(), 0);
            entry.height = std::max(size.height(), 0);
        }
        textures.push_back(std::move(entry));
    }
    return textures;
}

std::string Generator()
{
    QString text = QStringLiteral("Kelvra");
    if (QCoreApplication::instance() && !QCoreApplication::applicationVersion().isEmpty())
        text += QLatin1Char(' ') + QCoreApplication::applicationVersion();
    return text.toStdString();
}

PackageManifest MakeManifest(const ModelData& in, const QvmTriMesh& mesh, const Geometry& geometry,
                             const std::vector<TextureEntry>& textures)
{
    PackageManifest manifest;
    manifest.generator = Generator();
    manifest.unit = in.unit;
    manifest.up = {in.ucsUp.x, in.ucsUp.y, in.ucsUp.z};
    manifest.front = {in.ucsFront.x, in.ucsFront.y, in.ucsFront.z};
    std::copy(in.transform.data(), in.transform.data() + 16, manifest.transform.begin());
    manifest.surveyPoints = in.surveyPoints;
    manifest.vertices = mesh.n_vertices();
    manifest.faces = mesh.n_faces();
    manifest.normals = in.hasNormals;
    manifest.colors = in.hasColors;
    manifest.uvs = in.hasUVs;
    manifest.faceTextures = geometry.faceTextures;
    for (const GeometryArray& array : geometry.arrays)
        manifest.entries[array.name] = {array.bytes, array.crc};
    for (const TextureEntry& texture : textures) {
        manifest.textures.push_back({texture.name, texture.width, texture.height});
        manifest.entries[kTexturePrefix + texture.name] = {
            uint64_t(texture.bytes.size()), Crc32(texture.bytes.constData(), uint64_t(texture.bytes.size()))};
    }
    if (!in.camerasPxi.isEmpty()) {
        manifest.cameras = kCameras;
        manifest.entries[kCameras] = {uint64_t(in.camerasPxi.size()),
                                      Crc32(in.camerasPxi.constData(), uint64_t(in.camerasPxi.size()))};
    }
    if (!in.thumbnailPng.isEmpty()) {
        manifest.thumbnail = kThumbnail;
        manifest.entries[kThumbnail] = {uint64_t(in.thumbnailPng.size()),
                                        Crc32(in.thumbnailPng.constData(), uint64_t(in.thumbnailPng.size()))};
    }
    manifest.sourcePath = in.sourcePath;
    manifest.extra = in.extra;
    return manifest;
}

// Deleted flags of one kind of element, scanned on several threads.
template<typename Handle>
bool AnyDeleted(const QvmTriMesh& mesh, uint64_t count)
{
    std::atomic<bool> found{false};
    ParallelFor(count, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end && !found.load(std::memory_order_relaxed); ++i)
            if (mesh.status(Handle(static_cast<int>(i))).deleted())
                found.store(true, std::memory_order_relaxed);
    });
    return found.load();
}

bool HasDeletedElements(const QvmTriMesh& mesh)
{
    return AnyDeleted<OpenMesh::VertexHandle>(mesh, mesh.n_vertices())
           || AnyDeleted<OpenMesh::FaceHandle>(mesh, mesh.n_faces());
}

void Report(const ProgressFn& progress, MeshStatus code, float fraction)
{
    if (progress && !progress(code, fraction))
        throw WriteFailure(eMeshAborted, "aborted by the progress callback");
}

void WriteArchive(QSaveFile& file, const ModelData& in, const ProgressFn& progress)
{
    // Deleted but not yet collected elements must not reach the file.
    QvmTriMesh compacted;
    const QvmTriMesh* mesh = &in.mesh;
    if (HasDeletedElements(in.mesh)) {
        compacted = in.mesh;
        compacted.garbage_collection();
        mesh = &compacted;
    }
    Report(progress, eMeshProgress, 0.0f);
    const FaceGather gather(*mesh, in.hasUVs, int(in.textures.size()));
    const Geometry geometry = DescribeGeometry(in, *mesh, gather, !in.textures.empty());
    const std::vector<TextureEntry> textures = GatherTextures(in);
    const PackageManifest manifest = MakeManifest(in, *mesh, geometry, textures);
    Report(progress, eMeshProgress, 0.1f);

    ZipWriter zip(&file);
    const auto failed = [](const std::string& what) { return WriteFailure(eMeshWriteFailed, "cannot write " + what); };
    if (!zip.open() || !zip.addDeflated(kManifest, manifest.toJson()))
        throw failed(kManifest);
    uint64_t total = 0;
    for (const GeometryArray& array : geometry.arrays)
        total += array.bytes;
    uint64_t written = 0;
    for (const GeometryArray& array : geometry.arrays) {
        const bool stored = array.data ? zip.addStored(array.name, array.data, array.bytes, array.crc)
                                       : WriteGathered(zip, array, gather, mesh->n_faces());
        if (!stored)
            throw failed(array.name);
        written += array.bytes;
        Report(progress, eMeshProgress, 0.1f + 0.9f * float(double(written) / double(std::max<uint64_t>(total, 1))));
    }
    const size_t secondPhase = textures.size() + 2;
    size_t done = 0;
    Report(progress, eMeshWriteProgress, 0.0f);
    for (const TextureEntry& texture : textures) {
        const std::string name = kTexturePrefix + texture.name;
        if (!zip.addStored(name, texture.bytes.constData(), uint64_t(texture.bytes.size()),
                           manifest.entries.at(name).crc))
            throw failed(name);
        Report(progress, eMeshWriteProgress, float(++done) / float(secondPhase));
    }
    if (!in.camerasPxi.isEmpty() && !zip.addDeflated(kCameras, in.camerasPxi))
        throw failed(kCameras);
    Report(progress, eMeshWriteProgress, float(++done) / float(secondPhase));
    if (!in.thumbnailPng.isEmpty()
        && !zip.addStored(kThumbnail, in.thumbnailPng.constData(), uint64_t(in.thumbnailPng.size()),
                          manifest.entries.at(kThumbnail).crc))
        throw failed(kThumbnail);
    if (!zip.close())
        throw failed("the central directory");
    Report(progress, eMeshWriteProgress, 1.0f);
}

} // namespace

MeshStatus PackageWriter::checkTargetWritable(const std::wstring& path, std::string& error)
{
    const QFileInfo target(QString::fromStdWString(path));
    const QFileInfo folder(target.absolutePath());
    if (path.empty() || !folder.isDir() || !folder.isWritable()) {
        error = "the target folder does not exist or cannot be written";
        return eMeshTargetNotWritable;
    }
    if (target.exists() && (!target.isFile() || !target.isWritable())) {
        error = "the target exists and cannot be replaced";
        return eMeshTargetNotWritable;
    }
    return eMeshSaved;
}

MeshStatus PackageWriter::write(const ModelData& in, const std::wstring& path, const ProgressFn& progress,
                                std::string& error)
{
    // Face texture indices are int16 in the file: more textures cannot be referred to.
    if (in.textures.size() > kMaxTextures) {
        error = std::to_string(in.textures.size()) + " textures, more than a package holds ("
                + std::to_string(kMaxTextures) + ")";
        return eMeshWriteFailed;
    }
    if (!AttributesReadable(in)) {
        error = "an attribute flag is set without its storage in the mesh";
        return eMeshWriteFailed;
    }
    const MeshStatus writable = checkTargetWritable(path, error);
    if (writable != eMeshSaved)
        return writable;
    QSaveFile file(QString::fromStdWString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        error = "cannot create a temporary file next to the target: " + file.errorString().toStdString();
        return eMeshTargetNotWritable;
    }
    try {
        WriteArchive(file, in, progress);
    } catch (const WriteFailure& failure) {
        file.cancelWriting();
        error = failure.why();
        return failure.status();
    } catch (const std::bad_alloc&) {
        file.cancelWriting();
        error = "out of memory";
        return eMeshOutOfMemory;
    } catch (const std::length_error&) {
        file.cancelWriting();
        error = "out of memory";
        return eMeshOutOfMemory;
    }
    if (!file.commit()) {
        error = "cannot finish the file: " + file.errorString().toStdString();
        return eMeshWriteFailed;
    }
    return eMeshSaved;
}

} // namespace Mavix::IO::Package
