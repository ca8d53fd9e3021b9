/*
 * Keeps a navigation default in force: executed as checked with no child checked, the group checks
 * its default action. The result tells whether the group acted on the request.
 */
#include <ui_base/command/CommandBag.h>
#include <ui_toolkit/commands/navigation/NavCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>

namespace Kvl::UiToolkit {

NavCommandGroup::NavCommandGroup(const QString& iconName, const QString& toolTip, const QString& objectName)
    : CommandGroup(iconName, toolTip, objectName)
{
    // The id replaces the object name passed to the base constructor, so a caller's objectName
    // does not survive here.
    setObjectName(commandId());
}

NavCommandGroup::~NavCommandGroup() = default;

QString NavCommandGroup::className()
{
    // Qt's meta-object name includes the namespaces, and being static it can be used for a lookup
    // without a group at hand.
    return QString::fromLatin1(staticMetaObject.className());
}

QString NavCommandGroup::commandId() const
{
    return className();
}

void NavCommandGroup::setDefaultAction(const std::weak_ptr<NavCommand>& command)
{
    m_defaultAction = command;
}

std::weak_ptr<NavCommand> NavCommandGroup::getDefaultAction() const
{
    return m_defaultAction;
}

bool NavCommandGroup::hasCheckedChild() const
{
    for (const Kvl::UiBase::CommandBagEntry& entry : commandBag()) {
        if (entry.second->isCheckable() && entry.second->isChecked())
            return true;
    }
    return false;
}

// The framework copies every change of a child's checked state onto the
// group; while a child is checked that copy must change nothing.
bool NavCommandGroup::onExecuteAsync(bool checked)
{
    if (!checked || hasCheckedChild())
        return false;
    // The weak pointer may have expired; then nothing is checked, yet the result is still true.
    if (const std::shared_ptr<NavCommand> command = m_defaultAction.lock())
        command->setChecked(true);
    return true;
}

} // namespace Kvl::UiToolkit
