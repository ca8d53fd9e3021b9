// The dashboard page against the development server (a stand-in engine):
// signed out it lists no cloud projects, the sign-in syncs the signed-in
// user's projects into the page's cloud list, and a job that runs shows its
// work there until it is done. Pictures of the three in artifacts/app_dashboard.
#include "DashboardTestSupport.h"
#include "FileDialogSupport.h"
#include "ListsTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/jobs/MeshJobEndObserver.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardUtil.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_dashboard/tasks/DashboardNubeoTaskManager.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/jobs/SceneCache.h>
#include <ui_base/view/ENubeoTaskStatus.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace Kvl::AppDashboard::Testing {
namespace {

using Kvl::Services::ApplicationService;
using Kvl::Services::CloudService;
using Kvl::Services::LidoraWebApiWrapper;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;
using Kvl::UiBase::ENubeoTaskStatus_Finished;

Kvl::Services::CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// The program's window as far as the dashboard asks it: the files it was told to open.
class OpenedFiles : public Kvl::Services::ApplicationWindowProtocol {
public:
    bool openFile(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

using Kvl::TestSupport::AnswerNextFileDialog;

bool SavePicture(QWidget& window, const QString& name)
{
    const QString folder = QStringLiteral(KVL_ARTIFACT_DIR);
    QDir().mkpath(folder);
    return window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

class DashboardPageCloudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error))
            << error.toStdString();
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        delete s_engine;
    }
    void SetUp() override
    {
        ClearRecentFiles();
        ApplicationService::GetInstance().GetSceneCache().Clear();
        auto* controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        ASSERT_TRUE(view->Initialize(&window));
        window.addWidget(view);
        window.resize(1200, 900);
        window.show();
        Settle();
    }
    void TearDown() override
    {
        delete view.data();
        Session().Logout();
        Settle();
    }

    // A new dashboard in place of the last, as at the program's next start:
    // the same settings and scene cache.
    void Restart()
    {
        delete view.data();
        Settle();
        auto* controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        ASSERT_TRUE(view->Initialize(&window));
        window.addWidget(view);
        window.setCurrentWidget(view);
        Settle();
    }

    static bool SignIn() { return Kvl::Services::Test::SignInProgramSession(*s_server); }

    // A photo job on the service, started as the creation app starts one.
    QString StartJob(const QString& name, const QByteArray& photoContent)
    {
        return Kvl::Services::Test::StartPhotoJob(name, photoContent, files).sceneId;
    }

    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    // The status of the project's row; none without one.
    std::optional<Kvl::UiBase::ENubeoTaskStatus> StatusOf(const QString& name) const
    {
        for (int row = 0; row < cloudList()->rowCount(); ++row) {
            auto* thumbnail = qobject_cast<DashboardNubeoThumbnail*>(cloudList()->ThumbnailAt(row).data());
            if (thumbnail != nullptr && thumbnail->ProjectName() == name)
                return thumbnail->Status();
        }
        return std::nullopt;
    }
    DashboardNubeoListModel* cloudList() const { return state()->GetRemoteListModel(); }
    DashboardNubeoThumbnail* RowOf(const QString& name) const
    {
        for (int row = 0; row < cloudList()->rowCount(); ++row) {
            auto* thumbnail = qobject_cast<DashboardNubeoThumbnail*>(cloudList()->ThumbnailAt(row).data());
            if (thumbnail != nullptr && thumbnail->ProjectName() == name)
                return thumbnail;
        }
        return nullptr;
    }
    int inProgressRows() const
    {
        return cloudList()->CountWithStatus(Kvl::UiBase::ENubeoTaskStatus_Uploading)
               + cloudList()->CountWithStatus(Kvl::UiBase::ENubeoTaskStatus_Downloading)
               + cloudList()->CountWithStatus(Kvl::UiBase::ENubeoTaskStatus_CloudProcessing);
    }

    static QTemporaryDir* s_engine;
    static PhotoSceneServer* s_server;
    QTemporaryDir files;
    QStackedWidget window;
    QPointer<DashboardView> view;
};

QTemporaryDir* DashboardPageCloudTest::s_engine = nullptr;
PhotoSceneServer* DashboardPageCloudTest::s_server = nullptr;

TEST_F(DashboardPageCloudTest, TheSignInListsTheUsersCloudProjectsAndARunningJobShowsItsWorkUntilDone)
{
    ASSERT_NE(state(), nullptr);
    EXPECT_EQ(cloudList()->rowCount(), 0);
    EXPECT_TRUE(SavePicture(window, QStringLiteral("dashboard_signed_out")));

    ASSERT_TRUE(SignIn());
    const QString done = StartJob(QStringLiteral("Listed"), "photo");
    LidoraWebApiWrapper client;
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    // Signed in before the projects existed: the refresh button syncs again.
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return cloudList()->CountWithStatus(ENubeoTaskStatus_Finished) >= 1; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return state()->GetProjectPage()->RemoteSpinner()->isHidden(); }, 30000));
    EXPECT_TRUE(SavePicture(window, QStringLiteral("dashboard_signed_in_projects")));

    const QString running = StartJob(QStringLiteral("Running"), "wait");
    ASSERT_FALSE(running.isEmpty());
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return inProgressRows() > 0; }, 30000)) << "the running job never showed its work";
    Settle();
    EXPECT_TRUE(SavePicture(window, QStringLiteral("dashboard_running_job")));
    EXPECT_TRUE(WaitFor(
        [&] { return inProgressRows() == 0 && cloudList()->CountWithStatus(ENubeoTaskStatus_Finished) >= 2; }, 60000));

    // A sign-out takes the user's projects off the page.
    Session().Logout();
    Settle();
    EXPECT_EQ(cloudList()->rowCount(), 0);
}

// The cloud rows the last user left in the scene cache: never shown to whoever
// sits at a signed-out dashboard (its cover is translucent), and back at the
// sign-in, where a restart takes up the running job and follows it to done.
TEST_F(DashboardPageCloudTest, ARestartSignedOutShowsNoCachedProjectsAndTheSignInRestoresTheRunningJob)
{
    ASSERT_TRUE(SignIn());
    const QString running = StartJob(QStringLiteral("Interrupted"), "wait");
    ASSERT_FALSE(running.isEmpty());
    // The sign-in's own sync ends first: a refresh meanwhile is ignored.
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return inProgressRows() > 0; }, 30000)) << "the running job never showed";
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));

    Session().Logout();
    Restart();
    ASSERT_NE(state(), nullptr);
    QList<Kvl::Services::SceneCacheItem> cached;
    ASSERT_TRUE(ApplicationService::GetInstance().GetSceneCache().LoadItems(cached));
    EXPECT_FALSE(cached.isEmpty()) << "the job's record was not kept";
    QTest::qWait(500);
    Settle();
    EXPECT_EQ(cloudList()->rowCount(), 0) << "the last user's projects showed under the cover";
    EXPECT_FALSE(cloudList()->IsLoadingCache());

    const QString name = QStringLiteral("Interrupted");
    bool seenRunning = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto status = StatusOf(name);
        seenRunning = seenRunning || (status && *status != ENubeoTaskStatus_Finished);
    });
    probe.start(5);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(WaitFor([&] { return StatusOf(name).has_value(); }, 30000)) << "the cached job never came back";
    EXPECT_TRUE(WaitFor([&] { return StatusOf(name) == ENubeoTaskStatus_Finished; }, 60000))
        << "the restored job was not followed to done";
    EXPECT_TRUE(seenRunning) << "the job came back already done: nothing was restored";
}

// A project deleted on the server leaves the list at the next sync, and a
// restart does not keep its cached row waiting for a sync that never confirms it.
TEST_F(DashboardPageCloudTest, AProjectDeletedOnTheServerLeavesTheListAtTheNextSyncAndAfterARestart)
{
    ASSERT_TRUE(SignIn());
    const QString gone = StartJob(QStringLiteral("Gone"), "photo");
    const QString later = StartJob(QStringLiteral("Later"), "photo");
    const QString kept = StartJob(QStringLiteral("Kept"), "photo");
    LidoraWebApiWrapper client;
    for (const QString& id : {gone, later, kept})
        ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, id, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor(
        [&] {
            return StatusOf(QStringLiteral("Gone")) == ENubeoTaskStatus_Finished
                   && StatusOf(QStringLiteral("Later")) == ENubeoTaskStatus_Finished
                   && StatusOf(QStringLiteral("Kept")) == ENubeoTaskStatus_Finished;
        },
        30000));
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));

    ASSERT_TRUE(client.DeletePhotoScene(gone));
    state()->GetProjectPage()->RefreshButton()->click();
    EXPECT_TRUE(WaitFor([&] { return !StatusOf(QStringLiteral("Gone")).has_value(); }, 30000))
        << "the deleted project stayed in the list";
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    EXPECT_EQ(StatusOf(QStringLiteral("Kept")), ENubeoTaskStatus_Finished);
    EXPECT_EQ(StatusOf(QStringLiteral("Later")), ENubeoTaskStatus_Finished);

    // Deleted while the program was not running: the cached row goes at the first sign-in.
    ASSERT_TRUE(client.DeletePhotoScene(later));
    Session().Logout();
    Restart();
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(WaitFor([&] { return StatusOf(QStringLiteral("Kept")) == ENubeoTaskStatus_Finished; }, 30000));
    ASSERT_TRUE(WaitFor(
        [&] {
            return !DashboardNubeoTaskManager::GetInstance()->IsSyncing() && !cloudList()->IsLoadingCache()
                   && state()->GetProjectPage()->RemoteSpinner()->isHidden();
        },
        30000));
    Settle();
    EXPECT_FALSE(StatusOf(QStringLiteral("Later")).has_value()) << "the project deleted meanwhile came back";
    EXPECT_FALSE(StatusOf(QStringLiteral("Gone")).has_value());
    for (int row = 0; row < cloudList()->rowCount(); ++row) {
        auto* thumbnail = qobject_cast<DashboardNubeoThumbnail*>(cloudList()->ThumbnailAt(row).data());
        ASSERT_NE(thumbnail, nullptr);
        EXPECT_FALSE(thumbnail->IsSyncing()) << thumbnail->ProjectName().toStdString() << " stayed unconfirmed";
    }
    QList<Kvl::Services::SceneCacheItem> cached;
    ASSERT_TRUE(ApplicationService::GetInstance().GetSceneCache().LoadItems(cached));
    for (const Kvl::Services::SceneCacheItem& item : qAsConst(cached))
        EXPECT_TRUE(item.sceneData && item.sceneData->GetId() != later && item.sceneData->GetId() != gone)
            << "a deleted project kept its record";

    // The user's last project deleted on the server: the list empties.
    QList<LidoraWebApiWrapper::SceneProperties> all;
    ASSERT_TRUE(client.QuerySceneProperties(all));
    for (const LidoraWebApiWrapper::SceneProperties& properties : qAsConst(all))
        ASSERT_TRUE(client.DeletePhotoScene(properties.sceneId));
    state()->GetProjectPage()->RefreshButton()->click();
    EXPECT_TRUE(WaitFor([&] { return cloudList()->rowCount() == 0; }, 30000))
        << "the projects of a user who has none left stayed";
    EXPECT_TRUE(WaitFor([&] { return state()->GetProjectPage()->RemoteSpinner()->isHidden(); }, 30000));
}

// Deleting a project's model from its row removes the mesh folder and the
// job on the reconstruction service, so that no later sync lists it again.
TEST_F(DashboardPageCloudTest, DeletingAProjectsModelDeletesItsFolderAndItsJobOnTheService)
{
    ASSERT_TRUE(SignIn());
    const QString name = QStringLiteral("Dropped");
    const QString id = StartJob(name, "photo");
    LidoraWebApiWrapper client;
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, id, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(name) == ENubeoTaskStatus_Finished; }, 30000));
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    const auto parameters = RowOf(name)->GetSceneData()->GetCreationParams();
    ASSERT_TRUE(parameters && !parameters->meshFolderId.isEmpty());
    const QString meshFolder = parameters->meshFolderId;
    ASSERT_FALSE(Session().ListFolderContents(meshFolder, QString()).empty());

    int row = 0;
    while (row < cloudList()->rowCount() && RowOf(name) != cloudList()->ThumbnailAt(row).data())
        ++row;
    AnswerNextDialog(QStringLiteral("Delete Model"));
    cloudList()->OnThumbnailTaskAction(cloudList()->index(row, 0), ENubeoTaskAction_Delete);
    EXPECT_FALSE(StatusOf(name).has_value());
    EXPECT_TRUE(Session().ListFolderContents(meshFolder, QString()).empty()) << "the mesh folder stayed";
    Kvl::Services::LidoraWebApiWrapper::SceneProperties properties;
    EXPECT_FALSE(client.QueryProperties(id, properties)) << "the job stayed on the service";
    QStringList ids;
    EXPECT_FALSE(client.QuerySceneIds(LidoraWebApiWrapper::EProgressStatus_All, ids) && ids.contains(id));

    // Nor does the next sync bring it back.
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    Settle();
    EXPECT_FALSE(StatusOf(name).has_value());
}

// A finished job's download from its row: the user is asked where it goes,
// the mesh lands there, and the program is told to open it by the one end of
// the mesh jobs, which the main window keeps beside it.
TEST_F(DashboardPageCloudTest, AFinishedJobsDownloadIsOpened)
{
    auto window = std::make_shared<OpenedFiles>();
    ApplicationService::GetInstance().setDelegate(window, false);
    const Kvl::AppCreate::MeshJobEndObserver end(ApplicationService::GetInstance().GetTaskManager());
    ASSERT_TRUE(SignIn());
    const QString done = StartJob(QStringLiteral("Fetched"), "photo");
    LidoraWebApiWrapper client;
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(QStringLiteral("Fetched")) == ENubeoTaskStatus_Finished; }, 30000));

    QTemporaryDir target;
    AnswerNextFileDialog(target.path(), QDir(target.path()).filePath(QStringLiteral("Fetched.qvm")));
    int row = 0;
    while (StatusOf(QStringLiteral("Fetched")) && row < cloudList()->rowCount()
           && qobject_cast<DashboardNubeoThumbnail*>(cloudList()->ThumbnailAt(row).data())->ProjectName()
                  != QStringLiteral("Fetched"))
        ++row;
    cloudList()->OnThumbnailTaskAction(cloudList()->index(row, 0), ENubeoTaskAction_Download);
    ASSERT_TRUE(WaitFor([&] { return !window->opened.isEmpty(); }, 30000)) << "the download was never opened";
    ApplicationService::GetInstance().setDelegate(nullptr);
    ASSERT_EQ(window->opened.size(), 1);
    const QString opened = window->opened.front();
    EXPECT_TRUE(opened.startsWith(QDir(target.path()).absolutePath())) << opened.toStdString();
    QFile mesh(opened);
    ASSERT_TRUE(mesh.open(QIODevice::ReadOnly)) << opened.toStdString();
    EXPECT_EQ(mesh.readAll(), Kvl::Services::Test::StandInPackage());
    EXPECT_EQ(StatusOf(QStringLiteral("Fetched")), ENubeoTaskStatus_Finished);
}

// A finished project's mesh is found in the user's storage by its file id,
// and no longer once it was removed; signed out, or without an id, nothing is asked.
TEST_F(DashboardPageCloudTest, AFinishedProjectsMeshIsFoundInTheStorageUntilItIsRemoved)
{
    EXPECT_FALSE(DashboardUtil::VerifyNubeoFolderExistance(nullptr));
    ASSERT_TRUE(SignIn());
    const QString done = StartJob(QStringLiteral("Stored"), "photo");
    LidoraWebApiWrapper client;
    ASSERT_EQ(PhotoSceneServer::WaitForEnd(client, done, 20000), LidoraWebApiWrapper::EProgressStatus_Done);
    ASSERT_TRUE(WaitFor([&] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    state()->GetProjectPage()->RefreshButton()->click();
    ASSERT_TRUE(WaitFor([&] { return StatusOf(QStringLiteral("Stored")) == ENubeoTaskStatus_Finished; }, 30000));
    const std::shared_ptr<Kvl::Data::ISceneData> scene = RowOf(QStringLiteral("Stored"))->GetSceneData();
    ASSERT_TRUE(scene && scene->GetCreationParams());
    const MeshCreationTask::CreationParameters parameters = *scene->GetCreationParams();
    ASSERT_FALSE(parameters.meshFileId.isEmpty());
    EXPECT_TRUE(DashboardUtil::VerifyNubeoFolderExistance(scene));

    EXPECT_FALSE(DashboardUtil::VerifyNubeoFolderExistance(
        CloudScene(QStringLiteral("no-mesh-scene"), QStringLiteral("no-mesh-task"), QStringLiteral("No mesh"))));
    EXPECT_FALSE(DashboardUtil::VerifyNubeoFolderExistance(
        CloudScene(QStringLiteral("no-parameters"), QStringLiteral("no-parameters-task"), QString())));
    ASSERT_TRUE(Session().Logout());
    EXPECT_FALSE(DashboardUtil::VerifyNubeoFolderExistance(scene)) << "signed out";
    // The sign-out revokes its token in the background; it ends before the next sign-in.
    Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
    Mavix::Core::Testing::drainMainQueue(5000);
    ASSERT_TRUE(SignIn());
    QString name;
    qint64 size = 0;
    QString folder;
    ASSERT_TRUE(Session().GetFileInfo(parameters.meshFileId, name, size, folder));
    ASSERT_TRUE(Session().RemoveFolder(folder, parameters.meshFileId, false));
    EXPECT_FALSE(DashboardUtil::VerifyNubeoFolderExistance(scene)) << "the removed mesh was still found";
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
