#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class SetOrientationFlyout;

// "Ortho views" of the options bar: while its flyout is open, each of the
// flyout's buttons turns the view a quarter about one axis through the
// camera controller; closing the flyout ends the command, and clicks of a
// form shown without a new begin turn nothing.
class KVL_UI_TOOLKIT_EXPORT SetOrientationCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit SetOrientationCommand(MeshViewController* controller);
    ~SetOrientationCommand() override;

    // The form; deleted with the command unless a tool bar took it.
    SetOrientationFlyout* form() const;

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;
    // 0 vertical, 1 horizontal, 2 the view's axis; nothing without a camera.
    void onRotateAlongAxis(int axis);

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SetOrientationCommand(SetOrientationFlyout* flyout, MeshViewController* controller);

    QPointer<SetOrientationFlyout> m_form;
};

} // namespace Kvl::UiToolkit
