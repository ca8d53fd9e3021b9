#pragma once

#include "CloudFile.h"
#include <kvl_app_create_export.h>

#include <QFuture>
#include <QImage>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

namespace Kvl::AppCreate {

// Fetches the pictures of a cloud folder's photos from the drive on the
// global thread pool, one photo at a time per load, and hands each to the
// loader's thread by a queued signal. A photo whose picture did not come is
// named at the load's end, so that the page can offer to fetch those again.
// Stop drops what is still to come; the destructor stops and waits.
class KVL_APP_CREATE_EXPORT CloudThumbnailLoader : public QObject {
    Q_OBJECT

public:
    using SCloudFile = Kvl::Services::SCloudFile;
    // One photo's picture, on a pool thread; null when none came.
    using Fetcher = std::function<QImage(const SCloudFile& photo)>;

    // A download that answers nothing is tried this often in a row.
    static constexpr int kDownloadTries = 3;

    explicit CloudThumbnailLoader(QObject* parent = nullptr);
    ~CloudThumbnailLoader() override;

    CloudThumbnailLoader(const CloudThumbnailLoader&) = delete;
    CloudThumbnailLoader& operator=(const CloudThumbnailLoader&) = delete;

    // The drive's: the photo's address when it has one (tried
    // kDownloadTries times), else the drive's thumbnail of its id.
    static QImage FetchFromDrive(const SCloudFile& photo);
    // Replaces how pictures are fetched; empty restores the drive.
    void SetFetcher(Fetcher fetcher);

    void Load(const SCloudFile& folder, const QList<SCloudFile>& photos);
    void Stop();
    bool IsLoading() const;
    // Blocks until every load has ended (tests).
    bool WaitForFinished(int timeoutMs);

signals:
    void ThumbnailLoaded(const Kvl::Services::SCloudFile& folder, const Kvl::Services::SCloudFile& photo,
                         const QImage& image);
    // A load of `asked` has ended; `failed` are those whose picture did not
    // come. Not sent for a stopped load.
    void LoadFinished(const Kvl::Services::SCloudFile& folder, const QList<Kvl::Services::SCloudFile>& asked,
                      const QList<Kvl::Services::SCloudFile>& failed);

private:
    struct SShared;
    std::shared_ptr<SShared> m_shared;
    Fetcher m_fetcher;
    QList<QFuture<void>> m_loads;
};

} // namespace Kvl::AppCreate
