#include "ui_base/command/CmdMgrProtocol.h"

namespace Kvl::UiBase {

void CmdMgrProtocol::commandAdded(CmdMgr* /*manager*/, CommandBase* /*command*/) {}

void CmdMgrProtocol::commandRemoved(CmdMgr* /*manager*/, QString /*id*/) {}

} // namespace Kvl::UiBase
