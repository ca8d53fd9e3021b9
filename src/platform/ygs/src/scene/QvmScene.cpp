/*
 * Keeps a scene's render nodes in lists by item type and loads or writes the main model, as a rule
 * on a worker of the pool. A load runs from loadModel through runLoad to loadInto, which reads the
 * package, swaps the new model in, and only then decodes the textures. Both ways of writing share
 * the same three steps: prepareWrite claims the scene's one write slot, write stores the data, and
 * finishWrite gives the slot back. One recursive mutex guards the lists, the UCS and the current
 * load job, while the writing and dirty flags are atomics. Observers hear of changes through the
 * announce methods, and the caller of a load or an asynchronous write through its callback.
 */
#include "YgsLog.h"
#include "model/ModelHolder.h"
#include "scene/SceneRegistry.h"
#include "tools/BorderInfoTool.h"
#include "tools/defect/DefectManager.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/ISceneNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/MeshIOService.h>

#include <QFile>
#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <shared_mutex>

namespace Mavix::Graphics {

using Hwx::Graphics::ARenderNode;
using Hwx::Graphics::QVMRenderNode;
using Hwx::Objects::AutoPtr;
using Hwx::Objects::SBox3;
using IO::MeshStatus;

namespace {

constexpr float kGeometryShare = 0.8f; // load progress: reading up to 0.8, textures the rest

// One load in flight: its abort flag, and whether it has ended.
struct LoadJob {
    // Checked by the loading thread between steps; setting it only asks the load to stop, and the
    // load still reports a final code.
    std::atomic<bool> aborted{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;

    void finish()
    {
        {
            // Setting done under the mutex keeps a waiter from testing it, missing the
            // notification and then sleeping for good.
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        ended.notify_all();
    }
    void waitUntilDone()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate lets a wait that starts after finish() return at once, and guards against
        // spurious wake-ups.
        ended.wait(lock, [this] { return done; });
    }
};

void Report(const SceneCallback& callback, QvmScene* scene, int modelId, MeshStatus code, float value)
{
    // An empty callback is allowed: the load or write then runs without reports.
    if (callback)
        callback(scene, modelId, code, value);
}

// The final codes a load may end with.
MeshStatus FinalLoadCode(MeshStatus code)
{
    switch (code) {
    case IO::eMeshVersionNotSupported:
    case IO::eMeshUpdateRequired:
    case IO::eMeshLoadFailed:
    case IO::eMeshAborted:
    case IO::eMeshOutOfMemory:
    case IO::eMeshCorrupted: return code;
    // Every code not listed becomes a plain failure, eMeshLoaded included, so the caller must sort
    // out success before asking.
    default: return IO::eMeshLoadFailed;
    }
}

// Narrows whatever the package writer returns to the codes a write may end with; here success is
// among them, so it can be applied to any result.
MeshStatus FinalWriteCode(MeshStatus code)
{
    switch (code) {
    case IO::eMeshSaved:
    case IO::eMeshTargetNotWritable:
    case IO::eMeshWriteFailed:
    case IO::eMeshOutOfMemory: return code;
    default: return IO::eMeshWriteFailed;
    }
}

// Widens box to enclose other. An empty box on either side needs its own branch: its limits are
// not used, so an empty other changes nothing and an empty box simply takes over other.
void Grow(SBox3& box, const SBox3& other)
{
    if (other.IsEmpty())
        return;
    if (box.IsEmpty()) {
        box = other;
        return;
    }
    box.Min = Hwx::vec3<double>(std::min(box.Min.x, other.Min.x), std::min(box.Min.y, other.Min.y),
                                std::min(box.Min.z, other.Min.z));
    box.Max = Hwx::vec3<double>(std::max(box.Max.x, other.Max.x), std::max(box.Max.y, other.Max.y),
                                std::max(box.Max.z, other.Max.z));
}

SBox3 WorldBoundsOf(const ARenderNode* node)
{
    if (auto* model = dynamic_cast<const QVMRenderNode*>(node))
        return model->modelBounds();
    return node->bounds();
}

} // namespace

// State behind QvmScene, and the steps of loading and writing that run on worker threads. Methods
// ending in Locked expect the caller to hold the mutex.
class QvmScenePrivate {
public:
    explicit QvmScenePrivate(QvmScene* owner) : q(owner), undo(owner), defects(owner) {}

    QvmScene* q;
    UndoManager undo;
    DefectManager defects;
    // Recursive because loadInto announces a change while holding it, and code called from there
    // on the same thread may use the scene's getters, which lock again.
    mutable std::recursive_mutex mutex; // items, UCS and the job state
    // Indexed by SceneItemType, so a type that comes from a caller must pass validType first.
    std::array<std::vector<AutoPtr<ARenderNode>>, 4> items;
    Objects::Vector3<float> ucsUp{0, 0, 1};
    Objects::Vector3<float> ucsFront{0, -1, 0};
    // Null when no load is pending; a newer load puts its own job here while the older one may
    // still be running.
    std::shared_ptr<LoadJob> currentLoad;
    std::atomic<bool> writing{false};
    std::atomic<bool> dirty{false};

    static bool validType(SceneItemType type) { return type >= eSceneItemModel && type <= eSceneItemManipulator; }

    // The main model is by definition the front of the model list. Null when the list is empty or
    // its front node is not a QvmModel.
    QvmModel* mainModelLocked() const
    {
        const auto& models = items[eSceneItemModel];
        return models.empty() ? nullptr : dynamic_cast<QvmModel*>(models.front().get());
    }

    // Takes a counted reference under the lock, so the model outlives its removal from the scene
    // by another thread for as long as the caller holds it.
    AutoPtr<QvmModel> mainModel() const
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        return AutoPtr<QvmModel>(mainModelLocked());
    }

    // Removes every item of the type; the references are released after the
    // lock, so no node destructor runs under it.
    std::vector<AutoPtr<ARenderNode>> takeItems(SceneItemType type)
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        std::vector<AutoPtr<ARenderNode>> taken;
        taken.swap(items[type]);
        for (const AutoPtr<ARenderNode>& node : taken)
            node->noteRemovedFrom(q);
        return taken;
    }

    void abortLoad()
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (currentLoad)
            currentLoad->aborted = true;
    }

    void runLoad(const std::shared_ptr<LoadJob>& job, const std::shared_ptr<LoadJob>& previous, IO::EPackageCheck check,
                 const SceneCallback& callback, const std::wstring& path);
    MeshStatus loadInto(const std::shared_ptr<LoadJob>& job, IO::EPackageCheck check, const SceneCallback& callback,
                        const std::wstring& path, int& modelId);
    MeshStatus write(const std::shared_ptr<IO::ModelData>& data, const std::wstring& target,
                     const std::shared_ptr<std::wstring>& thumbnailPng, const IO::ProgressFn& progress);
    std::shared_ptr<IO::ModelData> prepareWrite(const std::wstring& target,
                                                const std::shared_ptr<std::wstring>& thumbnailPng,
                                                AutoPtr<QvmModel>& model);
    void finishWrite(MeshStatus code, const AutoPtr<QvmModel>& model, const std::wstring& target);
};

QvmScene::QvmScene() : d(std::make_unique<QvmScenePrivate>(this))
{
    SceneRegistry::noteCreated();
}

QvmScene::~QvmScene()
{
    // Nodes are taken out while the private part still exists, because noteRemovedFrom is handed
    // this scene.
    d->abortLoad();
    for (int type = eSceneItemModel; type <= eSceneItemManipulator; ++type)
        d->takeItems(SceneItemType(type));
    removeAllObservers();
    SceneRegistry::noteDestroyed();
}

// The pointer carries no reference: it is good only while the scene or someone else holds the
// model. getMainModelInternal returns a counted one.
Objects::IQVMNode* QvmScene::getMainModel() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->mainModelLocked();
}

AutoPtr<QVMRenderNode> QvmScene::getMainModelInternal() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return AutoPtr<QVMRenderNode>(d->mainModelLocked());
}

Objects::IQVMNode* QvmScene::getModelById(int modelId) const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    for (const AutoPtr<ARenderNode>& node : d->items[eSceneItemModel]) {
        // Items in the model list that are not IQVMNodes are passed over.
        auto* model = dynamic_cast<Objects::IQVMNode*>(node.get());
        if (model != nullptr && model->getModelId() == modelId)
            return model;
    }
    return nullptr;
}

bool QvmScene::isReady() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    // A model counts as ready only after its load has ended: between eMeshReadyToShow and the last
    // texture the scene already has a main model, but currentLoad is still set.
    return d->mainModelLocked() != nullptr && !d->currentLoad && !d->writing;
}

void QvmScene::loadModel(SceneCallback callback, const std::wstring& path, IO::EPackageCheck check)
{
    auto job = std::make_shared<LoadJob>();
    std::shared_ptr<LoadJob> previous;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        previous = d->currentLoad;
        if (previous)
            previous->aborted = true; // a second load first ends the running one with eMeshAborted
        // Swapping the job in under the same lock chains the loads: with A running, B waits for A
        // and a following C waits for B, so their ends are reported in order.
        d->currentLoad = job;
    }
    AutoPtr<QvmScene> self(this); // the scene lives until the load has reported its end
    auto work = [self, job, previous, check, callback, path] {
        self->d->runLoad(job, previous, check, callback, path);
    };
    if (!Core::dispatchAsync(std::move(work), Core::eQoSUserInitiated)) {
        YgsLog(Core::eLogError, L"loadModel: the worker pool refused the load of " + path);
        {
            std::lock_guard<std::recursive_mutex> lock(d->mutex);
            // Another loadModel call may have stored its own job since, and that one must stay.
            if (d->currentLoad == job)
                d->currentLoad.reset();
        }
        // A later load may already have taken this job as its predecessor and would wait forever
        // if it were never finished.
        job->finish();
        Report(callback, this, 0, IO::eMeshLoadFailed, 0.0f);
    }
}

void QvmScenePrivate::runLoad(const std::shared_ptr<LoadJob>& job, const std::shared_ptr<LoadJob>& previous,
                              IO::EPackageCheck check, const SceneCallback& callback, const std::wstring& path)
{
    if (previous)
        previous->waitUntilDone(); // its final code comes before any code of this load
    int modelId = 0;
    MeshStatus code = IO::eMeshLoadFailed;
    try {
        code = loadInto(job, check, callback, path, modelId);
    } catch (const std::bad_alloc&) {
        code = IO::eMeshOutOfMemory;
    }
    if (code != IO::eMeshLoaded) {
        // Callers get a model id only with eMeshLoaded; each other ending reports 0.
        modelId = 0;
        YgsLog(Core::eLogWarning, L"load of " + path + L" ended with code " + std::to_wstring(int(code)));
    }
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // Cleared before the final report, so a callback that asks isReady() no longer finds this
        // load in the way.
        if (currentLoad == job)
            currentLoad.reset();
    }
    Report(callback, q, modelId, code, 0.0f);
    // Comes after the report because the next load waits for it before sending its first code.
    job->finish();
}

MeshStatus QvmScenePrivate::loadInto(const std::shared_ptr<LoadJob>& job, IO::EPackageCheck check,
                                     const SceneCallback& callback, const std::wstring& path, int& modelId)
{
    Report(callback, q, 0, IO::eMeshProgress, 0.0f);
    auto data = std::make_shared<IO::ModelData>();
    const IO::ProgressFn progress = [&](MeshStatus, float fraction) {
        // Returning false asks the reader to stop. The test comes first, so no progress goes out
        // once the abort has been seen here.
        if (job->aborted)
            return false;
        // Reading fills the first part of the bar: a fraction of 0.5 is reported as 0.4, and 1.0
        // as 0.8.
        Report(callback, q, 0, IO::eMeshProgress, std::clamp(fraction, 0.0f, 1.0f) * kGeometryShare);
        return true;
    };
    const MeshStatus read = IO::GetMeshIOService()->openPackage(path, *data, progress, check);
    // An abort wins over whatever the reader returned, even a complete read.
    if (job->aborted)
        return IO::eMeshAborted;
    if (read != IO::eMeshLoaded)
        return FinalLoadCode(read);
    // prepareWrite compares this path with the target to decide whether the package's own
    // thumbnail may stay.
    if (data->sourcePath.empty())
        data->sourcePath = path;

    AutoPtr<QvmModel> model = QvmModel::create(data);
    // The boundary loops come with the load, while nothing else reads the
    // mesh: asked for later, their record waits for the first frame's arrays,
    // which hold the mesh for a long while on a big model.
    {
        std::unique_lock<std::shared_mutex> lock(model->holder()->mutex);
        model->borderInfo()->setLoops(BorderInfoTool::BoundaryLoops(data->mesh));
    }
    std::vector<AutoPtr<ARenderNode>> replaced;
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // The abort flag is set under this same mutex, so test and swap act as one step. An
        // unloadAllModels running alongside either stops the load here or finds the new model in
        // the list and removes it.
        if (job->aborted)
            return IO::eMeshAborted;
        q->announceToBeModified();
        replaced.swap(items[eSceneItemModel]); // the old model leaves before the new one enters
        for (const AutoPtr<ARenderNode>& node : replaced)
            node->noteRemovedFrom(q);
        items[eSceneItemModel].push_back(AutoPtr<ARenderNode>(model.get()));
        model->noteAddedTo(q);
        ucsUp = data->ucsUp;
        ucsFront = data->ucsFront;
        dirty = false;
    }
    // Drops the scene's references to the old models only now, so that none of their destructors
    // runs under the lock.
    replaced.clear();
    undo.clear(); // the steps belonged to the model that left
    undo.markSaved();
    q->announceSceneModified();
    Report(callback, q, 0, IO::eMeshReadyToShow, 0.0f);

    // Textures decode after the geometry is shown, unless the open that
    // judged them decoded them already.
    std::shared_ptr<ModelHolder> holder = model->holder();
    const size_t textureCount = data->textures.size();
    for (size_t i = 0; i < textureCount; ++i) {
        // From here on an abort does not take the model out again: it is already in the list, and
        // the load merely ends with eMeshAborted and id 0.
        if (job->aborted)
            return IO::eMeshAborted;
        if (data->textures[i].decoded.isNull()) {
            QImage decoded = QImage::fromData(data->textures[i].encoded);
            // A texture that cannot be decoded does not fail the load; it keeps a null image and
            // the loop goes on.
            if (decoded.isNull())
                YgsLog(Core::eLogWarning, L"texture " + std::to_wstring(i) + L" of " + path + L" does not decode");
            // Decoding runs before the lock is taken, so users of the mesh are held up only for
            // the moment of the assignment.
            std::unique_lock<std::shared_mutex> lock(holder->mutex);
            data->textures[i].decoded = std::move(decoded);
        }
        // Textures share the last fifth equally: with four of them the reports are 0.85, 0.90,
        // 0.95 and 1.0.
        Report(callback, q, 0, IO::eMeshProgress,
               kGeometryShare + (1.0f - kGeometryShare) * float(i + 1) / float(textureCount));
    }
    // Without textures the loop reports nothing, and progress would stop at the reading share.
    if (textureCount == 0)
        Report(callback, q, 0, IO::eMeshProgress, 1.0f);
    if (job->aborted)
        return IO::eMeshAborted;
    modelId = model->getModelId();
    // The announcement made at the swap came before the textures were decoded, so the model is
    // announced again now that its images are in place.
    q->announceModelModified(model.get());
    return IO::eMeshLoaded;
}

// Claims the write slot and collects what is to be written. Null means nothing was claimed, and
// model tells why: null when the scene has no main model, set when another write is running. After
// a non-null result the caller must end with finishWrite, or the model stays busy and each later
// write is refused.
std::shared_ptr<IO::ModelData> QvmScenePrivate::prepareWrite(const std::wstring& target,
                                                             const std::shared_ptr<std::wstring>& thumbnailPng,
                                                             AutoPtr<QvmModel>& model)
{
    model = mainModel();
    if (!model)
        return nullptr;
    bool expected = false;
    // Test and set in one atomic step, so of two threads that start a write at once just one gets
    // through.
    if (!writing.compare_exchange_strong(expected, true))
        return nullptr;
    model->setBusy(true);
    std::shared_ptr<IO::ModelData> data = model->snapshot();
    {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // setUCS changes only the scene's copy of the frame, so the current one has to be put into
        // the data here.
        data->ucsUp = ucsUp;
        data->ucsFront = ucsFront;
    }
    // A given readable PNG replaces the thumbnail; otherwise the package's own
    // thumbnail is kept only when the model is written back to its own file.
    QByteArray png;
    if (thumbnailPng && !thumbnailPng->empty()) {
        QFile file(QString::fromStdWString(*thumbnailPng));
        if (file.open(QIODevice::ReadOnly))
            png = file.readAll();
        // A file that opens but does not decode as PNG is treated as if no thumbnail had been
        // given.
        if (!png.isEmpty() && QImage::fromData(png, "PNG").isNull())
            png.clear();
    }
    if (!png.isEmpty())
        data->thumbnailPng = png;
    else if (QString::fromStdWString(data->sourcePath) != QString::fromStdWString(target))
        data->thumbnailPng.clear();
    return data;
}

// The thumbnail parameter stays unnamed because prepareWrite has already put the image into data.
// Running out of memory is turned into a code, so finishWrite still runs after it.
MeshStatus QvmScenePrivate::write(const std::shared_ptr<IO::ModelData>& data, const std::wstring& target,
                                  const std::shared_ptr<std::wstring>&, const IO::ProgressFn& progress)
{
    try {
        return FinalWriteCode(IO::GetMeshIOService()->writePackage(*data, target, progress));
    } catch (const std::bad_alloc&) {
        return IO::eMeshOutOfMemory;
    }
}

// Ends a write that prepareWrite began, whatever its result. A failed write leaves the dirty flag
// and the undo manager's saved mark as they were, so the changes still count as unsaved.
void QvmScenePrivate::finishWrite(MeshStatus code, const AutoPtr<QvmModel>& model, const std::wstring& target)
{
    if (code == IO::eMeshSaved) {
        model->markSaved(target);
        dirty = false;
        undo.markSaved();
    } else {
        YgsLog(Core::eLogWarning, L"write of " + target + L" ended with code " + std::to_wstring(int(code)));
    }
    model->setBusy(false);
    // Released last, so that the next write cannot start while this one is still updating the
    // saved state.
    writing = false;
}

// True means only that the write was queued; its result arrives through the callback. False comes
// after an eMeshWriteFailed report made on the calling thread.
bool QvmScene::writeMainModel(SceneCallback callback, const std::wstring& target,
                              std::shared_ptr<std::wstring> thumbnailPng)
{
    AutoPtr<QvmModel> model;
    std::shared_ptr<IO::ModelData> data = d->prepareWrite(target, thumbnailPng, model);
    if (!data) {
        YgsLog(Core::eLogError,
               model ? L"writeMainModel: a write is already running" : L"writeMainModel: the scene has no main model");
        Report(callback, this, 0, IO::eMeshWriteFailed, 0.0f);
        return false;
    }
    AutoPtr<QvmScene> self(this); // the scene lives until the write has reported its end
    const int modelId = model->getModelId();
    // The closure holds its own references to model and data, so the write carries on if a load
    // replaces the model in the scene meanwhile.
    auto work = [self, model, data, callback, target, thumbnailPng, modelId] {
        QvmScene* scene = self.get();
        Report(callback, scene, modelId, IO::eMeshProgress, 0.0f);
        const IO::ProgressFn progress = [&](MeshStatus code, float fraction) {
            const MeshStatus reported = code == IO::eMeshWriteProgress ? IO::eMeshWriteProgress : IO::eMeshProgress;
            Report(callback, scene, modelId, reported, std::clamp(fraction, 0.0f, 1.0f));
            // Always continues: unlike a load, a write has no abort flag.
            return true;
        };
        const MeshStatus code = scene->d->write(data, target, thumbnailPng, progress);
        scene->d->finishWrite(code, model, target);
        // By now finishWrite has freed the slot, so the callback may start another write.
        Report(callback, scene, modelId, code, 0.0f);
    };
    if (!Core::dispatchAsync(std::move(work), Core::eQoSUserInitiated)) {
        YgsLog(Core::eLogError, L"writeMainModel: the worker pool refused the write of " + target);
        // The claim made by prepareWrite has to be undone here, since the worker that would have
        // done it never runs.
        d->finishWrite(IO::eMeshWriteFailed, model, target);
        Report(callback, this, modelId, IO::eMeshWriteFailed, 0.0f);
        return false;
    }
    return true;
}

// Does the whole write on the calling thread with an empty progress function; the returned code is
// the only report.
MeshStatus QvmScene::writeMainModelSynchronously(const std::wstring& target, std::shared_ptr<std::wstring> thumbnailPng)
{
    AutoPtr<QvmModel> model;
    std::shared_ptr<IO::ModelData> data = d->prepareWrite(target, thumbnailPng, model);
    if (!data) {
        YgsLog(Core::eLogError, model ? L"writeMainModelSynchronously: a write is already running"
                                      : L"writeMainModelSynchronously: the scene has no main model");
        return IO::eMeshWriteFailed;
    }
    const MeshStatus code = d->write(data, target, thumbnailPng, IO::ProgressFn());
    d->finishWrite(code, model, target);
    return code;
}

void QvmScene::unloadAllModels()
{
    // The abort must precede the clearing: the other way round, a running load could put its model
    // in just after the list was emptied.
    d->abortLoad();
    clearScene(eSceneItemModel);
    d->undo.clear();
    d->undo.markSaved();
    d->dirty = false;
}

void QvmScene::clearScene(SceneItemType type)
{
    if (!QvmScenePrivate::validType(type))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        // An already empty list returns without any announcement.
        if (d->items[type].empty())
            return;
    }
    if (type == eSceneItemModel)
        announceToBeModified();
    std::vector<AutoPtr<ARenderNode>> taken = d->takeItems(type);
    // The references go before observers are told, so the scene no longer keeps the nodes alive
    // when sceneModified arrives.
    taken.clear();
    announceSceneModified();
}

// Refuses a null node, an unknown type and a node already listed under the same type. The same
// node may stand in the list of another type.
bool QvmScene::addSceneItem(ARenderNode* node, SceneItemType type)
{
    if (node == nullptr || !QvmScenePrivate::validType(type))
        return false;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        auto& list = d->items[type];
        if (std::find(list.begin(), list.end(), node) != list.end())
            return false;
    }
    if (type == eSceneItemModel)
        announceToBeModified();
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        // Without a main model an eSceneItemModel node becomes it; otherwise it is an
        // additional model item behind the main one.
        auto& list = d->items[type];
        // Inserting at the front is what makes the node the main model. If the list holds only a
        // node that is no QvmModel, adding a QvmModel gives [model, other]; a second QvmModel is
        // then appended behind them.
        if (type == eSceneItemModel && d->mainModelLocked() == nullptr && dynamic_cast<QvmModel*>(node) != nullptr)
            list.insert(list.begin(), AutoPtr<ARenderNode>(node));
        else
            list.push_back(AutoPtr<ARenderNode>(node));
        node->noteAddedTo(this);
        if (type == eSceneItemModel)
            d->dirty = true;
    }
    announceSceneModified();
    return true;
}

bool QvmScene::addGraphicsNode(ISceneNode* node, SceneItemType type)
{
    if (node == nullptr || !QvmScenePrivate::validType(type))
        return false;
    bool allAdded = true;
    for (ARenderNode* renderNode : node->renderNodes())
        allAdded = addSceneItem(renderNode, type) && allAdded;
    node->addedToScene(this, type);
    return allAdded;
}

bool QvmScene::removeSceneItem(ARenderNode* node, SceneItemType type)
{
    if (node == nullptr || !QvmScenePrivate::validType(type))
        return false;
    // Also keeps node valid for the calls below when the scene held the last reference.
    AutoPtr<ARenderNode> removed; // released after the lock
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        auto& list = d->items[type];
        auto it = std::find(list.begin(), list.end(), node);
        if (it == list.end())
            return false;
        removed = *it;
        // Erasing the front model item moves the next one up, and that becomes the main model if
        // it is a QvmModel.
        list.erase(it);
        bool stillListed = false;
        for (const auto& other : d->items)
            stillListed = stillListed || std::find(other.begin(), other.end(), node) != other.end();
        // A node may be listed under several types; it is told of its removal only when the last
        // entry is gone.
        if (!stillListed)
            node->noteRemovedFrom(this);
        if (type == eSceneItemModel)
            d->dirty = true;
    }
    announceSceneModified();
    return true;
}

std::vector<AutoPtr<ARenderNode>> QvmScene::items(SceneItemType type) const
{
    if (!QvmScenePrivate::validType(type))
        return {};
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    // Returns a copy with counted references, so the caller can walk the nodes without the lock
    // while the scene changes.
    return d->items[type];
}

Objects::Vector3<float> QvmScene::getUCSUp() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->ucsUp;
}

Objects::Vector3<float> QvmScene::getUCSFront() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->ucsFront;
}

void QvmScene::setUCS(const Objects::Vector3<float>& up, const Objects::Vector3<float>& front)
{
    Objects::Vector3<float> oldUp, oldFront, newUp = up, newFront = front;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        oldUp = d->ucsUp;
        oldFront = d->ucsFront;
        d->ucsUp = up;
        d->ucsFront = front;
    }
    // Set and broadcast even when the new frame equals the old one.
    d->dirty = true;
    broadcast(&SceneModifiedProtocol::sceneUCSChanged, oldUp, oldFront, newUp, newFront);
}

// Builds a rigid transform whose rows are the UCS axes and whose origin is the centre of the main
// model's bounds. With the default frame and a centre of (10, 20, 5) the axes are those of the
// world and the last column is -10, -20, -5, which takes the centre to zero.
Objects::Matrix4<float> QvmScene::getWCSToUCSMatrix() const
{
    Objects::Vector3<float> up = getUCSUp();
    Objects::Vector3<float> front = getUCSFront();
    if (up.lengthSquared() == 0.0f)
        up = Objects::Vector3<float>(0, 0, 1);
    up.normalize();
    // Takes away the part of front that runs along up: for up (0, 0, 1), front (0, -1, 1) becomes
    // (0, -1, 0).
    front = front - up * front.dot(up); // at right angles to up
    // Front was zero or parallel to up, so nothing usable is left to normalize and some
    // perpendicular direction stands in.
    if (front.lengthSquared() < 1e-12f)
        front = up.getPerpendicularVector();
    front.normalize();
    // Right-handed: the default frame (up +z, front -y) is the world itself.
    const Objects::Vector3<float> x = up.cross(front);
    const Objects::Vector3<float> y = -front;
    const Objects::Vector3<float> z = up;
    Objects::Vector3<float> origin;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        if (QvmModel* model = d->mainModelLocked()) {
            const Hwx::vec3<double> c = model->modelBounds().Center();
            origin = Objects::Vector3<float>(float(c.x), float(c.y), float(c.z));
        }
    }
    Objects::Matrix4<float> m;
    const Objects::Vector3<float> axes[3] = {x, y, z};
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = axes[row].x;
        m(row, 1) = axes[row].y;
        m(row, 2) = axes[row].z;
        // Turns first and then shifts: the offset is the origin measured along this axis, negated.
        m(row, 3) = -axes[row].dot(origin);
    }
    return m;
}

// Joins the visible models and display aids; other item types do not count. When nothing
// contributes, a unit cube around the world origin is returned, so callers get a box with a size.
SBox3 QvmScene::getBounds() const
{
    SBox3 box;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        for (SceneItemType type : {eSceneItemModel, eSceneItemDisplayAid})
            for (const AutoPtr<ARenderNode>& node : d->items[type])
                if (node->isVisible())
                    Grow(box, WorldBoundsOf(node.get()));
    }
    if (box.IsEmpty())
        return SBox3(Hwx::vec3<double>(-0.5, -0.5, -0.5), Hwx::vec3<double>(0.5, 0.5, 0.5));
    return box;
}

// Bounds of the main model alone, hidden or not; empty without a model. It transforms the corners
// of the world box rather than the mesh, so the result can be looser than the mesh needs: a cube
// of side 2 turned by 45 degrees about up gives a width of about 2.83.
SBox3 QvmScene::getBoundsInUCS() const
{
    AutoPtr<QvmModel> model = d->mainModel();
    if (!model)
        return SBox3();
    const SBox3 world = model->modelBounds();
    if (world.IsEmpty())
        return world;
    const Objects::Matrix4<float> toUcs = getWCSToUCSMatrix();
    SBox3 box;
    for (int corner = 0; corner < 8; ++corner) {
        // Bits 0, 1 and 2 of corner choose Max over Min for x, y and z: corner 5 is (Max.x, Min.y,
        // Max.z).
        const Objects::Vector3<float> p(float((corner & 1) ? world.Max.x : world.Min.x),
                                        float((corner & 2) ? world.Max.y : world.Min.y),
                                        float((corner & 4) ? world.Max.z : world.Min.z));
        const Objects::Vector3<float> u = toUcs.TransformPoint(p);
        Grow(box, SBox3(Hwx::vec3<double>(u.x, u.y, u.z), Hwx::vec3<double>(u.x, u.y, u.z)));
    }
    return box;
}

bool QvmScene::isDirty() const
{
    return d->dirty;
}

void QvmScene::setDirty(bool dirty)
{
    d->dirty = dirty;
    // Keeps the undo manager's saved mark in step with the flag.
    if (!dirty)
        d->undo.markSaved();
}

void QvmScene::notifyObservers()
{
    if (AutoPtr<QvmModel> model = d->mainModel())
        announceModelModified(model.get());
    announceSceneModified();
}

UndoManager* QvmScene::undoManager()
{
    // Owned by the scene and valid only as long as it lives.
    return &d->undo;
}

IDefectManager* QvmScene::defectManager()
{
    return &d->defects;
}

// Takes a dying node out of each list without announcing anything; compares addresses only.
void QvmScene::detachNode(ARenderNode* node)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    for (auto& list : d->items) {
        for (auto it = list.begin(); it != list.end();) {
            if (it->get() == node) {
                // Must come before erase, whose destruction of the pointer would otherwise release
                // the node a second time.
                it->detach(); // the node is being destroyed: its count already is 0
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void QvmScene::announceToBeModified()
{
    broadcast(&SceneModifiedProtocol::sceneToBeModified, this);
}

void QvmScene::announceModelModified(QVMRenderNode* model)
{
    broadcast(&SceneModifiedProtocol::modelModified, this, model);
}

void QvmScene::announceSceneModified()
{
    broadcast(&SceneModifiedProtocol::sceneModified, this);
}

} // namespace Mavix::Graphics
