/*
 * Shows the state of the creation project and passes the user's choices on to MainState. Signals
 * of the state and of its upload follower drive the labels, the list of refused photos and the
 * progress bar, while the add and folder buttons call the state directly. The photos themselves
 * are left to the embedded PhotoPreview, to which the model, loader, selection and creation
 * queries are forwarded.
 */
#include "CreateProjectPanel.h"

#include "CreateMessages.h"
#include "ui_CreateProjectPanel.h"

#include <app_create/photos/PhotoPreview.h>
#include <common_res/String.h>

#include <QDir>
#include <QFileDialog>

namespace Kvl::AppCreate {

CreateProjectPanel::CreateProjectPanel(MainState* state, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::CreateProjectPanel), m_state(state), m_preview(nullptr)
{
    // Comes first, since the layout and labels used below exist only after it. It also connects
    // slots such as on_add_button_clicked by name, so renaming a slot or its button breaks the
    // link without a compile error.
    m_ui->setupUi(this);
    // Light captions need their dark ground whatever the page's palette is.
    setAttribute(Qt::WA_StyledBackground);
    m_preview = new PhotoPreview(state->GetController(), state, this);
    m_ui->previewLayout->addWidget(m_preview);
    m_ui->refused_list->hide();
    connect(state, &MainState::StepChanged, this, &CreateProjectPanel::OnStepChanged);
    connect(state, &MainState::PhotosChanged, this, &CreateProjectPanel::UpdateCounts);
    connect(state, &MainState::PhotosRefused, this, &CreateProjectPanel::OnPhotosRefused);
    connect(state, &MainState::PhotoLimitExceeded, this, &CreateProjectPanel::OnPhotoLimitExceeded);
    connect(state, &MainState::ProjectFolderChanged, this, &CreateProjectPanel::UpdateFolder);
    m_ui->upload_label->hide();
    m_ui->upload_progressbar->hide();
    CloudUploadFollower* uploads = &state->Uploads();
    connect(uploads, &CloudUploadFollower::SetUploadProgressDetails, this, &CreateProjectPanel::OnUploadProgress);
    connect(uploads, &CloudUploadFollower::UploadBusyChanged, this, &CreateProjectPanel::OnUploadBusyChanged);
    connect(uploads, &CloudUploadFollower::UploadFinished, this, &CreateProjectPanel::OnUploadFinished);
    // Signals sent before the connections above were missed, so the current step, folder and
    // counts are read once here.
    OnStepChanged(state->Step());
    UpdateFolder();
    UpdateCounts();
}

CreateProjectPanel::~CreateProjectPanel()
{
    // Frees only the structure of pointers; the widgets are children of the panel and go with it.
    delete m_ui;
}

PhotoModel* CreateProjectPanel::Model() const
{
    return m_preview->Model();
}

PhotoThumbnailLoader* CreateProjectPanel::Loader() const
{
    return m_preview->Loader();
}

int CreateProjectPanel::ListedPhotoCount() const
{
    return m_preview->ListedPhotoCount();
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
    return m_preview->SelectionText();
}

QString CreateProjectPanel::UploadText() const
{
    // isHidden tells whether the label itself was hidden, so the text is also reported while the
    // panel is not on screen. The progress bar's query relies on the same distinction.
    return m_ui->upload_label->isHidden() ? QString() : m_ui->upload_label->text();
}

int CreateProjectPanel::UploadPercent() const
{
    return m_ui->upload_progressbar->value();
}

bool CreateProjectPanel::IsUploadProgressShown() const
{
    return !m_ui->upload_progressbar->isHidden();
}

// The photos' share of the upload in bytes; once they are sent, the job's
// own report (the model being registered and made) takes the line.
void CreateProjectPanel::OnUploadProgress(const Kvl::Services::UploadTask::ProgressDetails& details)
{
    if (details.fileCount > 0) {
        // A total of zero bytes would divide by zero, so the reported percentage is used instead.
        // Otherwise the share is computed in floating point: 300 of 400 bytes gives 75, where an
        // integer division first would give 0.
        const int percent = details.totalBytes == 0
                                ? details.percent
                                : int(double(details.uploadedBytes) * 100.0 / double(details.totalBytes));
        // The bar follows bytes while the text counts files, so the bar can move although the
        // number of sent photos stays the same.
        m_ui->upload_progressbar->setValue(qBound(0, percent, 100));
        m_ui->upload_label->setText(
            tr("Uploading the photos: %1 of %2 sent.").arg(details.uploadedFileCount).arg(details.fileCount));
    } else if (!details.description.isEmpty()) {
        // Without a file count only the text changes; the bar keeps its last value. With no
        // description either, the earlier text stays.
        m_ui->upload_label->setText(details.description);
    }
    m_ui->upload_label->show();
}

void CreateProjectPanel::OnUploadBusyChanged(bool busy)
{
    if (busy) {
        // What an earlier upload left to say is over.
        m_ui->notice_label->clear();
        // Starts at zero, so the bar does not open with the value of an earlier upload.
        m_ui->upload_progressbar->setValue(0);
        m_ui->upload_label->setText(tr("Preparing the upload..."));
        m_ui->upload_label->show();
    }
    // Only the bar follows the end of the busy time. The label stays, so the last message can
    // still be read.
    m_ui->upload_progressbar->setVisible(busy);
}

void CreateProjectPanel::OnUploadFinished(const Kvl::Services::SCloudFile&, bool succeeded, const QString& reason)
{
    m_ui->upload_progressbar->hide();
    // Shown again explicitly, as the result must be readable even if no progress report came
    // before.
    m_ui->upload_label->show();
    if (succeeded) {
        m_ui->upload_label->setText(tr("All photos were uploaded."));
        return;
    }
    m_ui->upload_label->setText(tr("The upload did not finish."));
    // The reason goes to the notice line and stays there until another notice replaces it or the
    // next upload starts.
    m_ui->notice_label->setText(reason);
}

bool CreateProjectPanel::CanCreate() const
{
    return m_preview->CanCreate();
}

void CreateProjectPanel::on_add_button_clicked()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Add photos"), RetrieveMruFolder(), tr("JPEG photos (*.jpg *.JPG)"));
    // A cancelled file dialog gives an empty list, and the project is left as it was.
    if (!paths.isEmpty())
        (void)m_state->AddLocalPhotos(paths);
}

void CreateProjectPanel::on_folder_button_clicked()
{
    QString error;
    // A false answer with an empty error passes silently; a message appears only when there is a
    // reason to show.
    if (!m_state->AskProjectFolder(this, error) && !error.isEmpty()) {
        CreateMessage message;
        message.kind = EMessageKind::eError;
        message.title = QString(Kvl::Resource::String::CREATE_CANNOT_PROCEED_TITLE);
        message.text = error;
        ShowCreateMessage(this, message);
    }
}

// Each step sets its own text. There is no default case, so a step added to the enum without a
// case here would leave the step label empty.
void CreateProjectPanel::OnStepChanged(EWorkflowStep step)
{
    QString text;
    switch (step) {
    case EWorkflowStep::eChoosingPhotos:
        text = m_state->IsCloud() ? tr("Add the photos of the object; the model is made in the cloud.")
                                  : tr("Add the photos of the object; the model is made on this workstation.");
        break;
    case EWorkflowStep::eReadingPhotos: text = tr("Reading the photos..."); break;
    case EWorkflowStep::eReady: text = tr("Choose the photos to use, then create the model."); break;
    case EWorkflowStep::eSubmitted: text = tr("The photos are being uploaded and the model is ordered."); break;
    case EWorkflowStep::eUploaded: text = tr("The photos are in the cloud, which is making the model."); break;
    case EWorkflowStep::eLocalHandedOver: text = tr("The model is being made on this workstation."); break;
    case EWorkflowStep::eLocalUnavailable:
        text = tr("The model cannot be made on this workstation yet.");
        // The reason is fetched from the state, because the step signal carries only the step.
        m_ui->notice_label->setText(m_state->LastError());
        break;
    }
    m_ui->step_label->setText(text);
    // The project folder matters to the local way only, so a cloud project hides both the button
    // and its label.
    m_ui->folder_button->setVisible(!m_state->IsCloud());
    m_ui->folder_label->setVisible(!m_state->IsCloud());
    // A step can mean that the project was handed over, which decides whether photos may still be
    // added.
    UpdateCounts();
}

void CreateProjectPanel::OnPhotosRefused(const QList<RefusedPhoto>& photos)
{
    // Refusals add up over several batches: two refused photos and then three more leave five
    // rows, and the notice below says 5. Both values go into one arg call, so a path that contains
    // "%2" is not filled in by mistake.
    for (const RefusedPhoto& photo : photos)
        m_ui->refused_list->addItem(
            tr("%1 was left out: it %2.").arg(QDir::toNativeSeparators(photo.path), photo.reason));
    m_ui->refused_list->setVisible(m_ui->refused_list->count() > 0);
    m_ui->notice_label->setText(tr("Photos that could not be used: %1.").arg(m_ui->refused_list->count()));
}

void CreateProjectPanel::OnPhotoLimitExceeded(int wanted, int limit)
{
    // Here wanted is the size the project would have reached, not the number of photos just
    // chosen.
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
    // Once the project is handed over its photos are fixed, so adding is disabled; it is enabled
    // again if the state reports the project as open.
    const bool open = !m_state->IsHandedOver();
    m_ui->add_button->setEnabled(open);
}

} // namespace Kvl::AppCreate
