/*
 * Deletes cloud projects through the dashboard's list model and checks the result both in the list
 * and on a development server. One server and one session serve the whole suite, while each test
 * signs in, empties the root folder and gets its own cache and model. Project() creates real
 * folders and returns scene data that points at them; the test reports it to the model as done and
 * then triggers the delete action. That action opens a modal dialog, so the answer has to be
 * arranged before the action is called.
 */
#include "CloudDevServerSupport.h"
#include "ListsTestSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <Mavix/Core/Dispatch.h>
#include <Ostrel/WebServices/WebServicesManager.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/jobs/SceneCache.h>

#include <gtest/gtest.h>

#include <QListView>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

namespace Kvl::AppDashboard::Testing {
namespace {

using Kvl::Services::CloudPlatformSession;
using Kvl::Services::CloudService;
using Ostrel::WebServices::WebServicesManager;

// The one session of the process, so a login or leftover folder of one test would be seen by the
// next. SetUp and TearDown therefore sign in, clean the root and sign out around every test.
CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// The project list against the development server: a signed-in user's cloud
// projects and what deleting one removes there.
class DashboardNubeoCloudTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new Kvl::TestSupport::CloudDevServer(QStringLiteral(KVL_CLOUD_DEVSERVER_PATH));
        QString error;
        // Start runs only if Prepare succeeded, and error then holds the message of whichever step
        // failed.
        ASSERT_TRUE(s_server->Prepare(error) && s_server->Start({}, error)) << error.toStdString();
        const QString ini = s_server->Folder() + QStringLiteral("/platform_services.ini");
        ASSERT_TRUE(s_server->WriteServicesIni(ini));
        // The ini is written by the running server's helper, and the variable has to name it
        // before the session is initialized below.
        qputenv("KVL_PLATFORM_SERVICES_INI", ini.toUtf8());
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        // Adds the server's certificate to the process-wide default, so that TLS connections made
        // from here on accept it. It has to come before the first request.
        configuration.addCaCertificates(s_server->CertificatePath());
        QSslConfiguration::setDefaultConfiguration(configuration);
        // Reports the machine as online whatever its real network state, as the server is started
        // by the test itself. TearDownTestSuite lifts the override again.
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(Session().Initialize());
    }

    static void TearDownTestSuite()
    {
        // Signs out while the server is still running; only then is it deleted.
        Session().Logout();
        Kvl::Platform::SetConnectivityOverride(std::nullopt);
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        ASSERT_TRUE(SignIn());
        // Removes what an earlier test left, in any state and visibility, because the tests
        // compare the root's names with exact lists. If one removal fails, the setup stops and the
        // test body does not run.
        for (const auto& item : Session().ListFolderContents("root", "x-ujx-state=any;x-ujx-visibility=any"))
            ASSERT_TRUE(Session().RemoveFolder("root", item.id, true));
        cache = std::make_unique<Kvl::Services::SceneCache>(data.path());
        model = std::make_unique<DashboardNubeoListModel>(&view, ETaskType_Dashboard);
        model->SetCloudSession(&Session());
        model->SetSceneCache(cache.get());
    }

    void TearDown() override
    {
        // The model holds plain pointers to the session and the cache, so it goes before the
        // sign-out and before the cache is destroyed.
        model.reset();
        Session().Logout();
    }

    // Lets the background work and main queue of the test before run out, then signs in twice
    // over: first to the web services with the password, then to the cloud session. The second
    // step is tried only when the first succeeded.
    static bool SignIn()
    {
        Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000);
        Mavix::Core::Testing::drainMainQueue(5000);
        std::wstring errorText;
        return WebServicesManager::GetInstance().LoginWithPassword(s_server->account.email.toStdWString(),
                                                                   s_server->account.password.toStdWString(), errorText)
               && Session().Login(false);
    }

    // A finished project: its photo folder and, inside it, its mesh folder.
    std::shared_ptr<Kvl::Services::CachedSceneData> Project(const QString& name, bool withFolder = true)
    {
        QString folder;
        QString meshFolder;
        EXPECT_TRUE(Session().CreateFolder(name, folder, "root", true));
        EXPECT_TRUE(Session().CreateFolder(QStringLiteral("Mesh"), meshFolder, folder, true));
        auto scene = CloudScene(QStringLiteral("scene-") + name, QStringLiteral("task-") + name, name);
        auto params = scene->GetCreationParams();
        params->folderId = withFolder ? folder : QString();
        params->meshFolderId = meshFolder;
        params->meshFileId = QStringLiteral("mesh-file");
        params->meshFileSize = 2048;
        // Kept by name as {project folder, mesh folder}, so a test can look into the folders
        // later. Two projects of the same name in one test would overwrite each other here.
        folders[name] = {folder, meshFolder};
        return scene;
    }

    // Sorted, so that the comparisons do not depend on the order in which the server lists the
    // folders.
    QStringList RootNames()
    {
        QStringList names;
        for (const auto& item : Session().ListFolderContents("root", QString()))
            names << item.name;
        names.sort();
        return names;
    }

    QStringList NamesIn(const QString& folder)
    {
        QStringList names;
        for (const auto& item : Session().ListFolderContents(folder, QString()))
            names << item.name;
        return names;
    }

    // Made in SetUpTestSuite and deleted in TearDownTestSuite, so every test of the suite talks to
    // the same server.
    static Kvl::TestSupport::CloudDevServer* s_server;
    QTemporaryDir data;
    std::unique_ptr<Kvl::Services::SceneCache> cache;
    QWidget view;
    std::unique_ptr<DashboardNubeoListModel> model;
    QMap<QString, QPair<QString, QString>> folders;
};

Kvl::TestSupport::CloudDevServer* DashboardNubeoCloudTest::s_server = nullptr;

TEST_F(DashboardNubeoCloudTest, DeleteModelRemovesOnlyTheMeshFolderAndDeleteProjectTheProject)
{
    model->OnNubeoDoneSceneData(Project(QStringLiteral("Bust")));
    model->OnNubeoDoneSceneData(Project(QStringLiteral("Vase")));
    ASSERT_EQ(2u, model->ThumbnailCount());
    ASSERT_EQ((QStringList{"Bust", "Vase"}), RootNames());
    QSignalSpy deleted(model.get(), &DashboardNubeoListModel::ProjectDeleted);

    // Cancel leaves everything.
    AnswerNextDialog(QStringLiteral("Cancel"));
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_EQ(2u, model->ThumbnailCount());

    const auto* first = qobject_cast<DashboardNubeoThumbnail*>(model->ThumbnailAt(0).data());
    // The test does not assume which project comes first, so it copies the name now: the thumbnail
    // belongs to a row that the next delete takes away.
    const QString firstName = first->ProjectName();
    QString asked;
    AnswerNextDialog(QStringLiteral("Delete Model"), &asked);
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_TRUE(asked.contains(QStringLiteral("This operation is not reversible.")));
    EXPECT_EQ(1u, model->ThumbnailCount());
    EXPECT_EQ(1, deleted.count());
    EXPECT_EQ((QStringList{"Bust", "Vase"}), RootNames()) << "the project folder stays";
    EXPECT_TRUE(NamesIn(folders[firstName].first).isEmpty()) << "its mesh folder is gone";

    // The other project has moved up to index 0. If Bust was first, Vase is deleted now with its
    // folder, and the root keeps just {"Bust"}, whose project folder outlived its model.
    AnswerNextDialog(QStringLiteral("Delete Project"));
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_EQ(0u, model->ThumbnailCount());
    EXPECT_EQ(2, deleted.count());
    EXPECT_EQ(QStringList{firstName}, RootNames());

    QListView list;
    list.setViewMode(QListView::IconMode);
    list.resize(400, 200);
    list.setModel(model.get());
    // A view does not own its delegate, so the list is given as parent and deletes it.
    list.setItemDelegate(new DashboardThumbnailDelegate(&list));
    model->OnNubeoDoneSceneData(Project(QStringLiteral("Statue")));
    list.show();
    QTest::qWait(50);
    EXPECT_TRUE(list.grab().save(QDir(ArtifactFolder()).filePath(QStringLiteral("cloud_projects_signed_in.png"))));
}

TEST_F(DashboardNubeoCloudTest, ProjectWithoutItsFolderCannotBeDeletedWhole)
{
    model->OnNubeoDoneSceneData(Project(QStringLiteral("Loose"), false));
    // Starts as true, so the test also fails if the dialog has no such button at all.
    bool projectButtonEnabled = true;
    // Looks every 10 ms for the modal dialog, which runs inside the delete action below and would
    // otherwise block the test. It stops before answering so that it acts once, and uses
    // deleteLater because it is still inside its own signal.
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &projectButtonEnabled] {
        auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Delete Project"))
                projectButtonEnabled = button->isEnabled();
        }
        Answer(dialog, QStringLiteral("Cancel"));
    });
    poll->start(10);
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_FALSE(projectButtonEnabled);
    EXPECT_EQ(1u, model->ThumbnailCount());
}

TEST_F(DashboardNubeoCloudTest, DeleteWhenTheServerRefusesSaysSoAndKeepsTheRow)
{
    auto scene = Project(QStringLiteral("Bust"));
    // An id the server does not have makes the removal fail there, although the real folders
    // exist. It is set before the scene is reported to the model.
    scene->GetCreationParams()->meshFolderId = QStringLiteral("no-such-folder");
    model->OnNubeoDoneSceneData(scene);
    QSignalSpy failed(model.get(), &DashboardNubeoListModel::ActionFailed);
    // Two dialogs follow each other: the question, then the message about the failure.
    AnswerNextDialogs({QStringLiteral("Delete Model"), QStringLiteral("OK")});
    model->OnThumbnailTaskAction(model->index(0), ENubeoTaskAction_Delete);
    EXPECT_EQ(1u, model->ThumbnailCount());
    EXPECT_EQ(1, failed.count());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
