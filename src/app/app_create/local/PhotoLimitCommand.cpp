/*
 * Puts the photo-limit check box into a command's flyout and carries its state to the creation
 * page. The panel's toggleLimit signal executes the command, and onExecuteAsync sets the limit
 * that LimitFor picks on the page's main state. In another state, or without a controller, nothing
 * changes and the command reports failure.
 */
#include "PhotoLimitCommand.h"

#include "PhotoLimitFlyout.h"

#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>

namespace Kvl::AppCreate {

// Delegates so that the panel is created once and its pointer can serve both the flyout and
// m_panel.
PhotoLimitCommand::PhotoLimitCommand(CreateViewController* controller)
    : PhotoLimitCommand(controller, new PhotoLimitFlyout(controller != nullptr ? controller->getView() : nullptr))
{}

// The base class is built before the members, so the flyout must take the parameter; m_panel is
// not yet set at that point.
PhotoLimitCommand::PhotoLimitCommand(CreateViewController* controller, PhotoLimitFlyout* panel)
    : FlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::CREATE_PHOTO_LIMIT_TEXT,
                                                                      panel, nullptr, true, false, false, false),
                    controller),
      m_controller(controller), m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_beta")));
    setText(Kvl::Resource::String::CREATE_PHOTO_LIMIT_TEXT);
    setToolTip(Kvl::Resource::String::CREATE_PHOTO_LIMIT_TOOLTIP);
    // The page's widgets change: never on a worker queue.
    setExecutionQoS(Mavix::Core::eQoSMain);
    // Having this command as the connection's context ends the connection with it, so the lambda
    // cannot run on a destroyed command.
    connect(panel, &PhotoLimitFlyout::toggleLimit, this, [this](bool on) { (void)onExecute(on); });
}

PhotoLimitCommand::~PhotoLimitCommand() = default;

PhotoLimitFlyout* PhotoLimitCommand::Panel() const
{
    return m_panel;
}

int PhotoLimitCommand::LimitFor(bool boosted)
{
    using namespace Kvl::Utilities;
    // Read on every call, so a changed server or configured limit takes effect at the next toggle,
    // not before.
    Kvl::Services::IConfigManager& config = Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
    if (boosted)
        return config.IsDefaultServer() ? kBoostedLimit : kBoostedLimitOtherServers;
    return config.GetIntValue(CFG_ELEM_WS_CREATE_PHOTO_COUNT_UPPER_LIMIT,
                              CFG_ELEM_WS_CREATE_PHOTO_COUNT_UPPER_LIMIT_DEFAULT_VALUE,
                              Kvl::Services::IConfigManager::eSystemSettings);
}

bool PhotoLimitCommand::onExecuteAsync(bool checked)
{
    // The cast gives null both for a missing state and for one of another type, so one test covers
    // both.
    auto* state = qobject_cast<MainState*>(m_controller != nullptr ? m_controller->GetCurrentState() : nullptr);
    if (state == nullptr)
        return false;
    state->SetPhotoLimit(LimitFor(checked));
    return true;
}

} // namespace Kvl::AppCreate
