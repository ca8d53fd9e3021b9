#pragma once

#include "HistoryCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Redo" of the tool panel: asks the scene's undo manager to redo the last
// undone edit; enabled exactly while the manager reports a non-empty redo stack.
class KVL_APP_EDIT_EXPORT RedoCommand : public HistoryCommand {
    Q_OBJECT
    COMMAND_ID

public:
    RedoCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~RedoCommand() override;

    void redoStackChanged(uint64_t before, uint64_t after) override;

protected:
    bool takeStep(Mavix::Graphics::UndoManager& manager) override;
    uint64_t stepsLeft(const Mavix::Graphics::UndoManager& manager) const override;
};

} // namespace Kvl::AppEdit
