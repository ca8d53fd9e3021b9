/*
 * Lets the user pick or create a cloud folder, or continue a listed task, and hands the choice
 * back as a QVariant. A refresh lists the folders in a pool thread, a signal brings the end of
 * that job to the GUI thread, which fills the combo box and starts a second job for the preview
 * pictures. The jobs and the GUI share the folder list, the selection and the pictures under
 * m_lock, while widgets are touched by GUI slots alone. Pressing OK or clicking a task row stores
 * the result before accepting the dialog.
 */
#include "DashboardPhotoProjectOption.h"

#include "CloudFolderStore.h"
#include "ui_DashboardPhotoProjectOption.h"

#include <app_create/pages/CreateMessages.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_dashboard/DashboardView.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <common_res/String.h>

#include <QCoreApplication>
#include <QGraphicsDropShadowEffect>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent>

namespace Kvl::AppDashboard {

namespace {

using Kvl::Services::SCloudFile;

// A zero offset spreads the blur evenly around the widget. The widget takes ownership of the
// effect, and an effect serves one widget at a time, so each call makes a new one.
void AddShadow(QWidget* widget)
{
    auto* shadow = new QGraphicsDropShadowEffect(widget);
    shadow->setBlurRadius(7);
    shadow->setOffset(0, 0);
    widget->setGraphicsEffect(shadow);
}

// The pool jobs ask this before they go on, since they can still be running when the application
// object is closing down or gone.
bool ApplicationEnding()
{
    return QCoreApplication::instance() == nullptr || QCoreApplication::closingDown();
}

} // namespace

DashboardPhotoProjectOption::DashboardPhotoProjectOption(DashboardView* view, QWidget* parent,
                                                         std::shared_ptr<Kvl::AppCreate::ICloudFolderStore> store)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::DashboardPhotoProjectOption), m_view(view),
      m_store(store ? std::move(store) : Kvl::AppCreate::GetCloudFolderStore()),
      m_busy(new QMovie(QStringLiteral(":/resources/images/sys_loader-16x16.gif"), QByteArray(), this))
{
    // The signals carry SCloudFile from a pool thread, and a queued connection can copy an
    // argument only when its type is registered under the name the signal uses.
    qRegisterMetaType<Kvl::Services::SCloudFile>("Kvl::Services::SCloudFile");
    qRegisterMetaType<Kvl::Services::SCloudFile>("CloudFile");
    qRegisterMetaType<Kvl::Services::SCloudFileInfo>("Kvl::Services::SCloudFileInfo");
    m_ui->setupUi(this);
    // Has to follow setupUi: this keeps the label's text from the form, which SetPreview puts back
    // when there is no picture.
    m_previewText = m_ui->preview_label->text();
    setAttribute(Qt::WA_TranslucentBackground, false);
    AddShadow(m_ui->close_button);
    AddShadow(m_ui->ok_button);
    m_ui->spinner->setMovie(m_busy);
    m_busy->start();
    m_ui->spinner->hide();
    m_ui->existing_folders_combobox->setEnabled(false);
    m_ui->new_project_line_edit->setEnabled(true);

    QWidget* modelView = view != nullptr ? static_cast<QWidget*>(view) : static_cast<QWidget*>(m_ui->listView);
    m_taskModel = new DashboardNubeoListModel(modelView, ETaskType_PhotoProjectDialog, this);
    m_ui->listView->setModel(m_taskModel);
    m_ui->listView->setItemDelegate(new DashboardThumbnailDelegate(m_ui->listView));
    connect(m_ui->listView, &Kvl::UiToolkit::ThumbnailListView::FakeMouseMove, this,
            &DashboardPhotoProjectOption::OnListViewMouseMove);
    connect(m_ui->listView, &Kvl::UiToolkit::ThumbnailListView::Unhighlight, this,
            &DashboardPhotoProjectOption::OnViewUnhighlighted);
    connect(m_ui->listView, &Kvl::UiToolkit::ThumbnailListView::ViewResized, this,
            &DashboardPhotoProjectOption::OnViewResized);
    connect(m_ui->listView, &QListView::clicked, this, &DashboardPhotoProjectOption::OnListViewThumbnailClicked);
    connect(m_taskModel, &DashboardListModelBase::ThumbnailRemoved, this,
            &DashboardPhotoProjectOption::OnThumbnailRemoved);
    connect(m_taskModel, &DashboardNubeoListModel::InProgressThumbnailCreated, this,
            &DashboardPhotoProjectOption::OnInProgressThumbnailCreated);
    // The signal is emitted in a pool thread while this object lives in the GUI thread, so the
    // automatic connection queues the call and the slot may use widgets.
    connect(this, &DashboardPhotoProjectOption::CloudFolderPopulated, this,
            &DashboardPhotoProjectOption::OnCloudFolderPopulated);
    connect(this, &DashboardPhotoProjectOption::CloudFolderPixmapRetrieved, this,
            &DashboardPhotoProjectOption::OnCloudFolderPixmapRetrieved);
}

DashboardPhotoProjectOption::~DashboardPhotoProjectOption()
{
    // The flag goes up before the wait so that the thumbnail job stops at its next folder. Both
    // jobs hold this, so they must end before the form and the members go away.
    m_stop = true;
    WaitForLoading();
    delete m_ui;
}

QVariant DashboardPhotoProjectOption::Result() const
{
    return m_result;
}

std::shared_ptr<Kvl::Data::ISceneData> DashboardPhotoProjectOption::ContinuedTask() const
{
    return m_continuedTask;
}

DashboardNubeoListModel* DashboardPhotoProjectOption::TaskModel() const
{
    return m_taskModel;
}

QList<SCloudFile> DashboardPhotoProjectOption::Folders() const
{
    QReadLocker locker(&m_lock);
    return m_folders;
}

SCloudFile DashboardPhotoProjectOption::SelectedFolder() const
{
    QReadLocker locker(&m_lock);
    return m_selected;
}

bool DashboardPhotoProjectOption::IsLoading() const
{
    // The disabled button covers the gap after the job has ended and before its queued signal was
    // handled. The thumbnail job does not count as loading.
    return m_folderJob.isRunning() || m_refreshAgain || !m_ui->refresh_button->isEnabled();
}

// Waits without asking the jobs to stop. Signals they queued may still be undelivered on return,
// so the combo box can lag behind Folders().
void DashboardPhotoProjectOption::WaitForLoading()
{
    m_folderJob.waitForFinished();
    m_thumbnailJob.waitForFinished();
}

void DashboardPhotoProjectOption::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    on_refresh_button_clicked();
}

void DashboardPhotoProjectOption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 230 out of 255 makes the fill about 90 percent opaque.
    painter.fillRect(rect(), QColor(240, 240, 240, 230));
}

// Keeps the radio buttons and their fields in step with the folder count. With 0 folders the
// existing choice is disabled, the new one is checked and the name field is enabled; with 3
// folders the user's choice stays and decides which field is enabled.
void DashboardPhotoProjectOption::UpdateProjectChoice()
{
    const bool anyFolder = m_ui->existing_folders_combobox->count() > 0;
    m_ui->existing_project_radio_button->setEnabled(anyFolder);
    if (!anyFolder)
        m_ui->new_project_radio_button->setChecked(true);
    const bool newProject = m_ui->new_project_radio_button->isChecked();
    m_ui->existing_folders_combobox->setEnabled(!newProject);
    m_ui->new_project_line_edit->setEnabled(newProject);
}

void DashboardPhotoProjectOption::on_refresh_button_clicked()
{
    UpdateProjectChoice();
    // Every show refreshes: one listing at a time, a later one follows it.
    if (m_folderJob.isRunning()) {
        // The request is only noted; OnCloudFolderPopulated starts the next listing. Several
        // requests during one listing lead to a single further one.
        m_refreshAgain = true;
        return;
    }
    m_ui->refresh_button->setEnabled(false);
    m_ui->spinner->show();
    // The running thumbnail job finishes the picture it is fetching and then returns. The flag
    // must be down again before the new job starts, because LoadFolders gives up when it finds it
    // set.
    m_stop = true;
    m_thumbnailJob.waitForFinished();
    m_stop = false;
    m_folderJob = QtConcurrent::run([this]() { LoadFolders(); });
}

void DashboardPhotoProjectOption::LoadFolders()
{
    if (ApplicationEnding() || m_stop)
        return;
    // The listing runs before the lock is taken, so the GUI thread can read the old list while the
    // drive answers.
    const Kvl::AppCreate::CloudFolderListing listing = Kvl::AppCreate::ListCloudFolders(*m_store);
    {
        QWriteLocker locker(&m_lock);
        m_folders = listing.entries;
        // An earlier choice is kept here; the first folder is taken only when no name is selected
        // yet.
        if (!m_folders.isEmpty() && m_selected.name.isEmpty())
            m_selected = m_folders.first();
    }
    emit CloudFolderPopulated();
}

void DashboardPhotoProjectOption::OnCloudFolderPopulated()
{
    // Works on a copy, because filling the combo box runs the index slot, which takes the write
    // lock. Holding a read lock across the loop would deadlock.
    const QList<SCloudFile> folders = Folders();
    {
        // Refilling raises the entry slot: the first folder becomes the choice.
        m_ui->existing_folders_combobox->clear();
        for (const SCloudFile& folder : folders)
            m_ui->existing_folders_combobox->addItem(folder.name, folder.id);
    }
    UpdateProjectChoice();
    m_ui->refresh_button->setEnabled(true);
    m_ui->spinner->hide();
    if (m_refreshAgain) {
        m_refreshAgain = false;
        // The signal is emitted from inside the job, so the job may not have quite ended yet.
        // Without this wait the refresh could find it running and merely note itself again, with
        // no listing left to pick the note up.
        m_folderJob.waitForFinished();
        on_refresh_button_clicked();
        return;
    }
    // The formats are fetched here, in the GUI thread, and handed to the job as a copy, so the job
    // does not touch the view.
    const QStringList formats =
        m_view != nullptr ? m_view->GetSupportedFileFormats()
                          : QStringList{QString(Kvl::Resource::String::FILE_EXTENSION_JPG), QStringLiteral("jpeg")};
    m_thumbnailJob = QtConcurrent::run([this, formats]() { LoadFolderThumbnails(formats); });
}

void DashboardPhotoProjectOption::LoadFolderThumbnails(const QStringList& formats)
{
    // The selected folder goes first so that its preview appears soonest. It is fetched even when
    // a picture is held, which renews that picture at each listing; the other folders are skipped
    // once they have one.
    const SCloudFile selected = SelectedFolder();
    if (!selected.id.isEmpty())
        RetrieveFolderPixmap(selected, formats);
    for (const SCloudFile& folder : Folders()) {
        // Tested between folders: a fetch already under way is not interrupted, so a waiter waits
        // for one picture at most.
        if (m_stop || ApplicationEnding())
            return;
        bool known = false;
        {
            QReadLocker locker(&m_lock);
            known = m_folderImages.contains(folder);
        }
        if (!folder.id.isEmpty() && !known)
            RetrieveFolderPixmap(folder, formats);
    }
}

void DashboardPhotoProjectOption::RetrieveFolderPixmap(const SCloudFile& folder, const QStringList& formats)
{
    const QImage picture = m_store->FolderPreview(folder.id, formats);
    // A folder without a picture leaves no entry and raises no signal, so the next listing asks
    // for it again.
    if (picture.isNull())
        return;
    {
        QWriteLocker locker(&m_lock);
        m_folderImages.insert(folder, picture);
    }
    // Emitted after the picture is stored and the lock released, so the slot finds it in the map.
    emit CloudFolderPixmapRetrieved(folder);
}

// Rebuilds the folder from the combo box entry, so it carries a name and an id but no url. Without
// a current entry the folder is empty.
SCloudFile DashboardPhotoProjectOption::CurrentFolder() const
{
    const int index = m_ui->existing_folders_combobox->currentIndex();
    if (index < 0)
        return SCloudFile();
    return SCloudFile(m_ui->existing_folders_combobox->itemText(index),
                      m_ui->existing_folders_combobox->itemData(index).toString());
}

void DashboardPhotoProjectOption::ShowPreview()
{
    const SCloudFile selected = SelectedFolder();
    QImage picture;
    {
        QReadLocker locker(&m_lock);
        picture = m_folderImages.value(selected);
    }
    // The map holds QImage because pool threads may make one; the QPixmap is made here in the GUI
    // thread. Keeping the aspect ratio, a 400 by 300 picture in a 200 by 200 label becomes 200 by
    // 150.
    const QPixmap pixmap = picture.isNull()
                               ? QPixmap()
                               : QPixmap::fromImage(picture).scaled(m_ui->preview_label->size(), Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation);
    SetPreview(pixmap);
}

// A QLabel shows either text or a pixmap, and setting one drops the other.
// OnCloudFolderPixmapRetrieved relies on this when it takes a null pixmap to mean that no preview
// is shown.
void DashboardPhotoProjectOption::SetPreview(const QPixmap& pixmap)
{
    // Without a picture the label says what it is for.
    if (pixmap.isNull())
        m_ui->preview_label->setText(m_previewText);
    else
        m_ui->preview_label->setPixmap(pixmap);
}

// The index argument is ignored and the box is read instead, so the slot can also be called
// directly. Clearing the box leads here with no current entry, which empties the selection.
void DashboardPhotoProjectOption::on_existing_folders_combobox_currentIndexChanged(int)
{
    const SCloudFile current = CurrentFolder();
    {
        QWriteLocker locker(&m_lock);
        m_selected = current;
    }
    ShowPreview();
}

void DashboardPhotoProjectOption::OnCloudFolderPixmapRetrieved(const SCloudFile&)
{
    // A preview on show is left alone. Otherwise the arrival of any picture prompts a try for the
    // selected folder, which may still have none.
    if (!m_ui->preview_label->pixmap(Qt::ReturnByValue).isNull())
        return;
    if (m_ui->existing_project_radio_button->isChecked())
        ShowPreview();
}

void DashboardPhotoProjectOption::on_new_project_radio_button_clicked()
{
    SetPreview(QPixmap());
    m_ui->existing_folders_combobox->setEnabled(false);
    m_ui->new_project_line_edit->setEnabled(true);
}

void DashboardPhotoProjectOption::on_existing_project_radio_button_clicked()
{
    // Called directly because the index did not change, so the box raises no signal, yet the
    // preview cleared for a new project must return.
    on_existing_folders_combobox_currentIndexChanged(m_ui->existing_folders_combobox->currentIndex());
    m_ui->existing_folders_combobox->setEnabled(true);
    m_ui->new_project_line_edit->setEnabled(false);
}

// With "Garden" listed, "garden" is refused. An empty list accepts every name, which is why the OK
// slot waits for the listing first.
bool DashboardPhotoProjectOption::IsNewProjectName(const QString& name) const
{
    QReadLocker locker(&m_lock);
    for (const SCloudFile& folder : m_folders) {
        if (folder.name.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

void DashboardPhotoProjectOption::Refuse(const QString& text)
{
    Kvl::AppCreate::CreateMessage message;
    message.kind = Kvl::AppCreate::EMessageKind::eError;
    message.text = text;
    message.buttons = Kvl::UiToolkit::EDialogButtons_Ok;
    Kvl::AppCreate::ShowCreateMessage(this, message);
}

// An empty id stands for failure, whether the store refused or gave none. The job holds its own
// copies of the store pointer and the name and does not use the dialog.
bool DashboardPhotoProjectOption::CreateProjectFolder(const QString& name, QString& id)
{
    // Off the GUI thread; the dialog keeps painting meanwhile.
    const std::shared_ptr<Kvl::AppCreate::ICloudFolderStore> store = m_store;
    QFuture<QString> made = QtConcurrent::run([store, name]() {
        QString made;
        return store->CreateFolder(name, made) ? made : QString();
    });
    m_ui->ok_button->setEnabled(false);
    // Each pass handles events for at most 20 ms. User input is held back, so no click or key can
    // reach the dialog until the folder is made.
    while (!made.isFinished())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    m_ui->ok_button->setEnabled(true);
    id = made.result();
    return !id.isEmpty();
}

void DashboardPhotoProjectOption::on_ok_button_clicked()
{
    SCloudFile chosen;
    if (m_ui->new_project_radio_button->isChecked()) {
        // Trimming comes before both tests: "  Garden " is checked and created as "Garden", and a
        // name of spaces alone counts as empty.
        const QString name = m_ui->new_project_line_edit->text().trimmed();
        if (name.isEmpty()) {
            Refuse(tr("We need a project name to continue."));
            return;
        }
        // The duplicate test needs the whole list.
        m_folderJob.waitForFinished();
        // Runs the queued slot of that listing now. Its refill of the combo box changes
        // m_selected, which is set to the chosen folder further down.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (!IsNewProjectName(name)) {
            Refuse(tr("Duplicate project. Please select another name."));
            return;
        }
        QString id;
        if (!CreateProjectFolder(name, id)) {
            Refuse(tr("Unable to create project folder. Please try it again later."));
            return;
        }
        chosen = SCloudFile(name, id);
    } else {
        chosen = CurrentFolder();
    }
    {
        QWriteLocker locker(&m_lock);
        m_selected = chosen;
    }
    Kvl::Services::SCloudFileInfo info;
    info.name = chosen.name;
    info.id = chosen.id;
    info.url = chosen.url;
    m_result = QVariant::fromValue(info);
    // Drops the scene of an earlier continued task, so ContinuedTask() cannot disagree with a
    // result that names a folder.
    m_continuedTask.reset();
    accept();
}

// The result names the task's own folder, so the caller knows what to
// continue; a row without a cloud folder cannot be continued.
void DashboardPhotoProjectOption::OnListViewThumbnailClicked(const QModelIndex& index)
{
    const auto thumbnail = m_taskModel->data(index, Qt::DisplayRole).value<QSharedPointer<DashboardThumbnailBase>>();
    if (!thumbnail)
        return;
    // A row of another thumbnail type, one without a scene and one without creation parameters all
    // end as null, and so fall into the same refusal as an empty folder id.
    const auto* task = dynamic_cast<const DashboardNubeoThumbnail*>(thumbnail.data());
    const std::shared_ptr<Kvl::Data::ISceneData> scene = task != nullptr ? task->GetSceneData() : nullptr;
    const auto parameters = scene ? scene->GetCreationParams() : nullptr;
    if (!parameters || parameters->folderId.isEmpty()) {
        Refuse(tr("This upload cannot be continued: it names no cloud folder."));
        return;
    }
    Kvl::Services::SCloudFileInfo info;
    info.name = parameters->name;
    info.id = parameters->folderId;
    info.continueTask = true;
    m_result = QVariant::fromValue(info);
    // The shared pointer keeps the scene alive for the caller after the dialog has closed. The
    // click accepts at once, without the OK button.
    m_continuedTask = scene;
    accept();
}

void DashboardPhotoProjectOption::OnListViewMouseMove(QListView* view)
{
    auto* list = qobject_cast<Kvl::UiToolkit::ThumbnailListView*>(view);
    auto* model = list != nullptr ? qobject_cast<DashboardNubeoListModel*>(list->model()) : nullptr;
    if (model == nullptr)
        return;
    bool onItem = false;
    QModelIndex index;
    if (!list->FindHoveredModelIndex(onItem, index))
        return;
    const auto thumbnail = model->data(index, Qt::DisplayRole).value<QSharedPointer<DashboardThumbnailBase>>();
    if (!thumbnail) {
        // A row without a thumbnail passes null to the model and leaves the cursor as it is.
        model->Hover(nullptr, onItem);
        return;
    }
    list->setCursor(model->Hover(thumbnail.data(), onItem) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Keeps one running thumbnail per selected folder name: a second one for the same name replaces
// the first. The local shared pointer keeps the old thumbnail alive while the model removes it.
void DashboardPhotoProjectOption::OnInProgressThumbnailCreated(QSharedPointer<DashboardThumbnailBase> thumbnail)
{
    const QString name = SelectedFolder().name;
    const QSharedPointer<DashboardThumbnailBase> previous = m_taskThumbnails.value(name);
    if (previous)
        m_taskModel->RemoveThumbnail(previous.data());
    m_taskThumbnails.insert(name, thumbnail);
}

void DashboardPhotoProjectOption::on_close_button_clicked()
{
    reject();
}

// This slot and the two after it are connected in the constructor but do nothing.
void DashboardPhotoProjectOption::OnViewResized(QListView*) {}

void DashboardPhotoProjectOption::OnViewUnhighlighted(QListView*) {}

void DashboardPhotoProjectOption::OnThumbnailRemoved(const QString&) {}

} // namespace Kvl::AppDashboard
