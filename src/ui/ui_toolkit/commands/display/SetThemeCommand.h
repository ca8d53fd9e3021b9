#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class SetThemeFlyout;

// "Set theme" of the options bar: the flyout's light and dark buttons switch
// the mesh view's canvas colours at once. Opening and closing the flyout
// change no theme.
class KVL_UI_TOOLKIT_EXPORT SetThemeCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SetThemeCommand(MeshViewController* controller);
    ~SetThemeCommand() override;

    // The form; deleted with the command unless a tool bar took it.
    SetThemeFlyout* form() const;

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;
    // Hands the index to the view; nothing without one.
    void onSetThemeIndex(int index);

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SetThemeCommand(SetThemeFlyout* flyout, MeshViewController* controller);

    QPointer<SetThemeFlyout> m_form;
};

} // namespace Kvl::UiToolkit
