/*
 * Checks the app that starts photo-to-mesh projects from the dashboard, first as a plug-in loaded
 * through the app manager, then as a command built directly on a live dashboard. Executing the
 * command asks for a location; the answer leads to a cloud page, which then asks for the photo
 * source, or to a local page, which opens only if the machine's figures pass. These questions are
 * answered while onExecute() is still running, so the tests queue their clicks on timers before
 * calling it. A dashboard controller belongs to its view, so cleaning up means deleting the view.
 */
#include "../CreateTestSupport.h"
#include "FakeConfigManager.h"

#include <app_create/cloud/PhotoLocationFlyout.h>
#include <app_create/pages/CloudCreateViewController.h>
#include <app_create/pages/CreateApp.h>
#include <app_create/pages/LocalCreateViewController.h>
#include <app_create/pages/MainState.h>
#include <app_create/pages/ReconstructionLocationFlyout.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_service/appapi/AppManager.h>
#include <app_service/service/documents/DocumentService.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace Kvl::AppCreate::Testing {
namespace {

using Kvl::AppDashboard::DashboardVC;
using Kvl::AppDashboard::ReconstructionLocationFlyout;

// Prepares a manager that knows one plug-in name and the folder to load it from. Nothing is loaded
// in SetUp(): each test calls Initialize() and Terminate() itself.
class CreatePluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.appNames = QStringList{QStringLiteral("kvl_app_create")};
        manager = std::make_unique<Kvl::Services::AppManager>(config);
        manager->SetPluginFolder(QStringLiteral(KVL_APP_CREATE_FOLDER));
    }

    FakeConfigManager config;
    std::unique_ptr<Kvl::Services::AppManager> manager;
};

TEST_F(CreatePluginTest, LoadsFromTheConfiguredNameAndAnswersAsAnApp)
{
    ASSERT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);
    Kvl::UiBase::IApp* app = manager->GetApp(QStringLiteral("kvl_app_create"));
    ASSERT_NE(app, nullptr);
    // Crosses from the interface pointer to the QObject side of the same instance, which the
    // meta-object checks need.
    auto* object = dynamic_cast<QObject*>(app);
    ASSERT_NE(object, nullptr);
    // Qt finds a plug-in's interface by this id, so the lookup must lead back to the very pointer
    // the manager handed out.
    EXPECT_EQ(object->qt_metacast("Kvl.UiBase.IApp/1.0"), static_cast<void*>(app));
    EXPECT_STREQ(object->metaObject()->className(), "Kvl::AppCreate::CreateApp");
    EXPECT_EQ(app->Initialize(), Mavix::Core::eQvmSuccess);
    manager->Terminate();
}

TEST_F(CreatePluginTest, GivesTheDashboardOnePhotosCommandAndOtherControllersNone)
{
    ASSERT_EQ(manager->Initialize(), Mavix::Core::eQvmSuccess);
    Kvl::Services::DocumentService::GetInstance().Initialize();
    QStackedWidget pages;
    auto* dashboard = new DashboardVC(); // its view owns it
    // Turns null if the view is deleted earlier, in which case the delete at the end does nothing.
    QPointer<QWidget> dashboardView = dashboard->getView();
    ASSERT_TRUE(dashboard->getView()->Initialize(&pages));
    pages.addWidget(dashboard->getView());
    Settle();

    const QList<Kvl::UiBase::CommandBase*> commands = manager->createCommands(dashboard);
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands.first()->text(), QStringLiteral("Photos"));
    EXPECT_EQ(commands.first()->toolTip(), QStringLiteral("Create a photo-to-mesh project"));
    EXPECT_EQ(commands.first()->commandId(), QStringLiteral("Kvl::AppCreate::CreateApp"));
    EXPECT_FALSE(commands.first()->icon().isNull());
    ASSERT_NE(dashboard->addCommand(commands.first()), nullptr);
    auto* state = qobject_cast<Kvl::AppDashboard::DashboardMainState*>(dashboard->getView()->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetProjectPage()->CreateButtonCount(), 1);

    // The same manager gives no command for a controller that is not a dashboard, so the Photos
    // button does not appear inside a create page.
    auto* page = new CloudCreateViewController();
    EXPECT_TRUE(manager->createCommands(page).isEmpty());
    delete page->getView();
    delete dashboardView.data();
    Settle();
    // Comes last, after the dashboard that was given the plug-in's command is gone and pending
    // events have run.
    manager->Terminate();
}

// Clicks the named button of the location flyout once it is shown.
void AnswerLocation(QWidget* dashboardView, const QString& button)
{
    // Tries again on each turn of the event loop until the flyout is visible. Visibility matters
    // because the command reuses its flyout, so a hidden one from an earlier run may be found.
    // With the view as context, the timer is dropped if the view is deleted.
    QTimer::singleShot(0, dashboardView, [dashboardView, button]() {
        auto* flyout = dashboardView->findChild<ReconstructionLocationFlyout*>();
        if (flyout == nullptr || !flyout->isVisible()) {
            AnswerLocation(dashboardView, button);
            return;
        }
        flyout->findChild<QToolButton*>(button)->click();
    });
}

// Clicks the named button of the photo location flyout once it is shown
// over the new page; `shown` tells that it was.
void AnswerPhotoSource(const QString& button, bool* shown)
{
    // Looks for the active modal widget because the page that asks does not exist yet when this is
    // called. While the location flyout is still the modal one the cast gives null and the search
    // goes on, so both helpers can wait at the same time. The flag must outlive the retries.
    QTimer::singleShot(10, [button, shown]() {
        auto* flyout = qobject_cast<PhotoLocationFlyout*>(QApplication::activeModalWidget());
        if (flyout == nullptr) {
            AnswerPhotoSource(button, shown);
            return;
        }
        *shown = true;
        flyout->findChild<QToolButton*>(button)->click();
    });
}

// Puts a shown dashboard in a stack of pages and builds the command on it, without the app
// manager. The command is new for each test, so its last created controller starts out empty.
class CreateCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kvl::Services::DocumentService::GetInstance().Initialize();
        dashboard = new DashboardVC();
        dashboardView = dashboard->getView();
        ASSERT_TRUE(dashboard->getView()->Initialize(&pages));
        pages.addWidget(dashboard->getView());
        pages.resize(1200, 800);
        pages.show();
        command = std::make_shared<CreateApp>(dashboard);
        Settle();
    }
    void TearDown() override
    {
        // The command was given the dashboard controller, which goes with the view, so it is
        // released first.
        command.reset();
        // Deleting the view also takes it out of the stack, which therefore does not delete it
        // again when the fixture is destroyed.
        delete dashboardView.data();
        Settle();
    }

    QStackedWidget pages;
    DashboardVC* dashboard = nullptr;
    QPointer<QWidget> dashboardView;
    std::shared_ptr<CreateApp> command;
};

TEST_F(CreateCommandTest, LocationFlyoutAnswersOfflineOnlineAndRejectsOnClose)
{
    ReconstructionLocationFlyout flyout(nullptr, nullptr);
    // exec() blocks, so the click is queued beforehand and runs inside the dialog's own event
    // loop.
    QTimer::singleShot(0, &flyout, [&flyout]() { flyout.findChild<QToolButton*>("local_toolButton")->click(); });
    EXPECT_EQ(flyout.exec(), QDialog::Accepted);
    // The result answers "online?": false for local, true for cloud.
    EXPECT_EQ(flyout.GetResult(), QVariant(false));
    QTimer::singleShot(0, &flyout, [&flyout]() { flyout.findChild<QToolButton*>("cloud_toolButton")->click(); });
    EXPECT_EQ(flyout.exec(), QDialog::Accepted);
    EXPECT_EQ(flyout.GetResult(), QVariant(true));
    EXPECT_TRUE(flyout.findChild<QToolButton*>("cloud_toolButton")->isChecked());
    QTimer::singleShot(0, &flyout, [&flyout]() { flyout.findChild<QToolButton*>("close_button")->click(); });
    EXPECT_EQ(flyout.exec(), QDialog::Rejected);
}

TEST_F(CreateCommandTest, OnlineOpensACloudPageAndNeverChecksTheMachine)
{
    MachineFigures weak = ThresholdMachine();
    // One processor gives a machine check something to complain about, so the empty message list
    // below shows that the online path made none.
    weak.processorCount = 1;
    InjectedFigures injected(weak);
    MessageRecorder recorder;
    AnswerLocation(dashboardView, QStringLiteral("cloud_toolButton"));
    bool asked = false;
    AnswerPhotoSource(QStringLiteral("hdd_toolButton"), &asked);
    ASSERT_TRUE(command->onExecute(false));
    // Read before Settle(), which shows that the photo question was asked and answered within
    // onExecute().
    EXPECT_TRUE(asked) << "the page asks where the photos come from";
    EXPECT_TRUE(recorder.messages.isEmpty());
    auto* page = qobject_cast<CloudCreateViewController*>(command->LastCreatedController());
    ASSERT_NE(page, nullptr);
    Settle();
    auto* state = qobject_cast<MainState*>(page->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->IsStarted());
    EXPECT_TRUE(state->IsCloud());
    EXPECT_EQ(state->PhotoLimit(), CloudCreateViewController::kCloudPhotoLimit);
    // Taken before Close(), after which the page may be gone and its controller must not be used.
    QPointer<QWidget> pageView = page->getView();
    EXPECT_TRUE(pageView->isVisible());

    // An empty project is left without a question; the page goes.
    page->Close();
    Settle();
    EXPECT_TRUE(pageView.isNull() || !pageView->isVisible());
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(CreateCommandTest, ACloudPageWhosePhotoSourceIsNotChosenCloses)
{
    MessageRecorder recorder;
    AnswerLocation(dashboardView, QStringLiteral("cloud_toolButton"));
    bool asked = false;
    AnswerPhotoSource(QStringLiteral("close_button"), &asked);
    ASSERT_TRUE(command->onExecute(false));
    EXPECT_TRUE(asked);
    auto* page = qobject_cast<CloudCreateViewController*>(command->LastCreatedController());
    // The page may already be gone when onExecute() returns, so having no controller counts as
    // closed too.
    QPointer<QWidget> pageView = page != nullptr ? page->getView() : nullptr;
    Settle();
    EXPECT_TRUE(pageView.isNull() || !pageView->isVisible()) << "the project closed with the question";
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(CreateCommandTest, PictureOfTheLocationChoice)
{
    ReconstructionLocationFlyout flyout(nullptr, nullptr);
    // Uses show() instead of exec() because nobody answers here; the picture is taken from the
    // widget itself.
    flyout.show();
    Settle();
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(flyout.grab().save(QDir(QStringLiteral(KVL_ARTIFACT_DIR)).filePath("0_location_choice.png")));
}

TEST_F(CreateCommandTest, OfflineOnAWeakMachineShowsTheReportAndOpensNothing)
{
    MachineFigures weak = ThresholdMachine();
    // 8 shifted left by 30 is 8,589,934,592 bytes, half of the 16GB the report asks for. The ull
    // suffix is needed because the value does not fit in a 32-bit int.
    weak.systemMemoryBytes = 8ull << 30;
    InjectedFigures injected(weak);
    MessageRecorder recorder;
    AnswerLocation(dashboardView, QStringLiteral("local_toolButton"));
    EXPECT_FALSE(command->onExecute(false));
    ASSERT_EQ(recorder.messages.size(), 1);
    EXPECT_TRUE(recorder.messages.first().text.contains(QStringLiteral("1. 16GB or more system RAM\n")));
    EXPECT_EQ(command->LastCreatedController(), nullptr);
}

TEST_F(CreateCommandTest, OfflineOnAMachineThatPassesOpensALocalPageAndReusesTheFlyout)
{
    // The unchanged figures must pass; the weak machines of the other tests are this one with a
    // single value lowered.
    InjectedFigures injected(ThresholdMachine());
    MessageRecorder recorder;
    AnswerLocation(dashboardView, QStringLiteral("local_toolButton"));
    ASSERT_TRUE(command->onExecute(false));
    // Kept to compare after the second run, which must show this same flyout again and not build
    // another.
    ReconstructionLocationFlyout* flyout = command->LocationFlyout();
    auto* first = qobject_cast<LocalCreateViewController*>(command->LastCreatedController());
    ASSERT_NE(first, nullptr);
    Settle();
    auto* state = qobject_cast<MainState*>(first->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->IsCloud());
    EXPECT_NE(first->findCommand(QStringLiteral("Kvl::AppCreate::PhotoLimitCommand")), nullptr);
    EXPECT_NE(first->findCommand(QStringLiteral("Kvl::AppCreate::AddPhotosCommand")), nullptr);

    // Closing the flyout makes onExecute() return false without any message.
    AnswerLocation(dashboardView, QStringLiteral("close_button"));
    EXPECT_FALSE(command->onExecute(false));
    EXPECT_EQ(command->LocationFlyout(), flyout);
    EXPECT_TRUE(recorder.messages.isEmpty());
}

TEST_F(CreateCommandTest, ThePlugInObjectOpensNothing)
{
    // Built without a dashboard, the object can serve as the plug-in but has nowhere to open a
    // page: executing it returns false and creates no flyout, and a null controller gets an empty
    // command list.
    CreateApp plugin;
    EXPECT_FALSE(plugin.onExecute(false));
    EXPECT_EQ(plugin.LocationFlyout(), nullptr);
    EXPECT_TRUE(plugin.createCommands(nullptr).isEmpty());
}

} // namespace
} // namespace Kvl::AppCreate::Testing
