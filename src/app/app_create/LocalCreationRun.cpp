#include "LocalCreationRun.h"

#include "CreateMessages.h"
#include "GpuContext.h"
#include "LocalReconstruct.h"
#include "PhotoPreview.h"
#include "ProgressDialog.h"
#include "StitchResults.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/IConfigManager.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>
#include <QDir>
#include <QtConcurrent>

namespace Kvl::AppCreate {

LocalReconstructProject LocalCreationRun::ProjectOf(const LocalCreationRequest& request)
{
    LocalReconstructProject project;
    project.name = request.name;
    for (const QString& photo : request.photos)
        project.images.append(QFileInfo(photo));
    project.quality = request.quality;
    project.outputDir = QDir(request.projectFolder);
    project.smartCrop = request.smartCrop;
    project.smartTexture = request.smartTexture;
    project.generateTextures = request.generateTextures;
    project.surface = request.surface;
    project.resolution = request.resolution;
    return project;
}

LocalCreationRun::LocalCreationRun()
{
    connect(&m_watcher, &QFutureWatcher<bool>::finished, this, &LocalCreationRun::OnRunFinished);
}

LocalCreationRun::~LocalCreationRun()
{
    // The run is on the thread pool: it is told to stop and waited for, so
    // that it never outlives the object it reports to.
    if (m_watcher.isRunning()) {
        LocalReconstruct::sCancel = true;
        m_watcher.waitForFinished();
    }
}

ProgressDialog* LocalCreationRun::Dialog() const
{
    return m_dialog.data();
}

bool LocalCreationRun::IsRunning() const
{
    return m_run != nullptr;
}

bool LocalCreationRun::CanStart(QString& error) const
{
    if (IsRunning()) {
        error = tr("A local reconstruction is running already; wait for it to end or cancel it.");
        return false;
    }
    if (LocalReconstruct::RunObjects() > 0) {
        error = tr("Photos are being validated on this workstation; create the model when that is done.");
        return false;
    }
    QString report;
    if (!LocalReconstruct::IsAvailable(false, &report)) {
        error = report.isEmpty() ? QString(Kvl::Resource::String::LOCALRECON_NOT_AVAILABLE_TEXT) : report;
        return false;
    }
    return true;
}

bool LocalCreationRun::Start(const LocalCreationRequest& request, QString& error)
{
    if (!CanStart(error))
        return false;
    if (request.photos.isEmpty()) {
        error = QString(Kvl::Resource::String::LOCALRECON_NO_PHOTOS_TEXT);
        return false;
    }
    GpuContext::Instance().Initialize();
    m_finished = request.finished;
    m_run = std::make_unique<LocalReconstruct>(ProjectOf(request));
    QWidget* over = QApplication::activeWindow();
    m_dialog = new ProgressDialog(over);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without its close button the user could stop the run only with Escape.
    m_dialog->SetText(QString(Kvl::Resource::String::REPROJECT_GENERATING_TEXT));
    m_dialog->ShowCloseButton();
    m_dialog->UpdateProgress(0);
    connect(m_run.get(), &LocalReconstruct::ProgressUpdated, m_dialog.data(), &ProgressDialog::UpdateProgress,
            Qt::QueuedConnection);
    connect(m_dialog.data(), &ProgressDialog::CancelStitching, this, [] { LocalReconstruct::sCancel = true; });
    m_dialog->adjustSize();
    if (over != nullptr)
        m_dialog->move(over->mapToGlobal(over->rect().center())
                       - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
    m_dialog->show();
    LocalReconstruct::sCancel = false;
    m_watcher.setFuture(QtConcurrent::run(m_run.get(), &LocalReconstruct::Reconstruct, false));
    return true;
}

void LocalCreationRun::OnRunFinished()
{
    const bool made = m_watcher.result();
    const std::unique_ptr<LocalReconstruct> run = std::move(m_run);
    // Hidden, not closed: closing is the dialog's cancel, which would ask
    // whether to stop a run that has ended.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    const QString package = made ? run->getProject().resultPath : QString();
    if (made) {
        CreateMessage message;
        message.kind = EMessageKind::eInformation;
        message.title = QString(Kvl::Resource::String::REPROJECT_SUCCEEDED_TEXT);
        message.text = QDir::toNativeSeparators(package);
        // The photos the stitching could not place are not in the model: said
        // with the model, which the user may want to make again without them.
        StitchVerdict verdict;
        verdict.stitched = run->StitchedPhotos();
        verdict.unstitched = run->UnstitchedPhotos();
        verdict.groups = run->StitchGroups();
        const QString leftOut = PhotoPreview::LeftOutText(verdict);
        if (!leftOut.isEmpty())
            message.text += QStringLiteral("\n\n") + leftOut;
        (void)ShowCreateMessage(QApplication::activeWindow(), message);
        auto& services = Kvl::Services::ApplicationService::GetInstance();
        // In the recent files even when the editor cannot open it now.
        services.GetConfigManager().AddRecentFile(package, false);
        (void)services.ShowEditorView();
        (void)services.openFile(package);
    } else if (!run->FailureReason().isEmpty()) {
        CreateMessage message;
        message.kind = EMessageKind::eWarning;
        message.title = run->FailureReason();
        (void)ShowCreateMessage(QApplication::activeWindow(), message);
    }
    if (const auto finished = std::move(m_finished))
        finished(package);
    emit Finished(package);
}

} // namespace Kvl::AppCreate
