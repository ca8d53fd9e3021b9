#pragma once

#include "kvl_ui_base_export.h"

namespace Kvl::UiBase {

class CommandBase;

// What a command tells its observers: the beginning and end of an interactive
// phase (a panel opened from the command, for instance) and of every execution.
// The defaults do nothing, so an observer overrides only what it needs.
class KVL_UI_BASE_EXPORT CommandStateProtocol {
public:
    CommandStateProtocol() = default;
    CommandStateProtocol(const CommandStateProtocol&) = default;
    CommandStateProtocol& operator=(const CommandStateProtocol&) = default;

    virtual void commandBegan(CommandBase* command);
    virtual void commandEnded(CommandBase* command);
    // checked is the argument the execution runs with.
    virtual void commandBeganExecuting(CommandBase* command, bool checked);
    virtual void commandEndedExecuting(CommandBase* command, bool checked);

protected:
    // Observers are only ever referred to, never deleted, through this interface.
    ~CommandStateProtocol() = default;
};

} // namespace Kvl::UiBase
