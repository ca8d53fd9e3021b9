/*
 * Carries a theme index from the flyout's buttons to the mesh view. Both connections are made in
 * the constructor and last as long as the two objects, so begin and finalize have nothing to add
 * or undo. The command stores no theme itself.
 */
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/display/SetThemeCommand.h>
#include <ui_toolkit/commands/display/SetThemeFlyout.h>
#include <ui_toolkit/meshview/MeshView.h>

namespace Kvl::UiToolkit {

SetThemeCommand::SetThemeCommand(MeshViewController* controller) : SetThemeCommand(new SetThemeFlyout(), controller) {}

SetThemeCommand::SetThemeCommand(SetThemeFlyout* flyout, MeshViewController* controller)
    : MeshFlyoutCommand(flyout, controller), m_form(flyout)
{
    setObjectName(commandId());
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(QStringLiteral("tp_theme")));
    setText(Kvl::Resource::String::SETTHEME_BUTTON_TEXT);
    setToolTip(Kvl::Resource::String::SETTHEME_TOOLTIP);
    connect(flyout, &SetThemeFlyout::SetThemeIndex, this, &SetThemeCommand::onSetThemeIndex);
    connect(flyout, SIGNAL(CloseFlyout()), this, SLOT(onFinalize()));
}

SetThemeCommand::~SetThemeCommand()
{
    // Once a parent has the form, that parent deletes it; without one it would leak if not deleted
    // here.
    if (m_form != nullptr && m_form->parent() == nullptr)
        delete m_form.data();
}

SetThemeFlyout* SetThemeCommand::form() const
{
    return m_form;
}

bool SetThemeCommand::onExecuteAsync(bool /*checked*/)
{
    return true;
}

void SetThemeCommand::onSetThemeIndex(int index)
{
    // The view is looked up at each click, so no pointer to it is kept between clicks.
    if (MeshView* view = getView())
        view->setColorThemeIndex(index);
}

void SetThemeCommand::onSafeBegin() {}

void SetThemeCommand::onSafeFinalize() {}

} // namespace Kvl::UiToolkit
