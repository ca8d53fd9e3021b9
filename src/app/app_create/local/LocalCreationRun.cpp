/*
 * Runs a local reconstruction as a task of the application's task manager and ties a progress
 * dialog and a shutdown vote to it. Start checks through CanStart, builds the task, shows the
 * dialog and hands the task over; the task manager's TaskFinished signal then brings control to
 * OnTaskFinished, which undoes the vote and emits Finished. The object holds the task only weakly,
 * so whoever uses m_task first takes a strong reference and copes with null.
 */
#include "LocalCreationRun.h"

#include "ProgressDialog.h"

#include <app_create/jobs/CreationJobBuilder.h>
#include <app_create/pages/CreateMessages.h>
#include <app_create/reconstruction/GpuContext.h>
#include <app_create/reconstruction/LocalReconstruct.h>
#include <app_create/reconstruction/LocalReconstructionTask.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ShutdownProtocol.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/String.h>
#include <ui_base/dialog/TaskDialog.h>

#include <QApplication>

#include <algorithm>

namespace Kvl::AppCreate {

namespace {

// Passes the shutdown question on to ConfirmClose. Once the run object is gone the guarded pointer
// is null and the vote is yes, so a leftover voter cannot block closing.
class CloseVoter : public Kvl::Services::ShutdownProtocol {
public:
    explicit CloseVoter(LocalCreationRun* run) : m_run(run) {}
    bool canShutdown() override { return !m_run || m_run->ConfirmClose(); }

private:
    QPointer<LocalCreationRun> m_run;
};

} // namespace

LocalCreationRun::LocalCreationRun()
{
    connect(&Kvl::Services::ApplicationService::GetInstance().GetTaskManager(),
            &Kvl::Services::ITaskManager::TaskFinished, this, &LocalCreationRun::OnTaskFinished);
}

LocalCreationRun::~LocalCreationRun()
{
    // The run is on the thread pool: it is told to stop and waited for, so
    // that it never outlives the object it reports to.
    if (const QSharedPointer<LocalReconstructionTask> task = m_task.toStrongRef()) {
        // The strong reference taken above keeps the task alive until the wait returns.
        task->Cancel();
        task->GetFuture().waitForFinished();
    }
}

ProgressDialog* LocalCreationRun::Dialog() const
{
    return m_dialog.data();
}

bool LocalCreationRun::IsRunning() const
{
    const QList<QSharedPointer<Kvl::Services::ITask>> running =
        Kvl::Services::ApplicationService::GetInstance().GetTaskManager().GetRunningTasks();
    // Tasks are told apart by type, not compared with m_task, so a reconstruction that this object
    // did not start counts as well.
    return std::any_of(running.cbegin(), running.cend(), [](const QSharedPointer<Kvl::Services::ITask>& task) {
        return qobject_cast<LocalReconstructionTask*>(task.data()) != nullptr;
    });
}

bool LocalCreationRun::ConfirmClose()
{
    if (!IsRunning())
        return true;
    CreateMessage question;
    question.kind = EMessageKind::eQuestion;
    question.title = QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT);
    question.buttons = Kvl::UiToolkit::EDialogButtons_NoYes;
    QWidget* over = m_dialog ? static_cast<QWidget*>(m_dialog.data()) : QApplication::activeWindow();
    // An answer other than Yes keeps the program open and leaves the run untouched.
    if (ShowCreateMessage(over, question) != Kvl::UiToolkit::EDialogResult_Yes)
        return false;
    // The run may have ended while the question was open; its task cancels
    // only while it works.
    if (const QSharedPointer<LocalReconstructionTask> task = m_task.toStrongRef())
        task->Cancel();
    // The cancel is only requested here; the wait for the worker to stop is in the destructor.
    return true;
}

bool LocalCreationRun::CanStart(QString& error) const
{
    if (IsRunning()) {
        error = tr("A local reconstruction is running already; wait for it to end or cancel it.");
        return false;
    }
    // Validation works outside the task manager's reconstruction tasks, so IsRunning does not see
    // it and it needs this check of its own.
    if (LocalReconstruct::RunObjects() > 0) {
        error = tr("Photos are being validated on this workstation; create the model when that is done.");
        return false;
    }
    QString report;
    if (!LocalReconstruct::IsAvailable(false, &report)) {
        // The specific report wins; the general text stands in when there is none, so a refusal
        // does not reach the user without a reason.
        error = report.isEmpty() ? QString(Kvl::Resource::String::LOCALRECON_NOT_AVAILABLE_TEXT) : report;
        return false;
    }
    return true;
}

QSharedPointer<Kvl::Services::ITask> LocalCreationRun::Start(const CreationParameters& order, QString& error)
{
    // The state is checked again, since it may have changed after the page asked. Both refusals
    // come before the task and the dialog exist, so there is nothing to undo.
    if (!CanStart(error))
        return {};
    if (order.local.photos.isEmpty()) {
        error = QString(Kvl::Resource::String::LOCALRECON_NO_PHOTOS_TEXT);
        return {};
    }
    GpuContext::Instance().Initialize();
    const QSharedPointer<LocalReconstructionTask> run =
        CreationJobBuilder().NewLocalReconstruction(LocalProjectOf(order));
    m_task = run;
    QWidget* over = QApplication::activeWindow();
    m_dialog = new ProgressDialog(over);
    // Closing deletes the dialog, and m_dialog, a guarded pointer, then turns null by itself.
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without its close button the user could stop the run only with Escape.
    m_dialog->SetText(QString(Kvl::Resource::String::REPROJECT_GENERATING_TEXT));
    m_dialog->ShowCloseButton();
    m_dialog->UpdateProgress(0);
    // Connected before RunTask below, so that the first progress values are not missed.
    m_dialog->Follow(*run);
    // A guarded pointer rather than a shared one: the connection must not prolong the task's life,
    // and a late cancel finds null.
    const QPointer<LocalReconstructionTask> task(run.data());
    connect(m_dialog.data(), &ProgressDialog::CancelStitching, this, [task] {
        if (task)
            task->Cancel();
    });
    // The size must be settled before the centring below uses it: a 400 by 100 dialog over a
    // centre at (960, 540) goes to (760, 490).
    m_dialog->adjustSize();
    if (over != nullptr)
        m_dialog->move(over->mapToGlobal(over->rect().center())
                       - QPoint(m_dialog->width() / 2, m_dialog->height() / 2));
    m_dialog->show();
    (void)Kvl::Services::ApplicationService::GetInstance().GetTaskManager().RunTask(run);
    // Kept in the member because OnTaskFinished has to deregister this same object.
    m_closeVoter = std::make_shared<CloseVoter>(this);
    Kvl::Services::ApplicationService::GetInstance().addShutdownProtocolDelegate(m_closeVoter);
    return run;
}

// The dialog has gone with the task's future; a made model is the one end's
// to open.
void LocalCreationRun::OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task)
{
    // The signal comes for other tasks too; anything but this object's current run is ignored.
    const QSharedPointer<LocalReconstructionTask> run = m_task.toStrongRef();
    if (!run || task != run)
        return;
    // Cleared before the message and the signal below, so that a slot on Finished already finds no
    // run held here.
    m_task.clear();
    if (const std::shared_ptr<Kvl::Services::ShutdownProtocol> voter = std::move(m_closeVoter))
        Kvl::Services::ApplicationService::GetInstance().removeShutdownProtocolDelegate(voter);
    const QString package = run->Package();
    // An empty package without a reason passes silently: Finished still goes out, with an empty
    // path.
    if (package.isEmpty() && !run->FailureReason().isEmpty()) {
        CreateMessage message;
        message.kind = EMessageKind::eWarning;
        message.title = run->FailureReason();
        (void)ShowCreateMessage(QApplication::activeWindow(), message);
    }
    emit Finished(package);
}

} // namespace Kvl::AppCreate
