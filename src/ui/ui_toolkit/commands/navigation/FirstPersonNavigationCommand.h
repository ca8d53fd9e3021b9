#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/navigation/NavCommand.h>

namespace Kvl::UiToolkit {

// Checked, puts a new Move tool on the mesh view's left button; unchecked,
// takes it off again while it is the top tool there. The navigation bar's
// default action: the mode the view returns to.
class KVL_UI_TOOLKIT_EXPORT FirstPersonNavigationCommand : public NavCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit FirstPersonNavigationCommand(MeshViewController* controller);
    ~FirstPersonNavigationCommand() override;

    // "navigationmodes".
    QString baseGroupName() const override;

public slots:
    // Always true.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
