#include "CreateViewController.h"

#include "AState.h"
#include "CreateProjectPanel.h"
#include "CreateView.h"
#include "MainState.h"

#include <app_create/jobs/CreateMeshCommand.h>
#include <app_create/jobs/CreateModelFlyout.h>
#include <app_create/jobs/CreationJobBuilder.h>
#include <app_create/local/ValidatePhotosCommand.h>
#include <app_create/photos/AddPhotosCommand.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
#include <common_res/String.h>
#include <ui_base/EShowControl.h>
#include <ui_base/command/CommandGroup.h>

#include <QFileInfo>
#include <QSignalTransition>

namespace Kvl::AppCreate {

namespace {

constexpr int kAddPhotosRank = 2;
constexpr int kValidatePhotosRank = 3;

} // namespace

CreateViewController::CreateViewController() : CmdsViewController(new CreateView()) {}

CreateViewController::~CreateViewController()
{
    if (m_restoreWatcher.isRunning()) {
        m_restoreWatcher.cancel();
        m_restoreWatcher.waitForFinished();
    }
    m_stateMachine.stop();
}

CreateView* CreateViewController::GetCreateView() const
{
    return qobject_cast<CreateView*>(getView());
}

bool CreateViewController::InitializeWorkflow()
{
    StartStateMachine();
    m_supportedFileFormats = QStringList{Kvl::Resource::String::FILE_EXTENSION_JPG};
    m_supportedFileLoaders = QStringList{Kvl::Resource::String::FILE_LOADER_JPG};
    return true;
}

// The machine's one state re-enters itself on its own finished() and on a
// restart, so that its exit and entry run again.
void CreateViewController::StartStateMachine()
{
    if (m_stateMachine.isRunning() || !m_stateMachine.configuration().isEmpty())
        return;
    auto* state = new MainState(this);
    m_currentState = state;
    m_stateMachine.addState(state);
    state->addTransition(state, SIGNAL(finished()), state);
    state->addTransition(this, SIGNAL(RestartStateMachine()), state);
    m_stateMachine.setInitialState(state);
    if (CreateView* view = GetCreateView())
        view->SetContent(new CreateProjectPanel(state, view));
    m_stateMachine.start();
}

void CreateViewController::CancelProject()
{
    if (CreateView* view = GetCreateView())
        view->CancelProject();
}

void CreateViewController::DoRestartStateMachine()
{
    emit RestartStateMachine();
}

QSharedPointer<Kvl::Services::MeshCreationTask>
CreateViewController::CreateMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene, QString& error)
{
    if (!scene || scene->GetCreationParams().isNull()) {
        error = tr("The project carries no creation parameters.");
        return {};
    }
    if (dynamic_cast<Kvl::Data::IUploadFileList*>(scene.get()) == nullptr) {
        error = tr("The project holds no photos.");
        return {};
    }
    // The job's record is kept under the project's id.
    if (scene->GetTaskIndependentId().isEmpty()) {
        error = tr("The project holds no photos to upload.");
        return {};
    }
    return CreationJobs().NewMeshTask(scene, error);
}

const QStringList& CreateViewController::GetSupportedFileFormats() const
{
    return m_supportedFileFormats;
}

const QStringList& CreateViewController::GetSupportedFileLoaders() const
{
    return m_supportedFileLoaders;
}

bool CreateViewController::IsSupportedFile(const QString& path) const
{
    return GetSupportedFileFormats().contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

AState* CreateViewController::GetCurrentState() const
{
    return m_currentState;
}

void CreateViewController::SetCurrentState(AState* state)
{
    m_currentState = state;
}

void CreateViewController::SetValidationRunning(bool running)
{
    m_validationRunning = running;
}

bool CreateViewController::IsValidationRunning() const
{
    return m_validationRunning;
}

void CreateViewController::Close()
{
    (void)dismissViewController();
}

CreationJobBuilder& CreateViewController::CreationJobs() const
{
    if (!m_jobs)
        m_jobs = std::make_shared<CreationJobBuilder>();
    return *m_jobs;
}

CreateModelFlyout* CreateViewController::GetModelFlyout()
{
    if (!m_modelFlyout) {
        auto* state = qobject_cast<MainState*>(GetCurrentState());
        if (state == nullptr)
            return nullptr;
        m_modelFlyout = NewModelFlyout(state, getView());
    }
    return m_modelFlyout;
}

void CreateViewController::SetModelFlyout(CreateModelFlyout* flyout)
{
    if (flyout == m_modelFlyout)
        return;
    delete m_modelFlyout.data();
    m_modelFlyout = flyout;
    if (flyout != nullptr && flyout->parentWidget() != getView())
        flyout->setParent(getView(), flyout->windowFlags());
}

void CreateViewController::SetCreationJobs(std::shared_ptr<CreationJobBuilder> jobs)
{
    m_jobs = std::move(jobs);
}

void CreateViewController::viewDidLoad()
{
    if (isLoaded())
        return;
    // Validation stitches the chosen local photos on this workstation, on the
    // cloud's page too: it tells before an upload which photos would be wasted.
    if (Kvl::UiBase::CommandGroup* group = ActionPanelGroup()) {
        group->addCommand(new AddPhotosCommand(this), kAddPhotosRank);
        group->addCommand(new ValidatePhotosCommand(this), kValidatePhotosRank);
    }
    CmdsViewController::viewDidLoad();
    (void)addCommand(new CreateMeshCommand(this));
    if (Kvl::UiBase::CommandGroup* group = ActionPanelGroup())
        (void)addCommand(group);
    QString error;
    if (Kvl::Services::ITaskManager* manager = CreationJobs().TaskManager(error)) {
        connect(manager, &Kvl::Services::ITaskManager::TaskFinished, this, &CreateViewController::OnTaskFinished);
        connect(manager, &Kvl::Services::ITaskManager::SyncStatesRequested, this,
                &CreateViewController::OnRestoreState);
        connect(manager, &Kvl::Services::ITaskManager::SyncStatesCanceled, this,
                &CreateViewController::OnCancelRestoreState);
    }
    connect(&m_restoreWatcher, &QFutureWatcher<void>::started, this,
            &CreateViewController::OnRestoreStateWorkerStarted);
    connect(&m_restoreWatcher, &QFutureWatcher<void>::finished, this,
            &CreateViewController::OnRestoreStateWorkerFinished);
    Kvl::Services::ApplicationService::GetInstance().SetControlsVisible(false, Kvl::UiBase::eShowControlAll);
}

// A page closed after its work was handed over cancels nothing: its job runs on.
bool CreateViewController::viewWillClose()
{
    if (!canShutdown())
        return false;
    AState* state = GetCurrentState();
    if (state == nullptr || !state->IsCompleted())
        CancelProject();
    Kvl::Services::ApplicationService::GetInstance().SetControlsVisible(true, Kvl::UiBase::eShowControlAll);
    return CmdsViewController::viewWillClose();
}

bool CreateViewController::canShutdown()
{
    AState* state = GetCurrentState();
    return state == nullptr || state->CanLeave();
}

bool CreateViewController::mouseDragEnter(QDragEnterEvent*)
{
    return false;
}

bool CreateViewController::mouseDrop(QDropEvent*)
{
    return true;
}

void CreateViewController::OnTaskFinished(QSharedPointer<Kvl::Services::ITask>) {}

void CreateViewController::OnRestoreState() {}

void CreateViewController::OnCancelRestoreState()
{
    if (m_restoreWatcher.isRunning())
        m_restoreWatcher.cancel();
}

void CreateViewController::OnRestoreStateWorkerStarted()
{
    QString error;
    if (Kvl::Services::ITaskManager* manager = CreationJobs().TaskManager(error))
        manager->BeginSyncStates();
}

void CreateViewController::OnRestoreStateWorkerFinished()
{
    QString error;
    if (Kvl::Services::ITaskManager* manager = CreationJobs().TaskManager(error))
        manager->EndSyncStates();
}

} // namespace Kvl::AppCreate
