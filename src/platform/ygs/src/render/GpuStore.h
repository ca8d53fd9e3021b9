#pragma once

#include "render/MeshArrays.h"

#include <Hwx/Graphics/ARenderNode.h>

#include <QDeadlineTimer>

#include <QOpenGLFunctions_3_3_Core>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Mavix::Graphics {

class ModelHolder;

// Meshes with more faces than this are prepared for drawing off the GUI thread.
constexpr size_t kFacesPreparedInline = 200000;
// How long an interactive frame without a deadline of its own copies into the
// buffers of a big mesh: the rest follows in the next frames, so that no frame
// stalls on the whole copy.
constexpr int kUploadMsPerFrame = 20;

// A model's mesh on the GPU, uploaded for one mesh version. Buffers and
// textures belong to the share group; vertex arrays are per context and are
// made by each renderer, keyed by `serial`.
struct GpuMesh {
    uint64_t serial = 0; // unique per upload
    std::weak_ptr<ModelHolder> holder;
    uint64_t version = 0;
    GLuint positions = 0, normals = 0, colors = 0, uvs = 0, indices = 0, occlusion = 0;
    uint32_t vertexCount = 0;
    std::vector<TextureRange> ranges; // of `indices`, all faces
    std::vector<GLuint> textures;     // per texture of the model; 0 where it could not be made
    bool hasMeshNormals = false;
    bool hasColors = false;
    bool hasUVs = false;
    // Face-order corners and textures, to build highlight and isolation index
    // buffers without the mesh; and each drawn vertex's mesh vertex.
    std::vector<uint32_t> faceCorners;
    std::vector<int32_t> faceTexture;
    std::vector<uint32_t> meshVertex;
    // Per mesh vertex its seam copies (drawn vertices past the mesh's own),
    // as ranges of `seamCopies`; made when moved vertices are first refreshed.
    std::vector<uint32_t> seamStart, seamCopies;
    uint64_t occlusionVersion = 0;             // mesh version of the values in `occlusion`; 0: none
    float localBounds[6] = {0, 0, 0, 0, 0, 0}; // min xyz, max xyz
    uint64_t lastUse = 0;

    size_t faceCount() const { return faceTexture.size(); }
    bool hasTexture(int32_t index) const
    {
        return index >= 0 && size_t(index) < textures.size() && textures[size_t(index)] != 0;
    }
};

// A render node's geometry on the GPU, uploaded for one node version.
struct GpuNode {
    uint64_t serial = 0;
    std::weak_ptr<const Hwx::Graphics::ARenderNode::Geometry> geometry;
    uint64_t version = 0;
    GLuint positions = 0, normals = 0, colors = 0, uvs = 0, indices = 0, texture = 0;
    GLenum primitive = GL_TRIANGLES;
    uint32_t count = 0; // indices when indexed, else vertices
    bool indexed = false;
    bool hasNormals = false, hasColors = false, hasUVs = false;
    uint64_t lastUse = 0;
};

// The GPU copies of models and nodes, shared by every renderer of the share
// group. GUI thread only, with a context of the group current.
class GpuStore {
public:
    static GpuStore& instance();

    // The current upload of the holder's mesh, uploading when the version
    // changed; null when the mesh cannot be drawn (logged). The arrays of a
    // mesh above kFacesPreparedInline are built on a worker: without `wait`
    // this returns the last upload (or null) until they are ready, and the
    // ready handler of the derived geometry asks for the next frame; `deferred`
    // is then set, as what is returned is not the current mesh. Once ready,
    // the buffers are filled over frames, each copying until `copyEnd` (for
    // none, kUploadMsPerFrame) and at least a piece, and the mesh is drawn
    // only when complete; a waiting frame completes it at once. Without
    // `wait` the mesh's lock is only tried: while a writer holds it, this is
    // the last upload too, `deferred` is set and the next frame is asked for.
    const GpuMesh* meshFor(const std::shared_ptr<ModelHolder>& holder, QOpenGLFunctions_3_3_Core& gl, bool wait = true,
                           bool* deferred = nullptr,
                           const QDeadlineTimer& copyEnd = QDeadlineTimer(QDeadlineTimer::Forever));
    // Per-vertex occlusion (one value per mesh vertex) for the given mesh version.
    void setOcclusion(const GpuMesh& mesh, const std::vector<float>& perMeshVertex, uint64_t version,
                      QOpenGLFunctions_3_3_Core& gl);
    // Null for a node without drawable geometry.
    const GpuNode* nodeFor(const Hwx::Graphics::ARenderNode& node, QOpenGLFunctions_3_3_Core& gl);

    // Frees what belongs to gone models and nodes, or was not used for a while.
    void sweep(QOpenGLFunctions_3_3_Core& gl);
    void releaseAll(QOpenGLFunctions_3_3_Core& gl);
    bool isLive(uint64_t serial) const;
    // Counts the parts of big meshes copied while incomplete: a frame that
    // moved it on wants the next frame soon, to copy on.
    uint64_t uploadSteps() const { return m_uploadSteps; }
    // Counts the meshes brought to a new version by rewriting only the vertices
    // the holder noted as moved; the drawn-vertex runs (first, count) written last.
    uint64_t vertexRefreshes() const { return m_vertexRefreshes; }
    const std::vector<std::pair<uint32_t, uint32_t>>& lastRefreshedRuns() const { return m_lastRefreshedRuns; }
    // Counts the frames that found a mesh's lock taken by a writer and did not wait.
    uint64_t lockMisses() const { return m_lockMisses; }

    // What an interactive frame copies at most besides its time; no limit by
    // default. Tests spread small meshes over frames with a small one; 0
    // restores the default.
    size_t uploadBytesPerFrame() const { return m_uploadBytesPerFrame; }
    void setUploadBytesPerFrame(size_t bytes)
    {
        m_uploadBytesPerFrame = bytes > 0 ? bytes : std::numeric_limits<size_t>::max();
    }

    struct Prepared;
    struct Preparation;
    struct Upload;

private:
    GpuStore() = default;
    bool upload(GpuMesh& mesh, std::unique_ptr<Prepared> prepared, QOpenGLFunctions_3_3_Core& gl);
    // Brings `mesh` to `version` by rewriting the positions and normals of the
    // vertices the holder noted as moved since the mesh's version; false when
    // the note does not lead there (or the lock is taken and `wait` is off).
    bool refreshMoved(GpuMesh& mesh, const ModelHolder& holder, uint64_t version, bool wait,
                      QOpenGLFunctions_3_3_Core& gl);
    // Makes the buffers and textures of `prepared`, empty; null when the mesh cannot be drawn.
    std::unique_ptr<Upload> beginUpload(std::unique_ptr<Prepared> prepared, QOpenGLFunctions_3_3_Core& gl);
    // Copies up to `budget` bytes, piece by piece until `copyEnd` has passed
    // (at least one piece); true once everything is copied.
    static bool continueUpload(Upload& upload, size_t budget, const QDeadlineTimer& copyEnd,
                               QOpenGLFunctions_3_3_Core& gl);
    // The complete upload as a mesh; false (and freed) when video memory ran out.
    static bool finishUpload(Upload& upload, GpuMesh& mesh, QOpenGLFunctions_3_3_Core& gl);
    // The holder's upload in progress (null after freeing a stale one).
    Upload* uploadInProgress(const std::shared_ptr<ModelHolder>& holder, uint64_t version,
                             QOpenGLFunctions_3_3_Core& gl);
    void dropUpload(const ModelHolder* holder, QOpenGLFunctions_3_3_Core& gl);
    // The last upload of a mesh not ready yet (null for none); sets `deferred`.
    const GpuMesh* lastUpload(std::unordered_map<const ModelHolder*, GpuMesh>::iterator found, bool* deferred);
    // The same for a mesh a writer holds, asking for one more frame.
    const GpuMesh* meshBeingWritten(std::unordered_map<const ModelHolder*, GpuMesh>::iterator found, bool* deferred);
    // The arrays of the holder's current version, from the worker; null while it runs.
    std::unique_ptr<Prepared> takePrepared(const std::shared_ptr<ModelHolder>& holder, QOpenGLFunctions_3_3_Core& gl);
    static void freeMesh(GpuMesh& mesh, QOpenGLFunctions_3_3_Core& gl);
    static void freeNode(GpuNode& node, QOpenGLFunctions_3_3_Core& gl);

    std::unordered_map<const ModelHolder*, GpuMesh> m_meshes;
    std::unordered_map<const Hwx::Graphics::ARenderNode*, GpuNode> m_nodes;
    std::unordered_map<const ModelHolder*, std::shared_ptr<Preparation>> m_preparing;
    std::unordered_map<const ModelHolder*, std::unique_ptr<Upload>> m_uploading;
    size_t m_uploadBytesPerFrame = std::numeric_limits<size_t>::max();
    uint64_t m_uploadSteps = 0;
    uint64_t m_lockMisses = 0;
    uint64_t m_vertexRefreshes = 0;
    std::vector<std::pair<uint32_t, uint32_t>> m_lastRefreshedRuns;
    uint64_t m_nextSerial = 1;
    uint64_t m_clock = 0;
};

// The largest texture edge to upload: GL_MAX_TEXTURE_SIZE, or the settings'
// fixed maximum when that is on and smaller.
int TextureSizeLimit(QOpenGLFunctions_3_3_Core& gl);
// A decoded texture as RGBA8888 within `limit` on each edge; null when the
// data does not decode or declares an absurd size.
QImage DecodeTexture(const IO::Texture& texture, int limit);
// A 2-D RGBA texture with mipmaps and repeat wrapping; 0 on failure.
GLuint UploadTexture(const QImage& rgba, QOpenGLFunctions_3_3_Core& gl, bool repeat);

} // namespace Mavix::Graphics
