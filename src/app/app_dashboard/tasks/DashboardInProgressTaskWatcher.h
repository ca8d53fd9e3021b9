#pragma once

#include <kvl_app_dashboard_export.h>

#include <QFutureWatcher>
#include <QObject>
#include <QVariant>

#include <memory>

class QWidget;

namespace Kvl::Data {
class ISceneData;
}

namespace Kvl::AppDashboard {

// Follows the future of one running task of a cloud project and turns what
// it reports into a progress value, a progress text and one Stopped signal
// that says whether the work was cancelled.
class KVL_APP_DASHBOARD_EXPORT DashboardInProgressTaskWatcher : public QObject {
    Q_OBJECT

public:
    enum EStatus : int { EStatus_None = 0, EStatus_Canceled = 1, EStatus_Completed = 2, EStatus_Failed = 3 };

    // dialogParent: the parent of the questions a subclass asks (not owned).
    DashboardInProgressTaskWatcher(QWidget* dialogParent, std::shared_ptr<Kvl::Data::ISceneData> scene);
    ~DashboardInProgressTaskWatcher() override;

    // The first call connects the future watcher; later calls do nothing and answer false.
    virtual bool Start();
    // Cancels the work: status canceled, Stopped with true.
    virtual void Stop();
    virtual int Status() const;
    // Progress back to 0; running work is cancelled.
    virtual void Reset();
    // 0 to 100.
    virtual int ProgressValue() const;
    std::shared_ptr<Kvl::Data::ISceneData> SceneData() const;

signals:
    void Stopped(Kvl::AppDashboard::DashboardInProgressTaskWatcher* watcher, bool canceled);
    void ProgressValueChanged();
    void ProgressTextChanged(const QString& text);

protected slots:
    virtual void OnProgressUpdateCompleted();
    virtual void OnProgressValueChanged(int value);
    virtual void OnProgressTextChanged(const QString& text);
    virtual void OnProgressCanceled();

protected:
    virtual void ConnectWatcher();
    virtual void SetStatus(int status);
    bool IsStarted() const { return started; }

    QFutureWatcher<QVariant> futureWatcher;
    std::shared_ptr<Kvl::Data::ISceneData> scene;
    QWidget* dialogParent = nullptr;
    int progress = 0;

private:
    int status = EStatus_None;
    bool started = false;
    QList<QMetaObject::Connection> connections;
};

} // namespace Kvl::AppDashboard
