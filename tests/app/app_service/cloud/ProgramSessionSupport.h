#pragma once

// The program's own cloud session against the development server: the
// server started with the stand-in engine and the program online for a
// suite, the session signed in as the server's first user, and photo jobs
// started as the creation app starts them.
#include "PhotoSceneServerFixture.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/MeshCreationTask.h>

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace Kvl::Services::Test {

inline CloudPlatformSession& ProgramSession()
{
    return CloudService::GetInstance().CloudSession();
}

// Starts `server` with its jobs run by the stand-in engine written to
// `engine` (its last step copies `packageFile` when one is given) and takes
// the program online.
inline bool StartOnlineWithStandInEngine(PhotoSceneServer& server, const QTemporaryDir& engine, QString& error,
                                         const QString& packageFile = QString())
{
    if (!WriteStandInEngine(engine.path(), packageFile)) {
        error = QStringLiteral("cannot write the stand-in engine in %1").arg(engine.path());
        return false;
    }
    if (!server.Start({QStringLiteral("--engine-dir"), engine.path()}, error))
        return false;
    Kvl::Platform::SetConnectivityOverride(true);
    return true;
}

// Signs the program's session out and gives the network's state back to the platform.
inline void SignOutAndGoBackOffline()
{
    ProgramSession().Logout();
    Kvl::Platform::SetConnectivityOverride(std::nullopt);
}

// Signs the library and then the program's session in as the server's first user.
inline bool SignInProgramSession(const PhotoSceneServer& server)
{
    std::wstring errorText;
    return WebServicesManager::GetInstance().LoginWithPassword(server.server.account.email.toStdWString(),
                                                               server.server.account.password.toStdWString(), errorText)
           && ProgramSession().Login(false);
}

struct SStartedPhotoJob {
    QString sceneId;
    QString folderId;
    QString placeholderFileId;
};

// A photo job of the signed-in user on the service, started as the creation
// app starts one: a folder of `name` with its hidden placeholder, a scene of
// three photos of `photoContent` written to `photoFolder`, processing begun.
inline SStartedPhotoJob StartPhotoJob(const QString& name, const QByteArray& photoContent,
                                      const QTemporaryDir& photoFolder)
{
    SStartedPhotoJob job;
    CloudSessionStorage storage(ProgramSession());
    EXPECT_TRUE(storage.FindOrCreateFolder(name, true, job.folderId));
    EXPECT_TRUE(storage.UploadHidden(MeshCreationTask::GetPlaceholderFilename(name), QByteArray(1, '\0'), job.folderId,
                                     job.placeholderFileId));
    LidoraWebApiWrapper client;
    const QString id =
        client.CreatePhotoScene(name, LidoraWebApiWrapper::EMeshQuality_Draft, false, false,
                                MeshCreationTask::CloudFileReference(job.placeholderFileId), false, false, false);
    QStringList photos;
    for (int i = 0; i < 3; ++i) {
        QFile file(photoFolder.filePath(QStringLiteral("%1-%2.jpg").arg(name).arg(i)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(photoContent) > 0);
        photos << file.fileName();
    }
    int count = 0;
    EXPECT_TRUE(client.AddFilesToScene(id, LidoraWebApiWrapper::EFileType_Image, photos, count));
    job.sceneId = client.ProcessPhotoScene(id);
    return job;
}

// A photo job started as above and run to its end on the service; its scene.
inline QString FinishPhotoJob(const QString& name, const QTemporaryDir& photoFolder)
{
    const QString sceneId = StartPhotoJob(name, QByteArray("photo"), photoFolder).sceneId;
    LidoraWebApiWrapper client;
    EXPECT_EQ(PhotoSceneServer::WaitForEnd(client, sceneId, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    return sceneId;
}

} // namespace Kvl::Services::Test
