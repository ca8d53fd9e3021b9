/*
 * Offers a button and the Home key that ask the camera controller to fit the scene. No state is
 * held between executions, and the camera controller is looked up anew each time.
 */
#include <Mavix/Graphics/CameraController.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/navigation/FitToViewCommand.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

FitToViewCommand::FitToViewCommand(MeshViewController* controller, const QString& baseGroupName)
    : MeshCommand(controller)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_zoomfit")));
    setShortcut(QKeySequence(Qt::Key_Home));
    setText(Kvl::Resource::String::NAVIGATION_ZOOM_TO_FIT_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::NAVIGATION_ZOOM_TO_FIT_TOOLTIP);
    // The checked state carries no meaning for the execution: checking and unchecking both fit the
    // scene.
    setCheckable(true);
    setBaseGroupName(baseGroupName);
}

FitToViewCommand::~FitToViewCommand() = default;

bool FitToViewCommand::onExecuteAsync(bool)
{
    // The controller may be null, in which case the command still reports success.
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->fitToScene(1.0f, Mavix::Objects::Vector3<double>(0.0, 0.0, 0.0), true);
    return true;
}

} // namespace Kvl::UiToolkit
