#include "FakeTask.h"

#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskWatcher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <vector>

using Kvl::Services::ITask;
using Kvl::Tests::FakeTask;
using Kvl::Tests::WaitFor;

TEST(TaskTest, NewTaskHasNothingToReport)
{
    FakeTask task;
    EXPECT_FALSE(task.Failed());
    EXPECT_EQ(task.ProgressValue(), 0);
    EXPECT_TRUE(task.ProgressText().isEmpty());
    EXPECT_EQ(task.ErrorCode(), ITask::ETaskErrorCode_NoError);
    EXPECT_FALSE(task.IsPaused());
    EXPECT_TRUE(task.GetGroup().isNull());
    EXPECT_FALSE(task.GetFuture().isStarted());
    task.Pause();
    task.Resume();
    EXPECT_FALSE(task.IsPaused());
}

TEST(TaskTest, EverySetAnnouncesItselfTextBeforeValue)
{
    FakeTask task;
    QStringList order;
    QObject::connect(&task, &ITask::ProgressTextChanged, [&order](const QString& text) { order << "text:" + text; });
    QObject::connect(&task, &ITask::ProgressValueChanged,
                     [&order](int value) { order << "value:" + QString::number(value); });
    task.SetProgressTextAndValue("Uploading", 40);
    task.SetProgressValue(40);
    EXPECT_EQ(order, QStringList({"text:Uploading", "value:40", "value:40"}));
    EXPECT_EQ(task.ProgressText(), "Uploading");
    EXPECT_EQ(task.ProgressValue(), 40);
}

TEST(TaskTest, AFailedTaskNeverReadsAsWithoutError)
{
    struct Case {
        const char* name;
        std::function<void(FakeTask&)> steps;
        bool failed;
        qint32 code;
    };
    const Case cases[] = {
        {"code alone", [](FakeTask& t) { t.SetErrorCode(ITask::ETaskErrorCode_ConnectionLost); }, false, 260},
        {"code set back to none",
         [](FakeTask& t) {
             t.SetErrorCode(ITask::ETaskErrorCode_ConnectionLost);
             t.SetErrorCode(ITask::ETaskErrorCode_NoError);
         },
         false, 0},
        {"failed without code", [](FakeTask& t) { t.SetFailed(); }, true, ITask::ETaskErrorCode_Unknown},
        {"failed keeps its code",
         [](FakeTask& t) {
             t.SetErrorCode(ITask::ETaskErrorCode_ContentNotFound);
             t.SetFailed();
         },
         true, ITask::ETaskErrorCode_ContentNotFound},
        {"failed, then code cleared",
         [](FakeTask& t) {
             t.SetFailed();
             t.SetErrorCode(ITask::ETaskErrorCode_NoError);
         },
         true, ITask::ETaskErrorCode_Unknown},
        {"service error number",
         [](FakeTask& t) {
             t.SetErrorNumber(7);
             t.SetFailed();
         },
         true, 7},
    };
    for (const Case& c : cases) {
        FakeTask task;
        QSignalSpy codes(&task, &ITask::ErrorCodeChanged);
        c.steps(task);
        EXPECT_EQ(task.Failed(), c.failed) << c.name;
        EXPECT_EQ(task.ErrorCode(), c.code) << c.name;
        ASSERT_FALSE(codes.isEmpty()) << c.name;
        EXPECT_EQ(codes.last().at(0).toInt(), c.code) << c.name;
    }
}

TEST(TaskTest, DescriptionIsTheSentenceBeforeTheFirstSeparator)
{
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"Uploading photos", "Uploading photos"},
        {"Downloading;;1;;2;;3;;4", "Downloading"},
        {";;12;;13", ""},
        {"a;b|c,d", "a;b|c,d"},
    };
    for (const auto& [text, sentence] : cases)
        EXPECT_EQ(ITask::ToDescription(text), sentence) << text.toStdString();
}

TEST(TaskTest, SeparatorsSplitWithoutAmbiguity)
{
    const QStringList separators = {ITask::PROGRESS_STRING_SEPARATOR, ITask::PROGRESS_FILEENTRY_SEPARATOR,
                                    ITask::PROGRESS_FILEPATH_PROGRESS_SEPARATOR};
    EXPECT_EQ(separators, QStringList({";;", "|", ","}));
    for (const QString& a : separators) {
        for (const QString& b : separators) {
            if (a != b) {
                EXPECT_FALSE(a.startsWith(b)) << a.toStdString() << " " << b.toStdString();
            }
        }
    }
}

TEST(TaskTest, ChangesMadeOnThePoolReachReceiversOnTheTaskThread)
{
    std::atomic<QThread*> workThread{nullptr};
    FakeTask task([&workThread](FakeTask& t, Kvl::Services::TaskJob&) {
        workThread = QThread::currentThread();
        t.SetProgressTextAndValue("Working", 10);
        t.SetErrorCode(ITask::ETaskErrorCode_ConnectionLost);
        t.SetFailed();
    });
    QList<QThread*> receivedOn;
    QStringList order;
    QObject::connect(&task, &ITask::ProgressTextChanged, [&](const QString&) {
        receivedOn << QThread::currentThread();
        order << "text";
    });
    QObject::connect(&task, &ITask::ProgressValueChanged, [&](int) {
        receivedOn << QThread::currentThread();
        order << "value";
    });
    QObject::connect(&task, &ITask::ErrorCodeChanged, [&](int) {
        receivedOn << QThread::currentThread();
        order << "code";
    });
    const QFuture<QVariant> future = task.Start();
    ASSERT_TRUE(WaitFor([&] { return future.isFinished() && order.size() == 3; }));
    EXPECT_NE(workThread.load(), QThread::currentThread());
    EXPECT_EQ(order, QStringList({"text", "value", "code"}));
    for (QThread* thread : receivedOn)
        EXPECT_EQ(thread, task.thread());
    EXPECT_TRUE(task.Failed());
}

TEST(TaskTest, GroupTurnsNullWhenTheGroupIsDestroyed)
{
    auto task = QSharedPointer<FakeTask>::create();
    {
        auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
        group->AddTask(task);
        EXPECT_EQ(task->GetGroup().toStrongRef().data(), group.data());
    }
    EXPECT_TRUE(task->GetGroup().toStrongRef().isNull());
}

TEST(TaskTest, DestroyingARunningTaskCancelsAndWaitsForItsWork)
{
    std::atomic<bool> started{false};
    std::atomic<bool> ended{false};
    {
        FakeTask task([&](FakeTask&, Kvl::Services::TaskJob& job) {
            started = true;
            while (!job.isCanceled())
                QThread::msleep(1);
            ended = true;
        });
        task.Start();
        ASSERT_TRUE(WaitFor([&] { return started.load(); }));
    }
    EXPECT_TRUE(ended);
}

TEST(TaskTest, LongTasksDoNotHoldUpAShortOne)
{
    std::vector<std::unique_ptr<FakeTask>> waiting;
    const int count = QThreadPool::globalInstance()->maxThreadCount() + 2;
    std::atomic<int> started{0};
    for (int i = 0; i < count; ++i) {
        waiting.push_back(std::make_unique<FakeTask>([&started](FakeTask&, Kvl::Services::TaskJob& job) {
            ++started;
            while (!job.isCanceled())
                QThread::msleep(1);
        }));
        waiting.back()->Start();
    }
    FakeTask quick([](FakeTask&, Kvl::Services::TaskJob& job) { job.reportResult(QVariant(1)); });
    const QFuture<QVariant> future = quick.Start();
    EXPECT_TRUE(WaitFor([&] { return future.isFinished(); }, 5000));
    EXPECT_TRUE(WaitFor([&] { return started.load() == count; }, 5000));
    for (auto& task : waiting)
        task->GetFuture().cancel();
}
