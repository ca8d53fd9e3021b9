// A photo project from the creation page to a finished mesh through the
// program's own jobs: the photos uploaded to the development server's
// storage, the photo-to-mesh job run there by a stand-in engine, the job's
// record kept in the scene cache.
#include "../CreateDevServerFixture.h"
#include "../CreateTestSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/cloud/CloudThumbnailLoader.h>
#include <app_create/cloud/PhotoLocationFlyout.h>
#include <app_create/jobs/CreateModelFlyout.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateProjectPanel.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/MainState.h>
#include <app_create/photos/AddPhotosCommand.h>
#include <app_create/photos/DragNDropWidget.h>
#include <app_create/photos/PhotoItemPainter.h>
#include <app_create/photos/PhotoModel.h>
#include <app_create/photos/PhotoPreview.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/jobs/SceneCache.h>
#include <app_service/service/scenedata/ISceneData.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <app_service/service/tasks/IUploadFileList.h>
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
#include <QUuid>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::MeshCreationTask;
using Kvl::Services::Test::PhotoSceneServer;

class CreateDevServerTest : public CreateDevServerFixture {};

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
    QTimer::singleShot(20, [answer]() {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            AnswerModal<T>(answer);
            return;
        }
        answer(dialog);
    });
}

QStringList FolderNames(const QString& folderId)
{
    QStringList names;
    for (const Kvl::Services::FileInfo& item : Session().ListFolderContents(folderId, QString()))
        names << item.name;
    names.sort();
    return names;
}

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
    ASSERT_EQ(photos.size(), 5);
    // An earlier project took the name.
    QString taken;
    ASSERT_TRUE(Session().CreateFolder(QStringLiteral("Teapot"), taken, QStringLiteral("root"), false));
    const QString terms = Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
                          + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    QSettings().setValue(terms, true);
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
    browse->SetFileChooser([&photos](QWidget*, const QString&) { return photos; });
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_EQ(state->Step(), EWorkflowStep::eReadingPhotos);
    Picture(view, QStringLiteral("c3_reading_photos"));
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }));
    ASSERT_TRUE(WaitFor([panel]() { return panel->ListedPhotoCount() == 5; }));
    Settle(200);
    Picture(view, QStringLiteral("c4_ready"));

    // Signed out between the choice and the upload: the order fails with its
    // reason and the project is as it was, every photo still to send.
    Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    ASSERT_TRUE(Session().Logout());
    ASSERT_TRUE(state->CreateModel(MeshCreationTask::CreationParameters::EMeshQuality_Standard, false, false));
    EXPECT_EQ(state->Step(), EWorkflowStep::eSubmitted);
    ASSERT_TRUE(WaitFor([state]() { return state->Step() == EWorkflowStep::eReady; }, 60000));
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 60000));
    EXPECT_FALSE(state->IsCompleted());
    EXPECT_TRUE(state->LastError().contains(QLatin1String("signed out"))) << state->LastError().toStdString();
    EXPECT_EQ(panel->NoticeText(), state->LastError()) << "the page names the reason";
    EXPECT_TRUE(panel->NoticeText().contains(QLatin1String("to upload: 5"))) << panel->NoticeText().toStdString();
    EXPECT_EQ(state->Photos().size(), 5);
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
    const QMetaObject::Connection watch =
        QObject::connect(&state->Uploads(), &CloudUploadFollower::SetUploadProgressDetails, panel,
                         [&seen, panel, view](const Kvl::Services::UploadTask::ProgressDetails& details) {
                             if (details.fileCount == 0)
                                 return;
                             seen.texts << panel->UploadText();
                             seen.percents << panel->UploadPercent();
                             if (seen.texts.size() == 1)
                                 Picture(view, QStringLiteral("c7_uploading"));
                         });
    AnswerModal<CreateModelFlyout>([view](CreateModelFlyout* flyout) {
        flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(QStringLiteral("Teapot"));
        Picture(flyout, QStringLiteral("c6_model_flyout"));
        QTest::mouseClick(flyout->findChild<QPushButton*>(QStringLiteral("start_button")), Qt::LeftButton);
    });
    recorder.messages.clear();
    QTest::mouseClick(view->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton")), Qt::LeftButton);
    ASSERT_EQ(state->Step(), EWorkflowStep::eSubmitted)
        << (recorder.messages.isEmpty() ? state->LastError().toStdString()
                                        : recorder.messages.last().text.toStdString());
    EXPECT_EQ(state->ProjectName(), QStringLiteral("Teapot-1"));
    EXPECT_EQ(state->CurrentFolder().name, QStringLiteral("Teapot-1"));
    EXPECT_TRUE(panel->IsUploadProgressShown());
    ASSERT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
    ASSERT_TRUE(WaitFor([panel]() { return !panel->IsUploadProgressShown(); }));
    Settle();
    QObject::disconnect(watch);
    Picture(view, QStringLiteral("c8_job_done"));

    ASSERT_FALSE(seen.texts.isEmpty()) << "the page showed the upload";
    EXPECT_TRUE(seen.texts.last().startsWith(QLatin1String("Uploading the photos: ")))
        << seen.texts.last().toStdString();
    EXPECT_TRUE(seen.texts.contains(QStringLiteral("Uploading the photos: 5 of 5 sent.")));
    EXPECT_EQ(seen.percents.last(), 100);
    EXPECT_EQ(panel->UploadText(), QStringLiteral("All photos were uploaded."));
    EXPECT_EQ(state->Step(), EWorkflowStep::eUploaded);
    EXPECT_EQ(panel->StepText(), QStringLiteral("The photos are in the cloud, which is making the model."))
        << "the step line follows the upload's end";
    const std::shared_ptr<Kvl::Data::ISceneData> scene = controller->GetCreateView()->GetSceneData();
    ASSERT_TRUE(scene && scene->GetCreationParams());
    EXPECT_EQ(scene->GetCreationParams()->name, QStringLiteral("Teapot-1"));
    EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty()) << "the server made the mesh";
    const QString folderId = FolderId(QStringLiteral("Teapot-1"));
    ASSERT_FALSE(folderId.isEmpty());
    const QStringList names = FolderNames(folderId);
    for (const QString& path : photos)
        EXPECT_TRUE(names.contains(QFileInfo(path).fileName())) << path.toStdString();
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(state->CurrentFolder(), PhotoInfo::kInCloud).size(), 5);
    EXPECT_TRUE(recorder.messages.isEmpty());
    QSettings().remove(terms);
    delete view.data();
}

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

// The page of a cloud project whose photos come from an existing folder of
// the drive, with the model's terms accepted.
class FolderPage {
public:
    void Open()
    {
        QSettings().setValue(Terms(), true);
        auto* controller = new CloudCreateViewController();
        QString error;
        ASSERT_TRUE(OpenCreatePage(*controller, m_view, true, error)) << error.toStdString();
        m_state = qobject_cast<MainState*>(controller->GetCurrentState());
        ASSERT_NE(m_state, nullptr);
        m_page = m_view->findChild<PhotoPreview*>();
        ASSERT_NE(m_page, nullptr);
        m_create = m_page->findChild<QPushButton*>(QStringLiteral("create_model_toolbutton"));
        ASSERT_NE(m_create, nullptr);
    }
    ~FolderPage()
    {
        Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
        EXPECT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
        delete m_view.data();
        QSettings().remove(Terms());
    }
    static QString Terms()
    {
        return Kvl::Utilities::CFG_ELEM_GENERAL + QLatin1Char('/')
               + Kvl::Utilities::CFG_ELEM_WS_CREATE_CLOUD_TERM_AND_CONDITION_ACCEPTED;
    }

    // A folder of the drive holding `files`; the ids of its photos by name.
    Kvl::Services::SCloudFile MakeFolder(const QString& name, const QStringList& files, QMap<QString, QString>& ids)
    {
        Kvl::Services::SCloudFile folder(name, QString());
        EXPECT_TRUE(Session().CreateFolder(folder.name, folder.id, QStringLiteral("root"), false));
        for (const QString& path : files) {
            QString id;
            EXPECT_TRUE(Session().Upload(QFileInfo(path).fileName(), path, id, folder.id, QUuid(), false));
            ids.insert(QFileInfo(path).fileName(), id);
        }
        return folder;
    }

    void ChooseFolder(const Kvl::Services::SCloudFile& folder)
    {
        m_state->ChooseCloudFolder(folder);
        m_state->WaitForFolderPhotos();
        ASSERT_TRUE(m_page->CloudLoader()->WaitForFinished(30000));
        Settle();
    }

    // Ticks or unticks the page's item of a photo, as a click on its box does.
    void Tick(const QString& photo, bool on)
    {
        PhotoModel* model = m_page->Model();
        const int row = model->RowOfPath(photo);
        PhotoItemPainter* item = model->PhotoAt(row);
        ASSERT_NE(item, nullptr) << photo.toStdString();
        if (item->IsSelected() != on)
            item->ToggleSelection(model->index(row));
        ASSERT_EQ(item->IsSelected(), on) << photo.toStdString();
    }

    // Orders the model named `model` from the page's button and its flyout;
    // the job's photos by their name, each with the id it has in the cloud, once it ended.
    // A job of photos all in the folder uploads nothing: it is at once with the cloud.
    QMap<QString, QString> OrderFromThePage(MessageRecorder& recorder, const QString& model,
                                            EWorkflowStep ordered = EWorkflowStep::eSubmitted)
    {
        AnswerModal<CreateModelFlyout>([model](CreateModelFlyout* flyout) {
            flyout->findChild<QLineEdit*>(QStringLiteral("modelname_lineedit"))->setText(model);
            QTest::mouseClick(flyout->findChild<QPushButton*>(QStringLiteral("start_button")), Qt::LeftButton);
            // A refused start would keep the flyout open for good.
            if (flyout->isVisible()) {
                ADD_FAILURE() << "the model flyout did not start the order";
                flyout->reject();
            }
        });
        QTest::mouseClick(m_create, Qt::LeftButton);
        EXPECT_EQ(m_state->Step(), ordered)
            << (recorder.messages.isEmpty() ? m_state->LastError().toStdString()
                                            : recorder.messages.last().text.toStdString());
        Kvl::Services::ITaskManager& manager = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
        EXPECT_TRUE(WaitFor([&manager]() { return manager.GetRunningTaskCount() == 0; }, 90000));
        Settle();
        QMap<QString, QString> sent;
        const std::shared_ptr<Kvl::Data::ISceneData> scene = m_state->GetController()->GetCreateView()->GetSceneData();
        const auto* uploads = dynamic_cast<const Kvl::Data::IUploadFileList*>(scene.get());
        if (uploads == nullptr || !scene->GetCreationParams()) {
            ADD_FAILURE() << "the order made no job";
            return sent;
        }
        EXPECT_FALSE(scene->GetCreationParams()->meshFileId.isEmpty()) << "the server made no mesh";
        for (const Kvl::Data::UploadFile& file : uploads->GetUploadFiles()) {
            if (file.selected)
                sent.insert(QFileInfo(file.filePath).fileName(), file.fileId);
        }
        return sent;
    }

    QPointer<QWidget> m_view;
    MainState* m_state = nullptr;
    PhotoPreview* m_page = nullptr;
    QPushButton* m_create = nullptr;
};

QString FirstLine(const QString& selection)
{
    return selection.section(QLatin1String(" / "), 0, 0);
}

// The folder's photos count on the page as local ones do: within the limits
// the model can be ordered, unticked below the fewest it cannot, and the job
// is made of exactly the ticked photos. The fifth photo would fail the
// server's engine, so the mesh shows that it was left out.
TEST_F(CreateDevServerTest, TheTickedPhotosOfAFolderAreCountedAndOrderedFromThePage)
{
    FolderPage page;
    ASSERT_NO_FATAL_FAILURE(page.Open());
    QStringList files = WritePhotoSet(QDir(m_photos.path()), 4, QSize(320, 240));
    files << WriteTextFile(QDir(m_photos.path()), QStringLiteral("photo_04.jpg"), "fail: not to be sent");
    QMap<QString, QString> ids;
    const Kvl::Services::SCloudFile folder = page.MakeFolder(QStringLiteral("Folder only"), files, ids);
    MessageRecorder recorder;
    page.ChooseFolder(folder);
    ASSERT_EQ(page.m_page->ListedPhotoCount(), 5);
    EXPECT_EQ(page.m_state->ChosenPhotoCount(), 5);
    EXPECT_EQ(FirstLine(page.m_page->SelectionText()), QStringLiteral("5 out of 5 photos selected"));
    EXPECT_EQ(page.m_state->Step(), EWorkflowStep::eReady);
    EXPECT_TRUE(page.m_page->CanCreate());

    page.Tick(QStringLiteral("photo_04.jpg"), false);
    page.Tick(QStringLiteral("photo_03.jpg"), false);
    EXPECT_EQ(FirstLine(page.m_page->SelectionText()), QStringLiteral("3 out of 5 photos selected"));
    EXPECT_FALSE(page.m_page->CanCreate()) << "fewer than the fewest";
    recorder.messages.clear();
    page.m_page->on_create_model_toolbutton_clicked();
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_EQ(recorder.messages.first().text,
              QStringLiteral("A model needs at least %1 chosen photos.").arg(MainState::kMinimumPhotoCount));
    EXPECT_EQ(page.m_state->Step(), EWorkflowStep::eReady);
    EXPECT_FALSE(page.m_state->SubmittedGroup());

    page.Tick(QStringLiteral("photo_03.jpg"), true);
    EXPECT_EQ(page.m_state->ChosenPhotoCount(), 4);
    ASSERT_TRUE(page.m_page->CanCreate());
    recorder.messages.clear();
    const QMap<QString, QString> sent =
        page.OrderFromThePage(recorder, QStringLiteral("FolderModel"), EWorkflowStep::eUploaded);
    EXPECT_EQ(FolderNames(folder.id).filter(QStringLiteral(".jpg")).size(), 5) << "nothing was uploaded";
    EXPECT_EQ(page.m_view->findChild<CreateProjectPanel*>()->StepText(),
              QStringLiteral("The photos are in the cloud, which is making the model."));
    QMap<QString, QString> ticked = ids;
    ticked.remove(QStringLiteral("photo_04.jpg"));
    EXPECT_EQ(sent, ticked);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

// Cloud and local photos together: a local photo the folder already holds is
// one photo, ticks of either kind count, and the order sends the ticked
// folder photos and uploads the ticked new local one.
TEST_F(CreateDevServerTest, AFolderAndLocalPhotosCountEachPhotoOnce)
{
    FolderPage page;
    ASSERT_NO_FATAL_FAILURE(page.Open());
    const QStringList files = WritePhotoSet(QDir(m_photos.path()), 5, QSize(320, 240));
    QMap<QString, QString> ids;
    const Kvl::Services::SCloudFile folder = page.MakeFolder(QStringLiteral("Folder and disk"), files.mid(0, 4), ids);
    MessageRecorder recorder;
    page.ChooseFolder(folder);
    ASSERT_EQ(page.m_page->ListedPhotoCount(), 4);
    ASSERT_TRUE(page.m_state->AddLocalPhotos({files.at(0), files.at(4)}));
    page.m_state->WaitForPhotos();
    ASSERT_TRUE(WaitFor([&page]() { return page.m_state->Step() == EWorkflowStep::eReady; }));
    Settle();
    EXPECT_TRUE(page.m_state->RefusedPhotos().isEmpty());

    struct Case {
        const char* photo;
        bool on;
        int count;
        bool canCreate;
    };
    const Case cases[] = {
        {nullptr, true, 5, true},          // four in the folder, one of them also on disk, and a new one
        {"photo_04.jpg", false, 4, true},  // the new local photo
        {"photo_01.jpg", false, 3, false}, // a photo only in the folder
        {"photo_00.jpg", false, 2, false}, // the one both on disk and in the folder
        {"photo_00.jpg", true, 3, false},  {"photo_04.jpg", true, 4, true},
    };
    for (const Case& step : cases) {
        if (step.photo != nullptr) {
            // A photo on disk is listed by its path, one only in the folder by its name.
            QString item = QString::fromLatin1(step.photo);
            for (const QString& path : {files.at(0), files.at(4)}) {
                if (QFileInfo(path).fileName() == item)
                    item = path;
            }
            page.Tick(item, step.on);
        }
        SCOPED_TRACE(step.photo != nullptr ? step.photo : "listed");
        EXPECT_EQ(page.m_page->ListedPhotoCount(), 5);
        EXPECT_EQ(page.m_state->ChosenPhotoCount(), step.count);
        EXPECT_EQ(FirstLine(page.m_page->SelectionText()),
                  QStringLiteral("%1 out of 5 photos selected").arg(step.count));
        EXPECT_EQ(page.m_page->CanCreate(), step.canCreate);
    }

    const QMap<QString, QString> sent = page.OrderFromThePage(recorder, QStringLiteral("MixedModel"));
    EXPECT_EQ(FolderNames(folder.id).filter(QStringLiteral(".jpg")),
              QStringList({"photo_00.jpg", "photo_01.jpg", "photo_02.jpg", "photo_03.jpg", "photo_04.jpg"}))
        << "the new photo uploaded, each photo once";
    EXPECT_EQ(sent.keys(), QStringList({"photo_00.jpg", "photo_02.jpg", "photo_03.jpg", "photo_04.jpg"}));
    EXPECT_EQ(sent.value(QStringLiteral("photo_00.jpg")), ids.value(QStringLiteral("photo_00.jpg")))
        << "the photo the folder holds is not sent again";
    EXPECT_FALSE(sent.value(QStringLiteral("photo_04.jpg")).isEmpty()) << "the new photo was uploaded";
    EXPECT_TRUE(recorder.messages.isEmpty());
}

} // namespace
} // namespace Kvl::AppCreate::Testing
