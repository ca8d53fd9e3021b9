#include "YgsLog.h"
#include "model/ModelHolder.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/ModelData.h>

#include <deque>
#include <mutex>
#include <shared_mutex>

namespace Mavix::Graphics {

using Hwx::Objects::AutoPtr;

namespace {

constexpr uint64_t kDefaultBudget = uint64_t(1) << 30;

// One recorded edit: the geometry the model does not have now, what the
// edit changed, or an action that crosses a change beside the geometry.
struct Step {
    AutoPtr<QvmModel> model;
    std::shared_ptr<IO::ModelData> data;
    std::shared_ptr<const UndoChange> change;
    uint64_t bytes = 0;
    UndoManager::CrossAction action;
    uint64_t serial = 0; // names the geometry the edit made
};

struct Sizes {
    uint64_t undo = 0;
    uint64_t redo = 0;
};

// Puts `data` into the model under its write lock and returns what it had.
// The model's scenes hear sceneToBeModified before and modelModified after.
std::shared_ptr<IO::ModelData> SwapGeometry(QvmModel& model, std::shared_ptr<IO::ModelData> data)
{
    std::vector<QvmScene*> scenes;
    for (Hwx::Graphics::ASceneContainer* container : model.scenes())
        if (auto* scene = dynamic_cast<QvmScene*>(container))
            scenes.push_back(scene);
    for (QvmScene* scene : scenes)
        scene->announceToBeModified();
    std::shared_ptr<ModelHolder> holder = model.holder();
    {
        std::unique_lock<std::shared_mutex> lock(holder->mutex);
        std::swap(holder->data, data);
        holder->version.fetch_add(1);
        holder->borderInfo.reset();
    }
    for (QvmScene* scene : scenes) {
        scene->setDirty(true);
        scene->announceModelModified(&model);
    }
    return data;
}

// Freeing a big mesh takes a while: the geometry an undo or redo swapped
// out goes on a worker, unless none takes it.
void ReleaseLater(std::shared_ptr<IO::ModelData> data)
{
    if (!data || data.use_count() > 1)
        return;
    auto holder = std::make_shared<std::shared_ptr<IO::ModelData>>(std::move(data));
    if (!Core::dispatchAsync([holder] { holder->reset(); }, Core::eQoSBackground))
        holder->reset();
}

std::shared_ptr<IO::ModelData> CurrentGeometry(QvmModel& model)
{
    std::shared_ptr<ModelHolder> holder = model.holder();
    std::shared_lock<std::shared_mutex> lock(holder->mutex);
    return holder->data;
}

// Brings the step's model to the other side of the step: a snapshot is
// swapped in (and the replaced geometry kept in the step), a change is
// reverted or reapplied on the current geometry. False, with the model as it
// was, when the change does not fit the model's geometry.
bool Cross(Step& step, bool backwards)
{
    if (step.action) {
        step.action(backwards);
        return true;
    }
    if (!step.change) {
        step.data = SwapGeometry(*step.model, std::move(step.data));
        step.bytes = UndoManager::EstimatedSize(*step.data);
        return true;
    }
    const std::shared_ptr<IO::ModelData> current = CurrentGeometry(*step.model);
    std::shared_ptr<IO::ModelData> other = backwards ? step.change->revert(*current) : step.change->reapply(*current);
    if (!other) {
        YgsLog(Core::eLogError,
               L"undo: the recorded change does not fit the model's geometry; the step is kept and not taken");
        return false;
    }
    ReleaseLater(SwapGeometry(*step.model, std::move(other)));
    return true;
}

} // namespace

UndoChange::~UndoChange() = default;

class UndoManagerPrivate {
public:
    explicit UndoManagerPrivate(QvmScene* owner) : scene(owner) {}

    QvmScene* scene;
    mutable std::mutex mutex;
    std::deque<Step> undo; // oldest first
    std::deque<Step> redo; // next to redo last
    uint64_t budget = kDefaultBudget;
    const void* pendingOwner = nullptr;
    UndoManager::PendingEdit pending;
    // Where the history stands is the serial of the newest undo step, or the
    // floor when none is left: the serial of the last step dropped from the
    // bottom, or a fresh one after a clear. Serials are never reused, so a
    // saved place whose step went stays unreachable.
    uint64_t nextSerial = 1;
    uint64_t floor = 0;
    uint64_t saved = 0;

    uint64_t placeLocked() const { return undo.empty() ? floor : undo.back().serial; }

    // The flag follows the history after an undo or a redo.
    void followHistory(bool atSaved)
    {
        if (scene != nullptr)
            scene->setDirty(!atSaved);
    }

    // Makes a step of the edit under way, if any, before one is taken.
    void commitPending();

    // A new undo step: the redo steps go, then the oldest beyond the budget.
    void push(UndoManager& owner, Step step);

    Sizes sizesLocked() const { return {uint64_t(undo.size()), uint64_t(redo.size())}; }

    uint64_t bytesLocked() const
    {
        uint64_t total = 0;
        for (const Step& step : undo)
            total += step.bytes;
        for (const Step& step : redo)
            total += step.bytes;
        return total;
    }

    // Drops the oldest steps, redo steps farthest away first once no undo step
    // is left, until the snapshots fit. The newest undo step always stays, so
    // that the last edit of even a huge mesh can be undone.
    std::vector<Step> enforceBudgetLocked()
    {
        std::vector<Step> dropped;
        uint64_t total = bytesLocked();
        while (total > budget && undo.size() + redo.size() > 1) {
            std::deque<Step>& from = undo.size() > 1 || redo.empty() ? undo : redo;
            if (&from == &undo)
                floor = from.front().serial;
            total -= from.front().bytes;
            dropped.push_back(std::move(from.front()));
            from.pop_front();
        }
        return dropped;
    }
};

UndoManager::UndoManager(QvmScene* scene) : d(std::make_unique<UndoManagerPrivate>(scene)) {}

UndoManager::~UndoManager()
{
    removeAllObservers();
}

namespace {

void AnnounceSizes(UndoManager& manager, const Sizes& before, const Sizes& after, bool undoChanged, bool redoChanged)
{
    if (undoChanged)
        manager.broadcast(&UndoRedoProtocol::undoStackChanged, before.undo, after.undo);
    if (redoChanged)
        manager.broadcast(&UndoRedoProtocol::redoStackChanged, before.redo, after.redo);
}

} // namespace

void UndoManager::recordStep(QvmModel* model, std::shared_ptr<IO::ModelData> before)
{
    if (model == nullptr || !before) {
        YgsLog(Core::eLogWarning, L"undo: a step without a model or geometry is not recorded");
        return;
    }
    Step step{AutoPtr<QvmModel>(model), std::move(before), nullptr, 0, {}};
    step.bytes = EstimatedSize(*step.data);
    d->push(*this, std::move(step));
}

void UndoManager::recordChange(QvmModel* model, std::shared_ptr<const UndoChange> change)
{
    if (model == nullptr || !change) {
        YgsLog(Core::eLogWarning, L"undo: a step without a model or change is not recorded");
        return;
    }
    Step step{AutoPtr<QvmModel>(model), nullptr, std::move(change), 0, {}};
    step.bytes = step.change->bytes();
    d->push(*this, std::move(step));
}

void UndoManager::recordAction(QvmModel* model, CrossAction cross, uint64_t bytes)
{
    if (model == nullptr || !cross) {
        YgsLog(Core::eLogWarning, L"undo: a step without a model or action is not recorded");
        return;
    }
    Step step{AutoPtr<QvmModel>(model), nullptr, nullptr, bytes, std::move(cross)};
    d->push(*this, std::move(step));
}

void UndoManagerPrivate::push(UndoManager& owner, Step step)
{
    Sizes sizesBefore, sizesAfter;
    std::vector<Step> released; // destroyed after the lock
    {
        std::lock_guard<std::mutex> lock(mutex);
        sizesBefore = sizesLocked();
        step.serial = nextSerial++;
        undo.push_back(std::move(step));
        for (Step& dropped : redo)
            released.push_back(std::move(dropped));
        redo.clear();
        for (Step& dropped : enforceBudgetLocked())
            released.push_back(std::move(dropped));
        sizesAfter = sizesLocked();
    }
    AnnounceSizes(owner, sizesBefore, sizesAfter, true, sizesBefore.redo != 0);
}

void UndoManager::setPendingEdit(const void* owner, PendingEdit commit)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->pendingOwner = commit ? owner : nullptr;
    d->pending = std::move(commit);
}

void UndoManager::clearPendingEdit(const void* owner)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (d->pendingOwner != owner)
        return;
    d->pendingOwner = nullptr;
    d->pending = nullptr;
}

void UndoManagerPrivate::commitPending()
{
    UndoManager::PendingEdit commit;
    {
        std::lock_guard<std::mutex> lock(mutex);
        commit = pending;
    }
    if (commit)
        commit();
}

bool UndoManager::undo()
{
    d->commitPending();
    Step step;
    Sizes sizesBefore;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->undo.empty())
            return false;
        sizesBefore = d->sizesLocked();
        step = std::move(d->undo.back());
        d->undo.pop_back();
    }
    const bool crossed = Cross(step, true);
    Sizes sizesAfter;
    bool atSaved = false;
    std::vector<Step> released;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A step that did not fit stays where it was: dropping it would leave
        // every older step facing a geometry it was not made for.
        if (crossed)
            d->redo.push_back(std::move(step));
        else
            d->undo.push_back(std::move(step));
        released = d->enforceBudgetLocked();
        sizesAfter = d->sizesLocked();
        atSaved = d->placeLocked() == d->saved;
    }
    d->followHistory(atSaved);
    AnnounceSizes(*this, sizesBefore, sizesAfter, true, true);
    return crossed;
}

bool UndoManager::redo()
{
    d->commitPending();
    Step step;
    Sizes sizesBefore;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->redo.empty())
            return false;
        sizesBefore = d->sizesLocked();
        step = std::move(d->redo.back());
        d->redo.pop_back();
    }
    const bool crossed = Cross(step, false);
    Sizes sizesAfter;
    bool atSaved = false;
    std::vector<Step> released;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (crossed)
            d->undo.push_back(std::move(step));
        else
            d->redo.push_back(std::move(step));
        released = d->enforceBudgetLocked();
        sizesAfter = d->sizesLocked();
        atSaved = d->placeLocked() == d->saved;
    }
    d->followHistory(atSaved);
    AnnounceSizes(*this, sizesBefore, sizesAfter, true, true);
    return crossed;
}

uint64_t UndoManager::memoryUsed() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->bytesLocked();
}

uint64_t UndoManager::undoCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->undo.size();
}

uint64_t UndoManager::redoCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->redo.size();
}

void UndoManager::setMemoryBudget(uint64_t bytes)
{
    Sizes sizesBefore, sizesAfter;
    std::vector<Step> released;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->budget = bytes;
        sizesBefore = d->sizesLocked();
        released = d->enforceBudgetLocked();
        sizesAfter = d->sizesLocked();
    }
    AnnounceSizes(*this, sizesBefore, sizesAfter, sizesBefore.undo != sizesAfter.undo,
                  sizesBefore.redo != sizesAfter.redo);
}

void UndoManager::markSaved()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->saved = d->placeLocked();
}

bool UndoManager::isAtSaved() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->placeLocked() == d->saved;
}

uint64_t UndoManager::memoryBudget() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->budget;
}

void UndoManager::clear()
{
    Sizes sizesBefore;
    std::deque<Step> undone, redone; // destroyed after the lock
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        sizesBefore = d->sizesLocked();
        undone.swap(d->undo);
        redone.swap(d->redo);
        d->floor = d->nextSerial++;
    }
    AnnounceSizes(*this, sizesBefore, Sizes(), sizesBefore.undo != 0, sizesBefore.redo != 0);
}

uint64_t UndoManager::EstimatedSize(const IO::ModelData& data)
{
    // Positions, normals, colours and status per vertex; connectivity and
    // texture coordinates per halfedge; normals, texture index and status per
    // face. Texture bytes are shared between copies and not counted.
    const IO::QvmTriMesh& mesh = data.mesh;
    const uint64_t perVertex = 3 * sizeof(float) * 2 + 4 + 4 + sizeof(int);
    const uint64_t perHalfedge = 4 * sizeof(int) + 2 * sizeof(float);
    const uint64_t perEdge = 4;
    const uint64_t perFace = sizeof(int) + 3 * sizeof(float) + sizeof(int) + 4;
    return sizeof(IO::ModelData) + uint64_t(mesh.n_vertices()) * perVertex + uint64_t(mesh.n_halfedges()) * perHalfedge
           + uint64_t(mesh.n_edges()) * perEdge + uint64_t(mesh.n_faces()) * perFace;
}

} // namespace Mavix::Graphics
