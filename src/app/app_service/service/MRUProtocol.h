#pragma once

#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

// Recent-file notifications of the configuration manager.
class KVL_APP_SERVICE_EXPORT MRUProtocol {
public:
    virtual ~MRUProtocol();
    virtual void fileLoaded(const QString& path);
    virtual void fileClosed(const QString& path);
    virtual void fileSaved(const QString& path);
};

} // namespace Kvl::Services
