/*
 * Builds real main windows on the services of a test environment shared by the whole run and
 * drives them by calls, events, clicks and drops. A fixture clears the general settings, creates
 * the window and destroys it again; the derived fixtures add table rows or URL handlers, and a
 * second one lets the welcome screen appear by itself. Opening a file switches the page at once
 * but loads in the background, so tests wait before looking at the scene. Refusals come up in
 * modal dialogs, which a timer-driven catcher has to be ready to close before the call that raises
 * them. Settings, service singletons, URL handlers, the message handler and the application's
 * style sheet outlive a window, so whatever a test changes there has to be put back.
 */
#include "MainTestServices.h"

#include <Mavix/Core/Dispatch.h>
#include <Ostrel/WebServicesUI/WebServicesUIManager.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ShutdownProtocol.h>
#include <app_service/service/tasks/ITaskManager.h>
#include <common_res/String.h>
#include <common_util/ConfigKeys.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/dialog/TaskDialog.h>
#include <ui_base/menu/AppMenuItemSpecifier.h>
#include <ui_base/menu/MenuBuilder.h>
#include <ui_base/toolkit/QtUiDebugger.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/BaseViewController.h>
#include <ui_toolkit/actionpanel/ActionPanelVC.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/SystemButtons.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/meshview/MeshViewControls.h>
#include <ui_toolkit/meshview/document/MeshDocumentCheck.h>
#include <ui_toolkit/stack/StackedWidget.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <KvlMainWindow.h>
#include <SampleDatasetsDialog.h>
#include <WelcomeScreen.h>

namespace {

using Kvl::KvlMainWindow;

// Registered during static initialisation, because GoogleTest wants its environments before the
// tests are run. GoogleTest owns the object from here on and deletes it, so the pointer must not
// be deleted or wrapped in an owner here.
const auto* const kServices = ::testing::AddGlobalTestEnvironment(new Kvl::TestSupport::MainServicesEnvironment);

// A shutdown observer with a fixed answer that counts how often it is asked, so a test can tell a
// question that was put from one that was skipped.
class Answer : public Kvl::Services::ShutdownProtocol {
public:
    explicit Answer(bool mayClose) : m_mayClose(mayClose) {}
    bool canShutdown() override
    {
        ++asked;
        return m_mayClose;
    }
    // Counts vetoes and consents alike, over the observer's whole life; it is not reset between
    // two closes.
    int asked = 0;

private:
    bool m_mayClose;
};

// Stands in for the browser: QDesktopServices hands it the addresses to open, and it keeps them in
// order, duplicates included.
class UrlRecorder : public QObject {
    Q_OBJECT

public slots:
    // Found by its name as a string, so it has to stay a slot taking one QUrl. Renaming it
    // compiles but breaks the registration in LinksTest. The moc include at the end of the file
    // serves this class.
    void Open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

// Removing the group's name as a key removes the keys below it too, so geometry and the welcome
// flag go together.
void ClearGeneralSettings()
{
    QSettings settings;
    settings.remove(Kvl::Utilities::CFG_ELEM_GENERAL);
}

// Looks in the group under which the window stores its geometry. A new QSettings sees what other
// instances in this process have written, even before it reaches the disk.
bool GeneralHas(const char* key)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    return settings.contains(QLatin1String(key));
}

// With true, a window created afterwards does not bring up its welcome screen, which would disable
// the frame in the middle of an unrelated test.
void DontOfferWelcome(bool dontOffer)
{
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    settings.setValue(Kvl::Utilities::CFG_ELEM_DONT_SHOW_WELCOME_SCREEN, dontOffer);
}

// Runs the event loop until the editor has finished loading, for at most 20 seconds. Running out
// of time is a non-fatal failure, so the caller goes on and may then find no scene.
void WaitForIdleEditor(KvlMainWindow& window)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.Editor()->isIOInProgress(); }, 20000));
}

// Gives a test a fresh, initialised window that is not yet shown, with no stored geometry and the
// welcome screen turned off. Tests that depend on visibility or focus call show() themselves.
class KvlMainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: clearing after the flag was written would remove the flag again, and
        // the window has to be created with both in place.
        ClearGeneralSettings();
        DontOfferWelcome(true);
        window = std::make_unique<KvlMainWindow>();
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(window->Initialize());
    }

    void TearDown() override
    {
        // A test may already have destroyed the window itself. Otherwise a load still running is
        // waited for, so the window does not go away under it.
        if (window)
            WaitForIdleEditor(*window);
        window.reset();
        // Events posted while the window was being destroyed are delivered now instead of in the
        // next test.
        QApplication::processEvents();
        // Comes last, so that anything stored by the test or by the closing window is gone before
        // the next one starts.
        ClearGeneralSettings();
    }

    std::unique_ptr<KvlMainWindow> window;
};

// A new window stands on the dashboard with both pages already made, and either page can be shown
// without a model being open.
TEST_F(KvlMainWindowTest, HostsTheDashboardFirstAndTheEditorSecond)
{
    Kvl::UiToolkit::StackedWidget* pages = window->Pages();
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), KvlMainWindow::DASHBOARD_PAGE);
    EXPECT_EQ(pages->widget(0)->objectName(), QStringLiteral("DashboardPage"));
    EXPECT_EQ(pages->widget(1)->objectName(), QStringLiteral("EditorPage"));
    EXPECT_NE(window->GetMainPanel(), nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The cast picks the window's protocol base, the type in which the service holds its delegate;
    // with several bases its address can differ from that of the window object.
    EXPECT_EQ(Kvl::Services::ApplicationService::GetInstance().getDelegate(),
              static_cast<Kvl::Services::ApplicationWindowProtocol*>(window.get()));
    EXPECT_NE(window->openFileAction(), nullptr);
    EXPECT_EQ(window->quitAction()->text(), QStringLiteral("Exit"));

    EXPECT_TRUE(window->showEditorView());
    EXPECT_EQ(pages->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    EXPECT_TRUE(window->showHomeView());
    EXPECT_EQ(pages->currentIndex(), KvlMainWindow::DASHBOARD_PAGE);
}

TEST_F(KvlMainWindowTest, TheServicesLoseTheWindowWithIt)
{
    // Destroyed early on purpose; TearDown accepts the empty pointer.
    window.reset();
    EXPECT_EQ(Kvl::Services::ApplicationService::GetInstance().getDelegate(), nullptr);
}

// The sign-in window of the web services opens over the main window, in
// English; a window that is gone is no longer named to it.
TEST_F(KvlMainWindowTest, TheSignInWindowIsHostedByTheWindowInEnglish)
{
    auto& webServices = Ostrel::WebServicesUI::WebServicesUIManager::GetInstance();
    // Asked before winId(), which would itself create a native window. internalWinId() only
    // reports, so a non-zero value shows that Initialize() already made one.
    EXPECT_NE(window->internalWinId(), WId(0));
    EXPECT_EQ(webServices.HostApplicationWindow(), window->winId());
    EXPECT_EQ(webServices.CurrentLocale(), QByteArray("en-US"));
    // Other flags make the native window again; the id given is the window's.
    window->show();
    QApplication::processEvents();
    // Changing a flag also hides the window, hence the second show(). The identifier is then
    // compared with the current winId(), not with the one from before, which may no longer be
    // valid.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->show();
    QApplication::processEvents();
    EXPECT_EQ(webServices.HostApplicationWindow(), window->winId());
    window.reset();
    EXPECT_EQ(webServices.HostApplicationWindow(), WId(0));
}

// The interface inspector is a developer's aid: without debugging in the
// configuration Ctrl+D is bound to nothing of the window's.
TEST_F(KvlMainWindowTest, WithoutDebuggingCtrlDInspectsNothing)
{
    // findChildren searches the whole tree below the window, so a shortcut owned by a nested
    // widget is covered as well.
    for (const QShortcut* shortcut : window->findChildren<QShortcut*>())
        EXPECT_NE(shortcut->key(), QKeySequence(Qt::CTRL | Qt::Key_D)) << shortcut->objectName().toStdString();
    EXPECT_TRUE(window->findChildren<Kvl::UiBase::QtUiDebugger*>().isEmpty());
}

// Closes the same window twice, first with one observer refusing and then without it, and compares
// what each close leaves behind.
TEST_F(KvlMainWindowTest, ACloseVetoedByAnObserverKeepsTheWindowItsPagesAndTheSettings)
{
    auto no = std::make_shared<Answer>(false);
    auto yes = std::make_shared<Answer>(true);
    // The consenting observer is added first and the refusing one second, so a yes is already
    // registered when the no stops the close.
    window->addShutdownProtocolDelegate(yes);
    window->addShutdownProtocolDelegate(no);
    window->show();
    // The spy has to be connected before the first close. Its count runs on over both closes: 0
    // after the veto, 1 after the accepted one.
    QSignalSpy restoreCancelled(&Kvl::Services::ApplicationService::GetInstance().GetTaskManager(),
                                &Kvl::Services::ITaskManager::SyncStatesCanceled);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(restoreCancelled.count(), 0) << "a vetoed close gives up nothing";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Pages()->count(), 2);
    // A missing position shows that the veto came before the geometry was written; SetUp had
    // cleared the group.
    EXPECT_FALSE(GeneralHas("Pos"));
    EXPECT_EQ(no->asked, 1);
    EXPECT_FALSE(Kvl::Services::ApplicationService::GetInstance().IsAppClosing());

    window->removeShutdownProtocolDelegate(no);
    EXPECT_TRUE(window->close());
    // The total over both closes: one question in the vetoed close and one in the accepted close
    // make 2.
    EXPECT_EQ(yes->asked, 2);
    EXPECT_EQ(restoreCancelled.count(), 1) << "the close gives up a restore of job states";
    EXPECT_TRUE(GeneralHas("Pos"));
    EXPECT_TRUE(GeneralHas("Size"));
    EXPECT_TRUE(GeneralHas("WindowState"));
    // The flag belongs to the service singleton, which outlives this window, so it is put back to
    // false for the tests that follow.
    Kvl::Services::ApplicationService::GetInstance().IsAppClosing(false);
}

// The offscreen screen is smaller than the window's least size, so a stored
// size never fits here: the display test restores one on a real screen.
TEST_F(KvlMainWindowTest, AnAcceptedCloseKeepsThePositionSizeAndState)
{
    window->show();
    window->move(40, 30);
    QApplication::processEvents();
    // Taken after the move was processed and before the close, since this is the rectangle that
    // the stored values have to reproduce.
    const QRect kept = window->geometry();
    ASSERT_TRUE(window->close());
    Kvl::Services::ApplicationService::GetInstance().IsAppClosing(false);

    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    int x = 0, y = 0, width = 0, height = 0;
    // Position and size are stored as two separate pairs. Both must decode before they are joined
    // into one rectangle, for instance 40, 30 and the window's width and height.
    ASSERT_TRUE(KvlMainWindow::DecodePair(settings.value("Pos").toByteArray(), x, y));
    ASSERT_TRUE(KvlMainWindow::DecodePair(settings.value("Size").toByteArray(), width, height));
    EXPECT_EQ(QRect(x, y, width, height), kept);
    // An accepted close also takes the pages out of the window, while the window object itself
    // lives on until TearDown.
    EXPECT_EQ(window->Pages()->count(), 0);
}

// One stored size and whether a new window should take it over.
struct StoredGeometryCase {
    const char* name;
    QSize size;
    // True expects exactly this size, false the geometry of a window that had nothing stored.
    bool kept;
};

// The fixture already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class StoredGeometryTest : public KvlMainWindowTest, public ::testing::WithParamInterface<StoredGeometryCase> {};

TEST_P(StoredGeometryTest, ASizeThatDoesNotFitTheScreenBringsTheDefaultBack)
{
    // SetUp cleared the settings, so this first window shows the default. It is destroyed before
    // the broken values are written, so that nothing it does on its way out can replace them.
    const QRect defaultGeometry = window->geometry();
    window.reset();
    QSettings settings;
    settings.beginGroup(Kvl::Utilities::CFG_ELEM_GENERAL);
    // The position is valid by itself, which leaves the size as the reason for refusing the stored
    // geometry.
    settings.setValue("Pos", KvlMainWindow::EncodePair(0, 0));
    settings.setValue("Size", KvlMainWindow::EncodePair(GetParam().size.width(), GetParam().size.height()));
    settings.sync();

    // A second window is needed because the stored values are read while a window is being set up.
    window = std::make_unique<KvlMainWindow>();
    ASSERT_TRUE(window->Initialize());
    if (GetParam().kept)
        EXPECT_EQ(window->size(), GetParam().size);
    else
        EXPECT_EQ(window->geometry(), defaultGeometry);
}

// Too large in both directions, zero in both, and negative in just one: -5 by 700 has a usable
// height and still has to be refused as a whole.
const StoredGeometryCase kStoredSizes[] = {
    {"LargerThanTheScreen", QSize(40000, 30000), false},
    {"Empty", QSize(0, 0), false},
    {"Negative", QSize(-5, 700), false},
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, StoredGeometryTest, ::testing::ValuesIn(kStoredSizes),
                         [](const ::testing::TestParamInfo<StoredGeometryCase>& info) { return info.param.name; });

// The round trip includes a negative number, as a window on a screen to the left of the main one
// has a negative x.
TEST(GeometryPairs, ComeBackAsWrittenAndBrokenValuesAreRefused)
{
    int first = 0;
    int second = 0;
    ASSERT_TRUE(KvlMainWindow::DecodePair(KvlMainWindow::EncodePair(-12, 3400), first, second));
    EXPECT_EQ(first, -12);
    EXPECT_EQ(second, 3400);
    // Two kinds of damage: bytes that cannot be uncompressed at all, and bytes that uncompress
    // well but hold three numbers instead of two.
    EXPECT_FALSE(KvlMainWindow::DecodePair(QByteArray("not compressed"), first, second));
    EXPECT_FALSE(KvlMainWindow::DecodePair(qCompress(QByteArray("1,2,3")), first, second));
}

// Closes every task dialog that comes up and keeps its texts, one entry per
// dialog (its labels joined).
class MessageCatcher {
public:
    // Polls with a timer because a modal dialog blocks the call that opened it. The dialog's own
    // event loop still runs timers, so the catcher gets its turn there and can end the dialog. It
    // must therefore exist before that call.
    MessageCatcher()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Answer(); });
        m_timer.start();
    }

    // In the order in which the dialogs came up; an empty list means that no task dialog was
    // caught.
    QStringList seen;

private:
    void Answer()
    {
        // The cast gives null both when no modal window is up and when it is of another kind, so
        // other dialogs stay open.
        auto* dialog = qobject_cast<Kvl::UiBase::TaskDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        // Empty labels are left out, so labels reading "Title", "" and "Text" are kept as
        // "Title|Text".
        QStringList texts;
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                texts << label->text();
        // The texts are kept before the dialog is rejected, because rejecting it ends its event
        // loop and lets the code that opened it go on.
        seen << texts.join(QLatin1Char('|'));
        dialog->reject();
    }

    QTimer m_timer;
};

// One path that must not open, with the message that the user gets for it.
struct RefusedFileCase {
    const char* name;
    QString path;    // a name of a folder to make in a temporary one when folder is set
    QString message; // the Open command's; empty for none
    bool folder = false;
};

class RefusedFileTest : public KvlMainWindowTest, public ::testing::WithParamInterface<RefusedFileCase> {};

// The window says why with the Open command's own message, and stays on the
// page it was on.
TEST_P(RefusedFileTest, IsRefusedWithTheOpenCommandsMessageAndTheDashboardStays)
{
    QTemporaryDir folder;
    QString path = GetParam().path;
    if (GetParam().folder) {
        // The row gives just a name, such as folder.ply; the path becomes that name inside the
        // temporary folder, and a directory is created there.
        path = folder.filePath(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }
    MessageCatcher messages;
    EXPECT_FALSE(window->openFile(path));
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::DASHBOARD_PAGE);
    const QString expected = GetParam().message;
    // An empty path is refused silently. Each other row gives exactly one dialog, so a refusal
    // reported twice fails here too.
    EXPECT_EQ(messages.seen.size(), expected.isEmpty() ? 0 : 1) << messages.seen.join('\n').toStdString();
    // The size check above does not stop the test, so front() needs its own guard against an empty
    // list.
    if (!expected.isEmpty() && !messages.seen.isEmpty()) {
        EXPECT_TRUE(messages.seen.front().contains(expected)) << messages.seen.front().toStdString();
        // The same check is asked directly for its refusal. This ties the window's message to the
        // shared rule and not just to the text in the table.
        EXPECT_EQ(expected, Kvl::UiToolkit::MeshDocumentCheck::of(path).refusal());
    }
}

// Each row fails for a different reason: nothing given, no such file, a file of a wrong format,
// and a directory. The directory is named like a mesh, so its name alone does not give it away.
const RefusedFileCase kRefusedFiles[] = {
    {"Empty", QString(), QString()},
    {"Missing", QStringLiteral("/no/such/folder/bunny.ply"), Kvl::Resource::String::MSG_FILE_DOES_NOT_EXIST},
    {"Unsupported", QStringLiteral(KVL_TEST_DATA_DIR "/meshes/checker.png"),
     Kvl::Resource::String::MSG_MESH_FORMAT_NOT_SUPPORTED},
    {"AFolderNamedAsAMesh", QStringLiteral("folder.ply"), Kvl::Resource::String::MSG_FILE_NOT_READABLE, true},
};

INSTANTIATE_TEST_SUITE_P(Paths, RefusedFileTest, ::testing::ValuesIn(kRefusedFiles),
                         [](const ::testing::TestParamInfo<RefusedFileCase>& info) { return info.param.name; });

// The mesh store reads OFF itself: the file converts and opens like the others.
TEST_F(KvlMainWindowTest, AnOffFileOpensInTheEditor)
{
    QTemporaryDir folder;
    const QString cube = folder.filePath(QStringLiteral("cube.off"));
    // QFile::copy does not overwrite, so the target has to be new; the fresh temporary folder
    // guarantees that.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.off"), cube));
    MessageCatcher messages;
    EXPECT_TRUE(window->openFile(cube));
    // openFile() returns true once the opening has begun. The scene, and any message about the
    // loading, can be judged only after this wait.
    WaitForIdleEditor(*window);
    EXPECT_NE(window->Editor()->getScene3D(), nullptr) << messages.seen.join('\n').toStdString();
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join('\n').toStdString();
}

TEST_F(KvlMainWindowTest, OfTheStartFilesTheFirstOpensAndTheOthersAreNamedAsNotOpened)
{
    MessageCatcher messages;
    // The second path does not exist and the third is a mesh that could be opened. Both are listed
    // just the same, by file name without folder and in the order given.
    window->OpenStartFiles({Kvl::TestSupport::MainServicesEnvironment::BunnyCopy(), QStringLiteral("/no/such/b.ply"),
                            QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.off")});
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    WaitForIdleEditor(*window);
    EXPECT_NE(window->Editor()->getScene3D(), nullptr);
    // One message covers both files; the missing one does not add a dialog of its own. The check
    // is fatal because front() follows.
    ASSERT_EQ(messages.seen.size(), 1) << messages.seen.join('\n').toStdString();
    EXPECT_TRUE(messages.seen.front().contains(QLatin1String("these were not opened: b.ply, cube.off")))
        << messages.seen.front().toStdString();
}

TEST_F(KvlMainWindowTest, ASupportedFileOpensInTheEditor)
{
    EXPECT_TRUE(window->openFile(Kvl::TestSupport::MainServicesEnvironment::BunnyCopy()));
    // The page changes before the load is finished, so it is checked without waiting; the scene is
    // checked after the wait.
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    WaitForIdleEditor(*window);
    EXPECT_NE(window->Editor()->getScene3D(), nullptr);
}

// A model made on this workstation opens in the editor while the creation
// page still stands over the dashboard; the page goes afterwards. The title
// bar then still shows the editor's tabs, "Editor" highlighted, and not the
// dashboard's, which the page's going once brought back over the editor.
TEST_F(KvlMainWindowTest, AModelOpenedFromAPageOverTheDashboardShowsTheEditorTabHighlighted)
{
    window->show();
    // Visibility and pixels are judged further down, which needs a window that is really on the
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto* dashboardView = qobject_cast<Kvl::UiBase::BaseView*>(window->Pages()->widget(KvlMainWindow::DASHBOARD_PAGE));
    ASSERT_NE(dashboardView, nullptr);
    Kvl::UiBase::BaseViewController* dashboard = dashboardView->getViewController();
    ASSERT_NE(dashboard, nullptr);
    auto* page = new Kvl::UiToolkit::ActionPanelVC(); // its view owns it
    page->setBackButton(true);
    // Presented without a transition, so no animation is left running when the editor is shown.
    ASSERT_TRUE(dashboard->presentViewController(page, Kvl::UiBase::ETransitionDirection_None));
    // Lets work queued by the presentation finish, so the page really stands over the dashboard
    // before the editor comes up.
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(5000));

    ASSERT_TRUE(window->showEditorView());
    ASSERT_TRUE(window->openFile(Kvl::TestSupport::MainServicesEnvironment::BunnyCopy()));
    WaitForIdleEditor(*window);
    // The order is the point of the test: the page is dismissed after the model has opened, while
    // the dashboard below it is no longer the current page.
    ASSERT_TRUE(page->dismissViewController());
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(5000));
    // Events and timers run for 100 ms between two drains of the main queue, so work that they add
    // late is done as well before the menu is judged.
    QTest::qWait(100);
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(5000));

    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    Kvl::UiBase::MenuBuilder* menu = window->GetMainPanel()->Menu();
    ASSERT_NE(menu, nullptr);
    // Compared by class name through the meta object, so the test needs no header of the editor's
    // menu.
    EXPECT_STREQ(menu->metaObject()->className(), "Kvl::AppEdit::EditMenu") << "the dashboard's tabs are shown";
    const QSharedPointer<QToolButton> editor = menu->GetMenuBarItem(Kvl::Resource::String::MESHEDITOR_WORKSPACE_TEXT);
    ASSERT_FALSE(editor.isNull());
    ASSERT_TRUE(editor->isVisible());
    // Judged by its pixels: the current workspace's tab is filled blue.
    const QImage tab = editor->grab().toImage();
    // One pixel two in from the left edge and halfway down, where the fill is expected and not the
    // caption.
    const QColor fill = tab.pixelColor(2, tab.height() / 2);
    // The differences of the three channels from 0, 113, 188 are added and may reach 24. A fill of
    // 5, 118, 180 gives 5 + 5 + 8 = 18 and passes; 10, 103, 178 gives 30 and fails.
    EXPECT_LE(std::abs(fill.red() - 0) + std::abs(fill.green() - 113) + std::abs(fill.blue() - 188), 24)
        << "the Editor tab is drawn " << fill.name().toStdString() << ", not highlighted";
}

// Sends a widget the two events of a drag, without a real drag by the window system, and reports
// separately whether each was accepted. The drop is sent even after a refused entry, so both
// handlers are tested.
void Drop(QWidget& target, const QList<QUrl>& urls, bool& enterAccepted, bool& dropAccepted)
{
    // The events keep just a pointer to this data, so it has to live until both have been handled.
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    enterAccepted = enter.isAccepted();
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts as refused, so an accepted drop can come only from the receiver's own handler.
    drop.setAccepted(false);
    QApplication::sendEvent(&target, &drop);
    dropAccepted = drop.isAccepted();
}

// A drop that the window accepts on entry must open the file, not vanish.
TEST_F(KvlMainWindowTest, ADroppedSupportedFileOpensInTheEditor)
{
    bool entered = false;
    bool dropped = false;
    Drop(*window, {QUrl::fromLocalFile(Kvl::TestSupport::MainServicesEnvironment::BunnyCopy())}, entered, dropped);
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
    // Waits for the scene itself, for up to 20 seconds, since the drop returns before the model is
    // loaded.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Editor()->getScene3D() != nullptr; }, 20000));
}

TEST_F(KvlMainWindowTest, TwoFilesOrAnUnsupportedOneAreNotTaken)
{
    // The first list holds two mesh files, so it is their number that is refused; the second holds
    // a single file of the wrong kind.
    for (const QList<QUrl>& urls :
         {QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.ply")),
                      QUrl::fromLocalFile(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/cube.ply"))},
          QList<QUrl>{QUrl::fromLocalFile(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/checker.png"))}}) {
        // Both start as true, the opposite of what is expected, so the checks rely on Drop having
        // written its results.
        bool entered = true;
        bool dropped = true;
        Drop(*window, urls, entered, dropped);
        EXPECT_FALSE(entered);
        EXPECT_FALSE(dropped);
        EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::DASHBOARD_PAGE);
    }
}

// Global because Qt's message handler is a plain function pointer and cannot carry an object of
// the test.
QStringList g_styleWarnings;

// Keeps the two kinds of style sheet complaint and drops other messages; nothing is passed on to
// the previous handler while this one is installed.
void CollectStyleWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("Could not parse")) || message.contains(QLatin1String("QCssParser")))
        g_styleWarnings.append(message);
}

// Gives an empty string when the resource cannot be opened, which the caller reports together with
// the sheet's name.
QString ReadResource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The dashboard's sheet once wrote rgba() with three components: every start
// logged a warning per label and its captions fell back to black on dark grey.
TEST_F(KvlMainWindowTest, NoShippedStyleSheetLogsAWarningOnTheWindowAndItsDialogs)
{
    g_styleWarnings.clear();
    // Up to the point where the handler is put back the test uses EXPECT and no ASSERT: a fatal
    // failure would leave the function with the collector still installed.
    const QtMessageHandler previous = qInstallMessageHandler(CollectStyleWarnings);
    for (const char* sheet : {":/qss/default.qss", ":/qss/libkvlkit.css"}) {
        const QString text = ReadResource(QLatin1String(sheet));
        EXPECT_FALSE(text.isEmpty()) << sheet;
        // Rules are resolved for a widget when it is styled and shown. That is why both pages, the
        // tabs of the welcome screen and the samples dialog are brought up under each sheet.
        qApp->setStyleSheet(text);
        window->show();
        window->showEditorView();
        QApplication::processEvents();
        window->showHomeView();
        QApplication::processEvents();
        window->OnShowWelcomeScreen();
        for (int tab = 0; tab < window->GetWelcomeScreen()->Tabs()->count(); ++tab) {
            window->GetWelcomeScreen()->Tabs()->setCurrentIndex(tab);
            QApplication::processEvents();
        }
        // Closed at the end of its turn, so that the second sheet meets it as a dialog being
        // opened again.
        window->GetWelcomeScreen()->close();
        Kvl::UiToolkit::SampleDatasetsDialog samples(window.get());
        samples.show();
        QApplication::processEvents();
    }
    // The sheet belongs to the application and not to the window, so it is cleared for later
    // tests, still under the collector.
    qApp->setStyleSheet(QString());
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_styleWarnings.isEmpty()) << g_styleWarnings.join('\n').toStdString();
}

// What README's "Using it" promises, read from the registered tools.
TEST_F(KvlMainWindowTest, TheEditorsMouseControlsAreTheOnesThePagesTeach)
{
    const QVector<Kvl::UiToolkit::ControlLine> mouse = Kvl::UiToolkit::MeshViewControls::Mouse(*window->Editor());
    // Keyed by the input, so the checks do not depend on the order of the lines; if an input came
    // twice, the later line would win.
    QMap<QString, QString> actions;
    for (const Kvl::UiToolkit::ControlLine& line : mouse)
        actions.insert(line.input, line.action);
    // The window selection starts checked: once a model is open a left drag
    // selects. The pages once taught walking, read before a model was open.
    EXPECT_EQ(actions.value("Left drag"), "Select inside the dragged rectangle");
    EXPECT_EQ(actions.value("Right drag"), "Orbit about the point under the cursor");
    EXPECT_EQ(actions.value("Middle drag"), "Pan");
    EXPECT_EQ(actions.value("Wheel"), "Zoom towards the cursor");
    QStringList held;
    for (const Kvl::UiToolkit::ControlLine& line : Kvl::UiToolkit::MeshViewControls::HeldKeys(*window->Editor()))
        held.append(line.input + ": " + line.action);
    // Compared as a whole list, so an extra key or another order fails too. The parentheses keep
    // the macro from splitting the braces at their commas.
    EXPECT_EQ(held, (QStringList{"C held + left drag: Orbit about the point under the cursor",
                                 "X held + left drag: Pan", "Z held + left drag: Zoom towards the cursor"}));
}

// README's "Using it" says what a left drag does as the pages do.
TEST_F(KvlMainWindowTest, TheReadmeTellsTheLeftDragAsTheEditorDoesIt)
{
    QFile readme(QStringLiteral(KVL_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text)) << KVL_README;
    // simplified() turns line breaks and runs of blanks into single spaces, so a sentence is found
    // wherever the text happens to be wrapped.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    EXPECT_FALSE(text.contains("by default the left button walks")) << "README still teaches walking";
    EXPECT_TRUE(text.contains("by default a left drag selects the faces inside the dragged rectangle"));
}

// Tool tips once spelt keys three ways ("CTRL + Z", "Ctrl + Mouse Wheel",
// "Shift"): every tip of the editor's commands spells them as the shortcut
// page does, "Ctrl+Z", "Shift+Del", a held key as "Z held + left drag".
TEST_F(KvlMainWindowTest, EveryToolTipSpellsItsKeysAsTheShortcutPageDoes)
{
    // Case matters and whole words are matched: "DEL" is found, "Del" is not.
    const QRegularExpression shouted(QStringLiteral("\\b(CTRL|SHIFT|ALT|DEL|HOME|END|ESC)\\b"));
    // Finds a blank before the plus, as in "Ctrl + Z", and lets "Ctrl+Z" through.
    const QRegularExpression spaced(QStringLiteral("\\b(Ctrl|Shift|Alt) \\+"));
    const QRegularExpression click(QStringLiteral("Left Click|Mouse Wheel"));
    // A work list instead of recursion. It holds plain pointers taken from a copy of the bag, so
    // the commands have to live on in the editor while the list is worked off.
    QVector<Kvl::UiBase::CommandBase*> pending;
    for (const auto& entry : window->Editor()->commandBagCopy())
        pending.append(entry.second.get());
    int tips = 0;
    while (!pending.isEmpty()) {
        // A group adds its members to the list and is then checked like any other command, so
        // groups within groups are reached at any depth.
        Kvl::UiBase::CommandBase* command = pending.takeLast();
        if (auto* group = qobject_cast<Kvl::UiBase::CommandGroup*>(command))
            for (const auto& entry : group->commandBag())
                pending.append(entry.second.get());
        // Just the part from "Shortcut:" on is judged; a description before it may use such words
        // freely. Tips without that part are passed over and not counted.
        const int at = command->toolTip().indexOf(QLatin1String("Shortcut:"));
        if (at < 0)
            continue;
        ++tips;
        const QString keys = command->toolTip().mid(at);
        EXPECT_FALSE(keys.contains(shouted)) << command->commandId().toStdString() << ": " << keys.toStdString();
        EXPECT_FALSE(keys.contains(spaced)) << command->commandId().toStdString() << ": " << keys.toStdString();
        EXPECT_FALSE(keys.contains(click)) << command->commandId().toStdString() << ": " << keys.toStdString();
    }
    // Without this count the test would pass with no tip checked at all, for example if the
    // "Shortcut:" label were changed.
    EXPECT_GT(tips, 10);
}

// The page once taught "F5 fits" and "left drag orbits".
TEST_F(KvlMainWindowTest, TheShortcutPageListsEveryRegisteredShortcutAsItWorks)
{
    const QString page = window->ShortcutKeysPage();
    // Builds the start of a table row and leaves the action's cell open, so a beginning is enough:
    // "Orbit about" also matches a longer sentence that starts that way.
    const auto row = [](const char* input, const char* action) {
        return QStringLiteral("<tr><td><b>%1</b></td><td>%2").arg(QLatin1String(input), QLatin1String(action));
    };
    // Esc is expected in two rows, because it cancels an operation in the editor and also leaves
    // full screen.
    for (const QString& expected :
         {row("F5", "Put every tool back as it was at the start"), row("Home", "Fit to view"),
          row("Esc", "Cancel the running operation"), row("G", "Orbit gimbal"), row("I", "Isolate selection"),
          row("Shift+I", "Hide selection"), row("Ctrl+I", "Exit isolation mode"),
          row("Shift (held)", "Add to selection"), row("Alt (held)", "Remove from selection"),
          row("Tab", "Switch to the next of: Brush, Lasso / Fence, Window"), row("Ctrl+O", "Open a model"),
          row("Ctrl+S", "Save model"), row("Right drag", "Orbit about"), row("Middle drag", "Pan"),
          row("Wheel", "Zoom towards the cursor"), row("C held + left drag", "Orbit"), row("Esc", "Leave full screen"),
          row("F1", "Show the shortcut keys")})
        EXPECT_TRUE(page.contains(expected)) << expected.toStdString() << "\n" << page.toStdString();
    EXPECT_FALSE(page.contains(row("F5", "Fit")));
    EXPECT_FALSE(page.contains(row("Left drag", "Orbit")));
    // Every command's shortcut of the editor is on the page.
    QVector<Kvl::UiBase::CommandBase*> pending;
    // The same walk through the groups as for the tool tips. It ties the page to the registered
    // commands, so a shortcut added later has to show up there.
    for (const auto& entry : window->Editor()->commandBagCopy())
        pending.append(entry.second.get());
    while (!pending.isEmpty()) {
        Kvl::UiBase::CommandBase* command = pending.takeLast();
        if (auto* group = qobject_cast<Kvl::UiBase::CommandGroup*>(command))
            for (const auto& entry : group->commandBag())
                pending.append(entry.second.get());
        // A command may have several shortcuts, and each is looked up by its native spelling, the
        // form in which the page shows it.
        for (const QKeySequence& key : command->shortcuts()) {
            // A modifier alone has no name of its own in Qt; the rows above check them.
            if (key.count() == 1 && (key[0] == Qt::Key_Shift || key[0] == Qt::Key_Alt))
                continue;
            EXPECT_TRUE(page.contains("<b>" + key.toString(QKeySequence::NativeText)))
                << key.toString().toStdString() << " of " << command->commandId().toStdString();
        }
    }
}

// An app's help menu given to the window shows the forum and the learning
// resources only with an address: the test configuration holds one for the
// resources only.
TEST_F(KvlMainWindowTest, HelpMenuLinksWithoutAnAddressAreHidden)
{
    // The window is passed as the menu's parent, so the menu is not deleted here.
    auto* menu = new Kvl::UiBase::MenuBuilder(QStringLiteral("help test"), window.get(), window.get(),
                                              Qt::ToolButtonIconOnly, false);
    const QString title = Kvl::Resource::String::HELP_MENU_TITLE;
    ASSERT_TRUE(menu->AddMenuBarItem(title));
    // The entries are given a text and nothing else, and the lookup below finds them again by that
    // text.
    QList<Kvl::UiBase::AppMenuItemSpecifier> entries;
    for (const QString& text : {QString(Kvl::Resource::String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT),
                                QString(Kvl::Resource::String::FILE_MENU_ITEM_LEARNINGRES_TEXT),
                                QString(Kvl::Resource::String::FILE_MENU_ITEM_ABOUT_TEXT)}) {
        Kvl::UiBase::AppMenuItemSpecifier entry;
        entry.text = text;
        entries.append(entry);
    }
    ASSERT_TRUE(menu->AddDropDownMenu(title, entries));
    // The menu is finished before the window receives it; the visibility checked below is the
    // state after setMenuBar().
    menu->Start();
    window->setMenuBar(menu);
    // Searches the drop-down menus for an entry with exactly this text and gives null if there is
    // none. The assertion on the three results has to come before they are used.
    const auto entry = [menu](const QString& text) -> QAction* {
        for (const QMenu* dropDown : menu->findChildren<QMenu*>())
            for (QAction* action : dropDown->actions())
                if (action->text() == text)
                    return action;
        return nullptr;
    };
    QAction* forum = entry(Kvl::Resource::String::FILE_MENU_ITEM_DISCUSSIONFORUM_TEXT);
    QAction* resources = entry(Kvl::Resource::String::FILE_MENU_ITEM_LEARNINGRES_TEXT);
    QAction* about = entry(Kvl::Resource::String::FILE_MENU_ITEM_ABOUT_TEXT);
    ASSERT_TRUE(forum != nullptr && resources != nullptr && about != nullptr);
    EXPECT_FALSE(forum->isVisible()) << "the forum entry shows without an address";
    EXPECT_TRUE(resources->isVisible());
    // The about entry needs no address, so it shows that the window hides selected entries and not
    // the whole menu.
    EXPECT_TRUE(about->isVisible());
}

TEST_F(KvlMainWindowTest, TheWelcomeScreenTeachesTheEditorsMouseControlsAndOnlyLinksWithAnAddress)
{
    // Called directly, since the fixture has turned off the offer at the start.
    window->OnShowWelcomeScreen();
    Kvl::WelcomeScreen* screen = window->GetWelcomeScreen();
    ASSERT_NE(screen, nullptr);
    auto* controls = screen->findChild<QLabel*>(QStringLiteral("mouse_controls_text"));
    ASSERT_NE(controls, nullptr);
    // The expected text is made by the screen's own formatter from the editor's current controls,
    // mouse lines first and held keys after them.
    EXPECT_EQ(controls->text(),
              Kvl::WelcomeScreen::ControlsText(Kvl::UiToolkit::MeshViewControls::Mouse(*window->Editor())
                                               + Kvl::UiToolkit::MeshViewControls::HeldKeys(*window->Editor())));
    // A check on a real phrase as well, because two empty texts would also be equal.
    EXPECT_TRUE(controls->text().contains("Orbit about the point under the cursor"));
    // The test configuration has an https address for the resources only.
    screen->Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(screen->findChild<QPushButton*>(QStringLiteral("resources_button"))->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("videos_button"))->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton*>(QStringLiteral("forum_button"))->isVisible());
    screen->close();
}

// Like the other fixture but without the flag against the welcome screen, so each test begins with
// the dialog already open.
class WelcomeOfferedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearGeneralSettings();
        window = std::make_unique<KvlMainWindow>();
        ASSERT_TRUE(window->Initialize());
        window->show();
        // The screen comes up some time after show() and does not exist before that, so null is
        // checked first. The wait allows 3 seconds beyond the window's own delay. It is fatal
        // because the tests use the dialog without asking again.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->GetWelcomeScreen() != nullptr && window->GetWelcomeScreen()->isVisible(); },
            KvlMainWindow::WELCOME_DELAY_MS + 3000));
    }
    void TearDown() override
    {
        // No model is opened in these tests, so there is no load to wait for. The dialog may still
        // be open at this point.
        window.reset();
        ClearGeneralSettings();
    }

    // True only when both the move bar and the system buttons are enabled; one disabled part is
    // enough for false.
    bool FrameEnabled() const
    {
        Kvl::UiToolkit::MainPanel* panel = window->GetMainPanel();
        return panel->GetMoveBar()->isEnabled() && panel->GetSystemButtons()->isEnabled();
    }

    std::unique_ptr<KvlMainWindow> window;
};

TEST_F(WelcomeOfferedTest, IsOfferedAtStartAndDisablesTheFrameWhileOpen)
{
    EXPECT_FALSE(FrameEnabled());
    window->GetWelcomeScreen()->close();
    EXPECT_TRUE(FrameEnabled());
}

// Escape used to hide the dialog without a close event, leaving the title
// bar, menu and window buttons disabled for the rest of the session.
TEST_F(WelcomeOfferedTest, EscapeLeavesTheFrameEnabled)
{
    QTest::keyClick(window->GetWelcomeScreen(), Qt::Key_Escape);
    EXPECT_FALSE(window->GetWelcomeScreen()->isVisible());
    EXPECT_TRUE(FrameEnabled());
}

// Closing hides the dialog and keeps the object. The second round has to disable the frame again
// and release it again, this time through Escape.
TEST_F(WelcomeOfferedTest, ShowingItAgainReusesTheSameDialog)
{
    Kvl::WelcomeScreen* first = window->GetWelcomeScreen();
    first->close();
    window->OnShowWelcomeScreen();
    EXPECT_EQ(window->GetWelcomeScreen(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(FrameEnabled());
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_TRUE(FrameEnabled());
}

// Catches addresses that would otherwise go to the system, so no browser or program is started by
// a test.
class LinksTest : public KvlMainWindowTest {
protected:
    void SetUp() override
    {
        KvlMainWindowTest::SetUp();
        // http and file are caught along with https, so an address that should have been refused
        // would show up in the recorder instead of being launched.
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &recorder, "Open");
    }
    void TearDown() override
    {
        // The handlers point at the recorder, so they are taken off while it still exists, and
        // before the window goes.
        for (const char* scheme : {"https", "http", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        KvlMainWindowTest::TearDown();
    }

    UrlRecorder recorder;
};

TEST_F(LinksTest, TheResourcesPagesOpenTheConfiguredHttpsAddress)
{
    window->OnLearnGettingStarted();
    window->OnEngageResources();
    // Two calls give two entries although the address is the same. The size check is fatal because
    // both entries are read next.
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0], QUrl(QStringLiteral("https://www.kelvra.example/resources")));
    EXPECT_EQ(recorder.opened[1], recorder.opened[0]);
}

// The configuration names a local program as the forum's address.
TEST_F(LinksTest, AConfiguredAddressThatIsNoHttpsAddressIsNotOpened)
{
    window->OnEngageForum();
    // The recorder listens to file addresses too, so an empty list means that the address was
    // dropped and not merely sent elsewhere.
    EXPECT_TRUE(recorder.opened.isEmpty());
}

TEST_F(LinksTest, ASampleOpensItsAddressOnlyWhenItIsAnHttpsAddress)
{
    window->show();
    Kvl::UiToolkit::SampleDatasetsDialog samples(window.get());
    samples.show();
    // Samples are numbered from 1. Of the three clicks, only the first is on a sample with an
    // https address, so exactly one address may arrive.
    samples.ThumbnailButton(1)->click();
    samples.ThumbnailButton(2)->click(); // a file: address in the configuration
    samples.ThumbnailButton(5)->click(); // not configured
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl(QStringLiteral("https://samples.kelvra.example/eagle")));
    EXPECT_TRUE(samples.isVisible());
    // Every sample is offered, with or without an address, at its size.
    for (int number = 1; number <= Kvl::UiToolkit::SampleDatasetsDialog::SAMPLE_COUNT; ++number) {
        EXPECT_EQ(samples.ThumbnailButton(number)->size(), QSize(70, 100));
        EXPECT_TRUE(samples.ThumbnailButton(number)->isVisible()) << number;
    }
    EXPECT_EQ(samples.ThumbnailButton(9)->toolTip(), QStringLiteral("Laughing Figure"));
}

// A sample without an address is shown like the others; clicking it, as
// often as one likes, opens nothing, shows nothing and leaves the dialog
// open. The thumbnails keep their size whatever the dialog's.
TEST_F(LinksTest, ASampleWithoutAnAddressIsShownAndDoesNothing)
{
    window->show();
    Kvl::UiToolkit::SampleDatasetsDialog samples(window.get());
    samples.show();
    QApplication::processEvents();
    // Taken after the dialog has settled, so any visible top-level widget that is not in this list
    // was brought up by the clicks.
    const QWidgetList before = QApplication::topLevelWidgets();
    for (int number : {3, 4, 5, 6, 7, 8, 9}) {
        QPushButton* button = samples.ThumbnailButton(number);
        ASSERT_TRUE(button->isVisible()) << number;
        // Two full clicks on each, so a reaction that comes just on the second one would be
        // noticed.
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_TRUE(samples.isVisible());
    // New top-level widgets are tolerated as long as they stay invisible.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_TRUE(before.contains(widget) || !widget->isVisible()) << widget->metaObject()->className();
    // Three rows of three, the columns 10 pixels apart.
    const auto at = [&](int number) { return samples.ThumbnailButton(number)->geometry(); };
    for (int row = 0; row < 3; ++row)
        for (int column = 1; column < 3; ++column) {
            // Counts along the rows from 1: row 1, column 2 gives 5, which is then compared with
            // its right neighbour 6. The last column has no neighbour, so column stops at 2.
            const int number = row * 3 + column;
            EXPECT_EQ(at(number + 1).y(), at(number).y()) << number;
            // QRect's right() is the last pixel inside, hence the minus 1. A button from 0 to 69
            // with the next starting at 80 gives 80 - 69 - 1 = 10.
            EXPECT_GE(at(number + 1).left() - at(number).right() - 1, 10) << number;
        }
    // The first button speaks for its row, since the loop above found the same top edge along each
    // row.
    EXPECT_GE(at(4).top(), at(1).bottom());
    EXPECT_GE(at(7).top(), at(4).bottom());
    // One size has room to spare and one is too small: three columns of 70 with two gaps of 10
    // need 230 pixels in width, and three rows of 100 need 300 in height.
    for (const QSize size : {QSize(600, 700), QSize(120, 150)}) {
        samples.resize(size);
        QApplication::processEvents();
        for (int number = 1; number <= Kvl::UiToolkit::SampleDatasetsDialog::SAMPLE_COUNT; ++number)
            EXPECT_EQ(samples.ThumbnailButton(number)->size(), QSize(70, 100)) << number;
    }
}

// The outcome of a feedback post used to be composed and never shown.
TEST_F(KvlMainWindowTest, TheOutcomeOfAFeedbackPostIsShown)
{
    window->show();
    // The outcome is handed in directly as failed, so nothing is sent over a network.
    window->OnFeedbackPosted(false);
    ASSERT_NE(window->FeedbackResultBar(), nullptr);
    EXPECT_TRUE(window->FeedbackResultBar()->isVisible());
    const auto labels = window->FeedbackResultBar()->findChildren<QLabel*>();
    // Both sentences have to stand in the same label; spread over two labels they would not count.
    const bool saysFailed = std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
        return label->text().contains(QStringLiteral("Transmission error :("))
               && label->text().contains(QStringLiteral("Try again when your connection returns"));
    });
    EXPECT_TRUE(saysFailed);
}

TEST_F(KvlMainWindowTest, AFileOpenEventThroughTheWindowAsFilterOpensTheFile)
{
    // A bare object that does nothing with the event itself, so a true result from sendEvent()
    // comes from the window acting as filter and consuming it.
    QObject watched;
    watched.installEventFilter(window.get());
    QFileOpenEvent event(Kvl::TestSupport::MainServicesEnvironment::BunnyCopy());
    EXPECT_TRUE(QApplication::sendEvent(&watched, &event));
    // The page has changed by the time the event returns; the load still running is waited for in
    // TearDown.
    EXPECT_EQ(window->Pages()->currentIndex(), KvlMainWindow::EDITOR_PAGE);
}

} // namespace

#include "KvlMainWindowTest.moc"
