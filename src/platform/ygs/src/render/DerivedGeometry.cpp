#include "render/DerivedGeometry.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "tools/export/MeshDecimation.h"

#include <Mavix/Core/Dispatch.h>

#include <mutex>
#include <new>
#include <shared_mutex>

namespace Mavix::Graphics {

namespace {

std::mutex g_handlerMutex;
std::function<void()> g_readyHandler;

void AnnounceReady()
{
    Core::dispatchAsync(
        [] {
            std::function<void()> handler;
            {
                std::lock_guard<std::mutex> lock(g_handlerMutex);
                handler = g_readyHandler;
            }
            if (handler)
                handler();
        },
        Core::eQoSMain);
}

} // namespace

// One computation for one mesh version; the worker fills it, the GUI thread reads it once done.
struct DerivedGeometry::Job {
    std::mutex mutex;
    uint64_t version = 0;
    bool done = false;
    VertexOcclusion occlusion;
    std::shared_ptr<ModelHolder> proxy;
};

struct DerivedGeometry::Entry {
    std::weak_ptr<ModelHolder> holder;
    std::shared_ptr<Job> occlusionJob;
    std::shared_ptr<Job> proxyJob;
    VertexOcclusion occlusion; // the last finished, GUI thread's copy
};

void SetDerivedGeometryReadyHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_readyHandler = std::move(handler);
}

DerivedGeometry& DerivedGeometry::instance()
{
    static DerivedGeometry derived;
    return derived;
}

DerivedGeometry::Entry& DerivedGeometry::entryFor(const std::shared_ptr<ModelHolder>& holder)
{
    std::shared_ptr<Entry>& entry = m_entries[holder.get()];
    if (!entry || entry->holder.lock() != holder) {
        entry = std::make_shared<Entry>();
        entry->holder = holder;
    }
    return *entry;
}

const VertexOcclusion* DerivedGeometry::occlusionFor(const std::shared_ptr<ModelHolder>& holder)
{
    if (!holder)
        return nullptr;
    Entry& entry = entryFor(holder);
    const uint64_t version = holder->version.load();
    if (entry.occlusion.version == version)
        return &entry.occlusion;
    if (entry.occlusionJob) {
        std::lock_guard<std::mutex> lock(entry.occlusionJob->mutex);
        if (!entry.occlusionJob->done)
            return nullptr; // still running; asked again next frame
        entry.occlusion = std::move(entry.occlusionJob->occlusion);
    }
    entry.occlusionJob.reset();
    if (entry.occlusion.version == version)
        return &entry.occlusion;
    auto job = std::make_shared<Job>();
    job->version = version;
    std::weak_ptr<ModelHolder> weak = holder;
    const bool queued = Core::dispatchAsync(
        [job, weak] {
            VertexOcclusion result;
            if (std::shared_ptr<ModelHolder> alive = weak.lock())
                result = ComputeAmbientOcclusion(*alive);
            std::lock_guard<std::mutex> lock(job->mutex);
            job->occlusion = std::move(result);
            job->done = true;
            AnnounceReady();
        },
        Core::eQoSUserInitiated);
    if (queued)
        entry.occlusionJob = job;
    return nullptr;
}

std::shared_ptr<ModelHolder> DerivedGeometry::proxyFor(const std::shared_ptr<ModelHolder>& holder)
{
    if (!holder)
        return nullptr;
    Entry& entry = entryFor(holder);
    const uint64_t version = holder->version.load();
    if (entry.proxyJob) {
        std::lock_guard<std::mutex> lock(entry.proxyJob->mutex);
        if (entry.proxyJob->version == version)
            return entry.proxyJob->done ? entry.proxyJob->proxy : nullptr;
        if (!entry.proxyJob->done)
            return nullptr; // an older version still decimating; the next starts after it
    }
    size_t faces = 0;
    {
        std::shared_lock<std::shared_mutex> lock(holder->mutex);
        faces = holder->data->mesh.n_faces();
    }
    entry.proxyJob.reset();
    if (faces <= kProxyFaceLimit)
        return nullptr;
    auto job = std::make_shared<Job>();
    job->version = version;
    std::weak_ptr<ModelHolder> weak = holder;
    const bool queued = Core::dispatchAsync(
        [job, weak, version] {
            std::shared_ptr<ModelHolder> proxy;
            if (std::shared_ptr<ModelHolder> alive = weak.lock()) {
                try {
                    std::shared_ptr<IO::ModelData> copy;
                    {
                        std::shared_lock<std::shared_mutex> lock(alive->mutex);
                        if (alive->version.load() == version)
                            copy = std::make_shared<IO::ModelData>(*alive->data);
                    }
                    if (copy) {
                        const bool meshNormals = copy->hasNormals;
                        const DecimationResult result = decimateMeshToFaces(*copy, kProxyFaceLimit, {});
                        if (result.ok) {
                            copy->hasNormals = meshNormals; // shaded as the full mesh is
                            IO::MatchAttributeStorage(*copy);
                            proxy = std::make_shared<ModelHolder>(copy);
                        } else {
                            YgsLog(Core::eLogWarning, L"renderer: no level-of-detail proxy: "
                                                          + std::wstring(result.error.begin(), result.error.end()));
                        }
                    }
                } catch (const std::bad_alloc&) {
                    YgsLog(Core::eLogWarning, L"renderer: no level-of-detail proxy: out of memory");
                }
            }
            std::lock_guard<std::mutex> lock(job->mutex);
            job->proxy = std::move(proxy);
            job->done = true;
            AnnounceReady();
        },
        Core::eQoSBackground);
    if (queued)
        entry.proxyJob = job;
    return nullptr;
}

void DerivedGeometry::sweep()
{
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!it->second || it->second->holder.expired())
            it = m_entries.erase(it);
        else
            ++it;
    }
}

} // namespace Mavix::Graphics
