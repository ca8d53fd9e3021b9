/*
 * Checks the toolkit's free helper functions against results worked out by hand: fitting and
 * placing rectangles, polygon measures, line crossings, text sizing, animations, shadows and a
 * shaded frame painted into an image. The geometry is mostly table-driven, with a struct holding
 * the input and expected result of each case. Several helpers answer through a reference argument,
 * so the tests fill it beforehand with a telltale value to see whether it was overwritten, cleared
 * or left alone. Expected text sizes are measured with QFontMetrics while the test runs, because
 * glyph sizes depend on the installed fonts. The window and widget tests need a running
 * QApplication.
 */
#include <ui_toolkit/frame/MainWindow.h>
#include <ui_toolkit/util/ToolkitUtils.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Kvl::UiToolkit;

namespace {

// Stands for a coordinate that is not finite; the helpers must refuse it or stay bounded instead
// of passing it into their results.
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct FitSizeCase {
    QSizeF size;
    QRectF rect;
    QRectF expected;
};

class FitSizeInRectTest : public ::testing::TestWithParam<FitSizeCase> {};

TEST_P(FitSizeInRectTest, GivesTheLargestCentredRectangleOfTheAspect)
{
    EXPECT_EQ(FitSizeInRect(GetParam().size, GetParam().rect), GetParam().expected);
}

// The scale is the smaller of the two ratios: 200 x 100 in a square of 100 gives min(0.5, 1) =
// 0.5, so 100 x 50 with 25 free above and below. A smaller size is enlarged, as 50 x 50 fills the
// whole square and keeps its offset. A zero, negative or infinite extent on either side gives the
// empty rectangle at the origin.
INSTANTIATE_TEST_SUITE_P(Cases, FitSizeInRectTest,
                         ::testing::Values(FitSizeCase{{200, 100}, {0, 0, 100, 100}, {0, 25, 100, 50}},
                                           FitSizeCase{{100, 200}, {0, 0, 100, 100}, {25, 0, 50, 100}},
                                           FitSizeCase{{50, 50}, {10, 20, 100, 100}, {10, 20, 100, 100}},
                                           FitSizeCase{{0, 100}, {0, 0, 100, 100}, {0, 0, 0, 0}},
                                           FitSizeCase{{100, -1}, {0, 0, 100, 100}, {0, 0, 0, 0}},
                                           FitSizeCase{{100, 100}, {0, 0, 0, 100}, {0, 0, 0, 0}},
                                           FitSizeCase{{100, 100}, {0, 0, 100, -5}, {0, 0, 0, 0}},
                                           FitSizeCase{{Infinity, 100}, {0, 0, 100, 100}, {0, 0, 0, 0}},
                                           FitSizeCase{{100, 100}, {0, 0, Infinity, 100}, {0, 0, 0, 0}}));

struct PositionCase {
    int code;
    bool placed;
    QPoint topLeft;
};

class PositionInRectTest : public ::testing::TestWithParam<PositionCase> {};

// A window at (100, 50) of 401 x 301: left 100, top 50, right 500, bottom 350;
// a widget of 40 x 20.
TEST_P(PositionInRectTest, PlacesTheWidgetAtTheCodedPlace)
{
    // No valid code leads to this point, so finding it afterwards proves that a refused code
    // leaves the argument alone.
    QPoint topLeft(-7, -7);
    EXPECT_EQ(PositionInRect(QRect(100, 50, 401, 301), GetParam().code, QSize(40, 20), topLeft), GetParam().placed);
    EXPECT_EQ(topLeft, GetParam().topLeft);
}

// Codes 0 to 7 run clockwise from the top left corner, and 8 is the centre. 9 and 10 stay centred
// in x, with the widget's middle a quarter and three quarters of the way down: 50 + 300/4 = 125,
// less half the height, gives 115, and 275 - 10 = 265. The right edge is QRect::right(), 100 + 401
// - 1 = 500, so the widget starts at 500 - 40 = 460.
INSTANTIATE_TEST_SUITE_P(Cases, PositionInRectTest,
                         ::testing::Values(PositionCase{0, true, {100, 50}}, PositionCase{1, true, {280, 50}},
                                           PositionCase{2, true, {460, 50}}, PositionCase{3, true, {460, 190}},
                                           PositionCase{4, true, {460, 330}}, PositionCase{5, true, {280, 330}},
                                           PositionCase{6, true, {100, 330}}, PositionCase{7, true, {100, 190}},
                                           PositionCase{8, true, {280, 190}}, PositionCase{9, true, {280, 115}},
                                           PositionCase{10, true, {280, 265}}, PositionCase{11, false, {-7, -7}},
                                           PositionCase{-1, false, {-7, -7}}));

TEST(PositionOnMainWindow, PlacesOnTheActiveWindowAndRefusesUnknownCodes)
{
    QWidget window;
    window.setGeometry(10, 20, 200, 100);
    window.show();
    window.activateWindow();
    // activateWindow() is just a request to the window system and may take effect later; setting
    // the active window in the application makes the lookup below predictable.
    QApplication::setActiveWindow(&window);
    ASSERT_EQ(FindMainOrActiveWindow(), &window);
    QPoint topLeft;
    EXPECT_TRUE(PositionOnMainWindow(EWindowPosition_TopLeft, QSize(10, 10), topLeft));
    EXPECT_EQ(topLeft, window.geometry().topLeft());
    // Code 11 is the first one past the valid range of 0 to 10.
    EXPECT_FALSE(PositionOnMainWindow(11, QSize(10, 10), topLeft));
}

TEST(FindMainOrActiveWindow, PrefersTheMainWindowToTheActiveOne)
{
    QWidget active;
    active.show();
    QApplication::setActiveWindow(&active);
    {
        // The main window is neither shown nor activated and still wins over the active window.
        // The inner scope ends its life, after which the lookup must fall back and not return a
        // destroyed window.
        MainWindow mainWindow;
        mainWindow.setGeometry(0, 0, 300, 200);
        EXPECT_EQ(FindMainOrActiveWindow(), &mainWindow);
        QPoint topLeft;
        EXPECT_TRUE(PositionOnMainWindow(EWindowPosition_BottomRight, QSize(50, 40), topLeft));
        // QRect::bottomRight() is the last pixel inside, not one past it: for 300 x 200 at the
        // origin it is (299, 199), which puts the widget at (249, 159).
        EXPECT_EQ(topLeft, mainWindow.geometry().bottomRight() - QPoint(50, 40));
    }
    EXPECT_EQ(FindMainOrActiveWindow(), &active);
}

struct AngleCase {
    QPointF first;
    QPointF second;
    double degrees;
};

class AngleBetweenTest : public ::testing::TestWithParam<AngleCase> {};

// The vertex is the origin in each case, and the two points are the ends of the arms.
TEST_P(AngleBetweenTest, IsUnsignedAndAtMost180)
{
    EXPECT_NEAR(AngleBetween(QPointF(0, 0), GetParam().first, GetParam().second), GetParam().degrees, 1e-9);
}

// Swapping the arms gives 90 both times, so the direction of turning is lost. Arm lengths do not
// matter, and an arm of no length, which has no direction, gives 0 and not a NaN.
INSTANTIATE_TEST_SUITE_P(Cases, AngleBetweenTest,
                         ::testing::Values(AngleCase{{1, 0}, {0, 1}, 90.0}, AngleCase{{0, 1}, {1, 0}, 90.0},
                                           AngleCase{{1, 0}, {-1, 0}, 180.0}, AngleCase{{1, 0}, {2, 0}, 0.0},
                                           AngleCase{{1, 0}, {1, -1}, 45.0}, AngleCase{{0, 0}, {1, 0}, 0.0},
                                           AngleCase{{1, 0}, {0, 0}, 0.0}));

TEST(PolygonArea, IsSignedByTheDirectionOfTheCorners)
{
    // Counter-clockwise is meant with y pointing up; on a widget, where y grows downwards, the
    // same corners run clockwise to the eye. The cross products of neighbouring corners are -100,
    // 200, 200 and -100, and half their sum is the area, 100.
    const QPolygonF counterClockwise({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    QPolygonF clockwise(counterClockwise);
    std::reverse(clockwise.begin(), clockwise.end());
    EXPECT_DOUBLE_EQ(PolygonArea(counterClockwise), 100.0);
    EXPECT_DOUBLE_EQ(PolygonArea(clockwise), -100.0);
    EXPECT_DOUBLE_EQ(PolygonArea(QPolygonF()), 0.0);
}

TEST(PolygonCentroid, OfASquareIsItsMiddleEitherWayRound)
{
    QPolygonF square({{10, 10}, {20, 10}, {20, 20}, {10, 20}});
    EXPECT_EQ(PolygonCentroid(square), QPointF(15, 15));
    // Reversing the corners flips the sign of the area, which must not carry over into the
    // centroid.
    std::reverse(square.begin(), square.end());
    EXPECT_EQ(PolygonCentroid(square), QPointF(15, 15));
    // Repeating the first corner to close the polygon must not give it more weight. A plain mean
    // of the five points would be (14, 16) instead of (15, 15).
    square.append(square.first());
    EXPECT_EQ(PolygonCentroid(square), QPointF(15, 15));
}

// A polygon without area has no centroid: the mean of its points stands in,
// instead of a division by zero.
TEST(PolygonCentroid, OfAPolygonWithoutAreaIsTheMeanOfItsPoints)
{
    const QPointF line = PolygonCentroid(QPolygonF({{0, 0}, {10, 0}, {20, 0}}));
    EXPECT_TRUE(std::isfinite(line.x()) && std::isfinite(line.y()));
    EXPECT_EQ(line, QPointF(10, 0));
    EXPECT_EQ(PolygonCentroid(QPolygonF({{3, 4}})), QPointF(3, 4));
    // With no points even the mean would divide by zero, so the empty polygon has a result of its
    // own.
    EXPECT_EQ(PolygonCentroid(QPolygonF()), QPointF(0, 0));
}

struct TopEdgeCase {
    QPolygon polygon;
    int minimumWidth;
    bool found;
    QPoint centre;
};

class TopEdgeCenterTest : public ::testing::TestWithParam<TopEdgeCase> {};

TEST_P(TopEdgeCenterTest, FindsAWideEnoughTopEdge)
{
    QPoint centre(-1, -1);
    EXPECT_EQ(TopEdgeCenter(GetParam().polygon, GetParam().minimumWidth, centre), GetParam().found);
    EXPECT_EQ(centre, GetParam().centre);
}

// The top edge runs from (0, 5) to (10, 5), so its width is 10 and its middle (5, 5).
const QPolygon Rectangle10Wide({{0, 5}, {10, 5}, {10, 20}, {0, 20}});

// The minimum width is inclusive: 10 passes for an edge of 10 and 11 does not. Both triangles have
// a flat top edge of 10 and are still refused, and the repeated closing point does not make a
// fourth corner. The middle of -3 and 0 is expected as -1, the half rounded towards zero. In the
// last case the top is a single corner with sloping sides, so no edge lies there.
INSTANTIATE_TEST_SUITE_P(
    Cases, TopEdgeCenterTest,
    ::testing::Values(TopEdgeCase{QPolygon({{0, 0}, {10, 0}, {5, 8}}), 1, false, {-1, -1}},
                      TopEdgeCase{Rectangle10Wide, 11, false, {-1, -1}}, TopEdgeCase{Rectangle10Wide, 10, true, {5, 5}},
                      TopEdgeCase{QPolygon({{0, 0}, {10, 0}, {5, 8}, {0, 0}}), 1, false, {-1, -1}},
                      TopEdgeCase{QPolygon({{-3, -2}, {0, -2}, {0, 9}, {-3, 9}}), 3, true, {-1, -2}},
                      TopEdgeCase{QPolygon({{0, 0}, {10, 5}, {10, 20}, {0, 20}}), 1, false, {-1, -1}}));

TEST(IntersectRectEdges, ALineThroughTheMiddleCrossesTwoEdges)
{
    // A point left over from an earlier call; the result list must be emptied and not appended to.
    QList<QPointF> points{QPointF(99, 99)};
    EXPECT_TRUE(IntersectRectEdges(QRectF(0, 0, 10, 10), QLineF(-5, 5, 15, 5), points));
    // The comparison depends on the order: the crossing with the right edge comes before the one
    // with the left, although the line runs from left to right.
    EXPECT_EQ(points, (QList<QPointF>{QPointF(10, 5), QPointF(0, 5)}));
}

TEST(IntersectRectEdges, ACornerIsFoundOnceForEachOfItsEdges)
{
    QList<QPointF> points;
    // The line ends inside at (5, 5), so it meets the outline just at the corner, which belongs to
    // the top and the left edge. Both report it, so two points do not always mean two different
    // places.
    EXPECT_TRUE(IntersectRectEdges(QRectF(0, 0, 10, 10), QLineF(-5, -5, 5, 5), points));
    EXPECT_EQ(points, (QList<QPointF>{QPointF(0, 0), QPointF(0, 0)}));
}

struct NoCrossingCase {
    QRectF rect;
    QLineF line;
};

class IntersectRectEdgesMissTest : public ::testing::TestWithParam<NoCrossingCase> {};

TEST_P(IntersectRectEdgesMissTest, FindsNothing)
{
    // The old point has to go even when nothing is found, so that a caller who ignores the return
    // value does not read stale crossings.
    QList<QPointF> points{QPointF(1, 1)};
    EXPECT_FALSE(IntersectRectEdges(GetParam().rect, GetParam().line, points));
    EXPECT_TRUE(points.isEmpty());
}

// The line counts as a segment: (2, 2) to (8, 8) would reach two corners if extended, but as it
// stands it crosses nothing.
INSTANTIATE_TEST_SUITE_P(Cases, IntersectRectEdgesMissTest,
                         ::testing::Values(NoCrossingCase{{0, 0, 10, 10}, {2, 2, 8, 8}}, // wholly inside
                                           NoCrossingCase{{0, 0, 10, 10},
                                                          {-5, 20, 15, 20}},             // parallel to an edge, outside
                                           NoCrossingCase{{0, 0, 10, 10}, {5, 5, 5, 5}}, // no length
                                           NoCrossingCase{{0, 0, 0, 0}, {2, 2, 8, 8}},   // no rectangle
                                           NoCrossingCase{{0, 0, 10, 10}, {-5, 5, Infinity, 5}})); // not finite

TEST(FitTextToRect, EmptyTextGivesZeroAndLeavesTheFontAlone)
{
    QFont font;
    font.setPointSize(13);
    const QFont before = font;
    // The font is passed in and changed in place by the other cases, so here it must come back
    // equal to its copy, with its size still given in points.
    EXPECT_EQ(FitTextToRect(QRectF(0, 0, 100, 100), QString(), font), QRectF(0, 0, 0, 0));
    EXPECT_EQ(font, before);
}

TEST(FitTextToRect, GrowsUntilOneMorePixelWouldOverflow)
{
    QFont font;
    font.setPixelSize(8);
    const QRectF rect(0, 0, 300, 80);
    const QRectF measured = FitTextToRect(rect, QStringLiteral("Kelvra"), font);
    EXPECT_GT(font.pixelSize(), 8);
    // Fitting is strict: the text must be smaller than the rectangle in both directions, and
    // touching the limit does not count.
    EXPECT_LT(measured.width(), rect.width());
    EXPECT_LT(measured.height(), rect.height());
    QFont bigger(font);
    // Measures the next size independently to show that the result is the largest that fits; it
    // must fail in at least one direction.
    bigger.setPixelSize(font.pixelSize() + 1);
    const QRect next = QFontMetrics(bigger).boundingRect(QStringLiteral("Kelvra"));
    EXPECT_FALSE(next.width() < rect.width() && next.height() < rect.height());
}

TEST(FitTextToRect, ShrinksUntilItFits)
{
    QFont font;
    font.setPixelSize(60);
    const QRectF rect(0, 0, 120, 40);
    const QRectF measured = FitTextToRect(rect, QStringLiteral("Kelvra"), font);
    EXPECT_LT(font.pixelSize(), 60);
    // Zero is not a pixel size that QFont accepts, so one is the floor for shrinking.
    EXPECT_GE(font.pixelSize(), 1);
    EXPECT_LT(measured.width(), rect.width());
    EXPECT_LT(measured.height(), rect.height());
}

TEST(FitTextToRect, NeverShrinksBelowOnePixel)
{
    QFont font;
    font.setPixelSize(12);
    const QRectF measured = FitTextToRect(QRectF(0, 0, 1, 1), QStringLiteral("Kelvra"), font);
    EXPECT_EQ(font.pixelSize(), 1);
    // At the floor the text may still be too large, and the returned rectangle is its true extent.
    // A caller cannot take it as proof that the text fits.
    EXPECT_EQ(measured, QRectF(QFontMetrics(font).boundingRect(QStringLiteral("Kelvra"))));
}

// An unbounded rectangle would let the font grow without end.
TEST(FitTextToRect, StopsGrowingAtTheLargestSize)
{
    QFont font;
    // Starts three pixels below the limit, so a few steps reach it and the test stays quick.
    font.setPixelSize(FitTextMaximumPixelSize - 3);
    FitTextToRect(QRectF(0, 0, Infinity, Infinity), QStringLiteral("K"), font);
    EXPECT_EQ(font.pixelSize(), FitTextMaximumPixelSize);
}

TEST(MeasureMultilineText, EmptyLinesAddNoHeight)
{
    QFont font;
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    int width = -1;
    int height = -1;
    // The width is that of the widest line and the height the sum of the glyph bounds of each
    // line, without line spacing. The blank middle line therefore adds nothing.
    MeasureMultilineText(QStringLiteral("W\n\ni"), font, width, height);
    EXPECT_EQ(width, std::max(metrics.boundingRect(QStringLiteral("W")).width(),
                              metrics.boundingRect(QStringLiteral("i")).width()));
    EXPECT_EQ(height,
              metrics.boundingRect(QStringLiteral("W")).height() + metrics.boundingRect(QStringLiteral("i")).height());
    MeasureMultilineText(QString(), font, width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(RegisterLatoFonts, MakesTheLatoFacesAvailable)
{
    RegisterLatoFonts();
    // A second registration must do no harm, since several users may each ask for the fonts.
    RegisterLatoFonts();
    EXPECT_TRUE(QFontDatabase().families().contains(QStringLiteral("Lato")));
}

TEST(CreatePropertyAnimation, IsOwnedByItsTarget)
{
    EXPECT_EQ(CreatePropertyAnimation(nullptr, "pos", 100, QEasingCurve::Linear), nullptr);
    // The animation is a child of its target, so nobody has to delete it. The pointer is declared
    // outside the scope to see it go with the widget.
    QPointer<QPropertyAnimation> animation;
    {
        QWidget target;
        animation = CreatePropertyAnimation(&target, "pos", 250, QEasingCurve::OutCubic);
        ASSERT_TRUE(animation);
        EXPECT_EQ(animation->parent(), &target);
        EXPECT_EQ(animation->targetObject(), &target);
        EXPECT_EQ(animation->propertyName(), QByteArray("pos"));
        EXPECT_EQ(animation->duration(), 250);
        EXPECT_EQ(animation->easingCurve().type(), QEasingCurve::OutCubic);
    }
    EXPECT_TRUE(animation.isNull());
}

TEST(AddDropShadow, InstallsAShadowOwnedByTheWidget)
{
    // A null widget must be ignored without a crash.
    AddDropShadow(nullptr);
    QWidget widget;
    AddDropShadow(&widget);
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->parent(), &widget);
    EXPECT_DOUBLE_EQ(shadow->blurRadius(), 10.0);
    // Without an offset the shadow spreads evenly on all sides.
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
}

TEST(SetBackgroundColor, FillsTheWindowRole)
{
    SetBackgroundColor(nullptr, Qt::red);
    QWidget widget;
    SetBackgroundColor(&widget, QColor(12, 34, 56));
    // A child widget paints the Window colour of its palette by itself only when this flag is set;
    // the palette entry alone could stay invisible.
    EXPECT_TRUE(widget.autoFillBackground());
    EXPECT_EQ(widget.palette().color(QPalette::Window), QColor(12, 34, 56));
}

// Painting through premultiplied alpha may round a channel by one.
::testing::AssertionResult NearColour(const QColor& actual, const QColor& expected)
{
    const bool near = std::abs(actual.red() - expected.red()) <= 1 && std::abs(actual.green() - expected.green()) <= 1
                      && std::abs(actual.blue() - expected.blue()) <= 1
                      && std::abs(actual.alpha() - expected.alpha()) <= 1;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << qPrintable(actual.name(QColor::HexArgb)) << " instead of "
                                         << qPrintable(expected.name(QColor::HexArgb));
}

QImage PaintedFrame(int rings, const QSize& size = QSize(20, 20))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Over the rings the alpha goes from 255 to 55 and the grey value from 0 to 200.
    DrawShadedFrame(&painter, image.rect(), rings, 255, 55, 0, 200);
    return image;
}

TEST(DrawShadedFrame, ShadesTheRingsFromTheStartToTheEndColour)
{
    const QImage image = PaintedFrame(3);
    // Ring 0 (corner cut 1) at the outer edge, ring 2 (no cut) two pixels in.
    EXPECT_TRUE(NearColour(image.pixelColor(10, 0), QColor(0, 0, 0, 255)));
    // Three rings have two steps between them, so each changes the alpha by (55 - 255)/2 = -100
    // and the grey by 200/2 = 100. The middle ring is therefore grey 100 with alpha 155.
    EXPECT_TRUE(NearColour(image.pixelColor(10, 1), QColor(100, 100, 100, 155)));
    EXPECT_TRUE(NearColour(image.pixelColor(10, 2), QColor(200, 200, 200, 55)));
    // The cut corner of the outer ring leaves this pixel clear, and the frame does not fill its
    // interior.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(image.pixelColor(10, 10).alpha(), 0);
}

// One ring has no step between its colours: it takes the start colour instead
// of dividing by zero.
TEST(DrawShadedFrame, ASingleRingTakesTheStartColour)
{
    const QImage image = PaintedFrame(1);
    // A single ring is also the innermost one and has no corner cut, so unlike with three rings
    // the corner pixel is painted. The opposite corner (19, 19) is the last pixel inside, and (1,
    // 1) shows that the ring is one pixel wide.
    EXPECT_TRUE(NearColour(image.pixelColor(0, 0), QColor(0, 0, 0, 255)));
    EXPECT_TRUE(NearColour(image.pixelColor(19, 19), QColor(0, 0, 0, 255)));
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
}

TEST(DrawShadedFrame, PaintsNothingForNoRingsOrAnInvertedRectangle)
{
    EXPECT_EQ(PaintedFrame(0).pixelColor(0, 0).alpha(), 0);
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With its bottom right corner before its top left one the rectangle has a width of 2 - 8 + 1
    // = -5.
    DrawShadedFrame(&painter, QRect(QPoint(8, 8), QPoint(2, 2)), 3, 255, 255, 0, 0);
    DrawShadedFrame(nullptr, QRect(0, 0, 10, 10), 3, 255, 255, 0, 0);
    painter.end();
    // Comparing whole images catches a stray pixel anywhere, which a few samples could miss.
    EXPECT_EQ(image, [] {
        QImage empty(10, 10, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }());
}

TEST(DrawShadedFrame, MoreRingsThanTheRectangleHoldsStopInsideIt)
{
    // Nested rings of 6, 4 and 2 pixels use up the square, so most of the 50 have no room. The
    // outer edge must still be painted, which shows that too many rings do not cancel the drawing.
    const QImage image = PaintedFrame(50, QSize(6, 6));
    EXPECT_NE(image.pixelColor(3, 0).alpha(), 0);
}

} // namespace
