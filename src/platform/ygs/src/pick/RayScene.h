#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Objects/Vector3.h>
#include <embree3/rtcore.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Mavix::IO {
struct ModelData;
}

namespace Mavix::Graphics {

class ModelHolder;
class NearestSurfaceIndex;

// Which hits a ray query accepts.
struct RayFilter {
    bool frontFacesOnly = false;                  // faces whose counter-clockwise side faces the ray's origin
    const std::vector<uint32_t>* shown = nullptr; // sorted face indices still shown; null: every face
};

// The nearest accepted hit, in model space.
struct RayHit {
    uint32_t face = 0;
    float distance = 0.0f; // in units of the ray's direction length
    Objects::Vector3<float> point;
    Objects::Vector3<float> normal; // unit, interpolated from the vertex normals
};

// An Embree triangle scene over one model's mesh, immutable once built, so any
// number of threads may query it. Triangle i is face i of the mesh; deleted
// faces stay in as degenerate triangles that no ray hits.
class MVX_YGS_EXPORT RayScene {
public:
    ~RayScene();
    RayScene(const RayScene&) = delete;
    RayScene& operator=(const RayScene&) = delete;

    // Null for a mesh without faces, or when Embree refuses (logged).
    static std::shared_ptr<const RayScene> Build(const IO::ModelData& data, uint64_t version);

    uint64_t version() const { return m_version; }
    size_t faceCount() const { return m_faceCount; }
    size_t vertexCount() const { return m_vertexCount; }
    Objects::Vector3<float> vertex(uint32_t index) const;
    Objects::Vector3<float> vertexNormal(uint32_t index) const;
    void faceVertices(uint32_t face, uint32_t out[3]) const;
    Objects::Vector3<float> boundsMin() const { return m_boundsMin; }
    Objects::Vector3<float> boundsMax() const { return m_boundsMax; }

    // A model-space ray from origin along direction (any non-zero length), hits
    // within (minDistance, maxDistance) in units of that length.
    bool intersect(const Objects::Vector3<float>& origin, const Objects::Vector3<float>& direction, float minDistance,
                   float maxDistance, const RayFilter& filter, RayHit& hit) const;
    // Whether any face the filter accepts lies within (minDistance, maxDistance) along the ray.
    bool occluded(const Objects::Vector3<float>& origin, const Objects::Vector3<float>& direction, float minDistance,
                  float maxDistance, const RayFilter& filter = RayFilter()) const;
    // The same for many rays at once, each from origins[i] along directions[i]
    // within (0, maxDistance); occluded[i] is set to 1 or 0. Rays that start
    // near each other run fastest.
    void occludedMany(const Objects::Vector3<float>* origins, const Objects::Vector3<float>* directions, size_t count,
                      float maxDistance, const RayFilter& filter, char* occluded) const;
    // The nearest-point index over the same mesh, built on first use.
    const NearestSurfaceIndex& nearestSurface() const;

private:
    RayScene();
    RTCScene m_scene = nullptr;
    RTCGeometry m_geometry = nullptr;
    const float* m_vertices = nullptr;   // owned by the geometry; 3 floats a vertex (padded buffer)
    const uint32_t* m_indices = nullptr; // owned by the geometry; 3 a face
    std::vector<float> m_normals;        // 3 floats a vertex
    size_t m_faceCount = 0;
    size_t m_vertexCount = 0;
    uint64_t m_version = 0;
    Objects::Vector3<float> m_boundsMin, m_boundsMax;
    mutable std::once_flag m_nearestOnce;
    mutable std::unique_ptr<NearestSurfaceIndex> m_nearest;
};

// The process's one Embree device; null when Embree cannot start (logged once).
RTCDevice SharedRayDevice();

// The ray scene of the holder's current mesh: the cached one while the mesh
// version is unchanged (or while an interactive edit defers the work, the
// one of an earlier version, which has the same faces), otherwise built
// afresh under the holder's read lock. Null for an empty mesh. Any thread.
MVX_YGS_EXPORT std::shared_ptr<const RayScene> AcquireRayScene(ModelHolder& holder);

// Meshes up to this many faces build their ray scene at once (tens of ms).
constexpr size_t kMaxFacesBuiltWhileWaiting = 250000;

// The same for callers that must not wait, such as the camera at a press:
// the cached scene while current, a small mesh's scene built at once, and
// otherwise null while the scene is built on the background queue (asked
// once per version). Null too while another thread builds. Any thread.
MVX_YGS_EXPORT std::shared_ptr<const RayScene>
AcquireRaySceneWithoutWaiting(const std::shared_ptr<ModelHolder>& holder);

} // namespace Mavix::Graphics
