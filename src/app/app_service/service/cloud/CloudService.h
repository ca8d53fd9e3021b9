#pragma once

// The owner of the process's one cloud session. Every module reaches the
// session through GetInstance().CloudSession().
#include "kvl_app_service_export.h"

#include <memory>

namespace Kvl::Services {

class CloudPlatformSession;

class KVL_APP_SERVICE_EXPORT CloudService {
public:
    ~CloudService();
    CloudService(const CloudService&) = delete;
    CloudService& operator=(const CloudService&) = delete;

    // Created on the first call, made on the GUI thread during start-up.
    static CloudService& GetInstance();

    bool Initialize();
    void Uninitialize();
    CloudPlatformSession& CloudSession();

private:
    struct SessionHolder;
    CloudService();

    std::unique_ptr<SessionHolder> m_holder;
};

} // namespace Kvl::Services
