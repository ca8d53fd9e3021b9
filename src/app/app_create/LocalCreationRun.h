#pragma once

#include "LocalCreation.h"
#include "LocalReconstructProject.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <memory>

namespace Kvl::AppCreate {

class LocalReconstruct;
class ProgressDialog;

// Local creation as the program does it: the engine's programs run on the
// thread pool with the progress dialog over the application window, the
// dialog's cancel stops them, and the finished package opens in the editor
// (and so enters the recent files); a failure is shown with its reason. One
// run at a time.
class KVL_APP_CREATE_EXPORT LocalCreationRun : public QObject, public ILocalCreation {
    Q_OBJECT

public:
    LocalCreationRun();
    ~LocalCreationRun() override;

    bool Start(const LocalCreationRequest& request, QString& error) override;
    // No run of this object and no validation going on, and the engine's
    // programs of both runs here.
    bool CanStart(QString& error) const override;
    bool IsRunning() const override;
    // The running run's progress dialog; null between runs.
    ProgressDialog* Dialog() const;
    // The engine run a request stands for.
    static LocalReconstructProject ProjectOf(const LocalCreationRequest& request);

signals:
    // The run's end: the package's path, empty after a failure or a cancel.
    void Finished(const QString& package);

private slots:
    void OnRunFinished();

private:
    std::unique_ptr<LocalReconstruct> m_run;
    QPointer<ProgressDialog> m_dialog;
    QFutureWatcher<bool> m_watcher;
    std::function<void(const QString& package)> m_finished;
};

} // namespace Kvl::AppCreate
