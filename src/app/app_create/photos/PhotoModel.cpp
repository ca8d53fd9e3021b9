/*
 * Keeps the thumbnails behind the photo view and adds, removes, sorts and selects them. A remove
 * click arrives in OnThumbnailTaskAction, goes out as DeletePhoto and comes back through
 * OnDeleteTask to RemovePhoto. A local photo leaves the list at once; a cloud photo is first
 * deleted on a pool thread, whose result returns to the model's thread through the queued
 * CloudPhotoDeleted signal. The list of running deletions and the remover function are guarded by
 * m_lock, while the thumbnail list is used without a lock and belongs to the model's own thread.
 */
#include "PhotoModel.h"

#include "PhotoItemPainter.h"

#include <app_create/pages/CreateMessages.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QtConcurrent>

#include <algorithm>

namespace Kvl::AppCreate {

using Kvl::AppDashboard::DashboardThumbnailBase;
namespace String = Kvl::Resource::String;

namespace {

const QString kTilePicture = QStringLiteral(":/resources/images/ap_photosadd_normal.svg");

// Null for a null pointer and for a thumbnail of another class, so callers test the result.
PhotoItemPainter* AsPhoto(const PhotoModel::Thumbnail& thumbnail)
{
    return qobject_cast<PhotoItemPainter*>(thumbnail.data());
}

QString PathOf(const PhotoModel::Thumbnail& thumbnail)
{
    const PhotoItemPainter* photo = AsPhoto(thumbnail);
    return photo != nullptr ? photo->FilePath() : QString();
}

bool IsTile(const PhotoModel::Thumbnail& thumbnail)
{
    const PhotoItemPainter* photo = AsPhoto(thumbnail);
    return photo != nullptr && photo->IsAddPhotosTile();
}

// Files without a local copy (cloud photos) have no times and size 0: they compare equal.
QDateTime CreatedOf(const PhotoModel::Thumbnail& thumbnail)
{
    const QFileInfo info(PathOf(thumbnail));
    const QDateTime born = info.birthTime();
    // Not every file system records a creation time; the time of the last change then stands in.
    return born.isValid() ? born : info.lastModified();
}

// Compares whole paths, not file names, so photos group by folder: a/z.jpg comes before b/c.jpg.
int NameOrder(const PhotoModel::Thumbnail& a, const PhotoModel::Thumbnail& b)
{
    return QString::compare(PathOf(a), PathOf(b), Qt::CaseInsensitive);
}

// A photo not validated yet counts the same as one that did not stitch.
bool StitchedOf(const PhotoModel::Thumbnail& thumbnail)
{
    const PhotoItemPainter* photo = AsPhoto(thumbnail);
    return photo != nullptr && photo->StitchState() == eStitchStitched;
}

// The default remover, run on a pool thread. The file's folder has to be looked up first because
// RemoveFolder needs it; the name and size that come along are not used.
bool SessionRemover(const QString& id, QString& error)
{
    Kvl::Services::CloudPlatformSession& session = Kvl::Services::CloudService::GetInstance().CloudSession();
    QString name;
    qint64 size = 0;
    QString folder;
    if (!session.GetFileInfo(id, name, size, folder)) {
        error = String::CREATE_PHOTO_DELETE_CLOUD_FAILED;
        return false;
    }
    if (!session.RemoveFolder(folder, id, false)) {
        error = String::CREATE_PHOTO_DELETE_CLOUD_FAILED;
        return false;
    }
    return true;
}

bool ApplicationClosing()
{
    // Also true when there is no application object, neither before it is created nor after it is
    // gone.
    return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

} // namespace

PhotoModel::PhotoModel(QWidget* view, QObject* parent)
    : DashboardListModelBase(view, parent), m_view(view), m_remover(SessionRemover)
{
    // A queued signal stores its arguments by registered type. Without the registration Qt could
    // not deliver CloudPhotoDeleted to the slot below.
    qRegisterMetaType<Thumbnail>("QSharedPointer<DbThumbnailBase>");
    qRegisterMetaType<Thumbnail>("Kvl::AppCreate::PhotoModel::Thumbnail");
    // Emitted on a pool thread. The queued connection brings the handler to the model's thread,
    // where it may change rows and show dialogs.
    connect(this, &PhotoModel::CloudPhotoDeleted, this, &PhotoModel::OnCloudPhotoDeleted, Qt::QueuedConnection);
    connect(this, &PhotoModel::DeletePhoto, this, &PhotoModel::OnDeleteTask);
}

PhotoModel::~PhotoModel()
{
    // The workers use this object, so they must end before its members are destroyed.
    WaitForDeletions();
}

bool PhotoModel::AddThumbnail(DashboardThumbnailBase* thumbnail, Thumbnail& out)
{
    if (!DashboardListModelBase::AddThumbnail(thumbnail, out))
        return false;
    ConnectThumbnail(out, true);
    return true;
}

// Takes ownership of the items, so the caller must not delete them or wrap them again. All go in
// with one insert: two items added to three rows become rows 3 and 4. An empty list returns early,
// since it would give an invalid row range.
QList<PhotoModel::Thumbnail> PhotoModel::AddPhotos(const QList<PhotoItemPainter*>& items)
{
    QList<Thumbnail> added;
    if (items.isEmpty())
        return added;
    beginInsertRows(QModelIndex(), m_thumbnails.size(), m_thumbnails.size() + items.size() - 1);
    for (PhotoItemPainter* item : items) {
        added.append(Thumbnail(item));
        m_thumbnails.append(added.last());
    }
    endInsertRows();
    for (const Thumbnail& thumbnail : qAsConst(added))
        ConnectThumbnail(thumbnail, true);
    return added;
}

void PhotoModel::RemoveAll()
{
    ClearThumbnailList();
    emit layoutChanged();
}

void PhotoModel::ClearThumbnailList()
{
    if (m_thumbnails.isEmpty())
        return;
    // A thumbnail can outlive the list, for instance while a running deletion holds it, so its
    // signals are cut before it goes.
    for (const Thumbnail& thumbnail : qAsConst(m_thumbnails))
        ConnectThumbnail(thumbnail, false);
    beginRemoveRows(QModelIndex(), 0, m_thumbnails.size() - 1);
    m_thumbnails.clear();
    endRemoveRows();
}

bool PhotoModel::IsBeingDeleted(const Thumbnail& thumbnail) const
{
    QReadLocker locker(&m_lock);
    return m_deletions.contains(thumbnail);
}

// Returns true only if the photo is already gone. For a cloud photo it returns false even when the
// deletion has started, and PhotoDeleted tells of the success later.
bool PhotoModel::RemovePhoto(Thumbnail thumbnail)
{
    if (IsBeingDeleted(thumbnail))
        return false;
    PhotoItemPainter* photo = AsPhoto(thumbnail);
    if (photo == nullptr || photo->IsAddPhotosTile())
        return false;
    // Without a cloud id the photo exists only locally, so it leaves the list without a question.
    // Its file is not touched here.
    if (photo->CloudId().isEmpty()) {
        RemoveThumbnail(photo);
        emit layoutChanged();
        return true;
    }
    CreateMessage question;
    question.kind = EMessageKind::eWarning;
    question.title = String::CREATE_PHOTO_DELETE_CLOUD_QUESTION;
    question.text = String::OPERATION_NOT_REVERSIBLE_TEXT;
    question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
    if (ShowCreateMessage(m_view, question) != Kvl::UiToolkit::EDialogResult_Yes)
        return false;
    {
        // Listed before the worker starts: a second request is refused at once.
        QWriteLocker locker(&m_lock);
        m_deletions.append(thumbnail);
    }
    // The lambda holds its own reference to the thumbnail, so the item lives until the worker is
    // done. The future is kept for WaitForDeletions.
    m_deletionJobs.append(QtConcurrent::run([this, thumbnail] { DeleteCloudPhoto(thumbnail); }));
    return false;
}

void PhotoModel::DeleteCloudPhoto(Thumbnail thumbnail)
{
    const PhotoItemPainter* photo = AsPhoto(thumbnail);
    // Nothing leaves for the cloud once the program is closing.
    if (ApplicationClosing() || photo == nullptr) {
        // Reported even though nothing was tried, because the handler is what takes the thumbnail
        // off the list of running deletions.
        emit CloudPhotoDeleted(thumbnail, false, String::CREATE_PHOTO_DELETE_CLOUD_FAILED);
        return;
    }
    CloudPhotoRemover remover;
    {
        QReadLocker locker(&m_lock);
        // Copied under the lock and called outside it, so a slow cloud request does not block
        // IsBeingDeleted or SetCloudPhotoRemover.
        remover = m_remover;
    }
    QString error;
    const bool removed = remover(photo->CloudId(), error);
    emit CloudPhotoDeleted(thumbnail, removed, error);
}

void PhotoModel::OnCloudPhotoDeleted(Thumbnail thumbnail, bool success, const QString& error)
{
    {
        QWriteLocker locker(&m_lock);
        // Done first and for every outcome, so that a photo whose deletion failed can be tried
        // again.
        m_deletions.removeAll(thumbnail);
    }
    if (ApplicationClosing())
        return;
    if (!success) {
        CreateMessage message;
        message.kind = EMessageKind::eError;
        message.title = String::CREATE_PHOTO_DELETE_CLOUD_FAILED;
        message.text = error;
        ShowCreateMessage(m_view, message);
        return;
    }
    RemoveThumbnail(thumbnail.data());
    emit layoutChanged();
    emit PhotoDeleted(thumbnail);
}

void PhotoModel::OnDeleteTask(Thumbnail thumbnail)
{
    // Only for photos removed at once. Cloud photos are announced by OnCloudPhotoDeleted, so
    // neither kind is reported twice.
    if (RemovePhoto(thumbnail))
        emit PhotoDeleted(thumbnail);
}

void PhotoModel::OnReloadCompleted()
{
    emit layoutChanged();
}

void PhotoModel::OnThumbnailTaskAction(const QModelIndex& index, int action)
{
    if (!index.isValid() || index.row() >= m_thumbnails.size())
        return;
    // A shared copy, so the item survives this call even when DeletePhoto takes it out of the
    // list.
    const Thumbnail thumbnail = m_thumbnails.at(index.row());
    if (action == ePhotoTaskRemove) {
        emit DeletePhoto(thumbnail);
    } else if (action == ePhotoTaskSelectionToggled && AsPhoto(thumbnail) != nullptr) {
        // The item has already flipped its check box; here the change is only announced and
        // repainted.
        emit SelectionChanged(thumbnail);
        RefreshThumbnail(thumbnail.data());
    }
}

void PhotoModel::SortThumbnails()
{
    std::function<bool(const Thumbnail&, const Thumbnail&)> before;
    switch (m_sortKey) {
    case ePhotoSortName:
        before = [this](const Thumbnail& a, const Thumbnail& b) {
            // The descending order swaps to > rather than negating <. A negated < would put equal
            // elements before each other, which the sort does not allow.
            return m_ascending ? NameOrder(a, b) < 0 : NameOrder(a, b) > 0;
        };
        break;
    case ePhotoSortDate:
        before = [this](const Thumbnail& a, const Thumbnail& b) {
            return m_ascending ? CreatedOf(a) < CreatedOf(b) : CreatedOf(a) > CreatedOf(b);
        };
        break;
    case ePhotoSortSize:
        before = [this](const Thumbnail& a, const Thumbnail& b) {
            const qint64 sa = QFileInfo(PathOf(a)).size();
            const qint64 sb = QFileInfo(PathOf(b)).size();
            return m_ascending ? sa < sb : sa > sb;
        };
        break;
    default:
        // With status sorting off, this key falls back to sorting by name.
        if (!m_statusSortEnabled) {
            before = [this](const Thumbnail& a, const Thumbnail& b) {
                return m_ascending ? NameOrder(a, b) < 0 : NameOrder(a, b) > 0;
            };
            break;
        }
        before = [this](const Thumbnail& a, const Thumbnail& b) {
            if (AsPhoto(a) == nullptr)
                return false;
            const bool sa = StitchedOf(a);
            const bool sb = StitchedOf(b);
            if (sa != sb)
                return m_stitchedFirst ? sa : sb;
            return NameOrder(a, b) < 0;
        };
        break;
    }
    // The add-photos tile stays in front whatever the order.
    const auto photos = std::stable_partition(m_thumbnails.begin(), m_thumbnails.end(), IsTile);
    std::stable_sort(photos, m_thumbnails.end(), before);
}

void PhotoModel::SetSortOrder(int key, bool stitchedFirst, bool ascending)
{
    m_sortKey = key;
    m_stitchedFirst = stitchedFirst;
    m_ascending = ascending;
    SortAndRefresh();
}

// SortThumbnails moves the entries without telling any view; the two signals around it do that.
void PhotoModel::SortAndRefresh()
{
    emit layoutAboutToBeChanged();
    SortThumbnails();
    emit layoutChanged();
}

void PhotoModel::SetAllSelected(bool selected)
{
    if (m_thumbnails.isEmpty())
        return;
    // SelectionChanged is not emitted for the single photos. The layout signal at the end makes
    // the view repaint them.
    for (const Thumbnail& thumbnail : qAsConst(m_thumbnails)) {
        if (PhotoItemPainter* photo = AsPhoto(thumbnail))
            photo->SetSelected(selected);
    }
    emit layoutChanged();
}

// A null thumbnail means all of them.
void PhotoModel::EnableThumbnail(bool enabled, Thumbnail thumbnail)
{
    if (thumbnail) {
        thumbnail->SetEnabled(enabled);
        return;
    }
    for (const Thumbnail& each : qAsConst(m_thumbnails))
        each->SetEnabled(enabled);
}

void PhotoModel::ConnectThumbnail(Thumbnail thumbnail, bool connectIt)
{
    PhotoItemPainter* photo = AsPhoto(thumbnail);
    if (photo == nullptr)
        return;
    if (connectIt) {
        // A unique connection makes a second call for the same photo harmless; a doubled one would
        // handle each click twice.
        connect(photo, &PhotoItemPainter::TaskAction, this, &PhotoModel::OnThumbnailTaskAction, Qt::UniqueConnection);
        connect(photo, &PhotoItemPainter::ShowImageViewer, this, &PhotoModel::ShowImageViewer, Qt::UniqueConnection);
    } else {
        disconnect(photo, &PhotoItemPainter::TaskAction, this, &PhotoModel::OnThumbnailTaskAction);
        disconnect(photo, &PhotoItemPainter::ShowImageViewer, this, &PhotoModel::ShowImageViewer);
    }
}

void PhotoModel::AddAddPhotosTile()
{
    auto* tile =
        new PhotoItemPainter(SPhotoFile(), ePhotoAddTile, true, DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE);
    tile->SetPixmap(QPixmap(kTilePicture));
    tile->MakeAddPhotosTile();
    beginInsertRows(QModelIndex(), 0, 0);
    // The tile takes row 0 and moves each photo down by one. It is not connected, so its item
    // signals do not reach the model.
    m_thumbnails.prepend(Thumbnail(tile));
    endInsertRows();
}

bool PhotoModel::ConfirmCancelMeshCreation()
{
    CreateMessage question;
    question.kind = EMessageKind::eQuestion;
    question.title = String::DASHBOARD_MESHCREATION_CANCEL_TEXT;
    question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
    // Any answer other than Yes, such as closing the dialog, counts as no.
    return ShowCreateMessage(m_view, question) == Kvl::UiToolkit::EDialogResult_Yes;
}

// Null for a row out of range, for the tile and for thumbnails of another class. The lookups and
// the count below rely on this to skip whatever is not a photo.
PhotoItemPainter* PhotoModel::PhotoAt(int row) const
{
    if (row < 0 || row >= m_thumbnails.size())
        return nullptr;
    PhotoItemPainter* photo = AsPhoto(m_thumbnails.at(row));
    return photo != nullptr && !photo->IsAddPhotosTile() ? photo : nullptr;
}

// Gives the first row whose path matches exactly, including case, or -1. It walks the list each
// time, so ThumbnailsByPath suits many lookups better.
int PhotoModel::RowOfPath(const QString& path) const
{
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        const PhotoItemPainter* photo = PhotoAt(row);
        if (photo != nullptr && photo->FilePath() == path)
            return row;
    }
    return -1;
}

PhotoModel::Thumbnail PhotoModel::ThumbnailOfPath(const QString& path) const
{
    const int row = RowOfPath(path);
    return row < 0 ? Thumbnail() : m_thumbnails.at(row);
}

QHash<QString, PhotoModel::Thumbnail> PhotoModel::ThumbnailsByPath() const
{
    QHash<QString, Thumbnail> byPath;
    for (int row = 0; row < m_thumbnails.size(); ++row) {
        // If two rows share a path, the later one wins, whereas RowOfPath finds the earlier.
        if (const PhotoItemPainter* photo = PhotoAt(row))
            byPath.insert(photo->FilePath(), m_thumbnails.at(row));
    }
    return byPath;
}

int PhotoModel::PhotoCount() const
{
    int count = 0;
    for (int row = 0; row < m_thumbnails.size(); ++row)
        count += PhotoAt(row) != nullptr ? 1 : 0;
    return count;
}

void PhotoModel::SetCloudPhotoRemover(CloudPhotoRemover remover)
{
    QWriteLocker locker(&m_lock);
    // An empty function brings back the default remover. A deletion that is already running keeps
    // the copy it took.
    m_remover = remover ? std::move(remover) : CloudPhotoRemover(SessionRemover);
}

// Blocks until the workers end, but their results are queued and reach OnCloudPhotoDeleted only
// when the event loop runs again.
void PhotoModel::WaitForDeletions()
{
    for (QFuture<void>& job : m_deletionJobs)
        job.waitForFinished();
    m_deletionJobs.clear();
}

} // namespace Kvl::AppCreate
