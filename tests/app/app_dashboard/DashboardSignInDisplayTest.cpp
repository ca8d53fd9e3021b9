// The dashboard's sign-in against the development server, as a person does
// it on the real X screen: the cover over the cloud list starts the sign-in
// window, the user's name and projects follow, the sign-out empties the list
// and brings the cover back; the menu bar above the page with a menu open.
// Pictures of the screen in artifacts/app_dashboard.
#include "DashboardTestSupport.h"
#include "ListsTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "SignInWindowSupport.h"
#include "StandInEngine.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_dashboard/DashboardAccountPanel.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardMenu.h>
#include <app_dashboard/DashboardNubeoListModel.h>
#include <app_dashboard/DashboardSignInWidget.h>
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
#include <app_service/service/jobs/SceneCacheItem.h>
#include <common_res/String.h>
#include <ui_base/view/ENubeoTaskStatus.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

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

// The whole X screen as the server shows it, kept as name.png.
bool KeepScreen(const QString& name)
{
    Settle();
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;
    const QImage picture = screen->grabWindow(0).toImage();
    const QString folder = QStringLiteral(KVL_ARTIFACT_DIR);
    QDir().mkpath(folder);
    return !picture.isNull() && picture.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

class DashboardSignInDisplayTest : public ::testing::Test {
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
        // The main window's dark ground, which the page's light texts expect.
        window.setStyleSheet(QStringLiteral("QStackedWidget { background-color: rgb(43, 43, 46); }"));
        window.setGeometry(40, 40, 1200, 860);
        window.show();
        Settle();
    }
    void TearDown() override
    {
        delete view.data();
        Session().Logout();
        Settle();
    }

    static bool SignInDirectly() { return Kvl::Services::Test::SignInProgramSession(*s_server); }

    // A finished photo job of the signed-in user, as the creation app starts one.
    QString FinishJob(const QString& name) { return Kvl::Services::Test::FinishPhotoJob(name, files); }

    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    DashboardWidget* page() const { return state()->GetProjectPage(); }
    DashboardSignInWidget* cover() const { return state()->GetSignInWidget(); }
    DashboardAccountPanel* account() const { return page()->AccountPanel(); }
    DashboardNubeoListModel* cloudList() const { return state()->GetRemoteListModel(); }
    // No sync of the cloud list runs (a refresh during one is ignored).
    bool WaitForIdleList() const
    {
        return WaitFor(
            [&] {
                return !DashboardNubeoTaskManager::GetInstance()->IsSyncing() && page()->RemoteSpinner()->isHidden()
                       && !state()->IsAwaitingAnswers();
            },
            30000);
    }

    static QTemporaryDir* s_engine;
    static PhotoSceneServer* s_server;
    QTemporaryDir files;
    QStackedWidget window;
    QPointer<DashboardView> view;
};

QTemporaryDir* DashboardSignInDisplayTest::s_engine = nullptr;
PhotoSceneServer* DashboardSignInDisplayTest::s_server = nullptr;

TEST_F(DashboardSignInDisplayTest, TheCoversButtonSignsInAndListsTheUsersProjectsAndTheSignOutEmptiesTheList)
{
    // Projects of the user made elsewhere, before this dashboard's sign-in.
    ASSERT_TRUE(SignInDirectly());
    FinishJob(QStringLiteral("Signed"));
    ASSERT_TRUE(Session().Logout());
    Settle();

    ASSERT_NE(state(), nullptr);
    ASSERT_NE(cover(), nullptr);
    EXPECT_TRUE(cover()->isVisible());
    EXPECT_TRUE(cover()->SignInButton()->isVisible());
    EXPECT_EQ(cover()->size(), page()->RemoteFilesListView()->size());
    EXPECT_FALSE(account()->isVisible());
    EXPECT_EQ(cloudList()->rowCount(), 0);
    EXPECT_TRUE(KeepScreen(QStringLiteral("dashboard_signin_signed_out")));

    EXPECT_FALSE(cover()->CheckingStatusLabel()->isVisible());
    bool windowSeen = false;
    bool disabledWhileOpen = false;
    QString statusWhileOpen;
    AnswerSignInWindow(s_server->server.account, &windowSeen);
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (OpenSignInWindow() != nullptr && !cover()->SignInButton()->isEnabled()) {
            disabledWhileOpen = true;
            if (cover()->CheckingStatusLabel()->isVisible())
                statusWhileOpen = cover()->CheckingStatusLabel()->text();
        }
    });
    probe.start(5);
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    // Nothing waits for the sign-in: it ends while the event loop goes on.
    ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, 30000));
    probe.stop();
    EXPECT_TRUE(windowSeen) << "the sign-in window never opened";
    EXPECT_TRUE(disabledWhileOpen) << "the button stayed enabled while the window was open";
    EXPECT_EQ(statusWhileOpen, QStringLiteral("Signing in..."));
    ASSERT_TRUE(Session().IsLoggedIn());
    EXPECT_TRUE(cover()->SignInButton()->isEnabled());
    EXPECT_FALSE(cover()->isVisible());
    EXPECT_FALSE(state()->IsSignInShown());
    EXPECT_TRUE(account()->isVisible());
    EXPECT_EQ(account()->UserName(), QStringLiteral("Ada Lindqvist"));
    ASSERT_TRUE(WaitFor([&] { return cloudList()->CountWithStatus(ENubeoTaskStatus_Finished) >= 1; }, 30000))
        << "the user's project never showed";
    ASSERT_TRUE(WaitFor([&] { return page()->RemoteSpinner()->isHidden(); }, 30000));
    EXPECT_TRUE(KeepScreen(QStringLiteral("dashboard_signin_signed_in")));

    QTest::mouseClick(account()->SignOutButton(), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_EQ(cloudList()->rowCount(), 0);
    EXPECT_TRUE(cover()->isVisible());
    EXPECT_FALSE(account()->isVisible());
    EXPECT_TRUE(page()->RemoteSpinner()->isHidden());
}

// Closing the sign-in window signs nobody in: the cover stays, its button
// usable again, and the list stays empty.
TEST_F(DashboardSignInDisplayTest, ACancelledSignInLeavesTheCoverWithItsButton)
{
    ASSERT_NE(cover(), nullptr);
    auto* timer = new QTimer(qApp);
    bool seen = false;
    QObject::connect(timer, &QTimer::timeout, [timer, &seen] {
        if (QDialog* dialog = OpenSignInWindow()) {
            timer->stop();
            timer->deleteLater();
            seen = true;
            dialog->reject();
        }
    });
    timer->start(20);
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&seen] { return seen && !Session().IsSignInRunning(); }, 30000));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_TRUE(cover()->isVisible());
    EXPECT_TRUE(cover()->SignInButton()->isEnabled());
    EXPECT_FALSE(cover()->CheckingStatusLabel()->isVisible()) << "a cancel is no failure to tell";
    EXPECT_TRUE(state()->IsSignInShown());
    EXPECT_FALSE(account()->isVisible());
    EXPECT_EQ(cloudList()->rowCount(), 0);
}

// A sign-in that cannot start (no connection) leaves the cover with its
// button usable, no busy sign, and the reason beside the button.
TEST_F(DashboardSignInDisplayTest, ASignInThatCannotStartKeepsTheCoverAndItsButton)
{
    ASSERT_NE(cover(), nullptr);
    Kvl::Platform::SetConnectivityOverride(false);
    bool windowSeen = false;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [&windowSeen] {
        if (QDialog* dialog = OpenSignInWindow()) {
            windowSeen = true;
            dialog->reject();
        }
    });
    timer->start(20);
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, 30000));
    Settle();
    delete timer;
    Kvl::Platform::SetConnectivityOverride(true);
    EXPECT_FALSE(windowSeen);
    EXPECT_FALSE(Session().IsLoggedIn());
    EXPECT_TRUE(cover()->isVisible());
    EXPECT_TRUE(cover()->SignInButton()->isEnabled());
    EXPECT_TRUE(page()->RemoteSpinner()->isHidden());
    EXPECT_FALSE(account()->isVisible());
    EXPECT_TRUE(cover()->CheckingStatusLabel()->isVisible());
    EXPECT_EQ(cover()->CheckingStatusLabel()->text(),
              QStringLiteral("Sign-in failed: there is no connection to the internet."));
    EXPECT_TRUE(KeepScreen(QStringLiteral("dashboard_signin_failed")));
}

// Hidden while the user was signed out elsewhere, the page shows the cover
// again the moment it is shown, and it always covers the whole cloud list.
TEST_F(DashboardSignInDisplayTest, TheCoverFollowsTheListAndTheSignInStateAcrossHiding)
{
    ASSERT_NE(cover(), nullptr);
    ASSERT_TRUE(SignInDirectly());
    Settle();
    EXPECT_FALSE(cover()->isVisible());
    page()->hide();
    ASSERT_TRUE(Session().Logout());
    Settle();
    EXPECT_TRUE(state()->IsSignInShown());
    page()->show();
    Settle();
    EXPECT_TRUE(cover()->isVisible());
    window.resize(900, 700);
    Settle();
    EXPECT_EQ(cover()->size(), page()->RemoteFilesListView()->size());
}

// A forced refresh (Shift on the refresh button) reads the list again but
// keeps the scene cache, whose records unfinished uploads resume from.
TEST_F(DashboardSignInDisplayTest, AForcedRefreshRereadsTheListAndKeepsTheSceneCache)
{
    ASSERT_TRUE(SignInDirectly());
    FinishJob(QStringLiteral("Kept"));
    ASSERT_TRUE(WaitForIdleList());
    emit page()->RefreshRemoteProjects(false);
    ASSERT_TRUE(WaitFor([&] { return cloudList()->CountWithStatus(ENubeoTaskStatus_Finished) >= 1; }, 30000));
    ASSERT_TRUE(WaitForIdleList());
    // An upload that has not reached the server: only the cache knows it.
    Kvl::Services::SceneCache& cache = ApplicationService::GetInstance().GetSceneCache();
    Kvl::Services::SceneCacheItem pending;
    pending.sceneData =
        CloudScene(QStringLiteral("pending-scene-1"), QStringLiteral("pending-upload-1"), QStringLiteral("Pending"));
    pending.status = Kvl::UiBase::ENubeoTaskStatus_Uploading;
    pending.progress = 40;
    ASSERT_TRUE(cache.AddItem(pending)) << cache.LastError().toStdString();
    QList<Kvl::Services::SceneCacheItem> before;
    ASSERT_TRUE(cache.LoadItems(before));

    emit page()->RefreshRemoteProjects(true);
    EXPECT_TRUE(WaitFor([&] { return cloudList()->CountWithStatus(ENubeoTaskStatus_Finished) >= 1; }, 30000));
    ASSERT_TRUE(WaitForIdleList());
    QList<Kvl::Services::SceneCacheItem> after;
    ASSERT_TRUE(cache.LoadItems(after));
    EXPECT_EQ(after.size(), before.size());
    Kvl::Services::SceneCacheItem kept;
    EXPECT_TRUE(cache.GetItem(pending.GetId(), kept)) << "the unfinished upload's record was lost";
}

// The trash of the signed-in user's drive: the button is usable only while
// something is in it, only a Yes empties it, and the storage text shows the
// account's free space and size; signed out, neither is left on the page.
TEST_F(DashboardSignInDisplayTest, EmptyingTheTrashAsksAndOnlyYesEmptiesIt)
{
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());
    EXPECT_EQ(page()->StorageLabel()->text(), QStringLiteral("... / ..."));
    ASSERT_TRUE(SignInDirectly());
    ASSERT_TRUE(WaitForIdleList());
    qint64 count = -1;
    ASSERT_TRUE(Session().GetTrashContentCount(count));
    if (count != 0) {
        ASSERT_TRUE(Session().EmptyTrash());
        emit page()->RefreshRemoteProjects(false);
        ASSERT_TRUE(WaitForIdleList());
    }
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled()) << "nothing is in the trash";
    EXPECT_TRUE(page()->StorageLabel()->text().contains(QStringLiteral(" / ")));
    EXPECT_NE(page()->StorageLabel()->text(), QStringLiteral("... / ..."));

    Kvl::Services::CloudSessionStorage storage(Session());
    QString folder;
    ASSERT_TRUE(storage.FindOrCreateFolder(QStringLiteral("Binned"), true, folder));
    ASSERT_TRUE(Session().RemoveFolder(folder, QString(), false));
    ASSERT_TRUE(Session().GetTrashContentCount(count));
    ASSERT_GT(count, 0);
    emit page()->RefreshRemoteProjects(false);
    ASSERT_TRUE(WaitForIdleList());
    ASSERT_TRUE(page()->EmptyTrashButton()->isEnabled());

    QString asked;
    AnswerNextDialog(Kvl::Resource::String::NO_BUTTON_TEXT, &asked);
    page()->EmptyTrashButton()->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("empty trash"))) << asked.toStdString();
    qint64 left = 0;
    ASSERT_TRUE(Session().GetTrashContentCount(left));
    EXPECT_EQ(left, count) << "a No emptied the trash";
    EXPECT_TRUE(page()->EmptyTrashButton()->isEnabled());

    AnswerNextDialog(Kvl::Resource::String::YES_BUTTON_TEXT);
    page()->EmptyTrashButton()->click();
    // Emptied without waiting: the button is off until the server answered, and after.
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());
    ASSERT_TRUE(WaitForIdleList());
    ASSERT_TRUE(Session().GetTrashContentCount(left));
    EXPECT_EQ(left, 0);
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());

    QTest::mouseClick(account()->SignOutButton(), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());
    EXPECT_EQ(page()->StorageLabel()->text(), QStringLiteral("... / ..."));
}

} // namespace

// The program's window as far as the menu and its Help entries reach it.
class MenuHostWindow : public Kvl::UiToolkit::MainWindow {
    Q_OBJECT

public:
    MenuHostWindow()
    {
        auto* frame = new QWidget(this);
        frame->setStyleSheet(QStringLiteral("QWidget { background-color: rgb(43, 43, 46); }"));
        layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        pages = new QStackedWidget(frame);
        layout->addWidget(pages, 1);
        setCentralWidget(frame);
    }
    QVBoxLayout* layout = nullptr;
    QStackedWidget* pages = nullptr;

public slots:
    void OnShowWelcomeScreen() {}
    void OnEngageForum() {}
    void OnLearnGettingStarted() {}
    void OnSamples() {}
    void OnDisplayDADialogOpt() {}
    void OnFeedback() {}
    void OnAbout() {}
};

namespace {

// Puts the menu bar it is handed above the pages, as the program's window does.
class MenuBarPlacer : public Kvl::Services::ApplicationWindowProtocol {
public:
    explicit MenuBarPlacer(MenuHostWindow& window) : m_window(window) {}
    bool areControlsVisible(Kvl::UiBase::EShowControls) override { return true; }
    void setMenuBar(QWidget* bar) override
    {
        if (bar == nullptr || bar->parentWidget() == m_window.centralWidget())
            return;
        bar->setParent(m_window.centralWidget());
        bar->setFixedHeight(34);
        m_window.layout->insertWidget(0, bar, 0, Qt::AlignLeft);
    }

private:
    MenuHostWindow& m_window;
};

// The dashboard's menu bar on the screen, its Help menu open.
TEST(DashboardMenuDisplayTest, TheMenuBarSitsAboveThePageAndItsHelpMenuOpens)
{
    ApplicationService::GetInstance().GetSceneCache().Clear();
    MenuHostWindow window;
    auto placer = std::make_shared<MenuBarPlacer>(window);
    ApplicationService::GetInstance().setDelegate(placer, false);
    auto* controller = new DashboardVC(); // the view owns it
    QPointer<DashboardView> view = controller->getView();
    ASSERT_TRUE(view->Initialize(window.pages));
    window.pages->addWidget(view);
    window.setGeometry(40, 40, 1200, 860);
    window.show();
    Settle();
    DashboardMenu* menu = controller->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->parentWidget(), window.centralWidget());
    const QSharedPointer<QToolButton> help = menu->GetMenuBarItem(Kvl::Resource::String::HELP_MENU_TITLE);
    ASSERT_TRUE(help);
    const QList<QMenu*> menus = help->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    QMenu* dropDown = help->menu() != nullptr ? help->menu() : (menus.isEmpty() ? nullptr : menus.first());
    ASSERT_NE(dropDown, nullptr);
    dropDown->popup(help->mapToGlobal(QPoint(0, help->height())));
    Settle();
    EXPECT_TRUE(dropDown->isVisible());
    EXPECT_TRUE(KeepScreen(QStringLiteral("dashboard_menu_open")));
    dropDown->hide();
    delete view.data();
    ApplicationService::GetInstance().setDelegate(nullptr);
    Settle();
}

} // namespace
} // namespace Kvl::AppDashboard::Testing

#include "DashboardSignInDisplayTest.moc"
