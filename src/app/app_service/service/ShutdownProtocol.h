#pragma once

#include "kvl_app_service_export.h"

namespace Kvl::Services {

// Asked before the main window closes; any observer answering false keeps it open.
class KVL_APP_SERVICE_EXPORT ShutdownProtocol {
public:
    virtual ~ShutdownProtocol();
    virtual bool canShutdown();
};

} // namespace Kvl::Services
