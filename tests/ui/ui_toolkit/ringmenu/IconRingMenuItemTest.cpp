// Icon items and bordered icon items: where the icon goes, what a collapsed
// or faded item shows, and the bordered item's band.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/IconRingMenuItem.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QEvent>
#include <QSignalSpy>
#include <QStateMachine>
#include <QTemporaryDir>

#include <memory>

namespace Kvl::UiToolkit {
namespace {

using Testing::Canvas;
using Testing::Near;
using Testing::PixelAt;
using Testing::Polar;
using Testing::SolidIcon;
using Testing::WaitFor;

// Geometry checks in these tests measure from kCentre, which is one pixel less than half the side.
// With y pointing down, Polar(kCentre, 0.0, 85.0) is the pixel (184, 99), to the right of the
// centre.
constexpr int kSide = 200;
const QPointF kCentre(99.0, 99.0);

// The collapsed angle and span equal the expanded ones, so collapsing changes only the size ratio,
// from 0.9 to 0.3. The items here are never shown, and Qt holds back the resize event of a hidden
// widget, so OnGeometryChanged is called by hand.
template<typename Item>
void Place(Item& item, double start, double span)
{
    item.SetInnerRadiusRatio(0.4);
    item.SetCriticalParams(0.9, start, span);
    item.SetMinSizeRatio(0.3);
    item.SetMinAngle(start);
    item.SetMinSpanAngle(span);
    item.SetSizeAnimationDuration(20);
    item.SetVirtualBounds(QRect(0, 0, kSide, kSide));
    item.resize(kSide, kSide);
    item.OnGeometryChanged(item.VirtualBounds());
}

// Paints straight into an image through PaintOn, so the item need not be visible. The canvas
// starts transparent, and an untouched pixel therefore fails Near against any opaque colour
// because its alpha differs. At ratio 2.0 the image has 400 x 400 pixels, yet callers keep using
// the same logical points.
QImage Paint(RingMenuItem& item, qreal ratio = 1.0)
{
    QImage image = Canvas(QSize(kSide, kSide), ratio);
    QPainter painter(&image);
    item.PaintOn(&painter);
    return image;
}

// A QStateMachine starts only once the event loop runs, hence the wait. The geometry is worked out
// again afterwards, when the initial state has been entered. A failed ASSERT leaves only this
// helper, not the calling test.
void Start(RingMenuItem& item, bool collapsed)
{
    item.InitStatusStateMachine(collapsed);
    ASSERT_TRUE(WaitFor([&] { return item.StatusStateMachine()->isRunning(); }));
    item.OnGeometryChanged(item.VirtualBounds());
}

TEST(IconRingMenuItemTest, TopLevelItemsArePiesAndSubMenuItemsRings)
{
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    EXPECT_FALSE(item.IsRing());
    EXPECT_EQ(item.Level(), 0);
    // The one flag drives both the shape and the level.
    item.SetSubMenuItem(true);
    EXPECT_TRUE(item.IsRing());
    EXPECT_EQ(item.Level(), 1);
}

TEST(IconRingMenuItemTest, TheIconStandsUprightInTheMiddleOfTheBand)
{
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(true);
    // The icon reaches 8 pixels from its centre to each side. The corner probe at (7, -7) lies
    // about 9.9 away, inside an upright square but outside one turned by 45 degrees, whose edge is
    // only 8 away in that direction.
    item.SetIcon(SolidIcon(16, Qt::blue));
    // A span of 90 from 315 runs through 0 to 45, so the middle of the segment points to 3
    // o'clock.
    Place(item, 315.0, 90.0);
    Start(item, false);
    // Band 38..88 around (99, 99): the icon centre is at radius 63, angle 0.
    const QPointF expected = Polar(kCentre, 0.0, 63.0);
    EXPECT_NEAR(item.IconCenter().x(), expected.x(), 1e-6);
    EXPECT_NEAR(item.IconCenter().y(), expected.y(), 1e-6);
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage picture = Paint(item, ratio);
        EXPECT_TRUE(Near(PixelAt(picture, expected), QColor(Qt::blue))) << ratio;
        // Upright: the icon's corners lie on the axes, not turned with the segment.
        EXPECT_TRUE(Near(PixelAt(picture, expected + QPointF(7.0, -7.0)), QColor(Qt::blue))) << ratio;
    }
}

TEST(IconRingMenuItemTest, TheIconMakesRoomForItsLabel)
{
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(true);
    item.SetIcon(SolidIcon(16, Qt::blue));
    Place(item, 45.0, 90.0);
    Start(item, false);
    // Six pixels below the centre is inside a 16-pixel icon, which ends 8 below. Raised by 16 / 3,
    // about 5.3, the icon covers 13.3 above to 2.7 below: this point becomes free and the one 10
    // above becomes covered. IconCenter itself is not raised.
    const QPointF lowEdge = item.IconCenter() + QPointF(0.0, 6.0);
    EXPECT_TRUE(Near(PixelAt(Paint(item), lowEdge), QColor(Qt::blue)));
    item.SetDisplayText(true);
    // Raised by a third of its height: its lower rows are now free.
    EXPECT_FALSE(Near(PixelAt(Paint(item), lowEdge), QColor(Qt::blue)));
    EXPECT_TRUE(Near(PixelAt(Paint(item), item.IconCenter() - QPointF(0.0, 10.0)), QColor(Qt::blue)));
    // The item is not highlighted, so no label is shown and the icon drops back to its unraised
    // place.
    item.SetShowTextOnlyWhenHighlighted(true);
    EXPECT_TRUE(Near(PixelAt(Paint(item), lowEdge), QColor(Qt::blue)));
}

TEST(IconRingMenuItemTest, ACollapsedItemShowsOnlyItsAlternateIcon)
{
    QTemporaryDir dir;
    const QString alternate = dir.filePath("alternate.png");
    ASSERT_TRUE(SolidIcon(12, Qt::green).save(alternate));
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(false);
    item.SetIcon(SolidIcon(16, Qt::blue));
    Place(item, 45.0, 90.0);
    Start(item, true);
    ASSERT_TRUE(WaitFor([&] { return item.IsCollapsed(); }));
    // Laid out again now that the item is known to be collapsed; the centre read next belongs to
    // this smaller form.
    item.OnGeometryChanged(item.VirtualBounds());
    const QPointF centre = item.IconCenter();
    // With no alternate icon set, a collapsed item does not fall back to its normal icon. Each
    // call to Paint draws afresh, so the alternate set below shows up at once.
    EXPECT_FALSE(Near(PixelAt(Paint(item), centre), QColor(Qt::blue)));
    EXPECT_FALSE(Near(PixelAt(Paint(item), centre), QColor(Qt::green)));
    item.SetAlternateIcon(alternate);
    EXPECT_TRUE(Near(PixelAt(Paint(item), centre), QColor(Qt::green)));
}

TEST(IconRingMenuItemTest, PixmapsWithATwiceSizedSiblingLoadAtRatioTwo)
{
    QTemporaryDir dir;
    ASSERT_TRUE(SolidIcon(16, Qt::red).save(dir.filePath("icon.png")));
    ASSERT_TRUE(SolidIcon(32, Qt::red).save(dir.filePath("icon@2x.png")));
    ASSERT_TRUE(SolidIcon(16, Qt::red).save(dir.filePath("plain.png")));
    // The path names the plain file, but the @2x sibling is what gets loaded. QPixmap::size counts
    // device pixels, so 32 at ratio 2.0 still takes up 16 logical pixels, the same as the plain
    // icon.
    const QPixmap sharp = IconRingMenuItem::LoadPixmap(dir.filePath("icon.png"));
    EXPECT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(sharp.devicePixelRatio(), 2.0);
    const QPixmap plain = IconRingMenuItem::LoadPixmap(dir.filePath("plain.png"));
    EXPECT_EQ(plain.size(), QSize(16, 16));
    EXPECT_DOUBLE_EQ(plain.devicePixelRatio(), 1.0);
}

TEST(IconRingMenuItemTest, LargeIconFallsBackToTheIcon)
{
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    item.SetIcon(SolidIcon(16, Qt::blue));
    // No large icon has been set yet, so the size is that of the 16-pixel icon.
    EXPECT_EQ(item.LargeIcon().size(), QSize(16, 16));
    item.SetLargeIcon(SolidIcon(24, Qt::red));
    EXPECT_EQ(item.LargeIcon().size(), QSize(24, 24));
}

TEST(IconRingMenuItemTest, PlatformTooltipEventsAreSwallowed)
{
    QAction action("a");
    IconRingMenuItem item(&action, nullptr, QString());
    QEvent event(QEvent::ToolTip);
    event.accept();
    EXPECT_TRUE(QCoreApplication::sendEvent(&item, &event));
    EXPECT_FALSE(event.isAccepted());
}

TEST(IconRingMenuItemTest, FactoryMakesTheActionAndTheTooltip)
{
    QWidget parent;
    // No action is passed in, so the factory has to create one. The last two arguments are read
    // back below as checkable and enabled, in that order.
    IconRingMenuItem* item = IconRingMenuItem::CreateIconRingMenuItem(nullptr, QString(), QString(), "Move", &parent,
                                                                      nullptr, nullptr, true, false);
    ASSERT_NE(item->GetAction(), nullptr);
    EXPECT_EQ(item->Text(), QStringLiteral("Move"));
    EXPECT_TRUE(item->GetAction()->isCheckable());
    EXPECT_FALSE(item->GetAction()->isEnabled());
    EXPECT_EQ(item->GetAction()->statusTip(), QStringLiteral("Move"));
    EXPECT_EQ(item->toolTip(), QStringLiteral("Move"));
}

TEST(BorderedIconRingMenuItemTest, PaintsABandAlongTheOuterEdge)
{
    QAction action("a");
    BorderedIconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(true);
    Place(item, 315.0, 90.0);
    Start(item, false);
    const QImage picture = Paint(item);
    // Outer radius 88, band 6 pixels: 85 is in the band, 60 in the fill.
    EXPECT_TRUE(Near(PixelAt(picture, Polar(kCentre, 0.0, 85.0)), QColor(210, 203, 195)));
    EXPECT_TRUE(Near(PixelAt(picture, Polar(kCentre, 0.0, 60.0)), QColor(255, 255, 255)));
    // Highlighting changes the band's colour at the same radius, and the next picture shows it
    // without waiting for an animation.
    item.SetHighlight(true);
    EXPECT_TRUE(Near(PixelAt(Paint(item), Polar(kCentre, 0.0, 85.0)), QColor(0, 113, 188)));
}

TEST(BorderedIconRingMenuItemTest, ABandWiderThanTheRadiusLeavesTheFillOnly)
{
    QAction action("a");
    BorderedIconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(true);
    // A band of 100 is wider than the outer radius of 88, so its inner edge would fall below zero.
    // No band is drawn then, and radius 85, which is band at the default thickness, shows the
    // white fill.
    item.SetBorderThickness(100);
    Place(item, 315.0, 90.0);
    Start(item, false);
    EXPECT_TRUE(Near(PixelAt(Paint(item), Polar(kCentre, 0.0, 85.0)), QColor(255, 255, 255)));
}

TEST(BorderedIconRingMenuItemTest, ADisabledItemWithItsSubMenuShownKeepsItsBand)
{
    QAction action("a");
    BorderedIconRingMenuItem item(&action, nullptr, QString());
    item.SetSubMenuItem(true);
    Place(item, 315.0, 90.0);
    Start(item, false);
    item.setEnabled(false);
    item.SetSubMenuItemShown(true);
    const QImage picture = Paint(item);
    // The fill takes a colour of its own in this combination, while the second check makes sure
    // that the band has not turned into the highlighted one.
    EXPECT_TRUE(Near(PixelAt(picture, Polar(kCentre, 0.0, 60.0)), QColor(149, 196, 228)));
    EXPECT_FALSE(Near(PixelAt(picture, Polar(kCentre, 0.0, 85.0)), QColor(0, 113, 188)));
}

} // namespace
} // namespace Kvl::UiToolkit
