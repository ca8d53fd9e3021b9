/*
 * Gives tests cloud job steps whose progress, pausing and end are set by direct calls, so code
 * that watches tasks can run without a server. Each step holds a QFutureInterface that is started
 * in its constructor; Report and Finish act on that one state, and the futures handed out by
 * GetFuture share it. The manager beside them keeps a plain list: RunTask appends a task and
 * returns its future, and both lookups search the list from the front. A task the test puts in the
 * list directly is found just the same, and it stays there until the test takes it out.
 */
#pragma once

#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/UploadTask.h>

#include <QFutureInterface>
#include <QList>
#include <QSharedPointer>

#include <memory>

namespace Kvl::AppDashboard::Testing {

// A cloud job step the test drives by hand: its future starts when the
// manager runs it and ends when the test says so.
template<typename Base>
class DrivenTask : public Base {
public:
    // The future already counts as running once the task is built, so a watcher may attach before
    // the task is handed to a manager.
    explicit DrivenTask(std::shared_ptr<Kvl::Data::ISceneData> scene) : m_scene(std::move(scene))
    {
        m_future.reportStarted();
    }
    ~DrivenTask() override
    {
        // Ends the future of a task the test dropped midway, as whoever waits on a copy of it
        // would otherwise wait for ever. The check keeps a task that Finish or Fail already ended
        // from being reported twice.
        if (!m_future.isFinished())
            m_future.reportFinished();
    }
    // QFutureInterface::future() is not const while this getter must be, hence the cast. The
    // future returned shares its state with m_future, so a cancel made through it shows in
    // IsCanceled.
    QFuture<QVariant> GetFuture() const override { return const_cast<QFutureInterface<QVariant>&>(m_future).future(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return m_scene; }
    bool IsPaused() const override { return m_paused; }
    void Pause() override { m_paused = true; }
    void Resume() override
    {
        m_paused = false;
        ++resumes;
    }

    void Report(int value)
    {
        // Progress goes to two places, the task's own value and the future, because a listener may
        // follow either. The explicit this is needed as the base is a template parameter, whose
        // members are not looked up by bare name.
        this->SetProgressValue(value);
        m_future.setProgressValue(value);
    }
    void Finish() { m_future.reportFinished(); }
    void Fail()
    {
        // Marked as failed before the future ends, so a listener woken by the end already sees the
        // failure.
        this->SetFailed();
        m_future.reportFinished();
    }
    bool IsCanceled() const { return m_future.isCanceled(); }
    // Counts the calls of Resume, also those made while the task was not paused.
    int resumes = 0;

protected:
    // Does no work and changes no state: the caller gets the same future as from GetFuture.
    QFuture<QVariant> Run() override { return GetFuture(); }

    std::shared_ptr<Kvl::Data::ISceneData> m_scene;
    QFutureInterface<QVariant> m_future;
    bool m_paused = false;
};

class DrivenMeshTask : public DrivenTask<Kvl::Services::MeshCreationTask> {
public:
    using DrivenTask::DrivenTask;
    void SetSceneData(std::shared_ptr<Kvl::Data::ISceneData> scene) override { m_scene = std::move(scene); }
};

// Answers which task runs for a scene from a list the test keeps.
class ListedTaskManager : public Kvl::Services::ITaskManager {
public:
    bool Initialize() override { return true; }
    // A group is neither run nor recorded; a test that needs its steps listed has to add them to
    // tasks.
    QFuture<QVariant> RunTaskGroup(QSharedPointer<Kvl::Services::SequentialTaskGroup>) override { return {}; }
    QFuture<QVariant> RunTask(QSharedPointer<Kvl::Services::ITask> task) override
    {
        // The task is only listed. Its Run is not called and no start is signalled here.
        tasks << task;
        return task->GetFuture();
    }
    // Finished tasks count too, since ending a task does not take it off the list.
    int GetRunningTaskCount() override { return tasks.size(); }
    QList<QSharedPointer<Kvl::Services::ITask>> GetRunningTasks() override { return tasks; }
    QSharedPointer<Kvl::Services::ITask> GetTaskBySceneData(std::shared_ptr<Kvl::Data::ISceneData> scene) override
    {
        for (const auto& task : tasks) {
            // Compares the pointers, not the ids: two scene objects with the same id are different
            // here. A null scene matches the first task that has none.
            if (task->GetSceneData() == scene)
                return task;
        }
        return {};
    }
    QSharedPointer<Kvl::Services::ITask> GetTaskBySceneId(const QString& id) override
    {
        for (const auto& task : tasks) {
            // Tasks without a scene are passed over, so they may stay in the list while ids are
            // looked up.
            if (task->GetSceneData() && task->GetSceneData()->GetId() == id)
                return task;
        }
        return {};
    }
    void RequestSyncStates() override {}
    void CancelSyncStates() override {}
    void BeginSyncStates() override {}
    void EndSyncStates() override {}

    QList<QSharedPointer<Kvl::Services::ITask>> tasks;
};

} // namespace Kvl::AppDashboard::Testing

namespace Kvl::AppDashboard::Testing {

// An upload step the test drives: a real UploadTask to the list, whose
// transfers never start.
class DrivenUploadTask : public Kvl::Services::UploadTask {
public:
    // The scene is kept here and answered by the GetSceneData override; the base does not get it.
    explicit DrivenUploadTask(std::shared_ptr<Kvl::Data::ISceneData> scene)
        : Kvl::Services::UploadTask(nullptr), m_scene(std::move(scene))
    {
        m_future.reportStarted();
    }
    ~DrivenUploadTask() override
    {
        // As in DrivenTask, an upload dropped midway still ends for those who hold its future.
        if (!m_future.isFinished())
            m_future.reportFinished();
    }
    QFuture<QVariant> GetFuture() const override { return const_cast<QFutureInterface<QVariant>&>(m_future).future(); }
    const std::shared_ptr<Kvl::Data::ISceneData> GetSceneData() const override { return m_scene; }
    bool IsPaused() const override { return m_paused; }
    void Pause() override { m_paused = true; }
    void Resume() override
    {
        m_paused = false;
        ++resumes;
    }
    void Report(int value)
    {
        SetProgressValue(value);
        m_future.setProgressValue(value);
    }
    // Emits the signal directly: nothing is read or sent, so the path need not exist, and the
    // progress does not move unless Report is called too.
    void Upload(const QString& path) { emit FileUploaded(path); }
    void Finish() { m_future.reportFinished(); }
    bool IsCanceled() const { return m_future.isCanceled(); }
    int resumes = 0;

protected:
    QFuture<QVariant> Run() override { return GetFuture(); }

private:
    std::shared_ptr<Kvl::Data::ISceneData> m_scene;
    QFutureInterface<QVariant> m_future;
    bool m_paused = false;
};

} // namespace Kvl::AppDashboard::Testing
