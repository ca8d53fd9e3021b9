#pragma once

// Private to the scene data classes: the state behind ISceneData.

#include <app_service/service/jobs/MeshCreationTask.h>

#include <QSharedPointer>
#include <QString>
#include <QUuid>

namespace Kvl::Data {

class ISceneDataPrivate {
public:
    ISceneDataPrivate() : taskIndependentId(QUuid::createUuid().toString()) {}
    virtual ~ISceneDataPrivate() = default;

    QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters> creationParams;
    QString taskIndependentId;
};

} // namespace Kvl::Data
