#pragma once

#include "HistoryCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Redo" of the tool panel: asks the scene's undo manager to redo the last
// undone edit; enabled while the manager reports a non-empty redo stack and
// no edit is pending.
class KVL_APP_EDIT_EXPORT RedoCommand : public HistoryCommand {
    Q_OBJECT
    COMMAND_ID

public:
    RedoCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~RedoCommand() override;

    void redoStackChanged(uint64_t before, uint64_t after) override;
    // While an edit is shown but not recorded yet (pending sculpt strokes),
    // Redo waits: taking a step would record the edit first and so end what
    // could be redone, which discarding the edit would have kept.
    void setPendingEdit(bool pending);

protected:
    bool takeStep(Mavix::Graphics::UndoManager& manager) override;
    uint64_t stepsLeft(const Mavix::Graphics::UndoManager& manager) const override;

private:
    uint64_t m_steps = 0;
    bool m_pendingEdit = false;
};

} // namespace Kvl::AppEdit
