#include "package/PackageWriter.h"

#include "package/MeshConnectivityBuilder.h"
#include "package/MeshStorage.h"
#include "package/PackageLayout.h"
#include "package/PackageManifest.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/ZipWriter.h>

#include <zlib.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#if defined(__linux__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Mavix::IO::Package {
namespace {

constexpr uint64_t kMinFacesPerSlice = uint64_t(1) << 16;
// Faces gathered per write (12 MB of corners, 24 MB of texture coordinates):
// large writes, but no copy of a whole array.
constexpr uint64_t kFacesPerBlock = uint64_t(1) << 20;
// Faces gathered per CRC step, small enough to stay in the cache.
constexpr uint64_t kFacesPerChunk = uint64_t(1) << 13;

// The per-face arrays of the file, which the mesh keeps in another shape.
enum class EFaceArray { eFaces, eUVs, eFaceTextures, eTwins };

uint64_t BytesPerFace(EFaceArray kind)
{
    switch (kind) {
    case EFaceArray::eFaces: return kFaceBytes;
    case EFaceArray::eUVs: return kUVBytes;
    case EFaceArray::eFaceTextures: return kFaceTextureBytes;
    case EFaceArray::eTwins: return kTwinBytes;
    }
    return 0;
}

// Where a run of faces goes in each per-face array of the file; null for an
// array that is not wanted.
struct FaceOutputs {
    uint32_t* corners = nullptr;
    OpenMesh::Vec2f* uvs = nullptr;
    int16_t* textures = nullptr;
    uint32_t* twins = nullptr;
};

// Sets the output of `kind` to `out`.
void SetOutput(FaceOutputs& outputs, EFaceArray kind, unsigned char* out)
{
    switch (kind) {
    case EFaceArray::eFaces: outputs.corners = reinterpret_cast<uint32_t*>(out); break;
    case EFaceArray::eUVs: outputs.uvs = reinterpret_cast<OpenMesh::Vec2f*>(out); break;
    case EFaceArray::eFaceTextures: outputs.textures = reinterpret_cast<int16_t*>(out); break;
    case EFaceArray::eTwins: outputs.twins = reinterpret_cast<uint32_t*>(out); break;
    }
}

// Fills runs of faces of the per-face arrays, in file layout, from the mesh.
// The property arrays are looked up once, not per face.
class FaceGather {
public:
    FaceGather(const QvmTriMesh& mesh, bool withUVs, int textureCount)
        : m_mesh(mesh), m_texcoords(withUVs ? mesh.htexcoords2D() : nullptr),
          m_textureIndices(mesh.has_face_texture_index() ? mesh.property(mesh.face_texture_index_pph()).data()
                                                         : nullptr),
          m_textureCount(textureCount)
    {}

    // One array's faces [begin, end) into `out`.
    void fill(EFaceArray kind, uint64_t begin, uint64_t end, unsigned char* out) const
    {
        FaceOutputs outputs;
        SetOutput(outputs, kind, out);
        fill(begin, end, outputs);
    }

    // Every wanted array of the faces [begin, end) in one walk over the mesh.
    void fill(uint64_t begin, uint64_t end, const FaceOutputs& out) const
    {
        if (out.textures)
            for (uint64_t f = begin; f < end; ++f) {
                const int index = m_textureIndices ? m_textureIndices[f] : -1;
                out.textures[f - begin] = int16_t(index >= 0 && index < m_textureCount ? index : -1);
            }
        for (uint64_t f = begin; f < end && (out.corners || out.uvs); ++f) {
            OpenMesh::HalfedgeHandle h = m_mesh.halfedge_handle(OpenMesh::FaceHandle(static_cast<int>(f)));
            for (uint64_t k = 0; k < 3; ++k, h = m_mesh.next_halfedge_handle(h)) {
                const uint64_t at = 3 * (f - begin) + k;
                if (out.corners)
                    out.corners[at] = uint32_t(m_mesh.to_vertex_handle(h).idx());
                if (out.uvs)
                    out.uvs[at] = m_texcoords[h.idx()];
            }
        }
        if (out.twins)
            fillTwins(begin, end, out.twins);
    }

private:
    // Per corner the corner across the edge from it to its face's next one.
    // Corner k of a face is where its k-th halfedge from the face's own one
    // leads, so that edge is the face's next halfedge.
    void fillTwins(uint64_t begin, uint64_t end, uint32_t* out) const
    {
        for (uint64_t f = begin; f < end; ++f) {
            OpenMesh::HalfedgeHandle h = m_mesh.halfedge_handle(OpenMesh::FaceHandle(static_cast<int>(f)));
            for (uint64_t k = 0; k < 3; ++k) {
                h = m_mesh.next_halfedge_handle(h);
                out[3 * (f - begin) + k] = cornerBehind(m_mesh.opposite_halfedge_handle(h));
            }
        }
    }

    // The corner whose edge to its face's next corner is h, or none for a boundary halfedge.
    uint32_t cornerBehind(OpenMesh::HalfedgeHandle h) const
    {
        const OpenMesh::FaceHandle face = m_mesh.face_handle(h);
        if (!face.is_valid())
            return MeshConnectivityBuilder::kNoTwin;
        const OpenMesh::HalfedgeHandle first = m_mesh.halfedge_handle(face);
        const uint32_t side = h == first ? 2 : h == m_mesh.next_halfedge_handle(first) ? 0 : 1;
        return 3 * uint32_t(face.idx()) + side;
    }

    const QvmTriMesh& m_mesh;
    const OpenMesh::Vec2f* m_texcoords;
    const int* m_textureIndices;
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
// its faces a cache-sized chunk at a time, every array in one walk over the
// chunk's part of the mesh, and the partial sums are combined.
std::vector<uint32_t> GatheredCrcs(const FaceGather& gather, const std::vector<EFaceArray>& kinds, uint64_t faces)
{
    const unsigned slices = ParallelSlices(faces, kMinFacesPerSlice);
    std::vector<uLong> partial(size_t(slices) * kinds.size(), 0);
    std::vector<uint64_t> sliceFaces(slices, 0);
    ParallelFor(faces, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned slice) {
        std::vector<std::unique_ptr<unsigned char[]>> chunks;
        FaceOutputs outputs;
        for (const EFaceArray kind : kinds) {
            chunks.emplace_back(new unsigned char[kFacesPerChunk * BytesPerFace(kind)]);
            SetOutput(outputs, kind, chunks.back().get());
        }
        uLong* crcs = &partial[size_t(slice) * kinds.size()];
        for (uint64_t at = begin; at < end; at += kFacesPerChunk) {
            const uint64_t until = std::min(end, at + kFacesPerChunk);
            gather.fill(at, until, outputs);
            for (size_t k = 0; k < kinds.size(); ++k)
                crcs[k] = crc32_z(crcs[k], chunks[k].get(), size_t((until - at) * BytesPerFace(kinds[k])));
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
    gathered(kTwins, EFaceArray::eTwins);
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

// The file being replaced goes when the new one is renamed over it. Its cached
// pages are let go before the save writes, so the new file's pages come from
// them instead of from memory the system must first find or reclaim from other
// files while the save waits in its writes. Only a hint: any failure is ignored.
void ReleaseReplacedFileCache(const QString& path)
{
#if defined(__linux__)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

// Starts the disk writes of what the save has written so far without waiting
// for them, so the device works while the rest is gathered and the final sync
// has little left to do. Only a hint: the commit's sync is what makes the file
// durable.
void StartWriteback(QFileDevice& file)
{
#if defined(__linux__)
    const int fd = file.handle();
    if (fd >= 0)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    Q_UNUSED(file);
#endif
}

// The two block buffers of the gathered arrays, allocated once per save for
// the widest array and left uninitialised: every byte written is gathered first.
class BlockBuffers {
public:
    BlockBuffers(const Geometry& geometry, uint64_t faces)
    {
        uint64_t widest = 0;
        for (const GeometryArray& array : geometry.arrays)
            if (!array.data)
                widest = std::max(widest, BytesPerFace(array.gathered));
        const uint64_t bytes = std::min(faces, kFacesPerBlock) * widest;
        if (bytes == 0)
            return;
        m_blocks[0].reset(new unsigned char[bytes]);
        if (faces > kFacesPerBlock)
            m_blocks[1].reset(new unsigned char[bytes]);
    }
    unsigned char* block(unsigned which) const { return m_blocks[which].get(); }

private:
    std::unique_ptr<unsigned char[]> m_blocks[2];
};

// A gathered array block by block into one stored entry. Two buffers: the
// next block is gathered on other threads while this one is being written,
// so the calling thread spends its time in the write alone.
bool WriteGathered(ZipWriter& zip, QFileDevice& file, const GeometryArray& array, const FaceGather& gather,
                   uint64_t faces, const BlockBuffers& buffers)
{
    const uint64_t perFace = BytesPerFace(array.gathered);
    if (!zip.beginStored(array.name, array.bytes, array.crc))
        return false;
    if (faces == 0)
        return zip.endEntry();
    GatherBlock(gather, array.gathered, 0, std::min(faces, kFacesPerBlock), buffers.block(0));
    for (uint64_t first = 0, current = 0; first < faces; first += kFacesPerBlock, current ^= 1) {
        const uint64_t count = std::min(faces - first, kFacesPerBlock);
        const uint64_t next = first + count;
        std::future<void> ahead;
        if (next < faces) {
            unsigned char* out = buffers.block(unsigned(current ^ 1));
            const auto gatherNext = [&gather, &array, next, faces, out] {
                GatherBlock(gather, array.gathered, next, std::min(faces - next, kFacesPerBlock), out);
            };
            try {
                ahead = std::async(std::launch::async, gatherNext);
            } catch (const std::system_error&) {
                gatherNext(); // no thread to spare: gather before writing
            }
        }
        const bool wrote = zip.writeToEntry(buffers.block(unsigned(current)), count * perFace);
        if (wrote)
            StartWriteback(file);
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
    manifest.twins = true;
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

// Deleted flags of one kind of element, scanned on several threads straight
// from the status array.
bool AnyDeleted(const OpenMesh::Attributes::StatusInfo* status, uint64_t count)
{
    std::atomic<bool> found{false};
    ParallelFor(count, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t i = begin; i < end && !found.load(std::memory_order_relaxed); ++i)
            if (status[i].deleted())
                found.store(true, std::memory_order_relaxed);
    });
    return found.load();
}

bool HasDeletedElements(const QvmTriMesh& mesh)
{
    // Without status flags nothing can have been deleted.
    return (mesh.has_vertex_status() && AnyDeleted(mesh.property(mesh.vertex_status_pph()).data(), mesh.n_vertices()))
           || (mesh.has_face_status() && AnyDeleted(mesh.property(mesh.face_status_pph()).data(), mesh.n_faces()));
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
    const BlockBuffers buffers(geometry, mesh->n_faces());
    for (const GeometryArray& array : geometry.arrays) {
        const bool stored = array.data ? zip.addStored(array.name, array.data, array.bytes, array.crc)
                                       : WriteGathered(zip, file, array, gather, mesh->n_faces(), buffers);
        if (!stored)
            throw failed(array.name);
        StartWriteback(file);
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
    // A mesh edited without care could abort the compaction below.
    if (HasDeletedElements(in.mesh) && !MeshStorage::canCompact(in.mesh)) {
        error = "the mesh's elements are inconsistent: a live one refers to a deleted one";
        return eMeshWriteFailed;
    }
    const MeshStatus writable = checkTargetWritable(path, error);
    if (writable != eMeshSaved)
        return writable;
    ReleaseReplacedFileCache(QString::fromStdWString(path));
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
