#pragma once

#include "LocalCreation.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QWeakPointer>

#include <memory>

namespace Kvl::Services {
class ITask;
class ShutdownProtocol;
} // namespace Kvl::Services

namespace Kvl::AppCreate {

class LocalReconstructionTask;
class ProgressDialog;

// Local creation as the program does it: the run is a task of the
// application's task manager, with the progress dialog over the application
// window following it; the dialog's cancel stops it. The task's end, as the
// task manager announces it, is the run's end: a failure is shown here with
// its reason, a model opens at the one end of the mesh jobs
// (MeshJobEndObserver). One run at a time. While a run works, closing the
// program first asks whether to cancel it, as for cloud work.
class KVL_APP_CREATE_EXPORT LocalCreationRun : public QObject, public ILocalCreation {
    Q_OBJECT

public:
    LocalCreationRun();
    ~LocalCreationRun() override;

    QSharedPointer<Kvl::Services::ITask> Start(const CreationParameters& order, QString& error) override;
    // No local run and no validation going on, and the engine's programs of
    // both runs here.
    bool CanStart(QString& error) const override;
    // Asked of the task manager: whether it runs a local reconstruction.
    bool IsRunning() const override;
    // The running run's progress dialog; null between runs.
    ProgressDialog* Dialog() const;
    // The program is about to close: true while no run works; otherwise asks
    // "Cancel mesh creation?" and, on Yes, cancels the run and answers true.
    bool ConfirmClose();

signals:
    // The run's end: the package's path, empty after a failure or a cancel.
    void Finished(const QString& package);

private slots:
    void OnTaskFinished(QSharedPointer<Kvl::Services::ITask> task);

private:
    // The run this object started; the task manager owns it.
    QWeakPointer<LocalReconstructionTask> m_task;
    QPointer<ProgressDialog> m_dialog;
    // The main window's shutdown voter while a run works; it holds only a
    // guarded pointer back, the window only a weak one to it.
    std::shared_ptr<Kvl::Services::ShutdownProtocol> m_closeVoter;
};

} // namespace Kvl::AppCreate
