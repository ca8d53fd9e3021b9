/*
 * Keeps the GPU copies of model meshes and of render-node geometry, and brings them up to date
 * when a frame asks for them. A mesh is first turned into flat arrays, inline when small and on a
 * worker when big, and then copied into buffers in pieces over as many frames as the budget needs;
 * meanwhile the last upload is drawn. If vertices have only moved, the existing buffers are
 * patched instead. Entries are keyed by address and checked against a weak pointer and a version,
 * since an address can be reused. The calls taking GL functions need a current context that shares
 * the stored objects, and a regular sweep frees what is gone or no longer drawn.
 */
#include "render/GpuStore.h"

#include "YgsLog.h"
#include "controller/GraphicsSystem.h"
#include "model/ModelHolder.h"
#include "model/VertexNormals.h"
#include "render/DerivedGeometry.h"

#include <Mavix/Core/Dispatch.h>

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <limits>
#include <mutex>
#include <shared_mutex>

namespace Mavix::Graphics {

namespace {

using Hwx::Graphics::ARenderNode;

// A buffer being filled from the prepared arrays.
struct BufferPart {
    GLuint buffer = 0;
    // Points into a vector's own storage, so that vector must not be resized or freed until the
    // part is complete.
    const uint8_t* data = nullptr; // into the upload's prepared arrays
    size_t size = 0;
    // Bytes written so far; the next piece starts here.
    size_t copied = 0;
    // Set once the buffer has its storage, which is a step of its own before the first bytes.
    bool allocated = false;
};

// A big buffer is copied in pieces of this size, the clock read after each.
constexpr size_t kUploadPieceBytes = size_t(2) << 20;
// Entries not drawn for this many sweeps (about frames) are freed.
constexpr uint64_t kUnusedSweeps = 600;
// Textures declaring more pixels than this are refused before decoding.
constexpr int64_t kMaxDecodedPixels = int64_t(1) << 28;

// Index data goes through the array-buffer target too: the element-array
// binding belongs to whatever vertex array is bound, and uploading through it
// would unbind the indices of a vertex array drawn before.
template<class T>
GLuint ArrayBuffer(QOpenGLFunctions_3_3_Core& gl, const std::vector<T>& values)
{
    // No values, no buffer: 0 stands for an absent attribute throughout the store.
    if (values.empty())
        return 0;
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

void DeleteBuffer(QOpenGLFunctions_3_3_Core& gl, GLuint& buffer)
{
    if (buffer != 0)
        gl.glDeleteBuffers(1, &buffer);
    // Zeroed so that a second call on the same field does nothing.
    buffer = 0;
}

// Smallest x, y, z, then largest x, y, z: the points (0,1,2) and (3,-1,5) give 0,-1,2, 3,1,5. No
// points give an all-zero box.
void LocalBounds(const std::vector<float>& positions, float bounds[6])
{
    if (positions.empty()) {
        std::fill(bounds, bounds + 6, 0.0f);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        bounds[c] = std::numeric_limits<float>::max();
        // lowest() is the most negative float; min() would be the smallest positive one and wrong
        // for negative coordinates.
        bounds[3 + c] = std::numeric_limits<float>::lowest();
    }
    for (size_t i = 0; i + 2 < positions.size(); i += 3)
        for (size_t c = 0; c < 3; ++c) {
            bounds[c] = std::min(bounds[c], positions[i + c]);
            bounds[3 + c] = std::max(bounds[3 + c], positions[i + c]);
        }
}

GLenum PrimitiveOf(ARenderNode::Geometry::Primitive primitive)
{
    switch (primitive) {
    case ARenderNode::Geometry::Lines: return GL_LINES;
    case ARenderNode::Geometry::LineStrip: return GL_LINE_STRIP;
    case ARenderNode::Geometry::LineLoop: return GL_LINE_LOOP;
    case ARenderNode::Geometry::Points: return GL_POINTS;
    case ARenderNode::Geometry::Triangles: break;
    }
    // Triangles, and any value without a case of its own.
    return GL_TRIANGLES;
}

// A buffer for `values`, given its storage and filled from them later by parts.
template<class T>
GLuint LaterArrayBuffer(QOpenGLFunctions_3_3_Core& gl, const std::vector<T>& values, std::vector<BufferPart>& parts)
{
    if (values.empty())
        return 0;
    GLuint buffer = 0;
    gl.glGenBuffers(1, &buffer);
    // Only the name is made here; storage and bytes follow in continueUpload(), so `values` must
    // stay where it is until then.
    parts.push_back({buffer, reinterpret_cast<const uint8_t*>(values.data()), values.size() * sizeof(T), 0, false});
    return buffer;
}

std::vector<float> Flatten3(const std::vector<Hwx::vec3<float>>& values)
{
    std::vector<float> flat;
    flat.reserve(values.size() * 3);
    for (const auto& v : values) {
        flat.push_back(v.x);
        flat.push_back(v.y);
        flat.push_back(v.z);
    }
    return flat;
}

// Indexes each mesh vertex's seam copies, the drawn vertices past the first
// `meshVertices` (which are the mesh's own, in order).
void IndexSeamCopies(GpuMesh& mesh, size_t meshVertices)
{
    // A counting sort. With 3 mesh vertices and meshVertex 0,1,2,1,1,0 the copies are 3, 4 and 5;
    // the counts add up to seamStart 0,1,3,3 and seamCopies becomes 5,3,4. The copies of vertex v
    // lie from seamStart[v] up to, but not including, seamStart[v + 1]: 3 and 4 for vertex 1, none
    // for vertex 2.
    mesh.seamStart.assign(meshVertices + 1, 0);
    for (size_t i = meshVertices; i < mesh.meshVertex.size(); ++i)
        ++mesh.seamStart[mesh.meshVertex[i] + 1];
    for (size_t v = 0; v < meshVertices; ++v)
        mesh.seamStart[v + 1] += mesh.seamStart[v];
    mesh.seamCopies.assign(mesh.seamStart.back(), 0);
    // Where the next copy of each vertex goes; a separate array, because seamStart has to keep the
    // beginnings.
    std::vector<uint32_t> next(mesh.seamStart.begin(), mesh.seamStart.end() - 1);
    for (size_t i = meshVertices; i < mesh.meshVertex.size(); ++i)
        mesh.seamCopies[next[mesh.meshVertex[i]]++] = uint32_t(i);
}

// Writes `values` (stride floats a drawn vertex, in the order of `drawn`) over runs of consecutive drawn vertices.
void WriteRuns(QOpenGLFunctions_3_3_Core& gl, GLuint buffer, const std::vector<std::pair<uint32_t, uint32_t>>& runs,
               const std::vector<float>& values, size_t stride)
{
    gl.glBindBuffer(GL_ARRAY_BUFFER, buffer);
    size_t at = 0;
    // With stride 3 the run (10, 2) writes 24 bytes at byte 120. The values lie packed one run
    // after the other, while the buffer has gaps between them.
    for (const auto& [first, count] : runs) {
        gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(size_t(first) * stride * sizeof(float)),
                           GLsizeiptr(size_t(count) * stride * sizeof(float)), values.data() + at);
        at += size_t(count) * stride;
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
}

} // namespace

// What drawing a mesh version needs besides the GL calls; made without a context.
struct GpuStore::Prepared {
    // Read under the same lock as the mesh, so it names exactly the data in the arrays.
    uint64_t version = 0;
    bool ok = false; // false: the mesh does not fit the buffers (logged)
    MeshArrays arrays;
    std::vector<uint32_t> indices;
    std::vector<TextureRange> ranges;
    // One per texture of the model, a null image where decoding failed; empty when the mesh has no
    // texture coordinates.
    std::vector<QImage> images;
};

// A mesh whose buffers are being filled over frames. `mesh` owns the buffers
// and textures until it is complete.
struct GpuStore::Upload {
    std::weak_ptr<ModelHolder> holder;
    // Has to live as long as bytes are being copied: the parts point into its arrays.
    std::unique_ptr<Prepared> prepared;
    GpuMesh mesh;
    std::vector<BufferPart> parts;
    size_t next = 0; // the first part not yet complete
    // The sweep clock when a frame last asked for this mesh; an abandoned upload is freed by its
    // age.
    uint64_t lastUse = 0;
};

// A preparation on a worker; the GUI thread takes the result once done.
struct GpuStore::Preparation {
    std::weak_ptr<ModelHolder> holder;
    uint64_t version = 0;
    // Guards `done` and `result`; the holder and version are set before the job is queued and not
    // changed after.
    std::mutex mutex;
    bool done = false;
    std::unique_ptr<Prepared> result;
};

namespace {

// Null, without waiting, when `wait` is off and a writer holds the mesh: the
// GUI thread only tries the lock (the frame then shows the last upload).
std::unique_ptr<GpuStore::Prepared> Prepare(const ModelHolder& holder, int textureLimit, bool wait)
{
    auto prepared = std::make_unique<GpuStore::Prepared>();
    {
        std::shared_lock<std::shared_mutex> lock(holder.mutex, std::defer_lock);
        if (wait)
            lock.lock();
        else if (!lock.try_lock())
            return nullptr;
        prepared->version = holder.version.load();
        if (!BuildMeshArrays(*holder.data, prepared->arrays)) {
            YgsLog(Core::eLogError, L"renderer: the mesh does not fit the vertex buffers, or is not triangular");
            // Returned with ok still false, which callers tell apart from null: the mesh was read
            // but cannot be drawn, whereas null means it could not be read now.
            return prepared;
        }
        if (!prepared->arrays.uvs.empty())
            for (const IO::Texture& texture : holder.data->textures)
                prepared->images.push_back(DecodeTexture(texture, textureLimit));
    }
    // Outside the lock, since it works on the prepared arrays alone and a writer need not wait for
    // it.
    GroupFacesByTexture(prepared->arrays, {}, prepared->indices, prepared->ranges);
    prepared->ok = true;
    return prepared;
}

// False, without waiting, while a writer holds the mesh.
bool TryFaceCount(const ModelHolder& holder, size_t& faces)
{
    std::shared_lock<std::shared_mutex> lock(holder.mutex, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    faces = holder.data->mesh.n_faces();
    return true;
}

} // namespace

GpuStore& GpuStore::instance()
{
    static GpuStore store;
    return store;
}

int TextureSizeLimit(QOpenGLFunctions_3_3_Core& gl)
{
    GLint maximum = 0;
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
    // 2048 stands in when the driver reports no limit. The user's setting can only lower the
    // result: a driver limit of 16384 with a setting of 4096 gives 4096.
    int limit = maximum > 0 ? int(maximum) : 2048;
    const GraphicsSettings::Values settings = GraphicsSystem::instance().graphicsSettings().values();
    if (settings.fixedMaxTextureSize && settings.maxTextureSize > 0)
        limit = std::min(limit, settings.maxTextureSize);
    return limit;
}

// A null image when the texture cannot be decoded. Makes no GL calls, so that workers can run it.
// A `limit` of 0 or less means no scaling.
QImage DecodeTexture(const IO::Texture& texture, int limit)
{
    QImage image = texture.decoded;
    if (image.isNull()) {
        QByteArray bytes = texture.encoded;
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        // The declared size is checked before any pixels are decoded, in 64 bits so that the
        // product cannot overflow: 16384 x 16384 is exactly the limit and passes, 20000 x 20000 is
        // refused.
        const QSize declared = reader.size();
        if (!declared.isValid() || int64_t(declared.width()) * declared.height() > kMaxDecodedPixels)
            return {};
        image = reader.read();
        if (image.isNull())
            return {};
    }
    // Keeps the proportions: with a limit of 4096 an image of 8192 x 2048 becomes 4096 x 1024.
    if (limit > 0 && (image.width() > limit || image.height() > limit))
        image = image.scaled(limit, limit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.convertToFormat(QImage::Format_RGBA8888);
}

GLuint UploadTexture(const QImage& rgba, QOpenGLFunctions_3_3_Core& gl, bool repeat)
{
    // The upload below reads 4 bytes a pixel, so any other format gives 0, no texture.
    if (rgba.isNull() || rgba.format() != QImage::Format_RGBA8888)
        return 0;
    GLuint texture = 0;
    gl.glGenTextures(1, &texture);
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4); // RGBA rows are always 4-byte aligned
    // Counted in pixels, so that padding at the end of an image row is skipped.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba.bytesPerLine() / 4);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba.width(), rgba.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba.constBits());
    // Unpack settings belong to the context; left set, this would skew the next texture upload.
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.glGenerateMipmap(GL_TEXTURE_2D);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// Returns the mesh to draw, or null for nothing. Tried in turn: the current upload, patching moved
// vertices, carrying on a started upload, preparing the mesh here, and a worker's result. With
// `wait` it blocks until the current version is uploaded; without it the last upload may come
// back, with *deferred set. The pointer holds until the entry is freed, so not beyond the next
// sweep.
const GpuMesh* GpuStore::meshFor(const std::shared_ptr<ModelHolder>& holder, QOpenGLFunctions_3_3_Core& gl, bool wait,
                                 bool* deferred, const QDeadlineTimer& copyEnd)
{
    const QDeadlineTimer noEnd(QDeadlineTimer::Forever);
    // A waiting frame has no end. Otherwise the caller's deadline counts, which several meshes of
    // one frame can share, and without one each call gets kUploadMsPerFrame.
    const QDeadlineTimer frameEnd = wait                  ? noEnd
                                    : copyEnd.isForever() ? QDeadlineTimer(kUploadMsPerFrame, Qt::PreciseTimer)
                                                          : copyEnd;
    const size_t budget = wait ? std::numeric_limits<size_t>::max() : m_uploadBytesPerFrame;
    if (!holder)
        return nullptr;
    auto found = m_meshes.find(holder.get());
    if (found != m_meshes.end() && found->second.holder.lock() != holder) {
        // A new holder at the address of a freed one.
        freeMesh(found->second, gl);
        m_meshes.erase(found);
        found = m_meshes.end();
    }
    const uint64_t version = holder->version.load();
    if (found != m_meshes.end() && found->second.version == version) {
        found->second.lastUse = m_clock;
        return &found->second;
    }
    // Patching is left alone while a full upload is under way. When it works, any preparation for
    // this holder has become pointless.
    if (found != m_meshes.end() && m_uploading.count(holder.get()) == 0
        && refreshMoved(found->second, *holder, version, wait, gl)) {
        m_preparing.erase(holder.get());
        found->second.lastUse = m_clock;
        return &found->second;
    }
    GpuMesh fresh;
    bool uploaded = false;
    // Carrying on needs no lock on the mesh: the bytes come from the prepared arrays, so a writer
    // does not hold it up.
    if (Upload* inProgress = uploadInProgress(holder, version, gl)) {
        // A waiting frame copies the rest now; an interactive one its share.
        inProgress->lastUse = m_clock;
        if (!continueUpload(*inProgress, budget, frameEnd, gl)) {
            ++m_uploadSteps;
            AnnounceDerivedGeometryReady(); // the next frame copies on
            return lastUpload(found, deferred);
        }
        // On success the buffers have moved into `fresh`, on failure they are freed; either way
        // the upload owns nothing more and can be erased.
        uploaded = finishUpload(*inProgress, fresh, gl);
        m_uploading.erase(holder.get());
    } else if (size_t faces = 0; !wait && !TryFaceCount(*holder, faces)) {
        // The GUI thread only tries a mesh's lock: an interactive frame never waits for a writer.
        return meshBeingWritten(found, deferred);
    } else if (wait || faces <= kFacesPreparedInline) {
        // The mesh is prepared here and now, so a worker's result is not needed. A job still
        // running keeps its own reference to the preparation.
        m_preparing.erase(holder.get());
        std::unique_ptr<Prepared> prepared = Prepare(*holder, TextureSizeLimit(gl), wait);
        if (!prepared)
            return meshBeingWritten(found, deferred);
        uploaded = upload(fresh, std::move(prepared), gl);
    } else {
        std::unique_ptr<Prepared> prepared = takePrepared(holder, gl);
        if (!prepared)
            return lastUpload(found, deferred); // still on the worker
        std::unique_ptr<Upload> started = beginUpload(std::move(prepared), gl);
        // Small enough buffers are complete within this first share and are never stored as an
        // upload in progress.
        if (started && !continueUpload(*started, budget, frameEnd, gl)) {
            started->holder = holder;
            started->lastUse = m_clock;
            ++m_uploadSteps;
            m_uploading[holder.get()] = std::move(started);
            AnnounceDerivedGeometryReady();
            return lastUpload(found, deferred);
        }
        uploaded = started && finishUpload(*started, fresh, gl);
    }
    // The new version cannot be drawn, so the old upload goes as well rather than standing for a
    // mesh it no longer matches.
    if (!uploaded) {
        if (found != m_meshes.end()) {
            freeMesh(found->second, gl);
            m_meshes.erase(found);
        }
        return nullptr;
    }
    fresh.holder = holder;
    fresh.lastUse = m_clock;
    // For a new holder this makes an empty slot, on which freeMesh() does nothing; otherwise the
    // old buffers, occlusion included, are freed before being overwritten.
    GpuMesh& slot = m_meshes[holder.get()];
    freeMesh(slot, gl);
    slot = std::move(fresh);
    return &slot;
}

// Overwrites just the moved vertices in the buffers of an earlier version. False means that
// nothing was changed and a full upload is needed, or that a writer holds the mesh.
bool GpuStore::refreshMoved(GpuMesh& mesh, const ModelHolder& holder, uint64_t version, bool wait,
                            QOpenGLFunctions_3_3_Core& gl)
{
    std::shared_lock<std::shared_mutex> lock(holder.mutex, std::defer_lock);
    if (wait)
        lock.lock();
    else if (!lock.try_lock())
        return false;
    const MovedVertices& moved = holder.moved;
    const IO::QvmTriMesh& source = holder.data->mesh;
    const size_t meshVertices = source.n_vertices();
    // The record of moves must lead from exactly the uploaded version to the wanted one: with
    // buffers at 7, a record from 7 to 8 will do, but one from 8 to 9 lacks the moves before it.
    // Equal face and vertex counts guard the buffer sizes and the indexing below.
    if (moved.fromVersion != mesh.version || moved.toVersion != version || holder.version.load() != version
        || mesh.positions == 0 || mesh.normals == 0 || mesh.faceCount() != source.n_faces()
        || mesh.meshVertex.size() < meshVertices || mesh.vertexCount != mesh.meshVertex.size())
        return false;
    // Looking at the last entry covers all of them because the list is in ascending order.
    if (!moved.vertices.empty() && moved.vertices.back() >= meshVertices)
        return false;
    // Built at the first refresh and reused by later ones; a full upload starts without it.
    if (mesh.seamStart.size() != meshVertices + 1)
        IndexSeamCopies(mesh, meshVertices);

    // Each moved vertex with its seam copies, in drawn order, with what it draws with now.
    std::vector<std::pair<uint32_t, uint32_t>> drawn; // drawn vertex, mesh vertex
    drawn.reserve(moved.vertices.size());
    for (uint32_t v : moved.vertices) {
        drawn.emplace_back(v, v);
        for (uint32_t k = mesh.seamStart[v]; k < mesh.seamStart[v + 1]; ++k)
            drawn.emplace_back(mesh.seamCopies[k], v);
    }
    // Sorted by drawn vertex, so that neighbours in the buffer merge into one run and need one GL
    // call.
    std::sort(drawn.begin(), drawn.end());
    std::vector<float> positions, normals;
    positions.reserve(drawn.size() * 3);
    normals.reserve(drawn.size() * 3);
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const auto& [index, vertex] : drawn) {
        const IO::QvmTriMesh::VertexHandle handle{int(vertex)};
        const OpenMesh::Vec3f p = source.point(handle);
        // The same choice of normals as the upload was made with; otherwise patched vertices would
        // be shaded unlike those around them.
        const OpenMesh::Vec3f n =
            mesh.hasMeshNormals ? source.normal(handle) : AreaWeightedVertexNormal(source, handle);
        for (int c = 0; c < 3; ++c) {
            positions.push_back(p[c]);
            normals.push_back(n[c]);
            // The box only grows: after a vertex moves inwards it may be larger than the mesh, but
            // it still encloses it.
            mesh.localBounds[c] = std::min(mesh.localBounds[c], p[c]);
            mesh.localBounds[3 + c] = std::max(mesh.localBounds[3 + c], p[c]);
        }
        // Drawn vertices 4, 5, 6 and 9 become the runs (4, 3) and (9, 1).
        if (!runs.empty() && runs.back().first + runs.back().second == index)
            ++runs.back().second;
        else
            runs.emplace_back(index, 1);
    }
    // All that is needed has been copied out, so a writer does not wait for the GL calls.
    lock.unlock();
    WriteRuns(gl, mesh.positions, runs, positions, 3);
    WriteRuns(gl, mesh.normals, runs, normals, 3);
    // The serial stays, since these are the same buffers with the same faces. The occlusion keeps
    // its own version and so still names the older mesh.
    mesh.version = version;
    m_lastRefreshedRuns = std::move(runs);
    ++m_vertexRefreshes;
    return true;
}

const GpuMesh* GpuStore::meshBeingWritten(std::unordered_map<const ModelHolder*, GpuMesh>::iterator found,
                                          bool* deferred)
{
    ++m_lockMisses;
    AnnounceDerivedGeometryReady(); // one more frame tries again
    return lastUpload(found, deferred);
}

// Sets *deferred but does not clear it, so the caller starts it at false and can collect the
// answer over several meshes.
const GpuMesh* GpuStore::lastUpload(std::unordered_map<const ModelHolder*, GpuMesh>::iterator found, bool* deferred)
{
    // The current mesh is not ready: the last upload, or nothing, meanwhile.
    if (deferred)
        *deferred = true;
    if (found == m_meshes.end())
        return nullptr;
    found->second.lastUse = m_clock;
    return &found->second;
}

// Only an upload of this very holder and version is carried on; any other found at the address is
// dropped, since its bytes belong to an outdated mesh.
GpuStore::Upload* GpuStore::uploadInProgress(const std::shared_ptr<ModelHolder>& holder, uint64_t version,
                                             QOpenGLFunctions_3_3_Core& gl)
{
    const auto found = m_uploading.find(holder.get());
    if (found == m_uploading.end())
        return nullptr;
    if (found->second->holder.lock() == holder && found->second->prepared->version == version)
        return found->second.get();
    dropUpload(holder.get(), gl); // of an edited mesh, or of a freed holder at this address
    return nullptr;
}

void GpuStore::dropUpload(const ModelHolder* holder, QOpenGLFunctions_3_3_Core& gl)
{
    const auto found = m_uploading.find(holder);
    if (found == m_uploading.end())
        return;
    // The GL objects go before the entry, which holds the only record of their names.
    freeMesh(found->second->mesh, gl);
    m_uploading.erase(found);
}

// Null while the worker is busy. The first call for a version queues the work, and later calls
// look whether it is done.
std::unique_ptr<GpuStore::Prepared> GpuStore::takePrepared(const std::shared_ptr<ModelHolder>& holder,
                                                           QOpenGLFunctions_3_3_Core& gl)
{
    const uint64_t version = holder->version.load();
    // Inserts an empty slot for a new holder. It has to be filled or erased before returning,
    // because sweep() follows each stored pointer without a check.
    std::shared_ptr<Preparation>& slot = m_preparing[holder.get()];
    if (!slot || slot->version != version || slot->holder.lock() != holder) {
        auto preparation = std::make_shared<Preparation>();
        preparation->holder = holder;
        preparation->version = version;
        const std::weak_ptr<ModelHolder> weak = holder;
        // Asked here because the query needs a current context, which the worker does not have.
        const int limit = TextureSizeLimit(gl);
        const bool queued = Core::dispatchAsync(
            [preparation, weak, limit] {
                std::unique_ptr<Prepared> result;
                // The model is held just while it is being read, so a job still queued does not
                // keep a closed model alive. If the version has changed, the result stays null,
                // and the next call sees the mismatch and queues again.
                if (const std::shared_ptr<ModelHolder> alive = weak.lock())
                    if (alive->version.load() == preparation->version)
                        result = Prepare(*alive, limit, true); // a worker may wait
                {
                    std::lock_guard<std::mutex> lock(preparation->mutex);
                    preparation->result = std::move(result);
                    preparation->done = true;
                }
                AnnounceDerivedGeometryReady();
            },
            Core::eQoSUserInitiated);
        if (!queued) {
            // Erasing also ends `slot`, which refers into the map; it must not be used from here
            // on.
            m_preparing.erase(holder.get());
            // No workers any more: here, as small meshes are, and as they without waiting.
            std::unique_ptr<Prepared> prepared = Prepare(*holder, limit, false);
            if (!prepared) {
                ++m_lockMisses;
                AnnounceDerivedGeometryReady();
            }
            return prepared;
        }
        // Stored only once the job is queued. The job may already have finished by now, but its
        // result is first looked at by the next call.
        slot = std::move(preparation);
        return nullptr;
    }
    std::unique_ptr<Prepared> result;
    {
        std::lock_guard<std::mutex> lock(slot->mutex);
        if (!slot->done)
            return nullptr;
        result = std::move(slot->result);
    }
    // A failed preparation stays, so that the version is not prepared again every frame.
    if (result && result->ok)
        m_preparing.erase(holder.get());
    return result;
}

// All steps in one go, with no byte budget and no deadline.
bool GpuStore::upload(GpuMesh& mesh, std::unique_ptr<Prepared> prepared, QOpenGLFunctions_3_3_Core& gl)
{
    std::unique_ptr<Upload> started = beginUpload(std::move(prepared), gl);
    return started
           && continueUpload(*started, std::numeric_limits<size_t>::max(), QDeadlineTimer(QDeadlineTimer::Forever), gl)
           && finishUpload(*started, mesh, gl);
}

// Makes the buffer names and records what has to be copied; the vertex and index bytes follow in
// continueUpload(). Textures are not split up: they are uploaded whole here, outside the budget.
std::unique_ptr<GpuStore::Upload> GpuStore::beginUpload(std::unique_ptr<Prepared> prepared,
                                                        QOpenGLFunctions_3_3_Core& gl)
{
    if (!prepared || !prepared->ok)
        return nullptr;
    auto started = std::make_unique<Upload>();
    GpuMesh& mesh = started->mesh;
    MeshArrays& arrays = prepared->arrays;
    mesh.version = prepared->version;
    mesh.ranges = std::move(prepared->ranges);
    // A new number for each upload, so that a reused address or GL name is not taken for the
    // earlier mesh.
    mesh.serial = m_nextSerial++;
    mesh.vertexCount = uint32_t(arrays.vertexCount());
    mesh.hasMeshNormals = arrays.hasMeshNormals;
    mesh.hasColors = !arrays.colors.empty();
    mesh.hasUVs = !arrays.uvs.empty();
    LocalBounds(arrays.positions, mesh.localBounds);
    mesh.positions = LaterArrayBuffer(gl, arrays.positions, started->parts);
    mesh.normals = LaterArrayBuffer(gl, arrays.normals, started->parts);
    mesh.colors = LaterArrayBuffer(gl, arrays.colors, started->parts);
    mesh.uvs = LaterArrayBuffer(gl, arrays.uvs, started->parts);
    mesh.indices = LaterArrayBuffer(gl, prepared->indices, started->parts);
    for (size_t i = 0; i < prepared->images.size(); ++i) {
        const GLuint texture = UploadTexture(prepared->images[i], gl, true);
        if (texture == 0)
            YgsLog(Core::eLogWarning,
                   L"renderer: texture " + std::to_wstring(i) + L" does not decode; drawn untextured");
        // Pushed even when 0, so that the positions keep matching the model's texture numbers.
        mesh.textures.push_back(texture);
    }
    // GL has its own copy of the pixels now; the rest of the upload does not need them.
    prepared->images.clear();
    // Moves the pointer alone; the arrays stay in place, and with them the addresses kept in the
    // parts.
    started->prepared = std::move(prepared);
    return started;
}

// True once every part is complete. Gives each buffer its storage first and then fills it piece by
// piece, until the byte budget or the time is used up.
bool GpuStore::continueUpload(Upload& upload, size_t budget, const QDeadlineTimer& copyEnd,
                              QOpenGLFunctions_3_3_Core& gl)
{
    // The deadline is looked at only after one step, so a call whose time is already over still
    // gets something done and the upload cannot stall.
    bool worked = false;
    while (upload.next < upload.parts.size() && budget > 0) {
        // Storage is not free either: making it counts as a piece.
        if (worked && copyEnd.hasExpired())
            break;
        BufferPart& part = upload.parts[upload.next];
        gl.glBindBuffer(GL_ARRAY_BUFFER, part.buffer);
        if (!part.allocated) {
            gl.glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(part.size), nullptr, GL_STATIC_DRAW);
            part.allocated = true;
        } else {
            // A buffer of 5 MiB goes as 2, 2 and 1 MiB; with a budget of 3 MiB it stops after 2
            // and 1, and the next call goes on at byte 3 MiB.
            const size_t size = std::min({budget, kUploadPieceBytes, part.size - part.copied});
            gl.glBufferSubData(GL_ARRAY_BUFFER, GLintptr(part.copied), GLsizeiptr(size), part.data + part.copied);
            part.copied += size;
            budget -= size;
        }
        gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
        worked = true;
        if (part.copied == part.size)
            ++upload.next;
    }
    return upload.next == upload.parts.size();
}

// Hands the finished buffers to `mesh`, together with the arrays that are still needed on the CPU
// side, such as meshVertex for refreshes and occlusion.
bool GpuStore::finishUpload(Upload& upload, GpuMesh& mesh, QOpenGLFunctions_3_3_Core& gl)
{
    MeshArrays& arrays = upload.prepared->arrays;
    mesh = std::move(upload.mesh);
    upload.mesh = GpuMesh(); // its buffers are the mesh's now
    mesh.faceCorners = std::move(arrays.faceCorners);
    mesh.faceTexture = std::move(arrays.faceTexture);
    mesh.meshVertex = std::move(arrays.meshVertex);
    // The parts' data pointers end here, so nothing may be copied for this upload any more.
    upload.prepared.reset();
    // Running out of memory shows up as a GL error rather than in a return value, so it is asked
    // for after the last copy.
    if (gl.glGetError() == GL_OUT_OF_MEMORY) {
        YgsLog(Core::eLogError, L"renderer: out of video memory uploading a mesh");
        freeMesh(mesh, gl);
        return false;
    }
    return true;
}

void GpuStore::setOcclusion(const GpuMesh& mesh, const std::vector<float>& perMeshVertex, uint64_t version,
                            QOpenGLFunctions_3_3_Core& gl)
{
    // The caller's mesh is const, so the entry that may be changed is found again by its serial; a
    // mesh that is no longer stored is ignored.
    auto found = std::find_if(m_meshes.begin(), m_meshes.end(),
                              [&mesh](const auto& entry) { return entry.second.serial == mesh.serial; });
    // Values computed for another version are dropped, as its vertices lay elsewhere.
    if (found == m_meshes.end() || found->second.version != version)
        return;
    GpuMesh& target = found->second;
    // Spread from mesh vertices to drawn ones, so seam copies get the value of their original:
    // meshVertex 0,1,0 with values 0.2, 0.9 gives 0.2, 0.9, 0.2. A vertex without a value keeps 1.
    std::vector<float> values(target.meshVertex.size(), 1.0f);
    for (size_t i = 0; i < values.size(); ++i)
        if (target.meshVertex[i] < perMeshVertex.size())
            values[i] = perMeshVertex[target.meshVertex[i]];
    DeleteBuffer(gl, target.occlusion);
    target.occlusion = ArrayBuffer(gl, values);
    target.occlusionVersion = version;
}

// Null when there is nothing to draw. Uploads at once, without a budget, whenever the geometry
// object or the node's version differs from the stored one.
const GpuNode* GpuStore::nodeFor(const ARenderNode& node, QOpenGLFunctions_3_3_Core& gl)
{
    const std::shared_ptr<const ARenderNode::Geometry> geometry = node.geometry();
    auto found = m_nodes.find(&node);
    if (found != m_nodes.end() && found->second.geometry.lock() == geometry
        && found->second.version == node.version()) {
        found->second.lastUse = m_clock;
        // A node with a count of 0 is kept as well, so that unusable geometry is not examined
        // again every frame.
        return found->second.count > 0 ? &found->second : nullptr;
    }
    GpuNode fresh;
    fresh.serial = m_nextSerial++;
    fresh.geometry = geometry;
    fresh.version = node.version();
    fresh.lastUse = m_clock;
    const size_t vertices = geometry ? geometry->positions.size() : 0;
    // The draw count is 32 bits wide; more vertices than that are treated as nothing to draw.
    if (vertices > 0 && vertices <= std::numeric_limits<uint32_t>::max()) {
        fresh.primitive = PrimitiveOf(geometry->primitive);
        fresh.positions = ArrayBuffer(gl, Flatten3(geometry->positions));
        // Optional attributes count only with exactly one value per vertex; a shorter array would
        // be read past its end when drawing.
        if (geometry->normals.size() == vertices) {
            fresh.normals = ArrayBuffer(gl, Flatten3(geometry->normals));
            fresh.hasNormals = true;
        }
        if (geometry->colors.size() == vertices) {
            std::vector<float> flat;
            flat.reserve(vertices * 4);
            for (const auto& c : geometry->colors)
                flat.insert(flat.end(), {c.x, c.y, c.z, c.w});
            fresh.colors = ArrayBuffer(gl, flat);
            fresh.hasColors = true;
        }
        if (geometry->uvs.size() == vertices) {
            std::vector<float> flat;
            flat.reserve(vertices * 2);
            for (const auto& uv : geometry->uvs)
                flat.insert(flat.end(), {uv.x, uv.y});
            fresh.uvs = ArrayBuffer(gl, flat);
            fresh.hasUVs = true;
        }
        // Indices past the vertices would read outside the buffers.
        const bool indicesValid = std::all_of(geometry->indices.begin(), geometry->indices.end(),
                                              [vertices](uint32_t i) { return i < vertices; });
        if (!geometry->indices.empty() && indicesValid) {
            fresh.indices = ArrayBuffer(gl, geometry->indices);
            fresh.indexed = true;
            fresh.count = uint32_t(geometry->indices.size());
        } else if (geometry->indices.empty()) {
            // Without indices the vertices are drawn in order. With invalid ones neither branch
            // applies, the count stays 0 and the node is not drawn.
            fresh.count = uint32_t(vertices);
        }
        const int64_t w = geometry->textureWidth, h = geometry->textureHeight;
        // The pixel array must hold all w * h * 4 bytes, worked out in 64 bits: 2 x 2 pixels need
        // 16.
        if (fresh.hasUVs && geometry->rgba && w > 0 && h > 0 && int64_t(geometry->rgba->size()) >= w * h * 4) {
            // This constructor wraps the pixels without copying them; `geometry` keeps them alive
            // until the upload below is over.
            const QImage image(geometry->rgba->data(), int(w), int(h), int(w * 4), QImage::Format_RGBA8888);
            fresh.texture = UploadTexture(image, gl, false);
        }
    }
    GpuNode& slot = m_nodes[&node];
    // Frees the buffers of the geometry the node had before; an empty slot has none.
    freeNode(slot, gl);
    slot = std::move(fresh);
    return slot.count > 0 ? &slot : nullptr;
}

// Advances the clock that ages are measured by, then frees entries whose model or geometry is gone
// or that have not been asked for lately.
void GpuStore::sweep(QOpenGLFunctions_3_3_Core& gl)
{
    ++m_clock;
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        // An entry last used at clock 100 survives up to 700 and is freed at 701.
        if (it->second.holder.expired() || m_clock - it->second.lastUse > kUnusedSweeps) {
            freeMesh(it->second, gl);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_preparing.begin(); it != m_preparing.end();) {
        // Preparations hold no GL objects and have no age limit. A running job keeps its own
        // reference, so erasing the entry does not pull the result from under it.
        if (it->second->holder.expired())
            it = m_preparing.erase(it);
        else
            ++it;
    }
    for (auto it = m_uploading.begin(); it != m_uploading.end();) {
        if (it->second->holder.expired() || m_clock - it->second->lastUse > kUnusedSweeps) {
            freeMesh(it->second->mesh, gl);
            it = m_uploading.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_nodes.begin(); it != m_nodes.end();) {
        if (it->second.geometry.expired() || m_clock - it->second.lastUse > kUnusedSweeps) {
            freeNode(it->second, gl);
            it = m_nodes.erase(it);
        } else {
            ++it;
        }
    }
}

// Deletes every stored GL object and forgets the entries. The serial counter carries on, so that
// serials handed out earlier do not come back with other contents.
void GpuStore::releaseAll(QOpenGLFunctions_3_3_Core& gl)
{
    for (auto& entry : m_meshes)
        freeMesh(entry.second, gl);
    for (auto& entry : m_uploading)
        freeMesh(entry.second->mesh, gl);
    for (auto& entry : m_nodes)
        freeNode(entry.second, gl);
    m_uploading.clear();
    m_meshes.clear();
    m_nodes.clear();
    m_preparing.clear();
}

// Lets a holder of a serial find out whether its mesh or node is still stored. Uploads in progress
// are not looked at, as their buffers are not drawn yet.
bool GpuStore::isLive(uint64_t serial) const
{
    for (const auto& entry : m_meshes)
        if (entry.second.serial == serial)
            return true;
    for (const auto& entry : m_nodes)
        if (entry.second.serial == serial)
            return true;
    return false;
}

// Deletes the GL objects but keeps the entry's other data. The names are cleared as they go, so
// freeing an already freed or empty mesh does nothing.
void GpuStore::freeMesh(GpuMesh& mesh, QOpenGLFunctions_3_3_Core& gl)
{
    for (GLuint* buffer : {&mesh.positions, &mesh.normals, &mesh.colors, &mesh.uvs, &mesh.indices, &mesh.occlusion})
        DeleteBuffer(gl, *buffer);
    for (GLuint& texture : mesh.textures)
        if (texture != 0)
            gl.glDeleteTextures(1, &texture);
    mesh.textures.clear();
}

void GpuStore::freeNode(GpuNode& node, QOpenGLFunctions_3_3_Core& gl)
{
    for (GLuint* buffer : {&node.positions, &node.normals, &node.colors, &node.uvs, &node.indices})
        DeleteBuffer(gl, *buffer);
    // Textures have no helper like the one for buffers, so the name is checked and zeroed here.
    if (node.texture != 0)
        gl.glDeleteTextures(1, &node.texture);
    node.texture = 0;
}

} // namespace Mavix::Graphics
