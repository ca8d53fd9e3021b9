#include "CloudSceneSource.h"

#include "CloudPlatformSession.h"

#include <app_service/cloud/NetworkHelper.h>
#include <app_service/service/jobs/SceneCache.h>

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include <memory>

namespace Kvl::Services {

CloudSceneSource::CloudSceneSource(CloudPlatformSession& session, SceneCache& cache) : session(session), cache(cache) {}

CloudSceneSource::~CloudSceneSource() = default;

bool CloudSceneSource::IsLoggedIn()
{
    return session.IsLoggedIn();
}

namespace {

// A worker thread runs no event loop that would free the network objects.
void FreeDeferredObjects()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

bool CloudSceneSource::QueryProperties(const QString& sceneId, LidoraWebApiWrapper::SceneProperties& properties)
{
    bool answered = false;
    {
        // The client's network manager belongs to this thread; it ends here too.
        LidoraWebApiWrapper client;
        answered = client.QueryProperties(sceneId, properties);
    }
    FreeDeferredObjects();
    return answered;
}

bool CloudSceneSource::LookupCachedScene(const QString& sceneId, SceneCacheItem& item)
{
    return !sceneId.isEmpty() && cache.GetItem(sceneId, item);
}

bool CloudSceneSource::GetFileInfo(const QString& fileId, QString& name, qint64& size, QString& parentId)
{
    return session.GetFileInfo(fileId, name, size, parentId);
}

std::vector<FileInfo> CloudSceneSource::ListFolderContents(const QString& folderId, const QString& filter)
{
    return session.ListFolderContents(folderId, filter);
}

QImage CloudSceneSource::Thumbnail(const QString& fileId, int)
{
    // The storage names a file's preview in its folder's listing.
    QString name;
    qint64 size = 0;
    QString parentId;
    if (!session.GetFileInfo(fileId, name, size, parentId))
        return {};
    for (const FileInfo& item : session.ListFolderContents(parentId, QString())) {
        if (item.id != fileId || item.thumbnailUrl.isEmpty())
            continue;
        const QUrl address = QUrl::fromEncoded(item.thumbnailUrl.toUtf8());
        if (!StorageHosts().contains(address.host(), Qt::CaseInsensitive))
            return {};
        return QImage::fromData(Download(address, MAX_THUMBNAIL_BYTES));
    }
    return {};
}

QStringList CloudSceneSource::StorageHosts()
{
    const QString host = session.StorageHost();
    return host.isEmpty() ? QStringList() : QStringList{host};
}

QByteArray CloudSceneSource::Download(const QUrl& address, qint64 maxBytes)
{
    // The loader asks from a worker thread: its own network manager, never the session's.
    QByteArray body;
    {
        QNetworkRequest request(address);
        // Links into the storage name the user's files: the storage wants them signed. Unsigned
        // (the web services refused) the storage answers 401 and nothing is read.
        if (StorageHosts().contains(address.host(), Qt::CaseInsensitive))
            NetworkHelper::InitializeHttpRequest(request, Ostrel::WebServices::HttpGet,
                                                 QString::fromUtf8(address.toEncoded()), {}, QString());
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> reply(manager.get(request));
        QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                         [&reply, maxBytes](qint64 received, qint64 total) {
                             if (received > maxBytes || total > maxBytes)
                                 reply->abort();
                         });
        if (NetworkHelper::WaitForFinished(reply.get()))
            body = reply->read(maxBytes + 1);
    }
    FreeDeferredObjects();
    return body.size() > maxBytes ? QByteArray() : body;
}

} // namespace Kvl::Services
