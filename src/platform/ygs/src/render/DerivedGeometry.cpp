#include "render/DerivedGeometry.h"

#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "pick/RayScene.h"
#include "tools/export/MeshDecimation.h"

#include <Mavix/Core/Dispatch.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <new>
#include <shared_mutex>

namespace Mavix::Graphics {

namespace {

std::mutex g_handlerMutex;
std::function<void()> g_readyHandler;
std::atomic<size_t> g_liveJobs{0};

// Counts a job from its queueing until the worker lets go of it, run or not.
struct LiveJobToken {
    LiveJobToken() { ++g_liveJobs; }
    ~LiveJobToken() { --g_liveJobs; }
    LiveJobToken(const LiveJobToken&) = delete;
    LiveJobToken& operator=(const LiveJobToken&) = delete;
};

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
    std::atomic<bool> cancelled{false};  // the GUI thread no longer wants the result
    std::atomic<size_t> verticesDone{0}; // of the occlusion, for its progress
    size_t vertexCount = 0;
    VertexOcclusion occlusion;
    std::shared_ptr<ModelHolder> proxy;
};

namespace {

void Cancel(const std::shared_ptr<DerivedGeometry::Job>& job)
{
    if (job)
        job->cancelled = true;
}

// Whether the worker should stop: the result is unwanted or its model is gone.
std::function<bool()> CancelCheck(const std::shared_ptr<DerivedGeometry::Job>& job,
                                  const std::weak_ptr<ModelHolder>& model)
{
    return [job, model] { return job->cancelled.load() || model.expired(); };
}

// The decimated copy of the model's mesh at `version`; null when the model is
// gone, has changed, or the job was cancelled on the way.
std::shared_ptr<ModelHolder> MakeProxy(const std::shared_ptr<DerivedGeometry::Job>& job,
                                       const std::weak_ptr<ModelHolder>& model, uint64_t version)
{
    DecimationOptions options;
    options.cancelled = CancelCheck(job, model);
    try {
        std::shared_ptr<IO::ModelData> copy;
        if (std::shared_ptr<ModelHolder> alive = model.lock()) {
            std::shared_lock<std::shared_mutex> lock(alive->mutex);
            if (alive->version.load() == version && !options.cancelled())
                copy = std::make_shared<IO::ModelData>(*alive->data);
        }
        if (!copy)
            return nullptr;
        const bool meshNormals = copy->hasNormals;
        const DecimationResult result = decimateMeshToFaces(*copy, kProxyFaceLimit, options);
        if (options.cancelled())
            return nullptr;
        if (!result.ok) {
            YgsLog(Core::eLogWarning,
                   L"renderer: no level-of-detail proxy: " + std::wstring(result.error.begin(), result.error.end()));
            return nullptr;
        }
        copy->hasNormals = meshNormals; // shaded as the full mesh is
        IO::MatchAttributeStorage(*copy);
        return std::make_shared<ModelHolder>(copy);
    } catch (const std::bad_alloc&) {
        YgsLog(Core::eLogWarning, L"renderer: no level-of-detail proxy: out of memory");
    }
    return nullptr;
}

} // namespace

struct DerivedGeometry::Entry {
    std::weak_ptr<ModelHolder> holder;
    std::shared_ptr<Job> occlusionJob;
    std::shared_ptr<Job> proxyJob;
    VertexOcclusion occlusion; // the last finished, GUI thread's copy

    ~Entry()
    {
        Cancel(occlusionJob);
        Cancel(proxyJob);
    }
};

void SetDerivedGeometryReadyHandler(std::function<void()> handler)
{
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_readyHandler = std::move(handler);
}

void AnnounceDerivedGeometryReady()
{
    AnnounceReady();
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
        if (!entry.occlusionJob->done && entry.occlusionJob->version == version)
            return nullptr; // still running; asked again next frame
        if (entry.occlusionJob->done)
            entry.occlusion = std::move(entry.occlusionJob->occlusion);
        else
            entry.occlusionJob->cancelled = true; // for an older version
    }
    entry.occlusionJob.reset();
    if (entry.occlusion.version == version)
        return &entry.occlusion;
    if (holder->defersDerivedWork())
        return nullptr; // asked again by the frame after the interactive edit
    auto job = std::make_shared<Job>();
    job->version = version;
    std::weak_ptr<ModelHolder> weak = holder;
    auto token = std::make_shared<LiveJobToken>();
    const bool queued = Core::dispatchAsync(
        [job, weak, token] {
            const std::function<bool()> cancelled = CancelCheck(job, weak);
            std::shared_ptr<const RayScene> scene;
            if (std::shared_ptr<ModelHolder> alive = weak.lock())
                scene = AcquireRayScene(*alive);
            VertexOcclusion result;
            if (scene && !cancelled()) {
                {
                    std::lock_guard<std::mutex> lock(job->mutex);
                    job->vertexCount = scene->vertexCount();
                }
                result = ComputeAmbientOcclusion(*scene, cancelled, &job->verticesDone);
            }
            scene.reset();
            std::lock_guard<std::mutex> lock(job->mutex);
            job->occlusion = std::move(result);
            job->done = true;
            if (!job->cancelled)
                AnnounceReady();
        },
        Core::eQoSUserInitiated);
    if (queued)
        entry.occlusionJob = job;
    return nullptr;
}

void DerivedGeometry::cancelOcclusion(const std::shared_ptr<ModelHolder>& holder)
{
    const auto found = holder ? m_entries.find(holder.get()) : m_entries.end();
    if (found == m_entries.end() || !found->second->occlusionJob)
        return;
    std::shared_ptr<Job> job = std::move(found->second->occlusionJob);
    std::lock_guard<std::mutex> lock(job->mutex);
    if (job->done)
        found->second->occlusion = std::move(job->occlusion); // finished all the same: kept for its version
    else
        job->cancelled = true;
}

float DerivedGeometry::occlusionProgress(const std::shared_ptr<ModelHolder>& holder) const
{
    const auto found = holder ? m_entries.find(holder.get()) : m_entries.end();
    if (found == m_entries.end() || !found->second->occlusionJob)
        return -1.0f;
    const std::shared_ptr<Job>& job = found->second->occlusionJob;
    std::lock_guard<std::mutex> lock(job->mutex);
    if (job->done || job->version != holder->version.load())
        return -1.0f;
    return job->vertexCount > 0 ? std::min(1.0f, float(job->verticesDone.load()) / float(job->vertexCount)) : 0.0f;
}

std::shared_ptr<ModelHolder> DerivedGeometry::proxyFor(const std::shared_ptr<ModelHolder>& holder)
{
    if (!holder)
        return nullptr;
    Entry& entry = entryFor(holder);
    const uint64_t version = holder->version.load();
    std::shared_ptr<ModelHolder> older; // the proxy of an older version, done
    if (entry.proxyJob) {
        std::lock_guard<std::mutex> lock(entry.proxyJob->mutex);
        if (entry.proxyJob->version == version)
            return entry.proxyJob->done ? entry.proxyJob->proxy : nullptr;
        entry.proxyJob->cancelled = true; // an older version; stops if still decimating
        if (entry.proxyJob->done)
            older = entry.proxyJob->proxy;
    }
    if (holder->defersDerivedWork()) {
        // The older proxy would show the shape from before the edit.
        entry.proxyJob.reset();
        return nullptr;
    }
    size_t faces = 0;
    {
        // The GUI thread only tries the lock: while a writer holds the mesh,
        // the older proxy (or none) is drawn and the next frame asks again.
        std::shared_lock<std::shared_mutex> lock(holder->mutex, std::try_to_lock);
        if (!lock.owns_lock()) {
            AnnounceReady();
            return older;
        }
        faces = holder->data->mesh.n_faces();
    }
    entry.proxyJob.reset();
    if (faces <= kProxyFaceLimit)
        return nullptr;
    auto job = std::make_shared<Job>();
    job->version = version;
    std::weak_ptr<ModelHolder> weak = holder;
    auto token = std::make_shared<LiveJobToken>();
    const bool queued = Core::dispatchAsync(
        [job, weak, version, token] {
            std::shared_ptr<ModelHolder> proxy = MakeProxy(job, weak, version);
            std::lock_guard<std::mutex> lock(job->mutex);
            job->proxy = std::move(proxy);
            job->done = true;
            if (!job->cancelled)
                AnnounceReady();
        },
        Core::eQoSBackground);
    if (queued)
        entry.proxyJob = job;
    return nullptr;
}

size_t DerivedGeometry::liveJobs()
{
    return g_liveJobs.load();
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
