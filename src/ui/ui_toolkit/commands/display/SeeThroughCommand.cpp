/*
 * Turns see-through drawing on when the flyout's session begins and off when it ends, and passes
 * the flyout's step and reset signals on to the render settings. Hiding the flyout emits
 * CloseFlyout, which leads to onFinalize. The render settings are fetched anew for each call, and
 * without them the request is dropped.
 */
#include <Mavix/Graphics/IRenderSettingController.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SeeThroughCommand.h>
#include <ui_toolkit/commands/display/SeeThroughFlyout.h>

namespace Kvl::UiToolkit {

// Delegates so that one flyout pointer can reach both the base class and m_form.
SeeThroughCommand::SeeThroughCommand(MeshViewController* controller)
    : SeeThroughCommand(new SeeThroughFlyout(), controller)
{}

SeeThroughCommand::SeeThroughCommand(SeeThroughFlyout* flyout, MeshViewController* controller)
    : MeshFlyoutCommand(flyout, controller), m_form(flyout)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_seethrough")));
    setText(Kvl::Resource::String::SEETHROUGH_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SEETHROUGH_TOOLTIP);
    // Connected by name at run time: renaming the signal or slot means changing these strings as
    // well.
    connect(flyout, SIGNAL(CloseFlyout()), this, SLOT(onFinalize()));
}

SeeThroughCommand::~SeeThroughCommand()
{
    // The QPointer turns null if the form was destroyed elsewhere, and a form with a parent is
    // deleted by that parent; only an unparented one is deleted here.
    if (m_form != nullptr && m_form->parent() == nullptr)
        delete m_form.data();
}

SeeThroughFlyout* SeeThroughCommand::form() const
{
    return m_form;
}

bool SeeThroughCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void SeeThroughCommand::onResetOccludedViewDepth()
{
    if (Mavix::Graphics::IRenderSettingController* renderer = getRenderController())
        renderer->resetOccludedDepth();
}

void SeeThroughCommand::onStepOccludedViewDepth(bool increase)
{
    if (Mavix::Graphics::IRenderSettingController* renderer = getRenderController())
        renderer->stepOccludedDepth(increase ? kDepthStep : -kDepthStep);
}

void SeeThroughCommand::onSafeBegin()
{
    (void)safeConnect(m_form, SIGNAL(ResetOccludedViewDepth()), this, SLOT(onResetOccludedViewDepth()));
    (void)safeConnect(m_form, SIGNAL(StepOccludedViewDepth(bool)), this, SLOT(onStepOccludedViewDepth(bool)));
    if (Mavix::Graphics::IRenderSettingController* renderer = getRenderController())
        renderer->setSeeThrough(true);
}

void SeeThroughCommand::onSafeFinalize()
{
    // Only the drawing is switched off; the depth is not reset.
    if (Mavix::Graphics::IRenderSettingController* renderer = getRenderController())
        renderer->setSeeThrough(false);
}

} // namespace Kvl::UiToolkit
