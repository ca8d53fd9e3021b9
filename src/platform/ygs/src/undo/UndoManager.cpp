#include "YgsLog.h"
#include "model/ModelHolder.h"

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

// One recorded edit: the geometry the model does not have now.
struct Step {
    AutoPtr<QvmModel> model;
    std::shared_ptr<IO::ModelData> data;
    uint64_t bytes = 0;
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

} // namespace

class UndoManagerPrivate {
public:
    explicit UndoManagerPrivate(QvmScene* owner) : scene(owner) {}

    QvmScene* scene;
    mutable std::mutex mutex;
    std::deque<Step> undo; // oldest first
    std::deque<Step> redo; // next to redo last
    uint64_t budget = kDefaultBudget;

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
    Step step{AutoPtr<QvmModel>(model), std::move(before), 0};
    step.bytes = EstimatedSize(*step.data);
    Sizes sizesBefore, sizesAfter;
    std::vector<Step> released; // destroyed after the lock
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        sizesBefore = d->sizesLocked();
        d->undo.push_back(std::move(step));
        for (Step& dropped : d->redo)
            released.push_back(std::move(dropped));
        d->redo.clear();
        for (Step& dropped : d->enforceBudgetLocked())
            released.push_back(std::move(dropped));
        sizesAfter = d->sizesLocked();
    }
    AnnounceSizes(*this, sizesBefore, sizesAfter, true, sizesBefore.redo != 0);
}

bool UndoManager::undo()
{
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
    step.data = SwapGeometry(*step.model, std::move(step.data));
    step.bytes = EstimatedSize(*step.data);
    Sizes sizesAfter;
    std::vector<Step> released;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->redo.push_back(std::move(step));
        released = d->enforceBudgetLocked();
        sizesAfter = d->sizesLocked();
    }
    AnnounceSizes(*this, sizesBefore, sizesAfter, true, true);
    return true;
}

bool UndoManager::redo()
{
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
    step.data = SwapGeometry(*step.model, std::move(step.data));
    step.bytes = EstimatedSize(*step.data);
    Sizes sizesAfter;
    std::vector<Step> released;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->undo.push_back(std::move(step));
        released = d->enforceBudgetLocked();
        sizesAfter = d->sizesLocked();
    }
    AnnounceSizes(*this, sizesBefore, sizesAfter, true, true);
    return true;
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
