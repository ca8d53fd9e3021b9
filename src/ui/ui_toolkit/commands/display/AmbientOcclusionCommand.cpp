/*
 * Passes the command's check state to the render settings and reports whether there were any to
 * take it.
 */
#include <Mavix/Graphics/IRenderSettingController.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/AmbientOcclusionCommand.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

AmbientOcclusionCommand::AmbientOcclusionCommand(MeshViewController* controller) : MeshCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_ambientocclusion")));
    setShortcut(QKeySequence(Qt::Key_A));
    setCheckable(true);
}

AmbientOcclusionCommand::~AmbientOcclusionCommand() = default;

bool AmbientOcclusionCommand::onExecuteAsync(bool checked)
{
    // Looked up on each execution instead of being kept, so a missing controller gives false and
    // changes nothing.
    Mavix::Graphics::IRenderSettingController* renderer = getRenderController();
    if (renderer == nullptr)
        return false;
    renderer->setAmbientOcclusion(checked);
    return true;
}

} // namespace Kvl::UiToolkit
