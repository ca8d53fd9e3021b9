#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class TurntableFlyout;

// "Turntable": a flyout command with an empty form and hooks that do
// nothing, the shell of a turntable feature for hosts that place it. No bar
// of the mesh view does.
class KVL_UI_TOOLKIT_EXPORT TurntableCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit TurntableCommand(MeshViewController* controller);
    ~TurntableCommand() override;

    // The form; deleted with the command unless a tool bar took it.
    TurntableFlyout* form() const;

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    TurntableCommand(TurntableFlyout* flyout, MeshViewController* controller);

    QPointer<TurntableFlyout> m_form;
};

} // namespace Kvl::UiToolkit
