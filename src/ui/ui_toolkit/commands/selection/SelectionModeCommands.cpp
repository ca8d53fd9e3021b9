/*
 * Buttons that switch the additive and subtractive selection modes. A trigger enters onToggled,
 * which asks the subclass for the manager's mode through isModeOn, shows the opposite on the
 * button and passes it to onExecute. onExecuteAsync writes the value it receives through
 * setModeOn. No mode is stored here, so the button and the manager can differ until the next
 * trigger.
 */
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <common_res/String.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>

#include <QKeySequence>

namespace Kvl::UiToolkit {

namespace Str = Kvl::Resource::String;

SelectionModeCommand::SelectionModeCommand(MeshViewController* controller, const QString& objectName,
                                           const QString& iconName, const QString& text, const QString& toolTip,
                                           Qt::Key shortcut)
    : MeshCommand(controller)
{
    setObjectName(objectName);
    setIcon(Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(iconName));
    setText(text);
    setToolTip(toolTip);
    setExecutionQoS(Mavix::Core::eQoSMain);
    setShortcut(QKeySequence(shortcut));
    setCheckable(true);
    // Only a trigger runs the command; a checked state set from outside shows alone.
    disconnect(this, &QAction::triggered, this, nullptr);
    disconnect(this, &QAction::toggled, this, nullptr);
    // Has to follow the two disconnects: they cut every connection of these signals to this
    // object, and would cut this one too.
    connect(this, &QAction::triggered, this, &SelectionModeCommand::onToggled);
}

SelectionModeCommand::~SelectionModeCommand() = default;

void SelectionModeCommand::onToggled(bool /*unused*/)
{
    // Qt has already flipped a checkable action when triggered arrives, so the button is no guide.
    // With the mode off but the button checked from outside, a click unchecks it; `on` is still
    // true, and setChecked puts the check back.
    const bool on = !isModeOn();
    setChecked(on);
    (void)onExecute(on);
}

bool SelectionModeCommand::onExecuteAsync(bool on)
{
    setModeOn(on);
    return true;
}

AddSelectionCommand::AddSelectionCommand(MeshViewController* controller)
    : SelectionModeCommand(controller, QStringLiteral("add selection mode"), QStringLiteral("tp_seladd"),
                           Str::SELECTION_ADDITIVE_BUTTON_TEXT, Str::SELECTION_ADDITIVE_TOOLTIP, Qt::Key_Shift)
{}

AddSelectionCommand::~AddSelectionCommand() = default;

bool AddSelectionCommand::isModeOn() const
{
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    return manager != nullptr && manager->isAdditiveMode();
}

void AddSelectionCommand::setModeOn(bool on)
{
    // Fetched for each call, not kept; without a manager the request is dropped.
    if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
        manager->setAdditiveMode(on);
}

RemoveSelectionCommand::RemoveSelectionCommand(MeshViewController* controller)
    : SelectionModeCommand(controller, QStringLiteral("remove selection mode"), QStringLiteral("tp_selremove"),
                           Str::SELECTION_SUBTRACTIVE_BUTTON_TEXT, Str::SELECTION_SUBTRACTIVE_TOOLTIP, Qt::Key_Alt)
{}

RemoveSelectionCommand::~RemoveSelectionCommand() = default;

bool RemoveSelectionCommand::isModeOn() const
{
    const Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager();
    return manager != nullptr && manager->isSubtractiveMode();
}

void RemoveSelectionCommand::setModeOn(bool on)
{
    if (Mavix::Graphics::QvmSelectionManager* manager = getSelectionManager())
        manager->setSubtractiveMode(on);
}

} // namespace Kvl::UiToolkit
