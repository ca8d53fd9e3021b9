#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// F5 on the mesh view: every command of the controller back to its default
// state, no pushed context left, and the scene's observers told again.
class KVL_UI_TOOLKIT_EXPORT ResetCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit ResetCommand(MeshViewController* controller);
    ~ResetCommand() override;

    Kvl::UiBase::CommandState defaultCommandState() const override;

public slots:
    // Always false: the reset reports nothing.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
