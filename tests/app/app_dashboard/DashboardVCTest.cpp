/*
 * Drives a dashboard controller and its view inside a page stack and checks what a user or the
 * main window would notice: drag and drop, shutdown, the recent-file list, hovering and clicks. A
 * recorder stands in for the main window, so a test reads which paths were handed to openFile.
 * Recent files go in through the shared configuration, reach the list model when the page is
 * shown, and have their thumbnails read by a loader that showAndLoad waits for. The configuration
 * and the application service outlive each test, so SetUp and TearDown both clear the recent files
 * and the window delegate is taken out at the end.
 */
#include "DashboardTestSupport.h"
#include "FakeTasks.h"
#include "ListsTestSupport.h"

#include <app_dashboard/DashboardListModel.h>
#include <app_dashboard/DashboardLocalThumbnailLoader.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardThumbnail.h>
#include <app_dashboard/DashboardThumbnailButtonManager.h>
#include <app_dashboard/DashboardThumbnailDelegate.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <app_service/service/documents/DocumentService.h>
#include <app_service/service/tasks/SequentialTaskGroup.h>
#include <app_service/service/tasks/TaskManager.h>
#include <common_res/String.h>
#include <ui_base/command/CommandBase.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>

namespace Kvl::AppDashboard::Testing {
namespace {

// The main window as far as the dashboard asks it: files it was told to open.
class WindowRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    // The path is recorded before the answer is given, so a refused file counts as one request
    // too.
    bool openFile(const QString& path) override
    {
        opened << path;
        return answer;
    }
    QStringList opened;
    // Set to false to make the window refuse; the tests can do so at any time before the drop.
    bool answer = true;
};

// A command with just enough to be added to the controller: a text, an id, and an execution that
// does nothing and reports success.
class CreateCommand : public Kvl::UiBase::CommandBase {
public:
    explicit CreateCommand(Kvl::UiBase::CmdsViewController* controller) : CommandBase(controller)
    {
        setText(QStringLiteral("Photos to mesh"));
    }
    QString commandId() const override { return QStringLiteral("Test::CreateCommand"); }
    bool onExecuteAsync(bool) override { return true; }
};

class DashboardVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs, so it has to cope
        // with a view that was never made.
        ASSERT_TRUE(folder.isValid());
        Kvl::Services::DocumentService::GetInstance().Initialize();
        Kvl::Services::ApplicationService::GetInstance().setDelegate(window, false);
        // Entries left over in the shared configuration would add rows and upset the exact row
        // counts the tests expect.
        ClearRecentFiles();
        controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        ASSERT_TRUE(view->Initialize(&pages));
        // The stack becomes the view's parent here. Nothing is shown yet, which the test for
        // changes while hidden depends on.
        pages.addWidget(view);
    }
    void TearDown() override
    {
        // Deleting a child widget takes it out of its parent, so the stack does not delete it
        // again. If the test has already deleted the view, the pointer is null and this does
        // nothing.
        delete view.data();
        // Takes this test's recorder out of the shared service, so a later test cannot open files
        // through it.
        Kvl::Services::ApplicationService::GetInstance().setDelegate(nullptr);
        ClearRecentFiles();
        Settle();
    }

    // Makes an empty file and returns its path. That is enough where only the name or the
    // existence counts, and an empty .qvm serves as a damaged package. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    QString file(const QString& name)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        return path;
    }

    // Null if the current state is of another type. The helpers below use the result unchecked, so
    // they may be called only while the main state is current and the view is alive.
    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    QListView* recentList() const { return state()->GetProjectPage()->RecentFilesListView(); }
    DashboardListModel* recentModel() const { return state()->GetLocalListModel(); }
    int recentCount() const { return recentModel()->rowCount(); }
    // The row has to exist, which is why the tests assert recentCount() before they call this.
    DashboardThumbnail* recentAt(int row) const
    {
        return qobject_cast<DashboardThumbnail*>(recentModel()->ThumbnailAt(row).data());
    }
    // Shows the page and waits until every listed file was read.
    void showAndLoad()
    {
        QSignalSpy loaded(state()->GetLocalThumbnailLoader(), &DashboardLocalThumbnailLoader::Loaded);
        pages.show();
        Settle();
        // QSignalSpy::wait reacts only to signals that arrive after it is called. If loading ended
        // during Settle, waiting would run the full 20 seconds and fail, so the loader is asked
        // first.
        if (state()->GetLocalThumbnailLoader()->IsLoading()) {
            // A failure leaves this helper only, not the test that called it; the test goes on to
            // its own assertions.
            ASSERT_TRUE(loaded.wait(20000));
        }
        Settle();
    }

    // Declared first and so destroyed last: the files stay on disk until the widgets are gone.
    QTemporaryDir folder;
    QStackedWidget pages;
    std::shared_ptr<WindowRecorder> window = std::make_shared<WindowRecorder>();
    // Must not be used once the view has been deleted.
    DashboardVC* controller = nullptr;
    // Turns null by itself when the view is destroyed, so a test may delete the view early without
    // a second delete in TearDown.
    QPointer<DashboardView> view;
};

// One dragged payload and the verdict that both drag enter and drop have to give for it. With
// neither files nor an address the URL list is empty.
struct DragCase {
    const char* name;
    QStringList files;   // names made in the folder
    const char* address; // or one address that is no local file
    bool accepted;
};

class DashboardDragTest : public DashboardVCTest, public ::testing::WithParamInterface<DragCase> {
protected:
    // The caller owns the result and must keep it longer than the event, which holds only a bare
    // pointer. The "TwoMeshes" case makes two empty files and two file URLs; "WebAddress" makes no
    // file and one https URL.
    QMimeData* mimeData()
    {
        auto* data = new QMimeData();
        QList<QUrl> urls;
        for (const QString& name : GetParam().files)
            urls << QUrl::fromLocalFile(file(name));
        if (GetParam().address != nullptr)
            urls << QUrl(QString::fromLatin1(GetParam().address));
        data->setUrls(urls);
        return data;
    }
};

TEST_P(DashboardDragTest, AcceptsOneSupportedLocalFile)
{
    std::unique_ptr<QMimeData> data(mimeData());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    // With copy and move both possible and no key held, Qt proposes copy. Starting from move makes
    // the comparison below fail unless the handler really takes over the proposed action.
    enter.setDropAction(Qt::MoveAction);
    EXPECT_EQ(controller->mouseDragEnter(&enter), GetParam().accepted);
    if (GetParam().accepted) {
        EXPECT_EQ(enter.dropAction(), enter.proposedAction());
    }
}

// A drop that drag enter would have refused opens nothing: the main window
// would otherwise be asked to open the first of several files, or a file of
// a type it cannot read.
TEST_P(DashboardDragTest, ADropOpensOnlyWhatADragWouldBeAcceptedFor)
{
    std::unique_ptr<QMimeData> data(mimeData());
    // No drag enter is sent before the drop, so mouseDrop has to judge the payload by itself.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(controller->mouseDrop(&drop), GetParam().accepted);
    EXPECT_EQ(window->opened.size(), GetParam().accepted ? 1 : 0);
}

// Six cases run through two tests each, giving twelve. Both accepted files are empty, so the
// verdict cannot depend on readable contents. "WebAddress" ends in a supported suffix and is still
// refused, because it is not a local file.
INSTANTIATE_TEST_SUITE_P(Cases, DashboardDragTest,
                         ::testing::Values(DragCase{"OneMesh", {"bunny.obj"}, nullptr, true},
                                           DragCase{"OnePackage", {"bunny.qvm"}, nullptr, true},
                                           DragCase{"TwoMeshes", {"a.obj", "b.obj"}, nullptr, false},
                                           DragCase{"Unsupported", {"notes.txt"}, nullptr, false},
                                           DragCase{"WebAddress", {}, "https://example.org/bunny.obj", false},
                                           DragCase{"Nothing", {}, nullptr, false}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

// The result of mouseDrop says whether the dashboard took the drop, not whether the file opened:
// the window answers false, the path is recorded once, and the result is still true.
TEST_F(DashboardVCTest, ADroppedFileTheWindowRefusesIsStillTheDashboards)
{
    window->answer = false;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file("bunny.obj"))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    EXPECT_TRUE(controller->mouseDrop(&drop));
    EXPECT_EQ(window->opened.size(), 1);
}

TEST_F(DashboardVCTest, ACommandAddedToTheControllerBecomesACreateButton)
{
    ASSERT_NE(state(), nullptr);
    EXPECT_EQ(state()->GetProjectPage()->CreateButtonCount(), 0);
    auto* command = new CreateCommand(controller);
    // The same pointer has to come back, which shows that the command was taken as it is. The
    // button count then goes from 0 to 1.
    ASSERT_EQ(controller->addCommand(command), command);
    EXPECT_EQ(state()->GetProjectPage()->CreateButtonCount(), 1);
}

// While a cloud job's photos are still being sent, closing asks first and
// only Yes closes: No, or closing the question, keeps the program running.
TEST_F(DashboardVCTest, ClosingDuringAnUploadAsksAndOnlyYesCloses)
{
    pages.show();
    Settle();
    auto scene = CloudScene(QString(), QStringLiteral("t-close"), QStringLiteral("Bust"));
    // The upload and the mesh task share one scene and run in sequence. The upload stays
    // unfinished until the test calls Finish, which keeps the cloud work open through all three
    // cases.
    auto upload = QSharedPointer<DrivenUploadTask>::create(scene);
    auto mesh = QSharedPointer<DrivenMeshTask>::create(scene);
    auto group = QSharedPointer<Kvl::Services::SequentialTaskGroup>::create();
    group->AddTask(upload);
    group->AddTask(mesh);
    Kvl::Services::ApplicationService::GetInstance().GetTaskManager().RunTaskGroup(group);
    Settle();
    // If the upload were not tracked yet, canShutdown would agree without a question and the cases
    // below would fail for a misleading reason.
    ASSERT_FALSE(state()->GetRemoteListModel()->IsSafeToCloseApp());

    struct Case {
        const char* name;
        QString answer; // empty: the question is closed
        bool closes;
    };
    // "Yes" has to come last: an agreed close marks the view as closing and nothing in this loop
    // resets that, while the two refusals leave it running.
    const Case cases[] = {{"No", Kvl::Resource::String::NO_BUTTON_TEXT, false},
                          {"closed", QString(), false},
                          {"Yes", Kvl::Resource::String::YES_BUTTON_TEXT, true}};
    for (const Case& c : cases) {
        QString asked;
        // Must be arranged before canShutdown is called, because that call does not return until
        // its question has been answered.
        AnswerNextDialog(c.answer, &asked);
        EXPECT_EQ(controller->canShutdown(), c.closes) << c.name;
        EXPECT_TRUE(asked.contains(QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT)))
            << c.name << ": " << asked.toStdString();
    }
    // Finished in the order of the group, so no running task stays behind in the shared task
    // manager.
    upload->Finish();
    mesh->Finish();
    Settle();
}

// No dialog answer is arranged, since no question may appear. The agreed shutdown also has to mark
// the view as closing.
TEST_F(DashboardVCTest, ShutdownIsAgreedWithoutAQuestionWhenNoCloudWorkIsTracked)
{
    EXPECT_TRUE(controller->canShutdown());
    EXPECT_TRUE(view->IsAppClosing());
}

TEST_F(DashboardVCTest, RecentFilesAreListedWithTheirStatesAndTheChosenOneIsOpened)
{
    const QString mesh = file("bunny.obj");
    const QString gone = QDir(folder.path()).filePath("gone.obj");
    // An empty file is no readable package, so it ends up in the damaged state.
    const QString damaged = file("damaged.qvm");
    // The file added last is listed first: damaged, gone, mesh go in, and rows 0, 1, 2 hold mesh,
    // gone, damaged.
    Config().AddRecentFile(damaged, false);
    Config().AddRecentFile(gone, false);
    Config().AddRecentFile(mesh, false);
    showAndLoad();
    ASSERT_EQ(recentCount(), 3);
    EXPECT_EQ(recentAt(0)->FilePath(), QFileInfo(mesh).absoluteFilePath());
    EXPECT_EQ(recentAt(1)->FileState(), DashboardThumbnail::EFileState_Missing);
    EXPECT_EQ(recentAt(2)->FileState(), DashboardThumbnail::EFileState_Damaged);
    // The view paints the rows through the thumbnails' delegate.
    EXPECT_NE(qobject_cast<DashboardThumbnailDelegate*>(recentList()->itemDelegate()), nullptr);

    // The signal is emitted directly, so this checks what follows an activation and not which
    // mouse or key action causes one.
    emit recentList()->activated(recentModel()->index(0));
    EXPECT_EQ(window->opened, QStringList{QFileInfo(mesh).absoluteFilePath()});
}

// The tile under the pointer is hovered and shows the pointing hand; the empty
// part of the list and leaving it hover nothing; an empty list is told of nothing.
TEST_F(DashboardVCTest, ThePointerHoversTheTileUnderItAndNothingElse)
{
    const QString first = file("first.obj");
    const QString second = file("second.obj");
    Config().AddRecentFile(second, false);
    Config().AddRecentFile(first, false);
    // The size is set before the page is shown, so that two tiles leave an empty area in the
    // bottom right corner.
    pages.resize(1000, 800);
    showAndLoad();
    ASSERT_EQ(recentCount(), 2);
    QWidget* viewport = recentList()->viewport();
    // sendEvent returns after the event has been handled, so hover and cursor can be checked at
    // once, without Settle.
    const auto move = [viewport](const QPoint& at) {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    struct Case {
        const char* where;
        QPoint at;
        bool firstHovered;
        bool secondHovered;
        Qt::CursorShape cursor;
    };
    const QRect firstTile = recentList()->visualRect(recentModel()->index(0));
    const QRect secondTile = recentList()->visualRect(recentModel()->index(1));
    const QPoint empty(viewport->width() - 2, viewport->height() - 2);
    // Confirms that the chosen point really lies outside both tiles; otherwise the "empty part"
    // case would test a tile.
    ASSERT_FALSE(recentList()->indexAt(empty).isValid());
    // The last case goes back to the first tile, which shows that hovering recovers after the
    // empty part and leaves a hovered tile for the leave event below to clear.
    const Case cases[] = {{"first tile", firstTile.center(), true, false, Qt::PointingHandCursor},
                          {"second tile", secondTile.center(), false, true, Qt::PointingHandCursor},
                          {"empty part", empty, false, false, Qt::ArrowCursor},
                          {"first tile again", firstTile.center(), true, false, Qt::PointingHandCursor}};
    for (const Case& c : cases) {
        move(c.at);
        EXPECT_EQ(recentAt(0)->IsHovered(), c.firstHovered) << c.where;
        EXPECT_EQ(recentAt(1)->IsHovered(), c.secondHovered) << c.where;
        EXPECT_EQ(viewport->cursor().shape(), c.cursor) << c.where;
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_FALSE(recentAt(0)->IsHovered());
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);

    // The cloud list is empty while signed out: nothing is hovered, nothing breaks.
    QWidget* cloud = state()->GetProjectPage()->RemoteFilesListView()->viewport();
    QMouseEvent event(QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(cloud, &event);
    EXPECT_EQ(cloud->cursor().shape(), Qt::ArrowCursor);
}

// A file that is gone offers to leave the list; the answer reaches the
// recent-file list itself, so the entry stays gone after the next reload.
TEST_F(DashboardVCTest, AGoneFileTheUserRemovesLeavesTheRecentFiles)
{
    const QString mesh = file("bunny.obj");
    const QString gone = QDir(folder.path()).filePath("gone.obj");
    Config().AddRecentFile(mesh, false);
    Config().AddRecentFile(gone, false);
    showAndLoad();
    ASSERT_EQ(recentCount(), 2);
    AnswerNextDialog(QStringLiteral("Remove"));
    // The missing file was added last, so it is row 0.
    emit recentList()->activated(recentModel()->index(0));
    Settle();
    EXPECT_TRUE(window->opened.isEmpty());
    // The configuration and the model are checked separately: a row removed from the model alone
    // would come back with the next reload.
    ASSERT_EQ(Config().GetRecentFiles().size(), 1);
    EXPECT_EQ(QFileInfo(Config().GetRecentFiles().first().path).absoluteFilePath(), QFileInfo(mesh).absoluteFilePath());
    ASSERT_EQ(recentCount(), 1);
    EXPECT_EQ(recentAt(0)->FilePath(), QFileInfo(mesh).absoluteFilePath());
}

// Nothing is shown at first, so the new entry only sets the pending mark and the row count stays
// 0. Showing the page takes it in, giving 1 row. Once visible, the second entry gets through
// without being left pending, giving 2 rows with the newest on top.
TEST_F(DashboardVCTest, ChangesWhileHiddenWaitForTheNextShow)
{
    Config().AddRecentFile(file("first.obj"), false);
    Settle();
    EXPECT_TRUE(state()->HasPendingRecentFiles());
    EXPECT_EQ(recentCount(), 0);

    pages.show();
    Settle();
    EXPECT_FALSE(state()->HasPendingRecentFiles());
    EXPECT_EQ(recentCount(), 1);

    Config().AddRecentFile(file("second.obj"), false);
    Settle();
    EXPECT_FALSE(state()->HasPendingRecentFiles());
    ASSERT_EQ(recentCount(), 2);
    EXPECT_EQ(QFileInfo(recentAt(0)->FilePath()).fileName(), QStringLiteral("second.obj"));
}

TEST_F(DashboardVCTest, APackagesOwnPictureIsShown)
{
    const QString package = PackageWithThumbnail(QDir(folder.path()), QStringLiteral("red"), Qt::red);
    ASSERT_FALSE(package.isEmpty());
    Config().AddRecentFile(package, false);
    showAndLoad();
    ASSERT_EQ(recentCount(), 1);
    EXPECT_EQ(recentAt(0)->FileState(), DashboardThumbnail::EFileState_Ready);
    // The thumbnail is painted and one pixel read back, so the test sees the package's picture
    // itself and not merely a state that says ready.
    EXPECT_EQ(PaintItem(*recentAt(0)).pixelColor(80, 60), QColor(Qt::red));
}

// The group stays open on the returned object, so the keys used with it are relative to the sample
// list. These settings belong to the user scope and not to the test folder, so a test that writes
// them must remove them.
std::unique_ptr<QSettings> SampleSettings()
{
    auto settings = std::make_unique<QSettings>(QSettings::UserScope, Kvl::Resource::String::COMPANY_NAME,
                                                Kvl::Resource::String::PROJECT_NAME);
    settings->beginGroup(QStringLiteral("Sample File List"));
    return settings;
}

// The samples come first; a sample the user has opened keeps its recent place
// and is listed once; a sample whose file is not there is not listed.
TEST_F(DashboardVCTest, SampleFilesComeBeforeTheRecentFiles)
{
    const QString bust = file("bust.obj");
    const QString vase = file("vase.obj");
    const QString mine = file("mine.obj");
    {
        // The settings object ends with this block, and its destructor writes out the keys before
        // the page is shown.
        const auto samples = SampleSettings();
        samples->remove(QString());
        const QStringList paths{bust, QDir(folder.path()).filePath("gone.obj"), vase};
        // Keys count from 1: index 0 becomes "File1/path" for bust, "File2/path" names the missing
        // file, "File3/path" is vase.
        for (int i = 0; i < paths.size(); ++i)
            samples->setValue(QStringLiteral("File%1/path").arg(i + 1), paths.at(i));
    }
    Config().AddRecentFile(vase, false);
    Config().AddRecentFile(mine, false);
    showAndLoad();
    QStringList listed;
    for (int row = 0; row < recentCount(); ++row)
        listed << QFileInfo(recentAt(row)->FilePath()).fileName();
    // The recent list is mine, vase. Of the samples, gone is dropped because there is no such file
    // and vase already has its recent place, so only bust is put in front.
    EXPECT_EQ(listed, (QStringList{"bust.obj", "mine.obj", "vase.obj"}));
    SampleSettings()->remove(QString());
}

// A recent file opens on one click of its tile, and once for a double click;
// a press on the tile's remove control opens nothing; Enter opens the current one.
TEST_F(DashboardVCTest, ARecentFileOpensOnASingleClick)
{
    const QString first = file("first.obj");
    const QString second = file("second.obj");
    Config().AddRecentFile(second, false);
    Config().AddRecentFile(first, false);
    pages.resize(1000, 800);
    showAndLoad();
    ASSERT_EQ(recentCount(), 2);
    QListView* list = recentList();
    QWidget* viewport = list->viewport();
    const QRect tile = list->visualRect(recentModel()->index(0));
    const QString opened = QFileInfo(first).absoluteFilePath();

    // Puts the pointer on the tile before the press, as a real click would.
    QTest::mouseMove(viewport, tile.center());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, tile.center());
    EXPECT_EQ(window->opened, QStringList{opened}) << "one click";
    window->opened.clear();

    // Sends press, release, double-click press and release, so opening on every click would record
    // the file twice.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, tile.center());
    Settle();
    EXPECT_EQ(window->opened, QStringList{opened}) << "a double click";
    window->opened.clear();

    // The remove control shows on the hovered tile, at its top right.
    QTest::mouseMove(viewport, tile.center());
    // repaint() paints before it returns, so the search below meets the tile as it is drawn with
    // the pointer on it.
    viewport->repaint();
    QPoint control;
    // Searches from the top row down and from right to left, and stops at the first point that
    // hits the delete action. A null point means nothing has been found yet.
    for (int y = tile.top(); y < tile.bottom() && control.isNull(); ++y) {
        for (int x = tile.right(); x > tile.left() && control.isNull(); --x) {
            EThumbnailAction action{};
            if (DashboardThumbnailButtonManager::Instance().HitTest(recentAt(0), QPoint(x, y), action)
                && action == EThumbnailAction_Delete)
                control = QPoint(x, y);
        }
    }
    ASSERT_FALSE(control.isNull()) << "the tile shows no remove control";
    // Answering No keeps the file in the list, so the row used for the Enter check below is still
    // there.
    AnswerNextDialog(QString(Kvl::Resource::String::NO_BUTTON_TEXT));
    QTest::mouseMove(viewport, control);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, control);
    Settle();
    EXPECT_TRUE(window->opened.isEmpty()) << "the remove control";

    list->setFocus();
    // The second file was added first, so it is row 1.
    list->setCurrentIndex(recentModel()->index(1));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(window->opened, QStringList{QFileInfo(second).absoluteFilePath()}) << "Enter";
}

// The state leaves the configuration manager when it goes; a notification
// after that reaches nobody.
TEST_F(DashboardVCTest, TheRecentFileDelegateGoesWithTheDashboard)
{
    // The cast gives the address of the state's MRUProtocol part, which is the type the
    // configuration holds.
    EXPECT_EQ(Config().getDelegate(), static_cast<Kvl::Services::MRUProtocol*>(state()));
    delete view.data();
    EXPECT_EQ(Config().getDelegate(), nullptr);
    // Nothing is checked after this: the test passes if the notification does not reach the
    // destroyed state.
    Config().AddRecentFile(file("after.obj"), false);
    Settle();
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
