// The page's account figures (the trash count, the storage used) against a
// development server that holds each answer back two seconds: the page asks
// and goes on, the GUI thread never waits for the server, the figures follow
// when they come, and an answer meant for a user who signed out meanwhile is
// dropped.
#include "DashboardTestSupport.h"
#include "ListsTestSupport.h"
#include "PhotoSceneServerFixture.h"
#include "ProgramSessionSupport.h"

#include <Kvl/Platform/Connectivity.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_service/service/cloud/CloudPlatformSession.h>
#include <app_service/service/cloud/CloudService.h>
#include <app_service/service/cloud/CloudSessionStorage.h>
#include <common_res/String.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace Kvl::AppDashboard::Testing {
namespace {

using Kvl::Services::CloudService;
using Kvl::Services::Test::PhotoSceneServer;

// Longer than any answer the server holds back; shorter than a held-back answer.
constexpr int kAnswersMs = 20000;
constexpr qint64 kAtOnceMs = 500;
// The longest the GUI thread may go without turning its event loop.
constexpr qint64 kLongestGapMs = 250;
const char* const kNoFigures = "... / ...";

Kvl::Services::CloudPlatformSession& Session()
{
    return CloudService::GetInstance().CloudSession();
}

class DashboardAccountAnswersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_server = new PhotoSceneServer;
        QString error;
        ASSERT_TRUE(s_server->Start(
            {QStringLiteral("--fault"), QStringLiteral("/storage/usage/v1/user/*/service/my=slow"),
             QStringLiteral("--fault"), QStringLiteral("/storage/folders/v1/user/*/service/my/folder/@any=slow")},
            error))
            << error.toStdString();
        Kvl::Platform::SetConnectivityOverride(true);
        ASSERT_TRUE(CloudService::GetInstance().Initialize());
    }
    static void TearDownTestSuite()
    {
        Kvl::Services::Test::SignOutAndGoBackOffline();
        delete s_server;
    }
    void SetUp() override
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
    void TearDown() override
    {
        delete view.data();
        Session().Logout();
        Settle();
    }

    static bool SignIn() { return Kvl::Services::Test::SignInProgramSession(*s_server); }

    // A folder of the user moved to the cloud trash.
    static bool PutAFolderInTheTrash(const QString& name)
    {
        Kvl::Services::CloudSessionStorage storage(Session());
        QString folder;
        return storage.FindOrCreateFolder(name, true, folder) && Session().RemoveFolder(folder, QString(), false);
    }

    DashboardMainState* state() const { return qobject_cast<DashboardMainState*>(view->GetCurrentState()); }
    DashboardWidget* page() const { return state()->GetProjectPage(); }
    bool Answered() const { return !state()->IsAwaitingAnswers(); }

    static PhotoSceneServer* s_server;
    QStackedWidget window;
    QPointer<DashboardView> view;
};

PhotoSceneServer* DashboardAccountAnswersTest::s_server = nullptr;

TEST_F(DashboardAccountAnswersTest, TheFiguresFollowWithoutTheGuiThreadWaiting)
{
    ASSERT_NE(state(), nullptr);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(PutAFolderInTheTrash(QStringLiteral("Trashed")));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }, kAnswersMs)) << "the sign-in's questions were never answered";

    GapMeter gaps;
    QElapsedTimer clock;
    clock.start();
    page()->RefreshButton()->click();
    EXPECT_LT(clock.elapsed(), kAtOnceMs) << "the refresh waited for the server";
    EXPECT_FALSE(Answered()) << "the answers are held back two seconds";
    ASSERT_TRUE(WaitFor([&] { return Answered(); }, kAnswersMs));
    EXPECT_GE(clock.elapsed(), 2000);
    EXPECT_NE(page()->StorageLabel()->text(), QLatin1String(kNoFigures));
    EXPECT_TRUE(page()->EmptyTrashButton()->isEnabled()) << "the trash holds the folder";

    // Emptied after the question, the button off while the server works and after.
    AnswerNextDialog(Resource::String::YES_BUTTON_TEXT);
    clock.restart();
    page()->EmptyTrashButton()->click();
    ASSERT_TRUE(WaitFor([&] { return !Answered(); }, kAnswersMs)) << "the trash was never emptied";
    EXPECT_LT(clock.elapsed(), kAtOnceMs + 1000) << "the emptying waited for the server";
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return Answered(); }, kAnswersMs));
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled()) << "the trash is empty";
    EXPECT_LT(gaps.Longest(), kLongestGapMs) << "the GUI thread stood still " << gaps.Longest() << " ms";
}

TEST_F(DashboardAccountAnswersTest, AnAnswerForAUserWhoSignedOutIsDropped)
{
    ASSERT_NE(state(), nullptr);
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(PutAFolderInTheTrash(QStringLiteral("Trashed again")));
    ASSERT_TRUE(WaitFor([&] { return Answered(); }, kAnswersMs));
    page()->RefreshButton()->click();
    ASSERT_FALSE(Answered());
    // The sign-out waits for no one: while the refresh's sync reads the session it is refused, and tried again.
    ASSERT_TRUE(WaitFor([] { return Session().Logout(); }, 1500));
    Settle();
    EXPECT_TRUE(Answered()) << "the signed-out user's questions are forgotten";
    // The answers arrive meanwhile and change nothing.
    QTest::qWait(3000);
    EXPECT_EQ(page()->StorageLabel()->text(), QLatin1String(kNoFigures));
    EXPECT_FALSE(page()->EmptyTrashButton()->isEnabled());
}

// The session's own side: signed out nothing is asked, and an asker that goes
// before its answer comes is answered never (the request is dropped).
TEST_F(DashboardAccountAnswersTest, AnAskerThatGoesFirstIsNeverAnswered)
{
    int answers = 0;
    const auto count = [&answers](bool, qint64) { ++answers; };
    QObject signedOut;
    EXPECT_FALSE(Session().AskTrashContentCount(&signedOut, count));
    ASSERT_TRUE(SignIn());
    auto* asker = new QObject;
    ASSERT_TRUE(Session().AskTrashContentCount(asker, count));
    ASSERT_TRUE(Session().AskStorageInfo(asker, [&answers](bool, qint64, qint64) { ++answers; }));
    delete asker;
    QTest::qWait(3000);
    EXPECT_EQ(answers, 0);
    QObject kept;
    ASSERT_TRUE(Session().AskTrashContentCount(&kept, count));
    EXPECT_TRUE(WaitFor([&] { return answers == 1; }, kAnswersMs));
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
