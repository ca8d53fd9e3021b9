#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class EnvironmentFlyout;
class EnvironmentToggleCommand;

// The environment button of the options bar. Made once per controller, it
// brings the environment choices into being: it makes and registers the
// environment toggle (which makes the four choices) and wires the toggle and
// its pop-up form both ways, so that the form's four buttons and the four
// choices move together.
class KVL_UI_TOOLKIT_EXPORT EnvironmentFlyoutCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit EnvironmentFlyoutCommand(MeshViewController* controller);
    // Deletes the form only when no button took it over.
    ~EnvironmentFlyoutCommand() override;

    EnvironmentFlyout* form() const;
    // The toggle made here; null when the controller refused it.
    EnvironmentToggleCommand* toggle() const;

public slots:
    // Nothing to apply: the choices act themselves. True.
    bool onExecuteAsync(bool checked) override;

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    void wire(EnvironmentToggleCommand* toggle);

    QPointer<EnvironmentFlyout> m_form;
    QPointer<EnvironmentToggleCommand> m_toggle;
};

} // namespace Kvl::UiToolkit
