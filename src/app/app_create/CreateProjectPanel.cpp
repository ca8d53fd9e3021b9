/*
 * Shows the project's photos as a list of thumbnails and turns the user's clicks into requests to
 * MainState, which holds the photos, their ticks, the step and the folder. The state's signals
 * then refresh the list, the labels and the buttons, so the thumbnails only mirror the project.
 * Pictures arrive later from the loader and are matched to their items by file path. A stitching
 * verdict can be laid over the list and is wiped at the next change of the photos.
 */
#include "CreateProjectPanel.h"

#include "CreateMeshCommand.h"
#include "CreateMessages.h"
#include "CreateViewController.h"
#include "PhotoItemPainter.h"
#include "PhotoModel.h"
#include "PhotoThumbnailLoader.h"
#include "StitchResults.h"
#include "ui_CreateProjectPanel.h"

#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <common_res/String.h>
#include <ui_toolkit/image/ImageViewerCreator.h>

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>

namespace Kvl::AppCreate {

CreateProjectPanel::CreateProjectPanel(MainState* state, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::CreateProjectPanel), m_state(state), m_model(new PhotoModel(this, this)),
      m_loader(new PhotoThumbnailLoader(this))
{
    m_ui->setupUi(this);
    // Light captions need their dark ground whatever the page's palette is.
    setAttribute(Qt::WA_StyledBackground);
    m_ui->refused_list->hide();
    // Rich text is forced rather than detected, so markup in the resource strings is always
    // rendered.
    m_ui->count_label->setTextFormat(Qt::RichText);
    auto* delegate = new Kvl::AppDashboard::DashboardThumbnailDelegate(this);
    m_ui->photo_list->setModel(m_model);
    m_ui->photo_list->setItemDelegate(delegate);
    // The view emits entered() for plain pointer movement only with mouse tracking on; the hover
    // handling below depends on it.
    m_ui->photo_list->setMouseTracking(true);
    connect(delegate, &Kvl::AppDashboard::DashboardThumbnailDelegate::RequestUpdate, m_ui->photo_list,
            qOverload<const QModelIndex&>(&QAbstractItemView::update));
    connect(m_ui->photo_list, &QAbstractItemView::entered, this,
            [this](const QModelIndex& index) { m_model->Hover(m_model->ThumbnailAt(index.row()).data()); });
    connect(m_ui->photo_list, &Kvl::UiToolkit::ThumbnailListView::Unhighlight, this,
            [this] { m_model->Hover(nullptr, false); });
    // Keep this in step with the size SyncThumbnails gives its items, or pictures are loaded for a
    // different area than the one painted.
    m_loader->SetPictureSize(Kvl::AppDashboard::DashboardThumbnailBase::PictureAreaSize(
        Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE));
    connect(m_loader, &PhotoThumbnailLoader::ThumbnailLoaded, this, &CreateProjectPanel::OnThumbnailLoaded);
    connect(m_loader, &PhotoThumbnailLoader::ThumbnailRefused, this, &CreateProjectPanel::OnThumbnailRefused);
    connect(m_model, &PhotoModel::SelectionChanged, this, &CreateProjectPanel::OnSelectionChanged);
    connect(m_model, &PhotoModel::PhotoDeleted, this, &CreateProjectPanel::OnPhotoDeleted);
    connect(m_model, &PhotoModel::ShowImageViewer, this, &CreateProjectPanel::OnShowImageViewer);
    connect(state, &MainState::StepChanged, this, &CreateProjectPanel::OnStepChanged);
    connect(state, &MainState::PhotosChanged, this, &CreateProjectPanel::OnPhotosChanged);
    connect(state, &MainState::PhotosRefused, this, &CreateProjectPanel::OnPhotosRefused);
    connect(state, &MainState::PhotoLimitExceeded, this, &CreateProjectPanel::OnPhotoLimitExceeded);
    connect(state, &MainState::ProjectFolderChanged, this, &CreateProjectPanel::UpdateFolder);
    // The signals report only later changes, so the step and folder the state already has are read
    // once here.
    OnStepChanged(state->Step());
    UpdateFolder();
    UpdateCounts();
}

CreateProjectPanel::~CreateProjectPanel()
{
    // The Ui object is no QObject and has no parent to delete it; the widgets it points to belong
    // to the panel and go with it.
    delete m_ui;
}

int CreateProjectPanel::ListedPhotoCount() const
{
    return m_model->PhotoCount();
}

int CreateProjectPanel::RefusedPhotoCount() const
{
    return m_ui->refused_list->count();
}

QString CreateProjectPanel::StepText() const
{
    return m_ui->step_label->text();
}

QString CreateProjectPanel::NoticeText() const
{
    return m_ui->notice_label->text();
}

QString CreateProjectPanel::FolderText() const
{
    return m_ui->folder_label->text();
}

QString CreateProjectPanel::SelectionText() const
{
    // QLabel returns its text as set, so any markup in it is included.
    return m_ui->count_label->text();
}

bool CreateProjectPanel::CanCreate() const
{
    return m_ui->create_button->isEnabled();
}

void CreateProjectPanel::on_add_button_clicked()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Add photos"), RetrieveMruFolder(), tr("JPEG photos (*.jpg *.JPG)"));
    // A cancelled dialog gives an empty list. The result is dropped because refused photos and an
    // exceeded limit reach the panel through the state's signals.
    if (!paths.isEmpty())
        (void)m_state->AddLocalPhotos(paths);
}

void CreateProjectPanel::on_folder_button_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Project folder"), RetrieveMruFolder());
    if (folder.isEmpty())
        return;
    QString error;
    // The state decides whether the folder is acceptable. On success nothing is done here, as the
    // label follows ProjectFolderChanged.
    if (!m_state->SetProjectFolder(folder, error)) {
        CreateMessage message;
        message.kind = EMessageKind::eError;
        message.title = tr("Can not proceed!");
        message.text = error;
        ShowCreateMessage(this, message);
    }
}

void CreateProjectPanel::on_create_button_clicked()
{
    // The create-mesh command asks the model's name and options first.
    CreateViewController* controller = m_state->GetController();
    // The command is found through the controller by its class name; without a controller or a
    // registered command the click does nothing.
    Kvl::UiBase::CommandBase* command =
        controller != nullptr ? controller->findCommand(CreateMeshCommand::className()) : nullptr;
    if (command == nullptr)
        return;
    (void)command->onExecute(false);
    // The error is read after the command has returned. An empty one leaves the notice as it was.
    if (!m_state->LastError().isEmpty())
        m_ui->notice_label->setText(m_state->LastError());
}

void CreateProjectPanel::OnStepChanged(EWorkflowStep step)
{
    QString text;
    // There is no default case, so a step added to the enum shows an empty text until it gets its
    // own, and compilers can warn about it.
    switch (step) {
    case EWorkflowStep::eChoosingPhotos:
        text = m_state->IsCloud() ? tr("Add the photos of the object; the model is made in the cloud.")
                                  : tr("Add the photos of the object; the model is made on this workstation.");
        break;
    case EWorkflowStep::eReadingPhotos: text = tr("Reading the photos..."); break;
    case EWorkflowStep::eReady: text = tr("Choose the photos to use, then create the model."); break;
    case EWorkflowStep::eSubmitted: text = tr("The photos are being uploaded and the model is ordered."); break;
    case EWorkflowStep::eLocalHandedOver: text = tr("The model is being made on this workstation."); break;
    case EWorkflowStep::eLocalUnavailable:
        text = tr("The model cannot be made on this workstation yet.");
        // The step text is a fixed sentence; the particular reason goes into the notice.
        m_ui->notice_label->setText(m_state->LastError());
        break;
    }
    m_ui->step_label->setText(text);
    m_ui->folder_button->setVisible(!m_state->IsCloud());
    m_ui->folder_label->setVisible(!m_state->IsCloud());
    // The buttons depend on the step as well as on the photos, so they are brought up to date here
    // too.
    UpdateCounts();
}

// Every change of the photos or their ticks makes an earlier verdict stale.
void CreateProjectPanel::OnPhotosChanged()
{
    // The list is matched to the project first, so that clearing the verdict resets and sorts the
    // items that remain, new ones included.
    SyncThumbnails();
    ClearStitchVerdict();
    UpdateCounts();
}

// The list follows the project: new photos get an item at once and their
// picture later, photos gone lose theirs, and every tick is the project's.
void CreateProjectPanel::SyncThumbnails()
{
    const QList<ProjectPhoto>& photos = m_state->Photos();
    // Taken once before the list changes, this saves searching the model again for each photo.
    const QHash<QString, PhotoModel::Thumbnail> byPath = m_model->ThumbnailsByPath();
    QSet<QString> listed;
    QList<PhotoItemPainter*> added;
    QStringList toLoad;
    for (const ProjectPhoto& photo : photos) {
        const QString& path = photo.header.path;
        listed.insert(path);
        // An unknown path yields a null pointer, which the cast passes on, so a photo not yet
        // listed takes the branch that makes an item.
        auto* item = qobject_cast<PhotoItemPainter*>(byPath.value(path).data());
        if (item == nullptr) {
            item = new PhotoItemPainter(SPhotoFile{path, QString(), QUrl()}, ePhotoLocal, true,
                                        Kvl::AppDashboard::DashboardThumbnailBase::DEFAULT_THUMBNAIL_SIZE);
            item->SetSelected(photo.selected);
            added.append(item);
            toLoad.append(path);
        } else if (item->IsSelected() != photo.selected) {
            // Only a tick that differs is written and repainted. One that began in the list and
            // comes back from the state unchanged costs nothing.
            item->SetSelected(photo.selected);
            m_model->RefreshThumbnail(item);
        }
    }
    // Rows are walked from the last to the first because a removal shifts those after it. If rows
    // 1 and 2 both go, walking upwards would remove row 1 and then miss the old row 2, which has
    // moved to 1.
    for (int row = m_model->rowCount() - 1; row >= 0; --row) {
        PhotoItemPainter* item = m_model->PhotoAt(row);
        if (item != nullptr && !listed.contains(item->FilePath()))
            m_model->RemoveThumbnail(item);
    }
    (void)m_model->AddPhotos(added);
    // Loading starts once the new items are in the model, since OnThumbnailLoaded looks them up by
    // path and drops a picture that has no item.
    m_loader->Load(toLoad);
}

void CreateProjectPanel::OnThumbnailLoaded(const QString& path, const QImage& image)
{
    // The photo may have left the project while its picture was loading; the late picture is then
    // ignored.
    PhotoModel::Thumbnail thumbnail = m_model->ThumbnailOfPath(path);
    if (!thumbnail)
        return;
    // The picture travels as a QImage, which any thread may handle; a QPixmap belongs to the GUI
    // thread, so it is made only here.
    thumbnail->SetPixmap(QPixmap::fromImage(image));
    m_model->RefreshThumbnail(thumbnail.data());
}

// A photo whose header read well but whose pixels do not is no use to the
// engine either: it leaves the project with its reason.
void CreateProjectPanel::OnThumbnailRefused(const QString& path, const QString& reason)
{
    (void)m_state->RefusePhoto(path, reason);
}

void CreateProjectPanel::OnSelectionChanged(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail)
{
    // The item's present tick is copied to the state, whose count, not the list's, decides whether
    // a model can be created.
    if (const auto* item = qobject_cast<const PhotoItemPainter*>(thumbnail.data()))
        m_state->SetPhotoSelected(item->FilePath(), item->IsSelected());
}

void CreateProjectPanel::ShowStitchVerdict(const StitchVerdict& verdict)
{
    const auto mark = [this](const QStringList& paths, int state) {
        for (const QString& path : paths) {
            PhotoItemPainter* item = m_model->PhotoAt(m_model->RowOfPath(path));
            if (item == nullptr)
                continue;
            // Old groups go first, so a second verdict does not add to the first. Stitched photos
            // then share group 0 and unstitched ones have none.
            item->ClearStitchGroups();
            if (state == eStitchStitched)
                item->AddStitchGroup(0);
            item->SetStitchState(state);
        }
    };
    mark(verdict.stitched, eStitchStitched);
    // This pass runs second, so a path in both lists ends as not stitched, its group cleared
    // again.
    mark(verdict.unstitched, eStitchNotStitched);
    // The enabled status sort also records that a verdict is showing; ClearStitchVerdict returns
    // early without it.
    m_model->SetStatusSortEnabled(true);
    m_model->SetSortOrder(ePhotoSortStatus, true, true);
}

void CreateProjectPanel::ClearStitchVerdict()
{
    // Photo changes without a verdict on show are common, and this spares them the reset and
    // another sort.
    if (!m_model->IsStatusSortEnabled())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (PhotoItemPainter* item = m_model->PhotoAt(row)) {
            item->ClearStitchGroups();
            item->SetStitchState(eStitchNotValidated);
        }
    }
    m_model->SetStatusSortEnabled(false);
    // The rows still stand in the verdict's order, so they are sorted again once that order has
    // been disabled.
    m_model->SortAndRefresh();
}

void CreateProjectPanel::OnPhotoDeleted(QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> thumbnail)
{
    // Only photo items carry a file path; for another kind of thumbnail the cast gives null and
    // the state is not told.
    if (const auto* item = qobject_cast<const PhotoItemPainter*>(thumbnail.data()))
        (void)m_state->RemovePhoto(item->FilePath());
}

// The viewer pages through the project's photos in their order, starting at
// the one clicked. It is modal without holding up the page's event loop.
void CreateProjectPanel::OnShowImageViewer(const QModelIndex& index)
{
    const PhotoItemPainter* item = m_model->PhotoAt(index.row());
    if (item == nullptr || item->PhotoStatus() != ePhotoLocal)
        return;
    QStringList paths;
    for (const ProjectPhoto& photo : m_state->Photos())
        paths.append(photo.header.path);
    // The row cannot serve as the position, because sorting may have rearranged the list: the
    // photo in row 0 may be the eighth of the project, at position 7.
    const int position = paths.indexOf(item->FilePath());
    if (position < 0)
        return;
    // Made at the first viewing and kept for later ones, with the panel as its parent.
    if (m_viewerCreator == nullptr)
        m_viewerCreator = new Kvl::UiToolkit::ImageViewerCreator(this);
    QWidget* viewer = m_viewerCreator->CreateImageViewer(false);
    m_viewerCreator->SetImage(paths, position);
    if (auto* dialog = qobject_cast<QDialog*>(viewer))
        dialog->open();
    else if (viewer != nullptr)
        viewer->show();
}

void CreateProjectPanel::OnPhotosRefused(const QList<RefusedPhoto>& photos)
{
    // Path and reason are filled in by one arg() call, so a "%2" inside a file name is not taken
    // for a placeholder. The reason has to read on from "it".
    for (const RefusedPhoto& photo : photos)
        m_ui->refused_list->addItem(
            tr("%1 was left out: it %2.").arg(QDir::toNativeSeparators(photo.path), photo.reason));
    m_ui->refused_list->setVisible(m_ui->refused_list->count() > 0);
    // The number is that of all entries so far, as the list is not emptied between batches: two
    // refusals followed by three more give 5.
    m_ui->notice_label->setText(tr("Photos that could not be used: %1.").arg(m_ui->refused_list->count()));
}

void CreateProjectPanel::OnPhotoLimitExceeded(int wanted, int limit)
{
    m_ui->notice_label->setText(
        tr("No photo was added: the project would hold %1 photos, the limit is %2.").arg(wanted).arg(limit));
}

void CreateProjectPanel::UpdateFolder()
{
    const QString folder = m_state->ProjectFolder();
    m_ui->folder_label->setText(folder.isEmpty() ? tr("Project folder: none chosen")
                                                 : tr("Project folder: %1").arg(QDir::toNativeSeparators(folder)));
}

void CreateProjectPanel::UpdateCounts()
{
    const int selected = m_state->PhotoCount();
    const int limit = m_state->PhotoLimit();
    // Negative when too many photos are ticked. With a limit of 250, 240 ticked leave 10
    // available, 250 leave 0, and 260 give -10, shown as 10 over the limit.
    const int remaining = limit - selected;
    const QString limitText = remaining >= 0 ? Kvl::Resource::String::CREATE_PHOTO_AVAILABLE_TEXT.arg(remaining)
                                             : Kvl::Resource::String::CREATE_PHOTO_OVER_LIMIT_TEXT.arg(-remaining);
    m_ui->count_label->setText(Kvl::Resource::String::CREATE_PHOTO_SELECTION_TEXT.arg(
        QString::number(selected), limitText, QString::number(m_state->Photos().size())));
    // Once the photos are submitted or handed over, none may be added; the other steps,
    // eLocalUnavailable among them, still allow it.
    const bool open =
        m_state->Step() != EWorkflowStep::eSubmitted && m_state->Step() != EWorkflowStep::eLocalHandedOver;
    m_ui->add_button->setEnabled(open);
    // Both ends of the range count as allowed: with a limit of 250, 250 ticked photos enable the
    // button and 251 disable it.
    m_ui->create_button->setEnabled(open && m_state->Step() == EWorkflowStep::eReady
                                    && selected >= MainState::kMinimumPhotoCount && selected <= limit);
}

} // namespace Kvl::AppCreate
