// The collapsible, collapsed and minimisable menus, and the menus' tooltip
// timing and sub-control placement.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/CollapsedRingMenu.h>
#include <ui_toolkit/ringmenu/CollapsibleRingMenu.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuSubControl.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QStateMachine>
#include <QTimer>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Testing::WaitFor;

// Works for the menu classes that offer the calls used here, including IsExpanded where a test
// asks for it. The actions are declared after the menu and are therefore destroyed before it.
template<typename Menu>
struct Built {
    std::unique_ptr<Menu> menu = std::make_unique<Menu>(nullptr);
    std::vector<std::unique_ptr<QAction>> actions;

    explicit Built(int count = 4)
    {
        for (int i = 0; i < count; ++i) {
            actions.push_back(std::make_unique<QAction>(QString::number(i)));
            menu->AddAction(actions.back().get());
        }
        // Set once the items exist, since the duration is passed on to them. 20 ms keeps the
        // animations short, and the fixed waits in the tests are chosen against it.
        menu->SetExpandDuration(20);
        menu->SetVirtualSize(280, 280);
        menu->move(2000, 2000);
        // Keep the pointer away, so nothing hovers or holds the menu open.
        QCursor::setPos(QPoint(0, 0));
    }

    // Needs at least one item; with a count of 0 the test has to add some before calling this.
    RingMenuItem* First() const { return menu->Items().first(); }

    // True when every real item has a running state machine and no animation in progress. It does
    // not tell whether the items are large or small, so tests combine it with IsExpanded. Right
    // after showing it is false, because a QStateMachine starts from the event loop.
    bool Settled() const
    {
        for (const RingMenuItem* item : menu->AllItems()) {
            // The centre disc is passed over, so its state cannot hold up the wait.
            if (item->IsDummy())
                continue;
            if (item->Animated() || !item->StatusStateMachine() || !item->StatusStateMachine()->isRunning())
                return false;
        }
        return true;
    }

    // Sends just the release, without a press before it, at (139, 139), the integer centre of the
    // 280 square. sendEvent delivers at once, so the handler has run when this returns.
    void Release(Qt::MouseButton button)
    {
        const QPoint local(139, 139);
        QMouseEvent event(QEvent::MouseButtonRelease, local, menu->mapToGlobal(local), button, Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(menu.get(), &event);
    }
};

// Returning false refuses the expansion that a trigger asks for.
struct Veto : RingMenu::IRingMenuCallbackHandler {
    bool Invoke(RingMenu*) override { return false; }
};

TEST(CollapsibleRingMenuTest, ANewMenuHasItsDefaults)
{
    CollapsibleRingMenu menu(nullptr);
    EXPECT_EQ(menu.DelayCollapseInterval(), 1200);
    EXPECT_FALSE(menu.IsDelayExpandEnabled());
    EXPECT_EQ(menu.GetTriggerModes(), CollapsibleRingMenu::TriggerModes(CollapsibleRingMenu::EnterTrigger));
    EXPECT_TRUE(menu.FakeCollapsedImage());
    EXPECT_TRUE(menu.ShowDummyInnerCircleWhenCollapsed());
    EXPECT_TRUE(menu.DummyInnerCircle());
    // Unlike a plain RingMenu, this one is a base menu from the start and has its centre disc
    // switched on.
    EXPECT_TRUE(menu.IsBaseMenu());
}

TEST(CollapsibleRingMenuTest, ShowsCollapsedAndExpandsOnAClickOfItsTriggerButton)
{
    Built<CollapsibleRingMenu> built;
    EXPECT_DOUBLE_EQ(built.First()->MinInnerRadiusRatio(), 0.55);
    built.menu->SetTriggerModes(CollapsibleRingMenu::ClickTrigger);
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    ASSERT_NE(built.menu->DummyItem(), nullptr);
    EXPECT_FALSE(built.menu->IsExpanded());
    // Collapsed items have the default minimum ratio of 0.1, so 28 of 280 pixels; expanded ones
    // have the maximum of 0.9.
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.1);
    built.Release(Qt::RightButton);
    // Shows that nothing happens, so there is no condition to wait for. 60 ms is three times the
    // animation's duration, enough for a wrongly started expansion to finish and be seen.
    QTest::qWait(60);
    EXPECT_FALSE(built.menu->IsExpanded());
    // Attached before the click so that the signal cannot be missed. It must come once for the
    // whole menu, not once for each of the four items.
    QSignalSpy expanded(built.menu.get(), &CollapsibleRingMenu::FullyExpanded);
    built.Release(Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return built.menu->IsExpanded() && built.Settled(); }));
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.9);
}

TEST(CollapsibleRingMenuTest, ThePointerEnteringTheTriggerAreaExpandsIt)
{
    Built<CollapsibleRingMenu> built;
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    ASSERT_FALSE(built.menu->TriggerPath().isEmpty());
    QEvent enter(QEvent::Enter);
    // A plain QEvent carries no position, so the real cursor has to be placed before the event is
    // sent. (2, 2) is inside the widget but in a corner, outside the trigger area.
    QCursor::setPos(built.menu->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(built.menu.get(), &enter);
    QTest::qWait(60);
    EXPECT_FALSE(built.menu->IsExpanded());
    // 11 pixels below the centre, within the collapsed disc, whose radius is 14. The same event
    // now expands the menu.
    QCursor::setPos(built.menu->mapToGlobal(QPoint(139, 150)));
    QCoreApplication::sendEvent(built.menu.get(), &enter);
    EXPECT_TRUE(WaitFor([&] { return built.menu->IsExpanded(); }));
}

TEST(CollapsibleRingMenuTest, ACallbackVetoesThePointerButNotExpandMe)
{
    Built<CollapsibleRingMenu> built;
    Veto veto;
    built.menu->SetTriggerModes(CollapsibleRingMenu::ClickTrigger);
    built.menu->SetTriggerCallback(&veto);
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    built.Release(Qt::LeftButton);
    QTest::qWait(60);
    EXPECT_FALSE(built.menu->IsExpanded());
    // The callback is asked for pointer triggers; a direct call goes past it, so code can still
    // open a menu whose trigger is vetoed.
    built.menu->ExpandMe();
    EXPECT_TRUE(WaitFor([&] { return built.menu->IsExpanded(); }));
}

TEST(CollapsibleRingMenuTest, CollapsesALittleAfterThePointerIsGoneUnlessAlwaysExpanded)
{
    Built<CollapsibleRingMenu> built;
    built.menu->SetDelayCollapseInterval(30);
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    built.menu->SetAlwaysExpand(true);
    built.menu->ExpandMe();
    ASSERT_TRUE(WaitFor([&] { return built.menu->IsExpanded() && built.Settled(); }));
    // Four times the collapse delay of 30 ms: long enough for a collapse to come if the
    // always-expand setting were ignored.
    QTest::qWait(120);
    EXPECT_TRUE(built.menu->IsExpanded());
    built.menu->SetAlwaysExpand(false);
    QSignalSpy collapsed(built.menu.get(), &CollapsibleRingMenu::FullyCollapsed);
    // The menu is still open at this point. Calling ExpandMe again after the setting is cleared
    // lets the delayed collapse take place, as the pointer is far away.
    built.menu->ExpandMe();
    ASSERT_TRUE(WaitFor([&] { return collapsed.count() == 1; }));
    EXPECT_FALSE(built.menu->IsExpanded());
}

TEST(CollapsibleRingMenuTest, AnImmediateCollapseHidesAndKeepsItsDuration)
{
    Built<CollapsibleRingMenu> built;
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    built.menu->ExpandMe();
    ASSERT_TRUE(WaitFor([&] { return built.menu->IsExpanded() && built.Settled(); }));
    // Read before the collapse as a reference. An immediate collapse must not leave a changed
    // duration behind, or the next normal animation would run at the wrong speed; the value is
    // compared directly after the call, before the event loop runs.
    const int duration = built.menu->GetSizeAnimationDuration(false);
    EXPECT_EQ(duration, 20);
    built.menu->CollapseMe(true, true);
    EXPECT_EQ(built.menu->GetSizeAnimationDuration(false), duration);
    // Both the hiding and the items' collapsed state may arrive later through the event loop, so
    // each is waited for.
    ASSERT_TRUE(WaitFor([&] { return !built.menu->isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return built.First()->IsCollapsed(); }));
}

TEST(CollapsibleRingMenuTest, ACollapseGroupFoldsOntoOneSegment)
{
    Built<CollapsibleRingMenu> built;
    const QList<RingMenuItem*> items = built.menu->Items();
    built.menu->AddMenuItemCollapseGroup({items[1], items[2]});
    // The folded angles are worked out by the layout, so it has to run after the group is added.
    built.menu->CalculateMenuLayout();
    EXPECT_DOUBLE_EQ(items[1]->MinAngle(), items[1]->StartAngle());
    EXPECT_DOUBLE_EQ(items[2]->MinAngle(), items[1]->StartAngle());
    // When collapsed, both items of the group lie on the same segment: it starts where the first
    // one starts and is as wide as the two together, so two spans of 90 fold onto one of 180. Item
    // 0 is outside the group and keeps its own span.
    EXPECT_DOUBLE_EQ(items[1]->MinSpanAngle(), items[1]->SpanAngle() + items[2]->SpanAngle());
    EXPECT_DOUBLE_EQ(items[2]->MinSpanAngle(), items[1]->MinSpanAngle());
    EXPECT_DOUBLE_EQ(items[0]->MinSpanAngle(), items[0]->SpanAngle());
}

TEST(CollapsibleRingMenuTest, TheTriggerRangeSetsTheTriggerArea)
{
    Built<CollapsibleRingMenu> built;
    built.menu->SetTriggerRange(40);
    built.menu->ShowMe(true);
    // Qt sends a resize event just when the size differs, and the menu is already 280 wide. Going
    // to 281 and back forces two real resizes, after which the trigger area is read.
    built.menu->resize(281, 281);
    built.menu->resize(280, 280);
    const QRectF area = built.menu->TriggerPath().boundingRect();
    // The range is a diameter: the area is 40 wide, 20 to each side of the ring's centre, and not
    // the 28 of the collapsed disc.
    EXPECT_NEAR(area.width(), 40.0, 0.5);
    EXPECT_NEAR(area.center().x(), built.First()->ActualBounds().center().x(), 0.5);
}

TEST(CollapsibleRingMenuTest, CollapsedMenusAreOwnedAndDeletedOnRequest)
{
    CollapsibleRingMenu menu(nullptr);
    ACollapsedRingMenu* kept = new CollapsedRingMenu(QPoint(), QVector3D(), nullptr);
    menu.AddCollapsedMenu(kept);
    // Adding the same menu twice leaves one entry, so it cannot be deleted twice through the list.
    menu.AddCollapsedMenu(kept);
    EXPECT_EQ(menu.CollapsedMenus().size(), 1);
    ACollapsedRingMenu* stranger = new CollapsedRingMenu(QPoint(), QVector3D(), nullptr);
    QPointer<ACollapsedRingMenu> watch(stranger);
    // This menu was not added, and it is deleted all the same. The call also clears the caller's
    // variable, so it takes the pointer by reference; the QPointer shows that the object is gone
    // at once, without waiting for the event loop.
    menu.DeleteCollapsedMenu(stranger);
    EXPECT_EQ(stranger, nullptr);
    EXPECT_TRUE(watch.isNull());
    menu.DeleteCollapsedMenu(kept);
    EXPECT_TRUE(menu.CollapsedMenus().isEmpty());
}

TEST(CollapsibleRingMenuTest, PaintsItsCollapsedExtentToAnImage)
{
    Built<CollapsibleRingMenu> built;
    built.menu->ShowMe(true);
    // The picture has the collapsed size, 280 * 0.1 = 28, not the size of the widget.
    EXPECT_EQ(built.menu->PaintMenuToImage().size(), QSize(28, 28));
}

TEST(CollapsibleRingMenuTest, PaintingToAnImageLeavesTheItemsWhereTheyAreHit)
{
    // A half ring: the widget covers half of the square the rings are laid out in.
    Built<CollapsibleRingMenu> built(0);
    // The constructor has already sized the menu for its initial arc. The new span takes effect on
    // the widget with the second SetVirtualSize below, which halves its height to 140.
    built.menu->SetSpanAngle(180.0);
    for (int i = 0; i < 3; ++i) {
        built.actions.push_back(std::make_unique<QAction>(QString::number(i)));
        built.menu->AddAction(built.actions.back().get());
    }
    built.menu->SetVirtualSize(280, 280);
    ASSERT_EQ(built.menu->size(), QSize(280, 140));
    built.menu->ShowMe(false);
    const QRectF before = built.First()->ShapePath().boundingRect();
    built.menu->PaintMenuToImage();
    // The shape path must be exactly as before the picture was made; if painting left the items
    // shifted, the pointer would meet them beside the place where they are drawn.
    EXPECT_EQ(built.First()->ShapePath().boundingRect(), before);
}

TEST(CollapsedRingMenuTest, StandsCentredOnItsPoint)
{
    QImage picture(50, 41, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    CollapsedRingMenu menu(QPoint(100, 100), QVector3D(1, 2, 3), &picture);
    // The sides are those of the picture times 1.2: 50 gives 60, and 41 gives 49.2, cut to 49. The
    // corner follows from the point with integer halves: 100 - 30 + 1 = 71 and 100 - 24 + 1 = 77.
    EXPECT_EQ(menu.size(), QSize(60, 49));
    EXPECT_EQ(menu.pos(), QPoint(71, 77));
    EXPECT_EQ(menu.PointOnMesh(), QVector3D(1, 2, 3));
    EXPECT_EQ(menu.GetWindowTitle(), QStringLiteral("a collapsed ring menu"));
    // Changes the reported bounds but does not move the widget, whose position stays at (71, 77).
    menu.SetCenter(QPoint(0, 0));
    EXPECT_EQ(menu.Bounds().center(), QPoint(0, 0));
    EXPECT_EQ(menu.pos(), QPoint(71, 77));
    QSignalSpy entered(&menu, &ACollapsedRingMenu::CollapsedMenuEntered);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&menu, &enter);
    QCoreApplication::sendEvent(&menu, &enter);
    // Each enter event is reported, also when no leave came between them, and the signal carries
    // the menu that was entered.
    ASSERT_EQ(entered.count(), 2);
    EXPECT_EQ(entered.at(0).at(0).value<ACollapsedRingMenu*>(), &menu);
}

TEST(CollapsedRingMenuTest, WithoutAPictureItKeepsItsPlace)
{
    CollapsedRingMenu plain(QPoint(100, 100), QVector3D(), nullptr);
    // Serves as a measure of an untouched widget. Both menus lack a picture but were given
    // different points, so equal positions show that the point is ignored without one.
    CollapsedRingMenu reference(QPoint(), QVector3D(), nullptr);
    EXPECT_EQ(plain.size(), reference.size());
    EXPECT_EQ(plain.pos(), reference.pos());
}

TEST(MinimizableRingMenuTest, StartsWithAZeroMinimumThatTheSetterWouldRaise)
{
    MinimizableRingMenu menu(nullptr);
    EXPECT_DOUBLE_EQ(menu.MinimumSizeRatio(), 0.0);
    EXPECT_TRUE(menu.IsBaseMenu());
    // Setting the very value the getter has just returned changes it: the setter raises 0.0 to
    // 0.01, while the constructor's zero does not pass that limit.
    menu.SetMinimumSizeRatio(0.0);
    EXPECT_DOUBLE_EQ(menu.MinimumSizeRatio(), 0.01);
}

TEST(MinimizableRingMenuTest, ShownAgainAtOnceItStillGrows)
{
    Built<MinimizableRingMenu> built;
    // The items' machines run from the next turn of the event loop on.
    built.menu->ShowMe(true);
    built.menu->ShowMe();
    EXPECT_TRUE(WaitFor([&] { return built.menu->IsExpanded() && built.Settled(); }));
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.9);
}

TEST(MinimizableRingMenuTest, GrowsWhenShownAndShrinksAwayWhenHidden)
{
    Built<MinimizableRingMenu> built;
    built.menu->ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return built.Settled(); }));
    // Shown with true, the menu is there but its items have no size at all, because its minimum
    // ratio is 0.
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.0);
    QSignalSpy expand(built.menu.get(), &MinimizableRingMenu::Expand);
    built.menu->ShowMe();
    ASSERT_TRUE(WaitFor([&] { return built.menu->IsExpanded() && built.Settled(); }));
    EXPECT_EQ(expand.count(), 1);
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.9);
    // The menu is already expanded, so a further request must not emit Expand a second time.
    built.menu->ShowMe();
    EXPECT_EQ(expand.count(), 1);
    built.menu->HideMe();
    // Hiding is gradual: directly after HideMe the widget is still visible while the items shrink,
    // and it disappears later.
    EXPECT_TRUE(built.menu->isVisible());
    ASSERT_TRUE(WaitFor([&] { return !built.menu->isVisible(); }));
    EXPECT_TRUE(WaitFor([&] { return built.First()->IsCollapsed(); }));
    EXPECT_DOUBLE_EQ(built.First()->CurrentSizeRatio(), 0.0);
    // Once shrunk, the items are back at their start angle, ready to grow again from the same
    // state.
    EXPECT_DOUBLE_EQ(built.First()->CurrentAngle(), built.First()->StartAngle());
}

// Gives the intervals of a menu's own single-shot timers. The search stays with direct children,
// which leaves out timers belonging to items, and the result is sorted so that it does not depend
// on the order in which the timers were created.
QList<int> SingleShotIntervals(const QObject& menu)
{
    QList<int> intervals;
    for (const QTimer* timer : menu.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (timer->isSingleShot())
            intervals << timer->interval();
    }
    std::sort(intervals.begin(), intervals.end());
    return intervals;
}

TEST(RingMenuTooltipTest, TheTooltipComesWhenTheHoverDelayIsOver)
{
    RingMenu menu(nullptr);
    // Tooltip delay and hover delay are both 500 ms: the tooltip follows the hover at once.
    EXPECT_EQ(SingleShotIntervals(menu), QList<int>({1, 20000}));
    menu.SetDelayActivateTimerEnabled(false);
    menu.SetTooltipParams(false, true, 800, 5000);
    // With the hover delay off there is nothing to take from the tooltip delay, so 800 appears in
    // full. While it was on, 500 - 500 left no time, and the timer stood at 1 ms.
    EXPECT_EQ(SingleShotIntervals(menu), QList<int>({800, 5000}));
    menu.SetTooltipParams(true, true, 100, 100);
    // With the first flag true, no single-shot timer is left among the menu's children.
    EXPECT_TRUE(SingleShotIntervals(menu).isEmpty());
}

TEST(RingMenuSubControlTest, StandsOnTheAskedSideOfItsPoint)
{
    RingMenuSubControl control;
    control.resize(40, 20);
    control.MoveOnOffset(QPoint(100, 100), UiBase::EArrowPosition_Left, QPoint(5, 0));
    // The control is 40 x 20. On the left its right edge meets the point and it is centred in
    // height: x = 100 - 40 + 5 = 65 and y = 100 - 10 = 90, the 5 being the offset.
    EXPECT_EQ(control.pos(), QPoint(65, 90));
    control.MoveOnOffset(QPoint(100, 100), UiBase::EArrowPosition_Below, QPoint());
    // Below, the top edge meets the point and the width is centred: 100 - 20 = 80.
    EXPECT_EQ(control.pos(), QPoint(80, 100));
    control.MoveOnOffset(QPoint(100, 100), UiBase::EArrowPosition_AboveLeft, QPoint());
    // Above left, the lower right corner meets the point: (100 - 40, 100 - 20). With no side
    // given, as in the next case, the upper left corner is put on it.
    EXPECT_EQ(control.pos(), QPoint(60, 80));
    control.MoveOnOffset(QPoint(100, 100), UiBase::EArrowPosition_None, QPoint());
    EXPECT_EQ(control.pos(), QPoint(100, 100));
}

} // namespace
} // namespace Kvl::UiToolkit
