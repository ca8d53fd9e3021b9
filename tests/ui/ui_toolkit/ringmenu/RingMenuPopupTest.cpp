// Ring menus' floating windows: the tooltip shown for a resting pointer, the
// sub-control beside an item, and popups that outlive or die with their window.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/RingMenu.h>
#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Testing::Polar;
using Testing::WaitFor;

// Drives a real four-item menu with pointer moves and checks which floating windows appear, where
// they are placed and when they go. SetUp waits for the menu to expand, because MoveTo turns
// angles into points on the finished ring. Items are centred at 90, 180, 270 and 0 degrees in the
// order they were added, so an angle picks an item. The lifetime test does without the fixture, as
// it needs a window that is active before the menu is built.
class RingMenuPopupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        menu = std::make_unique<RingMenu>(nullptr);
        menu->SetBaseMenu(true);
        menu->SetDefaultStartAngle(true);
        menu->SetDelayActivateTimerEnabled(false);
        for (int i = 0; i < 4; ++i) {
            actions.push_back(std::make_unique<QAction>(QString::number(i)));
            auto* item = new RingMenuItem(actions.back().get(), nullptr);
            if (i == 1)
                item->SetTooltip(RingMenuItem::CreateTooltipControl("the tip"));
            menu->AddMenuItem(item);
        }
        menu->SetVirtualSize(280, 280);
        menu->move(100, 100);
        menu->ShowMe(false);
        // A fatal failure in SetUp keeps the test body from running on a ring that never opened.
        ASSERT_TRUE(WaitFor([&] { return menu->IsExpanded(); }));
        QTest::qWait(30);
    }

    void MoveTo(double angle)
    {
        const QPoint local = Polar(QPointF(139, 139), angle, 64).toPoint();
        QCursor::setPos(menu->mapToGlobal(local));
        QMouseEvent event(QEvent::MouseMove, local, menu->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        // Sent directly, so the menu has handled the move by the time this returns. The cursor is
        // moved as well, so that its global position agrees with the event.
        QCoreApplication::sendEvent(menu.get(), &event);
    }

    RingMenuItem* Item(int i) const { return menu->Items()[i]; }

    // Declared before the menu so that it is destroyed after it: the items point at these actions.
    std::vector<std::unique_ptr<QAction>> actions;
    std::unique_ptr<RingMenu> menu;
};

TEST_F(RingMenuPopupTest, ARestingPointerShowsTheItemsTooltipUntilTheMenuHides)
{
    // The spy keeps signal arguments as QVariants and needs the pointer type registered to do so.
    qRegisterMetaType<RingMenuItem*>();
    QSignalSpy update(menu.get(), &RingMenu::UpdateTooltip);
    MoveTo(180.0);
    ASSERT_TRUE(WaitFor([&] { return menu->TooltipPopUp()->isVisible(); }));
    EXPECT_EQ(menu->TooltipPopUp()->ActiveWidget(), Item(1)->Tooltip());
    // Fatal, because the next line reads the first recorded signal.
    ASSERT_GE(update.count(), 1);
    EXPECT_EQ(update.at(0).at(0).value<RingMenuItem*>(), Item(1));
    menu->HideMe();
    // Checked without waiting: the tooltip has to be gone when HideMe returns.
    EXPECT_FALSE(menu->TooltipPopUp()->isVisible());
}

TEST_F(RingMenuPopupTest, AnItemWithoutTooltipShowsNone)
{
    MoveTo(270.0);
    // That something does not appear cannot be polled for, so a fixed time passes before the
    // check.
    QTest::qWait(60);
    EXPECT_FALSE(menu->TooltipPopUp()->isVisible());
}

TEST_F(RingMenuPopupTest, AnUncheckedRadioItemShowsNoSubControl)
{
    QActionGroup group(nullptr);
    actions[3]->setCheckable(true);
    // Action groups are exclusive by default, which makes the action a radio choice; it starts out
    // unchecked.
    group.addAction(actions[3].get());
    auto control = std::make_unique<QWidget>();
    control->resize(40, 20);
    Item(3)->SetSubControl(control.get());
    MoveTo(0.0);
    EXPECT_FALSE(control->isVisible());
    actions[3]->setChecked(true);
    // One degree at radius 64 is about 1.1 pixels, enough to shift the rounded point from y = 139
    // to 138, so this is a move to a new position on the same item.
    MoveTo(1.0);
    ASSERT_TRUE(control->isVisible());
    // Above the item's middle, centred on it.
    const QPoint middle = Item(3)->mapToGlobal(Item(3)->ShapePath().boundingRect().center().toPoint());
    const QRect placed = control->window()->geometry();
    EXPECT_NEAR(placed.center().x(), middle.x(), 1);
    // QRect's bottom is the last row inside: a top of 80 and a height of 20 give 99, so the edge
    // is at bottom + 1.
    EXPECT_EQ(placed.bottom() + 1, middle.y());
    control->window()->hide();
}

TEST(RingMenuPopupLifetimeTest, AMenuOutlivesTheWindowItsPopupsBelongTo)
{
    auto window = std::make_unique<QWidget>();
    window->show();
    QApplication::setActiveWindow(window.get());
    if (QApplication::activeWindow() != window.get())
        GTEST_SKIP() << "no active window on this platform";
    auto menu = std::make_unique<RingMenu>(nullptr);
    // The popup takes the window that is active during construction as its parent, so the order
    // above matters.
    ASSERT_EQ(menu->MenuPopUp()->parentWidget(), window.get());
    // Deleting the window deletes its child widgets, the popup among them; the menu must then
    // report null, not a dangling pointer.
    window.reset();
    EXPECT_EQ(menu->MenuPopUp(), nullptr);
    // Hiding and destroying the menu have to work with the popup already gone; getting through
    // both is the check.
    menu->HideMe();
    menu.reset();
}

} // namespace
} // namespace Kvl::UiToolkit
