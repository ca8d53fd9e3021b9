/*
 * Answers a photo scene service and a file store from one shared state, so a mesh made by a scene
 * turns up in the store. A scene is created, given files, set processing and then polled, and each
 * of these steps is refused when the one before it is missing. The poll that answers status 2 puts
 * the mesh among the files, where GetFileId finds it after the scripted number of misses. Calls
 * that change the state hold one mutex, so a task may make them from a worker thread.
 */
#pragma once

// A photo-to-mesh service and a cloud store in memory, scripted per test.
#include <app_service/service/cloud/ICloudFileStore.h>
#include <app_service/service/cloud/IPhotoSceneService.h>

#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace Kvl::Tests {

class FakeCloud : public Kvl::Services::IPhotoSceneService, public Kvl::Services::ICloudFileStore {
public:
    using Status = Kvl::Services::LidoraWebApiWrapper::EProgressStatus;

    // What the service knows of one scene. The field photoAdds counts successful calls, not
    // photos, and processing needs at least one; polls selects the next answer of the progress
    // script.
    struct Scene {
        QString outputReference;
        int photoAdds = 0;
        bool processing = false;
        bool canceled = false;
        int polls = 0;
    };

    // Scripts.
    bool loggedIn = true;
    bool silentLogin = true;
    // The failure counts are countdowns: a call is refused while the value is above zero, so 2
    // refuses two calls and lets the third through.
    int createFailures = 0;
    // Refusals of the photos' or scans' adds, of the scan project's and of
    // the start of processing, before they are taken.
    int addFailures = 0;
    int projectAddFailures = 0;
    int processFailures = 0;
    bool refuseHiddenUploads = false;
    // Progress answers per poll of a processing scene, the last repeated;
    // status Error takes its id from errorIds, in order, the last repeated.
    QList<QPair<double, Status>> progressScript = Script({{0, 4}, {42.7, 5}, {100, 2}});

    // Lets a test write statuses as plain numbers, each cast to Status.
    static QList<QPair<double, Status>> Script(const std::vector<std::pair<double, int>>& answers)
    {
        QList<QPair<double, Status>> script;
        for (const auto& answer : answers)
            script.append(qMakePair(answer.first, Status(answer.second)));
        return script;
    }
    // Needs at least one entry, because a query past the end reads the last one; the progress
    // script has the same need.
    QList<quint32> errorIds = {0};
    // Mesh-folder polls that find nothing before the mesh is there.
    int meshMissingPolls = 1;
    bool meshNeverArrives = false;
    // A mesh of the job's name left in the folder by an earlier job: seen
    // until the new one has arrived.
    QString staleMeshId;
    // Set by the poll that answers status 2 and not cleared again, so a second job on the same
    // object starts with the mesh made.
    bool meshMade = false;
    int requestMs = 100;
    // Every call fails while frozen: the program is gone.
    bool frozen = false;
    // Called before the mutex is taken, so it may call this object itself.
    std::function<void()> onPoll;

    // What happened.
    QMap<QString, Scene> scenes; // live scenes on the service
    int scenesCreated = 0;
    int hiddenUploads = 0;
    int photoAddsTotal = 0;
    QStringList deletedScenes;
    QStringList canceledScenes;
    QMap<QString, QString> files; // folder + "/" + name -> id
    int meshPolls = 0;
    int errorIdQueries = 0;
    int scanAdds = 0;
    int projectAdds = 0;

    QString CreatePhotoScene(const Kvl::Services::MeshCreationTask::CreationParameters&,
                             const QString& outputReference) override
    {
        QMutexLocker locker(&mutex);
        // The order matters: a call made while frozen does not use up a scripted failure. The
        // countdown runs on below zero, which keeps later calls accepted.
        if (frozen || createFailures-- > 0)
            return {};
        const QString id = QString("scene-%1").arg(++scenesCreated);
        scenes[id].outputReference = outputReference;
        return id;
    }
    bool AddFilesToScene(const QString& sceneId, const QList<QPair<QString, QString>>& photos) override
    {
        QMutexLocker locker(&mutex);
        // A call for an unknown scene is refused before the countdown, so it costs no scripted
        // failure either.
        if (frozen || !scenes.contains(sceneId) || addFailures-- > 0)
            return false;
        scenes[sceneId].photoAdds += 1;
        photoAddsTotal += photos.size();
        return true;
    }
    QString CreateScanScene(const Kvl::Services::MeshCreationTask::CreationParameters& parameters,
                            const QString& outputReference) override
    {
        return CreatePhotoScene(parameters, outputReference);
    }
    bool AddScanFilesToScene(const QString& sceneId, EScanFileType type,
                             const QList<QPair<QString, QString>>& files) override
    {
        // The lock ends with this block, since AddFilesToScene takes the same mutex and would
        // otherwise wait for itself. A refusal here leaves the scene without the files.
        if (type == EScanFileType_Source) {
            QMutexLocker locker(&mutex);
            if (projectAddFailures-- > 0)
                return false;
        }
        if (!AddFilesToScene(sceneId, files))
            return false;
        // Reached only after a successful add, and counts files, not calls.
        QMutexLocker locker(&mutex);
        (type == EScanFileType_Source ? projectAdds : scanAdds) += files.size();
        return true;
    }
    QString ProcessScanScene(const QString& sceneId) override { return ProcessPhotoScene(sceneId); }
    QString ProcessPhotoScene(const QString& sceneId) override
    {
        QMutexLocker locker(&mutex);
        // A scene without a successful add cannot be started, which catches a task that starts
        // processing too early.
        if (frozen || !scenes.contains(sceneId) || scenes[sceneId].photoAdds == 0 || processFailures-- > 0)
            return {};
        scenes[sceneId].processing = true;
        return sceneId;
    }
    bool QueryProgress(const QString& sceneId, double& progress, Status& status) override
    {
        if (onPoll)
            onPoll();
        QMutexLocker locker(&mutex);
        if (frozen || !scenes.contains(sceneId) || !scenes[sceneId].processing)
            return false;
        const int poll = scenes[sceneId].polls++;
        // The default script has three answers: polls 0, 1 and 2 give 0, 42.7 and 100, and poll 3
        // and later give 100 again, since qMin(3, 2) is 2.
        const auto& answer = progressScript.at(qMin(poll, progressScript.size() - 1));
        progress = answer.first;
        status = answer.second;
        if (status == Status(2)) {
            // Further polls with this status write the same key again, so there is still one mesh.
            files.insert(meshFolder + "/" + meshName, "mesh-file");
            meshMade = true;
        }
        return true;
    }
    bool QueryErrorMessageId(const QString&, quint32& errorMessageId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen)
            return false;
        errorMessageId = errorIds.at(qMin(errorIdQueries++, errorIds.size() - 1));
        return true;
    }
    bool CancelPhotoScene(const QString& sceneId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen || !scenes.contains(sceneId))
            return false;
        // A cancel is only noted; the scene stays live until it is deleted.
        canceledScenes << sceneId;
        return true;
    }
    bool DeletePhotoScene(const QString& sceneId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen)
            return false;
        // Deleting an unknown scene succeeds as well, but only a real removal is noted, so a
        // repeated delete leaves one entry.
        if (scenes.remove(sceneId))
            deletedScenes << sceneId;
        return true;
    }
    int LastErrorCode() const override { return 500; }
    int LastRequestElapsedMs() const override { return requestMs; }
    void Abort() override {}

    bool IsLoggedIn() override { return loggedIn; }
    // Does not change loggedIn, so a test can script a signed-out state whose silent sign-in
    // works.
    bool SilentLogin() override { return !frozen && silentLogin; }
    bool GetFileId(const QString& name, const QString& folderId, QString& fileId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen)
            return false;
        if (name == meshName && folderId == meshFolder) {
            // Looks before the service made the mesh are no polls for it.
            if (meshMade)
                ++meshPolls;
            // With meshMissingPolls at 1 the first look after the mesh is made counts 1 and
            // misses; the second counts 2, falls through and finds the file below.
            if (!meshMade || meshNeverArrives || meshPolls <= meshMissingPolls) {
                // A stale mesh makes the call succeed with the old id, so the caller has to tell
                // the two meshes apart by id.
                fileId = staleMeshId;
                return !staleMeshId.isEmpty();
            }
        }
        const auto found = files.constFind(folderId + "/" + name);
        if (found == files.constEnd())
            return false;
        fileId = found.value();
        return true;
    }
    bool CreateFolder(const QString& name, const QString& parentId, QString& folderId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen)
            return false;
        folderId = "folder:" + parentId + "/" + name;
        // Stored like a file, so GetFileId finds the folder by name. The id is built from parent
        // and name, so creating it twice gives the same id.
        files.insert(parentId + "/" + name, folderId);
        return true;
    }
    bool UploadHidden(const QString& name, const QByteArray&, const QString& folderId, QString& fileId) override
    {
        QMutexLocker locker(&mutex);
        if (frozen || refuseHiddenUploads)
            return false;
        fileId = QString("hidden-%1").arg(++hiddenUploads);
        files.insert(folderId + "/" + name, fileId);
        return true;
    }
    bool GetFileSize(const QString&, qint64& size) override
    {
        size = 123456;
        return !frozen;
    }

    // To be set to the job's folder and mesh name before the polls: the finished scene stores its
    // mesh under them and GetFileId compares with them.
    QString meshFolder;
    QString meshName;

private:
    // Not recursive, so a method that holds it must not call another that takes it.
    QMutex mutex;
};

} // namespace Kvl::Tests
