#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/DocumentCommand.h>

namespace Kvl::UiToolkit {

// The editor's "Close": closes the document its mesh view shows through the
// controller, which asks to save unsaved changes and then shows the home view.
class KVL_UI_TOOLKIT_EXPORT CloseMeshCommand : public DocumentCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit CloseMeshCommand(MeshViewController* controller);
    ~CloseMeshCommand() override;

public slots:
    // False when the view shows no document or the close did not happen.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
