#include "CreateProjectPanel.h"

#include "CreateMeshCommand.h"
#include "CreateMessages.h"
#include "CreateViewController.h"
#include "ui_CreateProjectPanel.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSignalBlocker>

namespace Kvl::AppCreate {

CreateProjectPanel::CreateProjectPanel(MainState* state, QWidget* parent)
    : QWidget(parent), m_ui(new Ui::CreateProjectPanel), m_state(state)
{
    m_ui->setupUi(this);
    // Light captions need their dark ground whatever the page's palette is.
    setAttribute(Qt::WA_StyledBackground);
    m_ui->refused_list->hide();
    connect(state, &MainState::StepChanged, this, &CreateProjectPanel::OnStepChanged);
    connect(state, &MainState::PhotosChanged, this, &CreateProjectPanel::OnPhotosChanged);
    connect(state, &MainState::PhotosRefused, this, &CreateProjectPanel::OnPhotosRefused);
    connect(state, &MainState::PhotoLimitExceeded, this, &CreateProjectPanel::OnPhotoLimitExceeded);
    connect(state, &MainState::ProjectFolderChanged, this, &CreateProjectPanel::UpdateFolder);
    OnStepChanged(state->Step());
    UpdateFolder();
    UpdateCounts();
}

CreateProjectPanel::~CreateProjectPanel()
{
    delete m_ui;
}

int CreateProjectPanel::ListedPhotoCount() const
{
    return m_ui->photo_list->count();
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

void CreateProjectPanel::on_add_button_clicked()
{
    const QStringList paths =
        QFileDialog::getOpenFileNames(this, tr("Add photos"), RetrieveMruFolder(), tr("JPEG photos (*.jpg *.JPG)"));
    if (!paths.isEmpty())
        (void)m_state->AddLocalPhotos(paths);
}

void CreateProjectPanel::on_folder_button_clicked()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Project folder"), RetrieveMruFolder());
    if (folder.isEmpty())
        return;
    QString error;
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
    Kvl::UiBase::CommandBase* command =
        controller != nullptr ? controller->findCommand(CreateMeshCommand::className()) : nullptr;
    if (command == nullptr)
        return;
    (void)command->onExecute(false);
    if (!m_state->LastError().isEmpty())
        m_ui->notice_label->setText(m_state->LastError());
}

void CreateProjectPanel::on_photo_list_itemChanged(QListWidgetItem* item)
{
    if (item != nullptr)
        m_state->SetPhotoSelected(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
}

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
    case EWorkflowStep::eLocalHandedOver: text = tr("The model is being made on this workstation."); break;
    case EWorkflowStep::eLocalUnavailable:
        text = tr("The model cannot be made on this workstation yet.");
        m_ui->notice_label->setText(m_state->LastError());
        break;
    }
    m_ui->step_label->setText(text);
    m_ui->folder_button->setVisible(!m_state->IsCloud());
    m_ui->folder_label->setVisible(!m_state->IsCloud());
    UpdateCounts();
}

// Only the photos not listed yet are added: a set arrives in batches.
void CreateProjectPanel::OnPhotosChanged()
{
    const QList<ProjectPhoto>& photos = m_state->Photos();
    QSignalBlocker blocker(m_ui->photo_list);
    if (photos.size() < m_ui->photo_list->count())
        m_ui->photo_list->clear();
    m_ui->photo_list->setUpdatesEnabled(false);
    for (int i = m_ui->photo_list->count(); i < photos.size(); ++i) {
        const PhotoHeader& header = photos.at(i).header;
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2 x %3)")
                                             .arg(QFileInfo(header.path).fileName())
                                             .arg(header.size.width())
                                             .arg(header.size.height()));
        item->setData(Qt::UserRole, header.path);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(photos.at(i).selected ? Qt::Checked : Qt::Unchecked);
        m_ui->photo_list->addItem(item);
    }
    m_ui->photo_list->setUpdatesEnabled(true);
    UpdateCounts();
}

void CreateProjectPanel::OnPhotosRefused(const QList<RefusedPhoto>& photos)
{
    for (const RefusedPhoto& photo : photos)
        m_ui->refused_list->addItem(
            tr("%1 was left out: it %2.").arg(QDir::toNativeSeparators(photo.path), photo.reason));
    m_ui->refused_list->setVisible(m_ui->refused_list->count() > 0);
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
    m_ui->count_label->setText(tr("%1 of %2 photos selected (limit %3)")
                                   .arg(m_state->PhotoCount())
                                   .arg(m_state->Photos().size())
                                   .arg(m_state->PhotoLimit()));
    const bool open =
        m_state->Step() != EWorkflowStep::eSubmitted && m_state->Step() != EWorkflowStep::eLocalHandedOver;
    m_ui->add_button->setEnabled(open);
    m_ui->create_button->setEnabled(open && m_state->Step() == EWorkflowStep::eReady
                                    && m_state->PhotoCount() >= MainState::kMinimumPhotoCount);
}

} // namespace Kvl::AppCreate
