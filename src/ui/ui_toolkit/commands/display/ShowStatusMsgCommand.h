#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// The graphics system's status messages in the mesh view (D), in no bar:
// checked shows them in the top-left corner, unchecked hides them. Creating
// the command leaves the messages as the graphics system starts them.
class KVL_UI_TOOLKIT_EXPORT ShowStatusMsgCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit ShowStatusMsgCommand(MeshViewController* controller);
    ~ShowStatusMsgCommand() override;

public slots:
    // False without a view, viewport or render settings.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
