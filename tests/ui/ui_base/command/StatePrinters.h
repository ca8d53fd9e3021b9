/*
 * Gives GoogleTest readable output for QString, State and CommandState. It finds a `PrintTo` by
 * argument-dependent lookup, so an overload has to stand in the namespace of the type it prints.
 */
#pragma once

#include <ui_base/command/CommandState.h>

#include <QString>

#include <ostream>

// The quotes keep an empty text visible, as "".
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Kvl::UiBase {

// Readable failure messages: Off, On, Unchanged and {enabled, checked}.
inline const char* stateName(State::Action value)
{
    switch (value) {
    case State::Off: return "Off";
    case State::On: return "On";
    case State::Unchanged: return "Unchanged";
    }
    // Reached only by a value outside the three enumerators.
    return "?";
}

inline void PrintTo(const State& state, std::ostream* out)
{
    *out << stateName(static_cast<State::Action>(state));
}

inline void PrintTo(const CommandState& state, std::ostream* out)
{
    *out << '{' << stateName(static_cast<State::Action>(state.enabled)) << ", "
         << stateName(static_cast<State::Action>(state.checked)) << '}';
}

} // namespace Kvl::UiBase
