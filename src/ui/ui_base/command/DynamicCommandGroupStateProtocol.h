#pragma once

#include "kvl_ui_base_export.h"

namespace Kvl::UiBase {

class CommandGroup;

// Told when the commands of a dynamic group become relevant and when they stop
// being so; the tool-bar manager shows and hides the group's tool bar on it.
// A command that owns such a group derives from a Delegator over this protocol.
class KVL_UI_BASE_EXPORT DynamicCommandGroupStateProtocol {
public:
    DynamicCommandGroupStateProtocol() = default;
    DynamicCommandGroupStateProtocol(const DynamicCommandGroupStateProtocol&) = default;
    DynamicCommandGroupStateProtocol& operator=(const DynamicCommandGroupStateProtocol&) = default;

    virtual void commandGroupBegan(CommandGroup* group);
    virtual void commandGroupEnded(CommandGroup* group);

protected:
    ~DynamicCommandGroupStateProtocol() = default;
};

} // namespace Kvl::UiBase
