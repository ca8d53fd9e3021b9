/*
 * Offers texture reprojection as a command whose flyout holds the panel that does the work. The
 * command passes nothing to the panel: choosing files, running and reporting all happen there.
 */
#include "PhotoProjectionCommand.h"

#include "PhotoProjectionFlyout.h"

#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>
#include <common_res/String.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>

namespace Kvl::AppCreate {

// Creates the panel first, since the flyout and m_panel both need the same pointer.
PhotoProjectionCommand::PhotoProjectionCommand(CreateViewController* controller)
    : PhotoProjectionCommand(controller,
                             new PhotoProjectionFlyout(controller != nullptr ? controller->getView() : nullptr))
{}

// Takes the panel as a parameter because the base class needs it before m_panel is initialised.
PhotoProjectionCommand::PhotoProjectionCommand(CreateViewController* controller, PhotoProjectionFlyout* panel)
    : FlyoutCommand(Kvl::UiBase::QtUiToolkit::Instance().CreateFlyout(Kvl::Resource::String::REPROJECT_PHOTO_LIMIT_TEXT,
                                                                      panel, nullptr, true, false, false, false),
                    controller),
      m_controller(controller), m_panel(panel)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_reproject")));
    setText(Kvl::Resource::String::REPROJECT_PHOTO_LIMIT_TEXT);
    setToolTip(Kvl::Resource::String::REPROJECT_PHOTO_LIMIT_TOOLTIP);
}

PhotoProjectionCommand::~PhotoProjectionCommand() = default;

PhotoProjectionFlyout* PhotoProjectionCommand::Panel() const
{
    return m_panel;
}

bool PhotoProjectionCommand::onExecuteAsync(bool)
{
    // A null controller or a state of another type gives false; the checked argument plays no
    // part.
    return qobject_cast<MainState*>(m_controller != nullptr ? m_controller->GetCurrentState() : nullptr) != nullptr;
}

} // namespace Kvl::AppCreate
