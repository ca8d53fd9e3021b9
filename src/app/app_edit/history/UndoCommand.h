#pragma once

#include "HistoryCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Undo" of the tool panel: asks the scene's undo manager to undo the last
// edit; enabled while the manager reports a non-empty undo stack or an edit
// is pending.
class KVL_APP_EDIT_EXPORT UndoCommand : public HistoryCommand {
    Q_OBJECT
    COMMAND_ID

public:
    UndoCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~UndoCommand() override;

    void undoStackChanged(uint64_t before, uint64_t after) override;
    // An edit shown on the model but not recorded yet (pending sculpt
    // strokes) can be undone too: the undo manager records it first.
    void setPendingEdit(bool pending);

protected:
    bool takeStep(Mavix::Graphics::UndoManager& manager) override;
    uint64_t stepsLeft(const Mavix::Graphics::UndoManager& manager) const override;

private:
    uint64_t m_steps = 0;
    bool m_pendingEdit = false;
};

} // namespace Kvl::AppEdit
