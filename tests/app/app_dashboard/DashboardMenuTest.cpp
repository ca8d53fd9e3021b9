// The dashboard's menu bar: its items in order, the apps' commands under
// "Create 3D using", each Help entry reaching its slot of the main window,
// the update check opening its dialog, the workspace buttons, and the bar
// handed to the application each time the dashboard appears.
#include "DashboardTestSupport.h"
#include "UpdateDialogSupport.h"

#include <app_dashboard/CheckForUpdatesDialog.h>
#include <app_dashboard/DashboardMainState.h>
#include <app_dashboard/DashboardMenu.h>
#include <app_dashboard/DashboardVC.h>
#include <app_dashboard/DashboardView.h>
#include <app_dashboard/VersionUpdateNotification.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <common_res/String.h>
#include <ui_base/IApp.h>
#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace Kvl::AppDashboard::Testing {
namespace {

namespace String = Kvl::Resource::String;

// The application window as the menu asks it.
class MenuWindowRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    // Both actions are members of the recorder and are handed out as plain pointers, so the
    // recorder has to outlive every menu that lists them.
    QAction* openFileAction() override { return &open; }
    QAction* quitAction() override { return &quit; }
    bool showEditorView() override
    {
        // The ask is counted before it is refused, so a test can see that the editor button got
        // here although no editor opens.
        ++editorAsked;
        return false;
    }
    bool showHomeView() override
    {
        // Counted so that a test can show the number stays 0 when the dashboard's own button is
        // clicked.
        ++homeAsked;
        return true;
    }
    bool areControlsVisible(Kvl::UiBase::EShowControls) override { return true; }
    // Keeps just the last bar handed over and does not own it. A test can set the field back to
    // null and see whether a new call fills it again.
    void setMenuBar(QWidget* bar) override { menuBar = bar; }

    QAction open{QStringLiteral("Open...")};
    QAction quit{QStringLiteral("Quit")};
    int editorAsked = 0;
    int homeAsked = 0;
    QWidget* menuBar = nullptr;
};

} // namespace

// The main program's window as far as the Help menu reaches it: which slot ran.
class HelpSlotsWindow : public Kvl::UiToolkit::MainWindow {
    Q_OBJECT

public:
    // Slot names in the order they ran. The Help test clears the list before each entry, so a
    // wrong slot or a second call makes the comparison fail.
    QStringList called;

public slots:
    // Each slot records its own name as text, and the case table of the Help test repeats these
    // spellings. Renaming a slot means changing the method, the text here and the table together.
    void OnShowWelcomeScreen() { called << QStringLiteral("OnShowWelcomeScreen"); }
    void OnEngageForum() { called << QStringLiteral("OnEngageForum"); }
    void OnLearnGettingStarted() { called << QStringLiteral("OnLearnGettingStarted"); }
    void OnSamples() { called << QStringLiteral("OnSamples"); }
    void OnDisplayDADialogOpt() { called << QStringLiteral("OnDisplayDADialogOpt"); }
    void OnFeedback() { called << QStringLiteral("OnFeedback"); }
    void OnAbout() { called << QStringLiteral("OnAbout"); }
};

// A command that is also an app, as the creation and print apps are.
class AppCommand : public Kvl::UiBase::CommandBase, public Kvl::UiBase::IApp {
    Q_OBJECT
    Q_INTERFACES(Kvl::UiBase::IApp)

public:
    // The id doubles as the visible text, so the tests can compare a sub-menu's entries directly
    // with the ids they registered.
    AppCommand(Kvl::UiBase::CmdsViewController* controller, const QString& id) : CommandBase(controller), m_id(id)
    {
        setText(id);
    }
    QString commandId() const override { return m_id; }
    bool onExecuteAsync(bool) override { return true; }
    Mavix::Core::EQvmStatus Initialize() override { return Mavix::Core::eQvmSuccess; }
    // An empty list, so the app brings no further commands that could turn up beside it in the
    // sub-menu.
    QList<Kvl::UiBase::CommandBase*> createCommands(Kvl::UiBase::CmdsViewController*) override { return {}; }

private:
    QString m_id;
};

namespace {

// The counterpart of AppCommand: a command that does not implement IApp. ShowDashboard registers
// one every time, so the sub-menu tests also prove that it is left out.
class PlainCommand : public Kvl::UiBase::CommandBase {
public:
    explicit PlainCommand(Kvl::UiBase::CmdsViewController* controller) : CommandBase(controller)
    {
        setText(QStringLiteral("Plain"));
    }
    QString commandId() const override { return QStringLiteral("Test::Plain"); }
    bool onExecuteAsync(bool) override { return true; }
};

// Turns a menu into a list of texts with "-" for a separator, so entries, order and grouping are
// checked in one comparison: Open, a separator and Quit give {"Open...", "-", "Quit"}.
QStringList Shown(const QList<QAction*>& actions)
{
    QStringList shown;
    for (QAction* action : actions)
        shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return shown;
}

// Each test calls ShowDashboard once, which fills the pointers below. The window and the bare
// widget both exist in every test, but only one of them gets the page stack.
class DashboardMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder must be the delegate before ShowDashboard runs, because the File menu takes
        // its Open and Quit entries from it.
        Kvl::Services::ApplicationService::GetInstance().setDelegate(recorder, false);
        ClearRecentFiles();
    }
    void TearDown() override
    {
        // The view goes first, while the delegate and the host window still exist, and takes the
        // controller with it. If a test never made a view, the pointer is null and the delete does
        // nothing.
        delete view.data();
        Kvl::Services::ApplicationService::GetInstance().setDelegate(nullptr);
        Settle();
    }

    // The dashboard in the window (or in a bare page stack), shown so that its
    // controller loads the view and makes the menu; apps' commands added first.
    DashboardMenu* ShowDashboard(bool inMainWindow, const QStringList& appIds = {})
    {
        controller = new DashboardVC(); // the view owns it
        view = controller->getView();
        // Apps are registered in the order of appIds and the plain command after them. The File
        // test expects the sub-menu to keep this order.
        for (const QString& id : appIds)
            controller->addCommand(new AppCommand(controller, id));
        controller->addCommand(new PlainCommand(controller));
        // The choice of host decides whether there is a Help menu: under the bare widget the
        // dashboard finds no main window above it.
        QWidget* host = inMainWindow ? static_cast<QWidget*>(&window) : static_cast<QWidget*>(&bare);
        pages = new QStackedWidget(host);
        if (inMainWindow)
            window.setCentralWidget(pages);
        // EXPECT and not ASSERT, because an ASSERT can only return from a void function. After a
        // failure the method runs on, so callers check the returned menu for null.
        EXPECT_TRUE(view->Initialize(pages));
        // The stack becomes the view's parent and, as this is its first page, makes it the current
        // one. Showing the host therefore shows the view too.
        pages->addWidget(view);
        host->resize(1000, 700);
        host->show();
        // The menu is only made once the view appears, so the pending events have to run before
        // GetMenu is asked.
        Settle();
        return controller->GetMenu();
    }

    // Declared before the windows and so destroyed after them, which keeps the Open and Quit
    // actions alive while a window could still refer to them.
    std::shared_ptr<MenuWindowRecorder> recorder = std::make_shared<MenuWindowRecorder>();
    HelpSlotsWindow window;
    QWidget bare;
    QStackedWidget* pages = nullptr;
    DashboardVC* controller = nullptr;
    // Becomes null by itself when the view is deleted, so TearDown cannot delete it a second time.
    QPointer<DashboardView> view;
};

TEST_F(DashboardMenuTest, FileListsOpenTheAppsInRegistrationOrderAndQuit)
{
    DashboardMenu* menu = ShowDashboard(true, {QStringLiteral("Test::PhotosApp"), QStringLiteral("Test::PrintApp")});
    ASSERT_NE(menu, nullptr);
    // Showing the dashboard must not move the keyboard focus to the menu bar, and the focus policy
    // keeps clicks and the Tab key from doing so later.
    EXPECT_FALSE(menu->hasFocus());
    EXPECT_EQ(menu->focusPolicy(), Qt::NoFocus);
    const QList<QAction*> entries = menu->menuActions(String::FILE_MENU_TITLE);
    EXPECT_EQ(Shown(entries),
              (QStringList{QStringLiteral("Open..."), QStringLiteral("-"), String::FILE_MENU_ITEM_CREATE3D_TEXT,
                           QStringLiteral("-"), QStringLiteral("Quit")}));
    // The comparison above does not stop the test when it fails, so the size is checked before
    // index 2 is read. Open is 0, the separator 1 and the create entry 2.
    ASSERT_GE(entries.size(), 3);
    QMenu* apps = entries[2]->menu();
    ASSERT_NE(apps, nullptr);
    // Only the commands that are apps, in the order they were registered.
    EXPECT_EQ(Shown(apps->actions()),
              (QStringList{QStringLiteral("Test::PhotosApp"), QStringLiteral("Test::PrintApp")}));
}

// The create entry stays in the File menu and keeps a sub-menu even when it has nothing to list.
// The plain command is still registered here and must not fill it.
TEST_F(DashboardMenuTest, WithoutAppsTheCreateSubMenuIsEmpty)
{
    DashboardMenu* menu = ShowDashboard(true);
    ASSERT_NE(menu, nullptr);
    QAction* create = menu->findEntry(String::FILE_MENU_TITLE, String::FILE_MENU_ITEM_CREATE3D_TEXT);
    ASSERT_NE(create, nullptr);
    ASSERT_NE(create->menu(), nullptr);
    EXPECT_TRUE(create->menu()->actions().isEmpty());
}

TEST_F(DashboardMenuTest, EachHelpEntryReachesItsSlotOfTheMainWindow)
{
    DashboardMenu* menu = ShowDashboard(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(
        Shown(menu->menuActions(String::HELP_MENU_TITLE)),
        (QStringList{String::FILE_MENU_ITEM_SHOWWELCOMESCREEN_TEXT, QStringLiteral("-"),
                     String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT, String::FILE_MENU_ITEM_LEARNINGRES_TEXT,
                     String::FILE_MENU_ITEM_SAMPLEDATASET_TEXT, QStringLiteral("-"),
                     String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT, String::FILE_MENU_ITEM_CORVANE_TEXT,
                     QStringLiteral("-"), String::FILE_MENU_ITEM_CONTACTUS_TEXT, String::FILE_MENU_ITEM_ABOUT_TEXT}));
    struct Case {
        QString text;
        const char* slot;
    };
    // Seven of the eight Help entries. The update check is not among them because it opens a
    // dialog instead of reaching a slot, and has a test of its own.
    const Case cases[] = {{String::FILE_MENU_ITEM_SHOWWELCOMESCREEN_TEXT, "OnShowWelcomeScreen"},
                          {String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT, "OnEngageForum"},
                          {String::FILE_MENU_ITEM_LEARNINGRES_TEXT, "OnLearnGettingStarted"},
                          {String::FILE_MENU_ITEM_SAMPLEDATASET_TEXT, "OnSamples"},
                          {String::FILE_MENU_ITEM_CORVANE_TEXT, "OnDisplayDADialogOpt"},
                          {String::FILE_MENU_ITEM_CONTACTUS_TEXT, "OnFeedback"},
                          {String::FILE_MENU_ITEM_ABOUT_TEXT, "OnAbout"}};
    for (const Case& c : cases) {
        // Without this the list would still hold the slot of the entry before, and the comparison
        // with a single name would fail from the second case on.
        window.called.clear();
        QAction* entry = menu->findEntry(String::HELP_MENU_TITLE, c.text);
        ASSERT_NE(entry, nullptr) << c.text.toStdString();
        entry->trigger();
        // Compares the whole list, so the slot must run exactly once and no other with it: About
        // has to give just {"OnAbout"}.
        EXPECT_EQ(window.called, QStringList{QLatin1String(c.slot)}) << c.text.toStdString();
    }
}

// The update check of the dashboard's state: with no list to ask, the dialog
// tells that the check failed and offers nothing.
TEST_F(DashboardMenuTest, CheckForUpdatesOpensTheStatesUpdateDialog)
{
    DashboardMenu* menu = ShowDashboard(true);
    ASSERT_NE(menu, nullptr);
    auto* state = qobject_cast<DashboardMainState*>(view->GetCurrentState());
    ASSERT_NE(state, nullptr);
    // Replaces the state's notification with one that has no installer list. It has to be in place
    // before the entry is triggered, as the dialog's text and offer depend on it.
    state->SetVersionNotification(new VersionUpdateNotification(nullptr, QString(), QString()));
    QAction* updates = menu->findEntry(String::HELP_MENU_TITLE, String::FILE_MENU_ITEM_CHECKFORUPDATES_TEXT);
    ASSERT_NE(updates, nullptr);
    EXPECT_TRUE(updates->isEnabled());
    // Made before the trigger, so that it is already watching when the dialog opens.
    UpdateDialogReader dialog;
    // The wait runs the event loop and ends as soon as the reader has seen the dialog. The 5000 ms
    // are only the limit for a dialog that never comes.
    updates->trigger();
    // The dialog opens once the installer list answered, here at once: there is no list to ask.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.seen; }, 5000)) << "the update dialog never opened";
    EXPECT_EQ(dialog.buttonText, QString(String::UPDATE_CHECK_FAILED_TEXT));
    EXPECT_FALSE(dialog.offered);
}

TEST_F(DashboardMenuTest, TheDashboardButtonIsHighlightedAndTheEditorButtonAsksForTheEditor)
{
    DashboardMenu* menu = ShowDashboard(true);
    ASSERT_NE(menu, nullptr);
    const QSharedPointer<QToolButton> dashboard = menu->GetMenuBarItem(String::DASHBOARD_WORKSPACE_TEXT);
    const QSharedPointer<QToolButton> editor = menu->GetMenuBarItem(String::MESHEDITOR_WORKSPACE_TEXT);
    ASSERT_TRUE(dashboard && editor);
    // The highlight exists only as a style sheet, so the two buttons must differ there and the
    // dashboard's must set a background.
    EXPECT_NE(dashboard->styleSheet(), editor->styleSheet());
    EXPECT_TRUE(dashboard->styleSheet().contains(QStringLiteral("background-color")));
    EXPECT_EQ(editor->toolTip(), QString(String::MESHEDITOR_WORKSPACE_NOACCESS_TOOLTIP));
    // The dashboard is already showing, so its button asks the application for neither view and
    // both counts stay 0.
    dashboard->click();
    EXPECT_EQ(recorder->editorAsked, 0);
    EXPECT_EQ(recorder->homeAsked, 0);
    editor->click();
    EXPECT_EQ(recorder->editorAsked, 1);
}

// Only the Help menu needs the main window's slots. In a bare page stack it is left out, while
// File and both workspace buttons are still there.
TEST_F(DashboardMenuTest, WithoutAMainWindowThereIsNoHelpMenu)
{
    DashboardMenu* menu = ShowDashboard(false, {QStringLiteral("Test::PhotosApp")});
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetMenuBarItem(String::HELP_MENU_TITLE).isNull());
    EXPECT_FALSE(menu->GetMenuBarItem(String::FILE_MENU_TITLE).isNull());
    EXPECT_FALSE(menu->GetMenuBarItem(String::DASHBOARD_WORKSPACE_TEXT).isNull());
    EXPECT_FALSE(menu->GetMenuBarItem(String::MESHEDITOR_WORKSPACE_TEXT).isNull());
}

TEST_F(DashboardMenuTest, TheMenuBecomesTheApplicationsEachTimeTheDashboardAppears)
{
    DashboardMenu* menu = ShowDashboard(true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(recorder->menuBar, menu);
    // Forgets the first handover, so the last check can pass only if showing the view calls
    // setMenuBar again. It must also be the same menu object and not a new one.
    recorder->menuBar = nullptr;
    view->hide();
    Settle();
    view->show();
    Settle();
    EXPECT_EQ(recorder->menuBar, menu);
}

} // namespace
} // namespace Kvl::AppDashboard::Testing

#include "DashboardMenuTest.moc"
