/*
 * Checks MainWindow's own bookkeeping: nested busy mode, the search for the enclosing main window,
 * the saved normal geometry, and its links to a panel and a page container. CountingMainWindow
 * stands in for a real window, counting the busy hooks and opening SetMainPanel and
 * SetFullScreenMode to the tests. Geometry tests show the window and wait for the window system,
 * while the others work on a window that need not be exposed.
 */
#include "FrameTestSupport.h"

#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/SystemButtons.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace Kvl::UiToolkit {
namespace {

using Testing::CountingMainWindow;

// One sequence of SetBusyMode calls with the hook counts and the state expected after the last of
// them.
struct BusyCase {
    const char* name;
    std::vector<bool> calls;
    int enterCalls;
    int exitCalls;
    bool busyAfter;
};

class MainWindowBusyTest : public ::testing::TestWithParam<BusyCase> {};

TEST_P(MainWindowBusyTest, NestsAndCallsEachHookOncePerOuterPair)
{
    CountingMainWindow window;
    for (bool busy : GetParam().calls)
        window.SetBusyMode(busy);
    EXPECT_EQ(window.enterBusyCalls, GetParam().enterCalls);
    EXPECT_EQ(window.exitBusyCalls, GetParam().exitCalls);
    EXPECT_EQ(window.IsInBusyMode(), GetParam().busyAfter);
}

// Busy mode behaves as a depth that stops at zero. For true, true, false it goes 1, 2, 1: one
// enter, no exit, still busy. A surplus false changes nothing and calls no hook.
INSTANTIATE_TEST_SUITE_P(Sequences, MainWindowBusyTest,
                         ::testing::Values(BusyCase{"none", {}, 0, 0, false},
                                           BusyCase{"unbalancedFalse", {false}, 0, 0, false},
                                           BusyCase{"once", {true}, 1, 0, true},
                                           BusyCase{"nestedHalfway", {true, true, false}, 1, 0, true},
                                           BusyCase{"nestedDone", {true, true, false, false}, 1, 1, false},
                                           BusyCase{"extraFalseAfterDone", {true, false, false}, 1, 1, false},
                                           BusyCase{"twoRounds", {true, false, true, false}, 2, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowTest, FindMainWindowStartsAtTheParent)
{
    CountingMainWindow window;
    auto* central = new QWidget;
    auto* deep = new QLabel(central);
    window.setCentralWidget(central);
    // The search skips the widget it is given, so a main window without a parent does not find
    // itself.
    EXPECT_EQ(MainWindow::FindMainWindow(&window), nullptr);
    EXPECT_EQ(MainWindow::FindMainWindow(deep), &window);
    QWidget stray;
    EXPECT_EQ(MainWindow::FindMainWindow(&stray), nullptr);
}

TEST(MainWindowTest, FindMainWindowWithoutWidgetSearchesTopLevels)
{
    // A top-level widget of another kind, which the search has to pass over.
    QWidget other;
    CountingMainWindow window;
    EXPECT_EQ(MainWindow::FindMainWindow(nullptr), &window);
}

TEST(MainWindowTest, MaximiseKeepsTheFirstNormalGeometryAndRestoreClearsIt)
{
    CountingMainWindow window;
    window.setGeometry(120, 140, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect normal = window.normalGeometry();

    window.ShowMaximized();
    // By now the window is maximised; saving its geometry again would lose the normal one that
    // ShowNormal needs.
    window.ShowMaximized();
    EXPECT_EQ(window.SavedNormalGeometry(), normal);
    EXPECT_TRUE(window.isMaximized());

    window.ShowNormal();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.geometry(), normal);
    EXPECT_FALSE(window.SavedNormalGeometry().isValid());

    window.setGeometry(200, 210, 300, 200);
    // Nothing is saved any more, so this must leave the window where it is. A leftover geometry
    // would pull it back to 120, 140.
    window.ShowNormal();
    EXPECT_EQ(window.geometry(), QRect(200, 210, 300, 200));
}

TEST(MainWindowTest, MaximiseFillsTheAvailableAreaOfItsScreen)
{
    CountingMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(50, 60, 300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.ShowMaximized();
    // Placing the client area must not undo the maximised state.
    EXPECT_TRUE(window.isMaximized());
    QTest::qWait(20);
    EXPECT_TRUE(window.isMaximized());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The maximum size is capped to the available area, which leaves out space such as a task
    // bar's.
    EXPECT_EQ(window.maximumSize(), available.size());
    EXPECT_EQ(window.geometry().topLeft(), available.topLeft());
}

TEST(MainWindowTest, PageChangesRaiseThePanelUntilTheContainerIsCleared)
{
    CountingMainWindow window;
    window.resize(600, 400);
    auto* pages = new QStackedWidget;
    pages->addWidget(new QLabel("one"));
    pages->addWidget(new QLabel("two"));
    window.setCentralWidget(pages);
    // A child of the window that lives on the stack: it must be declared after the window, so that
    // it is gone before the window deletes its children.
    MainPanel panel(&window, &window);
    window.SetMainPanel(&panel);
    window.SetMainContainer(pages);
    EXPECT_EQ(window.MainContainer(), pages);

    QWidget* bar = panel.GetMoveBar();
    QWidget* buttons = panel.GetSystemButtons();
    ASSERT_NE(bar, nullptr);
    bar->raise();
    pages->setCurrentIndex(1);
    // The buttons go above the bar again.
    const QObjectList& siblings = bar->parentWidget()->children();
    // Qt keeps siblings in stacking order and raise() moves a widget to the end of the list, so a
    // higher index means further in front.
    EXPECT_GT(siblings.indexOf(buttons), siblings.indexOf(bar));

    window.SetMainContainer(nullptr);
    bar->raise();
    // With the container cleared, the page change must no longer reach the panel, and the bar
    // stays on top.
    pages->setCurrentIndex(0);
    EXPECT_GT(bar->parentWidget()->children().indexOf(bar), bar->parentWidget()->children().indexOf(buttons));
}

TEST(MainWindowTest, RaiseWithoutPanelOrAfterItsDeathDoesNothing)
{
    CountingMainWindow window;
    window.OnRaiseHUD();
    auto panel = std::make_unique<MainPanel>(&window, &window);
    window.SetMainPanel(panel.get());
    // The window does not own this pointer and has to notice by itself that the panel is gone.
    panel.reset();
    EXPECT_EQ(window.GetMainPanel(), nullptr);
    window.OnRaiseHUD();
}

TEST(MainWindowTest, ContainerDeletedBeforeThePageChangeIsForgotten)
{
    CountingMainWindow window;
    auto pages = std::make_unique<QStackedWidget>();
    window.SetMainContainer(pages.get());
    // The container was only lent to the window, so its owner may delete it at any time.
    pages.reset();
    EXPECT_EQ(window.MainContainer(), nullptr);
}

TEST(MainWindowTest, FullScreenFlagIsBookkeepingOnly)
{
    CountingMainWindow window;
    EXPECT_FALSE(window.IsInFullScreenMode());
    window.SetFullScreenMode(true);
    EXPECT_TRUE(window.IsInFullScreenMode());
    // The flag records the mode without asking Qt to change the window state.
    EXPECT_FALSE(window.isFullScreen());
}

} // namespace
} // namespace Kvl::UiToolkit
