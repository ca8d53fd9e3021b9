/*
 * Lets the user pick a model and a photo folder, then reprojects the textures on a worker thread.
 * The reproject button checks the fields and that no other engine run exists, builds a project
 * with ProjectFor and gives the run to m_watcher, whose finished signal leads to
 * OnLocalReprojecionFinish for the report and the clean-up. Cancelling goes through
 * LocalReconstruct::sCancel, a flag shared by the whole process, so it may be touched only while
 * this run is the one working. The worker uses m_run through a plain pointer; m_run must therefore
 * outlive the future.
 */
#include "PhotoProjectionFlyout.h"

#include "ProgressDialog.h"
#include "ui_PhotoProjectionFlyout.h"

#include <app_create/pages/CreateMessages.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <common_res/String.h>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QtConcurrent>

namespace Kvl::AppCreate {

namespace Str = Kvl::Resource::String;

namespace {

Kvl::Services::IConfigManager& Config()
{
    return Kvl::Services::ApplicationService::GetInstance().GetConfigManager();
}

// Accepts both kinds of slash, since a typed path may mix them; -1 when there is none.
int LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

void ShowMessage(QWidget* parent, EMessageKind kind, const QString& title, const QString& text)
{
    CreateMessage message;
    message.kind = kind;
    message.title = title;
    message.text = text;
    message.buttons = Kvl::UiToolkit::EDialogButtons_Ok;
    ShowCreateMessage(parent, message);
}

} // namespace

PhotoProjectionFlyout::PhotoProjectionFlyout(QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint), m_ui(new Ui::PhotoProjectionFlyout),
      m_progress(new ProgressDialog(this))
{
    // Also connects the on_..._clicked slots to the widgets by name, so the two must be renamed
    // together.
    m_ui->setupUi(this);
    connect(m_progress, &ProgressDialog::CancelStitching, this, &PhotoProjectionFlyout::OnCancelRequested);
}

PhotoProjectionFlyout::~PhotoProjectionFlyout()
{
    // The run must not lose its object under its worker: it is cancelled and waited for.
    if (IsRunning()) {
        // Cut first, so that the end of the cancelled run does not call back into a half-destroyed
        // flyout and show a message.
        disconnect(&m_watcher, nullptr, this, nullptr);
        LocalReconstruct::sCancel = true;
        m_watcher.waitForFinished();
    }
    delete m_ui;
}

// For "C:\scans\My Site.v2.qvm" the separator is at 8, the base becomes "My Site.v2", the name
// "MySite.v2_reproject" and the result folder "C:\scans".
LocalReconstructProject PhotoProjectionFlyout::ProjectFor(const QString& packagePath, const QString& photoFolder)
{
    LocalReconstructProject project;
    const int separator = LastSeparator(packagePath);
    QString base = packagePath.mid(separator + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes. A dot in first place is kept, as cutting there would leave an
    // empty base.
    if (dot > 0)
        base.truncate(dot);
    project.name = base + QStringLiteral("_reproject");
    // Spaces leave the name only; the package and photo paths must stay as they are to be found.
    project.name.remove(QLatin1Char(' '));
    project.packagePath = packagePath;
    project.resultPath = separator < 0 ? QString() : packagePath.left(separator);
    project.photoDir = photoFolder;
    project.quality = 9;
    project.packageSize = 4096;
    project.surface = 5;
    project.resolution = 8;
    project.generateTextures = true;
    project.smartCrop = false;
    project.smartTexture = false;
    return project;
}

bool PhotoProjectionFlyout::IsRunning() const
{
    return m_run != nullptr && m_watcher.isRunning();
}

ProgressDialog* PhotoProjectionFlyout::Progress() const
{
    return m_progress;
}

void PhotoProjectionFlyout::on_uploadqvm_button_clicked()
{
    const QStringList filters =
        Kvl::Services::DocumentService::GetInstance().getDocumentFilterList({Str::FILE_EXTENSION_QVM});
    const QString chosen = QFileDialog::getOpenFileName(this, Str::REPROJECT_SELECT_MODEL_CAPTION,
                                                        Config().GetLastOpenedFolder(true), filters.join(";;"));
    if (chosen.isEmpty())
        return;
    // Canonical paths are compared, so the same file reached by another spelling or a link counts
    // as unchanged. The path is empty when the field names no existing file, and then the choice
    // is taken.
    const QString current = QFileInfo(m_ui->lineEdit_qvmfile->text()).canonicalFilePath();
    if (!current.isEmpty() && QFileInfo(chosen).canonicalFilePath() == current)
        return;
    Config().SetLastOpenedFolder(QFileInfo(chosen).absolutePath(), true);
    m_ui->lineEdit_qvmfile->setText(chosen);
}

void PhotoProjectionFlyout::on_uploadphoto_button_clicked()
{
    m_ui->lineEdit_texturepath->setText(QFileDialog::getExistingDirectory(
        this, Str::REPROJECT_SELECT_PHOTOS_CAPTION, Config().GetLastOpenedFolder(true), QFileDialog::ShowDirsOnly));
}

QString PhotoProjectionFlyout::FieldProblem() const
{
    const QFileInfo package(m_ui->lineEdit_qvmfile->text());
    // The model is checked first, so with both fields wrong only the model is reported. The empty
    // test spares a look at the disk.
    if (m_ui->lineEdit_qvmfile->text().isEmpty() || !package.isFile())
        return Str::REPROJECT_NO_MODEL_TEXT;
    const QFileInfo photos(m_ui->lineEdit_texturepath->text());
    if (m_ui->lineEdit_texturepath->text().isEmpty() || !photos.isDir())
        return Str::REPROJECT_NO_PHOTO_FOLDER_TEXT;
    return QString();
}

void PhotoProjectionFlyout::on_reproject_button_clicked()
{
    if (IsRunning()) {
        ShowMessage(this, EMessageKind::eWarning, Str::REPROJECT_FAILED_TEXT, Str::REPROJECT_RUNNING_TEXT);
        return;
    }
    if (const QString problem = FieldProblem(); !problem.isEmpty()) {
        ShowMessage(this, EMessageKind::eError, Str::REPROJECT_FAILED_TEXT, problem);
        return;
    }
    // Every engine run of the process stops on the one flag: beside a model
    // run or a validation, clearing it here would undo their cancel, and a
    // cancel here would end them too.
    if (LocalReconstruct::RunObjects() > 0) {
        ShowMessage(this, EMessageKind::eWarning, Str::REPROJECT_FAILED_TEXT,
                    tr("A model is being made or photos are being validated on this workstation. Reproject the "
                       "textures when that is done."));
        return;
    }
    // A cancel raises the flag and nothing in this class lowers it at the end of a run; still
    // raised, it would stop the new run too.
    LocalReconstruct::sCancel = false;
    m_run = std::make_unique<LocalReconstruct>(
        ProjectFor(m_ui->lineEdit_qvmfile->text(), m_ui->lineEdit_texturepath->text()));
    m_progress->show();
    m_progress->ShowCloseButton();
    m_progress->SetText(Str::REPROJECT_GENERATING_TEXT);
    m_progress->UpdateProgress(0);
    // The automatic connection delivers the value on the dialog's own thread even when the worker
    // emits it.
    connect(m_run.get(), &LocalReconstruct::ProgressUpdated, m_progress, &ProgressDialog::UpdateProgress);
    // Connected before setFuture, so that even a very short run is noticed. Made anew for each run
    // and removed in the slot; otherwise a second run would be reported twice.
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PhotoProjectionFlyout::OnLocalReprojecionFinish);
    LocalReconstruct* run = m_run.get();
    m_watcher.setFuture(QtConcurrent::run([run] { return run->ReprojectTexturesToQvmOnly(); }));
}

void PhotoProjectionFlyout::OnCancelRequested()
{
    // Without a run of its own, raising the shared flag would stop somebody else's work.
    if (IsRunning())
        LocalReconstruct::sCancel = true;
}

void PhotoProjectionFlyout::OnLocalReprojecionFinish()
{
    if (m_progress)
        m_progress->UpdateProgress(100);
    if (m_run)
        disconnect(m_run.get(), &LocalReconstruct::ProgressUpdated, m_progress, &ProgressDialog::UpdateProgress);
    disconnect(&m_watcher, &QFutureWatcher<bool>::finished, this, &PhotoProjectionFlyout::OnLocalReprojecionFinish);
    if (m_progress)
        m_progress->hide();
    // The future has finished when the watcher calls this slot, so reading the result does not
    // block.
    const bool succeeded = m_watcher.future().result() && m_run;
    if (succeeded)
        ShowMessage(this, EMessageKind::eInformation, Str::REPROJECT_SUCCEEDED_TEXT,
                    QDir::toNativeSeparators(m_run->getProject().resultPath));
    else {
        // A cancel is the user's own: no reason beyond the failure itself.
        const QString reason = m_run ? m_run->FailureReason() : QString();
        ShowMessage(this, EMessageKind::eError, Str::REPROJECT_FAILED_TEXT, reason);
    }
    // Dropped only now, since the messages above read the result path and the reason from it, and
    // before the signal, so that a listener finds the flyout free for another run.
    m_run.reset();
    emit ReprojectionFinished(succeeded);
}

} // namespace Kvl::AppCreate
