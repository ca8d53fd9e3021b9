/*
 * Checks a manager that links buttons to menus and works in two modes. In click mode Start hands
 * the menus to the Qt buttons; in hover mode the manager watches events itself, opens menus on
 * enter and hides them through a delay timer. MenuBarScene builds the window, the menus and the
 * links but leaves the manager stopped, so a test can change things before it calls Start. Events
 * are sent synchronously, so most results can be read on the next line. WatchingMenuManager
 * records which objects reach the filter, which tells an object that is not watched from one whose
 * events are ignored.
 */
#include <ui_base/toolbar/QVMenuManager.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QEnterEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using Kvl::UiBase::QVMenuManager;

namespace {

// Records every object whose events reach the manager's filter.
class WatchingMenuManager : public QVMenuManager {
public:
    using QVMenuManager::QVMenuManager;
    // The pointers serve as identities only, and tests clear the set to start a new observation.
    QSet<QObject*> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Recorded before the base class runs, so an object counts as watched whatever the manager
        // then does with the event.
        seen.insert(watched);
        return QVMenuManager::eventFilter(watched, event);
    }
};

// Delivers the event at once and without moving the real pointer. Only the global position is
// mapped; the local one is simply a point just inside the widget.
void SendEnter(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(widget, &enter);
}

void SendLeave(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

void SendMouseMove(QWidget* widget, const QPoint& globalPos)
{
    // Moves the real cursor as well, so that code asking QCursor for the position and code reading
    // the event are given the same point.
    QCursor::setPos(globalPos);
    QMouseEvent move(QEvent::MouseMove, widget->mapFromGlobal(globalPos), globalPos, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

QPoint GlobalCenter(const QWidget* widget)
{
    return widget->mapToGlobal(widget->rect().center());
}

// A main window with a row of three tool buttons: two open menus (the first
// with a sub-menu), the third opens none.
struct MenuBarScene {
    // Links the menus in both modes but does not call Start. The window is shown at the end, which
    // gives the widgets real global positions and lets later hide calls produce hide events.
    explicit MenuBarScene(bool hoverMode, int menuOffset = 0)
    {
        window.setGeometry(100, 100, 600, 400);
        // Qt hands button-less mouse moves only to widgets that track the mouse.
        window.setMouseTracking(true);
        auto* central = new QWidget(&window);
        window.setCentralWidget(central);
        bar = new QWidget(central);
        bar->setGeometry(10, 10, 400, 40);
        fileButton = MakeButton("File", 0);
        helpButton = MakeButton("Help", 1);
        plainButton = MakeButton("Dashboard", 2);

        // The button owns its menu, so both go away with the window.
        fileMenu = new QMenu(fileButton);
        openAction = fileMenu->addAction("Open");
        // Gives the File menu a second level, for the tests on watching and enabling whole menu
        // trees.
        recentMenu = fileMenu->addMenu("Recent");
        recentMenu->addAction("scan.pelx");
        helpMenu = new QMenu(helpButton);
        aboutAction = helpMenu->addAction("About");

        // The window comes first and the last argument is null, so the unique pointer is the
        // manager's sole owner.
        manager = std::make_unique<WatchingMenuManager>(&window, menuOffset, hoverMode, nullptr);
        manager->AddButtonMenuLinkage(fileButton, fileMenu);
        manager->AddButtonMenuLinkage(helpButton, helpMenu);
        // A link without a menu is still a link: FindButton finds this button, although GetMenu
        // answers nullptr for it.
        manager->AddButtonMenuLinkage(plainButton, nullptr);
        window.show();
    }

    QToolButton* MakeButton(const QString& text, int index)
    {
        auto* button = new QToolButton(bar);
        button->setText(text);
        // The buttons start at x 5, 65 and 125 and are 50 wide, which leaves a gap of 10 between
        // neighbours, so the centre of one is clearly not over another.
        button->setGeometry(5 + index * 60, 3, 50, 30);
        return button;
    }

    // Finds the timer by type among the manager's children. In click mode there is none, and
    // TimerRunning then answers false.
    QTimer* HideTimer() const { return manager->findChild<QTimer*>(); }
    bool TimerRunning() const { return HideTimer() && HideTimer()->isActive(); }

    QMainWindow window;
    QWidget* bar = nullptr;
    QToolButton* fileButton = nullptr;
    QToolButton* helpButton = nullptr;
    QToolButton* plainButton = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QAction* openAction = nullptr;
    QAction* aboutAction = nullptr;
    // Declared last and so destroyed first, while the window and the linked buttons still exist.
    std::unique_ptr<WatchingMenuManager> manager;
};

} // namespace

// ---- Linking --------------------------------------------------------------

TEST(QVMenuManagerTest, StylePropertyNames)
{
    // Buttons carry their style sheets in dynamic properties with these names. The style tests
    // spell the names out, so the text itself must stay the same.
    EXPECT_EQ(QVMenuManager::BUTTON_ORIGINAL_STYLE, "OriginalStyle");
    EXPECT_EQ(QVMenuManager::BUTTON_ALTERNATE_STYLE, "AlternateStyle");
}

TEST(QVMenuManagerTest, LinkingAgainReplacesTheMenuAndNullButtonsAreIgnored)
{
    MenuBarScene scene(false);
    QMenu replacement;
    scene.manager->AddButtonMenuLinkage(nullptr, &replacement);
    EXPECT_EQ(scene.manager->GetMenu(nullptr), nullptr);

    EXPECT_EQ(scene.manager->GetMenu(scene.fileButton), scene.fileMenu);
    scene.manager->AddButtonMenuLinkage(scene.fileButton, &replacement);
    EXPECT_EQ(scene.manager->GetMenu(scene.fileButton), &replacement);
    // GetMenu answers nullptr both for a button linked without a menu and, as below, for one that
    // was not linked at all.
    EXPECT_EQ(scene.manager->GetMenu(scene.plainButton), nullptr);

    QToolButton unlinked;
    EXPECT_EQ(scene.manager->GetMenu(&unlinked), nullptr);
}

TEST(QVMenuManagerTest, FindButtonAnswersTheFirstOfEqualTextsInLinkOrder)
{
    MenuBarScene scene(false);
    // The text changes after linking and the lookup still finds it, so FindButton reads the
    // current text. Which of the two buttons comes first depends on their addresses; std::less
    // orders even unrelated pointers consistently.
    scene.helpButton->setText("File");
    // The link table is ordered by the buttons' addresses.
    QAbstractButton* first =
        std::min<QAbstractButton*>(scene.fileButton, scene.helpButton, std::less<QAbstractButton*>());
    EXPECT_EQ(scene.manager->FindButton("File"), first);
    EXPECT_EQ(scene.manager->FindButton("Dashboard"), scene.plainButton);
    EXPECT_EQ(scene.manager->FindButton("Quit"), nullptr);
}

TEST(QVMenuManagerTest, DestroyedButtonDropsOutOfTheLinks)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    // Deleted while the manager is started, so the link must disappear without a call to the
    // manager.
    delete scene.plainButton;
    EXPECT_EQ(scene.manager->FindButton("Dashboard"), nullptr);
    // Relinking walks the table; it must not reach the deleted button.
    scene.manager->Stop();
    scene.manager->Start();
    EXPECT_TRUE(scene.manager->IsStarted());
}

// ---- Click mode -----------------------------------------------------------

TEST(QVMenuManagerClickTest, StartGivesButtonsTheirMenusAndStopTakesThemAway)
{
    MenuBarScene scene(false);
    // These widgets are declared after the scene and so destroyed before it. A widget on the stack
    // must go before its parent, which would otherwise try to delete it.
    QPushButton pushButton("Account", scene.bar);
    QMenu accountMenu;
    // QCheckBox has no menu to set. It is linked so that Start and Stop have to get past such a
    // button; no expectation reads it.
    QCheckBox checkBox("Other", scene.bar);
    QMenu otherMenu;
    scene.manager->AddButtonMenuLinkage(&pushButton, &accountMenu);
    scene.manager->AddButtonMenuLinkage(&checkBox, &otherMenu);

    EXPECT_FALSE(scene.manager->IsStarted());
    // Linking alone changes nothing on the button; the menu arrives with Start.
    EXPECT_EQ(scene.fileButton->menu(), nullptr);

    scene.manager->Start();
    EXPECT_TRUE(scene.manager->IsStarted());
    EXPECT_EQ(scene.fileButton->menu(), scene.fileMenu);
    // InstantPopup opens the menu on the press. The default mode of a tool button would wait for a
    // long press.
    EXPECT_EQ(scene.fileButton->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(scene.helpButton->menu(), scene.helpMenu);
    EXPECT_EQ(scene.plainButton->menu(), nullptr);
    EXPECT_EQ(pushButton.menu(), &accountMenu);

    scene.manager->Stop();
    EXPECT_FALSE(scene.manager->IsStarted());
    EXPECT_EQ(scene.fileButton->menu(), nullptr);
    EXPECT_EQ(scene.helpButton->menu(), nullptr);
    EXPECT_EQ(pushButton.menu(), nullptr);
}

TEST(QVMenuManagerClickTest, LinkWhileStartedIsInForceAtOnce)
{
    MenuBarScene scene(false);
    scene.manager->Start();
    QMenu dashboardMenu;
    // Linked after Start and without a restart by the caller. The older links must survive this,
    // as the last check shows.
    scene.manager->AddButtonMenuLinkage(scene.plainButton, &dashboardMenu);
    EXPECT_TRUE(scene.manager->IsStarted());
    EXPECT_EQ(scene.plainButton->menu(), &dashboardMenu);
    EXPECT_EQ(scene.fileButton->menu(), scene.fileMenu);
}

TEST(QVMenuManagerClickTest, MakesNoTimerAndWatchesNoEvents)
{
    MenuBarScene scene(false);
    scene.manager->Start();
    EXPECT_EQ(scene.HideTimer(), nullptr);
    EXPECT_FALSE(scene.fileMenu->windowFlags().testFlag(Qt::FramelessWindowHint));

    // Sends the kinds of event that hover mode reacts to. The empty set below means that no filter
    // is installed, not merely that the manager ignores them.
    SendEnter(scene.fileButton);
    SendMouseMove(&scene.window, GlobalCenter(scene.fileButton));
    SendLeave(scene.fileButton);
    EXPECT_TRUE(scene.manager->seen.isEmpty());
    EXPECT_FALSE(scene.fileMenu->isVisible());
}

// A fired action closes its menu in both modes. Only hover mode disables it
// (its next show enables it again); a click-mode menu must still work when
// its button opens it next time.
struct TriggerCase {
    bool hoverMode;
    bool enabledAfterTrigger;
};

class QVMenuManagerTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(QVMenuManagerTriggerTest, FiredActionClosesItsMenu)
{
    MenuBarScene scene(GetParam().hoverMode);
    scene.manager->Start();
    scene.fileMenu->show();
    ASSERT_TRUE(scene.fileMenu->isVisible());

    // A trigger from code does not close an open QMenu by itself, so the hiding checked below is
    // the manager's work.
    scene.openAction->trigger();

    EXPECT_FALSE(scene.fileMenu->isVisible());
    EXPECT_EQ(scene.fileMenu->isEnabled(), GetParam().enabledAfterTrigger);
    // The menu of the other button must not be touched by an action that is not its own.
    EXPECT_TRUE(scene.helpMenu->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, QVMenuManagerTriggerTest,
                         ::testing::Values(TriggerCase{false, true}, TriggerCase{true, false}));

// ---- Hover mode -----------------------------------------------------------

TEST(QVMenuManagerHoverTest, MenusBecomeFramelessWindowsAndTheTimerWaits200Ms)
{
    MenuBarScene scene(true);
    // Checked before Start, so the window flags are already changed when the menu is linked.
    EXPECT_TRUE(scene.fileMenu->windowFlags().testFlag(Qt::Window));
    EXPECT_TRUE(scene.fileMenu->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt::Popup contains the Qt::Window bit too, so the flag test above would also pass for an
    // ordinary menu. Comparing the type rules that out. A popup grabs the mouse, which would keep
    // the other buttons from noticing the pointer.
    EXPECT_EQ(scene.fileMenu->windowType(), Qt::Window);
    ASSERT_NE(scene.HideTimer(), nullptr);
    EXPECT_EQ(scene.HideTimer()->interval(), 200);
    EXPECT_TRUE(scene.HideTimer()->isSingleShot());
    EXPECT_FALSE(scene.TimerRunning());
    scene.manager->Start();
    // Hover mode leaves the buttons without Qt menus of their own.
    EXPECT_EQ(scene.fileButton->menu(), nullptr);
}

class QVMenuManagerPlacementTest : public ::testing::TestWithParam<int> {};

TEST_P(QVMenuManagerPlacementTest, EnterShowsOnlyThatMenuUnderTheButton)
{
    const int offset = GetParam();
    MenuBarScene scene(true, offset);
    scene.manager->Start();
    // Opens the other menu first, so that entering the File button has something to close.
    SendEnter(scene.helpButton);
    ASSERT_TRUE(scene.helpMenu->isVisible());

    SendEnter(scene.fileButton);

    EXPECT_TRUE(scene.fileMenu->isVisible());
    EXPECT_TRUE(scene.fileMenu->isEnabled());
    const QRect button = scene.fileButton->geometry();
    // The File button is at y 3 with height 30, so its bottom is 3 + 30 - 1 = 32. An offset of 4
    // puts the menu at y 36 in the bar, and an offset of 0 at y 32, both at x 5.
    const QPoint expected = scene.bar->mapToGlobal(QPoint(button.x(), button.bottom() + offset));
    EXPECT_EQ(scene.fileMenu->pos(), expected);
    EXPECT_FALSE(scene.helpMenu->isVisible());
    EXPECT_FALSE(scene.helpMenu->isEnabled());
    EXPECT_FALSE(scene.TimerRunning());
}

INSTANTIATE_TEST_SUITE_P(MenuOffsets, QVMenuManagerPlacementTest, ::testing::Values(0, 4));

TEST(QVMenuManagerHoverTest, LeavingHidesTheMenuAfterTheDelayUnlessTheMenuIsEntered)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    SendEnter(scene.fileButton);

    SendLeave(scene.fileButton);
    EXPECT_TRUE(scene.TimerRunning());
    // The pointer needs time to travel from the button to the menu. Reaching the menu within the
    // delay must cancel the hiding.
    SendEnter(scene.fileMenu);
    EXPECT_FALSE(scene.TimerRunning());
    EXPECT_TRUE(scene.fileMenu->isVisible());

    SendLeave(scene.fileMenu);
    ASSERT_TRUE(scene.TimerRunning());
    // A QTimer fires from the event loop, which does not run between the leave event and the wait,
    // so the spy cannot come too late.
    QSignalSpy timeout(scene.HideTimer(), &QTimer::timeout);
    // The 5000 is an upper limit for slow machines. The wait returns as soon as the 200 ms timer
    // fires.
    ASSERT_TRUE(timeout.wait(5000));
    EXPECT_FALSE(scene.fileMenu->isVisible());
    EXPECT_FALSE(scene.helpMenu->isVisible());
}

TEST(QVMenuManagerHoverTest, EnteringAButtonWithoutMenuStartsTheTimer)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    SendEnter(scene.fileButton);
    // No new menu replaces the open one here, so the File menu gets the same delayed hiding as
    // when the pointer leaves its button.
    SendEnter(scene.plainButton);
    EXPECT_TRUE(scene.TimerRunning());
    // The open menu stays until the timer fires.
    EXPECT_TRUE(scene.fileMenu->isVisible());
}

// The position is a function because the table is built before any scene exists; it is worked out
// once the widgets are in place.
struct PointerCase {
    const char* where;
    std::function<QPoint(MenuBarScene&)> point;
    bool timerRunning;
};

class QVMenuManagerPointerTest : public ::testing::TestWithParam<PointerCase> {};

TEST_P(QVMenuManagerPointerTest, MouseMoveOverTheMainWindowStartsOrStopsTheTimer)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    SendEnter(scene.fileButton);
    // Applies to all cases but matters for "disabled button": Help has a menu, yet while disabled
    // it must count like empty space.
    scene.helpButton->setEnabled(false);
    // Start from the opposite state so that the move must change it.
    if (GetParam().timerRunning)
        scene.HideTimer()->stop();
    else
        scene.HideTimer()->start();

    // The event goes to the window whatever lies under the point, so the outcome depends on the
    // position and not on the receiver.
    SendMouseMove(&scene.window, GetParam().point(scene));

    EXPECT_EQ(scene.TimerRunning(), GetParam().timerRunning) << GetParam().where;
}

// The bar covers x 10 to 409 and y 10 to 49 of the central widget, so the point 550, 350 is inside
// the window but far from the buttons.
INSTANTIATE_TEST_SUITE_P(
    Places, QVMenuManagerPointerTest,
    ::testing::Values(
        PointerCase{"outside", [](MenuBarScene& s) { return s.window.mapToGlobal(QPoint(550, 350)); }, true},
        PointerCase{"button with menu", [](MenuBarScene& s) { return GlobalCenter(s.fileButton); }, false},
        PointerCase{"open menu", [](MenuBarScene& s) { return GlobalCenter(s.fileMenu); }, false},
        PointerCase{"disabled button", [](MenuBarScene& s) { return GlobalCenter(s.helpButton); }, true},
        PointerCase{"button without menu", [](MenuBarScene& s) { return GlobalCenter(s.plainButton); }, true}));

TEST(QVMenuManagerHoverTest, MouseMoveOverTheOpenSubMenuKeepsTheMenusOpen)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    SendEnter(scene.fileButton);
    // Places the sub-menu away from the button row, so that no linked button can be the reason for
    // the timer to stop.
    scene.recentMenu->setGeometry(QRect(scene.window.mapToGlobal(QPoint(450, 200)), QSize(80, 40)));
    scene.HideTimer()->start();

    // Sent to the sub-menu and not to the main window, so this passes only if the menu's whole
    // tree is watched.
    SendMouseMove(scene.recentMenu, GlobalCenter(scene.recentMenu));

    EXPECT_FALSE(scene.TimerRunning());
}

// A null QString and an empty one differ here: null expects the initial sheet, while an empty
// string would expect an empty sheet.
struct StyleCase {
    QString original;
    QString alternate;
    QString whileOpen;
    QString afterClose;
};

class QVMenuManagerStyleTest : public ::testing::TestWithParam<StyleCase> {};

// With both properties set, the sheet goes from white while open to black after closing. With
// neither, the initial gray stays throughout. With the alternate alone, there is nothing to switch
// back to, so white remains after closing.
TEST_P(QVMenuManagerStyleTest, ButtonWearsItsAlternateStyleWhileItsMenuIsOpen)
{
    const StyleCase& param = GetParam();
    const QString initial = "QToolButton { color: gray; }";
    MenuBarScene scene(true);
    scene.fileButton->setStyleSheet(initial);
    scene.fileButton->setProperty("OriginalStyle", param.original);
    scene.fileButton->setProperty("AlternateStyle", param.alternate);
    scene.manager->Start();

    SendEnter(scene.fileButton);
    EXPECT_EQ(scene.fileButton->styleSheet(), param.whileOpen.isNull() ? initial : param.whileOpen);
    // Hides the menu directly, so the change of style must follow from the hiding itself and not
    // from the timer.
    scene.fileMenu->hide();
    EXPECT_EQ(scene.fileButton->styleSheet(), param.afterClose.isNull() ? initial : param.afterClose);
}

// A null expectation means the style sheet the button had before.
INSTANTIATE_TEST_SUITE_P(Properties, QVMenuManagerStyleTest,
                         ::testing::Values(StyleCase{"QToolButton { color: black; }", "QToolButton { color: white; }",
                                                     "QToolButton { color: white; }", "QToolButton { color: black; }"},
                                           StyleCase{"", "", QString(), QString()},
                                           StyleCase{"", "QToolButton { color: white; }",
                                                     "QToolButton { color: white; }",
                                                     "QToolButton { color: white; }"}));

TEST(QVMenuManagerHoverTest, SubMenuShowEnablesItWithoutTouchingAnyButton)
{
    MenuBarScene scene(true);
    scene.fileButton->setProperty("AlternateStyle", "QToolButton { color: white; }");
    scene.manager->Start();
    // Disabled by hand, so that showing it must make the difference.
    scene.recentMenu->setEnabled(false);

    scene.recentMenu->show();

    EXPECT_TRUE(scene.recentMenu->isEnabled());
    // The sub-menu is linked to no button, so the alternate style must not reach the button of the
    // menu above it. The scene sets no style sheet, hence the empty one.
    EXPECT_TRUE(scene.fileButton->styleSheet().isEmpty());
}

TEST(QVMenuManagerHoverTest, MenuDisabledByAnActionIsEnabledWhenNextShown)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    SendEnter(scene.fileButton);
    scene.openAction->trigger();
    ASSERT_FALSE(scene.fileMenu->isEnabled());

    // The trigger has hidden and disabled the menu, so this second enter must open it again and
    // undo the disabling.
    SendEnter(scene.fileButton);

    EXPECT_TRUE(scene.fileMenu->isVisible());
    EXPECT_TRUE(scene.fileMenu->isEnabled());
}

TEST(QVMenuManagerHoverTest, HidingALinkedButtonDisablesItsMenu)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    // A hide event is sent only for a widget that was visible, which holds because the scene has
    // shown its window.
    scene.helpButton->hide();
    EXPECT_FALSE(scene.helpMenu->isEnabled());
    EXPECT_TRUE(scene.fileMenu->isEnabled());
}

TEST(QVMenuManagerHoverTest, AfterStopButtonsAndMenuTreesAreNoLongerWatched)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    // Covers a button with a menu, its menu, the nested sub-menu and a button linked without a
    // menu.
    const QList<QWidget*> linked = {scene.fileButton, scene.fileMenu, scene.recentMenu,
                                    scene.helpButton, scene.helpMenu, scene.plainButton};
    // First shows that all of these are watched while the manager is started; otherwise the empty
    // set after Stop would prove nothing.
    for (QWidget* widget : linked)
        SendLeave(widget);
    for (QWidget* widget : linked)
        EXPECT_TRUE(scene.manager->seen.contains(widget)) << widget->metaObject()->className();

    scene.manager->Stop();
    // The leave events above can have started the timer. It is stopped by hand, so the last check
    // speaks only about the enter events that follow.
    scene.HideTimer()->stop();
    // Cleared after Stop, so that events recorded up to that point do not count.
    scene.manager->seen.clear();
    for (QWidget* widget : linked)
        SendEnter(widget);

    EXPECT_TRUE(scene.manager->seen.isEmpty());
    EXPECT_FALSE(scene.fileMenu->isVisible());
    EXPECT_FALSE(scene.TimerRunning());
}

TEST(QVMenuManagerHoverTest, ReplacedMenuIsNoLongerWatched)
{
    MenuBarScene scene(true);
    scene.manager->Start();
    QMenu replacement;
    scene.manager->AddButtonMenuLinkage(scene.fileButton, &replacement);
    // Relinking may itself cause events, so the record starts afresh after it. The old menu and
    // its sub-menu must both be silent from here on.
    scene.manager->seen.clear();

    SendLeave(scene.fileMenu);
    SendLeave(scene.recentMenu);
    EXPECT_TRUE(scene.manager->seen.isEmpty());

    // The other half of the exchange: the new menu is watched without a restart and has received
    // the hover-mode window flags.
    SendLeave(&replacement);
    EXPECT_TRUE(scene.manager->seen.contains(&replacement));
    EXPECT_TRUE(replacement.windowFlags().testFlag(Qt::FramelessWindowHint));
}
