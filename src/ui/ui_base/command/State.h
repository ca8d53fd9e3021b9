#pragma once

#include "kvl_ui_base_export.h"

#include <cstdint>

namespace Kvl::UiBase {

// One tri-state flag of a command. Unchanged means "no value": assigning it, or
// combining with it, leaves the target alone, so a context can switch a few
// flags and leave every other flag as it is.
class KVL_UI_BASE_EXPORT State {
public:
    enum Action : std::int32_t { Off = 0, On = 1, Unchanged = 2 };

    State(bool value);
    State(Action value = Unchanged);
    State(const State& other) = default;

    // Unchanged reads as false.
    operator bool() const;
    operator Action() const;

    // Off and On swap; Unchanged stays Unchanged.
    State operator!() const;

    // An Unchanged right side keeps the target's value.
    State& operator=(const State& other);
    State& operator=(Action value);

    // An Unchanged right side is neutral; an Unchanged target takes the right side.
    State& operator&=(const State& other);
    State& operator|=(const State& other);
    State& operator^=(const State& other);

    // Takes the right side as it is, Unchanged included.
    State& overwrite(const State& other);

    bool operator==(const State& other) const;
    bool operator!=(const State& other) const;
    bool operator==(Action value) const;
    bool operator!=(Action value) const;

private:
    Action m_value;
};

} // namespace Kvl::UiBase
