#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/command/FlyoutCommand.h>

namespace Kvl::AppCreate {

class CreateViewController;
class PhotoProjectionFlyout;

// Texture reprojection on the local page: opens its flyout, whose panel does
// the work; executing the command itself only tells whether the page is in
// its main state.
class KVL_APP_CREATE_EXPORT PhotoProjectionCommand : public Kvl::UiBase::FlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    explicit PhotoProjectionCommand(CreateViewController* controller);
    ~PhotoProjectionCommand() override;

    PhotoProjectionFlyout* Panel() const;

public slots:
    bool onExecuteAsync(bool checked = false) override;

private:
    PhotoProjectionCommand(CreateViewController* controller, PhotoProjectionFlyout* panel);

    CreateViewController* m_controller;
    PhotoProjectionFlyout* m_panel;
};

} // namespace Kvl::AppCreate
