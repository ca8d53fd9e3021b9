// What the application's quit does to running cloud jobs. Its own program:
// the quit is announced once and stays announced.
#include "FakeCloud.h"
#include "FakeTask.h"

#include <app_service/service/jobs/PhotoToMeshTask.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>
#include <app_service/service/tasks/AutoRetryTask.h>
#include <app_service/service/tasks/TaskManager.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

using Kvl::Services::AutoRetryTask;
using Kvl::Services::ITask;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::PhotoToMeshTask;
using Kvl::Tests::FakeCloud;
using Kvl::Tests::WaitFor;

namespace {

class NeverDone : public Kvl::Services::IAutoRetryTaskDelegate {
public:
    bool Attempt() override
    {
        ++attempts;
        return false;
    }
    int attempts = 0;
};

} // namespace

TEST(QuitTest, AQuitEndsEveryWaitAndKeepsTheJobOnTheServiceToResume)
{
    auto cloud = std::make_shared<FakeCloud>();
    cloud->meshFolder = "photos";
    cloud->meshName = "statue.qvm";
    cloud->progressScript = FakeCloud::Script({{10, 5}});
    std::atomic<int> polls{0};
    cloud->onPoll = [&] { ++polls; };
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->AddUploadFile("/p/1.jpg", "id-1", false, true);
    auto parameters = QSharedPointer<MeshCreationTask::CreationParameters>::create();
    parameters->name = "statue";
    parameters->folderId = "photos";
    scene->AttachCreationParams(parameters);
    auto task = QSharedPointer<PhotoToMeshTask>::create(cloud, cloud);
    task->SetSceneData(scene);
    // Real waits: only the quit can end them in time.
    Kvl::Services::TaskManager manager;
    QFuture<QVariant> future = manager.RunTask(task);
    ASSERT_TRUE(WaitFor([&] { return polls.load() >= 1; }));

    ASSERT_FALSE(AutoRetryTask::ApplicationQuitting());
    QElapsedTimer elapsed;
    elapsed.start();
    // The application's event loop ends as at a quit, which announces aboutToQuit.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(AutoRetryTask::ApplicationQuitting());
    ASSERT_TRUE(WaitFor([&] { return future.isFinished(); }, 5000));
    EXPECT_LT(elapsed.elapsed(), 5000);
    // Not a success, and not cleaned up: the next start resumes it.
    EXPECT_TRUE(task->Failed());
    EXPECT_EQ(task->ErrorCode(), ITask::ETaskErrorCode_Canceled);
    EXPECT_EQ(cloud->scenes.size(), 1);
    EXPECT_TRUE(cloud->deletedScenes.isEmpty());

    // Every later retry run ends at once instead of waiting its pauses.
    AutoRetryTask retry;
    NeverDone step;
    retry.SetDelegate(&step);
    retry.SetPause(15000);
    elapsed.restart();
    EXPECT_FALSE(retry.Run());
    EXPECT_LT(elapsed.elapsed(), 1000);
    EXPECT_EQ(step.attempts, 0);
}
