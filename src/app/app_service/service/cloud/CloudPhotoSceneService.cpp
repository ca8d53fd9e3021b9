/*
 * Sends each step of a cloud scene job (create, add files, start, query, cancel, delete) as a
 * blocking request with a client of its own. A Call object wraps that client: it enters it in a
 * shared set, and on its end takes it out and keeps its error code and duration in the service.
 * Abort walks the same set under the same mutex, so another thread can interrupt whatever is
 * running. The error code and duration belong to the request that ended last, so read them before
 * starting the next one.
 */
#include "CloudPhotoSceneService.h"

#include <app_service/service/reporting/AppServiceLog.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QThread>

#include <memory>

namespace Kvl::Services {

// One request's client: registered for Abort while it lives, its error code
// and duration kept when it ends, its network manager freed on this thread
// (a worker thread runs no event loop that would do it later).
class CloudPhotoSceneService::Call {
public:
    explicit Call(CloudPhotoSceneService& owner) : owner(owner), client(std::make_unique<LidoraWebApiWrapper>())
    {
        QMutexLocker lock(&owner.callsMutex);
        owner.calls.insert(client.get());
    }
    ~Call()
    {
        {
            // The client leaves the set before it is destroyed. Abort holds the same mutex for its
            // whole loop, so it can never reach a client that is already gone.
            QMutexLocker lock(&owner.callsMutex);
            owner.calls.remove(client.get());
        }
        // Must come before client.reset(), as the values are held by the client.
        owner.lastErrorCode = client->GetLastErrorCode();
        owner.lastElapsedMs = client->LastRequestElapsed();
        client.reset();
        // Delivers the pending deleteLater() calls of the current thread at once. On the
        // application's own thread this is left to the event loop, where forcing it could delete
        // objects that code further up the stack still uses.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    LidoraWebApiWrapper* operator->() { return client.get(); }

private:
    CloudPhotoSceneService& owner;
    std::unique_ptr<LidoraWebApiWrapper> client;
};

CloudPhotoSceneService::CloudPhotoSceneService() = default;
CloudPhotoSceneService::~CloudPhotoSceneService() = default;

LidoraWebApiWrapper::EMeshQuality
CloudPhotoSceneService::ServiceQuality(MeshCreationTask::CreationParameters::EMeshQuality quality)
{
    // Any value other than standard and best is sent as draft.
    switch (quality) {
    case MeshCreationTask::CreationParameters::EMeshQuality_Standard: return LidoraWebApiWrapper::EMeshQuality_Standard;
    case MeshCreationTask::CreationParameters::EMeshQuality_Best: return LidoraWebApiWrapper::EMeshQuality_Best;
    default: return LidoraWebApiWrapper::EMeshQuality_Draft;
    }
}

QString CloudPhotoSceneService::CreatePhotoScene(const MeshCreationTask::CreationParameters& parameters,
                                                 const QString& outputReference)
{
    // The return value is built before the local Call is destroyed, and the destructor has run by
    // the time the caller goes on. LastErrorCode then already describes this request.
    Call call(*this);
    // The user is told by e-mail, the stitching input is kept and the in-house texturing asked for.
    return call->CreatePhotoScene(parameters.name, ServiceQuality(parameters.quality), parameters.smartCrop,
                                  parameters.smartTexture, outputReference, true, true, true);
}

bool CloudPhotoSceneService::AddReferences(const QString& sceneId, LidoraWebApiWrapper::EFileType type,
                                           const QList<QPair<QString, QString>>& references)
{
    // Returns before a Call exists, so LastErrorCode and LastRequestElapsedMs still describe the
    // request before.
    if (references.isEmpty()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("No files to add to scene '%1'.").arg(sceneId));
        return false;
    }
    Call call(*this);
    // Adding 5 files to a scene that had 10 should give 15, which passes, as does 5 for a new
    // scene. A count of 4 fails even though the request itself succeeded.
    int count = 0;
    if (!call->AddFilesToScene(sceneId, type, references, count))
        return false;
    // The count is the scene's: at least the files of this request are in it.
    if (count < references.size()) {
        AppServiceLog(Mavix::Core::eLogError, QStringLiteral("Scene '%1' holds %2 files after %3 were added.")
                                                  .arg(sceneId)
                                                  .arg(count)
                                                  .arg(references.size()));
        return false;
    }
    return true;
}

bool CloudPhotoSceneService::AddFilesToScene(const QString& sceneId, const QList<QPair<QString, QString>>& photos)
{
    return AddReferences(sceneId, LidoraWebApiWrapper::EFileType_Image, photos);
}

QString CloudPhotoSceneService::ProcessPhotoScene(const QString& sceneId)
{
    Call call(*this);
    return call->ProcessPhotoScene(sceneId);
}

QString CloudPhotoSceneService::CreateScanScene(const MeshCreationTask::CreationParameters& parameters,
                                                const QString& outputReference)
{
    Call call(*this);
    return call->CreateScanScene(parameters.name, ServiceQuality(parameters.quality), outputReference, true);
}

// Only EScanFileType_Source is sent as source; any other type goes as scan.
bool CloudPhotoSceneService::AddScanFilesToScene(const QString& sceneId, EScanFileType type,
                                                 const QList<QPair<QString, QString>>& files)
{
    return AddReferences(sceneId,
                         type == EScanFileType_Source ? LidoraWebApiWrapper::EFileType_Source
                                                      : LidoraWebApiWrapper::EFileType_Scan,
                         files);
}

QString CloudPhotoSceneService::ProcessScanScene(const QString& sceneId)
{
    Call call(*this);
    return call->ProcessScanScene(sceneId);
}

bool CloudPhotoSceneService::QueryProgress(const QString& sceneId, double& progress,
                                           LidoraWebApiWrapper::EProgressStatus& status)
{
    Call call(*this);
    return call->QueryProgress(sceneId, progress, status);
}

// On failure errorMessageId keeps the caller's value.
bool CloudPhotoSceneService::QueryErrorMessageId(const QString& sceneId, quint32& errorMessageId)
{
    Call call(*this);
    LidoraWebApiWrapper::SceneProperties properties;
    if (!call->QueryProperties(sceneId, properties))
        return false;
    errorMessageId = properties.errorMessageId;
    return true;
}

bool CloudPhotoSceneService::CancelPhotoScene(const QString& sceneId)
{
    {
        // The inner block ends the cancel request before the status query starts. The query then
        // overwrites the error code and duration, so after this method they describe the query and
        // not the cancel.
        Call call(*this);
        call->CancelPhotoScene(sceneId);
    }
    // The client does not say whether the cancel arrived: a scene that no
    // longer runs is cancelled.
    Call call(*this);
    double progress = 0;
    LidoraWebApiWrapper::EProgressStatus status = LidoraWebApiWrapper::EProgressStatus_Unknown;
    if (!call->QueryProgress(sceneId, progress, status))
        return false;
    // A scene that finished or failed before the cancel arrived also gives true. False means it
    // may still be running, or that its status could not be read.
    return status == LidoraWebApiWrapper::EProgressStatus_Canceled
           || status == LidoraWebApiWrapper::EProgressStatus_Error
           || status == LidoraWebApiWrapper::EProgressStatus_Done;
}

bool CloudPhotoSceneService::DeletePhotoScene(const QString& sceneId)
{
    Call call(*this);
    return call->DeletePhotoScene(sceneId);
}

bool CloudPhotoSceneService::QuerySceneIds(LidoraWebApiWrapper::EProgressStatus status, QStringList& ids)
{
    Call call(*this);
    return call->QuerySceneIds(status, ids);
}

bool CloudPhotoSceneService::QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& properties)
{
    Call call(*this);
    return call->QueryProperties(sceneId, properties);
}

// The value changes only when a Call ends; while a request is running it is still that of the one
// before.
int CloudPhotoSceneService::LastErrorCode() const
{
    return lastErrorCode;
}

int CloudPhotoSceneService::LastRequestElapsedMs() const
{
    return lastElapsedMs;
}

// Reaches the requests running at this moment and leaves no mark behind, so one started afterwards
// runs normally. A request that is just ending waits for the lock until the loop is done.
void CloudPhotoSceneService::Abort()
{
    QMutexLocker lock(&callsMutex);
    for (LidoraWebApiWrapper* client : qAsConst(calls))
        client->Abort();
}

} // namespace Kvl::Services
