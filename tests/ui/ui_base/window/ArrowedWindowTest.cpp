/*
 * Pins down, to the pixel, how an ArrowedWindow wraps a content widget in a rounded body with an
 * arrow. Many tests build the Window helper, whose 100 by 40 content gives a 123 by 67 window with
 * its tip at (60, 60), then change one thing and compare with those numbers. Two table-driven
 * suites pass arrows to GetArrowWindowSize, which fills in the arrow's anchor and angle and makes
 * it the current one, so that GetArrowPoint and GetBounds then answer for it. The expected values
 * rest on the default margin and corner radius and shift if those change.
 */
#include <ui_base/window/ArrowedWindow.h>

#include <gtest/gtest.h>

#include <QGraphicsDropShadowEffect>
#include <QLayout>
#include <QWidget>

#include <memory>

using namespace Kvl::UiBase;
using Arrow = ArrowedWindow::SArrowParam;

namespace {

// The size is fixed because the window derives its own geometry from the content's. The parent
// owns the returned widget.
QWidget* MakeContent(QWidget* parent, int width, int height)
{
    auto* content = new QWidget(parent);
    content->setFixedSize(width, height);
    return content;
}

// An ArrowedWindow with content already attached. The content is a Qt child of the window and dies
// with it, so the raw pointer must not be followed once the window is gone or a test has deleted
// the content.
struct Window {
    std::unique_ptr<ArrowedWindow> window = std::make_unique<ArrowedWindow>();
    QWidget* content = nullptr;

    Window(int width = 100, int height = 40)
    {
        content = MakeContent(window.get(), width, height);
        window->AttachWidget(content);
    }
};

} // namespace

TEST(ArrowedWindow, NewWindowOffersTheDefaultBottomArrow)
{
    ArrowedWindow window;
    ASSERT_EQ(window.GetArrowParams().size(), 1);
    EXPECT_EQ(window.GetArrowParams().first(), Arrow());
    // Starts with values unlike the default arrow, so that the comparison below shows the call
    // really overwrites its argument.
    Arrow current(ArrowedWindow::eArrowPositionTop, 1, true, 1, 1, false, 1);
    EXPECT_TRUE(window.GetCurrentArrowParam(current));
    EXPECT_EQ(current, Arrow());
    EXPECT_EQ(Arrow().position, ArrowedWindow::eArrowPositionBottom);
    EXPECT_TRUE(window.AutoDecideArrowPosition());
    EXPECT_FALSE(window.IsShadowEnabled());
}

TEST(ArrowedWindow, DefaultArrowGeometryAroundWidget)
{
    Window w;
    EXPECT_EQ(w.window->size(), QSize(123, 67));
    // The margins explain the size: 11 + 100 + 12 = 123 wide and 11 + 40 + 16 = 67 high. The
    // bottom margin is larger because the arrow needs room there.
    EXPECT_EQ(w.window->layout()->contentsMargins(), QMargins(11, 11, 12, 16));
    // The anchor (49, 39) in the content becomes (60, 50) in the window after the margin of 11,
    // and the arrow's length of 10 downwards gives (60, 60).
    EXPECT_EQ(w.window->GetArrowPoint(), QPoint(60, 60));
    // A QRect made from two points includes both, so the body is 110 by 50: the content plus 5
    // pixels on each side.
    EXPECT_EQ(w.window->GetBounds(), QRect(QPoint(6, 6), QPoint(115, 55)));
    EXPECT_EQ(w.content->geometry(), QRect(11, 11, 100, 40));

    // The outline is the rounded body plus the arrow below it, tip included.
    const QPainterPath outline = w.window->GetOutline();
    // The body ends at y = 56 in this floating-point rectangle and the tip at 60, so 4 of the
    // arrow's 10 pixels stick out of the body.
    EXPECT_EQ(outline.boundingRect(), QRectF(6, 6, 110, 54));
    EXPECT_TRUE(outline.contains(QPointF(60, 58)));  // inside the arrow
    EXPECT_FALSE(outline.contains(QPointF(45, 58))); // beside the arrow
    EXPECT_TRUE(outline.contains(QPointF(8, 30)));   // body margin left of the content
}

// One arrow and what preparing it must yield. The anchor is in content coordinates; the angle is
// in degrees and turns clockwise on screen, with 0 to the right and 90 downwards.
struct PrepareCase {
    const char* name;
    QSize content;
    Arrow arrow;
    QPoint anchor;
    int angle;
};

class ArrowPreparation : public testing::TestWithParam<PrepareCase> {};

TEST_P(ArrowPreparation, AnchorAndAngleFollowPositionOffsetAndEdge)
{
    const PrepareCase& c = GetParam();
    Window w(c.content.width(), c.content.height());
    // A copy, because the call writes the anchor and angle into its argument while the test
    // parameter is const.
    Arrow arrow = c.arrow;
    QSize size;
    QPoint tip;
    ASSERT_TRUE(w.window->GetArrowWindowSize(arrow, size, tip));
    EXPECT_EQ(arrow.anchor, c.anchor);
    EXPECT_EQ(arrow.angle, c.angle);
    Arrow current;
    w.window->GetCurrentArrowParam(current);
    EXPECT_EQ(current, arrow);
}

// With 100 by 40 content the middle of an edge is 49 or 19, since the last pixels are 99 and 39.
// An offset moves the anchor along x or y: 49 + 10 = 59. For content 40 wide, 19 + 30 = 49 is past
// the last pixel 39, so the offset is dropped and 19 stays. A custom angle holds if it points away
// from the body, like 45 at the bottom edge; 200 would point into the body and gives way to the
// edge's own angle.
const PrepareCase kPrepareCases[] = {
    {"Top", {100, 40}, Arrow(ArrowedWindow::eArrowPositionTop, 10, false, 0, 90, true, 0), {49, 0}, 270},
    {"Bottom", {100, 40}, Arrow(), {49, 39}, 90},
    {"Left", {100, 40}, Arrow(ArrowedWindow::eArrowPositionLeft, 10, false, 0, 90, true, 0), {0, 19}, 180},
    {"Right", {100, 40}, Arrow(ArrowedWindow::eArrowPositionRight, 10, false, 0, 90, true, 0), {99, 19}, 0},
    {"TopLeft", {100, 40}, Arrow(ArrowedWindow::eArrowPositionTopLeft, 10, false, 0, 90, true, 0), {0, 0}, 225},
    {"TopRight", {100, 40}, Arrow(ArrowedWindow::eArrowPositionTopRight, 10, false, 0, 90, true, 0), {99, 0}, 315},
    {"BottomRight",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionBottomRight, 10, false, 0, 90, true, 0),
     {99, 39},
     45},
    {"BottomLeft", {100, 40}, Arrow(ArrowedWindow::eArrowPositionBottomLeft, 10, false, 0, 90, true, 0), {0, 39}, 135},
    {"OffsetAlongEdge",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionBottom, 10, false, 0, 90, true, 10),
     {59, 39},
     90},
    {"OffsetOutsideIgnored",
     {40, 40},
     Arrow(ArrowedWindow::eArrowPositionBottom, 10, false, 0, 90, true, 30),
     {19, 39},
     90},
    {"OffsetOffTheEdgeKeepsAngle",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionTop, 10, false, 0, 90, false, 10),
     {49, 10},
     270},
    {"CustomIntoRightEdge",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionRight, 10, true, 200, 90, true, 0),
     {99, 19},
     0},
    {"CustomIntoBottomEdge",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionBottom, 10, true, 200, 90, true, 0),
     {49, 39},
     90},
    {"CustomAwayFromBottomEdge",
     {100, 40},
     Arrow(ArrowedWindow::eArrowPositionBottom, 10, true, 45, 90, true, 0),
     {49, 39},
     45},
};

// The row's name becomes part of the test name, so a new row needs a unique name made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Table, ArrowPreparation, testing::ValuesIn(kPrepareCases),
                         [](const testing::TestParamInfo<PrepareCase>& info) { return std::string(info.param.name); });

// The window size and the tip, in window coordinates, expected for one arrow around 100 by 40
// content.
struct GeometryCase {
    const char* name;
    Arrow arrow;
    QSize size;
    QPoint tip;
};

class ArrowGeometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(ArrowGeometry, WindowSizeAndTipPerArrow)
{
    const GeometryCase& c = GetParam();
    Window w;
    Arrow arrow = c.arrow;
    QSize size;
    QPoint tip;
    ASSERT_TRUE(w.window->GetArrowWindowSize(arrow, size, tip));
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(tip, c.tip);
    EXPECT_EQ(w.window->GetArrowPoint(), c.tip);
    // The tip lies outside the body, so the window never covers what it points at.
    EXPECT_FALSE(w.window->GetBounds().contains(tip));
}

// The content is shifted by the left and top margins before the arrow's length is added. For
// Right, the anchor (99, 19) plus 11 is (110, 30), and 10 more to the right gives (120, 30).
const GeometryCase kGeometryCases[] = {
    {"Bottom", Arrow(), {123, 67}, {60, 60}},
    {"Top", Arrow(ArrowedWindow::eArrowPositionTop, 10, false, 0, 90, true, 0), {123, 68}, {60, 6}},
    {"Right", Arrow(ArrowedWindow::eArrowPositionRight, 10, false, 0, 90, true, 0), {127, 63}, {120, 30}},
};

INSTANTIATE_TEST_SUITE_P(Table, ArrowGeometry, testing::ValuesIn(kGeometryCases),
                         [](const testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.name); });

TEST(ArrowedWindow, ZeroLengthArrowFallsBackToPlainBody)
{
    Window w;
    Arrow arrow(ArrowedWindow::eArrowPositionBottom, 0, false, 90, 90, true, 0);
    QSize size;
    QPoint tip;
    ASSERT_TRUE(w.window->GetArrowWindowSize(arrow, size, tip));
    EXPECT_EQ(size, QSize(101, 41)); // content plus twice the margin and the border
    // The tip has the same numbers as the bottom anchor: no length is added and the content is not
    // shifted by a margin.
    EXPECT_EQ(tip, QPoint(49, 39));
}

TEST(ArrowedWindow, WithoutContentNothingIsPreparedOrBuilt)
{
    ArrowedWindow window;
    Arrow arrow;
    // Values that no successful call would produce, so that an output written in spite of the
    // failure shows up.
    QSize size(-1, -1);
    QPoint tip(-1, -1);
    EXPECT_FALSE(window.GetArrowWindowSize(arrow, size, tip));
    EXPECT_EQ(size, QSize(-1, -1));
    EXPECT_EQ(arrow.anchor, QPoint());
    EXPECT_TRUE(window.GetOutline().isEmpty());
}

TEST(ArrowedWindow, SetArrowWithoutPositionChangesNothing)
{
    Window w;
    const QPainterPath outline = w.window->GetOutline();
    w.window->SetArrow(ArrowedWindow::eArrowPositionNone, 10, false, 0, 90, true, 0);
    EXPECT_EQ(w.window->GetArrowParams().size(), 1);
    EXPECT_EQ(w.window->GetOutline(), outline);
    EXPECT_EQ(w.window->size(), QSize(123, 67));
}

TEST(ArrowedWindow, SetArrowReplacesListAndRedraws)
{
    Window w;
    w.window->SetArrow(ArrowedWindow::eArrowPositionRight, 10, false, 0, 90, true, 0);
    ASSERT_EQ(w.window->GetArrowParams().size(), 1);
    EXPECT_EQ(w.window->GetArrowParams().first().position, ArrowedWindow::eArrowPositionRight);
    EXPECT_EQ(w.window->size(), QSize(127, 63));
}

TEST(ArrowedWindow, AddArrowToNonEmptyListKeepsCurrentArrowAndGeometry)
{
    Window w;
    Arrow before;
    w.window->GetCurrentArrowParam(before);
    // The list already holds the default arrow, so the new one is added as an alternative and does
    // not become current.
    w.window->AddArrow(ArrowedWindow::eArrowPositionRight, 10, false, 0, 90, true, 0);
    Arrow after;
    w.window->GetCurrentArrowParam(after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(w.window->size(), QSize(123, 67));
    ASSERT_EQ(w.window->GetArrowParams().size(), 2);
    // The added arrow is prepared at once: its anchor is the middle of the right edge although it
    // is not the one drawn.
    EXPECT_EQ(w.window->GetArrowParams().at(1).anchor, QPoint(99, 19));
}

TEST(ArrowedWindow, ArrowListGainsTheCurrentArrowWhenMissing)
{
    Window w;
    Arrow other(ArrowedWindow::eArrowPositionTopLeft, 10, false, 0, 90, true, 0);
    QSize size;
    QPoint tip;
    // Asking for a size is not a pure query. The arrow passed in becomes current and, as the list
    // lacks it, is appended to the list.
    ASSERT_TRUE(w.window->GetArrowWindowSize(other, size, tip));
    const QList<Arrow>& arrows = w.window->GetArrowParams();
    ASSERT_EQ(arrows.size(), 2);
    EXPECT_EQ(arrows.last(), other);
}

TEST(ArrowedWindow, FillColourComesFromContentUnlessTransparent)
{
    Window opaque;
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    auto* coloured = MakeContent(opaque.window.get(), 50, 50);
    coloured->setPalette(palette);
    opaque.window->AttachWidget(coloured);
    EXPECT_EQ(opaque.window->GetOutlineFillColor(), QColor(10, 20, 30));

    Window clear;
    // An alpha of 49 already counts as transparent, although it is not 0. The window then falls
    // back to half-transparent white instead of the palette colour.
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 49));
    auto* transparent = MakeContent(clear.window.get(), 50, 50);
    transparent->setPalette(palette);
    clear.window->AttachWidget(transparent);
    EXPECT_EQ(clear.window->GetOutlineFillColor(), QColor(255, 255, 255, 128));
}

TEST(ArrowedWindow, ReattachingReplacesContentAndDetachHandsItBack)
{
    Window w;
    auto* larger = MakeContent(w.window.get(), 200, 40);
    w.window->AttachWidget(larger);
    EXPECT_EQ(w.window->AttachedWidget(), larger);
    EXPECT_TRUE(w.content->isHidden());
    // The 23 pixels around the content stay the same, so 200 + 23 = 223.
    EXPECT_EQ(w.window->size(), QSize(223, 67));

    EXPECT_EQ(w.window->DetachWidget(), larger);
    // Detaching leaves the widget a hidden child of the window. A caller who wants to keep it must
    // give it another parent before the window is destroyed.
    EXPECT_EQ(larger->parentWidget(), w.window.get());
    EXPECT_TRUE(larger->isHidden());
    EXPECT_EQ(w.window->DetachWidget(), nullptr);
}

TEST(ArrowedWindow, DeletedContentIsForgotten)
{
    Window w;
    delete w.content;
    EXPECT_EQ(w.window->AttachedWidget(), nullptr);
    w.window->GenerateLayout(); // must not touch the deleted widget
}

TEST(ArrowedWindow, FollowsResizeAndHideOfVisibleContent)
{
    Window w;
    w.window->show();
    ASSERT_TRUE(w.content->isVisible());
    // No GenerateLayout call follows: the window has to notice the resize by itself, and before
    // control returns here.
    w.content->setFixedSize(200, 40);
    EXPECT_EQ(w.window->size(), QSize(223, 67));
    w.content->hide();
    EXPECT_FALSE(w.window->isVisible());
}

TEST(ArrowedWindow, ShadowKeepsItsSettingsAcrossDisableAndEnable)
{
    Window w;
    // The reference is used until the end of the test, so disabling the shadow must not destroy
    // the effect. QWidget deletes its current effect when another one is set in its place.
    QGraphicsDropShadowEffect& shadow = w.window->GetShadow();
    EXPECT_EQ(shadow.blurRadius(), 15.0);
    EXPECT_EQ(shadow.offset(), QPointF(0, 0));
    EXPECT_EQ(shadow.color(), QColor(192, 192, 192, 166));

    w.window->EnableShadow(true);
    EXPECT_TRUE(w.window->IsShadowEnabled());
    EXPECT_EQ(w.window->graphicsEffect(), &shadow);
    w.window->EnableShadow(false);
    EXPECT_FALSE(w.window->IsShadowEnabled());
    w.window->EnableShadow(true);
    EXPECT_TRUE(w.window->IsShadowEnabled());
    EXPECT_EQ(&w.window->GetShadow(), &shadow);
    EXPECT_EQ(shadow.blurRadius(), 15.0);
    EXPECT_EQ(shadow.color(), QColor(192, 192, 192, 166));
}

TEST(ArrowedWindow, PartialBackgroundSpansTheBody)
{
    Window w;
    w.window->SetPartialBackgroundColor(true, QRect(5, 2, 10, 8), Qt::red);
    // The given height of 8 is kept, from y = 13 to 20, two pixels below the content's top at 11.
    // The given width of 10 is not: the result is 110 wide, like the body.
    EXPECT_EQ(w.window->GetPartialBackgroundRect(), QRect(QPoint(11, 13), QPoint(120, 20)));
}

TEST(ArrowedWindow, CornerRadiusAndMarginTakeEffectAtNextRebuild)
{
    Window w;
    w.window->SetRoundCornerRadius(0);
    w.window->SetContentMargin(2);
    // The setters only store their values, so the old size holds until GenerateLayout runs.
    EXPECT_EQ(w.window->size(), QSize(123, 67));
    w.window->GenerateLayout();
    // Square body: the margin is 2 + 0 + 0 + 1 = 3, the arrow adds its 10 below.
    EXPECT_EQ(w.window->GetBounds(), QRect(3, 3, 100, 40));
    // With the margin of 3, the anchor (49, 39) moves to (52, 42), and the arrow's 10 pixels bring
    // the tip to (52, 52).
    EXPECT_EQ(w.window->GetArrowPoint(), QPoint(52, 52));
}
