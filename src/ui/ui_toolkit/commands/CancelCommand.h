#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// Escape on the mesh view: backs out of one thing per press. An operating
// tool's operation is abandoned and the tool restarted; else the controller
// may take the key; else the selection is cleared.
class KVL_UI_TOOLKIT_EXPORT CancelCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit CancelCommand(MeshViewController* controller);
    ~CancelCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // True when something was cancelled, false when nothing was to do.
    bool onExecuteAsync(bool checked) override;

private:
    bool cancelOperatingTool(MeshViewController& controller);
    bool clearSelection(MeshViewController& controller);
};

} // namespace Kvl::UiToolkit
