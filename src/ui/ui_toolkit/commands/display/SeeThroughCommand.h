#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/commands/MeshFlyoutCommand.h>

#include <QPointer>

namespace Kvl::UiToolkit {

class SeeThroughFlyout;

// "See through": while its flyout is open the view draws the model
// see-through (a transparent surface whose faces behind the front show, cut
// at the see-through depth), and the flyout steps that depth by 0.1 or resets
// it. The depth is kept for the next opening. No bar of the mesh view holds
// the command.
class KVL_UI_TOOLKIT_EXPORT SeeThroughCommand : public MeshFlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    static constexpr float kDepthStep = 0.1f;

    explicit SeeThroughCommand(MeshViewController* controller);
    ~SeeThroughCommand() override;

    // The form; deleted with the command unless a tool bar took it.
    SeeThroughFlyout* form() const;

public slots:
    // Nothing to do; true.
    bool onExecuteAsync(bool checked) override;
    virtual void onResetOccludedViewDepth();
    virtual void onStepOccludedViewDepth(bool increase);

protected:
    void onSafeBegin() override;
    void onSafeFinalize() override;

private:
    SeeThroughCommand(SeeThroughFlyout* flyout, MeshViewController* controller);

    QPointer<SeeThroughFlyout> m_form;
};

} // namespace Kvl::UiToolkit
