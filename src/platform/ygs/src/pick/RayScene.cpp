/*
 * Copies a model's mesh into an Embree scene, answers ray queries on it and keeps one such scene
 * cached per model holder. Build fills the buffers in mesh order, so the primitive index Embree
 * reports is the mesh's face index. Each query puts its filter into a context on the stack, which
 * FilterHits reads back for candidate hits. The acquire functions compare versions to decide
 * whether the cached scene still serves. AcquireRayScene locks the cache mutex before the mesh
 * mutex, and code that needs both must keep that order.
 */
#include "pick/RayScene.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "model/VertexNormals.h"
#include "pick/NearestSurfacePoint.h"
#include "pick/Parallel.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/IO/ModelData.h>

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <shared_mutex>

namespace Mavix::Graphics {
namespace {

using Vec3 = Objects::Vector3<float>;

void OnEmbreeError(void*, RTCError code, const char* message)
{
    YgsLog(Core::eLogError, L"ray casting: Embree error " + std::to_wstring(int(code)) + L": "
                                + QString::fromUtf8(message ? message : "").toStdWString());
}

// The intersection context with what the filter needs; Embree hands the
// context back to the filter, so the base must come first.
struct FilterContext {
    RTCIntersectContext base;
    const RayScene* scene;
    RayFilter filter;
};
static_assert(std::is_standard_layout_v<FilterContext>, "Embree passes the base pointer back");

// Not normalised: the length is twice the face's area, and zero for a degenerate face. Corners
// (0,0,0), (1,0,0), (0,1,0) give (0,0,1), pointing to the side from which they run
// counter-clockwise.
Vec3 FaceNormal(const RayScene& scene, uint32_t face)
{
    uint32_t v[3];
    scene.faceVertices(face, v);
    const Vec3 a = scene.vertex(v[0]);
    return (scene.vertex(v[1]) - a).cross(scene.vertex(v[2]) - a);
}

// Embree calls this for candidate hits during traversal. Clearing a valid entry rejects that hit
// and the ray goes on, so a query ends at the nearest accepted face and not at a hidden one in
// front of it.
void FilterHits(const RTCFilterFunctionNArguments* args)
{
    const auto* context = reinterpret_cast<const FilterContext*>(args->context);
    for (unsigned int i = 0; i < args->N; ++i) {
        // Only entries of -1 are active; the others carry no hit to judge.
        if (args->valid[i] != -1)
            continue;
        const uint32_t face = RTCHitN_primID(args->hit, args->N, i);
        const std::vector<uint32_t>* shown = context->filter.shown;
        // The binary search needs the list sorted ascending. An empty list rejects every face.
        if (shown != nullptr && !std::binary_search(shown->begin(), shown->end(), face)) {
            args->valid[i] = 0;
            continue;
        }
        if (context->filter.frontFacesOnly) {
            const Vec3 direction(RTCRayN_dir_x(args->ray, args->N, i), RTCRayN_dir_y(args->ray, args->N, i),
                                 RTCRayN_dir_z(args->ray, args->N, i));
            // Only the sign matters, so neither vector needs unit length. With normal (0,0,1),
            // direction (0,0,-1) gives -1 and is kept, while (0,0,1) gives 1 and is dropped.
            // Edge-on faces, at 0, are dropped too.
            if (FaceNormal(*context->scene, face).dot(direction) >= 0.0f)
                args->valid[i] = 0;
        }
    }
}

// RTCRay has no default values, so every input field is set. Distances count in lengths of
// direction: with (0,0,2), a maxDistance of 3 reaches 6 units. The full mask keeps any geometry
// from being masked out.
RTCRay MakeRay(const Vec3& origin, const Vec3& direction, float minDistance, float maxDistance)
{
    RTCRay ray;
    ray.org_x = origin.x;
    ray.org_y = origin.y;
    ray.org_z = origin.z;
    ray.tnear = minDistance;
    ray.dir_x = direction.x;
    ray.dir_y = direction.y;
    ray.dir_z = direction.z;
    ray.time = 0.0f;
    ray.tfar = maxDistance;
    ray.mask = std::numeric_limits<unsigned int>::max();
    ray.id = 0;
    ray.flags = 0;
    return ray;
}

// Blocks run in parallel without a lock because face f writes only its own three slots, from 3 * f
// on.
void CopyFaces(const IO::QvmTriMesh& mesh, uint32_t* indices)
{
    ParallelFor(mesh.n_faces(), 4096, [&](size_t begin, size_t end) {
        for (size_t f = begin; f != end; ++f) {
            uint32_t* out = indices + 3 * f;
            const IO::QvmTriMesh::FaceHandle face{int(f)};
            // The slot is filled, not skipped, so that later faces keep their numbers: face 5
            // starts at index 15 whatever was deleted before it.
            if (mesh.status(face).deleted()) {
                out[0] = out[1] = out[2] = 0; // degenerate: never hit
                continue;
            }
            // Following the half-edges round the face keeps the mesh's winding, on which the
            // front-face test depends.
            const auto h0 = mesh.halfedge_handle(face);
            const auto h1 = mesh.next_halfedge_handle(h0);
            out[0] = uint32_t(mesh.to_vertex_handle(h0).idx());
            out[1] = uint32_t(mesh.to_vertex_handle(h1).idx());
            out[2] = uint32_t(mesh.to_vertex_handle(mesh.next_halfedge_handle(h1)).idx());
        }
    });
}

void NormalizeAll(std::vector<float>& normals)
{
    ParallelFor(normals.size() / 3, 8192, [&](size_t begin, size_t end) {
        for (size_t i = begin; i != end; ++i) {
            Vec3 n(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
            n.normalize();
            normals[3 * i] = n.x;
            normals[3 * i + 1] = n.y;
            normals[3 * i + 2] = n.z;
        }
    });
}

} // namespace

RTCDevice SharedRayDevice()
{
    // A static local is initialised once even when several threads arrive together. A failed start
    // is kept as null too, so it is neither retried nor logged again.
    static const RTCDevice device = [] {
        RTCDevice made = rtcNewDevice(nullptr);
        if (made == nullptr)
            YgsLog(Core::eLogError, L"ray casting: Embree could not start; picking finds nothing");
        else
            rtcSetDeviceErrorFunction(made, &OnEmbreeError, nullptr);
        return made;
    }();
    return device;
}

RayScene::RayScene() = default;

// Attaching gives the scene its own reference to the geometry, so the one Build created is
// released separately. Either may be null when Build gave up partway.
RayScene::~RayScene()
{
    if (m_scene != nullptr)
        rtcReleaseScene(m_scene);
    if (m_geometry != nullptr)
        rtcReleaseGeometry(m_geometry);
}

// The mesh must not change during the call; AcquireRayScene holds the read lock for that. The
// version is only stored, as the caller's stamp for later comparison. Counts above 4294967295 / 3
// = 1431655765 are refused with null, as an empty mesh is.
std::shared_ptr<const RayScene> RayScene::Build(const IO::ModelData& data, uint64_t version)
{
    const IO::QvmTriMesh& mesh = data.mesh;
    const size_t vertexCount = mesh.n_vertices();
    const size_t faceCount = mesh.n_faces();
    // Embree indexes with 32 bits.
    if (faceCount == 0 || vertexCount == 0 || faceCount > std::numeric_limits<uint32_t>::max() / 3
        || vertexCount > std::numeric_limits<uint32_t>::max() / 3)
        return nullptr;
    RTCDevice device = SharedRayDevice();
    if (device == nullptr)
        return nullptr;

    // The constructor is private, out of reach of make_shared. From here on an early return
    // destroys the partial scene, and its destructor releases what was made.
    std::shared_ptr<RayScene> scene(new RayScene);
    scene->m_version = version;
    scene->m_faceCount = faceCount;
    scene->m_vertexCount = vertexCount;
    scene->m_geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    if (scene->m_geometry == nullptr)
        return nullptr;
    // Embree allocates these buffers and pads them. It may read 16 bytes at a 12-byte vertex,
    // which would run past the end of an unpadded array at the last one.
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(scene->m_geometry, RTC_BUFFER_TYPE_VERTEX, 0,
                                                                 RTC_FORMAT_FLOAT3, 3 * sizeof(float), vertexCount));
    auto* indices = static_cast<uint32_t*>(rtcSetNewGeometryBuffer(scene->m_geometry, RTC_BUFFER_TYPE_INDEX, 0,
                                                                   RTC_FORMAT_UINT3, 3 * sizeof(uint32_t), faceCount));
    if (vertices == nullptr || indices == nullptr)
        return nullptr;
    static_assert(sizeof(IO::QvmTriMesh::Point) == 3 * sizeof(float), "points are packed float triples");
    std::memcpy(vertices, mesh.points(), vertexCount * 3 * sizeof(float));
    CopyFaces(mesh, indices);
    scene->m_vertices = vertices;
    scene->m_indices = indices;

    // Starts from the first vertex, not from zero, which would pull the origin into the box: a
    // mesh spanning x from 5 to 9 would get 0 to 9. Vertices that no face uses count as well.
    Vec3 low(vertices[0], vertices[1], vertices[2]);
    Vec3 high = low;
    for (size_t i = 0; i < vertexCount; ++i) {
        low = Vec3(std::min(low.x, vertices[3 * i]), std::min(low.y, vertices[3 * i + 1]),
                   std::min(low.z, vertices[3 * i + 2]));
        high = Vec3(std::max(high.x, vertices[3 * i]), std::max(high.y, vertices[3 * i + 1]),
                    std::max(high.z, vertices[3 * i + 2]));
    }
    scene->m_boundsMin = low;
    scene->m_boundsMax = high;

    // The mesh's own normals need both the flag and the stored property. They are brought to unit
    // length because hits blend them by weight, and a longer one would pull the result its way.
    if (data.hasNormals && mesh.has_vertex_normals()) {
        scene->m_normals.assign(vertexCount * 3, 0.0f);
        std::memcpy(scene->m_normals.data(), mesh.vertex_normals(), vertexCount * 3 * sizeof(float));
        NormalizeAll(scene->m_normals);
    } else {
        AreaWeightedVertexNormals(mesh, scene->m_normals);
    }

    // Embree takes up changes only at a commit, so the order matters: buffers filled, geometry
    // committed, scene flags and quality set, geometry attached, scene committed last.
    rtcCommitGeometry(scene->m_geometry);
    scene->m_scene = rtcNewScene(device);
    if (scene->m_scene == nullptr)
        return nullptr;
    // Without this flag Embree ignores a filter function set in the query context, and neither
    // isolation nor frontFacesOnly would have any effect.
    rtcSetSceneFlags(scene->m_scene, RTC_SCENE_FLAG_CONTEXT_FILTER_FUNCTION);
    // The fast Morton-code build: a scene is rebuilt after every edit, and its
    // rays (picks, occlusion) are few next to what a slower, tighter tree would cost.
    rtcSetSceneBuildQuality(scene->m_scene, RTC_BUILD_QUALITY_LOW);
    rtcAttachGeometry(scene->m_scene, scene->m_geometry);
    rtcCommitScene(scene->m_scene);
    // The commits return no status, so a failure such as running out of memory shows only in the
    // device's error state.
    if (rtcGetDeviceError(device) != RTC_ERROR_NONE)
        return nullptr;
    return scene;
}

// This and the next two accessors do no range check: index must be below vertexCount(), and face
// below faceCount().
Vec3 RayScene::vertex(uint32_t index) const
{
    const float* p = m_vertices + 3 * size_t(index);
    return Vec3(p[0], p[1], p[2]);
}

Vec3 RayScene::vertexNormal(uint32_t index) const
{
    const float* n = m_normals.data() + 3 * size_t(index);
    return Vec3(n[0], n[1], n[2]);
}

void RayScene::faceVertices(uint32_t face, uint32_t out[3]) const
{
    const uint32_t* v = m_indices + 3 * size_t(face);
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
}

bool RayScene::intersect(const Vec3& origin, const Vec3& direction, float minDistance, float maxDistance,
                         const RayFilter& filter, RayHit& hit) const
{
    FilterContext context;
    rtcInitIntersectContext(&context.base);
    context.scene = this;
    context.filter = filter;
    // Left unset otherwise, so that plain queries do not pay for a callback per candidate.
    if (filter.frontFacesOnly || filter.shown != nullptr)
        context.base.filter = &FilterHits;

    RTCRayHit query;
    query.ray = MakeRay(origin, direction, minDistance, maxDistance);
    // Embree leaves these ids alone on a miss, so they must be invalid beforehand for the test
    // below to tell a miss from a hit.
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    query.hit.primID = RTC_INVALID_GEOMETRY_ID;
    query.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(m_scene, &context.base, &query);
    if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID || query.hit.primID >= m_faceCount)
        return false;

    uint32_t v[3];
    faceVertices(query.hit.primID, v);
    // Embree's u weighs the second corner and v the third; the first gets the rest. u = 0.25 and v
    // = 0.25 leave t = 0.5.
    const float u = query.hit.u, w = query.hit.v, t = 1.0f - u - w;
    hit.face = query.hit.primID;
    // Embree shortens tfar to the distance of the hit it accepted.
    hit.distance = query.ray.tfar;
    hit.point = vertex(v[0]) * t + vertex(v[1]) * u + vertex(v[2]) * w;
    Vec3 normal = vertexNormal(v[0]) * t + vertexNormal(v[1]) * u + vertexNormal(v[2]) * w;
    // Opposed vertex normals can cancel, as (0,0,1) and (0,0,-1) do halfway along an edge. The
    // negated test also catches NaN, and the face's own normal then steps in.
    if (!(normal.lengthSquared() > 0.0f))
        normal = FaceNormal(*this, hit.face);
    hit.normal = normal.normalized();
    return true;
}

// Stops at the first accepted hit, near or far, and so costs less than intersect. maxDistance must
// not be negative, since a negative tfar is read as occluded.
bool RayScene::occluded(const Vec3& origin, const Vec3& direction, float minDistance, float maxDistance,
                        const RayFilter& filter) const
{
    FilterContext context;
    rtcInitIntersectContext(&context.base);
    context.scene = this;
    context.filter = filter;
    if (filter.frontFacesOnly || filter.shown != nullptr)
        context.base.filter = &FilterHits;
    RTCRay ray = MakeRay(origin, direction, minDistance, maxDistance);
    rtcOccluded1(m_scene, &context.base, &ray);
    // Embree marks an occluded ray by setting tfar to -inf.
    return ray.tfar < 0.0f;
}

void RayScene::occludedMany(const Vec3* origins, const Vec3* directions, size_t count, float maxDistance,
                            const RayFilter& filter, char* occluded) const
{
    FilterContext context;
    rtcInitIntersectContext(&context.base);
    // A hint that the rays run close together; it affects speed, not results.
    context.base.flags = RTC_INTERSECT_CONTEXT_FLAG_COHERENT;
    context.scene = this;
    context.filter = filter;
    if (filter.frontFacesOnly || filter.shown != nullptr)
        context.base.filter = &FilterHits;
    // Keeps the ray buffer small enough for the stack. A count of 600 goes out as 256, 256 and 88;
    // a count of 0 does nothing.
    constexpr size_t kBatch = 256;
    RTCRay rays[kBatch];
    for (size_t begin = 0; begin < count; begin += kBatch) {
        const size_t n = std::min(kBatch, count - begin);
        for (size_t i = 0; i != n; ++i)
            rays[i] = MakeRay(origins[begin + i], directions[begin + i], 0.0f, maxDistance);
        rtcOccluded1M(m_scene, &context.base, rays, unsigned(n), sizeof(RTCRay));
        for (size_t i = 0; i != n; ++i)
            occluded[begin + i] = rays[i].tfar < 0.0f ? 1 : 0;
    }
}

const NearestSurfaceIndex& RayScene::nearestSurface() const
{
    // Threads that arrive during the build wait for it and then share the result. The reference
    // lives only as long as this scene, so callers must hold on to their shared_ptr.
    std::call_once(m_nearestOnce, [this] { m_nearest = std::make_unique<NearestSurfaceIndex>(*this); });
    return *m_nearest;
}

std::shared_ptr<const RayScene> AcquireRayScene(ModelHolder& holder)
{
    // Held through the build, so threads asking at the same time wait and reuse the one result
    // instead of each building their own.
    std::lock_guard<std::mutex> cacheLock(holder.raySceneMutex);
    if (holder.rayScene && (holder.rayScene->version() == holder.version.load() || holder.defersDerivedWork()))
        return holder.rayScene;
    std::shared_lock<std::shared_mutex> dataLock(holder.mutex);
    // Read again under the mesh lock, because the mesh may have changed while this thread waited
    // for it. The stamp must belong to the mesh being copied.
    const uint64_t version = holder.version.load();
    if (holder.rayScene && holder.rayScene->version() == version)
        return holder.rayScene;
    // Replacing the cached scene does not disturb queries still running on the old one, as their
    // shared_ptr keeps it alive.
    holder.rayScene = RayScene::Build(*holder.data, version);
    return holder.rayScene;
}

std::shared_ptr<const RayScene> AcquireRaySceneWithoutWaiting(const std::shared_ptr<ModelHolder>& holder)
{
    if (!holder)
        return nullptr;
    {
        // The inner scope matters: AcquireRayScene below locks this same mutex, which is not
        // recursive, so it must be released by then.
        std::unique_lock<std::mutex> cacheLock(holder->raySceneMutex, std::try_to_lock);
        if (!cacheLock.owns_lock())
            return nullptr; // a build is under way
        if (holder->rayScene && (holder->rayScene->version() == holder->version.load() || holder->defersDerivedWork()))
            return holder->rayScene;
    }
    size_t faces = 0;
    {
        std::shared_lock<std::shared_mutex> dataLock(holder->mutex, std::try_to_lock);
        if (!dataLock.owns_lock())
            return nullptr; // an editor is swapping the mesh in
        // Only the count is taken under the lock, which is dropped again before AcquireRayScene
        // locks the same mutex itself.
        faces = holder->data->mesh.n_faces();
    }
    if (faces <= kMaxFacesBuiltWhileWaiting)
        return AcquireRayScene(*holder);
    const uint64_t version = holder->version.load();
    // exchange returns the version asked for before. The first call at version 7 sees another
    // number and queues a build; the next sees 7 and does not.
    if (holder->rayBuildQueued.exchange(version) != version) {
        // A weak reference lets the model be destroyed while the job waits, which then does
        // nothing. Otherwise the job builds whichever version is current when it runs.
        const std::weak_ptr<ModelHolder> weak = holder;
        Core::dispatchAsync(
            [weak] {
                if (const std::shared_ptr<ModelHolder> alive = weak.lock())
                    AcquireRayScene(*alive);
            },
            Core::eQoSBackground);
    }
    return nullptr;
}

} // namespace Mavix::Graphics
