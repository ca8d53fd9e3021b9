// A photo project from the creation page to a finished mesh through the
// program's own jobs: the photos uploaded to the development server's
// storage, the photo-to-mesh job run there by a stand-in engine, the job's
// record kept in the scene cache.
#include "CreateTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/CloudCreateViewController.h>
#include <app_create/CreateView.h>
#include <app_create/MainState.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/CloudPlatformSession.h>
#include <app_service/service/CloudService.h>
#include <app_service/service/ISceneData.h>
#include <app_service/service/ITaskManager.h>
#include <app_service/service/IUploadFileList.h>
#include <app_service/service/SceneCache.h>

#include <QPointer>
#include <QTemporaryDir>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;

Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

class CreateDevServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_engine = new QTemporaryDir;
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(Kvl::Services::Test::StartOnlineWithStandInEngine(*s_server, *s_engine, error))
            << error.toStdString();
        ASSERT_TRUE(Session().Initialize());
    }
    static void TearDownTestSuite()
    {
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        delete s_engine;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_photos.isValid());
        ASSERT_TRUE(Kvl::Services::Test::SignInProgramSession(*s_server));
    }

    static QTemporaryDir* s_engine;
    static PhotoSceneServer* s_server;
    QTemporaryDir m_photos;
};

QTemporaryDir* CreateDevServerTest::s_engine = nullptr;
PhotoSceneServer* CreateDevServerTest::s_server = nullptr;

TEST_F(CreateDevServerTest, AProjectOfRenderedPhotosBecomesAMeshOnTheServer)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 5, QSize(320, 240));
    ASSERT_EQ(photos.size(), 5);
    MessageRecorder recorder;
    auto* controller = new CloudCreateViewController(); // the program's own jobs
    QPointer<QWidget> view = controller->getView();
    ASSERT_TRUE(controller->GetCreateView()->Initialize(nullptr));
    ASSERT_TRUE(controller->InitializeWorkflow());
    view->show();
    Settle();
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    StartProject(*state, true);
    ASSERT_TRUE(state->AddLocalPhotos(photos));
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));

    ASSERT_TRUE(state->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false))
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().text.toStdString());
    const std::shared_ptr<Kvl::Data::ISceneData> scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene);
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    Settle();

    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    ASSERT_NE(uploads, nullptr);
    ASSERT_EQ(uploads->GetUploadFiles().size(), 5);
    for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles())
        EXPECT_FALSE(file.fileId.isEmpty()) << file.filePath.toStdString();
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty());
    EXPECT_EQ(scene->GetCreationParams()->name, state->ProjectName());
    EXPECT_TRUE(recorder.messages.isEmpty());
    delete view.data();
}

} // namespace
} // namespace Kvl::AppCreate::Testing
