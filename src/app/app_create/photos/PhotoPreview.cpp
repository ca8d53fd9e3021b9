/*
 * Shows the project's photos as list items, loads their pictures, and starts, follows and cancels
 * the stitching that validates them. When the project announces a change, SyncThumbnails brings
 * the model in line and queues missing pictures, and StartThumbnailLoading hands the queues to the
 * local and the cloud loader, which answer through slots. Ticks and deletions in the list travel
 * back to the project. A validation stitches on a pool thread while the page is disabled; m_run
 * stays set until OnLocalStitchStopped, even after a cancel, so that no second run starts beside
 * one still ending.
 */
#include "PhotoPreview.h"

#include "DragNDropWidget.h"
#include "PhotoItemPainter.h"
#include "PhotoModel.h"
#include "PhotoThumbnailLoader.h"
#include "ui_PhotoPreview.h"

#include <Mavix/Core/Kernel.h>
#include <app_create/cloud/CloudFolderPhotoInfo.h>
#include <app_create/cloud/CloudThumbnailLoader.h>
#include <app_create/jobs/CreateMeshCommand.h>
#include <app_create/local/LocalCreation.h>
#include <app_create/local/ProgressDialog.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/pages/CreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/reconstruction/GpuContext.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_create/reconstruction/MachineRequirements.h>
#include <app_create/reconstruction/StitchResults.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/view/BaseView.h>
#include <ui_toolkit/image/ImageViewerCreator.h>

#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QIcon>
#include <QMimeData>
#include <QPixmapCache>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>

namespace Kvl::AppCreate {

namespace {

// The drop area lies this far inside the photo list on every side.
constexpr int kDropAreaInset = 10;

// The value is used as configured, so it may be zero or negative; ValidatePhotos raises it to at
// least 1 before comparing.
int ConfiguredLowerLimit()
{
    using namespace Kvl::Utilities;
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager().GetIntValue(
        CFG_ELEM_WS_CREATE_PHOTO_COUNT_LOWER_LIMIT, CFG_ELEM_WS_CREATE_PHOTO_COUNT_LOWER_LIMIT_DEFAULT_VALUE,
        Kvl::Services::IConfigManager::eSystemSettings);
}

CreateMessage Message(EMessageKind kind, const QString& title, const QString& text,
                      Kvl::UiToolkit::EDialogButtons buttons = Kvl::UiToolkit::EDialogButtons_Ok)
{
    CreateMessage message;
    message.kind = kind;
    message.title = title;
    message.text = text;
    message.buttons = buttons;
    return message;
}

} // namespace

PhotoPreview::PhotoPreview(CreateViewController* controller, MainState* state, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::PhotoPreview), m_controller(controller), m_state(state),
      m_model(new PhotoModel(this, this)), m_loader(new PhotoThumbnailLoader(this)),
      m_cloudLoader(new CloudThumbnailLoader(this)), m_dropArea(new DragNDropWidget(controller, this)),
      // On the view: the page itself is disabled while the dialog works.
      m_progress(new ProgressDialog(controller != nullptr && controller->getView() != nullptr
                                        ? static_cast<QWidget*>(controller->getView())
                                        : this))
{
    // setupUi also connects the on_<widget>_<signal> slots by their names, which is why no connect
    // for them stands below. Renaming such a slot breaks the link without a build error.
    m_ui->setupUi(this);
    // The direction box serves the name, date and size keys, the stitch direction box the status
    // key. on_sort_type_combobox_currentIndexChanged swaps the two.
    m_ui->sort_direction_combobox->hide();
    m_ui->reload_button->setIcon(QIcon(QStringLiteral(":/resources/images/db_refresh_normal.svg")));
    // Never shown: the page only keeps them in step with the upload.
    m_ui->upload_button->hide();
    m_ui->create_model_button->hide();
    m_ui->upload_and_create_model_button->hide();
    const bool cloud = state == nullptr || state->IsCloud();
    m_ui->create_model_toolbutton->setIcon(
        Kvl::UiBase::QtUiToolkit::Instance().CreateIcon(cloud ? QStringLiteral("cloud") : QStringLiteral("hdd")));
    m_ui->validate_button->setText(Kvl::Resource::String::CREATE_VALIDATE_PHOTOS_TEXT);
    m_ui->validate_button->setToolTip(Kvl::Resource::String::CREATE_VALIDATE_PHOTOS_TOOLTIP);
    // The stitching runs on this workstation whichever way the model is made:
    // a cloud project's new photos are validated before they are sent.
    setAcceptDrops(true);

    // A view does not take ownership of its delegate, so the page is made its parent.
    auto* delegate = new Kvl::AppDashboard::DashboardThumbnailDelegate(this);
    m_ui->listView->setModel(m_model);
    m_ui->listView->setItemDelegate(delegate);
    // Without mouse tracking the view emits entered() only while a button is held, and the hover
    // highlight below would not follow the mouse.
    m_ui->listView->setMouseTracking(true);
    // eventFilter watches the list's moves and resizes to keep the drop area laid over it.
    m_ui->listView->installEventFilter(this);
    connect(delegate, &Kvl::AppDashboard::DashboardThumbnailDelegate::RequestUpdate, m_ui->listView,
            qOverload<const QModelIndex&>(&QAbstractItemView::update));
    connect(m_ui->listView, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { m_model->Hover(m_model->ThumbnailAt(index.row()).data()); });
    connect(m_ui->listView, &Kvl::UiToolkit::ThumbnailListView::Unhighlight, this,
            [this] { m_model->Hover(nullptr, false); });
    m_loader->SetPictureSize(Kvl::AppDashboard::DashboardThumbnailBase::PictureAreaSize(
        Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE));
    connect(m_loader, &PhotoThumbnailLoader::ThumbnailLoaded, this, &PhotoPreview::OnThumbnailLoaded);
    connect(m_loader, &PhotoThumbnailLoader::ThumbnailRefused, this, &PhotoPreview::OnThumbnailRefused);
    connect(m_cloudLoader, &CloudThumbnailLoader::ThumbnailLoaded, this, &PhotoPreview::OnCloudThumbnailLoaded);
    connect(m_cloudLoader, &CloudThumbnailLoader::LoadFinished, this, &PhotoPreview::OnCloudLoadFinished);
    // Enabled by a load that left photos without their picture.
    m_ui->reload_button->setEnabled(false);
    // What the user does in the list reaches the project through these slots; the model itself
    // does not write to m_state.
    connect(m_model, &PhotoModel::SelectionChanged, this, &PhotoPreview::OnSelectionChanged);
    connect(m_model, &PhotoModel::PhotoDeleted, this, &PhotoPreview::OnDeletePhoto);
    connect(m_model, &PhotoModel::ShowImageViewer, this, &PhotoPreview::OnShowImageViewer);

    m_progress->hide();
    // The dialog stays centred on the view as the view moves or changes size.
    if (controller != nullptr && controller->getView() != nullptr)
        controller->getView()->installEventFilter(this);
    connect(m_progress, &ProgressDialog::CancelStitching, this, &PhotoPreview::OnCancelLocalStitching);
    // Connected here, before a future is set, so that the end of even a very short run is not
    // missed. The watcher lives on the GUI thread, so OnLocalStitchStopped may touch widgets.
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PhotoPreview::OnLocalStitchStopped);

    m_dropArea->SetUpperPhotoLimit(state != nullptr ? state->PhotoLimit() : m_dropArea->GetUpperPhotoLimit());
    m_dropArea->hide();
    connect(m_dropArea, &DragNDropWidget::LoadFiles, this, &PhotoPreview::OnRequestToLoadFiles);
    if (state != nullptr) {
        connect(this, &PhotoPreview::AddLocalPhotos, state, &MainState::OnAddLocalPhotos);
        connect(state, &MainState::PhotosChanged, this, &PhotoPreview::OnPhotosChanged);
        connect(state, &MainState::StepChanged, this, &PhotoPreview::UpdateSelectionInfo);
        // The state drives the page's items through the upload and the adds.
        state->SetPage(this);
    }
    // The model keeps sort settings of its own; this hands it the page's, so that both begin with
    // the same order.
    ApplySort();
    UpdateSelectionInfo();
}

// The teardown order matters: first the worker that uses m_run, then the picture loaders, then the
// form the slots write to.
PhotoPreview::~PhotoPreview()
{
    // The stitching works on this page's run object: it is told to stop and
    // waited for before the object goes.
    if (m_watcher.isRunning()) {
        // The flag is static, shared by all runs of the engine. Without it waitForFinished would
        // block until the whole stitching is done.
        LocalReconstruct::sCancel = true;
        m_watcher.waitForFinished();
    }
    // Both loaders are children of the page and are destroyed only by the base class destructor,
    // after the page's own members, so they are stopped here.
    StopThumbnailLoading();
    delete m_ui;
    // The probe's hidden context is the page's to give back; what it read
    // stays for the runs still going.
    GpuContext::Instance().Release();
}

int PhotoPreview::ListedPhotoCount() const
{
    return m_model->PhotoCount();
}

QString PhotoPreview::SelectionText() const
{
    return m_ui->info_label->text();
}

bool PhotoPreview::CanCreate() const
{
    return m_ui->create_model_toolbutton->isEnabled();
}

// isVisible() is also false while the page or one of its parents is hidden, so a page that is not
// shown cannot validate.
bool PhotoPreview::CanValidate() const
{
    return m_ui->validate_button->isVisible() && m_ui->validate_button->isEnabled();
}

void PhotoPreview::on_sort_type_combobox_currentIndexChanged(int index)
{
    // The combo box index is the sort key itself. Index 2 gives ePhotoSortDate, while -1 (no
    // entry) or anything above 3 falls back to the status key.
    m_sortKey = index >= ePhotoSortName && index <= ePhotoSortSize ? index : ePhotoSortStatus;
    const bool byStatus = m_sortKey == ePhotoSortStatus;
    m_ui->sort_stitchdirection_combobox->setVisible(byStatus);
    m_ui->sort_direction_combobox->setVisible(!byStatus);
    ApplySort();
}

void PhotoPreview::on_sort_direction_combobox_currentIndexChanged(int index)
{
    // The first entry means ascending, the second descending. Any other index, such as the -1 of a
    // box without a current entry, keeps the last direction.
    if (index == 0 || index == 1)
        m_ascending = index == 0;
    ApplySort();
}

void PhotoPreview::on_sort_stitchdirection_combobox_currentIndexChanged(int index)
{
    // Here the first entry puts the stitched photos first. The choice is kept apart from
    // m_ascending, so switching the sort key and back loses neither.
    if (index == 0 || index == 1)
        m_stitchedFirst = index == 0;
    ApplySort();
}

void PhotoPreview::ApplySort()
{
    m_model->SetSortOrder(m_sortKey, m_stitchedFirst, m_ascending);
}

// Every change of the photos or their ticks makes an earlier verdict stale.
void PhotoPreview::OnPhotosChanged()
{
    // The order counts: the sync fills m_toLoad and m_toFetch, which the next call empties into
    // the loaders. The selection info comes last because the drop area depends on how many photos
    // the model lists by then.
    SyncThumbnails();
    StartThumbnailLoading();
    ClearStitchResults();
    UpdateSelectionInfo();
}

// Rebuilds the list from nothing. It does not start the loaders: the pictures SyncThumbnails
// queues wait for the next StartThumbnailLoading.
void PhotoPreview::ReloadPhotos()
{
    m_model->RemoveAll();
    // To the emptied list every photo is new and is queued again, so requests left in the queues
    // would be made twice.
    m_toLoad.clear();
    m_toFetch.clear();
    SyncThumbnails();
    ClearStitchResults();
    UpdateSelectionInfo();
}

void PhotoPreview::StartThumbnailLoading()
{
    // The queues were emptied when the loaders took them, so after a stop they no longer tell
    // which pictures are missing. They are rebuilt from the items still without one.
    if (m_loadingStopped) {
        m_loadingStopped = false;
        m_toLoad.clear();
        m_toFetch.clear();
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const PhotoItemPainter* item = m_model->PhotoAt(row);
            // PhotoAt gives null for the add-photos tile, which has no picture to load.
            if (item == nullptr || item->IsPixmapLoaded())
                continue;
            // An item without a cloud id is a file on this machine and is loaded by its path. One
            // that exists in the cloud folder is fetched with its id and address.
            if (item->CloudId().isEmpty())
                m_toLoad.append(item->FilePath());
            else if (item->PhotoStatus() == ePhotoInCloud) {
                Kvl::Services::SCloudFile photo(item->FilePath(), item->CloudId());
                photo.url = item->CloudUrl();
                m_toFetch.append(photo);
            }
        }
    }
    // std::exchange leaves the queue empty as it hands it over, so a further call without new
    // photos does not load the same ones again.
    if (!m_toLoad.isEmpty())
        m_loader->Load(std::exchange(m_toLoad, {}));
    if (!m_toFetch.isEmpty())
        m_cloudLoader->Load(m_state->CurrentFolder(), std::exchange(m_toFetch, {}));
}

// A stop drops what the loaders were working on. The flag makes the next StartThumbnailLoading
// look for those photos afresh.
void PhotoPreview::StopThumbnailLoading()
{
    m_loader->Cancel();
    m_cloudLoader->Stop();
    m_loadingStopped = true;
}

// The list follows the project: new photos get an item at once and their
// picture later, photos gone lose theirs, and every tick is the project's.
void PhotoPreview::SyncThumbnails()
{
    const QList<ProjectPhoto>& photos = m_state->Photos();
    // The map is a snapshot holding shared pointers: an item removed further down stays alive
    // until this function returns.
    const QHash<QString, PhotoModel::Thumbnail> byPath = m_model->ThumbnailsByPath();
    // Gathers the paths and cloud names that are to stay. The removal loop below drops every photo
    // item not in it, so both the local and the cloud pass must have filled it before.
    QSet<QString> listed;
    QList<PhotoItemPainter*> added;
    QStringList toLoad;
    for (const ProjectPhoto& photo : photos) {
        const QString& path = photo.header.path;
        listed.insert(path);
        auto* item = qobject_cast<PhotoItemPainter*>(byPath.value(path).data());
        if (item == nullptr) {
            item = new PhotoItemPainter(SPhotoFile{path, QString(), QUrl()}, ePhotoLocal, true,
                                        Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE);
            item->SetSelected(photo.selected);
            added.append(item);
            toLoad.append(path);
        } else if (item->IsSelected() != photo.selected) {
            // Only a tick that differs is written and repainted, so a sync after the user's own
            // click, which the item shows already, costs nothing.
            item->SetSelected(photo.selected);
            m_model->RefreshThumbnail(item);
        }
    }
    QList<Kvl::Services::SCloudFile> toFetch;
    // Must run before the removal loop; otherwise the items of the cloud folder would count as
    // gone and be thrown out.
    SyncCloudThumbnails(listed, added, toFetch);
    // Goes from the last row to the first, because removing a row moves those behind it up. With
    // row 5 removed, the old row 6 becomes row 5 but has been checked already; counting upwards
    // would skip it.
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        PhotoItemPainter* item = m_model->PhotoAt(row);
        if (item != nullptr && !listed.contains(item->FilePath()))
            m_model->RemoveThumbnail(item);
    }
    (void)m_model->AddPhotos(added);
    // New items are appended at the end and need sorting in; removals leave the order of the rest
    // as it was.
    if (!added.isEmpty())
        ApplySort();
    // Appended rather than assigned, since photos queued by an earlier sync, as after
    // ReloadPhotos, may still wait for their load.
    m_toLoad.append(toLoad);
    m_toFetch.append(toFetch);
}

// Adds the chosen cloud folder's photos to the three lists of SyncThumbnails and changes the ticks
// of items already listed. It neither inserts nor removes rows; the caller does both afterwards.
void PhotoPreview::SyncCloudThumbnails(QSet<QString>& listed, QList<PhotoItemPainter*>& added,
                                       QList<Kvl::Services::SCloudFile>& toFetch)
{
    const Kvl::Services::SCloudFile folder = m_state->CurrentFolder();
    // Without a folder id nothing enters listed, so the caller removes the cloud items of a folder
    // chosen earlier.
    if (folder.id.isEmpty())
        return;
    // An uploaded photo keeps its local item.
    QSet<QString> localNames;
    // Local photos are known by path, cloud photos by bare name, so they are compared by file name
    // without regard to case: "D:/trip/IMG_1.JPG" becomes "img_1.jpg" and matches a cloud file
    // "Img_1.jpg".
    for (const ProjectPhoto& photo : m_state->Photos())
        localNames.insert(QFileInfo(photo.header.path).fileName().toLower());
    const QHash<QString, PhotoModel::Thumbnail> byPath = m_model->ThumbnailsByPath();
    const PhotoMap inCloud = m_state->PhotoBookkeeping().PhotosInFolder(folder, PhotoInfo::kInCloud);
    for (auto photo = inCloud.constBegin(); photo != inCloud.constEnd(); ++photo) {
        const Kvl::Services::SCloudFile& file = photo.key();
        // A photo to be overwritten stays listed beside the one replacing it.
        const bool overwritten = m_state->IsToBeOverwritten(file.name);
        // With a local "img_1.jpg" in the project, the folder's "img_1.jpg" gets no item of its
        // own unless it is marked to be overwritten; then both are listed. Entries without an id
        // have no file in the cloud to show.
        if (file.id.isEmpty() || (localNames.contains(file.name.toLower()) && !overwritten))
            continue;
        // A cloud item is listed under its file name where a local one has its path. FilePath() of
        // such an item is therefore the bare name, and the lookups by path work for both kinds.
        listed.insert(file.name);
        auto* item = qobject_cast<PhotoItemPainter*>(byPath.value(file.name).data());
        if (item != nullptr && item->IsToBeOverwritten() != overwritten) {
            item->SetToBeOverwritten(overwritten);
            m_model->RefreshThumbnail(item);
        }
        if (item != nullptr) {
            if (item->IsSelected() != photo->selected) {
                item->SetSelected(photo->selected);
                m_model->RefreshThumbnail(item);
            }
            continue;
        }
        // Pictures fetched once stay in the application's cache under the id.
        QPixmap cached;
        // A picture found in the cache is set at once and the photo is not queued. The cache may
        // drop entries at any time, so a miss is normal and only means another download.
        const bool inCache = QPixmapCache::find(file.id, &cached) && !cached.isNull();
        item = new PhotoItemPainter(SPhotoFile{file.name, file.id, file.url}, ePhotoInCloud, !inCache,
                                    Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE);
        item->SetSelected(photo->selected);
        item->SetToBeOverwritten(overwritten);
        if (inCache)
            item->SetPixmap(cached);
        else
            toFetch.append(file);
        added.append(item);
    }
}

void PhotoPreview::OnCloudThumbnailLoaded(const Kvl::Services::SCloudFile& folder,
                                          const Kvl::Services::SCloudFile& photo, const QImage& image)
{
    // The user may have chosen another folder while the download ran; its late pictures must not
    // land on items of the folder shown now.
    if (image.isNull() || folder.name.compare(m_state->CurrentFolder().name, Qt::CaseInsensitive) != 0)
        return;
    const QPixmap picture = QPixmap::fromImage(image);
    (void)QPixmapCache::insert(photo.id, picture);
    // By now the photo may have left the list. The picture has been cached before this lookup, so
    // it still serves when the photo is listed again.
    PhotoModel::Thumbnail thumbnail = m_model->ThumbnailOfPath(photo.name);
    auto* item = qobject_cast<PhotoItemPainter*>(thumbnail.data());
    // The same name can belong to a different photo by now, for instance a local one or a newer
    // upload; only the item with this very id gets the picture.
    if (item == nullptr || item->CloudId() != photo.id)
        return;
    item->SetPixmap(picture);
    m_model->RefreshThumbnail(item);
}

// Loads of other photos of the folder keep the failures they did not retry.
void PhotoPreview::OnCloudLoadFinished(const Kvl::Services::SCloudFile& folder,
                                       const QList<Kvl::Services::SCloudFile>& asked,
                                       const QList<Kvl::Services::SCloudFile>& failed)
{
    // Failures are kept per folder under its lower-case name. Photos that were asked for leave the
    // list first and the failed ones are added again, so none stands twice: with a and b kept, b
    // and c asked and c failed, a and c remain.
    QList<Kvl::Services::SCloudFile>& kept = m_failedDownloads[folder.name.toLower()];
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [&asked](const Kvl::Services::SCloudFile& photo) { return asked.contains(photo); }),
               kept.end());
    kept.append(failed);
    // A load without failures leaves the button as it is, since older failures may still be
    // waiting for a retry.
    if (!failed.isEmpty())
        m_ui->reload_button->setEnabled(true);
}

QList<Kvl::Services::SCloudFile> PhotoPreview::FailedDownloads() const
{
    return m_failedDownloads.value(m_state->CurrentFolder().name.toLower());
}

// Fetches again only the photos whose picture did not come; a new failure
// enables the button again.
void PhotoPreview::on_reload_button_clicked()
{
    // Disabled before the load starts, so that a failure reported by it has the last word on the
    // button.
    m_ui->reload_button->setEnabled(false);
    const Kvl::Services::SCloudFile folder = m_state->CurrentFolder();
    // take() removes the folder's entry together with reading it; OnCloudLoadFinished records
    // whatever fails again.
    const QList<Kvl::Services::SCloudFile> failed = m_failedDownloads.take(folder.name.toLower());
    m_cloudLoader->Load(folder, failed);
}

void PhotoPreview::OnThumbnailLoaded(const QString& path, const QImage& image)
{
    // Loading takes a while, and the photo may have been removed meanwhile; its picture is then
    // dropped.
    PhotoModel::Thumbnail thumbnail = m_model->ThumbnailOfPath(path);
    if (!thumbnail)
        return;
    thumbnail->SetPixmap(QPixmap::fromImage(image));
    m_model->RefreshThumbnail(thumbnail.data());
}

// A photo whose header read well but whose pixels do not is no use to the
// engine either: it leaves the project with its reason.
void PhotoPreview::OnThumbnailRefused(const QString& path, const QString& reason)
{
    (void)m_state->RefusePhoto(path, reason);
}

void PhotoPreview::OnSelectionChanged(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail)
{
    // The cast gives null for anything but a photo item, such as the add-photos tile. The item
    // carries the new tick already and the project follows it.
    if (const auto* item = qobject_cast<const PhotoItemPainter*>(thumbnail.data()))
        m_state->SetPhotoSelected(item->FilePath(), item->IsSelected());
}

void PhotoPreview::OnDeletePhoto(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail)
{
    // The model announces a deletion with the item itself; the shared pointer in the parameter
    // keeps it alive here even when the list has let go of it.
    const auto* item = qobject_cast<const PhotoItemPainter*>(thumbnail.data());
    if (item == nullptr)
        return;
    const QString path = item->FilePath();
    // The model that announced the deletion looks after its own list, so just the project is told,
    // hence the false.
    RemovePhotoThumbnail(Kvl::Services::SCloudFile(path, item->CloudId()), false);
    // The folder's photo this one was to replace counts again.
    MarkPhotoToBeOverwritten(path, false);
    UpdateSelectionInfo();
}

// photo.name is the full path of a local photo but the bare file name of one in the cloud folder.
// The project's local photos are tried first, the folder's only when none of them matches.
void PhotoPreview::RemovePhotoThumbnail(const Kvl::Services::SCloudFile& photo, bool removeFromModel)
{
    if (removeFromModel) {
        if (PhotoModel::Thumbnail item = m_model->ThumbnailOfPath(photo.name))
            m_model->RemoveThumbnail(item.data());
    }
    // A photo only in the cloud folder is not one of the local photos.
    if (!m_state->RemovePhoto(photo.name))
        (void)m_state->RemoveFolderPhoto(photo);
}

// Finds the folder's photo with the same file name, ignoring directory and case, so
// "C:/new/IMG_7.JPG" marks the cloud item "img_7.jpg". A name without a cloud item changes
// nothing.
void PhotoPreview::MarkPhotoToBeOverwritten(const QString& filePath, bool mark)
{
    const QString name = QFileInfo(filePath).fileName().toLower();
    const PhotoMap photos = m_state->PhotoBookkeeping().PhotosInFolder(m_state->CurrentFolder(), PhotoInfo::kAnyStatus);
    for (auto photo = photos.constBegin(); photo != photos.constEnd(); ++photo) {
        if (QFileInfo(photo.key().name).fileName().toLower() != name)
            continue;
        // Just an item that stands for the cloud file takes the mark. A local item found under the
        // same name is passed over, as it is the one doing the replacing.
        auto* item = qobject_cast<PhotoItemPainter*>(m_model->ThumbnailOfPath(photo.key().name).data());
        if (item == nullptr || item->PhotoStatus() != ePhotoInCloud)
            continue;
        item->SetToBeOverwritten(mark);
        return;
    }
}

PhotoItemPainter* PhotoPreview::FindPhotoThumbnail(const QString& name) const
{
    // Items that have a cloud id count as not found. Callers rely on this: once an upload has
    // given a photo its id, late reports no longer reach its item.
    const auto local = [](PhotoItemPainter* item) {
        return item != nullptr && item->CloudId().isEmpty() ? item : nullptr;
    };
    if (PhotoItemPainter* item = local(qobject_cast<PhotoItemPainter*>(m_model->ThumbnailOfPath(name).data())))
        return item;
    // The upload names a photo by its absolute path; the project as it was added.
    const QString absolute = QFileInfo(name).absoluteFilePath();
    // Reached when the exact path is not listed. Both sides are made absolute for the comparison,
    // but the item is looked up under the path as the project stores it, which is the key the
    // model knows.
    for (const ProjectPhoto& photo : m_state->Photos()) {
        if (QFileInfo(photo.header.path).absoluteFilePath() == absolute)
            return local(qobject_cast<PhotoItemPainter*>(m_model->ThumbnailOfPath(photo.header.path).data()));
    }
    return nullptr;
}

PhotoItemPainter* PhotoPreview::FindPhotoThumbnail(const Kvl::Services::SCloudFile& folder, const QString& name) const
{
    // An upload goes on while the user looks at another folder. Its reports then find no item here
    // and leave the list shown alone.
    if (folder.name.compare(m_state->CurrentFolder().name, Qt::CaseInsensitive) != 0)
        return nullptr;
    return FindPhotoThumbnail(name);
}

void PhotoPreview::SetPhotoUploadStatus(const Kvl::Services::SCloudFile& folder, const QString& name,
                                        const Kvl::Services::SCloudFile& cloudFile, int status, bool resetProgress)
{
    PhotoItemPainter* item = FindPhotoThumbnail(folder, name);
    // Null when the folder is not the one shown, the photo has gone, or the item has its cloud id
    // already.
    if (item == nullptr)
        return;
    // The item stays listed under its path: it is still the local photo's.
    if (!cloudFile.name.isEmpty())
        item->SetCloudFile(SPhotoFile{item->FilePath(), cloudFile.id, cloudFile.url});
    item->SetPhotoStatus(status);
    // Every status other than uploading ends the task display, whether the upload succeeded or
    // not; the photo status set before tells the difference.
    item->SetTaskStatus(status == ePhotoUploading ? Kvl::UiBase::ENubeoTaskStatus_Uploading
                                                  : Kvl::UiBase::ENubeoTaskStatus_Finished);
    if (resetProgress)
        item->SetProgress(0);
    m_model->RefreshThumbnail(item);
    // The photo's status has changed, so its place in the order may have too.
    ApplySort();
}

void PhotoPreview::SetUploadBusy(bool busy)
{
    // The buttons set here are the hidden ones. The visible create button is governed by
    // UpdateSelectionInfo, not by an upload.
    m_uploadBusy = busy;
    m_ui->upload_button->setEnabled(!busy);
    m_ui->create_model_button->setEnabled(!busy);
    m_ui->upload_and_create_model_button->setEnabled(!busy);
}

bool PhotoPreview::IsUploadBusy() const
{
    return m_uploadBusy;
}

// The viewer pages through the project's photos in their order, starting at
// the one clicked. It is modal without holding up the page's event loop.
void PhotoPreview::OnShowImageViewer(const QModelIndex& index)
{
    // Only photos on this machine open; an uploaded one is still on disk.
    const PhotoItemPainter* item = m_model->PhotoAt(index.row());
    if (item == nullptr || item->PhotoStatus() == ePhotoAddTile)
        return;
    QStringList paths;
    for (const ProjectPhoto& photo : m_state->Photos())
        paths.append(photo.header.path);
    // A photo that exists only in the cloud folder is listed by its bare name and is not among the
    // project's paths, so the lookup gives -1 and no viewer opens.
    const int position = paths.indexOf(item->FilePath());
    if (position < 0)
        return;
    // Created at the first click and kept for later ones; as a child of the page it goes with it.
    if (m_viewerCreator == nullptr)
        m_viewerCreator = new Kvl::UiToolkit::ImageViewerCreator(this);
    QWidget* viewer = m_viewerCreator->CreateImageViewer(false);
    m_viewerCreator->SetImage(paths, position);
    if (auto* dialog = qobject_cast<QDialog*>(viewer))
        dialog->open();
    else if (viewer != nullptr)
        viewer->show();
}

void PhotoPreview::UpdateSelectionInfo()
{
    // A model is made of the chosen folder's photos as well as the local
    // ones; only local photos can be validated on this machine.
    const int selected = m_state->ChosenPhotoCount();
    const int local = m_state->PhotoCount();
    const int limit = m_state->PhotoLimit();
    // Negative once too many are chosen: at a limit of 50, 47 chosen photos show 3 as available,
    // and 52 give -2, shown as 2 over the limit. Exactly 50 counts as 0 available, not as over.
    const int remaining = limit - selected;
    const QString limitText = remaining >= 0 ? Kvl::Resource::String::CREATE_PHOTO_AVAILABLE_TEXT.arg(remaining)
                                             : Kvl::Resource::String::CREATE_PHOTO_OVER_LIMIT_TEXT.arg(-remaining);
    m_ui->info_label->setTextFormat(Qt::RichText);
    m_ui->info_label->setText(Kvl::Resource::String::CREATE_PHOTO_SELECTION_TEXT.arg(
        QString::number(selected), limitText, QString::number(m_state->ListedPhotoCount())));
    // The limit may change with the project, and on_create_model_toolbutton_clicked reads it back
    // from the drop area, so it is renewed at each update.
    m_dropArea->SetUpperPhotoLimit(limit);
    const bool open = m_state->Step() == EWorkflowStep::eReady;
    // Both ends are allowed: the minimum count itself and the limit itself are enough to enable a
    // button.
    const auto withinLimits = [limit](int count) { return count >= MainState::kMinimumPhotoCount && count <= limit; };
    m_ui->create_model_toolbutton->setEnabled(open && withinLimits(selected));
    // As the validate command: photos of a folder already in the cloud are not stitched here.
    m_ui->validate_button->setEnabled(open && withinLimits(local) && !IsValidating()
                                      && m_state->CurrentFolder().id.isEmpty());
    UpdateDropArea();
}

void PhotoPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    UpdateSelectionInfo();
    // UpdateDropArea places just a visible area, and isVisible() is false as long as the page is
    // hidden, so its position may be out of date when the page appears.
    PlaceDropArea();
}

void PhotoPreview::SetDropAreaAllowed(bool allowed)
{
    m_dropAreaAllowed = allowed;
    UpdateDropArea();
}

bool PhotoPreview::BrowseForFiles()
{
    return m_dropArea->BrowseForFiles();
}

void PhotoPreview::UpdateDropArea()
{
    // A chosen cloud folder's photos are listed without any local one.
    const bool empty =
        m_state->Photos().isEmpty() && m_state->Step() == EWorkflowStep::eChoosingPhotos && m_model->PhotoCount() == 0;
    m_dropArea->setVisible(m_dropAreaAllowed && empty);
    // Asks the widget rather than the conditions above: inside a hidden page it is not visible
    // even when allowed and empty. Raising keeps it above the list it covers.
    if (m_dropArea->isVisible()) {
        PlaceDropArea();
        m_dropArea->raise();
    }
}

void PhotoPreview::PlaceDropArea()
{
    // The inset is taken off on every side: a list of 800 by 600 at (0, 0) gives an area of 780 by
    // 580 at (10, 10).
    const QRect list = m_ui->listView->geometry();
    m_dropArea->setGeometry(list.adjusted(kDropAreaInset, kDropAreaInset, -kDropAreaInset, -kDropAreaInset));
}

// Follows two widgets, the photo list and the controller's view, both given this filter in the
// constructor. Move and resize events arrive after the geometry has changed, so the new values can
// be read at once; the event is passed on and not consumed.
bool PhotoPreview::eventFilter(QObject* watched, QEvent* event)
{
    const bool geometry = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (watched == m_ui->listView && geometry)
        PlaceDropArea();
    else if (geometry && m_progress->isVisible() && m_controller != nullptr
             && watched == static_cast<QObject*>(m_controller->getView()))
        CenterOnView(m_progress);
    return QWidget::eventFilter(watched, event);
}

// Photos may be dropped on the whole page, not only on the empty state.
void PhotoPreview::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() != nullptr && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PhotoPreview::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData() != nullptr && event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PhotoPreview::dropEvent(QDropEvent* event)
{
    // A drag is accepted as soon as it carries URLs, but these need not give any path; such a drop
    // is refused here.
    const QStringList paths = DragNDropWidget::DroppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    OnRequestToLoadFiles(paths);
}

void PhotoPreview::OnRequestToLoadFiles(const QStringList& files)
{
    // Hidden at once, before any photo has been read. If the project stays empty, the next
    // UpdateDropArea brings it back.
    m_dropArea->hide();
    emit AddLocalPhotos(files);
}

void PhotoPreview::CenterOnView(QWidget* widget) const
{
    const QWidget* view = m_controller != nullptr && m_controller->getView() != nullptr
                              ? static_cast<QWidget*>(m_controller->getView())
                              : window();
    // Works in screen coordinates, which move() expects for a top-level window only. A view of
    // 1000 by 800 at (100, 50) has its centre at (600, 450), so a dialog of 400 by 200 goes to
    // (400, 350).
    const QPoint centre = view->mapToGlobal(QPoint(0, 0)) + QPoint(view->width() / 2, view->height() / 2);
    widget->move(centre - QPoint(widget->width() / 2, widget->height() / 2));
}

QStringList PhotoPreview::ChosenPaths() const
{
    QStringList paths;
    for (const ProjectPhoto& photo : m_state->Photos()) {
        if (photo.selected)
            paths.append(photo.header.path);
    }
    return paths;
}

void PhotoPreview::on_validate_button_clicked()
{
    (void)ValidatePhotos();
}

// m_run is set from the start of a run until OnLocalStitchStopped takes it, so a cancelled run
// that is still ending counts as validating.
bool PhotoPreview::IsValidating() const
{
    return m_run != nullptr;
}

// Returns true once a run has been started, not when it is done; its end is told by
// ValidationFinished. The refusals come first and the question last, so the user is not asked
// about a run that cannot start, and a false leaves the page unchanged.
bool PhotoPreview::ValidatePhotos()
{
    const QString title = tr("Photo validation");
    if (IsValidating()) {
        // A cancelled run may still be ending; two engine chains never run at once.
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, title,
                                              m_validationCancelled
                                                  ? tr("The previous validation is still ending. Try again in a "
                                                       "moment.")
                                                  : tr("The chosen photos are being validated already.")));
        return false;
    }
    // The cancel of one run would stop the other: they share the engine's stop flag.
    const std::shared_ptr<ILocalCreation> local = GetLocalCreation();
    if (local && local->IsRunning()) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, title,
                                              tr("A model is being made on this workstation. Validate the photos "
                                                 "when it is done.")));
        return false;
    }
    // The page's own run was ruled out above, so any object counted here is a reconstruction
    // started elsewhere.
    if (LocalReconstruct::RunObjects() > 0) {
        (void)ShowCreateMessage(
            this, Message(EMessageKind::eError, title, QString(Kvl::Resource::String::REPROJECT_RUNNING_TEXT)));
        return false;
    }
    // Photos still being read are not all counted yet, so the limits below would be checked
    // against a number that is not final.
    if (m_state->IsReadingPhotos()) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, title,
                                              tr("The photos are still being read. Try again when all show.")));
        return false;
    }
    const int count = m_state->PhotoCount();
    // Even with a configured limit of 0 or less at least one photo is needed, so an empty project
    // is refused.
    const int lower = qMax(ConfiguredLowerLimit(), 1);
    const int upper = m_state->PhotoLimit();
    if (count < lower) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, tr("There are not enough images to validate!"),
                                              tr("Please add at least %1 images.").arg(lower)));
        return false;
    }
    if (count > upper) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, tr("There are too many images to validate!"),
                                              tr("Please choose at most %1 images.").arg(upper)));
        return false;
    }
    QString missing;
    if (!LocalReconstruct::IsAvailable(true, &missing)) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError,
                                              QString(Kvl::Resource::String::LOCALRECON_NOT_AVAILABLE_TEXT), missing));
        return false;
    }
    const int answer = ShowCreateMessage(
        this, Message(EMessageKind::eWarning, tr("Do you want to start photo validation process?"),
                      tr("This may take a while to complete."), Kvl::UiToolkit::EDialogButtons_NoYes));
    // Closing the question without an answer counts as no.
    if (answer != Kvl::UiToolkit::EDialogResult_Yes)
        return false;

    // Keeps the photos and their ticks from being changed from the page during the run.
    // ResetAfterLocalStitch undoes this and the controller's flag; both must be set and reset
    // together.
    setEnabled(false);
    if (m_controller != nullptr)
        m_controller->SetValidationRunning(true);
    ClearStitchResults();
    m_progress->SetText(tr("Validating photos..."));
    // A finished run leaves the bar at 100.
    m_progress->UpdateProgress(0);
    m_progress->ShowCloseButton();
    // CenterOnView computes from the dialog's size, so the size has to fit the new text first.
    m_progress->adjustSize();
    CenterOnView(m_progress);
    m_progress->show();
    (void)Mavix::Core::Kernel::Instance().ProfilerWaypoint(L"COMPUTING PHOTO CALIBRATION >>>>");

    LocalReconstructProject project;
    project.name = QStringLiteral("stitch");
    for (const QString& path : ChosenPaths())
        project.images.append(QFileInfo(path));
    project.quality = 9;
    project.smartCrop = false;
    // The stitching's working folder goes where the model would, never beside
    // photos that may lie on a medium that cannot be written; it leaves nothing.
    project.outputDir = QDir(m_state->ProjectFolder().isEmpty() ? QDir::tempPath() : m_state->ProjectFolder());
    // Both flags may still be set from a cancelled run and have to be cleared before the worker
    // starts; a leftover sCancel would tell the new run to stop.
    m_validationCancelled = false;
    LocalReconstruct::sCancel = false;
    m_run = std::make_unique<LocalReconstruct>(project);
    // Progress is emitted on the worker thread while the dialog belongs to the GUI thread; the
    // queued connection carries it across.
    connect(m_run.get(), &LocalReconstruct::ProgressUpdated, m_progress, &ProgressDialog::UpdateProgress,
            Qt::QueuedConnection);
    // The worker gets a plain pointer, so m_run must outlive the future. The destructor therefore
    // waits for it, and OnLocalStitchStopped releases the object only once the future has
    // finished.
    m_watcher.setFuture(QtConcurrent::run(m_run.get(), &LocalReconstruct::Stitch));
    return true;
}

// Runs on the GUI thread when the worker has ended, whether it completed, failed or was cancelled,
// and emits ValidationFinished in each of these cases.
void PhotoPreview::OnLocalStitchStopped()
{
    const bool stitched = m_watcher.result();
    // Taking the run out of m_run first makes IsValidating() false, so the UpdateSelectionInfo
    // calls below can enable the validate button again. The local pointer keeps the results
    // readable to the end of the function.
    const std::unique_ptr<LocalReconstruct> run = std::move(m_run);
    if (run == nullptr)
        return;
    // A run that completed just before its cancel took effect ends here too, and its result is
    // dropped.
    if (m_validationCancelled) {
        // The page went back to idle at the cancel; a cancelled run leaves no
        // marks and needs no summary.
        m_validationCancelled = false;
        // The reset at the cancel ran while m_run was still set and had to leave the validate
        // button off; now it can be enabled.
        UpdateSelectionInfo();
        emit ValidationFinished();
        return;
    }
    m_progress->UpdateProgress(100);
    m_progress->hide();
    StitchVerdict verdict;
    verdict.readable = stitched;
    verdict.stitched = run->StitchedPhotos();
    verdict.unstitched = run->UnstitchedPhotos();
    verdict.groups = run->StitchGroups();
    (void)Mavix::Core::Kernel::Instance().ProfilerWaypoint(L"PHOTO CALIBRATION COMPLETE");
    // Done before the verdict is set, because it clears the project's stitch results, and before
    // the summary, so the page is usable again when the message appears.
    ResetAfterLocalStitch();
    if (!verdict.stitched.isEmpty())
        ShowStitchVerdict(verdict);
    // The engine's own reason takes precedence; the general sentence fills in when nothing was
    // stitched and no reason was given.
    QString failure = run->FailureReason();
    if (verdict.stitched.isEmpty() && failure.isEmpty())
        failure = tr("None of the photos could be stitched together.");
    ShowStitchSummary(!verdict.stitched.isEmpty(), verdict.stitched.size(), verdict.unstitched.size(), failure,
                      LeftOutText(verdict));
    emit ValidationFinished();
}

// Explains which photos the model will lack. For the groups {a, b, c} and {d, e} and the
// unstitched d, e and f, it tells that group 1 with 3 photos makes the model, then names group 2
// with d and e, then f as not placed. It returns an empty text when nothing is left out.
QString PhotoPreview::LeftOutText(const StitchVerdict& verdict)
{
    const auto names = [](const QStringList& paths) {
        QStringList shown;
        for (const QString& path : paths)
            shown.append(QFileInfo(path).fileName());
        return shown.join(QStringLiteral(", "));
    };
    QStringList lines;
    QStringList grouped;
    // Starts at the second group, since the first one makes the model. The number shown is one
    // higher than the index, so index 1 reads as group 2.
    for (int group = 1; group < verdict.groups.size(); ++group) {
        grouped += verdict.groups.at(group);
        lines.append(tr("Group %1 (%2): stitched only among themselves, too few features in common with the "
                        "photos of group 1; left out of the model.")
                         .arg(group + 1)
                         .arg(names(verdict.groups.at(group))));
    }
    QStringList unplaced;
    // Photos of the smaller groups can be among the unstitched as well; they have been named with
    // their group and are not repeated as unplaced.
    for (const QString& path : verdict.unstitched)
        if (!grouped.contains(path))
            unplaced.append(path);
    if (!unplaced.isEmpty())
        lines.append(tr("Not placed (%1): too few features in common with any other photo; left out of the model.")
                         .arg(names(unplaced)));
    if (lines.isEmpty())
        return QString();
    // The line about group 1 makes sense only beside other groups; with nothing but unplaced
    // photos it is left off.
    if (verdict.groups.size() > 1)
        lines.prepend(tr("Group 1 (%1 photos) makes the model.").arg(verdict.groups.first().size()));
    return lines.join(QLatin1Char('\n'));
}

// The failure text is used only when nothing was stitched. Otherwise the unstitched count picks
// the sentence, for instance "All of the 12 photos" at 0 or "2 photo(s) did not stitch" at 2, and
// the left-out text follows after a blank line.
void PhotoPreview::ShowStitchSummary(bool stitchedAny, int stitched, int unstitched, const QString& failure,
                                     const QString& leftOut)
{
    QString title;
    QString text;
    if (!stitchedAny) {
        title = tr("Photo validation failed");
        text = failure;
    } else {
        title = tr("Photo validation is completed");
        text = unstitched == 0
                   ? tr("All of the %1 photos stitched well.").arg(stitched)
                   : tr("%1 photo(s) did not stitch. If possible,\nretake them for better results.").arg(unstitched);
        if (!leftOut.isEmpty())
            text += QStringLiteral("\n\n") + leftOut;
    }
    (void)ShowCreateMessage(this,
                            Message(stitchedAny ? EMessageKind::eInformation : EMessageKind::eError, title, text));
}

// Turns the verdict into the project's form, hands it over and has ShowStitchResults read it back
// and mark the items.
void PhotoPreview::ShowStitchVerdict(const StitchVerdict& verdict)
{
    // Group 0 is the one the model is made of; without the stitching's
    // groups, every placed photo is in it.
    MainState::StitchGroupMap groups;
    QStringList grouped;
    for (int group = 0; group < verdict.groups.size(); ++group)
        for (const QString& path : verdict.groups.at(group)) {
            groups[group].append(Kvl::Services::SCloudFile(path, QString()));
            grouped.append(path);
        }
    if (verdict.groups.isEmpty())
        for (const QString& path : verdict.stitched)
            groups[0].append(Kvl::Services::SCloudFile(path, QString()));
    QList<Kvl::Services::SCloudFile> unstitched;
    // A photo that belongs to a group is not also reported as unstitched, even if the engine lists
    // it as both.
    for (const QString& path : verdict.unstitched)
        if (!grouped.contains(path))
            unstitched.append(Kvl::Services::SCloudFile(path, QString()));
    // Without a first group there is no model to speak of. The cleared map makes ShowStitchResults
    // leave the items unmarked and the status sort off.
    if (groups.value(0).isEmpty())
        groups.clear();
    m_state->SetStitchResults(groups, unstitched);
    ShowStitchResults();
}

void PhotoPreview::ShowStitchResults()
{
    const MainState::StitchGroupMap& groups = m_state->StitchGroups();
    const QList<Kvl::Services::SCloudFile>& unstitched = m_state->UnstitchedPhotos();
    // The results may write a path differently from the project, so both are compared in absolute
    // form.
    const auto holds = [](const QList<Kvl::Services::SCloudFile>& photos, const QString& absolute) {
        return std::any_of(photos.cbegin(), photos.cend(), [&absolute](const Kvl::Services::SCloudFile& photo) {
            return QFileInfo(photo.name).absoluteFilePath() == absolute;
        });
    };
    if (!groups.isEmpty()) {
        for (const QString& path : ChosenPaths()) {
            // A chosen photo without an item gives row -1, for which PhotoAt returns null.
            PhotoItemPainter* item = m_model->PhotoAt(m_model->RowOfPath(path));
            if (item == nullptr)
                continue;
            const QString absolute = QFileInfo(path).absoluteFilePath();
            item->ClearStitchGroups();
            // Being in a group outweighs being listed as unstitched, and a photo found in neither
            // stays not validated. One that is in groups 0 and 2 receives both group marks.
            int state = eStitchNotValidated;
            for (auto group = groups.constBegin(); group != groups.constEnd(); ++group) {
                if (holds(group.value(), absolute)) {
                    state = eStitchStitched;
                    item->AddStitchGroup(group.key());
                }
            }
            if (state == eStitchNotValidated && holds(unstitched, absolute))
                state = eStitchNotStitched;
            item->SetStitchState(state);
        }
    }
    // The flag also tells that items carry marks: ClearStitchResults reads it to decide whether
    // there is anything to clear.
    m_model->SetStatusSortEnabled(!groups.isEmpty());
    ApplySort();
    // Comes last because groups and unstitched may refer directly to the project's own lists. From
    // here on the marks live on the items alone.
    m_state->ClearStitchResults();
}

void PhotoPreview::ClearStitchResults()
{
    // Called at every change of the photos; without a shown verdict there are no marks, and the
    // walk through the rows and the sort are spared.
    if (!m_model->IsStatusSortEnabled())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (PhotoItemPainter* item = m_model->PhotoAt(row)) {
            item->ClearStitchGroups();
            item->SetStitchState(eStitchNotValidated);
        }
    }
    m_model->SetStatusSortEnabled(false);
    ApplySort();
}

void PhotoPreview::OnCancelLocalStitching()
{
    CancelLocalStitching();
}

// Returns without waiting for the worker: the stop flag is raised, the page goes back to idle, and
// OnLocalStitchStopped tidies up when the run has really ended. A second cancel, or one without a
// run, does nothing.
void PhotoPreview::CancelLocalStitching()
{
    if (!IsValidating() || m_validationCancelled)
        return;
    // Tells OnLocalStitchStopped to drop the result and, together with m_run, tells ValidatePhotos
    // which message to show meanwhile.
    m_validationCancelled = true;
    LocalReconstruct::sCancel = true;
    emit CancelStitching();
    ResetAfterLocalStitch();
}

// Shared by a cancel and a normal end. After a cancel m_run is still set, so the closing
// UpdateSelectionInfo leaves the validate button off; after a normal end it has been taken out
// already.
void PhotoPreview::ResetAfterLocalStitch()
{
    m_progress->hide();
    if (m_controller != nullptr)
        m_controller->SetValidationRunning(false);
    m_state->ClearStitchResults();
    setEnabled(true);
    UpdateSelectionInfo();
}

// The model is asked for in the flyout of the create-mesh command; the page
// refuses first what no flyout could mend.
void PhotoPreview::on_create_model_toolbutton_clicked()
{
    const int count = m_state->ChosenPhotoCount();
    // Zero is below the minimum as well, but is tested first to get a message of its own.
    if (count == 0) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError,
                                              QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                                              tr("We cannot create model without photos.")));
        return;
    }
    if (count > m_dropArea->GetUpperPhotoLimit()) {
        (void)ShowCreateMessage(
            this, Message(EMessageKind::eError, QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                          tr("Mesh creation is limited to %1 photos.").arg(m_dropArea->GetUpperPhotoLimit())));
        return;
    }
    if (count < MainState::kMinimumPhotoCount) {
        (void)ShowCreateMessage(
            this, Message(EMessageKind::eError, QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE),
                          tr("A model needs at least %1 chosen photos.").arg(MainState::kMinimumPhotoCount),
                          Kvl::UiToolkit::EDialogButtons_Close));
        return;
    }
    // A photo moved or deleted since it was added would fail the run late.
    for (const QString& path : ChosenPaths()) {
        // Covers the chosen local photos; those chosen in a cloud folder have no file on this
        // machine to look at.
        const QFileInfo photo(path);
        if (!photo.isFile() || !photo.isReadable()) {
            (void)ShowCreateMessage(this, Message(EMessageKind::eError, tr("File Error!"),
                                                  tr("Unable to process files from this location\nFile: %1")
                                                      .arg(QDir::toNativeSeparators(photo.absoluteFilePath())),
                                                  Kvl::UiToolkit::EDialogButtons_Close));
            return;
        }
    }
    // A cloud model needs no project folder, disk space or engine here, so these checks are for
    // local runs alone. PrepareLocalRun has shown its own message when it returns false.
    if (!m_state->IsCloud() && !PrepareLocalRun())
        return;
    Kvl::UiBase::CommandBase* command =
        m_controller != nullptr ? m_controller->findCommand(CreateMeshCommand::className()) : nullptr;
    if (command == nullptr)
        return;
    (void)command->onExecute(false);
}

// Checks in order that a project folder is set, that it has no space problem and that a local
// creation can start. It stops at the first that fails, since the space can be judged only once
// the folder is settled.
bool PhotoPreview::PrepareLocalRun()
{
    const QString title = QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE);
    QString error;
    // Asked for when none was chosen; checked again when one was, since it
    // may have gone or been locked since.
    const bool folderTaken = m_state->ProjectFolder().isEmpty()
                                 ? m_state->AskProjectFolder(this, error)
                                 : m_state->SetProjectFolder(m_state->ProjectFolder(), error);
    if (!folderTaken) {
        // An empty error means there is nothing to explain, as when the user simply dismissed the
        // folder question.
        if (!error.isEmpty())
            (void)ShowCreateMessage(this, Message(EMessageKind::eError, title, error));
        return false;
    }
    error = ProjectFolderSpaceProblem(m_state->ProjectFolder());
    if (!error.isEmpty()) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, title, error));
        return false;
    }
    const std::shared_ptr<ILocalCreation> local = GetLocalCreation();
    // Where no local creation is present there is nothing to ask, and this step raises no
    // objection.
    if (local && !local->CanStart(error)) {
        (void)ShowCreateMessage(this, Message(EMessageKind::eError, title, error));
        return false;
    }
    return true;
}

void PhotoPreview::OnSetUploadProgressDetails(const Kvl::Services::UploadTask::ProgressDetails& details)
{
    bool changed = false;
    for (auto it = details.filePercents.cbegin(); it != details.filePercents.cend(); ++it) {
        // A photo the cloud confirmed is no local one any more: reports
        // arriving after that do not bring its bar back.
        PhotoItemPainter* item = FindPhotoThumbnail(it.key());
        if (item == nullptr)
            continue;
        // At 100 percent the bar is full but the task status is left alone; it changes to finished
        // when SetPhotoUploadStatus reports the outcome.
        if (it.value() != 100)
            item->SetTaskStatus(Kvl::UiBase::ENubeoTaskStatus_Uploading);
        item->SetProgress(it.value());
        m_model->RefreshThumbnail(item);
        changed = true;
    }
    // Sorted once after all reports, not for every photo, and not at all when none of them
    // concerned a listed item.
    if (changed)
        ApplySort();
}

} // namespace Kvl::AppCreate
