#pragma once

#include <kvl_app_create_export.h>

#include <app_service/service/jobs/MeshCreationTask.h>

#include <QSharedPointer>
#include <QString>

#include <memory>

namespace Kvl::AppCreate {

// Local reconstruction as the creation page sees it: it takes the model's
// order, its local part filled, and runs it as a task of the application's
// task manager, whose announcement of the task's end is the run's end. Null,
// with the reason, when it cannot start.
class KVL_APP_CREATE_EXPORT ILocalCreation {
public:
    using CreationParameters = Kvl::Services::MeshCreationTask::CreationParameters;

    virtual ~ILocalCreation();
    virtual QSharedPointer<Kvl::Services::ITask> Start(const CreationParameters& order, QString& error) = 0;
    // Whether a run could start now, whatever its order; false with the
    // reason when not. Asked before the user chooses the model's settings.
    virtual bool CanStart(QString& error) const;
    // While a run works: the engine's programs then are its alone.
    virtual bool IsRunning() const;
};

// The local reconstruction the pages hand over to; null while the program has
// none, and the local way then stops at the hand-over and says so.
KVL_APP_CREATE_EXPORT void SetLocalCreation(std::shared_ptr<ILocalCreation> creation);
KVL_APP_CREATE_EXPORT std::shared_ptr<ILocalCreation> GetLocalCreation();

} // namespace Kvl::AppCreate
