#pragma once

#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Data {

// The mesh file belonging to a scene.
class KVL_APP_SERVICE_EXPORT IMeshData {
public:
    virtual ~IMeshData();

    // The mesh file path; null until a loader sets it.
    virtual const QString& GetPath() const = 0;
    // Two further paths, kept for callers that need them.
    virtual const QString& GetPath2() const = 0;
    virtual const QString& GetPath3() const = 0;
};

} // namespace Kvl::Data
