#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/UndoRedoProtocol.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace Mavix::IO {
struct ModelData;
}

namespace Mavix::Graphics {

class QvmModel;
class QvmScene;
class UndoManagerPrivate;

// What one edit of a model's geometry changed, kept instead of a whole copy:
// it turns the edited geometry back into the earlier one, and that again into
// the edited one. Both give null when the geometry is not the one they were
// made for. Immutable once recorded, so it may be used from any thread.
class MVX_YGS_EXPORT UndoChange {
public:
    virtual ~UndoChange();
    virtual uint64_t bytes() const = 0; // accounted against the budget
    virtual std::shared_ptr<IO::ModelData> revert(const IO::ModelData& edited) const = 0;
    virtual std::shared_ptr<IO::ModelData> reapply(const IO::ModelData& original) const = 0;
};

// The mesh edits of one scene. A step keeps either what an edit changed (an
// UndoChange) or, for edits that change everything, the other geometry as a
// copy-on-write snapshot; undo and redo swap the result in under the model's
// write lock. Geometry is recorded by itself; placement, unit, UCS and survey
// points only as actions of the commands that change them; the selection
// never. The history also knows where the scene was last saved: after an
// undo or a redo the scene's dirty flag says whether it stands elsewhere, so
// an edit undone back to the saved geometry leaves nothing to save.
// Thread-safe.
class MVX_YGS_EXPORT UndoManager : public Core::Broadcaster<UndoRedoProtocol> {
public:
    explicit UndoManager(QvmScene* scene = nullptr); // not owned; its owner
    ~UndoManager() override;

    // False when there is nothing to undo, or when the step does not fit the
    // model's geometry; such a step stays on its stack.
    bool undo();
    bool redo();
    uint64_t undoCount() const;
    uint64_t redoCount() const;
    void setMemoryBudget(uint64_t bytes); // default 1 GiB; the oldest steps go first
    uint64_t memoryBudget() const;
    void clear(); // on load and unload

    // Marks where the history stands now as the saved geometry; the scene does
    // so when its flag is cleared (load, save). A clear or a new step after an
    // undo leaves that place unreachable until the next mark.
    void markSaved();
    bool isAtSaved() const;

    // Records one edit of `model`: `before` is its geometry before the edit,
    // while the model's holder already has the edited one. Empties the redo stack.
    void recordStep(QvmModel* model, std::shared_ptr<IO::ModelData> before);
    // Records one edit of `model` by what it changed; the holder already has
    // the edited geometry. Empties the redo stack.
    void recordChange(QvmModel* model, std::shared_ptr<const UndoChange> change);
    // Records a change that is not geometry: `cross` brings the model back
    // (true) or forward again (false). Empties the redo stack.
    using CrossAction = std::function<void(bool backwards)>;
    void recordAction(QvmModel* model, CrossAction cross, uint64_t bytes);
    // The bytes the recorded steps are accounted with now.
    uint64_t memoryUsed() const;

    // An edit that shows on the model before it is recorded (sculpt strokes):
    // undo and redo first call `commit`, which records it as one step, so
    // that they never act on a geometry no step knows. One at a time; the
    // owner clears its own.
    using PendingEdit = std::function<void()>;
    void setPendingEdit(const void* owner, PendingEdit commit);
    void clearPendingEdit(const void* owner);

    // The bytes a model's geometry is accounted with against the budget.
    static uint64_t EstimatedSize(const IO::ModelData& data);

private:
    std::unique_ptr<UndoManagerPrivate> d;
};

} // namespace Mavix::Graphics
