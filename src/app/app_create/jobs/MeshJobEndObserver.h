#pragma once

#include "kvl_app_create_export.h"

#include <QObject>
#include <QSharedPointer>

namespace Kvl::Services {
class ITask;
class ITaskManager;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

// The one end of the mesh jobs, beside the main window: when the task
// manager announces a finished task that made a mesh (an IMeshResult with a
// path), it says the task's note, puts the mesh in the recent files (also
// when the editor cannot open it now) and opens it in the editor. A task
// without a mesh ends here unnoticed; its own follower tells why.
class KVL_APP_CREATE_EXPORT MeshJobEndObserver : public QObject {
    Q_OBJECT

public:
    explicit MeshJobEndObserver(Kvl::Services::ITaskManager& tasks, QObject* parent = nullptr);
    ~MeshJobEndObserver() override;

private slots:
    void OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task);
};

} // namespace Kvl::AppCreate
