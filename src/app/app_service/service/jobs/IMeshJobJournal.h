#pragma once

#include "MeshCreationTask.h"
#include "kvl_app_service_export.h"

#include <QString>

namespace Kvl::Services {

// Where a cloud mesh job keeps each step the cloud confirmed, so that a job
// restarted after the program ended resumes from there. Called on the job's
// worker thread before the job goes on; true when the step is durable.
class KVL_APP_SERVICE_EXPORT IMeshJobJournal {
public:
    virtual ~IMeshJobJournal();

    // sceneId: the scene being processed on the service (empty until its
    // processing was confirmed); parameters: the job with what is confirmed;
    // status and progress as the scene cache keeps them.
    virtual bool Record(const QString& sceneId, const MeshCreationTask::CreationParameters& parameters, int status,
                        int progress) = 0;
};

} // namespace Kvl::Services
