#include "FakeTask.h"

#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>
#include <memory>

using Kvl::Services::ITask;
using Kvl::Services::SequentialTaskGroup;
using Kvl::Services::TaskJob;
using Kvl::Services::TaskManager;
using Kvl::Tests::FakeTask;
using Kvl::Tests::IdScene;
using Kvl::Tests::WaitFor;

namespace {

// Records "started:<name>" and "finished:<name>" as the manager announces them.
struct Journal {
    explicit Journal(TaskManager& manager)
    {
        QObject::connect(&manager, &TaskManager::TaskStarted,
                         [this](QSharedPointer<ITask> task) { entries << "started:" + task->objectName(); });
        QObject::connect(&manager, &TaskManager::TaskFinished,
                         [this](QSharedPointer<ITask> task) { entries << "finished:" + task->objectName(); });
    }
    QStringList entries;
};

QSharedPointer<FakeTask> NamedTask(const QString& name, FakeTask::Work work = {})
{
    auto task = QSharedPointer<FakeTask>::create(std::move(work));
    task->setObjectName(name);
    return task;
}

// How the first member of a group ends.
enum class End { Succeeds, Fails, IsCanceled, FailsWithResultZero };

FakeTask::Work Ending(End end)
{
    return [end](FakeTask& task, TaskJob& job) {
        switch (end) {
        case End::Succeeds: job.reportResult(QVariant(0)); break;
        case End::Fails:
            task.SetErrorCode(ITask::ETaskErrorCode_ContentNotFound);
            task.SetFailed();
            job.reportResult(QVariant(int(ITask::ETaskErrorCode_ContentNotFound)));
            break;
        case End::IsCanceled: job.cancel(); break;
        case End::FailsWithResultZero:
            task.SetFailed();
            job.reportResult(QVariant(0));
            break;
        }
    };
}

} // namespace

TEST(TaskManagerTest, AGroupRunsItsMembersInOrderAndStopsAtTheFirstFailure)
{
    struct Case {
        const char* name;
        End firstEnds;
        QStringList journal;
        int membersLeft;
    };
    const Case cases[] = {
        {"both succeed", End::Succeeds, {"started:upload", "finished:upload", "started:mesh", "finished:mesh"}, 0},
        {"upload fails", End::Fails, {"started:upload", "finished:upload"}, 1},
        {"upload cancelled", End::IsCanceled, {"started:upload", "finished:upload"}, 1},
        {"upload failed but reported 0", End::FailsWithResultZero, {"started:upload", "finished:upload"}, 1},
    };
    for (const Case& c : cases) {
        TaskManager manager;
        Journal journal(manager);
        auto group = QSharedPointer<SequentialTaskGroup>::create();
        group->AddTask(NamedTask("upload", Ending(c.firstEnds)));
        group->AddTask(NamedTask("mesh", Ending(End::Succeeds)));
        manager.RunTaskGroup(group);
        EXPECT_EQ(manager.GetRunningGroupCount(), 1) << c.name;
        ASSERT_TRUE(WaitFor([&] {
            return manager.GetRunningTaskCount() == 0 && journal.entries.size() == c.journal.size();
        })) << c.name;
        // Give a wrongly started next member the chance to show itself.
        QCoreApplication::processEvents();
        WaitFor([] { return false; }, 50);
        EXPECT_EQ(journal.entries, c.journal) << c.name;
        EXPECT_EQ(group->Count(), c.membersLeft) << c.name;
        EXPECT_EQ(manager.GetRunningGroupCount(), 0) << c.name;
    }
}

TEST(TaskManagerTest, NothingToRunGivesAnEmptyFutureAndNoSignal)
{
    TaskManager manager;
    Journal journal(manager);
    const QFuture<QVariant> futures[] = {manager.RunTask({}), manager.RunTaskGroup({}),
                                         manager.RunTaskGroup(QSharedPointer<SequentialTaskGroup>::create())};
    for (const QFuture<QVariant>& future : futures) {
        EXPECT_TRUE(future.isFinished());
        EXPECT_TRUE(future.isCanceled());
    }
    EXPECT_TRUE(journal.entries.isEmpty());
    EXPECT_EQ(manager.GetRunningGroupCount(), 0);
}

TEST(TaskManagerTest, ATaskIsFoundFromItsStartUntilItsFinishHasBeenAnnounced)
{
    TaskManager manager;
    auto scene = std::make_shared<IdScene>("model-7");
    auto task = QSharedPointer<FakeTask>::create(Ending(End::Succeeds), scene);
    bool foundAtStart = false;
    int countAtFinish = -1;
    bool foundAtFinish = false;
    QObject::connect(&manager, &TaskManager::TaskStarted,
                     [&](QSharedPointer<ITask>) { foundAtStart = manager.GetTaskBySceneId("model-7") == task; });
    QObject::connect(&manager, &TaskManager::TaskFinished, [&](QSharedPointer<ITask>) {
        countAtFinish = manager.GetRunningTaskCount();
        foundAtFinish = manager.GetTaskBySceneData(scene) == task;
    });
    manager.RunTask(task);
    EXPECT_TRUE(foundAtStart);
    EXPECT_TRUE(manager.GetTaskBySceneId("").isNull());
    EXPECT_TRUE(manager.GetTaskBySceneId("MODEL-7").isNull());
    EXPECT_TRUE(manager.GetTaskBySceneData(std::make_shared<IdScene>("model-7")).isNull());
    ASSERT_TRUE(WaitFor([&] { return countAtFinish >= 0; }));
    EXPECT_EQ(countAtFinish, 1);
    EXPECT_TRUE(foundAtFinish);
    EXPECT_EQ(manager.GetRunningTaskCount(), 0);
    EXPECT_TRUE(manager.GetTaskBySceneData(scene).isNull());
}

TEST(TaskManagerTest, SyncBracketsAnnounceTheirFirstOpeningAndLastClosing)
{
    struct Case {
        const char* calls; // b: begin, e: end
        int started;
        int finished;
    };
    const Case cases[] = {{"bbee", 1, 1}, {"e", 0, 0}, {"eb", 1, 0}, {"bebe", 2, 2}, {"beee", 1, 1}};
    for (const Case& c : cases) {
        TaskManager manager;
        QSignalSpy started(&manager, &TaskManager::SyncStatesStarted);
        QSignalSpy finished(&manager, &TaskManager::SyncStatesFinished);
        for (const char* call = c.calls; *call; ++call)
            *call == 'b' ? manager.BeginSyncStates() : manager.EndSyncStates();
        EXPECT_EQ(started.size(), c.started) << c.calls;
        EXPECT_EQ(finished.size(), c.finished) << c.calls;
    }
    TaskManager manager;
    QSignalSpy requested(&manager, &TaskManager::SyncStatesRequested);
    QSignalSpy canceled(&manager, &TaskManager::SyncStatesCanceled);
    manager.RequestSyncStates();
    manager.RequestSyncStates();
    manager.CancelSyncStates();
    EXPECT_EQ(requested.size(), 2);
    EXPECT_EQ(canceled.size(), 1);
}

TEST(TaskManagerTest, AGroupHandedOverFromAWorkerContinuesOnTheManagerThread)
{
    TaskManager manager;
    std::atomic<QThread*> finishedOn{nullptr};
    std::atomic<int> finishedCount{0};
    QObject::connect(&manager, &TaskManager::TaskFinished, [&](QSharedPointer<ITask>) {
        finishedOn = QThread::currentThread();
        ++finishedCount;
    });
    auto group = QSharedPointer<SequentialTaskGroup>::create();
    group->AddTask(NamedTask("first", Ending(End::Succeeds)));
    group->AddTask(NamedTask("second", Ending(End::Succeeds)));
    std::unique_ptr<QThread> worker(QThread::create([&manager, group] { manager.RunTaskGroup(group); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(WaitFor([&] { return finishedCount.load() == 2; }));
    EXPECT_EQ(finishedOn.load(), QThread::currentThread());
    EXPECT_EQ(group->Count(), 0);
}

TEST(TaskManagerTest, DestructionCancelsRunningTasksAndWaitsForThem)
{
    std::atomic<bool> ended{false};
    std::atomic<bool> started{false};
    QWeakPointer<ITask> weak;
    {
        TaskManager manager;
        auto task = NamedTask("long", [&](FakeTask&, TaskJob& job) {
            started = true;
            while (!job.isCanceled())
                QThread::msleep(1);
            ended = true;
        });
        weak = task;
        manager.RunTask(task);
        task.reset();
        ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(weak.isNull());
}

TEST(SequentialTaskGroupTest, KeepsItsMembersInOrderUnderItsOwnId)
{
    auto group = QSharedPointer<SequentialTaskGroup>::create();
    auto other = QSharedPointer<SequentialTaskGroup>::create();
    EXPECT_NE(group->Id(), other->Id());
    EXPECT_EQ(group->Id().size(), 38);
    EXPECT_TRUE(group->Id().startsWith('{'));
    group->AddTask({});
    EXPECT_EQ(group->Count(), 0);
    auto first = NamedTask("a");
    auto second = NamedTask("b");
    group->AddTask(first);
    group->AddTask(second);
    group->AddTask(first);
    EXPECT_EQ(group->Count(), 3);
    EXPECT_EQ(second->GetGroup().toStrongRef(), group);
}
