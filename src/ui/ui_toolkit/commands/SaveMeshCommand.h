#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/DocumentCommand.h>

namespace Kvl::UiToolkit {

// The editor's "Save": saves the document its mesh view shows into its own
// file through the controller, which reports the end to the user.
class KVL_UI_TOOLKIT_EXPORT SaveMeshCommand : public DocumentCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SaveMeshCommand(MeshViewController* controller);
    ~SaveMeshCommand() override;

public slots:
    // False when the view shows no document or the controller refused.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
