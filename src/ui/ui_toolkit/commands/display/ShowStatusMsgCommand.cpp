/*
 * Passes the command's check state to the render settings, which show or hide the status messages.
 * The command keeps no copy of that state, and the constructor does not touch the renderer.
 */
#include <Mavix/Graphics/IRenderSettingController.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/ShowStatusMsgCommand.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace {

constexpr int kTopLeftCorner = 0;

} // namespace

ShowStatusMsgCommand::ShowStatusMsgCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_statusmsg")));
    setText(Kvl::Resource::String::SHOWSTATUSMSG_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SHOWSTATUSMSG_TOOLTIP);
    setShortcut(QKeySequence(Qt::Key_D));
    // Without this there would be no check state to tell showing from hiding.
    setCheckable(true);
}

ShowStatusMsgCommand::~ShowStatusMsgCommand() = default;

bool ShowStatusMsgCommand::onExecuteAsync(bool checked)
{
    Mavix::Graphics::IRenderSettingController* renderer = getRenderController();
    // Fetched at each run, since the renderer may not exist yet when the command is created.
    if (renderer == nullptr)
        return false;
    renderer->showStatusMessage(checked, kTopLeftCorner);
    return true;
}

} // namespace Kvl::UiToolkit
