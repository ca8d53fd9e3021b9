#pragma once

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// Home: frames the whole scene in the mesh view. A plain mesh command, not a
// navigation one: it pushes no tool and keeps no state, so contexts that
// address the navigation tag leave it alone.
class FitToViewCommand : public MeshCommand {
    Q_OBJECT
    COMMAND_ID

public:
    // baseGroupName names the tool panel that holds its button.
    FitToViewCommand(MeshViewController* controller, const QString& baseGroupName);
    ~FitToViewCommand() override;

public slots:
    // Frames the scene whatever the argument; always true, also without a
    // camera controller (then nothing happens).
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
