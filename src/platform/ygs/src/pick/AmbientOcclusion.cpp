/*
 * Estimates how open each vertex of a ray scene is by casting a fixed fan of rays over the
 * hemisphere of its normal and counting those that escape. The overloads lead to the one with a
 * progress counter, which derives the ray reach and start offset from the bounding box and hands
 * runs of vertices to ParallelFor. Each run writes only its own slots of the result, so the values
 * need no lock.
 */
#include "pick/AmbientOcclusion.h"

#include "pick/Parallel.h"
#include "pick/RayScene.h"

#include <Mavix/Objects/Vector3.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Mavix::Graphics {
namespace {

using Vec3 = Objects::Vector3<float>;

constexpr int kStrata = 8; // kStrata x kStrata = kOcclusionRaysPerVertex
static_assert(kStrata * kStrata == kOcclusionRaysPerVertex, "one ray per stratum");

// A per-vertex offset in [0, 1), so neighbouring vertices sample different
// directions and the banding of a fixed pattern averages out.
float Jitter(uint32_t vertex, uint32_t salt)
{
    uint32_t h = vertex * 0x9E3779B1u + salt * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    // Only the top 24 bits are used, as a float holds those exactly: the largest result is (2^24 -
    // 1) / 2^24, still below 1.
    return float(h >> 8) / float(1u << 24);
}

float Openness(const RayScene& scene, uint32_t vertex, float reach, float offset)
{
    const Vec3 normal = scene.vertexNormal(vertex);
    // The negated test also catches a NaN normal.
    if (!(normal.lengthSquared() > 0.5f))
        return 1.0f; // a vertex on no face
    const Vec3 tangent = normal.getPerpendicularVector();
    const Vec3 bitangent = normal.cross(tangent);
    const Vec3 origin = scene.vertex(vertex) + normal * offset;
    const float jitterU = Jitter(vertex, 1), jitterV = Jitter(vertex, 2);
    int open = 0;
    for (int i = 0; i < kStrata; ++i) {
        for (int j = 0; j < kStrata; ++j) {
            // Cosine-weighted: uniform on the disc, lifted onto the hemisphere.
            const float u = (float(i) + jitterU) / kStrata;
            const float v = (float(j) + jitterV) / kStrata;
            // The root spreads the samples evenly by area: u = 0.25 gives radius 0.5, which
            // encloses a quarter of the disc. The height is then sqrt(0.75), so the direction has
            // unit length.
            const float radius = std::sqrt(u);
            const float angle = 6.28318530718f * v;
            const Vec3 direction = tangent * (radius * std::cos(angle)) + bitangent * (radius * std::sin(angle))
                                   + normal * std::sqrt(std::max(0.0f, 1.0f - u));
            if (!scene.occluded(origin, direction, 0.0f, reach))
                ++open;
        }
    }
    return float(open) / float(kOcclusionRaysPerVertex);
}

} // namespace

VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene)
{
    return ComputeAmbientOcclusion(scene, {});
}

VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene, const std::function<bool()>& cancelled)
{
    return ComputeAmbientOcclusion(scene, cancelled, nullptr);
}

VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene, const std::function<bool()>& cancelled,
                                        std::atomic<size_t>* done)
{
    VertexOcclusion result;
    result.version = scene.version();
    result.values.assign(scene.vertexCount(), 1.0f);
    const float diagonal = (scene.boundsMax() - scene.boundsMin()).length();
    // A mesh without extent keeps the values of 1 and its version, unlike a cancelled run.
    if (!(diagonal > 0.0f) || !std::isfinite(diagonal))
        return result;
    const float reach = kOcclusionReach * diagonal;
    // Off the surface, so a ray does not hit the faces around its own vertex.
    const float offset = 1e-4f * diagonal;
    std::atomic<bool> stopped{false};
    ParallelFor(scene.vertexCount(), 256, [&](size_t begin, size_t end) {
        // Runs that start after the stop return at once; one already past this check finishes its
        // vertices.
        if (stopped.load(std::memory_order_relaxed))
            return;
        if (cancelled && cancelled()) {
            stopped = true;
            return;
        }
        for (size_t v = begin; v < end; ++v)
            result.values[v] = Openness(scene, uint32_t(v), reach, offset);
        // Counted once per finished run, so the counter advances in steps of up to a whole run.
        if (done != nullptr)
            done->fetch_add(end - begin, std::memory_order_relaxed);
    });
    // Some slots may still hold the initial 1, so the partial result is dropped.
    if (stopped)
        return {};
    return result;
}

VertexOcclusion ComputeAmbientOcclusion(ModelHolder& holder)
{
    const std::shared_ptr<const RayScene> scene = AcquireRayScene(holder);
    if (!scene)
        return {};
    return ComputeAmbientOcclusion(*scene);
}

} // namespace Mavix::Graphics
