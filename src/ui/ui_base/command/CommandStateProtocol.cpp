#include "ui_base/command/CommandStateProtocol.h"

namespace Kvl::UiBase {

void CommandStateProtocol::commandBegan(CommandBase* /*command*/) {}

void CommandStateProtocol::commandEnded(CommandBase* /*command*/) {}

void CommandStateProtocol::commandBeganExecuting(CommandBase* /*command*/, bool /*checked*/) {}

void CommandStateProtocol::commandEndedExecuting(CommandBase* /*command*/, bool /*checked*/) {}

} // namespace Kvl::UiBase
