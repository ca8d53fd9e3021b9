#include "DashboardInProgressTaskWatcher.h"

#include <app_service/service/scenedata/ISceneData.h>

namespace Kvl::AppDashboard {

DashboardInProgressTaskWatcher::DashboardInProgressTaskWatcher(QWidget* dialogParent,
                                                               std::shared_ptr<Kvl::Data::ISceneData> scene)
    : scene(std::move(scene)), dialogParent(dialogParent)
{}

DashboardInProgressTaskWatcher::~DashboardInProgressTaskWatcher()
{
    for (const QMetaObject::Connection& connection : qAsConst(connections))
        disconnect(connection);
}

bool DashboardInProgressTaskWatcher::Start()
{
    if (started)
        return false;
    started = true;
    ConnectWatcher();
    return true;
}

void DashboardInProgressTaskWatcher::Stop()
{
    futureWatcher.cancel();
    SetStatus(EStatus_Canceled);
    emit Stopped(this, true);
}

int DashboardInProgressTaskWatcher::Status() const
{
    return status;
}

void DashboardInProgressTaskWatcher::SetStatus(int value)
{
    status = value;
}

void DashboardInProgressTaskWatcher::Reset()
{
    progress = 0;
    if (futureWatcher.isRunning())
        futureWatcher.cancel();
}

int DashboardInProgressTaskWatcher::ProgressValue() const
{
    return progress;
}

std::shared_ptr<Kvl::Data::ISceneData> DashboardInProgressTaskWatcher::SceneData() const
{
    return scene;
}

void DashboardInProgressTaskWatcher::ConnectWatcher()
{
    for (const QMetaObject::Connection& connection : qAsConst(connections))
        disconnect(connection);
    connections = {connect(&futureWatcher, &QFutureWatcher<QVariant>::finished, this,
                           &DashboardInProgressTaskWatcher::OnProgressUpdateCompleted),
                   connect(&futureWatcher, &QFutureWatcher<QVariant>::canceled, this,
                           &DashboardInProgressTaskWatcher::OnProgressCanceled),
                   connect(&futureWatcher, &QFutureWatcher<QVariant>::progressValueChanged, this,
                           &DashboardInProgressTaskWatcher::OnProgressValueChanged, Qt::QueuedConnection),
                   connect(&futureWatcher, &QFutureWatcher<QVariant>::progressTextChanged, this,
                           &DashboardInProgressTaskWatcher::OnProgressTextChanged, Qt::QueuedConnection)};
}

void DashboardInProgressTaskWatcher::OnProgressUpdateCompleted()
{
    // A cancelled future also finishes: its end was reported as the cancel.
    if (futureWatcher.isCanceled() || status == EStatus_Canceled)
        return;
    SetStatus(EStatus_Completed);
    emit Stopped(this, false);
}

void DashboardInProgressTaskWatcher::OnProgressValueChanged(int value)
{
    if (value == progress)
        return;
    progress = qMin(value, 100);
    emit ProgressValueChanged();
}

void DashboardInProgressTaskWatcher::OnProgressTextChanged(const QString& text)
{
    emit ProgressTextChanged(text);
}

void DashboardInProgressTaskWatcher::OnProgressCanceled()
{
    // Stop reported it already.
    if (status == EStatus_Canceled)
        return;
    SetStatus(EStatus_Canceled);
    emit Stopped(this, true);
}

} // namespace Kvl::AppDashboard
