/*
 * Checks how a live toolbar behaves inside an 800 by 600 host: where it docks, how it slides in
 * and out, which buttons it unchecks, and which nested menus it opens, keeps or closes. Most cases
 * share one fixture that shows the host and leaves the toolbar for the test to fill. Nested menus
 * come from a tree of command groups, so a test builds the tree, opens the outer menu before the
 * inner one, and then triggers the event it is about. Timers and animations are driven by hand
 * instead of being waited for.
 */
#include "ToolBarTestSupport.h"

#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/toolbar/ToolBar.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

namespace Kvl::UiBase::Testing {
namespace {

struct PlaceCase {
    Qt::ToolBarArea area;
    bool centred;
    QPoint offset;
    QSize size;
    QPoint expected;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << "area " << int(c.area) << (c.centred ? " centred" : "") << " offset (" << c.offset.x() << ", "
        << c.offset.y() << ")";
}

class AutoPositionTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(AutoPositionTest, ToolbarKeepsToItsEdge)
{
    const PlaceCase& c = GetParam();
    QWidget host;
    host.resize(800, 600);
    ToolBar bar(&host, c.area);
    bar.resize(c.size);
    // Auto positioning is switched on first, so the two setters that follow place the toolbar
    // themselves and no resize of the host is needed.
    bar.SetEnableAutoPosition(true);
    bar.SetCentered(c.centred);
    bar.SetOffset(c.offset);

    EXPECT_EQ(bar.pos(), c.expected);
}

// The offset counts inwards from the docked edge, and centring splits the free space along that
// edge. Bottom: 600 - 40 - 5 = 555. Right: 800 - 50 - 10 = 740. Left, centred: (600 - 300) / 2 =
// 150. Top, centred with an odd width: (800 - 401) / 2 = 199.5, where 199 is expected, so the half
// pixel is dropped.
INSTANTIATE_TEST_SUITE_P(
    Areas, AutoPositionTest,
    ::testing::Values(PlaceCase{Qt::LeftToolBarArea, true, QPoint(100, 0), QSize(50, 300), QPoint(100, 150)},
                      PlaceCase{Qt::BottomToolBarArea, false, QPoint(0, 5), QSize(400, 40), QPoint(0, 555)},
                      PlaceCase{Qt::RightToolBarArea, false, QPoint(10, 20), QSize(50, 300), QPoint(740, 20)},
                      PlaceCase{Qt::TopToolBarArea, true, QPoint(0, 7), QSize(401, 40), QPoint(199, 7)}));

class ToolBarBehaviourTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(800, 600);
        // A child widget counts as visible only while its ancestors are shown, so the isVisible()
        // checks depend on this call.
        host.show();
        bar = new ToolBar(&host, Qt::BottomToolBarArea);
    }

    // Puts a button of rank 0 in panel "g". The action belongs to the host, so it lives as long as
    // the fixture's widgets do.
    ToolButton* Add(ToolBar& toolbar, const QString& text, bool checkable = false)
    {
        auto* action = new QAction(text, &host);
        action->setCheckable(checkable);
        return toolbar.AddAction(action, QStringLiteral("g"), 0, true, true);
    }

    // Returns the last animation found under the toolbar, or nullptr if there is none. An earlier
    // animation may still be among the children, so call this right after starting the one that is
    // wanted.
    QPropertyAnimation* RunningAnimation()
    {
        const QList<QPropertyAnimation*> all = bar->findChildren<QPropertyAnimation*>();
        return all.isEmpty() ? nullptr : all.last();
    }

    // A top-level group with a plain command and a nested group of two.
    void BuildNestedGroups()
    {
        top = MakeGroup(QStringLiteral("top"));
        top->setToolbar(bar);
        top->addCommand(new TestCommand(QStringLiteral("plain")), 1);
        // addCommand() returns a base pointer to the command it was given, so the cast is valid
        // only because a group was passed in.
        sub = static_cast<CommandGroup*>(top->addCommand(MakeGroup(QStringLiteral("sub")), 2));
        sub->addCommand(new TestCommand(QStringLiteral("x")), 1);
        deeper = static_cast<CommandGroup*>(sub->addCommand(MakeGroup(QStringLiteral("deep")), 2));
        deeper->addCommand(new TestCommand(QStringLiteral("z")), 1);
        // Buttons and sub-toolbars are created from the tree as it stands here, which is why the
        // commands are added first.
        bar->AddCommandGroup(top.get());
        bar->show();
        Settle();
    }

    // Yields nullptr if the group has no button yet or has one of another type, so tests that
    // depend on the type assert it first.
    ToolButtonWithButtonMenu* GroupButton(CommandGroup* group)
    {
        return qobject_cast<ToolButtonWithButtonMenu*>(group->toolButton());
    }

    // The commands outlive the widgets: buttons read their actions while they go.
    std::shared_ptr<CommandGroup> top;
    // Non-owning pointers into the tree under top, null until BuildNestedGroups() or the test
    // itself sets them.
    CommandGroup* sub = nullptr;
    CommandGroup* deeper = nullptr;
    QWidget host;
    ToolBar* bar = nullptr;
};

TEST_F(ToolBarBehaviourTest, WithoutAutoPositionSettersDoNotMove)
{
    // No docked place for a bottom toolbar has these coordinates, so a setter that moved the
    // toolbar would be noticed.
    bar->move(3, 4);
    bar->SetCentered(false);
    bar->SetOffset(QPoint(50, 50));
    EXPECT_EQ(bar->pos(), QPoint(3, 4));
}

TEST_F(ToolBarBehaviourTest, ResizingTheParentPlacesTheToolbarAtOnceAndArmsTheMenuTimer)
{
    Add(*bar, QStringLiteral("a"));
    bar->SetEnableAutoPosition(true);
    bar->SetCentered(false);
    bar->SetOffset(QPoint(0, 5));
    bar->show();
    Settle();
    // Timers started by the set-up are stopped, so an active one found after the resize must have
    // been started by the resize.
    for (QTimer* timer : bar->findChildren<QTimer*>())
        timer->stop();

    host.resize(700, 500);

    // There is no Settle() between the resize and this check: the toolbar has to move
    // synchronously, while its open menus are left to the 100 ms timer.
    EXPECT_EQ(bar->y(), 500 - bar->height() - 5);
    const QList<QTimer*> timers = bar->findChildren<QTimer*>();
    EXPECT_TRUE(
        std::any_of(timers.begin(), timers.end(), [](QTimer* t) { return t->isActive() && t->interval() == 100; }));
}

TEST_F(ToolBarBehaviourTest, ShowAnimatedSlidesInAndUnlocksAfterAnnouncingTheEnd)
{
    ToolButton* button = Add(*bar, QStringLiteral("a"));
    bar->SetOffset(QPoint(0, 5));
    bar->hide();
    bar->SetLocked(true);
    // Holds the button's lock state at the moment of each signal. The single true expected below
    // means one signal, sent before the buttons are unlocked.
    std::vector<bool> lockedAtSignal;
    QObject::connect(bar, &ToolBar::ShowAnimationFinished, [&] { lockedAtSignal.push_back(button->IsLocked()); });

    bar->ShowAnimated();

    QPropertyAnimation* animation = RunningAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(animation->duration(), 300);
    // 600 is the host's height, so the slide starts with the toolbar just below the visible area
    // and ends 5 pixels above the bottom edge.
    EXPECT_EQ(animation->startValue().toPoint().y(), 600);
    EXPECT_EQ(animation->endValue().toPoint().y(), 600 - bar->height() - 5);
    EXPECT_EQ(bar->y(), 600);

    // Jumping to the full duration finishes the animation inside this call, so its end handlers
    // have run before the next check.
    animation->setCurrentTime(animation->duration());

    EXPECT_EQ(bar->y(), 600 - bar->height() - 5);
    EXPECT_EQ(lockedAtSignal, std::vector<bool>{true});
    EXPECT_FALSE(button->IsLocked());
    EXPECT_TRUE(bar->InShowMode());
}

TEST_F(ToolBarBehaviourTest, HideAnimatedLocksTheButtonsAndHidesAtTheEnd)
{
    ToolButton* button = Add(*bar, QStringLiteral("a"));
    bar->show();
    Settle();
    QSignalSpy clicked(bar, &ToolBar::ToolButtonClicked);

    bar->HideAnimated();
    // The lock is in force from the start of the slide, when the buttons are still on screen and
    // can still be hit.
    EXPECT_TRUE(button->IsLocked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);

    QPropertyAnimation* animation = RunningAnimation();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->endValue().toPoint().y(), 600);
    animation->setCurrentTime(animation->duration());

    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(bar->InShowMode());
}

TEST_F(ToolBarBehaviourTest, ClickOnANonMemberUnchecksEveryExclusiveGroup)
{
    ToolButton* a = Add(*bar, QStringLiteral("a"), true);
    ToolButton* b = Add(*bar, QStringLiteral("b"), true);
    ToolButton* c = Add(*bar, QStringLiteral("c"), true);
    ToolButton* outsider = Add(*bar, QStringLiteral("o"));
    bar->AddExclusiveGroupButton(QStringLiteral("one"), a);
    bar->AddExclusiveGroupButton(QStringLiteral("one"), b);
    // b is registered twice on purpose: the repeat must not lead the toolbar to uncheck b as if it
    // were another member.
    bar->AddExclusiveGroupButton(QStringLiteral("one"), b);
    bar->AddExclusiveGroupButton(QStringLiteral("two"), c);
    QSignalSpy clicked(bar, &ToolBar::ToolButtonClicked);

    // Emitting the signal bypasses the button's own click handling, so the check mark on b has to
    // come from a handler of the signal.
    emit b->ToolButtonClicked();
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_FALSE(c->isChecked());

    // Gives both groups a checked button, b in "one" and c in "two", so the click on the outsider
    // has something to clear in each.
    c->setChecked(true);
    emit outsider->ToolButtonClicked();
    EXPECT_FALSE(b->isChecked());
    EXPECT_FALSE(c->isChecked());
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).value<ToolButton*>(), outsider);
}

TEST_F(ToolBarBehaviourTest, PlainButtonClosesTheSubToolbarButAGroupButtonDoesNot)
{
    BuildNestedGroups();
    ToolButtonWithButtonMenu* subButton = GroupButton(sub);
    ASSERT_NE(subButton, nullptr);
    ToolBar* subBar = sub->toolbar();

    subButton->ShowMenu();
    ASSERT_TRUE(subBar->isVisible());
    // The button of the nested group opens a further menu, so closing its toolbar on this click
    // would take away the menu's anchor.
    emit GroupButton(deeper)->ToolButtonClicked();
    EXPECT_TRUE(subBar->isVisible());

    // The false limits the search to the sub-toolbar's own buttons, without descending into
    // "deep".
    emit subBar->FindOneButton(QStringLiteral("x"), false)->ToolButtonClicked();
    EXPECT_FALSE(subBar->isVisible());
}

// A plain hide() remembers the open menu and show() brings it back. HideMe(false) and the animated
// pair both leave it closed.
TEST_F(ToolBarBehaviourTest, ShowingAgainReopensTheMenuThatWasOpenOnlyWhenAskedTo)
{
    BuildNestedGroups();
    ToolButtonWithButtonMenu* subButton = GroupButton(sub);
    ToolBar* subBar = sub->toolbar();

    subButton->ShowMenu();
    ASSERT_TRUE(subBar->isVisible());
    bar->hide();
    EXPECT_FALSE(subBar->isVisible());
    bar->show();
    EXPECT_TRUE(subBar->isVisible());

    bar->HideMe(false);
    bar->show();
    EXPECT_FALSE(subBar->isVisible());

    subButton->ShowMenu();
    ASSERT_TRUE(subBar->isVisible());
    bar->HideAnimated();
    // 300 is the full duration of the slide, so this completes the hiding before the toolbar is
    // shown again.
    RunningAnimation()->setCurrentTime(300);
    ASSERT_FALSE(bar->isVisible());
    bar->ShowAnimated();
    RunningAnimation()->setCurrentTime(300);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(subBar->isVisible());
}

TEST_F(ToolBarBehaviourTest, OpenMenusArePlacedAnewWhenTheResizeTimerFires)
{
    BuildNestedGroups();
    ToolBar* subBar = sub->toolbar();
    GroupButton(sub)->ShowMenu();
    ASSERT_TRUE(subBar->isVisible());
    const QPoint before = subBar->pos();

    bar->move(bar->pos() + QPoint(40, 0));
    // Calls the slot directly in place of waiting for the timer. The base has moved 40 pixels to
    // the right, so a menu placed anew must move by the same 40.
    bar->OnResizeTimerTimeOut();

    EXPECT_TRUE(subBar->isVisible());
    EXPECT_EQ(subBar->pos().x() - before.x(), 40);
}

TEST_F(ToolBarBehaviourTest, DismissLeafMenuClosesOnlyTheDeepestMenuOfTheBase)
{
    BuildNestedGroups();
    ToolBar* subBar = sub->toolbar();
    ToolBar* deepBar = deeper->toolbar();
    GroupButton(sub)->ShowMenu();
    GroupButton(deeper)->ShowMenu();
    ASSERT_TRUE(subBar->isVisible());
    ASSERT_TRUE(deepBar->isVisible());

    // Asked of a sub-toolbar, the call changes nothing; it takes effect on the base, which closes
    // one level per call, starting with the innermost.
    subBar->DismissLeafMenu();
    EXPECT_TRUE(deepBar->isVisible());

    bar->DismissLeafMenu();
    EXPECT_FALSE(deepBar->isVisible());
    EXPECT_TRUE(subBar->isVisible());
}

TEST_F(ToolBarBehaviourTest, ClickOutsideClosesMenusUnlessTheyKeepTheirState)
{
    BuildNestedGroups();
    ToolBar* subBar = sub->toolbar();
    // The flag belongs to the sub-toolbar but is consulted when the base handles the click, so
    // changing it while the menu is open alters the next outcome.
    subBar->SetKeepStateOnClickOutside(true);
    GroupButton(sub)->ShowMenu();

    bar->OnMouseClickedOutside();
    EXPECT_TRUE(subBar->isVisible());

    subBar->SetKeepStateOnClickOutside(false);
    bar->OnMouseClickedOutside();
    EXPECT_FALSE(subBar->isVisible());
}

TEST_F(ToolBarBehaviourTest, DismissLeafMenuClosesAWidgetMenuOfTheBaseItself)
{
    auto* action = new QAction(QStringLiteral("fly"), &host);
    auto* content = new QWidget(&host);
    ToolButtonWithWidgetMenu* button = bar->AddAction(action, content, QStringLiteral("g"), 1, true, true);
    ASSERT_NE(button, nullptr);
    bar->show();
    Settle();
    // The menu hangs directly on a button of the base, so the leaf is found without passing
    // through any sub-toolbar.
    button->ShowMenu();
    ASSERT_TRUE(button->GetMenu()->isVisible());

    bar->DismissLeafMenu();

    EXPECT_FALSE(button->GetMenu()->isVisible());
}

// Records which menus the toolbar asks to dismiss from a sub-toolbar.
class RecordingToolBar : public ToolBar {
public:
    using ToolBar::ToolBar;
    // Only records the request and does not call the base class, so this override itself dismisses
    // nothing.
    void OnDismissWidgetMenu(ToolButtonWithButtonMenu* owner, ToolButtonWithWidgetMenu* leaf) override
    {
        calls.emplace_back(owner, leaf);
    }
    // Pairs of group button and flyout button, in the order of the calls.
    std::vector<std::pair<ToolButtonWithButtonMenu*, ToolButtonWithWidgetMenu*>> calls;
};

TEST_F(ToolBarBehaviourTest, DismissingAFlyoutOfASubToolbarGoesThroughItsGroupButton)
{
    // This test needs the recording subclass, so it builds its own base and leaves the fixture's
    // toolbar empty.
    auto* base = new RecordingToolBar(&host, Qt::LeftToolBarArea);
    top = MakeGroup(QStringLiteral("top"));
    top->setToolbar(base);
    sub = static_cast<CommandGroup*>(top->addCommand(MakeGroup(QStringLiteral("sub")), 1));
    CommandBase* fly = sub->addCommand(new TestFlyoutCommand(QStringLiteral("fly"), new QWidget(&host)), 1);
    base->AddCommandGroup(top.get());
    base->show();
    Settle();
    auto* flyButton = qobject_cast<ToolButtonWithWidgetMenu*>(fly->toolButton());
    ASSERT_NE(flyButton, nullptr);
    GroupButton(sub)->ShowMenu();
    flyButton->ShowMenu();
    ASSERT_TRUE(flyButton->GetMenu()->isVisible());

    base->DismissLeafMenu();

    // The size is asserted before front() is used, since front() on an empty vector is undefined.
    ASSERT_EQ(base->calls.size(), 1U);
    EXPECT_EQ(base->calls.front().first, GroupButton(sub));
    EXPECT_EQ(base->calls.front().second, flyButton);
}

// Records the mouse presses a widget receives.
class PressRecorder : public QObject {
public:
    // Returning false lets the event travel on to the watched widget, so recording does not change
    // the behaviour under test.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            positions.push_back(static_cast<QMouseEvent*>(event)->pos());
        return false;
    }
    std::vector<QPoint> positions;
};

TEST_F(ToolBarBehaviourTest, MouseEventsOverASubToolbarReachTheBaseInItsCoordinates)
{
    BuildNestedGroups();
    ToolBar* subBar = sub->toolbar();
    GroupButton(sub)->ShowMenu();
    PressRecorder recorder;
    bar->installEventFilter(&recorder);

    const QPoint local(2, 2);
    // The press is sent to the sub-toolbar, yet the filter sits on the base, so a recorded press
    // must have been forwarded.
    QTest::mousePress(subBar, Qt::LeftButton, Qt::NoModifier, local);
    Settle();

    ASSERT_EQ(recorder.positions.size(), 1U);
    // The expected point is (2, 2) of the sub-toolbar taken through global coordinates into the
    // base's own system.
    EXPECT_EQ(recorder.positions.front(), bar->mapFromGlobal(subBar->mapToGlobal(local)));
    // Pairs the press, so the test does not end with the button held down.
    QTest::mouseRelease(subBar, Qt::LeftButton, Qt::NoModifier, local);
    Settle();
}

TEST_F(ToolBarBehaviourTest, ToolbarWithoutSubToolbarsForwardsNothing)
{
    Add(*bar, QStringLiteral("a"));
    bar->show();
    Settle();
    PressRecorder recorder;
    bar->installEventFilter(&recorder);

    // The press goes straight to the base. A second record would mean that the toolbar had passed
    // its own event on to itself.
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    Settle();

    EXPECT_EQ(recorder.positions.size(), 1U); // only the direct press
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
}

} // namespace
} // namespace Kvl::UiBase::Testing
