#pragma once

#include "EditCommand.h"
#include <kvl_app_edit_export.h>

#include <Mavix/Graphics/UndoRedoProtocol.h>

namespace Kvl::AppEdit {

// "Redo" of the tool panel: asks the scene's undo manager to redo the last
// undone edit, after ending any isolation (whose faces may not exist on
// the other side). Enabled exactly while the manager reports a non-empty
// redo stack; refused, like every edit, while another edit runs.
class KVL_APP_EDIT_EXPORT RedoCommand : public EditCommand, public Mavix::Graphics::UndoRedoProtocol {
    Q_OBJECT
    COMMAND_ID

public:
    RedoCommand(EditableMeshVC* controller, const QString& baseGroupName);
    ~RedoCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;
    void redoStackChanged(uint64_t before, uint64_t after) override;

public slots:
    // Always true; nothing happens without a scene.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::AppEdit
