// The program's window against the development server: a finished cloud
// job's mesh, downloaded from its row on the dashboard, loads in the editor.
#include "FileDialogSupport.h"
#include "MainTestServices.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <Mavix/IO/MeshIOService.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/tasks/DashboardNubeoTaskManager.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <ui_base/view/ENubeoTaskStatus.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/stack/StackedWidget.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <KvlMainWindow.h>

namespace {

using Kvl::AppDashboard::DashboardMainState;
using Kvl::AppDashboard::DashboardNubeoListModel;
using Kvl::AppDashboard::DashboardNubeoTaskManager;
using Kvl::AppDashboard::DashboardNubeoThumbnail;
using Kvl::Services::CloudService;
using Kvl::Services::LidoraWebApiWrapper;
using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;
using Kvl::TestSupport::AnswerNextFileDialog;

// The pointer exists so that its initialiser runs: the environment is registered while globals are
// built, before the tests start. GoogleTest takes ownership of it, so nothing here deletes it.
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Kvl::TestSupport::MainServicesEnvironment);

Kvl::Services::CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// A package of one triangle, as the engine's last step leaves one.
bool WritePackage(const QString& path)
{
    Mavix::IO::ModelData model;
    const auto a = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 0, 0));
    const auto b = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(1, 0, 0));
    const auto c = model.mesh.add_vertex(Mavix::IO::QvmTriMesh::Point(0, 1, 0));
    // The corners run counter-clockwise seen from +z: (1,0,0) x (0,1,0) gives the normal (0,0,1).
    model.mesh.add_face(a, b, c);
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    return Mavix::IO::GetMeshIOService()->writePackage(model, path.toStdWString(), progress) == Mavix::IO::eMeshSaved;
}

// Server and engine folder are static, made once and shared by the suite's tests, while m_files is
// a new folder for each test.
class DashboardCloudEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        const QString package = s_engine->filePath(QStringLiteral("made.qvm"));
        ASSERT_TRUE(WritePackage(package));
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error, package))
            << error.toStdString();
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        // Tear-down goes backwards through the set-up: the program leaves the server first, then
        // the server goes, and last the folder its engine was given. If set-up stopped early, the
        // pointers still unset are null and deleting them does nothing.
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        delete s_engine;
    }

    static bool SignIn() { return Kvl::Services::Test::SignInProgramSession(*s_server); }

    // A finished photo job on the service, started as the creation app starts one.
    QString FinishJob(const QString& name) { return Kvl::Services::Test::FinishPhotoJob(name, m_files); }

    static PhotoSceneServer* s_server;
    static QTemporaryDir* s_engine;
    QTemporaryDir m_files;
};

PhotoSceneServer* DashboardCloudEditorTest::s_server = nullptr;
QTemporaryDir* DashboardCloudEditorTest::s_engine = nullptr;

// Gives the first row that has the name and is also finished, or -1. A row of that name still
// being processed is passed over: with "Edited" running in row 0 and finished in row 1, the result
// is 1. A row that holds no DashboardNubeoThumbnail is skipped, as the cast gives null.
int RowNamed(DashboardNubeoListModel& list, const QString& name)
{
    for (int row = 0; row < list.rowCount(); ++row) {
        auto* thumbnail = qobject_cast<DashboardNubeoThumbnail*>(list.ThumbnailAt(row).data());
        if (thumbnail != nullptr && thumbnail->ProjectName() == name
            && thumbnail->Status() == Kvl::UiBase::ENubeoTaskStatus_Finished)
            return row;
    }
    return -1;
}

TEST_F(DashboardCloudEditorTest, AFinishedJobsDownloadLoadsInTheEditor)
{
    Kvl::KvlMainWindow window;
    ASSERT_TRUE(window.Initialize());
    window.show();
    auto* view = qobject_cast<Kvl::AppDashboard::DashboardView*>(window.Pages()->widget(0));
    ASSERT_NE(view, nullptr);
    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    DashboardNubeoListModel& list = *state->GetRemoteListModel();

    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(FinishJob(QStringLiteral("Edited")).isEmpty());
    // A sync already under way may have begun before the job was finished, so it is left to end
    // and a new one is asked for. qWaitFor keeps the event loop running meanwhile, which signals
    // and replies need.
    ASSERT_TRUE(QTest::qWaitFor([] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    DashboardNubeoTaskManager::GetInstance()->QuickSync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(list, QStringLiteral("Edited")) >= 0; }, 30000))
        << "the finished job never showed";

    // The folder is removed when this object goes, so it has to live until the editor has finished
    // reading the package.
    QTemporaryDir target;
    // The answer is arranged before the download is asked for, so that it is ready when the file
    // dialog appears.
    AnswerNextFileDialog(target.path(), QDir(target.path()).filePath(QStringLiteral("Edited.qvm")));
    // The row is looked up again instead of kept from the wait above, since a sync may have
    // rearranged the list.
    list.OnThumbnailTaskAction(list.index(RowNamed(list, QStringLiteral("Edited")), 0),
                               Kvl::AppDashboard::ENubeoTaskAction_Download);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window.Pages()->currentIndex() == Kvl::KvlMainWindow::EDITOR_PAGE; }, 30000))
        << "the download never reached the editor";
    // The editor page can be in front while the package is still being read, so the scene is
    // looked at only once reading has ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Editor()->isIOInProgress(); }, 20000));
    EXPECT_NE(window.Editor()->getScene3D(), nullptr) << "the downloaded package did not load";
    Session().Logout();
}

} // namespace
