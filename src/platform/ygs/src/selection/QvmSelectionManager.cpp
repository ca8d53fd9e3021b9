/*
 * Holds which faces of which models are selected and which are isolated, and tells observers when
 * either changes. Tools feed faces in through applyToolSelection, which marks a change as pending;
 * finishSelectionChange then sends a single notice for it. Each change of the two face maps goes
 * through replaceSelectionLocked or setIsolationLocked with the mutex held, and these also rebuild
 * the snapshot handed to readers and raise the change count. Broadcasts run after the lock is
 * released, because the mutex is not recursive and an observer could not otherwise call back into
 * the manager.
 */
#include "selection/FaceSets.h"

#include <Mavix/Graphics/ISelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>

#include <atomic>
#include <mutex>

namespace Mavix::Graphics {

using FaceSets::FaceList;
using FaceSets::FaceMap;
using Hwx::Graphics::ARenderNode;
using Hwx::Objects::AutoPtr;

namespace {

// The face counts of a scene's models, read before the manager's lock is
// taken, so that the scene's lock is never taken under it.
using FaceCounts = std::map<const ARenderNode*, uint32_t>;

// A null scene gives an empty map, and nodes that are not a QvmModel get no entry. To refresh a
// missing entry means that the model is gone, so its faces are dropped.
FaceCounts ModelFaceCounts(QvmScene* scene)
{
    FaceCounts counts;
    if (scene == nullptr)
        return counts;
    for (const AutoPtr<ARenderNode>& node : scene->items(eSceneItemModel))
        if (auto* model = dynamic_cast<QvmModel*>(node.get()))
            counts[node.get()] = uint32_t(model->getFaceCount());
    return counts;
}

// A null set reads as an empty map, which is how setSelection(nullptr) clears the selection.
FaceMap MapOf(const AutoPtr<QvmSelectionSet>& set)
{
    FaceMap map;
    if (set)
        for (const ARenderNode* model : set->models())
            map[model] = set->faces(model);
    return map;
}

// Returns null rather than an empty set, so readers can take a null pointer as "nothing selected".
AutoPtr<QvmSelectionSet> SetOf(FaceMap map)
{
    FaceSets::DropEmpty(map);
    if (map.empty())
        return nullptr;
    return AutoPtr<QvmSelectionSet>(new QvmSelectionSet(std::move(map)));
}

// The manager's two flags outrank the mode the tool asks for, and both together mean toggle; the
// tool's mode counts only when neither is set.
ESelectionMode EffectiveMode(bool additive, bool subtractive, ESelectionMode toolMode)
{
    if (additive && subtractive)
        return eSelectionToggle;
    if (additive)
        return eSelectionAdd;
    if (subtractive)
        return eSelectionRemove;
    return toolMode;
}

// With current {1, 2} and tool {2, 3}: add gives {1, 2, 3}, remove {1}, toggle {1, 3} and replace
// {2, 3}. Both lists must be sorted and unique.
FaceList Merge(ESelectionMode mode, const FaceList& current, const FaceList& tool)
{
    switch (mode) {
    case eSelectionAdd: return FaceSets::Union(current, tool);
    case eSelectionRemove: return FaceSets::Difference(current, tool);
    case eSelectionToggle: return FaceSets::SymmetricDifference(current, tool);
    case eSelectionReplace:
    default: return tool;
    }
}

} // namespace

class QvmSelectionManagerPrivate {
public:
    // Guards every field below except the atomic counter. The methods ending in Locked expect the
    // caller to hold it.
    mutable std::mutex mutex;
    QvmScene* scene = nullptr;
    // The keys are bare pointers; the references taken by selectionSet keep these models alive, so
    // the map and its snapshot must change together.
    FaceMap selected;
    // Empty unless isolating; isolationSet holds the references to its models.
    FaceMap isolated;
    bool isolating = false;
    AutoPtr<QvmSelectionSet> selectionSet; // snapshot of `selected`, null when empty
    AutoPtr<QvmSelectionSet> isolationSet; // snapshot of `isolated` while isolating
    bool additive = false;
    bool subtractive = false;
    bool changePending = false; // a tool's change awaits finishSelectionChange
    Objects::Color4 highlight{1.0f, 0.45f, 0.1f, 1.0f};
    // Atomic so that changeCount can read it without the mutex; a reader compares it with an
    // earlier value to see whether anything changed.
    std::atomic<uint64_t> changes{0};

    // The faces of a model that are shown: all of them, or while isolating
    // the isolated ones.
    FaceList shownLocked(const ARenderNode* model, uint32_t faceCount) const
    {
        if (!isolating)
            return FaceSets::Range(faceCount);
        // While isolating, a model with no entry shows nothing at all. The cut at faceCount
        // discards indices that a mesh with fewer faces no longer has.
        auto it = isolated.find(model);
        return it != isolated.end() ? FaceSets::Below(it->second, faceCount) : FaceList();
    }

    // Takes `next` as the selection; false when it equals the current one.
    bool replaceSelectionLocked(FaceMap next)
    {
        // Empty lists go first, so that a model with no faces left does not count as a difference
        // in the comparison below.
        FaceSets::DropEmpty(next);
        if (next == selected)
            return false;
        selected = std::move(next);
        selectionSet = SetOf(selected);
        changes.fetch_add(1);
        return true;
    }

    // Switching off clears the isolated faces whatever is passed in. It does not compare with the
    // old state, so callers check first whether there is anything to change.
    void setIsolationLocked(bool on, FaceMap faces)
    {
        isolating = on;
        isolated = on ? std::move(faces) : FaceMap();
        isolationSet = on ? AutoPtr<QvmSelectionSet>(new QvmSelectionSet(isolated)) : nullptr;
        changes.fetch_add(1);
    }
};

QvmSelectionManager::QvmSelectionManager() : d(std::make_unique<QvmSelectionManagerPrivate>()) {}

QvmSelectionManager::~QvmSelectionManager()
{
    // Detaches the observers while the manager's own state still exists.
    removeAllObservers();
}

void QvmSelectionManager::setScene(QvmScene* scene)
{
    bool hadSelection = false;
    bool wasIsolated = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->scene == scene)
            return;
        d->scene = scene;
        // The replacement stands first so that it runs even when a change is pending. The flag
        // covers a tool that has already emptied the selection without a broadcast: nothing is
        // left to clear, yet observers still have to hear of it.
        hadSelection = d->replaceSelectionLocked(FaceMap()) || d->changePending;
        wasIsolated = d->isolating;
        if (wasIsolated)
            d->setIsolationLocked(false, FaceMap());
        // The notice sent below stands in for the pending one, so a later finishSelectionChange
        // stays silent.
        d->changePending = false;
    }
    if (hadSelection)
        broadcast(&SelectionIsolationProtocol::selectionModified, this, false);
    if (wasIsolated)
        broadcast(&SelectionIsolationProtocol::isolationModified, this, false);
}

QvmScene* QvmSelectionManager::scene() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->scene;
}

bool QvmSelectionManager::hasSelection() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return !d->selected.empty();
}

void QvmSelectionManager::clearSelection()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // If nothing is selected there is nothing to announce here, and a tool's pending change
        // stays for finishSelectionChange.
        if (!d->replaceSelectionLocked(FaceMap()))
            return;
        d->changePending = false; // this broadcast covers a tool's pending change
    }
    broadcast(&SelectionIsolationProtocol::selectionModified, this, false);
}

void QvmSelectionManager::invertSelection()
{
    // Both calls take locks of their own, so they must come before the mutex is locked below.
    const FaceCounts counts = ModelFaceCounts(scene());
    bool selectedNow = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // Nothing selected inverts to nothing: otherwise hiding with nothing
        // selected would select, and then isolate, the whole mesh.
        if (d->selected.empty())
            return;
        // Inverts within the shown faces only. With faces 0 to 4 shown and {1, 3} selected the
        // result is {0, 2, 4}; a model with no selected faces becomes selected in all its shown
        // faces.
        FaceMap inverted;
        for (const auto& [model, faceCount] : counts) {
            auto it = d->selected.find(model);
            const FaceList& current = it != d->selected.end() ? it->second : FaceList();
            inverted[model] = FaceSets::Difference(d->shownLocked(model, faceCount), current);
        }
        if (!d->replaceSelectionLocked(std::move(inverted)))
            return;
        d->changePending = false;
        // Inverting a selection that covers everything shown leaves nothing selected, so the
        // notice has to carry the actual state.
        selectedNow = !d->selected.empty();
    }
    broadcast(&SelectionIsolationProtocol::selectionModified, this, selectedNow);
}

// Merges the tool's faces into the selection of the scene's main model without broadcasting, so
// that it can run repeatedly during one gesture. The result tells whether the tool covered any
// face, not whether the selection changed.
bool QvmSelectionManager::applyToolSelection(ISelectionTool* tool)
{
    if (tool == nullptr)
        return false;
    QvmScene* target = scene();
    AutoPtr<Hwx::Graphics::QVMRenderNode> main = target != nullptr ? target->getMainModelInternal() : nullptr;
    auto* model = dynamic_cast<QvmModel*>(main.get());
    if (model == nullptr)
        return false;
    // The model and the tool are queried before the lock is taken, so neither call runs under the
    // manager's mutex.
    const uint32_t faceCount = uint32_t(model->getFaceCount());
    const FaceList toolFaces = FaceSets::Normalized(tool->selectedFaces());
    const ESelectionMode toolMode = tool->selectionMode();

    std::lock_guard<std::mutex> lock(d->mutex);
    // Limits the tool to shown faces, so that during isolation it cannot change hidden ones.
    const FaceList picked = FaceSets::Intersection(toolFaces, d->shownLocked(model, faceCount));
    const ESelectionMode mode = EffectiveMode(d->additive, d->subtractive, toolMode);
    // Replacing starts from an empty map, which also drops the faces selected on other models; the
    // other modes keep them.
    FaceMap next = mode == eSelectionReplace ? FaceMap() : d->selected;
    next[model] = Merge(mode, next[model], picked);
    // An earlier pending change stays pending when this call alters nothing.
    if (d->replaceSelectionLocked(std::move(next)))
        d->changePending = true;
    return !toolFaces.empty();
}

// Ends a tool's gesture: however many applyToolSelection calls changed the selection, observers
// get one notice, and none if nothing is pending.
void QvmSelectionManager::finishSelectionChange()
{
    bool selectedNow = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->changePending)
            return;
        d->changePending = false;
        selectedNow = !d->selected.empty();
    }
    broadcast(&SelectionIsolationProtocol::selectionModified, this, selectedNow);
}

void QvmSelectionManager::isolateSelection()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // An empty selection would hide the whole mesh, so it is refused; isolating the same faces
        // again would only cause a needless notice.
        if (d->selected.empty() || (d->isolating && d->isolated == d->selected))
            return;
        d->setIsolationLocked(true, d->selected);
    }
    broadcast(&SelectionIsolationProtocol::isolationModified, this, true);
}

bool QvmSelectionManager::isIsolated() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->isolating;
}

// Shows all faces again and leaves the selection as it is.
void QvmSelectionManager::endIsolation()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->isolating)
            return;
        d->setIsolationLocked(false, FaceMap());
    }
    broadcast(&SelectionIsolationProtocol::isolationModified, this, false);
}

void QvmSelectionManager::setAdditiveMode(bool on)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->additive = on;
}

bool QvmSelectionManager::isAdditiveMode() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->additive;
}

void QvmSelectionManager::setSubtractiveMode(bool on)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->subtractive = on;
}

bool QvmSelectionManager::isSubtractiveMode() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->subtractive;
}

// Hands out the current snapshot. A later change puts a new set in its place instead of altering
// this one, so a caller can go on reading it without the manager's lock.
AutoPtr<QvmSelectionSet> QvmSelectionManager::getSelectionSet() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->selectionSet;
}

void QvmSelectionManager::setHighlightColor(const Objects::Color4& color)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // An unchanged colour must not raise the change count, or readers would update for nothing.
    if (d->highlight == color)
        return;
    d->highlight = color;
    d->changes.fetch_add(1);
}

// Brings selection and isolation in line with the scene after an edit: models no longer in it are
// dropped, and face indices at or beyond the present face count are cut off. With 10 faces left,
// {3, 9, 12} becomes {3, 9}.
void QvmSelectionManager::refresh()
{
    const FaceCounts counts = ModelFaceCounts(scene());
    auto trimmed = [&counts](const FaceMap& map) {
        FaceMap out;
        for (const auto& [model, faces] : map) {
            auto it = counts.find(model);
            if (it != counts.end())
                out[model] = FaceSets::Below(faces, it->second);
        }
        FaceSets::DropEmpty(out);
        return out;
    };
    bool selectionDropped = false;
    bool isolationEnded = false;
    bool selectedNow = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        selectionDropped = d->replaceSelectionLocked(trimmed(d->selected));
        if (selectionDropped)
            d->changePending = false;
        if (d->isolating) {
            FaceMap isolated = trimmed(d->isolated);
            // An isolation with no faces left is ended, since keeping it would show nothing. One
            // that merely shrank stays on and is not broadcast; only the change count tells of it.
            isolationEnded = isolated.empty();
            if (isolated != d->isolated || isolationEnded)
                d->setIsolationLocked(!isolationEnded, std::move(isolated));
        }
        // Read under the lock, after trimming, so that the notice matches the selection just
        // stored.
        selectedNow = !d->selected.empty();
        d->changes.fetch_add(1); // the highlight follows the edited mesh
    }
    if (selectionDropped)
        broadcast(&SelectionIsolationProtocol::selectionModified, this, selectedNow);
    if (isolationEnded)
        broadcast(&SelectionIsolationProtocol::isolationModified, this, false);
}

AutoPtr<QvmSelectionSet> QvmSelectionManager::getIsolationSet() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->isolationSet;
}

Objects::Color4 QvmSelectionManager::highlightColor() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->highlight;
}

uint64_t QvmSelectionManager::changeCount() const
{
    return d->changes.load();
}

void QvmSelectionManager::setSelection(AutoPtr<QvmSelectionSet> selection)
{
    bool selectedNow = false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // A selection equal to the current one is ignored, and a tool's pending change then stays
        // pending.
        if (!d->replaceSelectionLocked(MapOf(selection)))
            return;
        d->changePending = false;
        selectedNow = !d->selected.empty();
    }
    broadcast(&SelectionIsolationProtocol::selectionModified, this, selectedNow);
}

} // namespace Mavix::Graphics
