/*
 * Holds a flag that is Off, On or Unchanged and sends plain assignment through the Action
 * overload, where Unchanged is dropped. The combining operators drop an Unchanged right side too,
 * so overwrite() is the one call that can put Unchanged back into an existing flag.
 */
#include <ui_base/command/State.h>

namespace Kvl::UiBase {

State::State(bool value) : m_value(value ? On : Off) {}

State::State(Action value) : m_value(value) {}

State::operator bool() const
{
    return m_value == On;
}

State::operator Action() const
{
    return m_value;
}

State State::operator!() const
{
    switch (m_value) {
    case Off: return State(On);
    case On: return State(Off);
    case Unchanged: break;
    }
    return State(Unchanged);
}

State& State::operator=(const State& other)
{
    return *this = other.m_value;
}

State& State::operator=(Action value)
{
    if (value != Unchanged)
        m_value = value;
    return *this;
}

State& State::operator&=(const State& other)
{
    if (other.m_value == Unchanged)
        return *this;
    // An Unchanged target counts as not Off, so the right side decides: Unchanged with On gives
    // On, with Off gives Off.
    m_value = (m_value != Off && other.m_value != Off) ? On : Off;
    return *this;
}

State& State::operator|=(const State& other)
{
    if (other.m_value == Unchanged)
        return *this;
    // An Unchanged target fails the On test, so again the right side alone decides.
    m_value = (m_value == On || other.m_value == On) ? On : Off;
    return *this;
}

State& State::operator^=(const State& other)
{
    if (other.m_value == Unchanged)
        return *this;
    if (m_value == Unchanged) {
        m_value = other.m_value;
        return *this;
    }
    m_value = (m_value == On) != (other.m_value == On) ? On : Off;
    return *this;
}

State& State::overwrite(const State& other)
{
    m_value = other.m_value;
    return *this;
}

bool State::operator==(const State& other) const
{
    return m_value == other.m_value;
}

bool State::operator!=(const State& other) const
{
    return !(*this == other);
}

bool State::operator==(Action value) const
{
    return m_value == value;
}

bool State::operator!=(Action value) const
{
    return !(*this == value);
}

} // namespace Kvl::UiBase
