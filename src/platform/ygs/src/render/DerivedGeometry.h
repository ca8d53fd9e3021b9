#pragma once

#include "pick/AmbientOcclusion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

namespace Mavix::Graphics {

class ModelHolder;

// Models with more faces than this get a level-of-detail proxy of at most as many.
constexpr uint64_t kProxyFaceLimit = 500000;

// Called on the main thread when an occlusion or a proxy has been computed, so
// that the view that asked draws again; the viewport sets it. Any thread.
void SetDerivedGeometryReadyHandler(std::function<void()> handler);
// Asks the handler, on the main thread, for the frame that shows what a worker
// has just made. Any thread.
void AnnounceDerivedGeometryReady();

// What the renderer derives from a mesh on the workers, per mesh version:
// per-vertex ambient occlusion (class 1) and the decimated proxy (class 2).
// Each is started the first time it is asked for a version and handed out
// from the frame after it is done; until then the callers draw without it.
// A job holds its model only while it copies what it needs, and stops early
// once the model is gone or has a newer version, so that a closed model is
// freed at once. GUI thread only.
class DerivedGeometry {
public:
    static DerivedGeometry& instance();

    // Null until the occlusion of the holder's current version is ready.
    const VertexOcclusion* occlusionFor(const std::shared_ptr<ModelHolder>& holder);
    // Stops the occlusion being computed for the holder, if any: nobody draws
    // it now. Asked for again, it starts afresh.
    void cancelOcclusion(const std::shared_ptr<ModelHolder>& holder);
    // How far the occlusion of the holder's current version has come, 0 .. 1;
    // -1 when none is being computed (ready, not asked for, or cancelled).
    float occlusionProgress(const std::shared_ptr<ModelHolder>& holder) const;
    // Null until the proxy of the holder's current version is ready, and for
    // meshes within kProxyFaceLimit.
    std::shared_ptr<ModelHolder> proxyFor(const std::shared_ptr<ModelHolder>& holder);
    // Forgets the results of models that are gone and stops their jobs.
    void sweep();
    // Jobs queued or running on the workers, over all models. Any thread.
    static size_t liveJobs();

    struct Job;
    struct Entry;

private:
    DerivedGeometry() = default;
    Entry& entryFor(const std::shared_ptr<ModelHolder>& holder);

    std::unordered_map<const ModelHolder*, std::shared_ptr<Entry>> m_entries;
};

} // namespace Mavix::Graphics
