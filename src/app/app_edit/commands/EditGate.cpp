#include "EditGate.h"

#include <ui_base/command/CommandBase.h>

namespace Kvl::AppEdit {

bool EditGate::tryEnter(Kvl::UiBase::CommandBase* command)
{
    if (command == nullptr || isBusy())
        return false;
    m_holder = command;
    m_held = true;
    return true;
}

void EditGate::leave(const Kvl::UiBase::CommandBase* command)
{
    if (m_holder.data() == command || m_holder.isNull()) {
        m_holder.clear();
        m_held = false;
    }
}

bool EditGate::isBusy() const
{
    // A holder destroyed while it ran can no longer leave: its execution
    // ended with it.
    return m_held && !m_holder.isNull();
}

QString EditGate::runningCommandId() const
{
    return isBusy() ? m_holder->commandId() : QString();
}

} // namespace Kvl::AppEdit
