// Ring segments: their colour set, geometry, hit testing against what they
// paint, and clipping.
#include "RingItemSupport.h"

#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuItemColors.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>

#include <memory>
#include <vector>

namespace Kvl::UiToolkit {
namespace {

using Testing::Canvas;
using Testing::PixelAt;
using Testing::Polar;

// Lays ring items out in a 200-pixel square and compares the path they report with the pixels they
// paint. PlacedItem does the layout and its Paint draws on a new canvas per call, so a point can
// be tested against ShapePath and against alpha. Polar supplies those points from a radius around
// kCentre and an angle that runs anticlockwise from the right. LabelPixels sets up its own bare
// item instead, to count what a label alone leaves on the canvas.
constexpr int kSide = 200;
// QRect counts inclusive pixels, so the centre of a 200-pixel square is (0 + 199) / 2 = 99 after
// integer division, not 100.
const QPointF kCentre(99.0, 99.0);

// An item laid out on a 200 x 200 square as a menu layout would place it.
struct PlacedItem {
    // Declared before the item, which holds a pointer to it: members are destroyed in reverse
    // order, so the action goes last.
    QAction action{"item"};
    std::unique_ptr<RingMenuItem> item;

    PlacedItem(double start, double span, bool ring = true)
    {
        item = std::make_unique<RingMenuItem>(&action, nullptr);
        item->SetIsRing(ring);
        RingMenuItemColors colors(QColor(200, 40, 40), Qt::black, QColor(200, 40, 40), Qt::gray);
        item->SetColors(&colors);
        item->SetInnerRadiusRatio(0.4);
        item->SetOuterRadiusRatio(1.0);
        // A ratio of 0.9 gives a diameter of 0.9 x 200 = 180, a radius of 90 before the gap is
        // taken off.
        item->SetCriticalParams(0.9, start, span);
        item->SetVirtualBounds(QRect(0, 0, kSide, kSide));
        item->resize(kSide, kSide);
        // Comes last, because the shape is computed here from the ratios, angles and bounds set
        // above.
        item->OnGeometryChanged(item->VirtualBounds());
    }

    QImage Paint(qreal ratio = 1.0)
    {
        QImage image = Canvas(QSize(kSide, kSide), ratio);
        QPainter painter(&image);
        item->PaintOn(&painter);
        return image;
    }
};

// All four parameters have the same type, so swapping two of them would still compile; four
// different colours make a swap show.
TEST(RingMenuItemColorsTest, FourColourConstructorTakesTextBeforeBorder)
{
    const RingMenuItemColors colors(Qt::red, Qt::green, Qt::blue, Qt::yellow);
    EXPECT_EQ(colors.BackColor(), QColor(Qt::red));
    EXPECT_EQ(colors.TextColor(), QColor(Qt::green));
    EXPECT_EQ(colors.BorderColor(), QColor(Qt::blue));
    EXPECT_EQ(colors.ShadowColor(), QColor(Qt::yellow));
    const RingMenuItemColors defaults;
    EXPECT_EQ(defaults.BackColor(), QColor(255, 255, 255, 255));
    EXPECT_EQ(defaults.BorderColor(), QColor(128, 128, 128, 255));
    EXPECT_EQ(defaults.ShadowColor(), QColor(160, 160, 164, 255));
}

TEST(RingMenuItemColorsTest, EqualityCoversTheShadowsAlpha)
{
    RingMenuItemColors a(Qt::red, Qt::green, Qt::blue, Qt::yellow);
    RingMenuItemColors b(Qt::red, Qt::green, Qt::blue, Qt::yellow);
    EXPECT_TRUE(a == b);
    QColor shadow = b.ShadowColor();
    // Yellow starts with an alpha of 255, so 254 is the smallest possible difference and leaves
    // red, green and blue alike.
    shadow.setAlpha(254);
    b.SetShadowColor(shadow);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(a == b);
}

TEST(RingMenuItemGeometryTest, NullBoundsComputeNothing)
{
    QAction action("a");
    RingMenuItem item(&action, nullptr);
    // Only the widget gets a size. The virtual bounds stay as constructed, and the widget's own
    // size must not stand in for them.
    item.resize(100, 100);
    item.OnGeometryChanged(item.VirtualBounds());
    EXPECT_TRUE(item.ShapePath().isEmpty());
    EXPECT_TRUE(item.OuterCircleRect().isEmpty());
}

TEST(RingMenuItemGeometryTest, DiameterKeepsFourPixelsOfMargin)
{
    QAction action("a");
    RingMenuItem item(&action, nullptr);
    item.SetCriticalParams(0.95, 0.0, 90.0);
    item.SetInterLevelGap(0.0);
    item.ApplyTargetValues();
    item.OnGeometryChanged(QRect(0, 0, 100, 100));
    // 100 x 0.95 would leave less than 8 pixels; 92 is used instead.
    EXPECT_DOUBLE_EQ(item.OuterCircleRect().width(), 92.0);
}

TEST(RingMenuItemGeometryTest, FullSpansAreAnAnnulusAndADisc)
{
    PlacedItem ring(0.0, 360.0);
    EXPECT_TRUE(ring.item->ShapePath().contains(Polar(kCentre, 0.0, 60.0)));
    EXPECT_TRUE(ring.item->ShapePath().contains(Polar(kCentre, 90.0, 60.0)));
    EXPECT_FALSE(ring.item->ShapePath().contains(kCentre));
    // With the ring flag off, the same ratios give the area inside the ring: the centre is hit,
    // while radius 60 lies beyond the inner 0.4 x 90 = 36.
    PlacedItem pie(0.0, 360.0, false);
    EXPECT_TRUE(pie.item->ShapePath().contains(kCentre));
    EXPECT_FALSE(pie.item->ShapePath().contains(Polar(kCentre, 0.0, 60.0)));
}

TEST(RingMenuItemGeometryTest, SetIsRingSetsTheLevel)
{
    QAction action("a");
    RingMenuItem item(&action, nullptr);
    // Both values are set in turn, so a level that merely kept its initial value would fail one of
    // the two checks.
    item.SetIsRing(false);
    EXPECT_EQ(item.Level(), 0);
    item.SetIsRing(true);
    EXPECT_EQ(item.Level(), 1);
}

// One ring segment across the wrap-around angle: what is hit is what is
// painted, at 1x and at 2x device pixel ratio.
struct HitCase {
    double angle;
    double radius;
    bool inside;
};

class RingSegmentHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(RingSegmentHitTest, HitFollowsThePaintedSegment)
{
    const HitCase c = GetParam();
    // The segment runs from 315 to 405 degrees, which is 45 past the wrap; 350 and 10 must
    // therefore both count as inside.
    PlacedItem placed(315.0, 90.0);
    const QPointF point = Polar(kCentre, c.angle, c.radius);
    EXPECT_EQ(placed.item->ShapePath().contains(point), c.inside) << c.angle << " " << c.radius;
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage picture = placed.Paint(ratio);
        // Edge pixels are only partly covered, so more than half of full alpha counts as painted.
        EXPECT_EQ(PixelAt(picture, point).alpha() > 128, c.inside) << c.angle << " " << c.radius << " x" << ratio;
    }
}

// With edges at 315 and 45 degrees, half a degree at radius 60 is about 0.5 pixels, still in the
// gap, while 320 and 40 are about 5 pixels in. Radii 45 and 82 lie within the band from 38 to 88;
// 30 and 92 lie on either side of it.
INSTANTIATE_TEST_SUITE_P(
    WrapAround, RingSegmentHitTest,
    ::testing::Values(HitCase{0.0, 60.0, true}, HitCase{10.0, 60.0, true}, HitCase{350.0, 60.0, true},
                      HitCase{320.0, 60.0, true}, HitCase{40.0, 60.0, true}, HitCase{359.9, 45.0, true},
                      HitCase{0.1, 82.0, true},
                      // the gap along each radial edge
                      HitCase{315.5, 60.0, false}, HitCase{44.5, 60.0, false},
                      // outside the arc
                      HitCase{300.0, 60.0, false}, HitCase{60.0, 60.0, false}, HitCase{180.0, 60.0, false},
                      // the centre, inside the inner circle, past the outer one
                      HitCase{0.0, 0.0, false}, HitCase{0.0, 30.0, false}, HitCase{0.0, 92.0, false}));

// One, two and many segments sharing a ring: each point in a band is hit by
// exactly the segment painted there, and none in the gaps between them.
class RingOfSegmentsTest : public ::testing::TestWithParam<int> {};

TEST_P(RingOfSegmentsTest, EachMiddleHitsOneSegmentAndEdgesHitNone)
{
    const int count = GetParam();
    const double span = 360.0 / count;
    // Centres the first segment on 90 degrees. For 12 segments the span is 30 and the start 75,
    // and the last one starts at 75 + 11 x 30 = 405, so angles above 360 must work as well.
    const double start = 90.0 - span / 2.0;
    std::vector<std::unique_ptr<PlacedItem>> items;
    for (int i = 0; i < count; ++i)
        items.push_back(std::make_unique<PlacedItem>(start + i * span, span));
    for (int i = 0; i < count; ++i) {
        const QPointF middle = Polar(kCentre, start + (i + 0.5) * span, 62.0);
        for (int j = 0; j < count; ++j)
            EXPECT_EQ(items[j]->item->ShapePath().contains(middle), i == j) << count << ": " << i << " in " << j;
        // A single segment spans the full circle and has no neighbour, so there is no gap to test.
        if (count > 1) {
            // The start of segment i is also the end of the one before it; neither may claim the
            // point.
            const QPointF edge = Polar(kCentre, start + i * span, 62.0);
            for (const auto& other : items)
                EXPECT_FALSE(other->item->ShapePath().contains(edge)) << count << ": edge " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, RingOfSegmentsTest, ::testing::Values(1, 2, 12));

TEST(RingMenuItemGeometryTest, GeomCenterIsTheMiddleOfTheBand)
{
    PlacedItem placed(315.0, 90.0);
    // Inner 38, outer 88: the middle circle has radius 63 at angle 0.
    const QPointF expected = Polar(kCentre, 0.0, 63.0);
    // The middle angle comes out as 315 + 45 = 360, the same direction as 0, so the comparison
    // allows for rounding in the trigonometry.
    EXPECT_NEAR(placed.item->GeomCenter().x(), expected.x(), 1e-6);
    EXPECT_NEAR(placed.item->GeomCenter().y(), expected.y(), 1e-6);
}

TEST(RingMenuItemPaintTest, NothingIsPaintedAtSizeZeroOrWhileHidden)
{
    PlacedItem placed(315.0, 90.0);
    const QPointF middle = Polar(kCentre, 0.0, 60.0);
    // Shows first that the point is painted at all; otherwise the zero alphas below would prove
    // nothing.
    EXPECT_GT(PixelAt(placed.Paint(), middle).alpha(), 200);
    placed.item->SetHidden(true);
    EXPECT_EQ(PixelAt(placed.Paint(), middle).alpha(), 0);
    placed.item->SetHidden(false);
    placed.item->SetCurrentSizeRatio(0.0);
    EXPECT_EQ(PixelAt(placed.Paint(), middle).alpha(), 0);
}

// Glyph pixels of a label painted along the arc of a bare segment.
int LabelPixels(const QString& text)
{
    QAction action(text);
    RingMenuItemBase item(&action, nullptr);
    // Background and border are transparent, so the pixels counted below can come only from the
    // text.
    RingMenuItemColors colors(Qt::transparent, Qt::black, Qt::transparent, Qt::gray);
    item.SetColors(&colors);
    item.SetShowBorder(false);
    item.SetInnerRadiusRatio(0.4);
    item.SetCriticalParams(0.9, 0.0, 180.0);
    item.resize(kSide, kSide);
    item.OnGeometryChanged(QRect(0, 0, kSide, kSide));
    QImage image = Canvas(QSize(kSide, kSide));
    QPainter painter(&image);
    item.PaintOn(&painter);
    // Ends the painting before the image is read.
    painter.end();
    int count = 0;
    // The threshold of 100 leaves out the faint antialiased fringe of the glyphs.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            count += image.pixelColor(x, y).alpha() > 100 ? 1 : 0;
    return count;
}

TEST(RingMenuItemPaintTest, LabelsOutsideAsciiAdvanceLikeAnyOther)
{
    const int two = LabelPixels(QString::fromUtf8("\xc3\x96\xc3\x96"));
    const int four = LabelPixels(QString::fromUtf8("\xc3\x96\xc3\x96\xc3\x96\xc3\x96"));
    // Stops here if no glyph was drawn, since two counts of zero say nothing about spacing.
    ASSERT_GT(two, 0);
    // Side by side, not stacked on one spot.
    EXPECT_GT(four, two * 3 / 2);
    // Glyphs stacked on one spot would cover about the same pixels however many there are.
    // Requiring half as many again leaves room for rounding and overlap: 101 pixels for two
    // letters ask for more than 101 x 3 / 2 = 151 for four.
    EXPECT_GT(LabelPixels("OOOO"), LabelPixels("OO") * 3 / 2);
}

TEST(RingMenuItemPaintTest, MaskRectangleClipsThePainting)
{
    PlacedItem placed(315.0, 90.0);
    placed.item->SetUseMaskRectangle(true);
    // Covers x from 0 to 159 and y from 0 to 98, so it cuts the segment on two sides. The first
    // point, near (146, 82), is inside; the second, near (146, 116), is below it; the third, near
    // (178, 85), is to its right.
    placed.item->SetMaskRectangle(QRect(0, 0, 160, 99));
    const QImage picture = placed.Paint();
    EXPECT_GT(PixelAt(picture, Polar(kCentre, 20.0, 50.0)).alpha(), 200);
    EXPECT_EQ(PixelAt(picture, Polar(kCentre, 340.0, 50.0)).alpha(), 0);
    EXPECT_EQ(PixelAt(picture, Polar(kCentre, 10.0, 80.0)).alpha(), 0);
}

TEST(RingMenuItemPaintTest, EdgesAreAntialiased)
{
    PlacedItem placed(0.0, 360.0);
    const QImage picture = placed.Paint();
    // Along a row through the centre the outer edge fades over a pixel or two.
    int partial = 0;
    // With an outer radius of 88 the edge falls near x = 99 + 88 = 187, well within the columns
    // scanned.
    for (int x = 180; x < 195; ++x) {
        const int alpha = picture.pixelColor(x, 99).alpha();
        if (alpha > 0 && alpha < 255)
            ++partial;
    }
    EXPECT_GE(partial, 1);
}

} // namespace
} // namespace Kvl::UiToolkit
