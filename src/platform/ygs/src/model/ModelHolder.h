#pragma once

#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/QvmBorderInfo.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Mavix::Graphics {

class RayScene;

// The mesh vertices whose positions or normals an in-place change altered
// between two versions, topology unchanged: the renderer refreshes those
// alone when it holds the earlier version.
struct MovedVertices {
    uint64_t fromVersion = 0;
    uint64_t toVersion = 0;
    std::vector<uint32_t> vertices; // sorted
};

// The geometry of a model, shared by its shallow copies. Readers hold the
// read lock while they look at `data`; an editor takes the write lock only
// to swap its result in (or for a short in-place change), then bumps version.
class ModelHolder {
public:
    explicit ModelHolder(std::shared_ptr<IO::ModelData> modelData)
        : data(modelData ? std::move(modelData) : std::make_shared<IO::ModelData>())
    {}

    std::shared_ptr<IO::ModelData> data; // never null
    mutable std::shared_mutex mutex;
    std::atomic<uint64_t> version{1};
    Objects::QvmBorderInfo borderInfo; // derived from data; reset when data is swapped
    MovedVertices moved;               // under the lock, like data
    // The picking's ray scene, built lazily for the version it carries (pick/RayScene.h).
    std::mutex raySceneMutex;
    std::shared_ptr<const RayScene> rayScene;
    std::atomic<uint64_t> rayBuildQueued{0}; // the version a background build was asked for
    // Interactive edits under way (sculpt strokes, model/InteractiveEdit.h):
    // while any is, a new version gets no ray scene, occlusion or proxy of its
    // own and the last ray scene built serves the picks, so that work begun for
    // one dab is not thrown away at the next.
    std::atomic<int> interactiveEdits{0};
    bool defersDerivedWork() const { return interactiveEdits.load() > 0; }
};

} // namespace Mavix::Graphics
