// Pictures of ring menus painted offscreen at twice the device pixel ratio:
// a ring of icon items, a bordered one with its sub-menu open, a collapsed one
// and a minimised one. They are kept under artifacts/ui_toolkit of the build
// folder for people to look at; the test checks the pixels at the segments'
// centres.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/CollapsibleRingMenu.h>
#include <ui_toolkit/ringmenu/IconRingMenuItem.h>
#include <ui_toolkit/ringmenu/MinimizableRingMenu.h>
#include <ui_toolkit/ringmenu/RingMenu.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QPainter>
#include <QStateMachine>
#include <QTest>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Testing::Canvas;
using Testing::Near;
using Testing::PixelAt;
using Testing::Polar;
using Testing::SolidIcon;
using Testing::WaitFor;

// Each test fills a menu with items in known solid colours, shows it, waits until Settled holds
// and then samples points computed from the items' own angles and circles. Picture renders the
// menu into an image and Keep writes that image to disk. The order matters, since angles, radii
// and colours are still moving while an item is animated. The window test reads the widget's mask
// instead of a picture.
constexpr qreal kRatio = 2.0;
// AddIconItem wraps its index, but the tests that read this array directly must stay below 6; the
// open sub-menu reaches i + 3 = 5.
const QColor kIconColours[] = {Qt::red, Qt::darkGreen, Qt::blue, Qt::magenta, Qt::darkCyan, Qt::darkYellow};

QImage Picture(QWidget& menu)
{
    QImage image = Canvas(menu.size(), kRatio);
    QPainter painter(&image);
    // DrawChildren alone leaves out the window background, so whatever no item paints keeps the
    // canvas's alpha and can be checked for zero. The empty region stands for the whole widget.
    menu.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

void Keep(const QImage& image, const char* name)
{
    QDir().mkpath(KVL_ARTIFACT_DIR);
    // A fatal assertion in a helper leaves only the helper: the test is marked as failed, yet goes
    // on to its pixel checks. The file name's suffix selects the image format.
    ASSERT_TRUE(image.save(QDir(KVL_ARTIFACT_DIR).filePath(name))) << name;
}

// Made for polling: one item that is animated, or whose state machine is absent or not yet
// running, makes the whole menu unsettled. Dummies are passed over, and a menu without items
// counts as settled.
bool Settled(const RingMenu& menu)
{
    for (const RingMenuItem* item : menu.AllItems()) {
        if (item->IsDummy())
            continue;
        if (item->Animated() || !item->StatusStateMachine() || !item->StatusStateMachine()->isRunning())
            return false;
    }
    return true;
}

template<typename Item>
Item* AddIconItem(RingMenu& menu, int index)
{
    // The action is parented to the menu and is deleted with it. Item must be a type whose
    // constructor takes an action, a parent and a string.
    auto* item = new Item(new QAction(QString("item %1").arg(index), &menu), nullptr, QString());
    // Index 6 wraps round to the first colour, as happens with the last item of the window test's
    // sub-menu.
    item->SetIcon(SolidIcon(16, kIconColours[index % 6]));
    menu.AddMenuItem(item);
    return item;
}

class RingMenuPicturesTest : public ::testing::Test {
protected:
    // Puts the pointer in the same place before each test, so that a position left by an earlier
    // one does not decide which item is under it.
    void SetUp() override { QCursor::setPos(QPoint(0, 0)); }
};

TEST_F(RingMenuPicturesTest, ARingOfIconItems)
{
    RingMenu menu(nullptr);
    menu.SetBaseMenu(true);
    menu.SetDefaultStartAngle(true);
    std::vector<IconRingMenuItem*> items;
    for (int i = 0; i < 6; ++i) {
        items.push_back(AddIconItem<IconRingMenuItem>(menu, i));
        RingMenuItemColors colours(QColor(240, 240, 240), Qt::black, QColor(160, 160, 160), Qt::gray);
        items.back()->SetColors(&colours);
    }
    menu.SetVirtualSize(280, 280);
    menu.ShowMe(false);
    // The angles and icon centres read below are final only once the items have come to rest.
    ASSERT_TRUE(WaitFor([&] { return Settled(menu); }));
    const QImage picture = Picture(menu);
    Keep(picture, "ringmenu_icons.png");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Near(PixelAt(picture, items[i]->IconCenter()), kIconColours[i])) << i;
        // Beside the icon, still inside the segment, the fill shows.
        const QPointF beside = Polar(QPointF(139, 139), items[i]->StartAngle() + items[i]->SpanAngle() / 2, 100);
        EXPECT_TRUE(Near(PixelAt(picture, beside), QColor(240, 240, 240))) << i;
    }
    // The corner is about 194 pixels from the centre, far beyond the 140 that fit into a square of
    // 280, so nothing may be painted there.
    EXPECT_EQ(PixelAt(picture, QPointF(2, 2)).alpha(), 0);
}

// Inside a window the ring is shaped to its segments: a window drawn without
// a compositing manager is opaque wherever its children are, so a ring
// without a shape would cover its whole square.
TEST_F(RingMenuPicturesTest, ARingInAWindowIsShapedToItsSegments)
{
    QWidget window;
    window.resize(400, 400);
    // A child of the window, which deletes it; the sub-menu in turn belongs to the menu.
    auto* menu = new RingMenu(nullptr, &window);
    menu->SetBaseMenu(true);
    menu->SetDefaultStartAngle(true);
    std::vector<BorderedIconRingMenuItem*> top;
    for (int i = 0; i < 4; ++i)
        top.push_back(AddIconItem<BorderedIconRingMenuItem>(*menu, i));
    auto* sub = new RingMenu(nullptr, menu);
    std::vector<BorderedIconRingMenuItem*> subItems;
    for (int i = 0; i < 3; ++i)
        subItems.push_back(AddIconItem<BorderedIconRingMenuItem>(*sub, i + 4));
    menu->AddMenu(sub, top[0]);
    menu->SetVirtualSize(280, 280);
    window.show();
    menu->ShowMe(false);
    ASSERT_TRUE(WaitFor([&] { return Settled(*menu); }));
    // Settled speaks only for the items; this lets the event loop run a little longer before the
    // mask is read.
    QTest::qWait(20);

    const QRegion shape = menu->mask();
    // Qt reports an empty mask for a widget that has none. An empty region contains no point, so
    // the corner checks below would pass without any shape at all.
    ASSERT_FALSE(shape.isEmpty());
    for (const auto* item : top)
        EXPECT_TRUE(shape.contains(item->IconCenter().toPoint())) << item->Text().toStdString();
    const QRect square = menu->rect();
    // QRect's corners are inclusive, (279, 279) at the bottom right, so all four points lie on the
    // widget and only the shape can exclude them.
    for (const QPoint& corner : {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << ", " << corner.y();
    // The sub-menu shows only once asked for: its segments are no part of the shape.
    for (const auto* item : subItems) {
        if (item->Hidden() || !item->isVisible()) {
            EXPECT_FALSE(shape.contains(item->IconCenter().toPoint())) << item->Text().toStdString();
        }
    }
    // Hidden, the ring leaves nothing of itself in the window.
    menu->HideMe();
    QTest::qWait(20);
    // An empty region passes as well: what counts is that no icon centre is left in the mask.
    for (const auto* item : top)
        EXPECT_FALSE(menu->mask().contains(item->IconCenter().toPoint())) << item->Text().toStdString();
}

TEST_F(RingMenuPicturesTest, ABorderedRingWithItsSubMenuOpen)
{
    RingMenu menu(nullptr);
    menu.SetBaseMenu(true);
    menu.SetDefaultStartAngle(true);
    // Opens the sub-menu without a pointer having to rest on its parent item.
    menu.SetAlwaysShowSubMenus(true);
    std::vector<BorderedIconRingMenuItem*> top;
    for (int i = 0; i < 4; ++i) {
        top.push_back(AddIconItem<BorderedIconRingMenuItem>(menu, i));
        top.back()->SetIsRing(true);
    }
    auto* sub = new RingMenu(nullptr, &menu);
    std::vector<BorderedIconRingMenuItem*> subItems;
    for (int i = 0; i < 3; ++i)
        subItems.push_back(AddIconItem<BorderedIconRingMenuItem>(*sub, i + 3));
    menu.AddMenu(sub, top[0]);
    menu.SetVirtualSize(280, 280);
    menu.ShowMe(false);
    ASSERT_TRUE(WaitFor([&] { return Settled(menu); }));
    // Set once the ring has settled and painted without a further wait, so the highlight has to
    // show in the very next rendering.
    top[1]->SetHighlight(true);
    const QImage picture = Picture(menu);
    Keep(picture, "ringmenu_bordered.png");
    const QPointF centre(139, 139);
    for (int i = 0; i < 4; ++i) {
        const auto* item = top[i];
        const double middle = item->StartAngle() + item->SpanAngle() / 2;
        const double outer = item->OuterCircleRect().width() / 2;
        // The test sets no colours, so these are the items' own: one band colour for the
        // highlighted item 1 and another for the rest.
        const QColor band = i == 1 ? QColor(0, 113, 188) : QColor(210, 203, 195);
        // Three pixels inside the outer circle, the point falls in the border band rather than on
        // the icon or the antialiased edge.
        EXPECT_TRUE(Near(PixelAt(picture, Polar(centre, middle, outer - 3)), band)) << i;
        EXPECT_TRUE(Near(PixelAt(picture, item->IconCenter()), kIconColours[i])) << i;
    }
    for (int i = 0; i < 3; ++i) {
        const auto* item = subItems[i];
        // Stops at a segment that is still hidden, before its angles and circles are used for
        // sampling.
        ASSERT_FALSE(item->Hidden());
        // A quarter into the segment, clear of the icon.
        const double middle = item->StartAngle() + item->SpanAngle() / 4;
        const double outer = item->OuterCircleRect().width() / 2;
        EXPECT_TRUE(Near(PixelAt(picture, Polar(centre, middle, outer - 3)), QColor(210, 203, 195))) << i;
        EXPECT_TRUE(Near(PixelAt(picture, item->IconCenter()), kIconColours[i + 3])) << i;
    }
}

TEST_F(RingMenuPicturesTest, ACollapsedRing)
{
    CollapsibleRingMenu menu(nullptr);
    menu.SetFakeCollapsedImage(false);
    menu.SetMinimumSizeRatio(0.3);
    std::vector<RingMenuItem*> items;
    for (int i = 0; i < 5; ++i) {
        auto* item = new RingMenuItem(new QAction(QString::number(i), &menu), nullptr);
        RingMenuItemColors colours(kIconColours[i], Qt::black, kIconColours[i], Qt::gray);
        item->SetColors(&colours);
        // The same colours for the small state as for the large one, so a single table serves for
        // the check.
        item->SetMinColors(&colours);
        menu.AddMenuItem(item);
        items.push_back(item);
    }
    menu.SetVirtualSize(280, 280);
    menu.ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return Settled(menu); }));
    const QImage picture = Picture(menu);
    Keep(picture, "ringmenu_collapsed.png");
    // Collapsing does not move the ring: it shrinks around the centre of the full 280-pixel
    // square, (0 + 279) / 2 = 139.
    const QPointF centre(139, 139);
    for (int i = 0; i < 5; ++i) {
        const double middle = items[i]->StartAngle() + items[i]->SpanAngle() / 2;
        // Collapsed to 0.3 of 280: the band between 0.55 and 1.0 of a 42-pixel radius.
        EXPECT_TRUE(Near(PixelAt(picture, Polar(centre, middle, 33)), kIconColours[i])) << i;
        // Nothing where the expanded ring would be.
        EXPECT_EQ(PixelAt(picture, Polar(centre, middle, 90)).alpha(), 0) << i;
    }
    // Only saving is checked for this image; its pixels are left to the eye.
    Keep(menu.PaintMenuToImage(), "ringmenu_collapsed_stand_in.png");
}

TEST_F(RingMenuPicturesTest, AMinimisedRing)
{
    MinimizableRingMenu menu(nullptr);
    std::vector<RingMenuItem*> items;
    for (int i = 0; i < 5; ++i) {
        auto* item = new RingMenuItem(new QAction(QString::number(i), &menu), nullptr);
        RingMenuItemColors colours(kIconColours[i], Qt::black, kIconColours[i], Qt::gray);
        item->SetColors(&colours);
        item->SetMinColors(&colours);
        // Keeps the animation short, as the test waits for it to finish in both directions.
        item->SetSizeAnimationDuration(20);
        menu.AddMenuItem(item);
        items.push_back(item);
    }
    menu.SetVirtualSize(280, 280);
    // Shows the ring small first; the plain ShowMe below then expands it, so the picture is taken
    // after a real change of size.
    menu.ShowMe(true);
    ASSERT_TRUE(WaitFor([&] { return Settled(menu); }));
    menu.ShowMe();
    ASSERT_TRUE(WaitFor([&] { return menu.IsExpanded() && Settled(menu); }));
    const QImage expanded = Picture(menu);
    Keep(expanded, "ringmenu_minimisable_expanded.png");
    // Each segment's middle radius, a quarter into it: clear of its label.
    std::vector<QPointF> middles;
    // The points are collected while the ring is expanded, because minimising takes the items'
    // size ratio to 0 and the circles could no longer supply them.
    for (const RingMenuItem* item : items) {
        // Both widths are diameters, so a quarter of their sum is the mean radius: widths of 180
        // and 100 give 70.
        const double radius = (item->OuterCircleRect().width() + item->InnerCircleRect().width()) / 4;
        middles.push_back(Polar(item->OuterCircleRect().center(), item->StartAngle() + item->SpanAngle() / 4, radius));
    }
    menu.HideMe();
    // Waits for both, since the menu going out of sight and the items coming to rest are separate
    // conditions.
    ASSERT_TRUE(WaitFor([&] { return !menu.isVisible() && Settled(menu); }));
    const QImage minimised = Picture(menu);
    Keep(minimised, "ringmenu_minimised.png");
    for (int i = 0; i < 5; ++i) {
        // The same point must be coloured before and empty after, which shows that the minimising
        // cleared it and that it was not blank from the start.
        EXPECT_TRUE(Near(PixelAt(expanded, middles[i]), kIconColours[i])) << i;
        EXPECT_EQ(PixelAt(minimised, middles[i]).alpha(), 0) << i;
        EXPECT_DOUBLE_EQ(items[i]->CurrentSizeRatio(), 0.0);
    }
}

} // namespace
} // namespace Kvl::UiToolkit
