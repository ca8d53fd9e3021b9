/*
 * Lists the top-level cloud folders in a panel, previews the selected one and signals when the
 * user wants to open it. One pool job fetches the list and a second one the preview pictures;
 * queued signals bring both back to the GUI thread, which owns the widgets and the pixmap cache.
 * m_lock guards the folder list and the selection. m_stop is a mutex used as a stop sign: whoever
 * waits for the thumbnail job holds it, and the job returns when it cannot take it.
 */
#include "NubeoFolderListFlyout.h"

#include "CloudFolderStore.h"
#include "ui_NubeoFolderListFlyout.h"

#include <app_create/pages/CreateView.h>
#include <app_dashboard/DashboardUtil.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QMovie>
#include <QPixmapCache>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace Kvl::AppCreate {

namespace {

using Kvl::Services::SCloudFile;

bool ApplicationEnding()
{
    return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

} // namespace

NubeoFolderListFlyout::NubeoFolderListFlyout(QWidget* parent, std::shared_ptr<ICloudFolderStore> store)
    : QWidget(parent), m_ui(new Ui::NubeoFolderListFlyout), m_store(store ? std::move(store) : GetCloudFolderStore()),
      m_busy(new QMovie(QStringLiteral(":/resources/images/sys_loader-16x16.gif"), QByteArray(), this))
{
    m_ui->setupUi(this);
    m_ui->open_button->setText(Kvl::Resource::String::FILE_MENU_ITEM_OPEN_TEXT);
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("NubeoFolderListFlyout"));
    m_ui->spinner_label->setMovie(m_busy);
    m_busy->start();
    m_ui->spinner_label->hide();
    // Needed for the queued signals, which copy their SCloudFile argument from the pool thread to
    // the GUI thread.
    qRegisterMetaType<Kvl::Services::SCloudFile>("Kvl::Services::SCloudFile");
    qRegisterMetaType<Kvl::Services::SCloudFile>("CloudFile");
    connect(this, &NubeoFolderListFlyout::CloudFolderPopulated, this, &NubeoFolderListFlyout::OnCloudFolderPopulated);
    connect(this, &NubeoFolderListFlyout::CloudFolderPixmapRetrieved, this,
            &NubeoFolderListFlyout::OnCloudFolderPixmapRetrieved);
    UpdateOpenButton();
}

NubeoFolderListFlyout::~NubeoFolderListFlyout()
{
    // The jobs hold this and use its members, so they must have ended before anything is
    // destroyed.
    WaitForLoading();
    delete m_ui;
}

void NubeoFolderListFlyout::SetStore(std::shared_ptr<ICloudFolderStore> store)
{
    // Waits first because the jobs use m_store without a lock. A null store keeps the present one.
    WaitForLoading();
    if (store)
        m_store = std::move(store);
}

void NubeoFolderListFlyout::SetView(CreateView* view)
{
    m_view = view;
}

void NubeoFolderListFlyout::WaitForLoading()
{
    // Not under the stop mutex: the folder job takes it when it starts.
    m_folderJob.waitForFinished();
    // Holding the mutex makes the job's tryLock fail at its next folder, so the wait lasts for one
    // picture at most instead of the whole list.
    QMutexLocker stop(&m_stop);
    m_thumbnailJob.waitForFinished();
}

SCloudFile NubeoFolderListFlyout::SelectedFolder() const
{
    QReadLocker locker(&m_lock);
    return m_selected;
}

QList<SCloudFile> NubeoFolderListFlyout::Folders() const
{
    QReadLocker locker(&m_lock);
    return m_folders;
}

bool NubeoFolderListFlyout::IsLoading() const
{
    // The button stays disabled until the finished listing was handled in the GUI thread, which
    // covers the time between the end of the job and its queued signal.
    return m_folderJob.isRunning() || m_refreshAgain || !m_ui->refresh_toolButton->isEnabled();
}

void NubeoFolderListFlyout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    bool empty = false;
    {
        QReadLocker locker(&m_lock);
        empty = m_folders.isEmpty();
    }
    // A list already loaded is reused when the panel is shown again, while an empty one is asked
    // for anew unless a listing is under way.
    if (empty && !IsLoading())
        on_refresh_toolButton_clicked();
}

void NubeoFolderListFlyout::on_refresh_toolButton_clicked()
{
    // One listing at a time: a refresh asked for meanwhile follows it, so no
    // earlier job outlives the panel unwaited.
    if (m_folderJob.isRunning()) {
        m_refreshAgain = true;
        return;
    }
    m_ui->folder_listWidget->clear();
    UpdateOpenButton();
    m_ui->refresh_toolButton->setEnabled(false);
    m_ui->spinner_label->show();
    m_folderJob = QtConcurrent::run([this]() { LoadFolders(); });
}

void NubeoFolderListFlyout::LoadFolders()
{
    {
        // The old thumbnail job is awaited here, in the pool thread, so a refresh does not hold up
        // the GUI. The mutex is released before the listing starts.
        QMutexLocker stop(&m_stop);
        m_thumbnailJob.waitForFinished();
    }
    if (ApplicationEnding())
        return;
    const CloudFolderListing listing = ListCloudFolders(*m_store);
    {
        QWriteLocker locker(&m_lock);
        m_folders = listing.entries;
        if (!m_folders.isEmpty() && m_selected.name.isEmpty())
            m_selected = m_folders.first();
    }
    emit CloudFolderPopulated();
}

// A stable sort leaves entries that compare equal in the order the store listed them.
void NubeoFolderListFlyout::SortFolders()
{
    QWriteLocker locker(&m_lock);
    std::stable_sort(m_folders.begin(), m_folders.end());
}

void NubeoFolderListFlyout::OnCloudFolderPopulated()
{
    SortFolders();
    // Read before the list is refilled, so the user's earlier choice can be found again among the
    // new items.
    const SCloudFile selected = SelectedFolder();
    QListWidgetItem* noted = nullptr;
    {
        // The list's signals take the write lock: items are made from a copy.
        const QList<SCloudFile> folders = Folders();
        // Keeps the refill from running the current-item slot, which would overwrite the
        // selection. The blocker ends with this block, so that setCurrentItem below does raise the
        // slot and brings up the preview.
        QSignalBlocker blocker(m_ui->folder_listWidget);
        m_ui->folder_listWidget->clear();
        for (const SCloudFile& folder : folders) {
            auto* item = new QListWidgetItem(folder.name, m_ui->folder_listWidget);
            item->setData(Qt::UserRole, folder.id);
            if (noted == nullptr && folder == selected)
                noted = item;
        }
    }
    // The earlier choice wins, then the first row. An empty list has no item to make current, so
    // the slot is called by hand to clear the selection and the preview.
    if (m_ui->folder_listWidget->count() > 0)
        m_ui->folder_listWidget->setCurrentItem(noted != nullptr ? noted : m_ui->folder_listWidget->item(0));
    else
        on_folder_listWidget_currentItemChanged(nullptr, nullptr);
    UpdateOpenButton();
    m_ui->refresh_toolButton->setEnabled(true);
    m_ui->spinner_label->hide();

    if (m_refreshAgain) {
        m_refreshAgain = false;
        // The job emitted the signal before returning and may still count as running; the refresh
        // would then only note itself again and start nothing.
        m_folderJob.waitForFinished();
        on_refresh_toolButton_clicked();
        return;
    }
    // The pixmap cache is the GUI thread's: the job is told what it holds.
    QSet<QString> cached;
    QPixmap unused;
    for (const SCloudFile& folder : Folders()) {
        if (!folder.id.isEmpty() && QPixmapCache::find(folder.id, &unused))
            cached.insert(folder.id);
    }
    const QStringList formats = m_view != nullptr ? m_view->GetSupportedFileFormats() : QStringList();
    if (m_view == nullptr)
        return; // no view, no previews
    m_thumbnailJob = QtConcurrent::run([this, formats, cached]() { LoadFolderThumbnails(formats, cached); });
}

// The selected folder comes first and is skipped in the loop. Folders in the cached set are not
// fetched, so a second refresh costs no previews that the cache still holds.
void NubeoFolderListFlyout::LoadFolderThumbnails(const QStringList& formats, const QSet<QString>& cached)
{
    const SCloudFile selected = SelectedFolder();
    if (!selected.id.isEmpty() && !cached.contains(selected.id))
        RetrieveFolderPixmap(selected, formats);
    for (const SCloudFile& folder : Folders()) {
        if (!m_stop.tryLock())
            return; // a waiter asks the job to stop
        // Given back at once: the lock is a mere test, and holding it during a fetch would make
        // the job block its own waiter.
        m_stop.unlock();
        if (ApplicationEnding())
            return;
        if (!folder.id.isEmpty() && !cached.contains(folder.id) && folder != selected)
            RetrieveFolderPixmap(folder, formats);
    }
}

void NubeoFolderListFlyout::RetrieveFolderPixmap(const SCloudFile& folder, const QStringList& formats)
{
    const QImage picture = m_store->FolderPreview(folder.id, formats);
    // The picture travels as a QImage, since pixmaps belong to the GUI thread. A null picture is
    // dropped without a signal.
    if (!picture.isNull())
        emit CloudFolderPixmapRetrieved(folder, picture);
}

// Fits the picture inside the label without distortion: 800 by 600 in a 200 by 200 label gives 200
// by 150.
QPixmap NubeoFolderListFlyout::ScaleToPreview(const QPixmap& pixmap) const
{
    if (pixmap.isNull())
        return pixmap;
    return pixmap.scaled(m_ui->preview_photo_label->width(), m_ui->preview_photo_label->height(), Qt::KeepAspectRatio,
                         Qt::SmoothTransformation);
}

void NubeoFolderListFlyout::OnCloudFolderPixmapRetrieved(const SCloudFile& folder, const QImage& picture)
{
    if (picture.isNull())
        return;
    const QPixmap preview =
        ScaleToPreview(QPixmap::fromImage(Kvl::AppDashboard::DashboardUtil::RemoveImageBorder(picture)));
    // Stored in its scaled form under the folder id, the key ShowPreviewOf looks up. The cache may
    // evict it later, in which case the next listing fetches it again.
    QPixmapCache::insert(folder.id, preview);
    // The selection may have moved on while the picture was loading, so it is shown only if its
    // folder is still the selected one.
    if (folder.id == SelectedFolder().id)
        m_ui->preview_photo_label->setPixmap(preview);
}

SCloudFile NubeoFolderListFlyout::CurrentFolder() const
{
    const QListWidgetItem* item = m_ui->folder_listWidget->currentItem();
    if (item == nullptr)
        return SCloudFile();
    return SCloudFile(item->text(), item->data(Qt::UserRole).toString());
}

// Takes the current item from the list and ignores the arguments, which lets
// OnCloudFolderPopulated call it with nulls. The lock is released before the preview is looked up.
void NubeoFolderListFlyout::on_folder_listWidget_currentItemChanged(QListWidgetItem*, QListWidgetItem*)
{
    const SCloudFile current = CurrentFolder();
    {
        QWriteLocker locker(&m_lock);
        m_selected = current;
    }
    ShowPreviewOf(current.id);
    UpdateOpenButton();
}

void NubeoFolderListFlyout::on_folder_listWidget_itemSelectionChanged()
{
    UpdateOpenButton();
}

void NubeoFolderListFlyout::ShowPreviewOf(const QString& folderId)
{
    QPixmap cached;
    // A miss shows a null pixmap, which clears the previous folder's picture;
    // OnCloudFolderPixmapRetrieved fills the label if one arrives later.
    if (folderId.isEmpty() || !QPixmapCache::find(folderId, &cached))
        cached = QPixmap();
    m_ui->preview_photo_label->setPixmap(cached);
}

void NubeoFolderListFlyout::on_open_button_clicked()
{
    // Carries no folder: a receiver can read the choice from SelectedFolder().
    emit Open();
}

void NubeoFolderListFlyout::UpdateOpenButton()
{
    // A current item is not enough, exactly one row must be selected; this is why the selection
    // signal updates the button as well.
    m_ui->open_button->setEnabled(m_ui->folder_listWidget->count() > 0
                                  && m_ui->folder_listWidget->selectedItems().size() == 1);
}

} // namespace Kvl::AppCreate
