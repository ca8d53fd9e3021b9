// The task watchers over tasks of the test: progress, the one Stopped signal
// of an end or a cancel, and a watcher that follows a job from its upload to
// its mesh task.
#include "FakeTask.h"

#include <app_dashboard/tasks/DashboardInProgressTaskWatcher.h>
#include <app_dashboard/tasks/DashboardMeshCreationTaskWatcher.h>

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace Kvl::AppDashboard {
namespace {

using Kvl::Tests::FakeTask;
using Kvl::Tests::WaitFor;

// A watcher of a task's future, as the downloader is one.
class FutureWatcher : public DashboardInProgressTaskWatcher {
public:
    FutureWatcher() : DashboardInProgressTaskWatcher(nullptr, {}) {}
    // Call this after Start() and after the spy is attached: QFutureWatcher's signals have to be
    // connected before setFuture(), or the end of a quick task could go by unnoticed.
    void Watch(const QFuture<QVariant>& future) { futureWatcher.setFuture(future); }
};

TEST(TaskWatcherTest, ProgressIsReportedOnceAPerValueAndCappedAt100)
{
    FutureWatcher watcher;
    QSignalSpy changed(&watcher, &DashboardInProgressTaskWatcher::ProgressValueChanged);
    // The slot is invoked by name through the meta-object. Watcher and test share a thread, so the
    // call is direct and the counts can be read without running the event loop.
    QMetaObject::invokeMethod(&watcher, "OnProgressValueChanged", Q_ARG(int, 40));
    QMetaObject::invokeMethod(&watcher, "OnProgressValueChanged", Q_ARG(int, 40));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(watcher.ProgressValue(), 40);
    // 150 is stored as 100, which differs from the 40 before it, so this makes the second signal.
    QMetaObject::invokeMethod(&watcher, "OnProgressValueChanged", Q_ARG(int, 150));
    EXPECT_EQ(watcher.ProgressValue(), 100);
    EXPECT_EQ(changed.count(), 2);
}

TEST(TaskWatcherTest, AFinishedTaskStopsTheWatcherOnceAsCompleted)
{
    FakeTask task([](FakeTask& self, Kvl::Services::TaskJob&) { self.SetProgressValue(60); });
    FutureWatcher watcher;
    EXPECT_TRUE(watcher.Start());
    EXPECT_FALSE(watcher.Start()) << "a second start connects nothing more";
    QSignalSpy stopped(&watcher, &DashboardInProgressTaskWatcher::Stopped);
    watcher.Watch(task.Start());
    ASSERT_TRUE(WaitFor([&] { return stopped.count() > 0; }));
    // One more round of events gives a repeated Stopped, if one is queued, the chance to arrive
    // before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(stopped.count(), 1);
    EXPECT_FALSE(stopped.first().at(1).toBool());
    EXPECT_EQ(watcher.Status(), DashboardInProgressTaskWatcher::EStatus_Completed);
}

TEST(TaskWatcherTest, AStoppedWatcherReportsOneCancel)
{
    // The job ends only when it is canceled, so the future can finish only because of Stop().
    FakeTask task([](FakeTask&, Kvl::Services::TaskJob& job) {
        while (!job.isCanceled())
            QThread::msleep(5);
    });
    FutureWatcher watcher;
    watcher.Start();
    QSignalSpy stopped(&watcher, &DashboardInProgressTaskWatcher::Stopped);
    watcher.Watch(task.Start());
    watcher.Stop();
    ASSERT_TRUE(WaitFor([&] { return task.GetFuture().isFinished(); }));
    // The future's end reaches the watcher through the event loop. Waiting here lets it arrive, so
    // that a second Stopped would be counted.
    QTest::qWait(50);
    ASSERT_EQ(stopped.count(), 1) << "a cancel and the end it causes are one stop";
    EXPECT_TRUE(stopped.first().at(1).toBool());
    EXPECT_EQ(watcher.Status(), DashboardInProgressTaskWatcher::EStatus_Canceled);
}

TEST(TaskWatcherTest, OnlyUploadAndMeshTasksAreWatched)
{
    DashboardMeshCreationTaskWatcher watcher(nullptr, {});
    QSignalSpy started(&watcher, &DashboardMeshCreationTaskWatcher::NewTaskStarted);
    // A task of another kind and a null pointer are both turned down, and neither may emit
    // NewTaskStarted.
    EXPECT_FALSE(watcher.StartWatching(QSharedPointer<FakeTask>::create()));
    EXPECT_FALSE(watcher.StartWatching({}));
    EXPECT_EQ(started.count(), 0);
}

} // namespace
} // namespace Kvl::AppDashboard
