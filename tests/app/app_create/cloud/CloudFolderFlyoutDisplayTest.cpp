// The photo location flyout and the cloud folder list under a display,
// against the development server's drive: the folders listed and sorted, the
// first one of the server's order chosen after every listing, previews of
// the folders' photos, the choice of the local or the cloud drive, and the
// sign-in when nobody is signed in. Pictures of the flyouts as the X screen
// shows them go to build/artifacts/app_create.
#include "../CreateTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_create/cloud/CloudFolderStore.h>
#include <app_create/cloud/DashboardPhotoProjectOption.h>
#include <app_create/cloud/NubeoFolderListFlyout.h>
#include <app_create/cloud/PhotoLocationFlyout.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateView.h>
#include <app_create/pages/MainState.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardNubeoThumbnail.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/scenedata/CachedPhotoSceneData.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmapCache>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::Services::SCloudFile;
using Kvl::Services::Test::PhotoSceneServer;

// The session of the service singleton: the same object the fixture signs in, and the one on which
// the sign-in test emits LoggedIn by hand.
Kvl::Services::CloudPlatformSession& Session()
{
    return Kvl::Services::CloudService::GetInstance().CloudSession();
}

// The picture of the widget as the X screen shows it.
void SavePicture(QWidget* widget, const QString& name)
{
    // The grab copies what is on the screen, not what the widget would paint, so layout and
    // painting need time to finish first.
    Settle(300);
    QScreen* screen = QGuiApplication::primaryScreen();
    // A failed ASSERT leaves this helper alone; the calling test goes on after it, so a missing
    // picture does not stop the checks that follow.
    ASSERT_NE(screen, nullptr);
    // Window 0 is the whole screen, so the area has to be given in screen coordinates and not in
    // those of the widget.
    const QRect onScreen(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    const QImage picture = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height())
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(picture.save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath(name)));
}

// The drive of the session, signed out as far as the flyout asks.
class SignedOutStore : public ICloudFolderStore {
public:
    // Just the flag answers here, whatever the real session says. Listings and previews go on to
    // the real store, so once a test sets the flag the flyout shows the server's own folders.
    bool IsLoggedIn() override { return signedIn; }
    std::vector<Kvl::Services::FileInfo> ListFolder(const QString& id) override
    {
        return GetCloudFolderStore()->ListFolder(id);
    }
    QImage FolderPreview(const QString& id, const QStringList& formats) override
    {
        return GetCloudFolderStore()->FolderPreview(id, formats);
    }
    bool CreateFolder(const QString&, QString&) override { return false; }
    // Starts as signed out. A test keeps its shared pointer to the store and sets this while the
    // flyout is using it.
    bool signedIn = false;
};

// Server, photos and folders are static and shared by the tests of the suite, while each test gets
// its own CreateView. What a test makes on the drive therefore stays for the ones after it: the
// option dialog test adds "Stone wall", and the tests that expect exactly three folders stand
// before it. Later tests look folders up by name, or run against a store of their own.
class CloudFolderFlyoutDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new PhotoSceneServer;
        s_photos = new QTemporaryDir;
        QString error;
        ASSERT_TRUE(s_server->Start({}, error)) << error.toStdString();
        // Set before the session is initialised and signed in. The teardown goes the other way: it
        // signs out and goes back offline before the server is deleted.
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(Session().Initialize());
        ASSERT_TRUE(Kvl::Services::Test::SignInProgramSession(*s_server));
        // In the server's order cherry, Apple, banana; cherry and banana hold
        // photos, Apple none.
        const QStringList photos = WritePhotoSet(QDir(s_photos->path()), 2, QSize(320, 240));
        // The uploads below index photos 0 and 1 directly, so a shorter set has to stop here.
        ASSERT_EQ(photos.size(), 2);
        for (const QString& name : {QStringLiteral("cherry"), QStringLiteral("Apple"), QStringLiteral("banana")}) {
            // The record starts with a name and an empty id; CreateFolder fills in the id, which
            // is why the record is appended after that call and not before.
            SCloudFile folder(name, QString());
            ASSERT_TRUE(Session().CreateFolder(name, folder.id, QStringLiteral("root"), false));
            // Kept in the order of making: 0 cherry, 1 Apple, 2 banana. The list widget is sorted,
            // with row 0 Apple, 1 banana and 2 cherry, so row 1 in a test corresponds to
            // s_folders[2].
            s_folders.append(folder);
            if (name == QLatin1String("Apple"))
                continue;
            QString id;
            // Cherry gets the first picture and banana the second, both under the same file name,
            // so a photo's name does not tell which of the two folders it is from.
            ASSERT_TRUE(Session().Upload(QStringLiteral("view.jpg"), photos[name == QLatin1String("cherry") ? 0 : 1],
                                         id, folder.id, QUuid(), false));
        }
    }
    static void TearDownTestSuite()
    {
        // Signs out while the server still exists; deleting the server first would leave the
        // session signed in to nothing.
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
        delete s_photos;
    }
    void SetUp() override
    {
        // The pixmap cache belongs to the whole application. Without clearing it, a preview
        // fetched by an earlier test could be found again and hide a fetch that no longer works.
        QPixmapCache::clear();
        ASSERT_TRUE(m_view.Initialize(nullptr));
    }

    static QStringList ListedNames(NubeoFolderListFlyout& list)
    {
        // Looks the widget up by object name. If there is none, the loop condition ends at once
        // and the result is an empty list, which the callers' comparisons then report.
        auto* widget = list.findChild<QListWidget*>(QStringLiteral("folder_listWidget"));
        QStringList names;
        for (int i = 0; widget != nullptr && i < widget->count(); ++i)
            names << widget->item(i)->text();
        return names;
    }
    static bool HasPreview(NubeoFolderListFlyout& list)
    {
        // A label without a picture returns a null pixmap, so "no preview" means that nothing is
        // set, not that the label is hidden.
        return !list.findChild<QLabel*>(QStringLiteral("preview_photo_label"))->pixmap(Qt::ReturnByValue).isNull();
    }

    static PhotoSceneServer* s_server;
    static QTemporaryDir* s_photos;
    static QList<SCloudFile> s_folders;
    // The flyouts and lists get a pointer to this view. They are locals of the test body, so they
    // are gone before the fixture and its view are destroyed.
    CreateView m_view;
};

PhotoSceneServer* CloudFolderFlyoutDisplayTest::s_server = nullptr;
QTemporaryDir* CloudFolderFlyoutDisplayTest::s_photos = nullptr;
QList<SCloudFile> CloudFolderFlyoutDisplayTest::s_folders;

// Goes through one life of the folder list: first listing, previews, change of folder, hiding and
// showing, refresh, and Open. The steps build on each other, since later ones count on the
// previews and rows that the first listing brought.
TEST_F(CloudFolderFlyoutDisplayTest, TheFolderListIsSortedAndStartsAtTheServersFirstFolder)
{
    NubeoFolderListFlyout list;
    list.SetView(&m_view);
    // Attached before the list is shown, because showing starts the listing and a picture that
    // came before the spy would not be counted.
    QSignalSpy pictures(&list, &NubeoFolderListFlyout::CloudFolderPixmapRetrieved);
    list.show();
    // A list that has not begun to load is not loading either, so the wait asks for names as well.
    ASSERT_TRUE(WaitFor([&]() { return !list.IsLoading() && !ListedNames(list).isEmpty(); }));
    EXPECT_EQ(ListedNames(list), QStringList({"Apple", "banana", "cherry"}));
    // Asks the drive again for its order instead of writing "cherry" here, so the check holds
    // whichever folder the server puts first. With no folders value(0) would be an empty record.
    const SCloudFile first = ListCloudFolders(*GetCloudFolderStore()).entries.value(0);
    EXPECT_EQ(list.SelectedFolder(), first) << "the first of the server's order";
    auto* open = list.findChild<QPushButton*>(QStringLiteral("open_button"));
    EXPECT_TRUE(open->isEnabled());
    ASSERT_TRUE(WaitFor([&]() { return pictures.size() == 2; }));
    // The two expected pictures are cherry's and banana's. The extra time lets a wrong third one
    // arrive, which the wait for exactly two could not notice.
    Settle(300);
    EXPECT_EQ(pictures.size(), 2) << "Apple has no photo, so no preview";
    EXPECT_EQ(HasPreview(list), first.name != QLatin1String("Apple"));

    // Another folder: its cached preview at once; Apple shows none.
    auto* widget = list.findChild<QListWidget*>(QStringLiteral("folder_listWidget"));
    // Row 1 is banana. No wait follows: its picture has already come, so the preview has to be set
    // within the change of row itself.
    widget->setCurrentRow(1);
    EXPECT_EQ(list.SelectedFolder(), s_folders[2]);
    EXPECT_TRUE(HasPreview(list));
    widget->setCurrentRow(0);
    EXPECT_FALSE(HasPreview(list));
    // A picture of another folder does not replace the preview.
    QImage other(40, 30, QImage::Format_RGB32);
    other.fill(Qt::darkGreen);
    // Emits the list's own signal for a folder that is not in the list, as a late answer would.
    // Apple is selected and has no preview, so a wrongly accepted picture would show at once.
    emit list.CloudFolderPixmapRetrieved(SCloudFile(QStringLiteral("elsewhere"), QStringLiteral("x1")), other);
    EXPECT_FALSE(HasPreview(list));
    widget->setCurrentRow(2);

    // Shown again: not listed again; refreshed: the server's first again.
    list.hide();
    list.show();
    // Checked right after show(), without running the event loop, so a second listing started by
    // showing would be seen here.
    EXPECT_FALSE(list.IsLoading());
    QTest::mouseClick(list.findChild<QToolButton*>(QStringLiteral("refresh_toolButton")), Qt::LeftButton);
    list.WaitForLoading(); // returns right after a refresh
    ASSERT_TRUE(WaitFor([&]() { return !list.IsLoading(); }));
    EXPECT_EQ(list.SelectedFolder(), first);
    // The selected record and the highlighted row are checked apart, as a refresh has to bring
    // both back to the same folder.
    EXPECT_EQ(widget->currentItem()->text(), first.name);
    SavePicture(&list, QStringLiteral("cloud_folder_list.png"));

    QSignalSpy opened(&list, &NubeoFolderListFlyout::Open);
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 1);
}

// Uses one flyout for several runs in a row, because what it keeps between them matters: the
// folders and the chosen one stay, while the list is folded again after Open and after closing.
TEST_F(CloudFolderFlyoutDisplayTest, TheLocationFlyoutChoosesTheLocalDriveOrACloudFolder)
{
    PhotoLocationFlyout flyout(&m_view, nullptr);
    flyout.show();
    Settle();
    auto* cloud = flyout.findChild<QToolButton*>(QStringLiteral("cloud_toolButton"));
    // Taken after the layout has settled and before the first unfolding; the folded height is
    // later expected back to the pixel.
    const int foldedHeight = flyout.height();
    QTest::mouseClick(cloud, Qt::LeftButton);
    EXPECT_TRUE(flyout.IsCloudListShown());
    EXPECT_TRUE(cloud->isChecked());
    EXPECT_TRUE(flyout.FolderList()->isVisible());
    ASSERT_TRUE(WaitFor([&]() { return !flyout.FolderList()->IsLoading(); }));
    Settle();
    EXPECT_GT(flyout.height(), foldedHeight + 200) << "the dialog grows with the list";
    // Row 2 is cherry, which has a photo. With Apple in row 0 the wait for a preview would never
    // end well.
    flyout.FolderList()->findChild<QListWidget*>(QStringLiteral("folder_listWidget"))->setCurrentRow(2);
    ASSERT_TRUE(WaitFor([&]() { return HasPreview(*flyout.FolderList()); }));
    SavePicture(&flyout, QStringLiteral("photo_location_flyout.png"));

    // A second click folds it.
    QTest::mouseClick(cloud, Qt::LeftButton);
    EXPECT_FALSE(flyout.IsCloudListShown());
    EXPECT_FALSE(cloud->isChecked());
    Settle();
    EXPECT_EQ(flyout.height(), foldedHeight);

    // Open returns the folder and folds the list for the next run.
    QTest::mouseClick(cloud, Qt::LeftButton);
    auto* widget = flyout.FolderList()->findChild<QListWidget*>(QStringLiteral("folder_listWidget"));
    widget->setCurrentRow(1);
    QTest::mouseClick(flyout.FolderList()->findChild<QPushButton*>(QStringLiteral("open_button")), Qt::LeftButton);
    // The flyout is shown with show() and not run with exec(), so its outcome is read from
    // result(), which the dialog keeps after it has closed.
    EXPECT_EQ(flyout.result(), QDialog::Accepted);
    const QVariant chosen = flyout.SelectedCloudFolder();
    ASSERT_TRUE(chosen.canConvert<SCloudFile>());
    EXPECT_EQ(chosen.value<SCloudFile>(), s_folders[2]);
    EXPECT_FALSE(flyout.IsCloudListShown());
    flyout.show();
    EXPECT_FALSE(flyout.FolderList()->isVisible());
    EXPECT_EQ(ListedNames(*flyout.FolderList()).size(), 3) << "the folders stay";
    EXPECT_EQ(flyout.FolderList()->SelectedFolder(), s_folders[2]) << "and so does the choice";

    // The local drive: an empty record.
    QTest::mouseClick(flyout.findChild<QToolButton*>(QStringLiteral("hdd_toolButton")), Qt::LeftButton);
    EXPECT_EQ(flyout.result(), QDialog::Accepted);
    const SCloudFile local = flyout.SelectedCloudFolder().value<SCloudFile>();
    // Name, id and url are all empty for the local drive; this is what tells it from a cloud
    // folder, since both ways of choosing end as Accepted.
    EXPECT_TRUE(local.name.isEmpty() && local.id.isEmpty() && local.url.isEmpty());

    // Closing rejects and folds.
    flyout.show();
    QTest::mouseClick(cloud, Qt::LeftButton);
    QTest::mouseClick(flyout.findChild<QToolButton*>(QStringLiteral("close_button")), Qt::LeftButton);
    // The run before ended as Accepted, so Rejected here has to come from the close button.
    EXPECT_EQ(flyout.result(), QDialog::Rejected);
    EXPECT_FALSE(flyout.IsCloudListShown());
    EXPECT_FALSE(flyout.isVisible());
}

// The real session stays signed in throughout; the store's flag alone makes the flyout see nobody
// signed in. The click has to lead to a SignIn signal, and a later LoggedIn has to finish what the
// click began.
TEST_F(CloudFolderFlyoutDisplayTest, SignedOutTheCloudButtonAsksForASignInFirst)
{
    auto store = std::make_shared<SignedOutStore>();
    PhotoLocationFlyout flyout(&m_view, nullptr, store);
    QSignalSpy signIn(&flyout, &PhotoLocationFlyout::SignIn);
    // A sign-in while the flyout is closed changes nothing.
    emit Session().LoggedIn();
    // Gives a wrong reaction to the signal time to unfold the list before the check that it is
    // still folded.
    Settle();
    EXPECT_FALSE(flyout.IsCloudListShown());

    flyout.show();
    Settle();
    auto* cloud = flyout.findChild<QToolButton*>(QStringLiteral("cloud_toolButton"));
    QTest::mouseClick(cloud, Qt::LeftButton);
    EXPECT_EQ(signIn.size(), 1);
    EXPECT_FALSE(flyout.IsCloudListShown());
    // The click would leave the button checked, so the flyout has to take the check back when it
    // does not unfold.
    EXPECT_FALSE(cloud->isChecked());
    EXPECT_FALSE(flyout.FolderList()->isVisible());

    // Set before the signal, so that a flyout asking the store in answer to LoggedIn already finds
    // somebody signed in.
    store->signedIn = true;
    emit Session().LoggedIn();
    ASSERT_TRUE(WaitFor([&]() { return flyout.IsCloudListShown(); }));
    EXPECT_TRUE(cloud->isChecked());
    ASSERT_TRUE(WaitFor([&]() { return !flyout.FolderList()->IsLoading(); }));
    EXPECT_EQ(ListedNames(*flyout.FolderList()), QStringList({"Apple", "banana", "cherry"}));
    flyout.WaitForFolderLoading();
}

// Runs the question as a user meets it: the project's start opens a modal flyout, and a timer
// answers from inside it.
TEST_F(CloudFolderFlyoutDisplayTest, ACloudProjectTakesTheFolderChosenInTheFlyoutOverItsPage)
{
    MessageRecorder recorder;
    auto* controller = new CloudCreateViewController();
    // Becomes null by itself if the view is destroyed earlier, so the delete at the end can never
    // free it twice.
    QPointer<QWidget> view = controller->getView();
    ASSERT_TRUE(controller->GetCreateView()->Initialize(nullptr));
    ASSERT_TRUE(controller->InitializeWorkflow());
    view->resize(900, 700);
    view->show();
    Settle();
    auto* state = qobject_cast<MainState*>(controller->GetCurrentState());
    ASSERT_NE(state, nullptr);
    // The project asks as it starts; the user, inside the modal flyout: the
    // cloud drive, banana, Open.
    bool answered = false;
    // Has to be set up before Start, which does not return until the modal flyout is answered. The
    // timer fires in the flyout's own event loop after 100 ms. Capturing by reference holds
    // because the locals outlive that call.
    QTimer::singleShot(100, [&]() {
        auto* flyout = qobject_cast<PhotoLocationFlyout*>(QApplication::activeModalWidget());
        ASSERT_NE(flyout, nullptr);
        QTest::mouseClick(flyout->findChild<QToolButton*>(QStringLiteral("cloud_toolButton")), Qt::LeftButton);
        ASSERT_TRUE(WaitFor([&]() { return !flyout->FolderList()->IsLoading(); }));
        auto* folders = flyout->FolderList()->findChild<QListWidget*>(QStringLiteral("folder_listWidget"));
        folders->setCurrentRow(1);
        // mapTo needs the view to be an ancestor of the flyout. Only the centre is compared, so a
        // flyout that reaches over the page's edge still passes.
        const QRect centre(flyout->mapTo(view, QPoint(0, 0)), flyout->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), view->size()).contains(centre.center(), false)) << "over the page";
        QTest::mouseClick(flyout->FolderList()->findChild<QPushButton*>(QStringLiteral("open_button")), Qt::LeftButton);
        answered = true;
    });
    state->Start(QVariant(true));
    // Start has returned by now. If the timer's function left early at a failed ASSERT, the flag
    // is still false.
    EXPECT_TRUE(answered);
    EXPECT_TRUE(state->IsStarted());
    EXPECT_EQ(state->CurrentFolder(), s_folders[2]);
    state->WaitForFolderPhotos();
    ASSERT_TRUE(WaitFor([&]() { return !state->PhotoBookkeeping().PhotosInFolder(s_folders[2], 0).isEmpty(); }));
    // firstKey may not be called on an empty map; the wait above makes sure that a photo has been
    // entered.
    EXPECT_EQ(state->PhotoBookkeeping().PhotosInFolder(s_folders[2], PhotoInfo::kInCloud).firstKey().name,
              QStringLiteral("view.jpg"));
    EXPECT_TRUE(recorder.messages.isEmpty());
    delete view.data();
}

// A drive without folders.
class EmptyStore : public SignedOutStore {
public:
    // Overrides just the listing. The sign-in flag is inherited and starts as false, so a test has
    // to set it to reach the empty drive as a signed-in user.
    std::vector<Kvl::Services::FileInfo> ListFolder(const QString&) override { return {}; }
};

using Kvl::AppDashboard::DashboardPhotoProjectOption;

// The refusals come first and the accepted name last, in one dialog, which shows that a refused
// name does not spoil the next try. The new folder stays on the shared server afterwards.
TEST_F(CloudFolderFlyoutDisplayTest, TheOptionDialogRefusesNamesItCannotUseAndMakesTheNewFolder)
{
    MessageRecorder recorder;
    DashboardPhotoProjectOption dialog(nullptr, nullptr);
    dialog.show();
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsLoading(); }));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("new_project_line_edit"));
    auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ok_button"));
    auto* existing = dialog.findChild<QRadioButton*>(QStringLiteral("existing_project_radio_button"));
    auto* folders = dialog.findChild<QComboBox*>(QStringLiteral("existing_folders_combobox"));
    EXPECT_TRUE(existing->isEnabled());
    EXPECT_FALSE(folders->isEnabled()) << "a new project is the first choice";
    const SCloudFile first = ListCloudFolders(*GetCloudFolderStore()).entries.value(0);
    EXPECT_EQ(folders->currentText(), first.name) << "the first of the server's order is current";

    struct Case {
        QString name;
        QString refusal;
    };
    // Blanks at both ends and letter case do not count: three spaces are no name at all, and "
    // APPLE " is taken as the folder Apple that the suite made.
    const QList<Case> refused = {
        {QStringLiteral("   "), QStringLiteral("We need a project name to continue.")},
        {QStringLiteral(" APPLE "), QStringLiteral("Duplicate project. Please select another name.")},
    };
    for (const Case& c : refused) {
        // Cleared for each case, so that the one message counted below belongs to this click.
        recorder.messages.clear();
        name->setText(c.name);
        QTest::mouseClick(ok, Qt::LeftButton);
        ASSERT_EQ(recorder.messages.size(), 1) << c.name.toStdString();
        EXPECT_EQ(recorder.messages.first().text, c.refusal);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open with the input";
        // An invalid variant means that nothing was chosen; the accepted name further down gives a
        // filled record instead.
        EXPECT_FALSE(dialog.Result().isValid());
        EXPECT_EQ(name->text(), c.name);
    }
    name->setText(QStringLiteral("Stone wall"));
    SavePicture(&dialog, QStringLiteral("photo_project_option.png"));
    recorder.messages.clear();
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(recorder.messages.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto made = dialog.Result().value<Kvl::Services::SCloudFileInfo>();
    EXPECT_EQ(made.name, QStringLiteral("Stone wall"));
    EXPECT_FALSE(made.id.isEmpty());
    EXPECT_FALSE(made.continueTask);
    bool onDrive = false;
    // Lists the drive anew instead of trusting the dialog's answer, and asks for name and id on
    // the same folder.
    for (const SCloudFile& folder : ListCloudFolders(*GetCloudFolderStore()).entries)
        onDrive = onDrive || (folder.name == made.name && folder.id == made.id);
    EXPECT_TRUE(onDrive);
}

// Three answers of one dialog: an existing folder, a task that knows its folder, and a task that
// does not. The first two accept the dialog; the last has to leave it open with one message.
TEST_F(CloudFolderFlyoutDisplayTest, TheOptionDialogReturnsAnExistingFolderOrATaskToContinue)
{
    MessageRecorder recorder;
    DashboardPhotoProjectOption dialog(nullptr, nullptr);
    dialog.show();
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsLoading(); }));
    auto* existing = dialog.findChild<QRadioButton*>(QStringLiteral("existing_project_radio_button"));
    auto* folders = dialog.findChild<QComboBox*>(QStringLiteral("existing_folders_combobox"));
    QTest::mouseClick(existing, Qt::LeftButton);
    EXPECT_TRUE(folders->isEnabled());
    EXPECT_FALSE(dialog.findChild<QLineEdit*>(QStringLiteral("new_project_line_edit"))->isEnabled());
    // Found by name, because the row depends on the server's order and on the folders earlier
    // tests made. Without a match findText gives -1, which would clear the choice.
    const int cherry = folders->findText(QStringLiteral("cherry"));
    ASSERT_GE(cherry, 0);
    folders->setCurrentIndex(cherry);
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("preview_label"));
    ASSERT_TRUE(WaitFor([&]() { return !preview->pixmap(Qt::ReturnByValue).isNull(); })) << "cherry's photo";
    SavePicture(&dialog, QStringLiteral("photo_project_option_existing.png"));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("ok_button")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto chosen = dialog.Result().value<Kvl::Services::SCloudFileInfo>();
    EXPECT_EQ(chosen.name, QStringLiteral("cherry"));
    EXPECT_EQ(chosen.id, s_folders[0].id);
    EXPECT_FALSE(chosen.continueTask);

    // A running upload-only task: its own folder comes back, to continue.
    auto scene = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    scene->SetTaskIndependentId(QStringLiteral("{banana}"));
    auto parameters = QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters>::create();
    parameters->name = QStringLiteral("banana");
    // The folder id in the creation parameters is what the dialog gives back as the task's folder;
    // the second task below has parameters without one.
    parameters->folderId = s_folders[2].id;
    scene->AttachCreationParams(parameters);
    QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase> row;
    ASSERT_TRUE(dialog.TaskModel()->AddThumbnail(new Kvl::AppDashboard::DashboardNubeoThumbnail(scene, 40), row));
    dialog.show();
    dialog.OnListViewThumbnailClicked(dialog.TaskModel()->index(dialog.TaskModel()->rowCount() - 1));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const auto task = dialog.Result().value<Kvl::Services::SCloudFileInfo>();
    EXPECT_TRUE(task.continueTask);
    EXPECT_EQ(task.id, s_folders[2].id);
    // The very same scene data object is expected, not an equal one, so the caller can go on with
    // the running task.
    EXPECT_EQ(dialog.ContinuedTask(), scene);

    // One that names no folder cannot be continued: said, and nothing accepted.
    auto lost = std::make_shared<Kvl::Services::CachedPhotoSceneData>();
    lost->SetTaskIndependentId(QStringLiteral("{lost}"));
    lost->AttachCreationParams(QSharedPointer<Kvl::Services::MeshCreationTask::CreationParameters>::create());
    ASSERT_TRUE(dialog.TaskModel()->AddThumbnail(new Kvl::AppDashboard::DashboardNubeoThumbnail(lost, 10), row));
    int lostRow = -1;
    // Searches for the row by its scene data, because the model now holds two tasks and their
    // order is not taken for granted. Rows of another thumbnail type give a null cast and are
    // passed over.
    for (int i = 0; i < dialog.TaskModel()->rowCount(); ++i) {
        const auto item = dialog.TaskModel()
                              ->data(dialog.TaskModel()->index(i), Qt::DisplayRole)
                              .value<QSharedPointer<Kvl::AppDashboard::DashboardThumbnailBase>>();
        const auto* nubeo = dynamic_cast<const Kvl::AppDashboard::DashboardNubeoThumbnail*>(item.data());
        if (nubeo != nullptr && nubeo->GetSceneData() == lost)
            lostRow = i;
    }
    ASSERT_GE(lostRow, 0);
    dialog.show();
    // show() does not reset a dialog's result, and the run before left Accepted. Without this line
    // the check below could not tell an old acceptance from a new one.
    dialog.setResult(QDialog::Rejected);
    dialog.OnListViewThumbnailClicked(dialog.TaskModel()->index(lostRow));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.isVisible());
    // The recorder has not been cleared since the test began, so this also says that the two
    // accepted answers gave no message.
    ASSERT_EQ(recorder.messages.size(), 1);
}

TEST_F(CloudFolderFlyoutDisplayTest, WithoutCloudFoldersOnlyANewProjectCanBeChosen)
{
    auto store = std::make_shared<EmptyStore>();
    // Signed in but without folders, so the disabled choice below comes from the empty drive and
    // not from a missing sign-in.
    store->signedIn = true;
    DashboardPhotoProjectOption dialog(nullptr, nullptr, store);
    // Checked before the listing, so the dialog has to move the choice back to the new project by
    // itself once it finds no folder.
    dialog.findChild<QRadioButton*>(QStringLiteral("existing_project_radio_button"))->setChecked(true);
    dialog.show();
    ASSERT_TRUE(WaitFor([&]() { return !dialog.IsLoading(); }));
    EXPECT_FALSE(dialog.findChild<QRadioButton*>(QStringLiteral("existing_project_radio_button"))->isEnabled());
    EXPECT_TRUE(dialog.findChild<QRadioButton*>(QStringLiteral("new_project_radio_button"))->isChecked());
    EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("existing_folders_combobox"))->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("new_project_line_edit"))->isEnabled());
}

} // namespace
} // namespace Kvl::AppCreate::Testing
