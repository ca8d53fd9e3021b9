/*
 * Checks the dashboard view without its controller: layout, closing, sync periods and the link to
 * the cloud drive. Views with a replaced main state let a test decide the answer to a close and
 * count how often the state is asked or refreshed. Initialize has to run before the state is used,
 * and Settle then lets the state machine enter it. The link tests load a written configuration
 * file and catch opened addresses with process-wide URL handlers, which are removed after each
 * test. The moc include at the end is needed because UrlRecorder declares Q_OBJECT in a source
 * file.
 */
#include "DashboardTestSupport.h"
#include "ListsTestSupport.h"

#include <app_dashboard/ADashboardState.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/DashboardWidget.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/String.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>
#include <string>

namespace Kvl::AppDashboard::Testing {
namespace {

// A state whose close answer and sync refreshes the test controls.
class ScriptedState : public ADashboardState {
public:
    using ADashboardState::ADashboardState;
    // Counts the question before answering, so a count of 0 proves that the view never asked.
    bool CanCloseApp() override
    {
        ++questions;
        return mayClose;
    }
    void OnSyncStatesChanged() override { ++refreshes; }
    bool mayClose = true;
    int questions = 0;
    int refreshes = 0;
};

class ScriptedView : public DashboardView {
public:
    // Null until the view has made its main state during setup. The typed pointer gives the tests
    // the counters that the base class does not have.
    ScriptedState* state = nullptr;

protected:
    ADashboardState* CreateMainState() override
    {
        state = new ScriptedState(this);
        return state;
    }
};

// A view whose state is the plain base: it cannot tell whether cloud work
// would be lost.
class PlainStateView : public DashboardView {
protected:
    ADashboardState* CreateMainState() override { return new ADashboardState(this); }
};

class DashboardViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No page stack is passed, so the view stands alone and finds no main window.
        ASSERT_TRUE(view.Initialize(nullptr));
        // The state machine starts through the event loop, so the current state can be relied on
        // only after this.
        Settle();
    }
    ScriptedView view;
};

TEST_F(DashboardViewTest, ThePageStackIsTheLayoutsOnlyChild)
{
    QLayout* layout = view.layout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 1);
    EXPECT_EQ(layout->itemAt(0)->widget(), view.GetLayoutContainer());
    // Left 20, top 35, right 20, bottom 5.
    EXPECT_EQ(layout->contentsMargins(), QMargins(20, 35, 20, 5));
    EXPECT_EQ(layout->spacing(), 0);
    // An empty stack has index -1; the scripted state adds no page of its own.
    EXPECT_EQ(view.GetLayoutContainer()->currentIndex(), -1);
    EXPECT_EQ(view.GetCurrentState(), view.state);
    EXPECT_EQ(view.GetMainWindow(), nullptr);
    EXPECT_EQ(view.GetSupportedFileFormats(), QStringList{QStringLiteral("jpg")});
    EXPECT_EQ(view.GetSupportedFileLoaders(), QStringList{QStringLiteral("jpg")});
    EXPECT_EQ(view.GetActionPanel(), nullptr);
    EXPECT_EQ(view.GetControlDisplayOptions(), Kvl::UiBase::EShowControls(Kvl::UiBase::eShowControlAll));
}

// Pages follow the stack both ways: a page held at an old size would keep
// the window from ever getting smaller again.
TEST_F(DashboardViewTest, EveryPageTakesTheStacksSizeGrowingAndShrinking)
{
    auto* first = new QWidget();
    auto* second = new QWidget();
    view.GetLayoutContainer()->addWidget(first);
    view.GetLayoutContainer()->addWidget(second);
    view.show();
    // Growing comes first, so that a page stuck at 900 by 700 would show up when the view shrinks
    // to 500 by 400.
    for (const QSize& size : {QSize(900, 700), QSize(500, 400)}) {
        view.resize(size);
        Settle();
        EXPECT_EQ(view.size(), size);
        EXPECT_EQ(first->size(), view.GetLayoutContainer()->size());
        // The second page is never the current one, and a QStackedWidget by itself resizes only
        // its current page, so this holds only if hidden pages are resized too.
        EXPECT_EQ(second->size(), view.GetLayoutContainer()->size());
    }
}

TEST_F(DashboardViewTest, ALeaveThatIsNoCloseAsksNothingAndAnnouncesTheRestart)
{
    QStringList order;
    QObject::connect(&view, &DashboardView::RestartStateMachine, [&] { order << "restart"; });
    QObject::connect(&view, &DashboardView::WorkspaceClosing, [&] { order << "closing"; });
    // Set to refuse, so the leave could not succeed if the view asked the state after all.
    view.state->mayClose = false;
    EXPECT_TRUE(view.CanClose(false));
    EXPECT_EQ(order, (QStringList{"restart", "closing"}));
    EXPECT_EQ(view.state->questions, 0);
    EXPECT_FALSE(view.IsAppClosing());
}

TEST_F(DashboardViewTest, AnAgreedCloseMarksTheApplicationClosing)
{
    QSignalSpy closing(&view, &DashboardView::WorkspaceClosing);
    EXPECT_TRUE(view.CanClose(true));
    EXPECT_EQ(view.state->questions, 1);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(view.IsAppClosing());
    // The closing mark lasts until this call clears it.
    view.OnProcessReset();
    EXPECT_FALSE(view.IsAppClosing());
}

// Nothing resets the flag after a refusal, so the application would go on
// believing it is closing.
TEST_F(DashboardViewTest, ARefusedCloseLeavesTheApplicationRunning)
{
    QSignalSpy closing(&view, &DashboardView::WorkspaceClosing);
    view.state->mayClose = false;
    EXPECT_FALSE(view.CanClose(true));
    EXPECT_EQ(view.state->questions, 1);
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(view.IsAppClosing());
}

TEST_F(DashboardViewTest, SyncingFollowsTheTaskStatesWithOneRefreshEach)
{
    // Called by name through the meta-object, so the assertion also fails if the method can no
    // longer be invoked that way.
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "OnSyncStatesStarted"));
    EXPECT_TRUE(view.IsSyncing());
    EXPECT_EQ(view.state->refreshes, 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(&view, "OnSyncStatesFinished"));
    EXPECT_FALSE(view.IsSyncing());
    EXPECT_EQ(view.state->refreshes, 2);
}

// The brackets the application's task manager opens and closes around a
// restore of job states reach the view: two brackets, one period.
TEST_F(DashboardViewTest, TheApplicationsTaskManagerTellsTheViewWhenJobStatesAreRestored)
{
    Kvl::Services::ITaskManager& tasks = Kvl::Services::ApplicationService::GetInstance().GetTaskManager();
    // The brackets nest. The first begin starts the period and brings refresh 1, the second begin
    // and the first end change nothing, and the last end closes the period with refresh 2. Each
    // begin needs its end, since the task manager outlives the test.
    tasks.BeginSyncStates();
    EXPECT_TRUE(view.IsSyncing());
    tasks.BeginSyncStates();
    EXPECT_EQ(view.state->refreshes, 1);
    tasks.EndSyncStates();
    EXPECT_TRUE(view.IsSyncing());
    tasks.EndSyncStates();
    EXPECT_FALSE(view.IsSyncing());
    EXPECT_EQ(view.state->refreshes, 2);
}

TEST(DashboardMainStateInView, ShowsTheProjectPageOnceTheMachineRuns)
{
    DashboardView view;
    ASSERT_TRUE(view.Initialize(nullptr));
    Settle();
    auto* state = qobject_cast<DashboardMainState*>(view.GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(view.GetLayoutContainer()->currentWidget(), qobject_cast<QWidget*>(state->GetProjectPage()));
    // No cloud work is running here, so the main state agrees without a dialog, and none is
    // prepared.
    EXPECT_TRUE(state->CanCloseApp());
}

// A state that cannot tell whether closing loses cloud work asks "Cancel
// mesh creation?" and closes only for Yes.
TEST(DashboardPlainStateInView, ClosingAsksWhetherToCancelMeshCreationAndOnlyYesCloses)
{
    PlainStateView view;
    ASSERT_TRUE(view.Initialize(nullptr));
    Settle();
    ASSERT_NE(view.GetCurrentState(), nullptr);
    struct Case {
        const char* name;
        QString answer; // empty: the question is closed
        bool closes;
    };
    const Case cases[] = {{"No", Kvl::Resource::String::NO_BUTTON_TEXT, false},
                          {"closed", QString(), false},
                          {"Yes", Kvl::Resource::String::YES_BUTTON_TEXT, true}};
    for (const Case& c : cases) {
        QString asked;
        // Has to be set up before CanClose, which waits for the answer to its question.
        AnswerNextDialog(c.answer, &asked);
        EXPECT_EQ(view.CanClose(true), c.closes) << c.name;
        EXPECT_EQ(view.IsAppClosing(), c.closes) << c.name;
        EXPECT_TRUE(asked.contains(QString(Kvl::Resource::String::DASHBOARD_MESHCREATION_CANCEL_TEXT)))
            << c.name << ": " << asked.toStdString();
        // "Yes" leaves the view marked as closing; resetting after each case lets the next one
        // start from a running application.
        view.OnProcessReset();
    }
}

TEST(DashboardViewInWindow, FindsTheMainWindowAroundItsPageStack)
{
    Kvl::UiToolkit::MainWindow window;
    // The window takes over the stack and the stack takes over the view, so nothing is deleted
    // here.
    auto* stack = new QStackedWidget();
    window.setCentralWidget(stack);
    auto* view = new DashboardView();
    // The stack is already inside the window at this point, but the view joins it only on the next
    // line.
    ASSERT_TRUE(view->Initialize(stack));
    stack->insertWidget(0, view);
    EXPECT_EQ(view->GetMainWindow(), &window);
}

// The browser receives the cloud drive's address only when it is https with a host.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name given to setUrlHandler, so it has to stay an
    // invokable slot that takes one QUrl.
    void open(const QUrl& url) { opened << url; }
};

struct HomeLinkCase {
    const char* name;
    const char* link; // null: the key is missing
    bool opened;
};

class NubeoHomeTest : public ::testing::TestWithParam<HomeLinkCase> {
protected:
    void SetUp() override
    {
        // The refused schemes get a handler as well: an address opened by mistake is then recorded
        // and fails the test, and does not reach the desktop.
        for (const char* scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    void TearDown() override
    {
        // The handlers point at the recorder, which is destroyed with the fixture, so they have to
        // go first.
        for (const char* scheme : {"https", "http", "file", "javascript"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        LoadSystemSettings(QByteArray());
    }

    // Writes a configuration file around the given entries and loads it. The entries go in as raw
    // XML, so the caller has to pass well-formed elements or nothing.
    void LoadSystemSettings(const QByteArray& entries)
    {
        const QString cfg = folder.filePath(QStringLiteral("kelvra.cfg"));
        QFile file(cfg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kelvra version=\"1\">\n<settings>\n" + entries
                   + "\n</settings>\n</kelvra>\n");
        // Closing flushes the text to disk before the configuration reads it.
        file.close();
        Config().SetConfigFilePath(cfg);
        ASSERT_TRUE(Config().Initialize());
    }

    QTemporaryDir folder;
    UrlRecorder recorder;
};

TEST_P(NubeoHomeTest, OpensOnlyAnHttpsAddressWithAHost)
{
    QByteArray entries;
    // A null link leaves the key out altogether, while an empty one writes the key without a
    // value; both have to open nothing.
    if (GetParam().link != nullptr)
        entries = QByteArray("<setting key=\"nubeohomelink\">") + GetParam().link + "</setting>";
    LoadSystemSettings(entries);
    DashboardView view;
    // Initialize is not called: opening the link needs neither a state nor a page.
    view.OnNubeoHome();
    EXPECT_EQ(recorder.opened.size(), GetParam().opened ? 1 : 0);
    if (GetParam().opened && !recorder.opened.isEmpty()) {
        EXPECT_EQ(recorder.opened.first().scheme(), QStringLiteral("https"));
    }
}

// The button beside the cloud projects names the site's host and opens it;
// without an address it has nowhere to go and is not shown.
TEST_P(NubeoHomeTest, TheCloudDriveButtonNamesTheSiteAndOpensIt)
{
    QByteArray entries;
    if (GetParam().link != nullptr)
        entries = QByteArray("<setting key=\"nubeohomelink\">") + GetParam().link + "</setting>";
    LoadSystemSettings(entries);
    DashboardView view;
    ASSERT_TRUE(view.Initialize(nullptr));
    view.resize(1200, 900);
    // isVisible() is false for any widget inside a hidden window, so without showing the view the
    // cases that expect no button would pass for nothing.
    view.show();
    Settle();
    auto* state = qobject_cast<DashboardMainState*>(view.GetCurrentState());
    ASSERT_NE(state, nullptr);
    DashboardWidget* page = state->GetProjectPage();
    QPushButton* button = page->CloudDriveButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("nubeodrive_button"));
    EXPECT_EQ(button->isVisible(), GetParam().opened);
    EXPECT_EQ(page->CloudDriveLabel()->isVisible(), GetParam().opened);
    // Without a usable address the button stays hidden, and there is no text or click to check.
    if (!GetParam().opened)
        return;
    const QString text = QStringLiteral("Browse drive.example.org");
    EXPECT_EQ(button->toolTip(), text);
    EXPECT_EQ(page->CloudDriveLabel()->text(), text);
    EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);

    QSignalSpy home(page, &DashboardWidget::NubeoHome);
    // One click passes from the button to the page's signal and on to the URL handler, and each of
    // the two has to see it once.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(home.count(), 1);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.first(), QUrl(QString::fromLatin1(GetParam().link)));
}

// Seven cases run through two tests each, giving fourteen. "PlainHttp" has a host but the wrong
// scheme and "NoHost" the right scheme but no host, so each half of the rule is tested alone.
INSTANTIATE_TEST_SUITE_P(Cases, NubeoHomeTest,
                         ::testing::Values(HomeLinkCase{"NoneConfigured", nullptr, false},
                                           HomeLinkCase{"Https", "https://drive.example.org/home", true},
                                           HomeLinkCase{"PlainHttp", "http://drive.example.org/", false},
                                           HomeLinkCase{"LocalFile", "file:///etc/passwd", false},
                                           HomeLinkCase{"Script", "javascript:alert(1)", false},
                                           HomeLinkCase{"NoHost", "https:///path", false},
                                           HomeLinkCase{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<HomeLinkCase>& info) {
                             // The names become part of the test names, so they must be unique and
                             // made of letters and digits.
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Kvl::AppDashboard::Testing

#include "DashboardViewTest.moc"
