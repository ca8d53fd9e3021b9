#pragma once

#include "kvl_app_service_export.h"

#include <app_service/service/jobs/MeshCreationTask.h>

#include <QObject>
#include <QSharedPointer>
#include <QString>

class QMatrix4x4;

namespace Kvl::Data {

class ISceneDataPrivate;

// Common base of every scene that travels through the services: a mesh file,
// a photo project, raw photos picked for reconstruction, a scan project or a
// cloud scene. Always owned through std::shared_ptr<ISceneData> (the type the
// loaders' LoadCompleted carries across threads).
//
// GetId is what other parts find the scene again by; the task-independent id
// is a second identity that stays when the scene is handed from one task to
// another. When the application quits, Deinitialize runs on every live scene.
class KVL_APP_SERVICE_EXPORT ISceneData : public QObject {
    Q_OBJECT

public:
    using CreationParametersPtr = QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters>;

    // A fresh braced uuid as task-independent id, no creation parameters.
    ISceneData();
    ~ISceneData() override;

    virtual void SetTaskIndependentId(const QString& id);
    virtual const QString GetTaskIndependentId() const;

    virtual QString GetId() const = 0;
    virtual QString GetName() const = 0;

    // Replaces (and so releases) the previously attached parameters.
    virtual void AttachCreationParams(CreationParametersPtr params);
    // Null until parameters are attached.
    virtual CreationParametersPtr GetCreationParams() const;

    // Tells the scene's photos where the viewer's camera is.
    virtual void UpdateImagesDistance(const QMatrix4x4& camera) = 0;

protected:
    // Adopts d, which must come from new; the scene deletes it.
    explicit ISceneData(ISceneDataPrivate& d);

    // Connects the application's aboutToQuit to Deinitialize (once, however
    // often it is called); for subclasses that build the object in steps.
    void Initialize();

protected slots:
    // Releases what the scene holds when the application quits; the base
    // holds nothing that needs it.
    virtual void Deinitialize();

protected:
    ISceneDataPrivate* d_func() const { return d_ptr; }

private:
    ISceneDataPrivate* const d_ptr;
};

} // namespace Kvl::Data
