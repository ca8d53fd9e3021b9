/*
 * Checks where WidgetPosCalculator puts a popup next to a reference widget or point. The path
 * under test builds a list of candidate sides, computes a position for each, tests it against the
 * free area of the active window and reports the side chosen through Direction. Popups with an
 * arrow go through pairs of arrow and side instead, and may slide along the edge while the arrow's
 * offset makes up for it. The free area depends on the application's active window and on the
 * panels docked to the popup, so the fixture sets up an active window of known size and clears it
 * afterwards.
 */
#include <ui_base/window/UiUtils.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

using namespace Kvl::UiBase;
using Arrow = ArrowedWindow::SArrowParam;

namespace {

// Opens the protected steps of a placement to the tests.
class Calculator : public WidgetPosCalculator {
public:
    using WidgetPosCalculator::ArrowPairs;
    using WidgetPosCalculator::GetMaxAvailableMovingArea;
    using WidgetPosCalculator::GetPosition;
    using WidgetPosCalculator::GetRefGeometry;
    using WidgetPosCalculator::PrepareArrowParamPairs;
    using WidgetPosCalculator::VerifyPosition;
};

// An active window whose rectangle, less 30 pixels on every side, is the free area.
class PlacementTest : public testing::Test {
protected:
    // Besides creating the window it asserts that it really became active, because without an
    // active window the calculator accepts each position and the tests would measure something
    // else.
    void SetUp() override
    {
        // Frameless, so that the window's global origin is where it is moved to.
        host = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        host->setGeometry(0, 0, 400, 300);
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_EQ(QApplication::activeWindow(), host.get());
    }

    // The active window is state of the whole application. It is cleared while the host still
    // exists, as members are destroyed after this.
    void TearDown() override { QApplication::setActiveWindow(nullptr); }

    // A child added to a window that is already visible stays hidden until shown, and hidden
    // panels do not reduce the free area. The host owns the child.
    QWidget* MakeChild(const QRect& geometry)
    {
        auto* child = new QWidget(host.get());
        child->setGeometry(geometry);
        child->show();
        return child;
    }

    // Declared before the calculator and so destroyed after it: the widgets the calculator refers
    // to, mostly children of the host, outlive it.
    std::unique_ptr<QWidget> host;
    Calculator calculator;
};

} // namespace

// The sides a caller gives, through SetDirection if single is set and SetDirections otherwise,
// with the resulting order of attempts and the current side.
struct DirectionListCase {
    const char* name;
    QList<EDirection> given;
    bool single;
    QList<EDirection> full;
    EDirection current;
};

class DirectionList : public testing::TestWithParam<DirectionListCase> {};

// In BelowRight, Left, the opposite of the last given side, comes before Above, the opposite of
// the first. Sides left over follow in the order left, above, right, below. eDirectionNone is
// dropped from the list, yet stays the current side when set through SetDirection; an empty list
// makes Left current.
TEST_P(DirectionList, CallersSidesThenOppositesThenTheRest)
{
    const DirectionListCase& c = GetParam();
    WidgetPosCalculator calculator;
    if (c.single)
        calculator.SetDirection(c.given.first());
    else
        calculator.SetDirections(c.given);
    EXPECT_EQ(calculator.Directions(), c.full);
    EXPECT_EQ(calculator.Direction(), c.current);
}

const DirectionListCase kDirectionListCases[] = {
    {"Above",
     {eDirectionAbove},
     true,
     {eDirectionAbove, eDirectionBelow, eDirectionLeft, eDirectionRight},
     eDirectionAbove},
    {"Right",
     {eDirectionRight},
     true,
     {eDirectionRight, eDirectionLeft, eDirectionAbove, eDirectionBelow},
     eDirectionRight},
    {"NoneSingle",
     {eDirectionNone},
     true,
     {eDirectionLeft, eDirectionAbove, eDirectionRight, eDirectionBelow},
     eDirectionNone},
    {"BelowRight",
     {eDirectionBelow, eDirectionRight},
     false,
     {eDirectionBelow, eDirectionRight, eDirectionLeft, eDirectionAbove},
     eDirectionBelow},
    {"Empty", {}, false, {eDirectionLeft, eDirectionAbove, eDirectionRight, eDirectionBelow}, eDirectionLeft},
    {"NoneInList",
     {eDirectionNone, eDirectionRight},
     false,
     {eDirectionRight, eDirectionLeft, eDirectionAbove, eDirectionBelow},
     eDirectionRight},
};

INSTANTIATE_TEST_SUITE_P(Table, DirectionList, testing::ValuesIn(kDirectionListCases),
                         [](const testing::TestParamInfo<DirectionListCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(WidgetPosCalculator, FreshCalculatorDefaults)
{
    WidgetPosCalculator calculator;
    // Before a setter is called the list holds one side. Setting eDirectionAbove explicitly would
    // expand it to all four.
    EXPECT_EQ(calculator.Directions(), QList<EDirection>{eDirectionAbove});
    EXPECT_EQ(calculator.Direction(), eDirectionAbove);
    EXPECT_EQ(calculator.BaseOffset(), 10);
    EXPECT_EQ(calculator.Alignment(), eWidgetsAlignCenter);
    EXPECT_EQ(calculator.AdditionalOffset(), QPoint(0, 0));
    EXPECT_EQ(calculator.Widget(), nullptr);
    EXPECT_EQ(calculator.RefWidget(), nullptr);
}

TEST_F(PlacementTest, FreshCalculatorTriesOnlyAbove)
{
    QWidget* popup = MakeChild(QRect(0, 0, 40, 20));
    calculator.SetWidget(popup);
    calculator.SetRefWidget(MakeChild(QRect(100, 40, 50, 20))); // no room above
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position));
    // Above means y = 40 - 10 - 20 = 10, which is outside the free area starting at 30. With no
    // other side to try, the call still succeeds with this position.
    EXPECT_EQ(position, QPoint(105, 10));
    EXPECT_EQ(calculator.Direction(), eDirectionAbove);
}

TEST_F(PlacementTest, ReferencePointIsASmallSquareInParentCoordinates)
{
    host->move(100, 50);
    calculator.SetWidget(MakeChild(QRect(0, 0, 10, 10)));
    calculator.SetRefPoint(QPoint(300, 200));
    EXPECT_EQ(calculator.RefWiget(), QPoint(300, 200));
    QRect ref;
    ASSERT_TRUE(calculator.GetRefGeometry(ref));
    // The popup is a child of the host, so the global point (300, 200) becomes (200, 150), widened
    // by 3 pixels each way to a 7 by 7 square.
    EXPECT_EQ(ref, QRect(QPoint(197, 147), QPoint(203, 153)));
}

TEST_F(PlacementTest, ReferenceWidgetInGlobalCoordinatesForTopLevelPopup)
{
    host->move(100, 50);
    QWidget popup;
    calculator.SetWidget(&popup);
    calculator.SetRefWidget(MakeChild(QRect(10, 20, 30, 40)));
    QRect ref;
    ASSERT_TRUE(calculator.GetRefGeometry(ref));
    // A popup without a parent is placed in global coordinates, so the host's origin is added: (10
    // + 100, 20 + 50).
    EXPECT_EQ(ref, QRect(110, 70, 30, 40));
}

TEST_F(PlacementTest, MissingPopupOrReferenceFails)
{
    QPoint position(7, 7);
    EXPECT_FALSE(calculator.GetPosition(position));
    calculator.SetWidget(MakeChild(QRect(0, 0, 10, 10)));
    EXPECT_FALSE(calculator.GetPosition(position));
    QWidget* ref = MakeChild(QRect(100, 100, 10, 10));
    calculator.SetRefWidget(ref);
    delete ref; // a reference deleted while set reads as unset
    EXPECT_FALSE(calculator.GetPosition(position));
    // No failed call has written to the output, so a caller keeps its previous position.
    EXPECT_EQ(position, QPoint(7, 7));
}

// One placement without an arrow. The reference rectangle and the expected top left corner are
// both in the host's coordinates.
struct PlainCase {
    const char* name;
    QRect ref;
    QSize popup;
    QList<EDirection> directions;
    EWidgetsAlign alignment;
    QPoint additionalOffset;
    QPoint expected;
    EDirection chosen;
};

class PlainPlacement : public PlacementTest, public testing::WithParamInterface<PlainCase> {};

// Above a reference at (100, 100) sized 50 by 20, a 40 by 20 popup gets x = 100 + (50 - 40) / 2 =
// 105 and y = 100 - 10 - 20 = 70. Below it starts at 119 + 10 = 129, as the reference's last row
// is 119, and AlignEnd gives x = 149 - 40 = 109. A popup 500 wide fits nowhere, so the last side
// tried, Right, stands.
TEST_P(PlainPlacement, FirstSideThatFitsWins)
{
    const PlainCase& c = GetParam();
    calculator.SetWidget(MakeChild(QRect(QPoint(0, 0), c.popup)));
    calculator.SetRefWidget(MakeChild(c.ref));
    calculator.SetDirections(c.directions);
    calculator.SetAlignment(c.alignment);
    // Added to the finished position whatever the side: (105, 70) plus (5, -3) gives (110, 67).
    calculator.SetAdditionalOffset(c.additionalOffset);
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position));
    EXPECT_EQ(position, c.expected);
    // GetPosition replaces the current side with the one it settled on, which may differ from the
    // first side given.
    EXPECT_EQ(calculator.Direction(), c.chosen);
}

// Free area (30, 30)-(369, 269); base offset 10.
const PlainCase kPlainCases[] = {
    {"Above", {100, 100, 50, 20}, {40, 20}, {eDirectionAbove}, eWidgetsAlignCenter, {}, {105, 70}, eDirectionAbove},
    {"Below", {100, 100, 50, 20}, {40, 20}, {eDirectionBelow}, eWidgetsAlignCenter, {}, {105, 129}, eDirectionBelow},
    {"Left", {100, 100, 50, 20}, {40, 20}, {eDirectionLeft}, eWidgetsAlignCenter, {}, {50, 100}, eDirectionLeft},
    {"Right", {100, 100, 50, 20}, {40, 20}, {eDirectionRight}, eWidgetsAlignCenter, {}, {159, 100}, eDirectionRight},
    {"NoRoomAboveGoesBelow",
     {100, 40, 50, 20},
     {40, 20},
     {eDirectionAbove},
     eWidgetsAlignCenter,
     {},
     {105, 69},
     eDirectionBelow},
    {"NoRoomLeftGoesRight",
     {40, 100, 50, 20},
     {40, 20},
     {eDirectionLeft},
     eWidgetsAlignCenter,
     {},
     {99, 100},
     eDirectionRight},
    {"AlignStart",
     {100, 100, 50, 20},
     {40, 20},
     {eDirectionBelow},
     eWidgetsAlignStart,
     {},
     {100, 129},
     eDirectionBelow},
    {"AlignEnd", {100, 100, 50, 20}, {40, 20}, {eDirectionBelow}, eWidgetsAlignEnd, {}, {109, 129}, eDirectionBelow},
    {"AlignStartSideways",
     {100, 100, 50, 40},
     {40, 20},
     {eDirectionRight},
     eWidgetsAlignStart,
     {},
     {159, 100},
     eDirectionRight},
    {"AdditionalOffset",
     {100, 100, 50, 20},
     {40, 20},
     {eDirectionAbove},
     eWidgetsAlignCenter,
     {5, -3},
     {110, 67},
     eDirectionAbove},
    {"PopupLargerThanArea",
     {100, 100, 50, 20},
     {500, 20},
     {eDirectionAbove},
     eWidgetsAlignCenter,
     {},
     {159, 100},
     eDirectionRight},
    {"TinyPopup", {100, 100, 50, 20}, {8, 6}, {eDirectionAbove}, eWidgetsAlignCenter, {}, {121, 84}, eDirectionAbove},
};

INSTANTIATE_TEST_SUITE_P(Table, PlainPlacement, testing::ValuesIn(kPlainCases),
                         [](const testing::TestParamInfo<PlainCase>& info) { return std::string(info.param.name); });

TEST_F(PlacementTest, WidgetRectStandsInForThePopupsOwnRectangle)
{
    calculator.SetWidget(MakeChild(QRect(0, 0, 10, 10)));
    calculator.SetRefWidget(MakeChild(QRect(100, 100, 50, 20)));
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position, QRect(0, 0, 40, 20)));
    // The same result as for a real 40 by 20 popup; the widget's own 10 by 10 size plays no part.
    EXPECT_EQ(position, QPoint(105, 70));
}

TEST_F(PlacementTest, WithoutActiveWindowEveryCandidateIsAccepted)
{
    calculator.SetWidget(MakeChild(QRect(0, 0, 40, 20)));
    calculator.SetRefWidget(MakeChild(QRect(100, 5, 50, 20)));
    calculator.SetDirection(eDirectionAbove);
    // Undoes the activation from SetUp, leaving no free area to test against.
    QApplication::setActiveWindow(nullptr);
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position));
    // y = 5 - 10 - 20 = -25 lies above the host, yet Above is kept and no other side is tried.
    EXPECT_EQ(position, QPoint(105, -25));
}

// A popup rectangle at its candidate place, whether it fits, and if not, the overhang reported:
// negative at the left or top, positive at the right or bottom.
struct CorrectionCase {
    const char* name;
    QRect popup; // already at its candidate position
    bool fits;
    QPoint correction;
};

class Correction : public PlacementTest, public testing::WithParamInterface<CorrectionCase> {};

// The correction is the overhang, capped by the popup's span less 70. At x = 10 the overhang is
// 20: a width of 100 allows 30 and gives -20, a width of 80 allows 10 and gives -10, and a width
// of 50 allows nothing, so it gives 0 and not a shift the other way. If both axes overhang, the
// horizontal one is corrected.
TEST_P(Correction, OneAxisNeverPushedOutward)
{
    const CorrectionCase& c = GetParam();
    calculator.SetWidget(MakeChild(QRect(0, 0, 10, 10)));
    // A marker value, to show that a popup that fits leaves the output alone.
    const QPoint untouched(1234, 1234);
    QPoint correction = untouched;
    EXPECT_EQ(calculator.VerifyPosition(c.popup.topLeft(), QRect(QPoint(0, 0), c.popup.size()), correction), c.fits);
    EXPECT_EQ(correction, c.fits ? untouched : c.correction);
}

// Free area (30, 30)-(369, 269); the arrow keeps 70 pixels of the window's span.
const CorrectionCase kCorrectionCases[] = {
    {"Fits", {30, 30, 340, 240}, true, {}},
    {"LeftWide", {10, 100, 100, 40}, false, {-20, 0}},
    {"LeftExactlyNinety", {10, 100, 90, 40}, false, {-20, 0}},
    {"LeftLimitedBySpan", {10, 100, 80, 40}, false, {-10, 0}},
    {"LeftNarrowerThanReserve", {10, 100, 50, 40}, false, {0, 0}},
    {"Right", {300, 100, 100, 40}, false, {30, 0}},
    {"LeftAndTopHorizontalOnly", {10, 10, 200, 40}, false, {-20, 0}},
    {"Top", {100, 10, 100, 100}, false, {0, -20}},
    {"TopShortPopup", {100, 10, 100, 40}, false, {0, 0}},
    {"Bottom", {100, 200, 100, 100}, false, {0, 30}},
    {"LargerThanArea", {0, 0, 500, 400}, false, {-30, 0}},
};

INSTANTIATE_TEST_SUITE_P(Table, Correction, testing::ValuesIn(kCorrectionCases),
                         [](const testing::TestParamInfo<CorrectionCase>& info) {
                             return std::string(info.param.name);
                         });

// Each visible panel takes its extent off the side it is docked to: 30 + 100 = 130 on the left and
// 269 - 50 = 219 at the bottom. The panel's other dimension does not matter.
TEST_F(PlacementTest, DockedPanelsShrinkTheFreeArea)
{
    QWidget* flyout = MakeChild(QRect(0, 0, 40, 20));
    QWidget* left = MakeChild(QRect(0, 0, 100, 10));
    QWidget* below = MakeChild(QRect(0, 0, 10, 50));
    QWidget* hidden = MakeChild(QRect(0, 0, 60, 60));
    hidden->hide();
    setDirectionTo(left, eDirectionLeft);
    setDirectionTo(below, eDirectionBelow);
    // This panel would cut 60 pixels off the top if it counted; the top stays at 30 because it is
    // hidden.
    setDirectionTo(hidden, eDirectionAbove);
    setSubWidgets(flyout, {left, below, hidden});
    calculator.SetWidget(flyout);
    QRect area;
    ASSERT_TRUE(calculator.GetMaxAvailableMovingArea(area));
    EXPECT_EQ(area, QRect(QPoint(130, 30), QPoint(369, 219)));

    delete left; // a panel deleted without undocking no longer counts
    ASSERT_TRUE(calculator.GetMaxAvailableMovingArea(area));
    EXPECT_EQ(area, QRect(QPoint(30, 30), QPoint(369, 219)));
}

TEST_F(PlacementTest, DockedPanelsOfArrowedContentCount)
{
    auto* window = new ArrowedWindow(host.get());
    auto* flyout = new QWidget(window);
    flyout->setFixedSize(50, 20);
    window->AttachWidget(flyout);
    QWidget* right = MakeChild(QRect(0, 0, 70, 10));
    setDirectionTo(right, eDirectionRight);
    // The panels are recorded on the content, while the calculator is given the surrounding window
    // and has to look inside it. The right edge becomes 369 - 70 = 299.
    setSubWidgets(flyout, {right});
    calculator.SetWidget(window);
    QRect area;
    ASSERT_TRUE(calculator.GetMaxAvailableMovingArea(area));
    EXPECT_EQ(area, QRect(QPoint(30, 30), QPoint(299, 269)));
}

TEST(WidgetPosCalculator, NoFreeAreaWithoutPopupOrActiveWindow)
{
    Calculator calculator;
    QRect area;
    EXPECT_FALSE(calculator.GetMaxAvailableMovingArea(area));
    QWidget popup;
    calculator.SetWidget(&popup);
    // An earlier test may have left a window active, so the state is set explicitly.
    QApplication::setActiveWindow(nullptr);
    EXPECT_FALSE(calculator.GetMaxAvailableMovingArea(area));
}

// An arrow is paired with the side opposite to where it points: with a bottom arrow the window
// sits above the reference. With the flag set, three arrows for each of the four sides follow the
// caller's own.
TEST(WidgetPosCalculator, ArrowPairsFromArrowsAndPriorityList)
{
    Calculator calculator;
    calculator.SetDirection(eDirectionAbove);
    const Arrow bottom;
    calculator.PrepareArrowParamPairs({bottom}, true);
    const auto& pairs = calculator.ArrowPairs();
    // One pair from the caller, twelve generated ones, and the first pair repeated at the end.
    ASSERT_EQ(pairs.size(), 1 + 4 * 3 + 1);
    EXPECT_EQ(pairs.first().first, bottom);
    EXPECT_EQ(pairs.first().second, eDirectionAbove);
    const QList<ArrowedWindow::EArrowPosition> belowPositions = {
        ArrowedWindow::eArrowPositionTop, ArrowedWindow::eArrowPositionTopLeft, ArrowedWindow::eArrowPositionTopRight};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the caller's pair and 1 to 3 belong to Above, so the arrows for Below begin
        // at index 4.
        EXPECT_EQ(pairs.at(4 + i).first.position, belowPositions.at(i));
        EXPECT_EQ(pairs.at(4 + i).second, eDirectionBelow);
    }
    EXPECT_EQ(pairs.last(), pairs.first());

    calculator.PrepareArrowParamPairs({bottom}, false);
    // A single pair is not repeated when nothing is generated after it.
    EXPECT_EQ(calculator.ArrowPairs().size(), 1);

    const Arrow left(ArrowedWindow::eArrowPositionLeft, 10, false, 180, 90, true, 0);
    const Arrow none(ArrowedWindow::eArrowPositionNone, 10, false, 0, 90, true, 0);
    calculator.PrepareArrowParamPairs({left, none, bottom}, false);
    // The arrow without a position is skipped; the two others and the repeated first pair make
    // three.
    ASSERT_EQ(calculator.ArrowPairs().size(), 3);
    EXPECT_EQ(calculator.ArrowPairs().at(0).second, eDirectionRight);
    EXPECT_EQ(calculator.ArrowPairs().at(1).second, eDirectionAbove);
    EXPECT_EQ(calculator.ArrowPairs().at(2), calculator.ArrowPairs().at(0));

    calculator.PrepareArrowParamPairs({}, false);
    EXPECT_TRUE(calculator.ArrowPairs().isEmpty());
}

TEST(WidgetPosCalculator, AutoDecidedArrowsStartWithoutOffsetOrCustomAngle)
{
    Calculator calculator;
    calculator.SetDirection(eDirectionRight);
    const Arrow custom(ArrowedWindow::eArrowPositionBottom, 14, true, 80, 60, true, 12);
    calculator.PrepareArrowParamPairs({custom}, true);
    const auto& pairs = calculator.ArrowPairs();
    ASSERT_GE(pairs.size(), 2);
    // Index 0 holds the caller's arrow, so the first generated one is at index 1. It takes length
    // and apex angle from the caller's arrow, but starts in the middle of its edge with the edge's
    // own angle.
    const Arrow& first = pairs.at(1).first;
    EXPECT_EQ(first.position, ArrowedWindow::eArrowPositionLeft);
    EXPECT_EQ(pairs.at(1).second, eDirectionRight);
    EXPECT_EQ(first.length, 14);
    EXPECT_EQ(first.apexAngle, 60);
    EXPECT_EQ(first.offset, 0);
    EXPECT_FALSE(first.customAngle);
}

// Adds a helper for popups with an arrow. The window belongs to the host, and the content member
// refers to the one made last.
class ArrowedPlacement : public PlacementTest {
protected:
    ArrowedWindow* MakeWindow(int width, int height)
    {
        auto* window = new ArrowedWindow(host.get());
        content = new QWidget(window);
        content->setFixedSize(width, height);
        window->AttachWidget(content);
        return window;
    }

    QWidget* content = nullptr;
};

TEST_F(ArrowedPlacement, FittingWindowGoesAboveWithTipAtReference)
{
    // The reference starts at y = 300, beyond the 300 pixel high default host. At 600 by 500 the
    // free area runs to (569, 469), so the window fits without sliding.
    host->resize(600, 500);
    ArrowedWindow* window = MakeWindow(100, 40);
    calculator.SetWidget(window);
    calculator.SetRefWidget(MakeChild(QRect(QPoint(200, 300), QPoint(299, 329))));
    calculator.SetDirection(eDirectionAbove);
    QPoint position;
    // The last argument asks for placement by arrow, which needs an ArrowedWindow as the popup.
    ASSERT_TRUE(calculator.GetPosition(position, QRect(), true));
    EXPECT_EQ(position, QPoint(189, 229));
    // The tip sits at the reference's centre, x = 249, and at y = 289, which leaves the 10 rows
    // from 290 to 299 free before the reference. Taking off the arrow point (60, 60) gives the
    // position (189, 229).
    EXPECT_EQ(position + window->GetArrowPoint(), QPoint(249, 289));
    EXPECT_EQ(calculator.Direction(), eDirectionAbove);
    EXPECT_EQ(calculator.ArrowPairs().first().first.position, ArrowedWindow::eArrowPositionBottom);
}

TEST_F(ArrowedPlacement, WindowAtTheAreaEdgeSlidesItsArrow)
{
    ArrowedWindow* window = MakeWindow(100, 40);
    calculator.SetWidget(window);
    calculator.SetRefWidget(MakeChild(QRect(QPoint(40, 200), QPoint(99, 229))));
    calculator.SetDirection(eDirectionAbove);
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position, QRect(), true));
    // Unslid, the window would start at x = 9; it moves in by 21 pixels while
    // the tip keeps pointing at the reference's centre.
    EXPECT_EQ(position, QPoint(30, 129));
    EXPECT_EQ(position + window->GetArrowPoint(), QPoint(69, 189));
    Arrow current;
    window->GetCurrentArrowParam(current);
    // The offset is opposite to the window's move. The anchor goes from 49 to 28 and the tip to 11
    // + 28 = 39 within the window, so 30 + 39 = 69 is still the reference's centre.
    EXPECT_EQ(current.offset, -21);
    EXPECT_TRUE(current.horizontalOffset);
    EXPECT_EQ(window->GetArrowParams().last(), current); // the slid arrow joins the list
}

TEST_F(ArrowedPlacement, SmallWindowIsNotPushedFurtherOut)
{
    ArrowedWindow* window = MakeWindow(20, 10);
    calculator.SetWidget(window);
    calculator.SetRefWidget(MakeChild(QRect(QPoint(20, 200), QPoint(39, 219))));
    calculator.SetDirection(eDirectionAbove);
    QPoint position;
    ASSERT_TRUE(calculator.GetPosition(position, QRect(), true));
    Arrow current;
    window->GetCurrentArrowParam(current);
    // The window is narrower than the 70 pixels kept for the arrow, so there is no span to slide
    // along, and the offset stays 0 instead of changing sign.
    EXPECT_EQ(current.offset, 0);
    EXPECT_EQ(position + window->GetArrowPoint(), QPoint(29, 189));
}

TEST_F(ArrowedPlacement, FailsForPopupsThatCannotCarryAnArrow)
{
    calculator.SetRefWidget(MakeChild(QRect(100, 100, 50, 20)));
    QPoint position(7, 7);

    // An ordinary widget has no arrow to prepare, so it fails although it could be placed without
    // one.
    calculator.SetWidget(MakeChild(QRect(0, 0, 40, 20)));
    EXPECT_FALSE(calculator.GetPosition(position, QRect(), true));

    // An ArrowedWindow without content fails too, because no size or tip can be worked out for it.
    auto* empty = new ArrowedWindow(host.get());
    calculator.SetWidget(empty);
    EXPECT_FALSE(calculator.GetPosition(position, QRect(), true));
    EXPECT_EQ(position, QPoint(7, 7));
    // This overload returns the point itself and has no success flag, so its failure looks like
    // the position (0, 0).
    EXPECT_EQ(calculator.GetPosition(QRect(100, 100, 50, 20), QRect(), QPoint()), QPoint(0, 0));
}
