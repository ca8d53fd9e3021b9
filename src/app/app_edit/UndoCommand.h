#pragma once

#include "HistoryCommand.h"
#include <kvl_app_edit_export.h>

namespace Kvl::AppEdit {

// "Undo" of the tool panel: asks the scene's undo manager to undo the last
// edit; enabled exactly while the manager reports a non-empty undo stack.
class KVL_APP_EDIT_EXPORT UndoCommand : public HistoryCommand {
    Q_OBJECT
    COMMAND_ID

public:
    UndoCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~UndoCommand() override;

    void undoStackChanged(uint64_t before, uint64_t after) override;

protected:
    bool takeStep(Mavix::Graphics::UndoManager& manager) override;
};

} // namespace Kvl::AppEdit
