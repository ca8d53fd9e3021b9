#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/State.h>

#include <QMetaType>

namespace Kvl::UiBase {

// The two flags that the framework switches on a command from outside.
struct KVL_UI_BASE_EXPORT CommandState {
    // {Off, Off}: a state made up for a command nobody described is off.
    CommandState();
    CommandState(const State& enabledState, const State& checkedState);
    CommandState(const CommandState& other) = default;

    // Field by field by the State assignment: an Unchanged field on the right
    // leaves that field of the target alone.
    CommandState& operator=(const CommandState& other);

    // Both fields take the right side exactly, Unchanged included.
    CommandState& overwrite(const CommandState& other);

    bool operator==(const CommandState& other) const;
    bool operator!=(const CommandState& other) const;

    // Registers the type as "Kvl::UiBase::CommandState" (idempotent); returns its id.
    static int registerMetaType();

    State enabled;
    State checked;
};

} // namespace Kvl::UiBase

Q_DECLARE_METATYPE(Kvl::UiBase::CommandState)
