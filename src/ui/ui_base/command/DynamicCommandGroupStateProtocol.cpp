/*
 * Supplies empty default bodies, so an observer overrides just the notification it needs.
 */
#include "ui_base/command/DynamicCommandGroupStateProtocol.h"

namespace Kvl::UiBase {

void DynamicCommandGroupStateProtocol::commandGroupBegan(CommandGroup* /*group*/) {}

void DynamicCommandGroupStateProtocol::commandGroupEnded(CommandGroup* /*group*/) {}

} // namespace Kvl::UiBase
