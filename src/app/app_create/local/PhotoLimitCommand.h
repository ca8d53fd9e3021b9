#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/command/FlyoutCommand.h>

namespace Kvl::AppCreate {

class CreateViewController;
class PhotoLimitFlyout;

// The photo-limit boost of the local page. Its flyout's check box executes
// it: on, the limit is 1000 with the default server and 5000 otherwise; off,
// the configured limit. It runs on the main thread, since the page changes.
class KVL_APP_CREATE_EXPORT PhotoLimitCommand : public Kvl::UiBase::FlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    static constexpr int kBoostedLimit = 1000;
    static constexpr int kBoostedLimitOtherServers = 5000;

    explicit PhotoLimitCommand(CreateViewController* controller);
    ~PhotoLimitCommand() override;

    PhotoLimitFlyout* Panel() const;
    // The limit for the box's state.
    static int LimitFor(bool boosted);

public slots:
    bool onExecuteAsync(bool checked = false) override;

private:
    PhotoLimitCommand(CreateViewController* controller, PhotoLimitFlyout* panel);

    CreateViewController* m_controller;
    PhotoLimitFlyout* m_panel;
};

} // namespace Kvl::AppCreate
