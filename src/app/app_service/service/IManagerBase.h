#pragma once

#include "kvl_app_service_export.h"

namespace Kvl::Services {

// Base of the managers the service locator owns.
class KVL_APP_SERVICE_EXPORT IManagerBase {
public:
    virtual ~IManagerBase();
    virtual bool Initialize() = 0;
};

} // namespace Kvl::Services
