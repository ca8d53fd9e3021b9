#include <ui_base/command/CommandBag.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommandGroup.h>

namespace Kvl::UiToolkit {

SelectionCommandGroup::SelectionCommandGroup(const QString& iconName, const QString& toolTip, const QString& objectName)
    : CommandGroup(iconName, toolTip, objectName)
{
    setObjectName(commandId());
}

SelectionCommandGroup::~SelectionCommandGroup() = default;

QString SelectionCommandGroup::className()
{
    return QString::fromLatin1(staticMetaObject.className());
}

QString SelectionCommandGroup::commandId() const
{
    return className();
}

std::weak_ptr<SelectionCommand> SelectionCommandGroup::lastSelectionCommand() const
{
    return m_lastSelectionCommand;
}

void SelectionCommandGroup::uncheckChildren(bool /*unused*/)
{
    // A copy: unchecking a child runs its execution, which may reach the bag.
    const Kvl::UiBase::CommandBag children = commandBag();
    for (const Kvl::UiBase::CommandBagEntry& entry : children) {
        if (!entry.second->isCheckable() || !entry.second->isChecked())
            continue;
        m_lastSelectionCommand = std::dynamic_pointer_cast<SelectionCommand>(entry.second);
        entry.second->setChecked(false);
    }
    if (isCheckable() && isChecked())
        setChecked(false);
}

// The framework copies every change of a child's checked state onto the
// group; while a child is checked that copy must change nothing.
bool SelectionCommandGroup::onExecuteAsync(bool checked)
{
    if (!checked)
        return false;
    for (const Kvl::UiBase::CommandBagEntry& entry : commandBag()) {
        if (entry.second->isCheckable() && entry.second->isChecked())
            return false;
    }
    const std::shared_ptr<SelectionCommand> last = m_lastSelectionCommand.lock();
    m_lastSelectionCommand.reset();
    if (last) {
        if (last->isCheckable())
            last->setChecked(true);
        else
            last->trigger();
    }
    return true;
}

} // namespace Kvl::UiToolkit
