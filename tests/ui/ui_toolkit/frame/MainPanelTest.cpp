/*
 * Checks how MainPanel lays out, shows, enables and forwards to the controls it places over a main
 * window. Most tests build a PanelFixture, act through the panel, the window or a cloud session,
 * and read the result back from the controls' geometry and state. Sessions reach the sign-in menu
 * through the global current session, so tests that install one clear it again on leaving. Later
 * tests delete the menu or the window first and check that the panel copes with the loss.
 */
#include "FrameTestSupport.h"

#include <ui_base/menu/MenuBuilder.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_toolkit/frame/MainPanel.h>
#include <ui_toolkit/frame/MoveBar.h>
#include <ui_toolkit/frame/NubeoSigninMenu.h>
#include <ui_toolkit/frame/SystemButtons.h>

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include <memory>

namespace Kvl::UiToolkit {
namespace {

using Kvl::UiBase::eShowControlApplicationMenu;
using Kvl::UiBase::eShowControlMoveBar;
using Kvl::UiBase::EShowControls;
using Kvl::UiBase::eShowControlSignInMenu;
using Kvl::UiBase::eShowControlSystemButtons;
using Kvl::UiBase::eShowControlWorkspaceButtons;
using Testing::CountingMainWindow;
using Testing::FakeCloudSession;
using Testing::ScopedCurrentSession;

// A main window with its panel, as the program sets them up.
struct PanelFixture {
    // Declared before the panel so that it is destroyed after it. The panel is also the window's
    // child, and were the window to go first it would delete an object that the unique_ptr still
    // owns.
    CountingMainWindow window;
    std::unique_ptr<MainPanel> panel;

    explicit PanelFixture(int width = 1000)
    {
        window.setGeometry(40, 40, width, 500);
        panel = std::make_unique<MainPanel>(&window, &window);
        window.SetMainPanel(panel.get());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Laid out once more after the window is exposed, so the tests measure against the size
        // the window really has.
        panel->OnResize();
    }
};

class MainPanelLayoutTest : public ::testing::TestWithParam<int> {};

// The layout runs from right to left: the buttons end at the window's right edge, the menu ends
// one gap before them, and the title must stop 6 pixels before the menu. In a 1000 pixel window
// with buttons 100 wide, for instance, the buttons would start at 900 and the menu would end at
// 900 minus the gap.
TEST_P(MainPanelLayoutTest, ButtonsAtTheRightAndTheSignInMenuEightPixelsLeftOfThem)
{
    PanelFixture f(GetParam());
    SystemButtons* buttons = f.panel->GetSystemButtons();
    NubeoSigninMenu* menu = f.panel->GetSignInMenu();
    MoveBar* bar = f.panel->GetMoveBar();
    const int width = GetParam();
    EXPECT_EQ(buttons->pos(), QPoint(width - buttons->width(), 0));
    EXPECT_EQ(menu->pos(), QPoint(buttons->x() - menu->width() - MainPanel::SIGN_IN_MENU_GAP, 2));
    EXPECT_EQ(bar->geometry(), QRect(0, 0, width, 30));
    // The excluded area starts at the buttons but is as wide as the whole window, so it runs past
    // the right edge and leaves no draggable strip beside them.
    EXPECT_EQ(bar->NonHitArea(buttons), QRect(buttons->x(), 0, width, 30));
    const QRect title = bar->MaximumTitleBounds();
    EXPECT_EQ(title.right(), menu->x() - 6);
    // Both rectangles are in screen coordinates: the container lies exactly over the window
    // instead of being placed relative to it.
    EXPECT_EQ(f.panel->Container()->geometry(), f.window.geometry());
}

INSTANTIATE_TEST_SUITE_P(WindowWidths, MainPanelLayoutTest, ::testing::Values(400, 1000, 1920));

TEST(MainPanelTest, SignInMovesTheMenuAndTheTitleLimit)
{
    FakeCloudSession session;
    // The session is made current before the fixture exists, and the reverse order of destruction
    // removes the panel first, then the current session, then the session itself.
    ScopedCurrentSession current(&session);
    PanelFixture f;
    NubeoSigninMenu* menu = f.panel->GetSignInMenu();
    SystemButtons* buttons = f.panel->GetSystemButtons();
    const int signedOutWidth = menu->width();

    session.AnnounceSignedIn(QStringLiteral("a rather long user name for the title bar"));
    EXPECT_EQ(menu->UserName(), session.userName);
    EXPECT_NE(menu->width(), signedOutWidth);
    // The test does not call OnResize here, so the signal alone must bring a new layout. The
    // menu's right end stays put while its left end, and the title limit with it, moves.
    EXPECT_EQ(menu->x() + menu->width(), buttons->x() - MainPanel::SIGN_IN_MENU_GAP);
    EXPECT_EQ(f.panel->GetMoveBar()->MaximumTitleBounds().right(), menu->x() - 6);

    session.AnnounceSignedOut();
    EXPECT_TRUE(menu->UserName().isEmpty());
    EXPECT_EQ(menu->width(), signedOutWidth);
    EXPECT_EQ(menu->x() + menu->width(), buttons->x() - MainPanel::SIGN_IN_MENU_GAP);
}

TEST(MainPanelTest, ASessionInstalledAfterThePanelIsHeard)
{
    PanelFixture f;
    NubeoSigninMenu* menu = f.panel->GetSignInMenu();
    FakeCloudSession session;
    session.userName = QStringLiteral("ada");
    ScopedCurrentSession current(&session);
    // No LoggedIn was emitted: the name was set beforehand, so the menu must read it when the
    // session becomes current.
    EXPECT_EQ(menu->UserName(), QStringLiteral("ada"));

    session.AnnounceSignedOut();
    EXPECT_TRUE(menu->UserName().isEmpty());
    session.AnnounceSignedIn(QStringLiteral("grace"));
    EXPECT_EQ(menu->UserName(), QStringLiteral("grace"));
}

TEST(MainPanelTest, AReplacedOrDestroyedSessionIsNoLongerHeard)
{
    PanelFixture f;
    NubeoSigninMenu* menu = f.panel->GetSignInMenu();
    FakeCloudSession first;
    auto second = std::make_unique<FakeCloudSession>();
    ScopedCurrentSession current(&first);
    // Replaces the first session while it is still alive, so its later announcement shows whether
    // the menu has let go of it.
    ICloudSession::SetCurrent(second.get());
    first.AnnounceSignedIn(QStringLiteral("ada"));
    EXPECT_TRUE(menu->UserName().isEmpty());
    second->AnnounceSignedIn(QStringLiteral("grace"));
    EXPECT_EQ(menu->UserName(), QStringLiteral("grace"));

    // Destroying a signed-in session must clear the name without a LoggedOut signal.
    second.reset();
    EXPECT_TRUE(menu->UserName().isEmpty());
}

TEST(MainPanelTest, AHiddenContainerMakesEveryControlInvisible)
{
    PanelFixture f;
    EXPECT_TRUE(f.panel->AreWidgetsVisible(eShowControlMoveBar | eShowControlSystemButtons | eShowControlSignInMenu));
    f.panel->SetVisible(false);
    // The empty set of flags is included because a hidden container has to answer false before any
    // single control is looked at.
    for (EShowControls flags : {EShowControls(), EShowControls(eShowControlMoveBar),
                                EShowControls(eShowControlSystemButtons), EShowControls(eShowControlSignInMenu)}) {
        EXPECT_FALSE(f.panel->AreWidgetsVisible(flags));
    }
}

TEST(MainPanelTest, HidingControlsKeepsTheContainerAndShowingLaysOutAgain)
{
    PanelFixture f;
    f.panel->SetWidgetsVisible(false, eShowControlMoveBar | eShowControlSystemButtons);
    EXPECT_TRUE(f.panel->Container()->isVisible());
    EXPECT_FALSE(f.panel->GetMoveBar()->isVisible());
    EXPECT_FALSE(f.panel->GetSystemButtons()->isVisible());
    EXPECT_TRUE(f.panel->AreWidgetsVisible(eShowControlSignInMenu));
    EXPECT_FALSE(f.panel->AreWidgetsVisible(eShowControlMoveBar));

    f.panel->SetVisible(false);
    // Resized while the container is hidden, so the width of 800 checked below shows that making
    // the bar visible also lays it out afresh.
    f.window.resize(800, 500);
    f.panel->SetWidgetsVisible(true, eShowControlMoveBar);
    EXPECT_TRUE(f.panel->Container()->isVisible());
    EXPECT_TRUE(f.panel->AreWidgetsVisible(eShowControlMoveBar));
    EXPECT_EQ(f.panel->GetMoveBar()->width(), 800);
}

TEST(MainPanelTest, DisablingTheMoveBarTwiceDisconnectsOnceAndEnablingReconnects)
{
    PanelFixture f;
    MoveBar* bar = f.panel->GetMoveBar();
    emit bar->DoubleClicked();
    EXPECT_EQ(f.window.doubleClicks, 1);

    f.panel->SetEnabled(false, eShowControlMoveBar);
    // The repeated call must leave the connection state consistent, so that enabling can restore
    // it.
    f.panel->SetEnabled(false, eShowControlMoveBar);
    EXPECT_FALSE(bar->IsEnabled());
    emit bar->DoubleClicked();
    EXPECT_EQ(f.window.doubleClicks, 1);

    f.panel->SetEnabled(true, eShowControlMoveBar);
    // A second connection here would count the next double click twice and give 3 instead of 2.
    f.panel->SetEnabled(true, eShowControlMoveBar);
    emit bar->DoubleClicked();
    EXPECT_EQ(f.window.doubleClicks, 2);
}

TEST(MainPanelTest, AWindowWithoutTheDoubleClickSlotGetsNoConnection)
{
    MainWindow window;
    window.resize(600, 400);
    MainPanel panel(&window, &window);
    emit panel.GetMoveBar()->DoubleClicked();
    panel.SetEnabled(false, eShowControlMoveBar);
    panel.SetEnabled(true, eShowControlMoveBar);
    // There is no value to compare; the test passes if connecting, disconnecting and emitting run
    // through on a window that lacks the slot.
    SUCCEED();
}

TEST(MainPanelTest, EnabledFlagsReachTheirControls)
{
    PanelFixture f;
    f.panel->SetEnabled(false, eShowControlSystemButtons | eShowControlSignInMenu);
    EXPECT_FALSE(f.panel->GetSystemButtons()->isEnabled());
    EXPECT_FALSE(f.panel->GetSignInMenu()->isEnabled());
    EXPECT_TRUE(f.panel->GetMoveBar()->IsEnabled());
    // The fixture sets no application menu, so this also checks that flags for absent controls are
    // accepted.
    f.panel->SetEnabled(true, eShowControlSystemButtons | eShowControlSignInMenu | eShowControlApplicationMenu
                                  | eShowControlWorkspaceButtons);
    EXPECT_TRUE(f.panel->GetSystemButtons()->isEnabled());
}

// The frame's buttons show pictures only; screen readers read their names.
TEST(MainPanelTest, EveryIconOnlyButtonOfTheFrameHasAnAccessibleName)
{
    PanelFixture f;
    int iconOnly = 0;
    for (const QToolButton* button : f.window.findChildren<QToolButton*>()) {
        // A button without text counts as icon-only whatever its style, since a screen reader
        // would have nothing else to read.
        if (!button->text().isEmpty() && button->toolButtonStyle() != Qt::ToolButtonIconOnly)
            continue;
        ++iconOnly;
        EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
    }
    // Keeps the loop from passing on an empty list, as it would if the controls were not found
    // below the window.
    EXPECT_GE(iconOnly, 4);
    SystemButtons* buttons = f.panel->GetSystemButtons();
    EXPECT_EQ(buttons->MinimizeButton()->accessibleName(), QStringLiteral("Minimize"));
    EXPECT_EQ(buttons->CloseButton()->accessibleName(), QStringLiteral("Close"));
    EXPECT_EQ(buttons->FullScreenButton()->accessibleName(), QStringLiteral("Full screen"));
}

struct TitleCase {
    const char* path;
    const char* title;
};

class MainPanelTitleTest : public ::testing::TestWithParam<TitleCase> {};

TEST_P(MainPanelTitleTest, TitleIsTheLowerCaseFileName)
{
    PanelFixture f;
    f.panel->SetTitle(QString::fromUtf8(GetParam().path));
    EXPECT_EQ(f.panel->GetMoveBar()->TitlePath(), QString::fromUtf8(GetParam().title));
}

// Both kinds of slash must end a folder name on every platform: "C:\\Data\\Scan_02.PLY" is cut
// after its last backslash and lowered to "scan_02.ply". A bare name is only lowered, and an empty
// path gives an empty title.
INSTANTIATE_TEST_SUITE_P(Paths, MainPanelTitleTest,
                         ::testing::Values(TitleCase{"C:/Data/Scan_01.OBJ", "scan_01.obj"},
                                           TitleCase{"C:\\Data\\Scan_02.PLY", "scan_02.ply"},
                                           TitleCase{"/home/u/Mesh.stl", "mesh.stl"}, TitleCase{"Bare.OBJ", "bare.obj"},
                                           TitleCase{"", ""}));

TEST(MainPanelTest, AnApplicationMenuGoesIntoTheContainerAndLimitsTheTitle)
{
    PanelFixture f;
    auto* menu =
        new Kvl::UiBase::MenuBuilder(QStringLiteral("app"), &f.window, &f.window, Qt::ToolButtonTextOnly, false);
    menu->AddMenuBarItem(QStringLiteral("File"));
    menu->setGeometry(0, 0, 120, 30);
    f.panel->Menu(menu);
    EXPECT_EQ(f.panel->Menu(), menu);
    EXPECT_EQ(menu->parentWidget(), f.panel->Container());
    f.panel->OnResize();
    // right() is the last pixel inside the menu, so a menu covering x 0 to 119 lets the title
    // begin at 124.
    EXPECT_EQ(f.panel->GetMoveBar()->MaximumTitleBounds().left(), menu->geometry().right() + 5);
    EXPECT_FALSE(f.panel->GetMoveBar()->NonHitArea(menu).isNull());
    EXPECT_TRUE(f.panel->AreWidgetsVisible(eShowControlApplicationMenu));

    // The menu is the program's: once it is gone the panel forgets it.
    delete menu;
    EXPECT_EQ(f.panel->Menu(), nullptr);
    f.panel->OnResize();
    f.panel->RaiseMe();
    f.panel->SetEnabled(false, eShowControlApplicationMenu | eShowControlWorkspaceButtons);
}

TEST(MainPanelTest, NullMenuOnlyHidesThePreviousOne)
{
    PanelFixture f;
    auto* menu =
        new Kvl::UiBase::MenuBuilder(QStringLiteral("app"), &f.window, &f.window, Qt::ToolButtonTextOnly, false);
    f.panel->Menu(menu);
    EXPECT_TRUE(menu->isVisible());
    f.panel->Menu(nullptr);
    // Reading the menu here relies on the panel hiding it without deleting it.
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(f.panel->Menu(), nullptr);
}

TEST(MainPanelTest, MoveBarRequestsAreForwarded)
{
    PanelFixture f;
    MoveBar* bar = f.panel->GetMoveBar();
    f.panel->UnpinMoveBar();
    EXPECT_FALSE(bar->IsPinned());
    f.panel->PinMoveBar();
    EXPECT_TRUE(bar->IsPinned());
    // The bar is pinned again by now and a pinned bar ignores requests to hide, so this pair
    // checks just that the calls go through.
    f.panel->HideMoveBar();
    f.panel->ShowMoveBar();
}

TEST(MainPanelTest, APanelOutlivingItsWindowStaysSafe)
{
    auto window = std::make_unique<CountingMainWindow>();
    // Without a parent the panel is not deleted along with the window, which is what lets it
    // outlive the window here.
    auto panel = std::make_unique<MainPanel>(window.get(), nullptr);
    window.reset();
    // The bar went with the window, so each call below has to cope with controls that no longer
    // exist.
    EXPECT_EQ(panel->GetMoveBar(), nullptr);
    panel->OnResize();
    panel->SetWidgetsVisible(true, eShowControlMoveBar);
    EXPECT_FALSE(panel->AreWidgetsVisible(eShowControlMoveBar));
    panel->SetEnabled(false, eShowControlMoveBar | eShowControlSystemButtons);
    panel->SetTitle(QStringLiteral("x.obj"));
    panel->SetSignIn(QStringLiteral("ada"));
    panel->RaiseMe();
}

} // namespace
} // namespace Kvl::UiToolkit
