// The dashboard's sign-in against a development server whose cloud storage
// refuses every login: the user's account is accepted in the window, the
// storage login fails, and the cover says so with its button usable again.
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

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace Kvl::AppDashboard::Testing {
namespace {

using Kvl::Services::CloudService;
using Kvl::Services::Test::PhotoSceneServer;

TEST(DashboardSignInRefusedTest, AStorageThatRefusesTheLoginEndsTheSignInWithItsReason)
{
    PhotoSceneServer server;
    QString error;
    // The fault sits on the storage login's path alone, so the account is still accepted in the
    // window and the failure comes only after it.
    ASSERT_TRUE(server.Start({QStringLiteral("--fault"), QStringLiteral("/tessly/v1/session/begin=status500")}, error))
        << error.toStdString();
    // Without a connection the sign-in would end early with the no-connection text, and the window
    // would never open.
    Kvl::Platform::SetConnectivityOverride(true);
    ASSERT_TRUE(CloudService::GetInstance().Initialize());
    Kvl::Services::CloudPlatformSession& session = CloudService::GetInstance().CloudSession();
    QStackedWidget window;
    auto* controller = new DashboardVC(); // the view owns it
    QPointer<DashboardView> view = controller->getView();
    ASSERT_TRUE(view->Initialize(&window));
    window.addWidget(view);
    window.resize(1200, 900);
    window.show();
    Settle();
    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    DashboardSignInWidget* cover = state->GetSignInWidget();

    bool windowSeen = false;
    // Set up before the click, because the click returns at once and the window opens only while
    // the event loop turns below.
    AnswerSignInWindow(server.server.account, &windowSeen);
    QTest::mouseClick(cover->SignInButton(), Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    // No running sign-in is not enough to stop on: windowSeen keeps the loop turning until the
    // window was answered. After 30 seconds it gives up, and the checks below fail instead of the
    // test hanging.
    while ((!windowSeen || session.IsSignInRunning()) && clock.elapsed() < 30000)
        Settle();
    EXPECT_TRUE(windowSeen);
    EXPECT_FALSE(session.IsSignInRunning());
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_TRUE(state->IsSignInShown());
    EXPECT_TRUE(cover->SignInButton()->isEnabled());
    EXPECT_TRUE(cover->CheckingStatusLabel()->isVisible());
    // The reason tells this end from a timeout or a missing connection, which have texts of their
    // own.
    EXPECT_EQ(cover->CheckingStatusLabel()->text(),
              QStringLiteral("Sign-in failed: the cloud storage did not accept the sign-in."));
    // Deleted while the window still lives, the view leaves its parent, so the window's destructor
    // does not delete it again.
    delete view.data();
    Kvl::Services::Test::SignOutAndGoBackOffline();
}

} // namespace
} // namespace Kvl::AppDashboard::Testing
