#pragma once

#include "kvl_app_service_export.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace Kvl::Services {

class IFileLoader;

// The registry of file loaders, keyed by loader name.
class KVL_APP_SERVICE_EXPORT IFileLoaderManager {
public:
    virtual ~IFileLoaderManager() = default;

    virtual bool Initialize() = 0;
    virtual QMap<QString, IFileLoader*> GetLoaders() const = 0;
    // Null for an empty or unknown name.
    virtual IFileLoader* GetLoader(const QString& name) const = 0;
    // The first loader, in name order, that accepts the file; null when none does.
    virtual IFileLoader* GetLoaderForFile(const QString& path) const = 0;
    // Open-dialog filters of the named loaders, in the given order, with an
    // "All Supported Files" entry first when withAll is set.
    virtual QStringList GetFileFilters(const QStringList& names, bool withAll) const = 0;
};

} // namespace Kvl::Services
