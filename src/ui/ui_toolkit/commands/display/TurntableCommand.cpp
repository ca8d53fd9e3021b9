/*
 * Sets up a flyout command around a form that has no controls. The form declares no signals, so
 * the constructor connects nothing, and execute, begin and finalize leave the view unchanged. What
 * remains to manage is the form's lifetime.
 */
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/TurntableCommand.h>
#include <ui_toolkit/commands/display/TurntableFlyout.h>

namespace Kvl::UiToolkit {

TurntableCommand::TurntableCommand(MeshViewController* controller) : TurntableCommand(new TurntableFlyout(), controller)
{}

// The form exists before the base that is handed it.
TurntableCommand::TurntableCommand(TurntableFlyout* flyout, MeshViewController* controller)
    : MeshFlyoutCommand(flyout, controller), m_form(flyout)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_turntable")));
    setText(Kvl::Resource::String::TURNTABLE_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::TURNTABLE_TOOLTIP);
}

TurntableCommand::~TurntableCommand()
{
    // The form may have been given a parent, which then deletes it, or may be gone already, which
    // the QPointer shows as null. Deleted here in neither case.
    if (m_form != nullptr && m_form->parent() == nullptr)
        delete m_form.data();
}

TurntableFlyout* TurntableCommand::form() const
{
    return m_form;
}

bool TurntableCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void TurntableCommand::onSafeBegin() {}

void TurntableCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
