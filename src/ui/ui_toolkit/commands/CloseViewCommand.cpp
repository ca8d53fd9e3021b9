/*
 * Sets up a back command that forwards its execution to the view controller given at construction.
 */
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/commands/CloseViewCommand.h>

namespace Kvl::UiToolkit {

// The base receives null, and the controller is kept as a plain pointer, so it must outlive any
// execution of the command.
CloseViewCommand::CloseViewCommand(Kvl::UiBase::BaseViewController* controller)
    : Kvl::UiBase::CommandBase(nullptr), m_controller(controller)
{
    setObjectName(className());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("ap_back")));
    setText(Kvl::Resource::String::BACK_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::BACK_BUTTON_TOOLTIP);
    // Dismissing a view touches widgets, which Qt permits on the main thread only.
    setExecutionQoS(Mavix::Core::eQoSMain);
}

CloseViewCommand::~CloseViewCommand() = default;

bool CloseViewCommand::onExecuteAsync(bool)
{
    return m_controller != nullptr && m_controller->dismissViewController();
}

} // namespace Kvl::UiToolkit
