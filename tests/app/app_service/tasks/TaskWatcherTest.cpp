#include "FakeTask.h"

#include <app_service/service/tasks/TaskWatcher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>

#include <atomic>

using Kvl::Services::ITask;
using Kvl::Services::TaskJob;
using Kvl::Services::TaskWatcher;
using Kvl::Tests::FakeTask;
using Kvl::Tests::WaitFor;

TEST(TaskWatcherTest, WithoutTaskAnswersEmptyAtOnce)
{
    TaskWatcher watcher;
    EXPECT_TRUE(watcher.IsFinished());
    EXPECT_EQ(watcher.ProgressValue(), 0);
    EXPECT_EQ(watcher.ErrorCode(), ITask::ETaskErrorCode_NoError);
    EXPECT_TRUE(watcher.ProgressText().isEmpty());
    EXPECT_FALSE(watcher.ResultAt(0).isValid());
}

TEST(TaskWatcherTest, RelaysChangesAndResults)
{
    auto task = QSharedPointer<FakeTask>::create([](FakeTask& t, TaskJob& job) {
        t.SetProgressTextAndValue("Half", 50);
        job.reportResult(QVariant(0));
    });
    TaskWatcher watcher;
    QSignalSpy texts(&watcher, &TaskWatcher::ProgressTextChanged);
    QSignalSpy values(&watcher, &TaskWatcher::ProgressValueChanged);
    QSignalSpy results(&watcher, &TaskWatcher::ResultReadyAt);
    watcher.Watch(task);
    task->Start();
    EXPECT_EQ(watcher.ResultAt(0), QVariant(0));
    ASSERT_TRUE(WaitFor([&] { return results.size() == 1 && values.size() == 1 && watcher.IsFinished(); }));
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(watcher.ProgressText(), "Half");
    EXPECT_EQ(watcher.ProgressValue(), 50);
    // The future ended without a second result: nothing to wait for.
    EXPECT_FALSE(watcher.ResultAt(1).isValid());
}

TEST(TaskWatcherTest, FollowsOnlyTheLatestTaskAndNeverDoublesRelays)
{
    auto first = QSharedPointer<FakeTask>::create();
    auto second = QSharedPointer<FakeTask>::create();
    TaskWatcher watcher;
    QSignalSpy values(&watcher, &TaskWatcher::ProgressValueChanged);
    watcher.Watch(first);
    watcher.Watch(first);
    first->SetProgressValue(1);
    EXPECT_EQ(values.size(), 1);
    watcher.Watch(second);
    first->SetProgressValue(2);
    second->SetProgressValue(3);
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values.last().at(0).toInt(), 3);
}

TEST(TaskWatcherTest, AGoneTaskAnswersEmpty)
{
    TaskWatcher watcher;
    {
        auto task = QSharedPointer<FakeTask>::create();
        task->SetProgressTextAndValue("Busy", 30);
        task->SetErrorCode(ITask::ETaskErrorCode_ConnectionLost);
        watcher.Watch(task);
        EXPECT_EQ(watcher.ProgressValue(), 30);
    }
    EXPECT_EQ(watcher.ProgressValue(), 0);
    EXPECT_TRUE(watcher.ProgressText().isEmpty());
    EXPECT_EQ(watcher.ErrorCode(), ITask::ETaskErrorCode_NoError);
    EXPECT_FALSE(watcher.ResultAt(0).isValid());
}

TEST(TaskWatcherTest, AWatcherOnAnotherThreadHearsChangesThere)
{
    QThread watcherThread;
    watcherThread.start();
    auto* watcher = new TaskWatcher;
    watcher->moveToThread(&watcherThread);
    std::atomic<int> heard{0};
    std::atomic<QThread*> heardOn{nullptr};
    QObject::connect(watcher, &TaskWatcher::ProgressValueChanged, watcher, [&](int value) {
        heardOn = QThread::currentThread();
        heard = value;
    });
    auto task = QSharedPointer<FakeTask>::create([](FakeTask& t, TaskJob&) { t.SetProgressValue(77); });
    QMetaObject::invokeMethod(
        watcher, [watcher, task] { watcher->Watch(task); }, Qt::BlockingQueuedConnection);
    task->Start();
    ASSERT_TRUE(WaitFor([&] { return heard.load() == 77; }));
    EXPECT_EQ(heardOn.load(), &watcherThread);
    QMetaObject::invokeMethod(
        watcher, [watcher] { delete watcher; }, Qt::BlockingQueuedConnection);
    watcherThread.quit();
    watcherThread.wait();
}
