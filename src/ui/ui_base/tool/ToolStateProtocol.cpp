/*
 * Gives each notification an empty body, so a delegate that overrides only some of them can still
 * be told of the others without any effect.
 */
#include <ui_base/tool/ToolStateProtocol.h>

namespace Kvl::UiBase {

void ToolStateProtocol::toolActivated(InteractiveTool*) {}
void ToolStateProtocol::toolDeactivated(InteractiveTool*) {}
void ToolStateProtocol::toolBeganOperating(InteractiveTool*) {}
void ToolStateProtocol::toolEndedOperating(InteractiveTool*) {}
void ToolStateProtocol::toolSuspended(InteractiveTool*) {}
void ToolStateProtocol::toolResumed(InteractiveTool*) {}
void ToolStateProtocol::toolCursorChange(InteractiveTool*) {}

} // namespace Kvl::UiBase
