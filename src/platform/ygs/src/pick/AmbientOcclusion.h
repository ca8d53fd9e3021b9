#pragma once

#include <mvx_ygs_export.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Mavix::Graphics {

class ModelHolder;
class RayScene;

// How open each vertex of a mesh is to the sky: 1 open, 0 fully occluded.
struct VertexOcclusion {
    uint64_t version = 0;      // the mesh version it was computed for; 0 when none
    std::vector<float> values; // per mesh vertex index
};

// Rays cast per vertex, cosine-weighted over the hemisphere of its normal, and
// how far they look: this fraction of the mesh's bounding-box diagonal.
constexpr int kOcclusionRaysPerVertex = 64;
constexpr float kOcclusionReach = 0.25f;

// Per-vertex ambient occlusion of the holder's current mesh, parallel over the
// vertices on the task scheduler; blocks, so run it on a worker. Empty for an
// empty mesh. Deterministic: the same mesh gives the same values.
MVX_YGS_EXPORT VertexOcclusion ComputeAmbientOcclusion(ModelHolder& holder);
MVX_YGS_EXPORT VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene);
// As above, asking `cancelled` between runs of vertices; once it answers true
// the work stops and the result is empty (version 0).
MVX_YGS_EXPORT VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene, const std::function<bool()>& cancelled);
// The same, adding the vertices done to *done as it goes (for a progress
// read on another thread); done may be null.
MVX_YGS_EXPORT VertexOcclusion ComputeAmbientOcclusion(const RayScene& scene, const std::function<bool()>& cancelled,
                                                       std::atomic<size_t>* done);

} // namespace Mavix::Graphics
