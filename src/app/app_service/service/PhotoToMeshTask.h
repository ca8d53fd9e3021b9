#pragma once

#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

// The cloud photo-to-mesh job.
class KVL_APP_SERVICE_EXPORT PhotoToMeshTask {
public:
    // The file name under which a job's finished mesh is looked for: the job
    // name with the mesh-package extension.
    static const QString GetMeshFilename(const QString& name);
};

} // namespace Kvl::Services
