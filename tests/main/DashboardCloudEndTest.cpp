// The program's window against the development server: a finished cloud
// job's download is the job's end, so its mesh is opened once, by the one end
// of the mesh jobs, and the dashboard opens nothing of its own.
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
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <app_service/service/jobs/IMeshResult.h>
#include <app_service/service/jobs/MeshCreationTask.h>
#include <app_service/service/tasks/ITask.h>
#include <app_service/service/tasks/ITaskManager.h>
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
using Kvl::Services::Test::PhotoSceneServer;
using Kvl::TestSupport::AnswerNextFileDialog;

// Registration is a side effect of initialising this global, so it happens before the tests start.
// GoogleTest owns the environment from then on and deletes it itself.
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
    model.mesh.add_face(a, b, c);
    const auto progress = [](Mavix::IO::MeshStatus, float) { return true; };
    return Mavix::IO::GetMeshIOService()->writePackage(model, path.toStdWString(), progress) == Mavix::IO::eMeshSaved;
}

// The suite shares one server and one engine folder through the static pointers. What a test
// writes into m_files goes away with that test's fixture object.
class DashboardCloudEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        const QString package = s_engine->filePath(QStringLiteral("made.qvm"));
        // An ASSERT leaves only this function, so a package that can't be written stops the set-up
        // before a server is created.
        ASSERT_TRUE(WritePackage(package));
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error, package))
            << error.toStdString();
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        // The session is signed out while the server it talks to still exists. Deleting s_engine
        // comes last and also removes the folder with made.qvm in it.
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

PhotoSceneServer* DashboardCloudEndTest::s_server = nullptr;
QTemporaryDir* DashboardCloudEndTest::s_engine = nullptr;

// Name and finished status must both match, so waiting for a result of 0 or more also waits for
// the job's end to reach the list. -1 means no such row yet.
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

// The window with every open it was asked for written down.
class CountingWindow : public Kvl::KvlMainWindow {
public:
    bool openFile(const QString& path) override
    {
        // The path is noted before the base class runs, so an open that fails is counted too. The
        // real open still follows, because the test needs the mesh in the editor.
        opened << path;
        return KvlMainWindow::openFile(path);
    }
    // Paths in the order they were asked for, repeats kept, so that a second open of the same file
    // shows.
    QStringList opened;
};

TEST_F(DashboardCloudEndTest, AFinishedJobsDownloadIsOpenedOnceByTheOneEnd)
{
    // The finished tasks that reported a mesh, as the one end hears them.
    QStringList reported;
    // Declared after the list of reports, so it is destroyed before it. The window is the context
    // object of the connection below, which therefore ends before the list its lambda writes to is
    // gone, even when an ASSERT leaves the test early.
    CountingWindow window;
    ASSERT_TRUE(window.Initialize());
    window.show();
    auto* view = qobject_cast<Kvl::AppDashboard::DashboardView*>(window.Pages()->widget(0));
    ASSERT_NE(view, nullptr);
    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    DashboardNubeoListModel& list = *state->GetRemoteListModel();
    // Connected before the sign-in and the download, so that no mesh reported by either is missed.
    const QMetaObject::Connection ends = QObject::connect(
        &Kvl::Services::ApplicationService::GetInstance().GetTaskManager(), &Kvl::Services::ITaskManager::TaskFinished,
        &window, [&reported](QSharedPointer<Kvl::Services::ITask> task) {
            // Tasks of other kinds finish through the same signal. The cast gives null for a task
            // that is no IMeshResult, and a mesh task with an empty path is left out as well.
            const auto* mesh = dynamic_cast<const Kvl::Services::IMeshResult*>(task.data());
            if (mesh != nullptr && !mesh->MeshPath().isEmpty())
                reported << mesh->MeshPath();
        });

    ASSERT_TRUE(SignIn());
    ASSERT_FALSE(FinishJob(QStringLiteral("Opened once")).isEmpty());
    // Waiting for idle first makes sure that the sync asked for next starts after the job was
    // finished, not halfway through an older one.
    ASSERT_TRUE(QTest::qWaitFor([] { return !DashboardNubeoTaskManager::GetInstance()->IsSyncing(); }, 30000));
    DashboardNubeoTaskManager::GetInstance()->QuickSync();
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowNamed(list, QStringLiteral("Opened once")) >= 0; }, 30000))
        << "the finished job never showed";

    QTemporaryDir target;
    // This one path is the dialog's answer and also what both lists are compared with at the end.
    const QString chosen = QDir(target.path()).filePath(QStringLiteral("Opened once.qvm"));
    AnswerNextFileDialog(target.path(), chosen);
    list.OnThumbnailTaskAction(list.index(RowNamed(list, QStringLiteral("Opened once")), 0),
                               Kvl::AppDashboard::ENubeoTaskAction_Download);
    // The row's download has told the list its end once it no longer downloads.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !list.IsDownloading() && window.Pages()->currentIndex() == Kvl::KvlMainWindow::EDITOR_PAGE; },
        30000))
        << "the download never reached the editor";
    // Changing to the editor page does not mean the mesh is loaded, so the file reading is waited
    // for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.Editor()->isIOInProgress(); }, 20000));
    // Gives events already queued a chance to run, so that a second report or open waiting there
    // is counted before the lists are compared.
    QCoreApplication::processEvents();
    QObject::disconnect(ends);

    // Joining the list checks path and count in one comparison: one report gives the path itself,
    // two give "path|path" and none gives an empty string, so only exactly one matches.
    EXPECT_EQ(reported.join(QLatin1Char('|')).toStdString(), chosen.toStdString())
        << "the download did not report its mesh once";
    // Compared apart from the reports, as the mesh could be reported once and still be opened
    // twice.
    EXPECT_EQ(window.opened.join(QLatin1Char('|')).toStdString(), chosen.toStdString())
        << "opened elsewhere than at the one end, or more than once";
    EXPECT_NE(window.Editor()->getScene3D(), nullptr) << "the downloaded package did not load";
    Session().Logout();
}

} // namespace
