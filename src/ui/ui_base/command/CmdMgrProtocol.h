#pragma once

#include "kvl_ui_base_export.h"

#include <QString>

namespace Kvl::UiBase {

class CmdMgr;
class CommandBase;

// What a command manager tells its observers about its registrations.
class KVL_UI_BASE_EXPORT CmdMgrProtocol {
public:
    CmdMgrProtocol() = default;
    CmdMgrProtocol(const CmdMgrProtocol&) = default;
    CmdMgrProtocol& operator=(const CmdMgrProtocol&) = default;

    virtual void commandAdded(CmdMgr* manager, CommandBase* command);
    virtual void commandRemoved(CmdMgr* manager, QString id);

protected:
    ~CmdMgrProtocol() = default;
};

} // namespace Kvl::UiBase
