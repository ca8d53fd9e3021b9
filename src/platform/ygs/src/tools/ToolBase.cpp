/*
 * Carries out the start, work and end protocol behind each tool, on the calling thread or as a job
 * on the worker pool, and manages the model copy a tool reads and edits. ToolRunner is the outer
 * interface; its private part holds the state shared with the worker, where the statuses are
 * atomics and the running flag and model copies sit behind one mutex. Hook results pass through
 * guarded() into the status, and the controller is told of each run's start, progress and end.
 * Model data comes from the composite's slot when one is attached, otherwise from a snapshot of
 * the scene.
 */
#include "ToolBase.h"

#include "YgsLog.h"
#include "tools/ToolsController.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <QString>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

namespace Mavix::Graphics {

class ToolRunnerPrivate {
public:
    ITool* tool = nullptr;
    EQvmToolKind kind = EQvmToolKind::Composite;
    Hwx::Objects::AutoPtr<QvmScene> scene;
    std::atomic<bool> asynchronous{false};
    std::atomic<int32_t> status{eOpSuccess};
    // Kept apart from status, which the work overwrites: after a failed work hook, run() may still
    // be called again because the start itself had succeeded.
    std::atomic<int32_t> startStatus{eOpSuccess};
    std::atomic<QvmSelectionSet*> selection{nullptr};

    std::mutex mutex; // guards running, the slot and the copy
    std::condition_variable idle;
    bool running = false;
    // The outer pointer is the slot shared by the sub-tools, the inner one the copy in it.
    // Replacing the inner pointer therefore shows the new data to each tool holding the slot.
    std::shared_ptr<std::shared_ptr<IO::ModelData>> compositeSlot;
    std::shared_ptr<IO::ModelData> ownCopy;
    bool mayConsume = false;
    bool consumed = false; // this last sub-tool took the composite's copy over

    // Runs one hook; nothing thrown escapes.
    int32_t guarded(const std::function<int32_t()>& hook, const char* step)
    {
        // An empty hook counts as success.
        try {
            return hook ? hook() : int32_t(eOpSuccess);
        } catch (const std::bad_alloc&) {
            YgsLog(Core::eLogError, QString::fromUtf8(step).toStdWString() + L": out of memory");
            return eOpOutOfMemory;
        } catch (const std::exception& e) {
            YgsLog(Core::eLogError,
                   QString::fromUtf8(step).toStdWString() + L": " + QString::fromUtf8(e.what()).toStdWString());
            return eOpFailed;
        } catch (...) {
            YgsLog(Core::eLogError, QString::fromUtf8(step).toStdWString() + L": unknown failure");
            return eOpFailed;
        }
    }

    int32_t doWork(const ToolRunner::Hooks& hooks)
    {
        const int32_t result = guarded(hooks.work, "DoOperation");
        status = result;
        return result;
    }

    int32_t doEnd(const ToolRunner::Hooks& hooks)
    {
        // When the work failed, the end hook is skipped and the work's status is returned
        // unchanged: eOpOutOfMemory from doWork stays eOpOutOfMemory. The tool's own copy is
        // dropped in either case.
        int32_t result = status;
        if (result == eOpSuccess)
            result = guarded(hooks.end, "EndOperation");
        status = result;
        {
            std::lock_guard<std::mutex> lock(mutex);
            ownCopy.reset();
        }
        return result;
    }

    // Sent for failed work too, so 100 means ended, not succeeded. A synchronous execute() sends
    // it before the end hook, an asynchronous one after it.
    void finishReport() { ToolsController::instance().notifyReactors(tool, QvmOperationState{eOpPhaseFinished, 100}); }

    // Queues job on eQoSBackground; false (status eOpFailed) when refused.
    bool queue(std::function<void()> job)
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Set before the job is dispatched, because the worker may finish before dispatchAsync
            // returns. Setting it afterwards could overwrite the worker's false and leave
            // waitForIdle() blocked for good.
            running = true;
        }
        status = eOpRunning;
        ToolsController::instance().noteRunStarted();
        auto wrapped = [this, job = std::move(job)] {
            job();
            // The runner still counts as running during this report, so a reactor that calls
            // start() or run() from it gets eOpBusy, and one that calls waitForIdle() there would
            // wait for its own thread.
            finishReport();
            {
                // Notified under the lock: once it is released a waiting
                // destructor may return and the runner be gone.
                std::lock_guard<std::mutex> lock(mutex);
                running = false;
                idle.notify_all();
            }
            // Touches just the controller, which is never destroyed, since the runner may already
            // be gone here.
            ToolsController::instance().noteRunEnded();
        };
        if (Core::dispatchAsync(std::move(wrapped), Core::eQoSBackground))
            return true;
        YgsLog(Core::eLogError, L"the worker pool refused a tool run");
        {
            std::lock_guard<std::mutex> lock(mutex);
            running = false;
        }
        ToolsController::instance().noteRunEnded();
        status = eOpFailed;
        return false;
    }

    bool isRunning()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return running;
    }
};

ToolRunner::ToolRunner(ITool* tool, EQvmToolKind kind, QvmScene* scene) : d(std::make_unique<ToolRunnerPrivate>())
{
    d->tool = tool;
    d->kind = kind;
    d->scene = scene;
    // The tool is still under construction at this point, so the controller may store the pointer
    // but not call through it.
    ToolsController::instance().registerTool(tool);
}

ToolRunner::~ToolRunner()
{
    // A queued job holds a raw pointer to the private part, which must therefore outlive the job.
    waitForIdle();
    ToolsController::instance().unregisterTool(d->tool);
}

EQvmToolKind ToolRunner::kind() const
{
    return d->kind;
}

void ToolRunner::setAsynchronous(bool asynchronous)
{
    d->asynchronous = asynchronous;
}

bool ToolRunner::isAsynchronous() const
{
    return d->asynchronous;
}

int32_t ToolRunner::start(const Hooks& hooks)
{
    if (d->isRunning())
        return eOpBusy;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Drops a copy left by an earlier run that never reached its end step, as when synchronous
        // work fails in execute(). The new run then takes a fresh snapshot of the scene.
        d->ownCopy.reset();
    }
    const int32_t result = d->guarded(hooks.start, "StartOperation");
    d->startStatus = result;
    d->status = result;
    return result;
}

int32_t ToolRunner::run(const Hooks& hooks)
{
    if (d->isRunning())
        return eOpBusy;
    if (d->startStatus != eOpSuccess)
        return d->startStatus;
    if (!d->asynchronous) {
        ToolsController::instance().noteRunStarted();
        const int32_t result = d->doWork(hooks);
        d->finishReport();
        ToolsController::instance().noteRunEnded();
        return result;
    }
    // The hooks are captured by value because the caller's Hooks object may be gone before the
    // worker gets to them.
    if (!d->queue([this, hooks] { d->doWork(hooks); }))
        return eOpFailed;
    return eOpRunning;
}

int32_t ToolRunner::end(const Hooks& hooks)
{
    // Must not be reached from a hook of an asynchronous run, which would wait for itself.
    waitForIdle();
    if (d->startStatus != eOpSuccess)
        return d->startStatus;
    return d->doEnd(hooks);
}

int32_t ToolRunner::execute(const Hooks& hooks)
{
    const int32_t started = start(hooks);
    if (started != eOpSuccess)
        return started;
    if (!d->asynchronous) {
        const int32_t worked = run(hooks);
        if (worked != eOpSuccess)
            return worked;
        return end(hooks);
    }
    // Work and end share one job, so no other run can slip in between them. The job calls doEnd()
    // directly, since end() would wait for the job it is part of.
    if (!d->queue([this, hooks] {
            if (d->doWork(hooks) == eOpSuccess)
                d->doEnd(hooks);
        }))
        return eOpFailed;
    return eOpRunning;
}

int32_t ToolRunner::status() const
{
    return d->status;
}

void ToolRunner::setSelectionSet(QvmSelectionSet* selection)
{
    d->selection = selection;
}

QvmSelectionSet* ToolRunner::selectionSet() const
{
    return d->selection;
}

QvmScene* ToolRunner::scene() const
{
    return d->scene.get();
}

void ToolRunner::waitForIdle()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    d->idle.wait(lock, [this] { return !d->running; });
}

void ToolRunner::reportProgress(int percent)
{
    ToolsController::instance().notifyReactors(d->tool, QvmOperationState{eOpPhaseRunning, percent});
}

void ToolRunner::useWorkingCopy(std::shared_ptr<std::shared_ptr<IO::ModelData>> slot)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->compositeSlot = std::move(slot);
    // Attaching or detaching a slot begins a new round, in which a copy may be made again.
    d->consumed = false;
}

bool ToolRunner::insideComposite() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->compositeSlot != nullptr;
}

std::shared_ptr<IO::ModelData> ToolRunner::workingData()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->compositeSlot) {
        // The composite's copy is made for the first sub-tool that asks.
        if (!*d->compositeSlot && !d->consumed)
            *d->compositeSlot = SnapshotMainModel(d->scene.get());
        return *d->compositeSlot;
    }
    if (!d->ownCopy)
        d->ownCopy = SnapshotMainModel(d->scene.get());
    return d->ownCopy;
}

void ToolRunner::mayConsumeWorkingCopy(bool allowed)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->mayConsume = allowed;
}

std::shared_ptr<IO::ModelData> ToolRunner::ownWorkingData()
{
    // Called before the lock is taken, because workingData() locks the same mutex and std::mutex
    // is not recursive.
    std::shared_ptr<IO::ModelData> data = workingData();
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!data)
        return nullptr;
    // Outside a composite the copy was made for this tool alone.
    if (!d->compositeSlot) {
        // Forgetting the copy makes it the caller's alone; the next workingData() call takes a new
        // snapshot.
        d->ownCopy.reset();
        return data;
    }
    if (d->mayConsume) {
        d->compositeSlot->reset();
        d->consumed = true;
        return data;
    }
    // Sub-tools that run later still read the slot, so this one gets a separate copy to change.
    return std::make_shared<IO::ModelData>(*data);
}

void ToolRunner::commitWorkingData(std::shared_ptr<IO::ModelData> edited)
{
    if (!edited)
        return;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->compositeSlot) {
            *d->compositeSlot = std::move(edited);
            return;
        }
        // This copy predates the edit. Without the reset, a later workingData() in the same run
        // would return the old geometry.
        d->ownCopy.reset();
    }
    if (!d->scene)
        return;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = d->scene->getMainModelInternal();
    if (auto* model = dynamic_cast<QvmModel*>(node.get()))
        model->replaceData(std::move(edited));
}

bool ToolRunner::readSourceInPlace(const SourceReader& read)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // An existing copy may hold edits the scene lacks, so reading the scene's model instead
        // would miss them. The caller has to fall back on workingData() when this returns false.
        if (d->consumed || (d->compositeSlot ? bool(*d->compositeSlot) : bool(d->ownCopy)))
            return false;
    }
    if (!d->scene)
        return false;
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = d->scene->getMainModelInternal();
    auto* model = dynamic_cast<QvmModel*>(node.get());
    if (model == nullptr)
        return false;
    Placement placement;
    placement.ucsUp = d->scene->getUCSUp();
    placement.ucsFront = d->scene->getUCSFront();
    model->readInPlace([&](const IO::ModelData& source, const Objects::Matrix4<double>& transform,
                           Ostrel::Veridane::Common::UnitType unit) {
        // Transform and unit are handed over by the model together with the data, while the UCS
        // vectors were read from the scene beforehand.
        placement.transform = transform;
        placement.unit = unit;
        read(source, placement);
    });
    return true;
}

std::shared_ptr<IO::ModelData> SnapshotMainModel(QvmScene* scene)
{
    if (scene == nullptr)
        return nullptr;
    // The node reference keeps the model alive while the snapshot is taken through the raw
    // pointer.
    Hwx::Objects::AutoPtr<Hwx::Graphics::QVMRenderNode> node = scene->getMainModelInternal();
    auto* model = dynamic_cast<QvmModel*>(node.get());
    if (model == nullptr)
        return nullptr;
    std::shared_ptr<IO::ModelData> copy = model->snapshot();
    copy->ucsUp = scene->getUCSUp();
    copy->ucsFront = scene->getUCSFront();
    return copy;
}

} // namespace Mavix::Graphics
