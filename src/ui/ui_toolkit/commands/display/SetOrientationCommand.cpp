/*
 * Passes axis clicks from a flyout on to the camera controller. The constructor makes the closing
 * connection once, while the axis connection is made anew at each begin, so a click reaches the
 * camera only between begin and finalize.
 */
#include <Mavix/Graphics/CameraController.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetOrientationCommand.h>
#include <ui_toolkit/commands/display/SetOrientationFlyout.h>

namespace Kvl::UiToolkit {

SetOrientationCommand::SetOrientationCommand(MeshViewController* controller)
    : SetOrientationCommand(new SetOrientationFlyout(), controller)
{}

// The form must exist before the base is built, so the public constructor creates it and delegates
// here, where the base and m_form get the same pointer.
SetOrientationCommand::SetOrientationCommand(SetOrientationFlyout* flyout, MeshViewController* controller)
    : MeshFlyoutCommand(flyout, controller), m_form(flyout)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_quadrel")));
    setText(Kvl::Resource::String::SETORIENTATION_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SETORIENTATION_TOOLTIP);
    connect(flyout, SIGNAL(CloseFlyout()), this, SLOT(onFinalize()));
}

SetOrientationCommand::~SetOrientationCommand()
{
    // A parent widget deletes its children, so just a parentless form is deleted here. The
    // QPointer reads null once the form is gone.
    if (m_form != nullptr && m_form->parent() == nullptr)
        delete m_form.data();
}

SetOrientationFlyout* SetOrientationCommand::form() const
{
    return m_form;
}

bool SetOrientationCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void SetOrientationCommand::onRotateAlongAxis(int axis)
{
    if (Mavix::Graphics::CameraController* camera = getCameraController())
        camera->turnAboutAxis(axis);
}

void SetOrientationCommand::onSafeBegin()
{
    (void)safeConnect(m_form, SIGNAL(RotateAlongAxis(int)), this, SLOT(onRotateAlongAxis(int)));
}

// The base drops the connection made at the begin.
void SetOrientationCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
