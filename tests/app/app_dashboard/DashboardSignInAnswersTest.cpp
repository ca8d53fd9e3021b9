// The dashboard's sign-in against a development server that holds the
// storage login back two seconds: the click returns at once, the GUI thread
// turns on while the window is open and while the storage login completes,
// the button stays off and the status line tells of the sign-in until it
// ends; a step that takes too long is given up and said so; the cover's click
// restores a login the web services hold, silently, before it asks for more.
#include "DashboardTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"
#include "SignInWindowSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardSignInWidget.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>

namespace Kvl::AppDashboard::Testing {
namespace {

using Kvl::Services::CloudPlatformSession;
using Kvl::Services::CloudService;
using Kvl::Services::Test::PhotoSceneServer;
using ESignInEnd = CloudPlatformSession::ESignInEnd;

// Longer than the held-back storage login; a click that waited for it is not "at once".
constexpr int kEndMs = 30000;
constexpr qint64 kAtOnceMs = 500;
constexpr qint64 kHeldBackMs = 2000;
// The longest the GUI thread may go without turning its event loop.
constexpr qint64 kLongestGapMs = 250;

CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

// Whether a sign-in window opened while it was watched; any that does is closed.
class WindowWatch {
public:
    WindowWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QDialog* dialog = OpenSignInWindow()) {
                m_seen = true;
                dialog->reject();
            }
        });
        m_timer.start(10);
    }
    bool Seen() const { return m_seen; }

private:
    QTimer m_timer;
    bool m_seen = false;
};

class DashboardSignInAnswersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(
            s_server->Start({QStringLiteral("--fault"), QStringLiteral("/tessly/v1/session/begin=slow")}, error))
            << error.toStdString();
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
    }
    void TearDown() override
    {
        delete view.data();
        ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, kEndMs));
        Session().SetSignInStepTimeout(0);
        Session().Logout();
        Settle();
    }

    void ShowDashboard()
    {
        ClearRecentFiles();
        auto* controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        ASSERT_TRUE(view->Initialize(&window));
        window.addWidget(view);
        window.resize(1200, 900);
        window.show();
        Settle();
    }

    // The web services hold the user's login; the session has not signed in with it.
    static bool HoldLoginOnly()
    {
        std::wstring errorText;
        return Ostrel::WebServices::WebServicesManager::GetInstance().LoginWithPassword(
                   s_server->server.account.email.toStdWString(), s_server->server.account.password.toStdWString(),
                   errorText)
               && !Session().IsLoggedIn();
    }

    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    DashboardSignInWidget* cover() const { return state()->GetSignInWidget(); }
    QString Status() const
    {
        return cover()->CheckingStatusLabel()->isVisible() ? cover()->CheckingStatusLabel()->text() : QString();
    }

    static PhotoSceneServer* s_server;
    QStackedWidget window;
    QPointer<DashboardView> view;
};

PhotoSceneServer* DashboardSignInAnswersTest::s_server = nullptr;

TEST_F(DashboardSignInAnswersTest, TheSignInHoldsNothingAndEndsSignedIn)
{
    ShowDashboard();
    ASSERT_NE(state(), nullptr);
    bool windowSeen = false;
    AnswerSignInWindow(s_server->server.account, &windowSeen);
    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    EXPECT_LT(clock.elapsed(), kAtOnceMs) << "the click waited for the sign-in";
    EXPECT_FALSE(cover()->SignInButton()->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Signing in..."));
    ASSERT_TRUE(WaitFor([&] { return windowSeen && OpenSignInWindow() == nullptr; }, kEndMs));
    EXPECT_TRUE(Session().IsSignInRunning()) << "the storage login is held back";
    EXPECT_FALSE(cover()->SignInButton()->isEnabled());
    EXPECT_EQ(Status(), QStringLiteral("Signing in..."));
    ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, kEndMs));
    EXPECT_GE(clock.elapsed(), kHeldBackMs);
    EXPECT_TRUE(Session().IsLoggedIn());
    EXPECT_FALSE(state()->IsSignInShown());
    EXPECT_TRUE(cover()->SignInButton()->isEnabled());
    EXPECT_EQ(Status(), QString());
    EXPECT_LT(gaps.Longest(), kLongestGapMs) << "the GUI thread stood still " << gaps.Longest() << " ms";
}

// Given up after its limit, the sign-in says why and leaves nobody signed in,
// even when the storage login it gave up ends later; the login the web
// services kept is then restored by the next click without any window.
TEST_F(DashboardSignInAnswersTest, AStepTooLongIsGivenUpAndTheNextClickRestoresTheLogin)
{
    ShowDashboard();
    ASSERT_NE(state(), nullptr);
    Session().SetSignInStepTimeout(500);
    bool windowSeen = false;
    AnswerSignInWindow(s_server->server.account, &windowSeen);
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, kEndMs));
    EXPECT_TRUE(windowSeen);
    EXPECT_EQ(Status(), QStringLiteral("Sign-in failed: the sign-in service did not answer in time."));
    EXPECT_TRUE(cover()->SignInButton()->isEnabled());
    EXPECT_TRUE(state()->IsSignInShown());
    QTest::qWait(static_cast<int>(kHeldBackMs) + 500);
    EXPECT_FALSE(Session().IsLoggedIn()) << "the storage login given up was kept";

    Session().SetSignInStepTimeout(0);
    WindowWatch watch;
    bool signedInAtSignal = false;
    QObject::connect(cover(), &DashboardSignInWidget::SignIn, [&] { signedInAtSignal = Session().IsLoggedIn(); });
    QTest::mouseClick(cover()->SignInButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([] { return Session().IsLoggedIn() && !Session().IsSignInRunning(); }, kEndMs));
    EXPECT_TRUE(signedInAtSignal) << "SignIn() came before the restore ended";
    EXPECT_FALSE(watch.Seen()) << "a restorable login opened the window";
    EXPECT_FALSE(state()->IsSignInShown());
}

// The cover alone, as its click is specified: signed in, it asks nothing;
// signed out, a silent restore comes first, with or without a login to
// restore, and never a window; disabled, nothing.
TEST_F(DashboardSignInAnswersTest, TheCoversClickRestoresSilentlyBeforeItAsks)
{
    DashboardSignInWidget page;
    page.resize(400, 300);
    page.show();
    int signIns = 0;
    bool signedInAtSignal = false;
    QObject::connect(&page, &DashboardSignInWidget::SignIn, [&] {
        ++signIns;
        signedInAtSignal = Session().IsLoggedIn();
    });
    WindowWatch watch;

    page.SetSignInEnabled(false);
    QTest::mouseClick(page.SignInButton(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(signIns, 0) << "a disabled button asked";
    EXPECT_FALSE(Session().IsSignInRunning());

    page.SetSignInEnabled(true);
    QTest::mouseClick(page.SignInButton(), Qt::LeftButton);
    EXPECT_EQ(signIns, 0) << "SignIn() before the restore ended";
    EXPECT_FALSE(page.SignInButton()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return signIns == 1; }, kEndMs)) << "nothing to restore, and no SignIn()";
    EXPECT_FALSE(signedInAtSignal);
    EXPECT_TRUE(page.SignInButton()->isEnabled());

    ASSERT_TRUE(HoldLoginOnly());
    QTest::mouseClick(page.SignInButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return signIns == 2; }, kEndMs));
    EXPECT_TRUE(signedInAtSignal) << "the held login was not restored before SignIn()";

    QTest::mouseClick(page.SignInButton(), Qt::LeftButton);
    EXPECT_EQ(signIns, 3) << "signed in, the click asks nothing first";
    EXPECT_FALSE(Session().IsSignInRunning());
    Settle();
    EXPECT_EQ(signIns, 3);
    EXPECT_FALSE(watch.Seen()) << "the cover's own restore opened the window";
}

// The session's side: an asker that goes before the end is not answered, and
// the sign-in still ends and is announced; an ask during a sign-in joins it.
TEST_F(DashboardSignInAnswersTest, AnAskerThatGoesFirstIsNotAnsweredAndTheSignInEnds)
{
    ASSERT_TRUE(HoldLoginOnly());
    int answers = 0;
    int announced = 0;
    QObject listener;
    QObject::connect(&Session(), &CloudPlatformSession::LoggedIn, &listener, [&announced] { ++announced; });
    auto* gone = new QObject;
    ASSERT_TRUE(Session().AskSignIn(false, gone, [&answers](ESignInEnd) { ++answers; }));
    QObject stays;
    ESignInEnd end = ESignInEnd::eNotSignedIn;
    ASSERT_TRUE(Session().AskSignIn(false, &stays, [&](ESignInEnd e) {
        ++answers;
        end = e;
    }));
    delete gone;
    ASSERT_TRUE(WaitFor([] { return !Session().IsSignInRunning(); }, kEndMs));
    Settle();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(end, ESignInEnd::eSignedIn);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(Session().IsLoggedIn());
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
