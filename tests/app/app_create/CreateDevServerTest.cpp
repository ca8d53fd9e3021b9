// A photo project from the creation page to a finished mesh through the
// program's own jobs: the photos uploaded to the development server's
// storage, the photo-to-mesh job run there by a stand-in engine, the job's
// record kept in the scene cache.
#include "CreateDevServerFixture.h"
#include "CreateTestSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/AddPhotosCommand.h>
#include <app_create/CloudCreateViewController.h>
#include <app_create/CreateModelFlyout.h>
#include <app_create/CreateProjectPanel.h>
#include <app_create/CreateView.h>
#include <app_create/DragNDropWidget.h>
#include <app_create/MainState.h>
#include <app_create/PhotoLocationFlyout.h>
#include <app_create/PhotoPreview.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/CloudPlatformSession.h>
#include <app_service/service/CloudService.h>
#include <app_service/service/ISceneData.h>
#include <app_service/service/ITaskManager.h>
#include <app_service/service/IUploadFileList.h>
#include <app_service/service/SceneCache.h>
#include <common_util/ConfigKeys.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;

// The server and its engine folder are static and last for the whole suite, so both tests work
// against the same server. The sign-in and the photo folder are renewed for each test.
class CreateDevServerTest : public CreateDevServerFixture {};

// Renders the widget itself rather than the screen and saves it as a PNG in the artifact folder,
// which mkpath creates when needed. A failed save is recorded with the picture's name but does not
// stop the test.
void Picture(QWidget* widget, const QString& name)
{
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(widget->grab().save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(name + QStringLiteral(".png"))))
        << name.toStdString();
}

// Runs `answer` on the modal dialog of type T once it shows.
template<typename T>
void AnswerModal(const std::function<void(T*)>& answer)
{
    // Call this before the step that opens the dialog: a modal dialog holds up its caller, and the
    // timer then fires in the dialog's own event loop. Each shot that finds no visible dialog of
    // type T arms another one 20 ms later. `answer` is copied into the lambda, but whatever it
    // captures by reference must live until it has run.
    QTimer::singleShot(20, [answer]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            AnswerModal<T>(answer);
            return;
        }
        answer(dialog);
    });
}

// Sorted, so the result does not depend on the order in which the server lists the folder.
QStringList FolderNames(const QString& folderId)
{
    QStringList names;
    for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(folderId, QString()))
        names << item.name;
    names.sort();
    return names;
}

// Looks directly under the drive's root, not in subfolders, and skips a plain file of the same
// name. An empty string means there is no such folder, so callers check for it before listing.
QString FolderId(const QString& name)
{
    for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(QStringLiteral("root"), QString())) {
        if (item.name == name && item.isFolder)
            return item.id;
    }
    return QString();
}

// What the page showed of its upload each time the upload reported.
struct UploadSeen {
    QStringList texts;
    QList<int> percents;
};

// The page as the user meets it: the photo source asked over the page, the
// photos chosen in its browse area, a first order that fails (signed out
// while it uploads) leaving the project as it was, then the order from the
// page's button and model flyout, its upload followed on the page and the
// job made by the server's engine under a folder name the drive had free.
TEST_F(CreateDevServerTest, APhotoProjectFromAFolderGoesThroughEachStateToAJobTheServerAccepts)
{
    const QStringList photos = WritePhotoSet(QDir(m_photos.path()), 5, QSize(320, 240));
    // WritePhotoSet leaves out the path of a photo it could not write, so the count shows whether
    // photo_00.jpg to photo_04.jpg are all there.
    ASSERT_EQ(photos.size(), 5);
    // An earlier project took the name.
    QString taken;
    ASSERT_TRUE(Session().CreateFolder(QStringLiteral("Teapot"), taken, QStringLiteral("root"), false));
    // The slash makes this a key inside a QSettings group. The value outlives the test's objects,
    // which is why the test removes it at the end.
    const QString terms = Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
                          + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    QSettings().setValue(terms, true);
    // While it lives, the recorder answers each workflow message with Ok, so no message box waits
    // for a user. What it collected is checked at the end.
    MessageRecorder recorder;
    auto* controller = new CloudCreateViewController(); // the program's own jobs and session
    QPointer<QWidget> view;
    QString error;
    ASSERT_TRUE(InitializeCreatePage(*controller, view, error)) << error.toStdString();
    view->resize(900, 640);
    view->show();
    Settle();
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    auto* panel = view->findChild<CreateProjectPanel*>();
    ASSERT_NE(panel, nullptr);

    bool asked = false;
    // Start is called directly here, without the asker StartProject installs, so the real flyout
    // opens. It has to be armed first, because Start returns after the flyout has been answered,
    // as the check of `asked` right behind it relies on.
    AnswerModal<PhotoLocationFlyout>([&asked](PhotoLocationFlyout* flyout) {
        asked = true;
        Picture(flyout, QStringLiteral("c1_photo_source"));
        QTest::mouseClick(flyout->findChild<QToolButton*>(QStringLiteral("hdd_toolButton")), Qt::LeftButton);
    });
    state->Start(QVariant(true));
    ASSERT_TRUE(asked) << "the cloud project asks where its photos come from";
    EXPECT_EQ(state->Step(), EWorkflowStep::eChoosingPhotos);
    EXPECT_TRUE(state->CurrentFolder().id.isEmpty()) << "a new project on the drive";
    Settle();
    Picture(view, QStringLiteral("c2_choosing_photos"));

    DragNDropWidget* browse = panel->Preview()->DropArea();
    ASSERT_TRUE(browse->isVisible());
    // Stands in for the file dialog: the click on the browse area gets the five paths at once.
    // `photos` is captured by reference and outlives the page, which is deleted at the end of the
    // test.
    browse->SetFileChooser([&photos](QWidget*, const QString&) { return photos; });
    QTest::mouseClick(browse, Qt::LeftButton);
    // Checked straight after the click, before WaitFor runs the event loop, because the step moves
    // on to eReady once the photos have been read.
    EXPECT_EQ(state->Step(), EWorkflowStep::eReadingPhotos);
    Picture(view, QStringLiteral("c3_reading_photos"));
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    // The state being ready does not prove that the panel has listed the photos yet, so the list
    // is awaited separately.
    ASSERT_TRUE(WaitFor([panel]() { return panel->ListedPhotoCount() == 5; }));
    Settle(200);
    Picture(view, QStringLiteral("c4_ready"));

    // Signed out between the choice and the upload: the order fails with its
    // reason and the project is as it was, every photo still to send.
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    ASSERT_TRUE(Session().Logout());
    // The order is still accepted without a session. The failure arrives later, while the job
    // runs, and brings the step from eSubmitted back to eReady.
    ASSERT_TRUE(state->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false));
    EXPECT_EQ(state->Step(), EWorkflowStep::eSubmitted);
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }, 60000));
    // The task manager must be idle too, so that nothing of the failed order still runs when the
    // second order waits for the count to reach zero.
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 60000));
    EXPECT_FALSE(state->IsCompleted());
    EXPECT_TRUE(state->LastError().contains(QLatin1String("signed out"))) << state->LastError().toStdString();
    EXPECT_EQ(panel->NoticeText(), state->LastError()) << "the page names the reason";
    EXPECT_TRUE(panel->NoticeText().contains(QLatin1String("to upload: 5"))) << panel->NoticeText().toStdString();
    EXPECT_EQ(state->Photos().size(), 5);
    // The five photos still count as local here; after the successful order the same query finds
    // five as kInCloud.
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(state->CurrentFolder(), PhotoInfo::kLocal).size(), 5);
    EXPECT_TRUE(panel->CanCreate()) << "the model can be ordered again";
    ASSERT_NE(controller->findCommand(AddPhotosCommand::className()), nullptr);
    EXPECT_TRUE(controller->findCommand(AddPhotosCommand::className())->isEnabled()) << "and photos added";
    Settle();
    Picture(view, QStringLiteral("c5_failed_order"));

    // Signed in again, the user orders from the page: the flyout's name is
    // taken on the drive, so the project's folder gets the next free one.
    ASSERT_TRUE(Kvl::Services::Test::SignInProgramSession(*s_server));
    UploadSeen seen;
    // The panel is the context object, so the connection also ends if the panel is destroyed. The
    // lambda writes into `seen`, a local of this test.
    const QMetaObject::Connection watch =
        QObject::connect(&state->Uploads(), &CloudUploadFollower::SetUploadProgressDetails, panel,
                         [&seen, panel, view](const Kvl::Services::UploadTask::ProgressDetails& details) {
                             // Reports without files are left out, so the last entries describe
                             // the photos' upload.
                             if (details.fileCount == 0)
                                 return;
                             seen.texts << panel->UploadText();
                             seen.percents << panel->UploadPercent();
                             if (seen.texts.size() == 1)
                                 Picture(view, QStringLiteral("c7_uploading"));
                         });
    // Armed before the click on the page's button, since the flyout is modal. The name typed is
    // the one already taken: "Teapot" exists in the root, so the project is expected as
    // "Teapot-1".
    AnswerModal<CreateModelFlyout>([view](CreateModelFlyout* flyout) {
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Teapot"));
        Picture(flyout, QStringLiteral("c6_model_flyout"));
        QTest::mouseClick(flyout->findChild<QPushButton*>(QStringLiteral("start_button")), Qt::LeftButton);
    });
    // Drops messages of the failed order, so the failure text below and the final check for no
    // messages concern the second order alone.
    recorder.messages.clear();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton")), Qt::LeftButton);
    ASSERT_EQ(state->Step(), EWorkflowStep::eSubmitted)
        << (recorder.messages.isEmpty() ? state->LastError().toStdString()
                                        : recorder.messages.last().text.toStdString());
    EXPECT_EQ(state->ProjectName(), QStringLiteral("Teapot-1"));
    EXPECT_EQ(state->CurrentFolder().name, QStringLiteral("Teapot-1"));
    EXPECT_TRUE(panel->IsUploadProgressShown());
    // The 90 seconds cover both the upload and the engine's job, against WaitFor's default of 10.
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    ASSERT_TRUE(WaitFor([panel]() { return !panel->IsUploadProgressShown(); }));
    Settle();
    // From here on `seen` stays as it is while the checks read it.
    QObject::disconnect(watch);
    Picture(view, QStringLiteral("c8_job_done"));

    ASSERT_FALSE(seen.texts.isEmpty()) << "the page showed the upload";
    EXPECT_TRUE(seen.texts.last().startsWith(QLatin1String("Uploading the photos: ")))
        << seen.texts.last().toStdString();
    // Looked for anywhere in the list, while the last entry is held just to its opening words and
    // to 100 percent.
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("Uploading the photos: 5 of 5 sent.")));
    EXPECT_EQ(seen.percents.last(), 100);
    EXPECT_EQ(panel->UploadText(), QStringLiteral("All photos were uploaded."));
    const std::shared_ptr<Kvl::Data::ISceneData> scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene && scene->GetCreationParams());
    EXPECT_EQ(scene->GetCreationParams()->name, QStringLiteral("Teapot-1"));
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty()) << "the server made the mesh";
    const QString folderId = FolderId(QStringLiteral("Teapot-1"));
    ASSERT_FALSE(folderId.isEmpty());
    const QStringList names = FolderNames(folderId);
    // Tests for each photo by file name instead of comparing whole lists, so other files in the
    // folder do not matter.
    for (const QString& path : photos)
        EXPECT_TRUE(names.contains(QFileInfo(path).fileName())) << path.toStdString();
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(state->CurrentFolder(), PhotoInfo::kInCloud).size(), 5);
    EXPECT_TRUE(recorder.messages.isEmpty());
    QSettings().remove(terms);
    // A QPointer does not own its widget, so the page is deleted by hand.
    delete view.data();
}

// Takes the same route without the page's dialogs: the project is started, filled and ordered
// through the state's own methods, and the result is read from the scene's upload list and
// creation parameters instead of the page's texts.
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
    // Answers the photo source question with an empty cloud file, meaning the local drive, so no
    // flyout opens.
    StartProject(*state, true);
    ASSERT_TRUE(state->AddLocalPhotos(photos));
    // AddLocalPhotos returns before the photos have been read; the model is ordered once the state
    // is ready.
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));

    ASSERT_TRUE(state->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false))
        << (recorder.messages.isEmpty() ? std::string() : recorder.messages.last().text.toStdString());
    const std::shared_ptr<Kvl::Data::ISceneData> scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene);
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    Settle();

    // The scene is reached through a second interface it implements. The plain pointer stays valid
    // because `scene` keeps the object alive.
    const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
    ASSERT_NE(uploads, nullptr);
    // Without this check an empty list would pass the loop below untested.
    ASSERT_EQ(uploads->GetUploadFiles().size(), 5);
    for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles())
        EXPECT_FALSE(file.fileId.isEmpty()) << file.filePath.toStdString();
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty());
    // No name was entered in this test, so the scene's name is compared with the one the state
    // holds.
    EXPECT_EQ(scene->GetCreationParams()->name, state->ProjectName());
    EXPECT_TRUE(recorder.messages.isEmpty());
    delete view.data();
}

} // namespace
} // namespace Kvl::AppCreate::Testing
