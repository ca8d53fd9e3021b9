/*
 * Builds a photo scene from a cloud scene id. LoadFile checks the source and the sign-in, fetches
 * the properties and hands them to LoadFromProperties, which creates the photos, fills the
 * creation parameters from the scene cache first and the cloud second, finds the mesh file and
 * lets SetPreview give the first photo an image. The cloud source is one object shared by the
 * loaders, swapped and read under a mutex.
 */
#include "LoaderPhotoScene.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/ICloudSceneSource.h>
#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/reporting/AppServiceLog.h>
#include <app_service/service/scenedata/RawPhotoData.h>
#include <app_service/service/scenedata/RawPhotoSceneData.h>
#include <common_res/String.h>
#include <common_util/File.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMutex>
#include <QPixmap>
#include <QPixmapCache>
#include <QThread>

#include <algorithm>

namespace Kvl::Services {

namespace {

// Attempts at finding the folder the service writes the mesh into.
constexpr int kMeshFolderAttempts = 3;
// The thumbnail size every caller asks the storage for.
constexpr int kThumbnailSize = 2;

QMutex& SourceMutex()
{
    static QMutex mutex;
    return mutex;
}

// Touch this only with SourceMutex held; the function returns a reference to the shared pointer
// itself.
std::shared_ptr<ICloudSceneSource>& Source()
{
    static std::shared_ptr<ICloudSceneSource> source;
    return source;
}

bool IsAppClosing()
{
    return ApplicationService::GetInstance().IsAppClosing();
}

// The pixmap cache belongs to the GUI thread of a GUI application; elsewhere
// it holds nothing for us.
QImage CachedPixmap(const QString& key)
{
    const QGuiApplication* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // On the loader's own thread this gives a null image, so a queued load takes its preview from
    // another source.
    if (key.isEmpty() || !application || QThread::currentThread() != application->thread())
        return {};
    QPixmap pixmap;
    return QPixmapCache::find(key, &pixmap) ? pixmap.toImage() : QImage();
}

// Previews come from the storage service only, over https.
bool IsTrustedPreviewAddress(const QUrl& address, const QStringList& storageHosts)
{
    // The host has to equal a listed one as a whole; a subdomain of a listed host does not pass.
    return address.isValid() && address.scheme() == QLatin1String("https") && !address.host().isEmpty()
           && storageHosts.contains(address.host(), Qt::CaseInsensitive);
}

} // namespace

// LoadFile takes a scene id, not a file path; the single empty extension matches no path in the
// base's extension test.
LoaderPhotoScene::LoaderPhotoScene()
    : Loader(Resource::String::FILE_LOADER_PHOTOSCENE, QStringList{QString()}, QString())
{}

void LoaderPhotoScene::SetCloudSceneSource(std::shared_ptr<ICloudSceneSource> source)
{
    QMutexLocker lock(&SourceMutex());
    Source() = std::move(source);
}

std::shared_ptr<ICloudSceneSource> LoaderPhotoScene::GetCloudSceneSource()
{
    QMutexLocker lock(&SourceMutex());
    // Returns a copy, so a load under way keeps its source alive when another one is set.
    return Source();
}

// Reports the failure and returns the empty scene in one step, so a caller can end with return
// Fail(...).
std::shared_ptr<Kvl::Data::ISceneData> LoaderPhotoScene::Fail(const QString& sceneId, const QString& reason)
{
    AppServiceLog(Mavix::Core::eLogWarning,
                  QStringLiteral("Cloud photo scene '%1' not loaded: %2").arg(sceneId, reason));
    emit LoadCompleted(eLoadFailed, {});
    return {};
}

std::shared_ptr<Kvl::Data::ISceneData> LoaderPhotoScene::LoadFile(const QString& sceneId)
{
    // The checks are ordered so that QueryProperties is reached only with an id, a source and a
    // signed-in user.
    if (sceneId.isEmpty())
        return Fail(sceneId, QStringLiteral("no scene id"));
    const std::shared_ptr<ICloudSceneSource> cloud = GetCloudSceneSource();
    if (!cloud)
        return Fail(sceneId, QStringLiteral("the cloud services are not available"));
    if (!cloud->IsLoggedIn())
        return Fail(sceneId, QStringLiteral("nobody is signed in"));
    LidoraWebApiWrapper::SceneProperties properties;
    if (!cloud->QueryProperties(sceneId, properties))
        return Fail(sceneId, QStringLiteral("its properties were not received"));
    return LoadFromProperties(properties);
}

bool LoaderPhotoScene::FindMeshFolder(ICloudSceneSource& cloud, const QString& outputFileId, QString& meshFolderId)
{
    // Tries again at once, without a pause; the name and size are received but not used.
    for (int attempt = 0; attempt < kMeshFolderAttempts; ++attempt) {
        QString name;
        qint64 size = 0;
        if (cloud.GetFileInfo(outputFileId, name, size, meshFolderId))
            return true;
    }
    return false;
}

// Tries the sources in order until one gives an image: the cached preview, the pixmap cache by
// folder and by mesh folder, the storage thumbnail, and last a download. Finding none does not
// fail the load.
void LoaderPhotoScene::SetPreview(ICloudSceneSource& cloud, Kvl::Data::RawPhotoSceneData& scene, const QImage& cached,
                                  const QString& folderId, const QString& meshFolderId, const QString& key,
                                  const std::vector<FileInfo>& meshFolderFiles)
{
    const auto photo = std::dynamic_pointer_cast<Kvl::Data::RawPhotoData>(scene.GetPhoto(0));
    if (!photo)
        return;
    QImage preview = cached;
    if (preview.isNull())
        preview = CachedPixmap(folderId);
    if (preview.isNull())
        preview = CachedPixmap(meshFolderId);
    if (preview.isNull())
        preview = cloud.Thumbnail(key, kThumbnailSize);
    if (!preview.isNull())
        photo->SetImage(preview);
    if (!photo->GetImage().isNull())
        return;

    // The list is empty when the mesh file id came from the scene cache, because the folder was
    // not listed then; the download is skipped in that case.
    const auto candidate = std::find_if(meshFolderFiles.cbegin(), meshFolderFiles.cend(), [](const FileInfo& file) {
        return !file.name.isEmpty() && !file.thumbnailUrl.isEmpty();
    });
    if (candidate == meshFolderFiles.cend())
        return;
    // Read as already percent-encoded, so its escapes are not encoded a second time.
    const QUrl address = QUrl::fromEncoded(candidate->thumbnailUrl.toUtf8());
    if (!IsTrustedPreviewAddress(address, cloud.StorageHosts())) {
        AppServiceLog(Mavix::Core::eLogWarning,
                      QStringLiteral("Preview of '%1' not fetched from an address outside the storage service")
                          .arg(candidate->name));
        return;
    }
    const QByteArray bytes = cloud.Download(address, kMaximumPreviewBytes);
    // The limit is checked again on the received bytes, before they are decoded. Bytes that are no
    // readable image give a null QImage.
    if (!bytes.isEmpty() && bytes.size() <= kMaximumPreviewBytes)
        photo->SetImage(QImage::fromData(bytes));
}

std::shared_ptr<Kvl::Data::ISceneData>
LoaderPhotoScene::LoadFromProperties(const LidoraWebApiWrapper::SceneProperties& properties)
{
    const QString& sceneId = properties.sceneId;
    // Fetched again, as the source may have been replaced since LoadFile asked for it; this copy
    // serves the rest of the load.
    const std::shared_ptr<ICloudSceneSource> cloud = GetCloudSceneSource();
    if (!cloud)
        return Fail(sceneId, QStringLiteral("the cloud services are not available"));
    if (properties.sceneType == 2)
        return Fail(sceneId, QStringLiteral("it is a scan-to-mesh scene, not a photo scene"));

    QStringList fileNames;
    // An entry pairs a thumbnail key (first) with a file name (second).
    for (const auto& file : properties.files)
        fileNames.append(file.second);
    auto scene = std::make_shared<Kvl::Data::RawPhotoSceneData>(fileNames);
    // Keeps the index in range for both lists: with five files but four photos, only four keys are
    // set.
    const int keyed = std::min(int(properties.files.size()), int(scene->GetPhotoCount()));
    for (int j = 0; j < keyed; ++j) {
        // Shutdown ends the load here with an empty scene and no LoadCompleted.
        if (IsAppClosing())
            return {};
        scene->GetPhoto(j)->SetThumbnailKey(properties.files.at(j).first);
    }
    scene->SetId(sceneId);

    QSharedPointer<MeshCreationTask::CreationParameters> parameters(new MeshCreationTask::CreationParameters);
    parameters->name = properties.name;
    parameters->quality = static_cast<MeshCreationTask::CreationParameters::EMeshQuality>(properties.quality);
    parameters->creationDateTime = properties.creationDate;
    scene->AttachCreationParams(parameters);

    SceneCacheItem item;
    // A miss is not fatal: folder and mesh file ids left empty are looked up in the cloud below.
    cloud->LookupCachedScene(sceneId, item);
    if (item.GetName().isEmpty())
        AppServiceLog(
            Mavix::Core::eLogTrace,
            QStringLiteral("Scene cache miss for '%1' (status='%2').").arg(sceneId).arg(int(properties.status)));

    const auto firstPhoto = scene->GetPhoto(0);
    if (!firstPhoto)
        return Fail(sceneId, QStringLiteral("the scene has no photos"));
    const QString key = firstPhoto->GetThumbnailKey();

    QString folderId = item.GetFolderId();
    if (folderId.isEmpty()) {
        QString name;
        qint64 size = 0;
        cloud->GetFileInfo(key, name, size, folderId);
    }
    QString meshFolderId = item.GetMeshFolderId();
    // The mesh folder is required, while a photo folder id that stays empty does not stop the
    // load.
    if (meshFolderId.isEmpty() && !FindMeshFolder(*cloud, properties.outputFileName, meshFolderId))
        return Fail(sceneId, QStringLiteral("its mesh folder was not found"));

    parameters->folderId = folderId;
    parameters->meshFolderId = meshFolderId;
    parameters->meshInSubfolder = meshFolderId != folderId;
    parameters->meshFileId = item.GetMeshFileId();
    parameters->meshFileSize = item.GetMeshFileSize();
    parameters->meshIsZipped = item.IsMeshZipped();

    std::vector<FileInfo> meshFolderFiles;
    // A cached id saves the listing. Otherwise the names are compared without regard to case; when
    // none matches, the id stays empty and the load goes on.
    if (parameters->meshFileId.isEmpty()) {
        const QString meshName = PhotoToMeshTask::GetMeshFilename(properties.name);
        const QString zippedName = Utilities::File::SetFileExt(meshName, Resource::String::FILE_EXTENSION_QVM_ZIP);
        meshFolderFiles = cloud->ListFolderContents(meshFolderId, QString());
        for (const FileInfo& file : meshFolderFiles) {
            // The last match wins, and the zipped flag always describes it.
            if (file.name.compare(meshName, Qt::CaseInsensitive) == 0) {
                parameters->meshFileId = file.id;
                parameters->meshIsZipped = false;
            } else if (file.name.compare(zippedName, Qt::CaseInsensitive) == 0) {
                parameters->meshFileId = file.id;
                parameters->meshFileSize = file.size;
                parameters->meshIsZipped = true;
            }
        }
    }

    SetPreview(*cloud, *scene, item.preview, folderId, meshFolderId, key, meshFolderFiles);

    // Has to precede the signal, since receivers may use the scene at once, and has to run on the
    // thread that made the scene.
    if (QCoreApplication* application = QCoreApplication::instance())
        scene->moveToThread(application->thread());
    emit LoadCompleted(eLoadSucceeded, scene);
    return scene;
}

} // namespace Kvl::Services
