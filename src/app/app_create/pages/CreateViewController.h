#pragma once

#include <kvl_app_create_export.h>

#include <ui_base/view/CmdsViewController.h>

#include <QFutureWatcher>
#include <QPointer>
#include <QSharedPointer>
#include <QStateMachine>
#include <QStringList>

#include <memory>

namespace Kvl::Data {
class ISceneData;
}
namespace Kvl::Services {
class ITask;
class MeshCreationTask;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

class AState;
class CreateModelFlyout;
class CreateView;
class MainState;
class CreationJobBuilder;

// The creation page: hosts the workflow's state machine (its one state is the
// main workflow state), the page's commands and the file types it accepts.
// The cloud and local variants fix where the model is made.
class KVL_APP_CREATE_EXPORT CreateViewController : public Kvl::UiBase::CmdsViewController {
    Q_OBJECT

public:
    CreateViewController();
    ~CreateViewController() override;

    CreateViewController(const CreateViewController&) = delete;
    CreateViewController& operator=(const CreateViewController&) = delete;

    CreateView* GetCreateView() const;

    // Starts the state machine and sets the accepted formats and loaders.
    bool InitializeWorkflow();

    virtual void CancelProject();
    virtual void DoRestartStateMachine();
    // The mesh task of a scene of photos to upload that carries creation
    // parameters, from the page's job builder; null otherwise, with the reason.
    virtual QSharedPointer<Kvl::Services::MeshCreationTask> CreateMeshTask(std::shared_ptr<Kvl::Data::ISceneData> scene,
                                                                           QString& error);
    virtual const QStringList& GetSupportedFileFormats() const;
    virtual const QStringList& GetSupportedFileLoaders() const;
    // The suffix, ignoring case, is one of the formats.
    virtual bool IsSupportedFile(const QString& path) const;
    virtual AState* GetCurrentState() const;
    void SetCurrentState(AState* state);
    virtual void SetValidationRunning(bool running);
    virtual bool IsValidationRunning() const;
    // Dismisses the page (its host, inside an action panel).
    virtual void Close();

    virtual bool IsLocal() const = 0;
    // The flyout that asks the model's name and options; made on first use
    // over the page and kept, so the choices carry over to the next model.
    // Null while there is no main state.
    CreateModelFlyout* GetModelFlyout();
    // Makes the flyout the page's (the view owns it); the one it had goes.
    void SetModelFlyout(CreateModelFlyout* flyout);
    // Where this page's jobs are built, and the task manager they run on;
    // the program's own services by default.
    CreationJobBuilder& CreationJobs() const;
    void SetCreationJobs(std::shared_ptr<CreationJobBuilder> jobs);

    void viewDidLoad() override;
    bool viewWillClose() override;
    bool canShutdown() override;
    bool mouseDragEnter(QDragEnterEvent* event) override;
    bool mouseDrop(QDropEvent* event) override;

signals:
    void RestartStateMachine();

public slots:
    void OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task);
    // The task manager's sync of interrupted jobs: the dashboard restores
    // them, so the page starts no restore of its own.
    void OnRestoreState();
    void OnCancelRestoreState();
    // A restore worker of the page counts as one sync in progress.
    void OnRestoreStateWorkerStarted();
    void OnRestoreStateWorkerFinished();

protected:
    virtual CreateModelFlyout* NewModelFlyout(MainState* state, QWidget* parent) = 0;

private:
    void StartStateMachine();

    QStateMachine m_stateMachine;
    AState* m_currentState = nullptr;
    QStringList m_supportedFileFormats;
    QStringList m_supportedFileLoaders;
    bool m_validationRunning = false;
    mutable std::shared_ptr<CreationJobBuilder> m_jobs;
    QPointer<CreateModelFlyout> m_modelFlyout;
    QFutureWatcher<void> m_restoreWatcher;
};

} // namespace Kvl::AppCreate
