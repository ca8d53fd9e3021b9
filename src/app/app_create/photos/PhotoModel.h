#pragma once

#include <kvl_app_create_export.h>

#include <app_dashboard/DashboardListModelBase.h>

#include <QFuture>
#include <QHash>
#include <QList>
#include <QReadWriteLock>
#include <QSharedPointer>
#include <QString>

#include <functional>

class QWidget;

namespace Kvl::AppCreate {

class PhotoItemPainter;

// The sort keys of the photo list.
enum EPhotoSortKey : int { ePhotoSortStatus = 0, ePhotoSortName = 1, ePhotoSortDate = 2, ePhotoSortSize = 3 };

// The photo list of the creation page: its photo items (and the add-photos
// tile, which always stays first), sorted by stitch status, name, date or
// size; relays the items' requests as its own signals and removes photos: a
// local one from the list at once, a cloud one from cloud storage after the
// user confirms, and from the list only once that has succeeded. Everything
// but the cloud deletion runs on the GUI thread.
class KVL_APP_CREATE_EXPORT PhotoModel : public Kvl::AppDashboard::DashboardListModelBase {
    Q_OBJECT

public:
    using Thumbnail = QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase>;
    // Deletes the cloud file of that id; false, with the reason, when it could not.
    using CloudPhotoRemover = std::function<bool(const QString& id, QString& error)>;

    PhotoModel(QWidget* view, QObject* parent);
    // Waits for the cloud deletions still running.
    ~PhotoModel() override;

    bool AddThumbnail(Kvl::AppDashboard::DashboardThumbnailBase* thumbnail, Thumbnail& out) override;
    // Appends the items as AddThumbnail does, announced as one insertion: a
    // batch of photos relays the view once, not once per photo.
    QList<Thumbnail> AddPhotos(const QList<PhotoItemPainter*>& items);
    void RemoveAll() override;

    // False when the photo is not removed now: not a photo, its deletion is
    // running already, or the user kept it.
    bool RemovePhoto(Thumbnail thumbnail);
    // The worker of a cloud deletion; any thread.
    void DeleteCloudPhoto(Thumbnail thumbnail);
    void SortThumbnails();
    void SetSortOrder(int key, bool stitchedFirst, bool ascending);
    void SortAndRefresh();
    void SetStatusSortEnabled(bool enabled) { m_statusSortEnabled = enabled; }
    bool IsStatusSortEnabled() const { return m_statusSortEnabled; }
    // Emits no SelectionChanged: the caller sets the project's selection itself.
    void SetAllSelected(bool selected);
    // A null thumbnail stands for every item.
    void EnableThumbnail(bool enabled, Thumbnail thumbnail);
    void ConnectThumbnail(Thumbnail thumbnail, bool connectIt);
    void AddAddPhotosTile();
    bool ConfirmCancelMeshCreation();

    // The photo item of the row, or null (the tile, or no such row).
    PhotoItemPainter* PhotoAt(int row) const;
    // The row of the photo with that path; -1 when none.
    int RowOfPath(const QString& path) const;
    Thumbnail ThumbnailOfPath(const QString& path) const;
    // Every photo item by its path.
    QHash<QString, Thumbnail> ThumbnailsByPath() const;
    int PhotoCount() const;
    int SortKey() const { return m_sortKey; }
    // An empty remover restores the signed-in cloud session's.
    void SetCloudPhotoRemover(CloudPhotoRemover remover);
    void WaitForDeletions();

signals:
    void CloudPhotoDeleted(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail, bool success, const QString& error);
    void DeletePhoto(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail);
    void PhotoDeleted(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail);
    void SelectionChanged(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail);
    void ShowImageViewer(const QModelIndex& index);

public slots:
    void OnReloadCompleted();
    void OnThumbnailTaskAction(const QModelIndex& index, int action);
    void OnCloudPhotoDeleted(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail, bool success, const QString& error);
    void OnDeleteTask(Kvl::AppCreate::PhotoModel::Thumbnail thumbnail);

protected:
    void ClearThumbnailList() override;

private:
    bool IsBeingDeleted(const Thumbnail& thumbnail) const;

    QWidget* m_view;
    mutable QReadWriteLock m_lock;
    QList<Thumbnail> m_deletions;
    QList<QFuture<void>> m_deletionJobs;
    CloudPhotoRemover m_remover;
    int m_sortKey = ePhotoSortStatus;
    bool m_ascending = true;
    bool m_stitchedFirst = false;
    bool m_statusSortEnabled = false;
};

} // namespace Kvl::AppCreate
