/*
 * Runs controllers against app plugins loaded through the application's app manager and checks
 * which commands end up in their command bags. A global environment writes a configuration naming
 * the test apps and initialises the manager before the first test, so all tests share one manager
 * and its app objects. The controller tests load with viewDidLoad, look at the bag, close with
 * viewWillClose, delete the view and then settle, so that pending deletions do not run into the
 * next test.
 */
#include <Mavix/Core/Dispatch.h>
#include <app_service/appapi/AppManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/config/IConfigManager.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

// Readable failure messages for id lists.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Kvl::UiBase::Testing {

// The kind of controller the alpha test app serves.
class ServedController : public CmdsViewController {
    Q_OBJECT

public:
    using CmdsViewController::CmdsViewController;
};

namespace {

const QString kAlpha = QStringLiteral("kvl_ui_test_app_alpha");
const QString kBeta = QStringLiteral("kvl_ui_test_app_beta");
const QString kGamma = QStringLiteral("kvl_ui_test_app_gamma");

// No event loop runs in these tests, so objects passed to deleteLater would stay alive; their
// DeferredDelete events are sent by hand. The second pass takes objects whose deletion was
// requested while the main queue was drained.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Mavix::Core::Testing::drainMainQueue(10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Points the application's app manager at the test apps, alpha, beta, gamma, once
// for the whole test program (an app manager initialises only once).
class AppsEnvironment : public ::testing::Environment {
public:
    // Order matters: the configuration path is set before the configuration manager initialises,
    // and the plugin folder before the app manager does. A failed ASSERT leaves SetUp at once, and
    // GoogleTest then runs no tests.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("kelvra.xml"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(
            QStringLiteral("<kelvra version=\"1\"><apps><app>%1</app><app>%2</app><app>%3</app></apps></kelvra>\n")
                .arg(kAlpha, kBeta, kGamma)
                .toUtf8());
        // Closing flushes the buffered text, so the file is complete before its path is handed on.
        file.close();

        auto& service = Kvl::Services::ApplicationService::GetInstance();
        service.GetConfigManager().SetConfigFilePath(path);
        ASSERT_TRUE(service.GetConfigManager().Initialize());
        auto* apps = dynamic_cast<Kvl::Services::AppManager*>(&service.GetAppManager());
        ASSERT_NE(apps, nullptr);
        apps->SetPluginFolder(QStringLiteral(KVL_TEST_APP_FOLDER));
        ASSERT_EQ(apps->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_EQ(apps->GetApps().size(), 3);
    }

    // A member, not a local of SetUp, so that the configuration file exists as long as the
    // environment does.
    QTemporaryDir folder;
};

// The initialiser registers the environment before main runs; GoogleTest owns and deletes the
// object.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppsEnvironment);

// Ids in bag order, without descending into groups: a command inside the action panel group shows
// up only as that group's id.
QStringList topLevelIds(const CmdsViewController& controller)
{
    QStringList ids;
    const CommandBag bag = controller.commandBagCopy();
    for (int i = 0; i < static_cast<int>(bag.size()); ++i)
        ids << bag.commandAt(i)->commandId();
    return ids;
}

const QString kActionPanelId = CommandGroup::className() + QStringLiteral("actionpanel");

// A loaded controller on a view of its own.
template<class Controller>
struct Loaded {
    // Must stay declared before the controller, whose initialiser uses it.
    BaseView* view = new BaseView();
    Controller* controller = new Controller(view);
    Loaded() { controller->viewDidLoad(); }
    ~Loaded()
    {
        controller->viewWillClose();
        delete view;
        settle();
    }
};

// AlphaApp returns first, null, second, and the null entry leaves no trace in the bag. BetaCommand
// sits inside the action panel group, so three top-level ids remain.
TEST(AppContribution, ServedControllerGetsTheAppsCommandsInLoadOrder)
{
    Loaded<ServedController> loaded;
    EXPECT_EQ(topLevelIds(*loaded.controller), (QStringList{"AlphaApp.first", "AlphaApp.second", kActionPanelId}));
    CommandBase* beta = loaded.controller->findCommand(QStringLiteral("BetaCommand"));
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ(beta->commandGroup(), loaded.controller->ActionPanelGroup());
    EXPECT_EQ(loaded.controller->findCommand("AlphaApp.first")->getViewController(), loaded.controller);
}

// AlphaApp returns an empty list for a controller that does not inherit the served class; loading
// still completes.
TEST(AppContribution, OtherControllerGetsOnlyTheAppServingEveryone)
{
    Loaded<CmdsViewController> loaded;
    EXPECT_EQ(topLevelIds(*loaded.controller), QStringList{kActionPanelId});
    EXPECT_TRUE(loaded.controller->isLoaded());
}

// ActionPanelGroup() is still null after loading, yet the bag holds a group with the action
// panel's id, so that group is not one the controller made for itself.
TEST(AppContribution, ControllerWithoutGroupsGetsTheAppsOwnGroup)
{
    auto* controller = new CmdsViewController();
    controller->viewDidLoad();
    ASSERT_EQ(controller->ActionPanelGroup(), nullptr);
    EXPECT_EQ(topLevelIds(*controller), QStringList{kActionPanelId});
    EXPECT_NE(controller->findCommand(QStringLiteral("BetaCommand")), nullptr);
    controller->viewWillClose();
    delete controller->getView();
    settle();
}

// Both controllers are loaded at the same time. AlphaApp creates new objects on each
// createCommands call, so closing one controller cannot take commands from the other.
TEST(AppContribution, TwoControllersGetSeparateCommandObjects)
{
    Loaded<ServedController> one;
    Loaded<ServedController> two;
    CommandBase* first = one.controller->findCommand("AlphaApp.first");
    CommandBase* second = two.controller->findCommand("AlphaApp.first");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(one.controller->findCommand("BetaCommand"), two.controller->findCommand("BetaCommand"));
}

TEST(AppContribution, ClosingRemovesAndReleasesTheAppsCommands)
{
    BaseView* view = new BaseView();
    auto* controller = new ServedController(view);
    controller->viewDidLoad();
    // QPointer turns null when the command is destroyed. It is checked below before settle runs,
    // so the release has to happen within viewWillClose.
    QPointer<CommandBase> command = controller->findCommand("AlphaApp.first");
    ASSERT_FALSE(command.isNull());
    EXPECT_TRUE(controller->viewWillClose());
    EXPECT_TRUE(controller->commandBagCopy().empty());
    EXPECT_TRUE(command.isNull());
    // Loading again contributes afresh.
    controller->viewDidLoad();
    EXPECT_EQ(topLevelIds(*controller).size(), 3);
    controller->viewWillClose();
    delete view;
    settle();
}

// GammaCommand is expected once in the list; a duplicate accepted into the bag would appear as a
// further id.
TEST(AppContribution, RefusedCommandsAreDeletedAndDuplicatesRegisteredOnce)
{
    // Cleared first, so that a true value read later comes from this load.
    QCoreApplication::instance()->setProperty("gammaRefusedDestroyed", false);
    BaseView* view = new BaseView();
    auto* controller = new CmdsViewController(view);
    // The name has to be set before viewDidLoad, since the commands are contributed during
    // loading.
    controller->setObjectName(QStringLiteral("gamma"));
    controller->viewDidLoad();
    EXPECT_EQ(topLevelIds(*controller), (QStringList{kActionPanelId, "GammaCommand"}));
    EXPECT_TRUE(QCoreApplication::instance()->property("gammaRefusedDestroyed").toBool());
    controller->viewWillClose();
    delete view;
    settle();
}

// Alpha is named first in the configuration, hence front() of the app list. An unknown name gives
// null.
TEST(AppContribution, AppsAreFoundByNameAndInitialisedOnce)
{
    auto& apps = Kvl::Services::ApplicationService::GetInstance().GetAppManager();
    IApp* alpha = apps.GetApp(kAlpha);
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(apps.GetApps().front(), alpha);
    EXPECT_EQ(apps.GetApp(QStringLiteral("missing")), nullptr);
    // The app object is itself a command, as the program's apps are.
    auto* object = dynamic_cast<QObject*>(alpha);
    ASSERT_NE(object, nullptr);
    EXPECT_NE(qobject_cast<CommandBase*>(object), nullptr);
    // AlphaApp adds one to this property per Initialize call, and an unset property reads as 0, so
    // 1 means a single call however many controllers were loaded before.
    EXPECT_EQ(object->property("initializeCalls").toInt(), 1);
}

} // namespace
} // namespace Kvl::UiBase::Testing

#include "AppContributionTest.moc"
