/*
 * Combines and compares the two flags of a command, leaving the treatment of Unchanged to State.
 */
#include <ui_base/command/CommandState.h>

namespace Kvl::UiBase {

CommandState::CommandState() : enabled(State::Off), checked(State::Off) {}

// Initialises instead of assigning, so an Unchanged argument is kept, as FlyoutCommand needs to
// update the checked flag alone.
CommandState::CommandState(const State& enabledState, const State& checkedState)
    : enabled(enabledState), checked(checkedState)
{}

CommandState& CommandState::operator=(const CommandState& other)
{
    enabled = other.enabled;
    checked = other.checked;
    return *this;
}

// Overwriting {On, Off} with {Unchanged, On} gives {Unchanged, On}; assignment gives {On, On}.
CommandState& CommandState::overwrite(const CommandState& other)
{
    enabled.overwrite(other.enabled);
    checked.overwrite(other.checked);
    return *this;
}

bool CommandState::operator==(const CommandState& other) const
{
    return enabled == other.enabled && checked == other.checked;
}

bool CommandState::operator!=(const CommandState& other) const
{
    return !(*this == other);
}

int CommandState::registerMetaType()
{
    return qRegisterMetaType<CommandState>("Kvl::UiBase::CommandState");
}

} // namespace Kvl::UiBase
