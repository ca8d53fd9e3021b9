#pragma once

#include <ui_toolkit/commands/navigation/NavCommand.h>

namespace Kvl::UiToolkit {

// Checked, puts a new Pan tool on the mesh view's left button; unchecked,
// takes it off again while it is the top tool there.
class PanCommand : public NavCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit PanCommand(MeshViewController* controller);
    ~PanCommand() override;

    // "springloaded": the panel it shares with the other camera-tool commands.
    QString baseGroupName() const override;

public slots:
    // Always true.
    bool onExecuteAsync(bool checked) override;
};

} // namespace Kvl::UiToolkit
