#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/command/CommandBase.h>

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::UiToolkit {

// The "Back" button of a presented view controller: asks that controller to
// dismiss itself. A plain command of no commands view controller and no tags,
// so no context built by tag ever disables it.
class KVL_UI_TOOLKIT_EXPORT CloseViewCommand : public Kvl::UiBase::CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    // Not owned; may be null.
    explicit CloseViewCommand(Kvl::UiBase::BaseViewController* controller);
    ~CloseViewCommand() override;

public slots:
    // The controller's answer; false without one.
    bool onExecuteAsync(bool checked) override;

private:
    Kvl::UiBase::BaseViewController* const m_controller;
};

} // namespace Kvl::UiToolkit
