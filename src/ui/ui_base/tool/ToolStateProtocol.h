#pragma once

#include "kvl_ui_base_export.h"

namespace Kvl::UiBase {

class InteractiveTool;

// What a tool tells its delegate about its life cycle. Every notification
// passes the tool itself, already in its new state; the defaults do nothing,
// so a delegate overrides only what it needs.
class KVL_UI_BASE_EXPORT ToolStateProtocol {
public:
    ToolStateProtocol() = default;
    ToolStateProtocol(const ToolStateProtocol&) = default;
    ToolStateProtocol& operator=(const ToolStateProtocol&) = default;

    virtual void toolActivated(InteractiveTool* tool);
    virtual void toolDeactivated(InteractiveTool* tool);
    virtual void toolBeganOperating(InteractiveTool* tool);
    virtual void toolEndedOperating(InteractiveTool* tool);
    virtual void toolSuspended(InteractiveTool* tool);
    virtual void toolResumed(InteractiveTool* tool);
    virtual void toolCursorChange(InteractiveTool* tool);

protected:
    // Delegates are only ever referred to, never deleted, through this interface.
    ~ToolStateProtocol() = default;
};

} // namespace Kvl::UiBase
