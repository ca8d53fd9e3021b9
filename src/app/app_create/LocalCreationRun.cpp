/*
 * Runs one local reconstruction at a time, from the request to the finished package. Start checks
 * the preconditions, creates the task and its progress dialog, and hands the task to the task
 * manager, which works on it in the background. The future watcher brings the end back to
 * OnRunFinished, which takes the dialog down, reports the result, opens the package and tells the
 * caller. While a run is on, a close voter makes the program ask before it shuts down. Task,
 * dialog and voter belong to the current run.
 */
#include "LocalCreationRun.h"

#include "CreateMessages.h"
#include "GpuContext.h"
#include "LocalReconstruct.h"
#include "LocalReconstructionTask.h"
#include "PhotoPreview.h"
#include "ProgressDialog.h"
#include "StitchResults.h"

#include <app_service/service/ApplicationService.h>
#include <app_service/service/IConfigManager.h>
#include <app_service/service/ITaskManager.h>
#include <app_service/service/ShutdownProtocol.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>
#include <QDir>
#include <QtConcurrent>

#include <algorithm>

namespace Kvl::AppCreate {

namespace {

// Passes the program's shutdown question on to the run. The QPointer turns null when the run is
// deleted, and the voter then agrees to the shutdown instead of calling a dead object.
class CloseVoter : public Kvl::Services::ShutdownProtocol {
public:
    explicit CloseVoter(LocalCreationRun* run) : m_run(run) {}
    bool canShutdown() override { return !m_run || m_run->ConfirmClose(); }

private:
    QPointer<LocalCreationRun> m_run;
};

} // namespace

// Turns the photo paths into file infos, in the same order, and makes the request's project folder
// the output folder.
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
    connect(&m_watcher, &QFutureWatcher<QVariant>::finished, this, &LocalCreationRun::OnRunFinished);
}

LocalCreationRun::~LocalCreationRun()
{
    // The run is on the thread pool: it is told to stop and waited for, so
    // that it never outlives the object it reports to.
    if (m_task && m_watcher.isRunning()) {
        // Cancelling comes first; waiting alone would block until the whole reconstruction was
        // done.
        m_task->Cancel();
        m_watcher.waitForFinished();
    }
}

ProgressDialog* LocalCreationRun::Dialog() const
{
    return m_dialog.data();
}

// Asks the task manager instead of looking at m_task, so a run started by another object of this
// class counts too.
bool LocalCreationRun::IsRunning() const
{
    const QList<QSharedPointer<Kvl::Services::ITask>> running =
        Kvl::Services::ApplicationService::GetInstance().GetTaskManager().GetRunningTasks();
    return std::any_of(running.cbegin(), running.cend(), [](const QSharedPointer<Kvl::Services::ITask>& task) {
        return qobject_cast<LocalReconstructionTask*>(task.data()) != nullptr;
    });
}

// Returns true when the program may close. Any answer but Yes keeps it open and the run going; Yes
// cancels the run without waiting for it to end.
bool LocalCreationRun::ConfirmClose()
{
    if (!IsRunning())
        return true;
    CreateMessage question;
    question.kind = EMessageKind::eQuestion;
    question.title = QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT);
    question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
    QWidget* over = m_dialog ? static_cast<QWidget*>(m_dialog.data()) : QApplication::activeWindow();
    if (ShowCreateMessage(over, question) != Kvl::UiToolkit::EDialogResult_Yes)
        return false;
    // The run may have ended while the question was open.
    if (m_task && m_watcher.isRunning())
        m_task->Cancel();
    return true;
}

// Refuses for three reasons in turn: a reconstruction in progress, photos still being validated,
// and an engine that is not available. For the last, the engine's own report is the reason, with a
// general text when the report is empty.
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

// A refusal comes before anything is created, so m_task, m_dialog and m_finished stay unchanged
// when it returns false.
bool LocalCreationRun::Start(const LocalCreationRequest& request, QString& error)
{
    if (!CanStart(error))
        return false;
    if (request.photos.isEmpty()) {
        error = QString(Kvl::Resource::String::LOCALRECON_NO_PHOTOS_TEXT);
        return false;
    }
    // The probe can be brought up on the GUI thread only, so it is done here and not in the
    // background task. Its failure does not stop the start.
    GpuContext::Instance().Initialize();
    m_finished = request.finished;
    m_task = QSharedPointer<LocalReconstructionTask>::create(ProjectOf(request));
    QWidget* over = QApplication::activeWindow();
    m_dialog = new ProgressDialog(over);
    // A closed dialog deletes itself, which is why m_dialog is tested before later uses.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without its close button the user could stop the run only with Escape.
    m_dialog->SetText(QString(Kvl::Resource::String::REPROJECT_GENERATING_TEXT));
    m_dialog->ShowCloseButton();
    m_dialog->UpdateProgress(0);
    // Connected before the task is handed over, so that no early progress is lost.
    connect(m_task.data(), &LocalReconstructionTask::ProgressValueChanged, m_dialog.data(),
            &ProgressDialog::UpdateProgress);
    // The dialog's signal may come after the task is gone. The weak pointer lets the handler
    // notice that, and does not keep the task alive as a shared pointer would.
    const QPointer<LocalReconstructionTask> task(m_task.data());
    connect(m_dialog.data(), &ProgressDialog::CancelStitching, this, [task] {
        if (task)
            task->Cancel();
    });
    // The size has to be settled before it is used for centring. Over a window of 1200 by 800,
    // whose centre is (599, 399), a dialog of 400 by 200 lands at (399, 299) from the window's
    // corner.
    m_dialog->adjustSize();
    if (over != nullptr)
        m_dialog->move(over->mapToGlobal(over->rect().center())
                       - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
    m_dialog->show();
    m_watcher.setFuture(Kvl::Services::ApplicationService::GetInstance().GetTaskManager().RunTask(m_task));
    // The voter is still in place before OnRunFinished can remove it, even if the run ends at
    // once: the watcher reports through the event loop, which gets its turn after this method
    // returns.
    m_closeVoter = std::make_shared<CloseVoter>(this);
    Kvl::Services::ApplicationService::GetInstance().addShutdownProtocolDelegate(m_closeVoter);
    return true;
}

// Ends in one of three ways: with a package it reports and opens the model, with a failure reason
// it shows a warning, and with neither it shows nothing. In each case the callback and then the
// signal get the package path, which is empty without a model.
void LocalCreationRun::OnRunFinished()
{
    // Taking the task out of the member marks the run as over for ConfirmClose and the destructor,
    // while the local pointer keeps its results readable to the end of this method.
    const QSharedPointer<LocalReconstructionTask> run = std::move(m_task);
    if (const std::shared_ptr<Kvl::Services::ShutdownProtocol> voter = std::move(m_closeVoter))
        Kvl::Services::ApplicationService::GetInstance().removeShutdownProtocolDelegate(voter);
    // Hidden, not closed: closing is the dialog's cancel, which would ask
    // whether to stop a run that has ended.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    const QString package = run ? run->Package() : QString();
    if (!package.isEmpty()) {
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
    } else if (run && !run->FailureReason().isEmpty()) {
        CreateMessage message;
        message.kind = EMessageKind::eWarning;
        message.title = run->FailureReason();
        (void)ShowCreateMessage(QApplication::activeWindow(), message);
    }
    // Called after the messages, so the caller goes on once the user has dismissed them. A request
    // without a callback leaves this empty and is skipped.
    if (const auto finished = std::move(m_finished))
        finished(package);
    emit Finished(package);
}

} // namespace Kvl::AppCreate
