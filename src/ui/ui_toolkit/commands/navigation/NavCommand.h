#pragma once

#include <ui_toolkit/commands/MeshCommand.h>

namespace Kvl::UiToolkit {

// The base of the mesh view's navigation commands: a checkable mesh command
// whose checked state is its navigation mode, executed inline on the main
// thread, tagged "navigation" beside "mesh" so that contexts can reach every
// navigation command at once (the C, X and Z keys make them inactive while a
// camera tool is held). It runs with or without a loaded model.
class NavCommand : public MeshCommand {
    Q_OBJECT

public:
    ~NavCommand() override;

    QStringList commandTags() const override;

protected:
    explicit NavCommand(MeshViewController* controller);
};

} // namespace Kvl::UiToolkit
