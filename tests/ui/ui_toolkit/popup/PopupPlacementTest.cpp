// Popup placement over screen geometries, without any screen.
#include <ui_toolkit/popup/PopupPlacement.h>

#include <gtest/gtest.h>

namespace Kvl::UiToolkit {
namespace {

using namespace UiBase;
using namespace PopupPlacement;

struct SAreaCase {
    QPoint point;
    EArrowPosition expected;
};

TEST(PopupPlacementTest, TheAreaGridNamesTheSide)
{
    const QRectF area(0, 0, 300, 300);
    const SAreaCase cases[] = {
        {{10, 10}, EArrowPosition_AboveLeft},    {{150, 10}, EArrowPosition_Above},
        {{290, 10}, EArrowPosition_AboveRight},  {{10, 150}, EArrowPosition_Left},
        {{150, 150}, EArrowPosition_Below},      {{290, 150}, EArrowPosition_Right},
        {{10, 290}, EArrowPosition_BelowLeft},   {{150, 290}, EArrowPosition_Below},
        {{290, 290}, EArrowPosition_BelowRight}, {{400, 150}, EArrowPosition_AboveLeft},
        {{-1, -1}, EArrowPosition_AboveLeft},    {{100, 100}, EArrowPosition_AboveLeft},
    };
    for (const SAreaCase& c : cases) {
        EXPECT_EQ(ChooseByArea(c.point, area), c.expected) << c.point.x() << "," << c.point.y();
    }
}

struct SFitCase {
    EArrowPosition position;
    QPoint point;
    EArrowPosition expected;
};

TEST(PopupPlacementTest, ASideThatDoesNotFitIsReplacedOnceWithoutRetest)
{
    const QRect frame(0, 0, 1000, 800); // inner bounds 10..989, 10..789
    const QSize content(200, 100);
    const SFitCase cases[] = {
        {EArrowPosition_Right, {700, 400}, EArrowPosition_Right},
        {EArrowPosition_Right, {800, 400}, EArrowPosition_Left},
        {EArrowPosition_Below, {500, 700}, EArrowPosition_Above},
        {EArrowPosition_Above, {500, 100}, EArrowPosition_Below},
        {EArrowPosition_Left, {100, 400}, EArrowPosition_Right},
        {EArrowPosition_BelowRight, {800, 400}, EArrowPosition_BelowLeft},
        {EArrowPosition_BelowRight, {800, 700}, EArrowPosition_AboveLeft},
        {EArrowPosition_BelowRight, {500, 700}, EArrowPosition_AboveRight},
        {EArrowPosition_AboveLeft, {100, 50}, EArrowPosition_BelowRight},
        {EArrowPosition_AboveRight, {800, 400}, EArrowPosition_AboveLeft},
        // Too wide on both sides: mirrored once, never back.
        {EArrowPosition_BelowLeft, {100, 400}, EArrowPosition_BelowRight},
        {EArrowPosition_None, {100, 400}, EArrowPosition_None},
    };
    for (const SFitCase& c : cases) {
        EXPECT_EQ(FitToFrame(c.position, c.point, content, frame), c.expected) << c.position;
    }
}

struct SFrameCase {
    const char* name;
    QPoint point;
    QList<QRect> screens;
    QRect window;
    QRect expected;
};

TEST(PopupPlacementTest, TheFrameIsTheWindowOnTheScreenOfThePoint)
{
    const QRect left(-1920, 0, 1920, 1080);
    const QRect primary(0, 0, 2560, 1440);
    const QRect above(0, -1080, 1920, 1080);
    const SFrameCase cases[] = {
        {"one screen, no window", {100, 100}, {primary}, QRect(), primary},
        {"window inside its screen", {100, 100}, {primary}, QRect(50, 50, 800, 600), QRect(50, 50, 800, 600)},
        {"window across two screens",
         {-100, 100},
         {left, primary},
         QRect(-500, 0, 1000, 700),
         QRect(-500, 0, 500, 700)},
        {"negative origin above", {100, -500}, {primary, above}, QRect(), above},
        {"point off every screen takes the nearest", {-3000, 500}, {left, primary}, QRect(), left},
        {"window on another screen leaves the point's screen",
         {-100, 100},
         {left, primary},
         QRect(100, 100, 800, 600),
         left},
        {"no screens leaves the window", {0, 0}, {}, QRect(10, 10, 100, 100), QRect(10, 10, 100, 100)},
    };
    for (const SFrameCase& c : cases) {
        EXPECT_EQ(FrameFor(c.point, c.screens, c.window), c.expected) << c.name;
    }
}

struct SClampCase {
    const char* name;
    QPoint topLeft;
    QRect window;
    QPoint expected;
};

TEST(PopupPlacementTest, ClampingKeepsThePopupInsideTheWindowOnItsOwnScreen)
{
    const QSize content(200, 100);
    const SClampCase cases[] = {
        {"inside stays", {300, 300}, QRect(0, 0, 1000, 800), {300, 300}},
        {"left of the window", {-50, 300}, QRect(0, 0, 1000, 800), {5, 300}},
        {"window further right", {100, 300}, QRect(400, 0, 1000, 800), {405, 300}},
        {"window on a screen at a negative origin", {-1950, -1000}, QRect(-1920, -1080, 1920, 1080), {-1915, -1000}},
        {"past the right edge", {900, 300}, QRect(0, 0, 1000, 800), {794, 300}},
        {"past the bottom edge", {300, 750}, QRect(0, 0, 1000, 800), {300, 694}},
        {"wider than the window: right edge wins", {0, 0}, QRect(0, 0, 150, 80), {-56, -26}},
    };
    for (const SClampCase& c : cases) {
        EXPECT_EQ(ClampIntoWindow(c.topLeft, content, c.window), c.expected) << c.name;
    }
}

struct SShapeCase {
    EArrowPosition position;
    QPoint topLeft;
    QRectF bounds;
};

TEST(PopupPlacementTest, TheBodyStandsOnItsSideOfTheAnchor)
{
    const QPoint anchor(500, 400);
    const QSize content(101, 51);
    const SShapeCase cases[] = {
        {EArrowPosition_Below, {450, 400}, {0, 0, 101, 51}},
        {EArrowPosition_Above, {450, 349}, {0, 0, 101, 51}},
        {EArrowPosition_Right, {500, 375}, {0, 0, 101, 51}},
        {EArrowPosition_Left, {399, 375}, {0, 0, 101, 51}},
        {EArrowPosition_BelowRight, {500, 400}, {0, 0, 111, 61}},
        {EArrowPosition_BelowLeft, {399, 400}, {0, 0, 101, 61}},
        {EArrowPosition_AboveLeft, {399, 349}, {0, 0, 101, 51}},
        {EArrowPosition_AboveRight, {500, 349}, {0, 0, 111, 51}},
    };
    for (const SShapeCase& c : cases) {
        const SPopupShape shape = BuildShape(anchor, content, c.position, EPopupLayout_Arrow, 5);
        EXPECT_EQ(shape.topLeft, c.topLeft) << c.position;
        EXPECT_EQ(shape.shape.boundingRect(), c.bounds) << c.position;
    }
    EXPECT_TRUE(BuildShape(anchor, content, EArrowPosition_None, EPopupLayout_Arrow, 5).shape.isEmpty());
    EXPECT_EQ(BuildShape(anchor, content, EArrowPosition_BelowRight, EPopupLayout_Plain, 5).shape.boundingRect(),
              QRectF(0, 0, 101, 51));
}

TEST(PopupPlacementTest, TheAnchorIsWhereTheAimLeavesTheShape)
{
    QPainterPath shape;
    shape.addRect(QRectF(100, 100, 200, 100));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_Below, QPainterPath()), QPoint(200, 150));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_Below, shape), QPoint(200, 200));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_Above, shape), QPoint(200, 100));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_Right, shape), QPoint(300, 150));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_Left, shape), QPoint(100, 150));
    EXPECT_EQ(AnchorOnPath({200, 150}, EArrowPosition_BelowRight, shape), QPoint(250, 200));
}

TEST(PopupPlacementTest, ARingItemCutsItsCircleOutOfASuitingSide)
{
    QPoint topLeft(200, 100);
    QPainterPath shape;
    // The popup right of and above the item's centre: the angle measured from
    // the item's left lies between 180 and 270 degrees.
    EXPECT_FALSE(FitToRingItem(EArrowPosition_AboveRight, {100, 200}, 80, 20, {60, 40}, topLeft, shape));
    EXPECT_EQ(topLeft, QPoint(200, 100));
    EXPECT_TRUE(shape.isEmpty());
    EXPECT_TRUE(FitToRingItem(EArrowPosition_Left, {100, 200}, 80, 20, {60, 40}, topLeft, shape));
    EXPECT_FALSE(shape.isEmpty());
    EXPECT_NE(topLeft, QPoint(200, 100));
}

} // namespace
} // namespace Kvl::UiToolkit
