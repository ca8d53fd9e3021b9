#pragma once

#include <mvx_ygs_export.h>

#include <Mavix/Core/Broadcaster.h>
#include <Mavix/Graphics/UndoRedoProtocol.h>

#include <cstdint>
#include <memory>

namespace Mavix::IO {
struct ModelData;
}

namespace Mavix::Graphics {

class QvmModel;
class QvmScene;
class UndoManagerPrivate;

// The mesh edits of one scene, as copy-on-write snapshots: a step keeps the
// model's geometry from before an edit, and undo swaps it back in under the
// model's write lock. Only geometry is recorded; placement, unit, UCS and the
// selection are not. Thread-safe.
class MVX_YGS_EXPORT UndoManager : public Core::Broadcaster<UndoRedoProtocol> {
public:
    explicit UndoManager(QvmScene* scene = nullptr); // not owned; its owner
    ~UndoManager() override;

    bool undo(); // false when there is nothing to undo
    bool redo();
    uint64_t undoCount() const;
    uint64_t redoCount() const;
    void setMemoryBudget(uint64_t bytes); // default 1 GiB; the oldest steps go first
    uint64_t memoryBudget() const;
    void clear(); // on load and unload

    // Records one edit of `model`: `before` is its geometry before the edit,
    // while the model's holder already has the edited one. Empties the redo stack.
    void recordStep(QvmModel* model, std::shared_ptr<IO::ModelData> before);

    // The bytes a model's geometry is accounted with against the budget.
    static uint64_t EstimatedSize(const IO::ModelData& data);

private:
    std::unique_ptr<UndoManagerPrivate> d;
};

} // namespace Mavix::Graphics
