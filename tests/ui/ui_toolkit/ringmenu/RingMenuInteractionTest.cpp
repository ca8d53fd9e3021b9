// Ring menus under the pointer and the keyboard: hit testing across the
// rings, hovering, sub-menus opening and closing, triggering and dismissing.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/RingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Testing::Polar;
using Testing::WaitFor;

// Counts the hovers that take effect.
class CountingMenu : public RingMenu {
public:
    using RingMenu::RingMenu;
    // Counts first and then hands over to the real handler, so the menu behaves as it would
    // without the counter. Tests set hovers to 0 before they measure, since the set-up may already
    // have raised it.
    void MenuItemHoveredEventHandler() override
    {
        ++hovers;
        RingMenu::MenuItemHoveredEventHandler();
    }
    int hovers = 0;
};

// Four ring items centred on 12, 9, 6 and 3 o'clock; the top one opens a
// sub-menu of four items on the outer ring, centred on it.
class RingMenuInteractionTest : public ::testing::Test {
protected:
    // Leaves a menu that is expanded and at rest, with its sub-menu still closed. Only a base menu
    // reacts to the pointer, and with the delay timer off a move takes effect before sendEvent
    // returns. If the ASSERT fails here, googletest does not run the test body.
    void SetUp() override
    {
        menu = std::make_unique<CountingMenu>(nullptr);
        menu->SetBaseMenu(true);
        menu->SetDefaultStartAngle(true);
        menu->SetDelayActivateTimerEnabled(false);
        menu->SetExpandDuration(20);
        // The texts follow the ring counter-clockwise from 12 o'clock, so top[1] is left and
        // top[3] is right. Their actions get the indexes 0 to 3 and those of the sub-menu 4 to 7.
        for (const char* text : {"top", "left", "bottom", "right"})
            top.push_back(Add(menu.get(), text));
        // Filled before it is hung under its opener, as trees are built.
        sub = new RingMenu(nullptr, menu.get());
        for (const char* text : {"s0", "s1", "s2", "s3"})
            subItems.push_back(Add(sub, text));
        menu->AddMenu(sub, top[0]);
        menu->SetVirtualSize(280, 280);
        menu->move(100, 100);
        menu->ShowMe(false);
        // Both conditions are needed: hit tests compare against final angles and radii, which hold
        // only once no item is moving.
        ASSERT_TRUE(WaitFor([&] { return menu->IsExpanded() && !Animating(); }));
        menu->ShowMe();
    }

    // The fixture owns the action and the menu gets a plain pointer. Growing the vector moves the
    // unique_ptrs but not the QActions, so earlier pointers stay valid.
    RingMenuItem* Add(RingMenu* m, const char* text)
    {
        actions.push_back(std::make_unique<QAction>(text));
        return m->AddAction(actions.back().get());
    }

    bool Animating() const
    {
        for (const RingMenuItem* item : menu->AllItems()) {
            if (item->Animated())
                return true;
        }
        return false;
    }

    // A point at an angle and a distance from the rings' centre, in the menu's coordinates.
    QPoint At(double angle, double radius) const { return Polar(QPointF(139, 139), angle, radius).toPoint(); }

    // Delivers the event to the menu itself, synchronously, and moves the real cursor to the same
    // spot so that code reading QCursor::pos agrees with the event. As in Qt, only a press lists
    // its button among the held ones. A drag, which is a move with a button held, cannot be sent
    // this way.
    void Send(QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, local, menu->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QCursor::setPos(menu->mapToGlobal(local));
        QCoreApplication::sendEvent(menu.get(), &event);
    }

    // The move comes first so that the item under the point is already hovered when the press
    // arrives.
    void Click(QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseMove, local);
        Send(QEvent::MouseButtonPress, local, button);
        Send(QEvent::MouseButtonRelease, local, button);
    }

    // Unlike a bare Send, this waits until the sub-menu opening or closing has finished. A
    // sub-item can be aimed at reliably only after that.
    void Hover(QPoint local)
    {
        Send(QEvent::MouseMove, local);
        ASSERT_TRUE(WaitFor([&] { return !Animating(); }));
    }

    // With nothing hovered this is a null string. QString compares null and empty as equal, so it
    // matches the "" of a PointCase.
    QString Hovered() const { return menu->HoveredItem() ? menu->HoveredItem()->Text() : QString(); }

    // Declared before the menu and so destroyed after it: the items never outlive the actions they
    // point to.
    std::vector<std::unique_ptr<QAction>> actions;
    std::unique_ptr<CountingMenu> menu;
    RingMenu* sub = nullptr;
    std::vector<RingMenuItem*> top;
    std::vector<RingMenuItem*> subItems;
};

// Radii on a 280-pixel menu: inner ring 52..76, gap, outer ring 81..105.
struct PointCase {
    // Degrees counter-clockwise from 3 o'clock. Values outside 0 to 360 work too, since only their
    // sine and cosine are used: -15 is the same as 345.
    double angle;
    double radius;
    const char* item; // empty: nothing is hit
};

class RingMenuHitTest : public RingMenuInteractionTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(RingMenuHitTest, ThePointerFindsTheSegmentUnderIt)
{
    const PointCase c = GetParam();
    // Opens the sub-menu first. Its items are hidden otherwise, and the cases on the outer ring
    // could not hit them.
    Hover(At(90.0, 64.0));
    ASSERT_FALSE(subItems[1]->Hidden());
    Send(QEvent::MouseMove, At(c.angle, c.radius));
    EXPECT_EQ(Hovered(), QString::fromLatin1(c.item)) << c.angle << " " << c.radius;
}

// The inner items are 90 degrees apart, so they meet at 45, 135, 225 and 315, and probes 3 degrees
// to either side of 45 must find different items. At() rounds to whole pixels: 359.5 and 0.5 at
// radius 64 become (203, 140) and (203, 138), one pixel below and above the wrap-around line.
// Likewise 78.5 straight up becomes 78, still between the rings at 76 and 81.
INSTANTIATE_TEST_SUITE_P(AnglesAndRadii, RingMenuHitTest,
                         ::testing::Values(PointCase{90.0, 64.0, "top"}, PointCase{180.0, 64.0, "left"},
                                           PointCase{270.0, 64.0, "bottom"}, PointCase{0.0, 64.0, "right"},
                                           // the wrap-around angle
                                           PointCase{359.5, 64.0, "right"}, PointCase{0.5, 64.0, "right"},
                                           PointCase{42.0, 60.0, "right"}, PointCase{48.0, 60.0, "top"},
                                           // the gaps between neighbours
                                           PointCase{45.0, 64.0, ""}, PointCase{315.0, 64.0, ""},
                                           // the centre, the gap between the rings, outside
                                           PointCase{0.0, 0.0, ""}, PointCase{90.0, 30.0, ""},
                                           PointCase{90.0, 78.5, ""}, PointCase{90.0, 120.0, ""},
                                           // the sub-menu on the outer ring
                                           PointCase{-15.0, 93.0, "s0"}, PointCase{60.0, 93.0, "s1"},
                                           PointCase{120.0, 93.0, "s2"}, PointCase{200.0, 93.0, "s3"},
                                           PointCase{90.0, 93.0, ""}, PointCase{260.0, 93.0, ""}));

TEST_F(RingMenuInteractionTest, SubItemsAreHiddenUntilTheirOpenerIsHovered)
{
    for (const RingMenuItem* item : subItems)
        EXPECT_TRUE(item->Hidden());
    // The spot where s1 will appear. While the sub-menu is closed, the outer ring hits nothing.
    Send(QEvent::MouseMove, At(60.0, 93.0));
    EXPECT_EQ(Hovered(), QString());
    Hover(At(90.0, 64.0));
    for (const RingMenuItem* item : subItems) {
        EXPECT_FALSE(item->Hidden());
        // The opening has run to its end: each item stands at its final angle, not somewhere on
        // the way.
        EXPECT_DOUBLE_EQ(item->CurrentAngle(), item->StartAngle());
    }
    EXPECT_TRUE(top[0]->SubMenuItemShown());
    // Another branch closes them again.
    Hover(At(270.0, 64.0));
    for (const RingMenuItem* item : subItems)
        EXPECT_TRUE(item->Hidden());
    EXPECT_FALSE(top[0]->SubMenuItemShown());
}

TEST_F(RingMenuInteractionTest, HoveringASubItemFadesTheOtherBranches)
{
    // The opener has to be hovered before the sub-item can be. The path to the hovered item and
    // its own siblings stay unfaded, while the opener's neighbours fade.
    Hover(At(90.0, 64.0));
    Hover(At(60.0, 93.0));
    EXPECT_FALSE(top[0]->IsFaded());
    EXPECT_FALSE(subItems[0]->IsFaded());
    EXPECT_TRUE(top[1]->IsFaded());
    EXPECT_TRUE(top[3]->IsFaded());
}

TEST_F(RingMenuInteractionTest, ALeafTriggersAMenuActionAndIsRemembered)
{
    QSignalSpy actionSpy(menu.get(), &RingMenu::MenuAction);
    QSignalSpy triggered(actions[1].get(), &QAction::triggered);
    Click(At(180.0, 64.0));
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_EQ(actionSpy.count(), 1);
    EXPECT_EQ(menu->LastClickedMenuItem(), top[1]);
}

TEST_F(RingMenuInteractionTest, AnOpenerOnlyOpensItsSubMenu)
{
    QSignalSpy actionSpy(menu.get(), &RingMenu::MenuAction);
    Click(At(90.0, 64.0));
    EXPECT_EQ(actionSpy.count(), 0);
    // With this set on the sub-menu, clicking its opener counts as a menu action as well. Moving
    // to another branch closes the sub-menu first, so the second click starts from the same state
    // as the first.
    sub->SetDismissOnTrigger(true);
    Hover(At(180.0, 64.0));
    Click(At(90.0, 64.0));
    // The spy has been counting since the start: the first click added nothing, this one adds 1.
    EXPECT_EQ(actionSpy.count(), 1);
}

TEST_F(RingMenuInteractionTest, ASubItemsActionReachesTheRoot)
{
    // The spy listens on the root although the clicked item belongs to the sub-menu. The root is
    // also the one that remembers the choice.
    QSignalSpy actionSpy(menu.get(), &RingMenu::MenuAction);
    Hover(At(90.0, 64.0));
    Click(At(120.0, 93.0));
    EXPECT_EQ(actionSpy.count(), 1);
    EXPECT_EQ(menu->LastClickedMenuItem(), subItems[2]);
}

TEST_F(RingMenuInteractionTest, ARightClickDismissesUnlessSwitchedOff)
{
    Click(At(180.0, 64.0), Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
    // The dismissed menu has to be brought back before the switched-off case can be tried.
    menu->ShowMe();
    menu->SetDismissMenuOnRightClick(false);
    Click(At(180.0, 64.0), Qt::RightButton);
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(RingMenuInteractionTest, ArrowKeysWalkTheRingsAndWrap)
{
    // Keyboard navigation works by moving the real cursor to an item's centre, so its steps are
    // checked through QCursor::pos.
    auto centreOf = [](const RingMenuItem* item) { return item->mapToGlobal(item->GeomCenter().toPoint()); };
    QCursor::setPos(centreOf(top[0]));
    // Right goes to the next index and Left to the previous one. From index 0, Left wraps to 3,
    // and Right from 3 wraps back to 0.
    menu->OnKeyboardNavigation(Qt::Key_Right);
    EXPECT_EQ(QCursor::pos(), centreOf(top[1]));
    menu->OnKeyboardNavigation(Qt::Key_Left);
    EXPECT_EQ(QCursor::pos(), centreOf(top[0]));
    menu->OnKeyboardNavigation(Qt::Key_Left);
    EXPECT_EQ(QCursor::pos(), centreOf(top[3]));
    menu->OnKeyboardNavigation(Qt::Key_Right);
    EXPECT_EQ(QCursor::pos(), centreOf(top[0]));
    // Up goes out to the middle candidate of the sub-menu: the third of four.
    Hover(At(90.0, 64.0));
    // Hover left the cursor at radius 64 on the opener; this puts it exactly on the centre that
    // the Down key must return to.
    QCursor::setPos(centreOf(top[0]));
    menu->OnKeyboardNavigation(Qt::Key_Up);
    EXPECT_EQ(QCursor::pos(), centreOf(subItems[2]));
    menu->OnKeyboardNavigation(Qt::Key_Down);
    EXPECT_EQ(QCursor::pos(), centreOf(top[0]));
    const QPoint before = QCursor::pos();
    // A key that is not an arrow leaves the cursor where it is.
    menu->OnKeyboardNavigation(Qt::Key_Space);
    EXPECT_EQ(QCursor::pos(), before);
}

TEST_F(RingMenuInteractionTest, WithTheHoverDelayOnlyARestTakesEffect)
{
    menu->SetDelayActivateTimerEnabled(true);
    menu->hovers = 0;
    Send(QEvent::MouseMove, At(180.0, 64.0));
    Send(QEvent::MouseMove, At(270.0, 64.0));
    Send(QEvent::MouseMove, At(0.0, 64.0));
    // Three items were crossed faster than the delay, so none has taken effect yet. Each move
    // starts the delay anew and only the last one survives.
    EXPECT_EQ(menu->hovers, 0);
    ASSERT_TRUE(WaitFor([&] { return menu->hovers == 1; }));
    // The extra wait would let a late second hover show itself.
    QTest::qWait(100);
    EXPECT_EQ(menu->hovers, 1);
    EXPECT_EQ(Hovered(), QStringLiteral("right"));
}

TEST_F(RingMenuInteractionTest, TheHoverDelayIsTheOneSet)
{
    menu->SetDelayActivateTimerEnabled(true);
    menu->SetDelayActivateTimerInterval(40);
    menu->hovers = 0;
    Send(QEvent::MouseMove, At(180.0, 64.0));
    // Far longer than the 40 ms set, so the single hover must have taken effect by now.
    QTest::qWait(250);
    EXPECT_EQ(menu->hovers, 1);
}

TEST_F(RingMenuInteractionTest, WithoutTheDelayEveryMoveHovers)
{
    menu->hovers = 0;
    Send(QEvent::MouseMove, At(180.0, 64.0));
    // Still on the left item: a move counts even when the hovered item stays the same.
    Send(QEvent::MouseMove, At(181.0, 64.0));
    EXPECT_EQ(menu->hovers, 2);
}

TEST_F(RingMenuInteractionTest, TheLastClickedItemRunsAgain)
{
    Click(At(180.0, 64.0));
    // Created after the click, so it counts only the repeated runs. A disabled item is not run
    // again, which is why the count stays at 1 below.
    QSignalSpy triggered(actions[1].get(), &QAction::triggered);
    menu->ExecuteLastClickedMenuItem(QPoint());
    EXPECT_EQ(triggered.count(), 1);
    top[1]->SetEnabled(false);
    menu->ExecuteLastClickedMenuItem(QPoint());
    EXPECT_EQ(triggered.count(), 1);
}

TEST_F(RingMenuInteractionTest, ADraggableMenuIsDraggedByItsItems)
{
    menu->SetDraggable(true);
    const QPoint start = menu->pos();
    Send(QEvent::MouseMove, At(180.0, 64.0));
    Send(QEvent::MouseButtonPress, At(180.0, 64.0), Qt::LeftButton);
    EXPECT_EQ(menu->cursor().shape(), Qt::ClosedHandCursor);
    const QPoint local = At(180.0, 64.0) + QPoint(30, 20);
    // A move made by hand, because Send reports no held buttons. The offset of (30, 20) from the
    // pressed point is exactly how far the menu must travel.
    QMouseEvent drag(QEvent::MouseMove, local, menu->mapToGlobal(local), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(menu.get(), &drag);
    EXPECT_EQ(menu->pos(), start + QPoint(30, 20));
    QSignalSpy actionSpy(menu.get(), &RingMenu::MenuAction);
    // The menu has moved along, so this local point is now the global spot where the drag ended.
    // Letting go after a drag must not trigger the item beneath.
    Send(QEvent::MouseButtonRelease, At(180.0, 64.0), Qt::LeftButton);
    EXPECT_EQ(menu->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(actionSpy.count(), 0);
}

TEST_F(RingMenuInteractionTest, ADisabledMenuShowsTheUnavailableCursorOverItsItems)
{
    menu->SetEnabled(false);
    EXPECT_FALSE(menu->IsEnabled());
    // Disabling the menu also disables the item widgets themselves.
    EXPECT_FALSE(top[2]->isEnabled());
    Send(QEvent::MouseMove, At(180.0, 64.0));
    EXPECT_EQ(menu->HoveredItem(), nullptr);
    // BitmapCursor means that a pixmap cursor is in use, not one of the standard shapes. At the
    // empty centre the plain arrow returns.
    EXPECT_EQ(menu->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(menu->cursor().pixmap().isNull());
    Send(QEvent::MouseMove, At(0.0, 0.0));
    EXPECT_EQ(menu->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(RingMenuInteractionTest, TheNextShowReopensThePathToTheLastChoice)
{
    Hover(At(90.0, 64.0));
    Click(At(120.0, 93.0));
    ASSERT_EQ(menu->LastClickedMenuItem(), subItems[2]);
    menu->HideMe();
    menu->SetOneTimeExpandToLastClickedItem(true);
    // Takes the pointer off the menu, which stands at (100, 100), so that the sub-menu cannot be
    // opened by hovering.
    QCursor::setPos(QPoint(0, 0));
    menu->ShowMe();
    // The request is used up by the show itself, so the second show below finds the sub-menu
    // closed again.
    EXPECT_FALSE(menu->OneTimeExpandToLastClickedItem());
    for (const RingMenuItem* item : subItems)
        EXPECT_FALSE(item->Hidden());
    // Once still, the pointer is put on the last choice.
    EXPECT_TRUE(
        WaitFor([&] { return QCursor::pos() == subItems[2]->mapToGlobal(subItems[2]->GeomCenter().toPoint()); }));
    menu->HideMe();
    menu->ShowMe();
    EXPECT_TRUE(subItems[0]->Hidden());
}

TEST_F(RingMenuInteractionTest, ToolTipEventsAreLeftToTheMenusOwnTimers)
{
    QHelpEvent help(QEvent::ToolTip, At(180.0, 64.0), menu->mapToGlobal(At(180.0, 64.0)));
    // The menu reports the event as handled, but its own tooltip window does not open in response.
    EXPECT_TRUE(QCoreApplication::sendEvent(menu.get(), &help));
    EXPECT_FALSE(menu->TooltipPopUp()->isVisible());
}

TEST_F(RingMenuInteractionTest, NonBaseMenusIgnoreThePointer)
{
    // The same move that hovers an item in a base menu here sets no item and does not reach the
    // hover handler.
    menu->SetBaseMenu(false);
    menu->hovers = 0;
    Send(QEvent::MouseMove, At(180.0, 64.0));
    EXPECT_EQ(menu->HoveredItem(), nullptr);
    EXPECT_EQ(menu->hovers, 0);
}

} // namespace
} // namespace Kvl::UiToolkit
