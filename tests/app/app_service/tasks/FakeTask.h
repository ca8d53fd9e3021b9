#pragma once

#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/TaskJob.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMatrix4x4>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <utility>

namespace Kvl::Tests {

// A scene that only has an id.
class IdScene : public Kvl::Data::ISceneData {
public:
    explicit IdScene(QString id) : id(std::move(id)) {}
    QString GetId() const override { return id; }
    QString GetName() const override { return {}; }
    void UpdateImagesDistance(const QMatrix4x4&) override {}

private:
    QString id;
};

// A task whose work is a function run on the pool; the work may use the
// protected setters through the task it is given.
class FakeTask : public Kvl::Services::ITask {
public:
    using Work = std::function<void(FakeTask& task, Kvl::Services::TaskJob& job)>;

    explicit FakeTask(Work work = {}, std::shared_ptr<Kvl::Data::ISceneData> scene = {})
        : work(std::move(work)), scene(std::move(scene)), job([this](Kvl::Services::TaskJob& running) {
              if (this->work)
                  this->work(*this, running);
          })
    {}
    ~FakeTask() override { job.CancelAndWait(-1); }

    QFuture<QVariant> GetFuture() const override { return job.Future(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return scene; }
    QFuture<QVariant> Run() override { return job.Start(); }

    using ITask::SetErrorCode;
    using ITask::SetErrorNumber;
    using ITask::SetFailed;
    using ITask::SetGroup;
    using ITask::SetProgressText;
    using ITask::SetProgressTextAndValue;
    using ITask::SetProgressValue;
    QFuture<QVariant> Start() { return Run(); }

private:
    Work work;
    std::shared_ptr<Kvl::Data::ISceneData> scene;
    mutable Kvl::Services::TaskJob job;
};

// Processes events until the condition holds or timeoutMs passed.
template<typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace Kvl::Tests
