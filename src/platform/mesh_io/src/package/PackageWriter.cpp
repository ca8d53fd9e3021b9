#include "package/PackageWriter.h"

#include "package/PackageLayout.h"
#include "package/PackageManifest.h"
#include "package/ParallelCrc.h"
#include "package/ParallelFor.h"

#include <Mavix/IO/ZipWriter.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <new>

namespace Mavix::IO::Package {
namespace {

constexpr uint64_t kMinFacesPerSlice = uint64_t(1) << 16;

// The arrays of one mesh in file order, pointing into the mesh where its own
// storage already has the file's layout.
struct GeometryArrays {
    struct Array {
        const char* name = nullptr;
        const void* data = nullptr;
        uint64_t bytes = 0;
    };
    std::vector<uint32_t> faces;
    std::vector<OpenMesh::Vec2f> uvs;
    std::vector<int16_t> faceTextures;
    std::vector<Array> arrays;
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

void GatherGeometry(const ModelData& in, const QvmTriMesh& mesh, bool withFaceTextures, GeometryArrays& out)
{
    const uint64_t vertices = mesh.n_vertices();
    const uint64_t faces = mesh.n_faces();
    out.faces.resize(3 * faces);
    if (in.hasUVs)
        out.uvs.resize(3 * faces);
    if (withFaceTextures)
        out.faceTextures.resize(faces);
    const int textureCount = int(in.textures.size());
    const OpenMesh::Vec2f* texcoords = in.hasUVs ? mesh.htexcoords2D() : nullptr;
    ParallelFor(faces, kMinFacesPerSlice, [&](uint64_t begin, uint64_t end, unsigned) {
        for (uint64_t f = begin; f < end; ++f) {
            const OpenMesh::FaceHandle fh(static_cast<int>(f));
            OpenMesh::HalfedgeHandle h = mesh.halfedge_handle(fh);
            for (uint64_t k = 0; k < 3; ++k) {
                out.faces[3 * f + k] = uint32_t(mesh.to_vertex_handle(h).idx());
                if (in.hasUVs)
                    out.uvs[3 * f + k] = texcoords[h.idx()];
                h = mesh.next_halfedge_handle(h);
            }
            if (withFaceTextures) {
                const int index = mesh.texture_index(fh);
                out.faceTextures[f] = int16_t(index >= 0 && index < textureCount ? index : -1);
            }
        }
    });
    out.arrays.push_back({kPositions, mesh.points(), vertices * kPositionBytes});
    if (in.hasNormals)
        out.arrays.push_back({kNormals, mesh.vertex_normals(), vertices * kNormalBytes});
    if (in.hasColors)
        out.arrays.push_back({kColors, mesh.vertex_colors(), vertices * kColorBytes});
    out.arrays.push_back({kFaces, out.faces.data(), faces * kFaceBytes});
    if (in.hasUVs)
        out.arrays.push_back({kUVs, out.uvs.data(), faces * kUVBytes});
    if (withFaceTextures)
        out.arrays.push_back({kFaceTextures, out.faceTextures.data(), faces * kFaceTextureBytes});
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

PackageManifest MakeManifest(const ModelData& in, const QvmTriMesh& mesh, const GeometryArrays& geometry,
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
    manifest.faceTextures = !geometry.faceTextures.empty();
    for (const GeometryArrays::Array& array : geometry.arrays)
        manifest.entries[array.name] = {array.bytes, Crc32(array.data, array.bytes)};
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

bool HasDeletedElements(const QvmTriMesh& mesh)
{
    for (const auto vh : mesh.all_vertices())
        if (mesh.status(vh).deleted())
            return true;
    for (const auto fh : mesh.all_faces())
        if (mesh.status(fh).deleted())
            return true;
    return false;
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
    GeometryArrays geometry;
    GatherGeometry(in, *mesh, !in.textures.empty(), geometry);
    const std::vector<TextureEntry> textures = GatherTextures(in);
    const PackageManifest manifest = MakeManifest(in, *mesh, geometry, textures);
    Report(progress, eMeshProgress, 0.1f);

    ZipWriter zip(&file);
    const auto failed = [](const std::string& what) { return WriteFailure(eMeshWriteFailed, "cannot write " + what); };
    if (!zip.open() || !zip.addDeflated(kManifest, manifest.toJson()))
        throw failed(kManifest);
    uint64_t total = 0;
    for (const GeometryArrays::Array& array : geometry.arrays)
        total += array.bytes;
    uint64_t written = 0;
    for (const GeometryArrays::Array& array : geometry.arrays) {
        if (!zip.addStored(array.name, array.data, array.bytes, manifest.entries.at(array.name).crc))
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
