#pragma once

#include "kvl_app_service_export.h"

#include <app_service/cloud/LidoraWebApiWrapper.h>
#include <app_service/service/jobs/MeshCreationTask.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

namespace Kvl::Services {

// What a cloud mesh job asks of the photo-to-mesh web service. Every call
// blocks until the service answered; a failure leaves its code for
// LastErrorCode. The web client implements it.
class KVL_APP_SERVICE_EXPORT IPhotoSceneService {
public:
    virtual ~IPhotoSceneService();

    // The new scene's id; empty on failure. outputReference is where the
    // service puts the mesh (a cloud file reference).
    virtual QString CreatePhotoScene(const MeshCreationTask::CreationParameters& parameters,
                                     const QString& outputReference) = 0;
    // photos: (cloud file reference, file name) pairs.
    virtual bool AddFilesToScene(const QString& sceneId, const QList<QPair<QString, QString>>& photos) = 0;
    // The id the scene is processed under (the service may change it); empty on failure.
    virtual QString ProcessPhotoScene(const QString& sceneId) = 0;

    // The scan scenes: made like photo scenes, given the scans and their scan
    // project by (cloud file reference, file name), processed as scans.
    enum EScanFileType : qint32 { EScanFileType_Source = 1, EScanFileType_Scan = 2 };
    virtual QString CreateScanScene(const MeshCreationTask::CreationParameters& parameters,
                                    const QString& outputReference) = 0;
    virtual bool AddScanFilesToScene(const QString& sceneId, EScanFileType type,
                                     const QList<QPair<QString, QString>>& files) = 0;
    virtual QString ProcessScanScene(const QString& sceneId) = 0;
    virtual bool QueryProgress(const QString& sceneId, double& progress,
                               LidoraWebApiWrapper::EProgressStatus& status) = 0;
    // The error message id of a failed scene.
    virtual bool QueryErrorMessageId(const QString& sceneId, quint32& errorMessageId) = 0;
    virtual bool CancelPhotoScene(const QString& sceneId) = 0;
    virtual bool DeletePhotoScene(const QString& sceneId) = 0;
    virtual int LastErrorCode() const = 0;
    // How long the last request took.
    virtual int LastRequestElapsedMs() const = 0;
    // Ends the request in progress, from any thread.
    virtual void Abort() = 0;
};

} // namespace Kvl::Services
