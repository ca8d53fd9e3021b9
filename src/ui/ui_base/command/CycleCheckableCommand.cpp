#include "CycleCheckableCommand.h"

#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>

#include <QAction>

namespace Kvl::UiBase {

namespace {

// The child to switch on next: the first enabled child after the checked one,
// wrapping round; with no child checked, the first enabled child. Null when no
// enabled child other than the checked one exists, so that the shortcut never
// toggles a disabled child or switches the only enabled one off.
CommandBase* nextChildToCheck(const CommandBag& bag)
{
    const int count = static_cast<int>(bag.size());
    int checked = -1;
    for (int i = 0; i < count; ++i) {
        const CommandBase* child = bag.commandAt(i);
        if (child != nullptr && child->isChecked()) {
            checked = i;
            break;
        }
    }
    const int start = (checked < 0 || checked == count - 1) ? 0 : checked + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (index == checked)
            continue;
        CommandBase* child = bag.commandAt(index);
        if (child != nullptr && child->isEnabled())
            return child;
    }
    return nullptr;
}

} // namespace

CycleCheckableCommand::CycleCheckableCommand(CmdsViewController* controller, const QKeySequence& shortcut,
                                             CommandGroup* group)
    : CommandBase(controller), m_group(group)
{
    setCheckable(false);
    setShortcut(shortcut);
}

CycleCheckableCommand::~CycleCheckableCommand() = default;

QString CycleCheckableCommand::className()
{
    return QString::fromLatin1(staticMetaObject.className());
}

QString CycleCheckableCommand::commandId() const
{
    return m_group ? className() + m_group->objectName() : className();
}

CommandGroup* CycleCheckableCommand::group() const
{
    return m_group;
}

bool CycleCheckableCommand::onExecuteAsync(bool)
{
    if (!m_group || !m_group->isEnabled())
        return false;
    CommandBase* next = nextChildToCheck(m_group->commandBag());
    if (next == nullptr)
        return false;
    next->toggle();
    return true;
}

} // namespace Kvl::UiBase
