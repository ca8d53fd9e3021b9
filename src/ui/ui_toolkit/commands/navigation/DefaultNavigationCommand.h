#pragma once

#include <ui_toolkit/commands/navigation/NavCommand.h>

namespace Kvl::UiToolkit {

// The navigation mode of the view's own button bindings: it puts no tool
// anywhere. No bar holds it; it is reached by its id.
class DefaultNavigationCommand : public NavCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit DefaultNavigationCommand(MeshViewController* controller);
    ~DefaultNavigationCommand() override;

    // "defaultnav".
    QString baseGroupName() const override;

public slots:
    // Changes nothing; always true.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
