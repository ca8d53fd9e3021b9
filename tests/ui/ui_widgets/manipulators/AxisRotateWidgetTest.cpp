/*
 * Drives a rotate ring with mouse input and checks how far it turns, what it signals and what it
 * shows during a drag. Ring builds the widget, converts angles to world points and records each
 * signalled turn with its sign; the tests project those points to pixels and press, move and
 * release there. A press at angle zero on a slightly larger radius takes the ratchet, which turns
 * in whole steps, while a press elsewhere on the ring turns it freely. The stage is created before
 * the ring so that it outlives the widget.
 */
#include "ManipulatorTestSupport.h"

#include <Mavix/Objects/Vector3.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Kvl::UiWidget::AxisRotateWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr float kPi = 3.14159265f;
constexpr float kRingScale = 5.0f;
// A factor on the ring's radius: 5 * 1.0625 is 5.3125 units from the centre, where a press meets
// the ratchet.
constexpr float kRatchetRim = 1.0625f;

float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// A ring of radius 5 at the origin; its points are reached by angle from a
// first axis u towards v = direction x u, the positive sense about the direction.
struct Ring {
    Ring(Stage& stage, const Hwx::vec3<float>& direction)
        : widget(AxisRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator)), normal(unit(direction)),
          u(unit(Hwx::vec3<float>(Mavix::Objects::Vector3<float>(normal).getPerpendicularVector()))), v(normal.cross(u))
    {
        widget->setScale(kRingScale);
        widget->setDirection(normal);
        // Puts the ratchet on u, so that it stands at angle 0 and at(0, kRatchetRim) hits it.
        widget->setRatchetDirection(u);
        // The callback keeps a pointer to this Ring, so the Ring must stay where it was built.
        QObject::connect(widget.get(), &AxisRotateWidget::widgetSingleAxisRotate,
                         [this](float angle, const Hwx::Objects::XLine<float>& axis) {
                             EXPECT_GE(angle, 0.0f);
                             EXPECT_LT(distance(axis.Point, widget->getPosition()), 1e-6f);
                             // The signal's angle is never negative; the sense is in the axis. A
                             // turn of -5 degrees arrives as 5 degrees about the reversed
                             // direction, the dot product is negative, and -5 is recorded, in
                             // radians.
                             signedTurns.push_back(axis.Direction.dot(normal) > 0.0f ? angle : -angle);
                         });
    }

    Hwx::vec3<float> at(float degrees, float rim = 1.0f) const
    {
        const float a = radians(degrees);
        // Relative to the origin, where the ring stands: at(0) is 5 * u and at(90) is 5 * v.
        return (u * std::cos(a) + v * std::sin(a)) * (kRingScale * rim);
    }
    float turned() const
    {
        // The signed sum, so turns there and back cancel out.
        float sum = 0.0f;
        for (const float turn : signedTurns)
            sum += turn;
        return sum;
    }
    // The angle the ratchet now stands at about the normal, from u.
    float ratchetDegrees() const
    {
        const Hwx::vec3<float> r = widget->ratchet()->getPosition();
        // Only the direction counts, as the ratchet's distance cancels in atan2. The result lies
        // between -180 and 180.
        return std::atan2(r.dot(v), r.dot(u)) * 180.0f / kPi;
    }

    std::unique_ptr<AxisRotateWidget> widget;
    // Members are initialised in the order they are declared: u is computed from normal, and v
    // from both, so this order must stay.
    Hwx::vec3<float> normal, u, v;
    std::vector<float> signedTurns;
};

// The sign of toDegrees - fromDegrees is the expected sense: 100 to 20 is a turn of -80 degrees,
// made in 8 moves of 10.
struct Sweep {
    const char* name;
    bool perspective;
    Hwx::vec3<float> direction;
    float fromDegrees, toDegrees;
    int steps;
};

std::ostream& operator<<(std::ostream& out, const Sweep& sweep)
{
    return out << sweep.name;
}

// The mouse moves over the ring itself, so the swept angle is the ring angle
// between press and release, up to the pixel rounding.
const Sweep kSweeps[] = {
    {"PerspectiveFacingCounterClockwise", true, {0, -1, 0}, 10.0f, 70.0f, 6},
    {"PerspectiveFacingClockwise", true, {0, -1, 0}, 100.0f, 20.0f, 8},
    {"PerspectiveTiltedHalfTurn", true, {0, -1, 1}, -30.0f, 150.0f, 18},
    {"PerspectiveSteep", true, {1, -0.4f, 0}, 40.0f, -20.0f, 6},
    {"OrthographicFacing", false, {0, -1, 0}, 200.0f, 250.0f, 5},
    {"OrthographicTilted", false, {0.5f, -1, 1}, 60.0f, -60.0f, 12},
};

class AxisRotateSweep : public ::testing::TestWithParam<Sweep> {};

TEST_P(AxisRotateSweep, TurnsByTheSweptAngle)
{
    const Sweep& sweep = GetParam();
    Stage stage(sweep.perspective);
    Ring ring(stage, sweep.direction);
    const float ratchetBefore = ring.ratchetDegrees();

    const QPoint from = stage.pixelOf(ring.at(sweep.fromDegrees));
    ASSERT_TRUE(stage.press(from));
    ASSERT_EQ(stage.handler->activeWidget(), ring.widget.get());
    // A move to the pressed pixel has swept nothing yet and must not signal a turn.
    stage.move(from);
    EXPECT_TRUE(ring.signedTurns.empty()) << "nothing turns when the drag starts";
    for (int step = 1; step <= sweep.steps; ++step) {
        // Splits the sweep into small moves, so 10 to 70 in 6 steps visits 20, 30 and so on up to
        // 70. The half turn needs this: in a single move of 180 degrees the two senses could not
        // be told apart. The float factor comes before the division, so no fraction is lost.
        const float degrees = sweep.fromDegrees + (sweep.toDegrees - sweep.fromDegrees) * step / sweep.steps;
        stage.move(stage.pixelOf(ring.at(degrees)));
    }
    const float expected = radians(sweep.toDegrees - sweep.fromDegrees);
    EXPECT_NEAR(ring.turned(), expected, radians(1.0f));
    EXPECT_NEAR(ring.widget->getAccumulatedAngle(), ring.turned(), 1e-4f);
    ASSERT_NE(ring.widget->angleLabel(), nullptr);
    // stof skips the leading space in the label. One decimal is shown, so rounding alone can be
    // off by 0.05, just inside the tolerance of 0.06.
    const float shown = std::stof(ring.widget->angleLabel()->getText());
    EXPECT_NEAR(shown, ring.turned() * 180.0f / kPi, 0.06f) << "the label shows degrees";
    // The label and the accumulated angle are read before this, because the release takes the
    // label away.
    stage.release(stage.pixelOf(ring.at(sweep.toDegrees)));

    EXPECT_EQ(ring.widget->angleLabel(), nullptr);
    EXPECT_NEAR(ring.ratchetDegrees() - ratchetBefore, sweep.toDegrees - sweep.fromDegrees, 1.0f)
        << "the handler turned the ring with its ratchet";
    EXPECT_LT(distance(ring.widget->getDirection(), ring.normal), 1e-5f) << "the axis stays";
}

INSTANTIATE_TEST_SUITE_P(Drags, AxisRotateSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

struct RatchetMove {
    float toDegrees;       // on the ratchet's rim, from where the ratchet was pressed
    float expectedDegrees; // turned by this move
};

struct RatchetDrag {
    const char* name;
    bool perspective;
    // In degrees, like the moves; the signalled turns are in radians.
    double step;
    std::vector<RatchetMove> moves;
};

std::ostream& operator<<(std::ostream& out, const RatchetDrag& drag)
{
    return out << drag.name;
}

class AxisRotateRatchet : public ::testing::TestWithParam<RatchetDrag> {};

// Moves are measured from the last position that turned the ring; a move turns
// by whole steps, the rest of the sweep is dropped, and sweeps of 45 degrees
// or more turn nothing.
TEST_P(AxisRotateRatchet, TurnsInWholeStepsFromTheLastAcceptedPosition)
{
    const RatchetDrag& drag = GetParam();
    Stage stage(drag.perspective);
    Ring ring(stage, {0, -1, 0});
    // The step has to be set before the press, as the whole drag is expected to use it.
    ASSERT_TRUE(ring.widget->setAngleStep(drag.step));

    ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f, kRatchetRim))));
    ASSERT_NE(ring.widget->ratchetGhost(), nullptr) << "the press hit the ratchet";
    float total = 0.0f;
    for (const RatchetMove& move : drag.moves) {
        const size_t before = ring.signedTurns.size();
        stage.move(stage.pixelOf(ring.at(move.toDegrees, kRatchetRim)));
        // Zero means that no signal comes at all, not a signal with an angle of zero.
        if (move.expectedDegrees == 0.0f) {
            EXPECT_EQ(ring.signedTurns.size(), before) << "to " << move.toDegrees;
            continue;
        }
        // An accepted move gives one signal however many steps it covers: 38 degrees at a step of
        // 5 is one turn of 35, not seven of 5.
        ASSERT_EQ(ring.signedTurns.size(), before + 1) << "to " << move.toDegrees;
        // This comparison allows only a few float roundings, so the expected value is built in
        // double as one step in radians times the number of steps, and narrowed once at the end.
        EXPECT_FLOAT_EQ(ring.signedTurns.back(),
                        float(drag.step * 3.14159265358979323846 / 180.0 * (move.expectedDegrees / drag.step)))
            << "to " << move.toDegrees;
        total += move.expectedDegrees;
    }
    EXPECT_NEAR(ring.widget->getAccumulatedAngle(), radians(total), 1e-5f);
    ASSERT_NE(ring.widget->angleLabel(), nullptr);
    // A ratchet drag shows whole degrees without a decimal, between two spaces: turns of 10, 5 and
    // -5 give " 10 ".
    EXPECT_EQ(ring.widget->angleLabel()->getText(), L" " + std::to_wstring(int(std::lround(total))) + L" ");
    stage.release(stage.pixelOf(ring.at(drag.moves.back().toDegrees, kRatchetRim)));
    EXPECT_EQ(ring.widget->ratchetGhost(), nullptr);
    EXPECT_NEAR(ring.ratchetDegrees(), total, 0.01f);
}

// In the first case 12 turns 10 and becomes the new start. 14 is only 2 further, turns nothing and
// leaves the start at 12. 18.5 is then 6.5 further and turns 5, where 4.5 from 14 would have
// turned nothing. 9 is 9.5 back and turns -5. CoarseStep shows that the start is the mouse's angle
// and not the ring's: 47 is 27 past 20 and turns 15, where 32 past 15 would have turned 30.
INSTANTIATE_TEST_SUITE_P(
    Drags, AxisRotateRatchet,
    ::testing::Values(RatchetDrag{"TwelveDegreesTurnTen", true, 5.0, {{12, 10}, {14, 0}, {18.5f, 5}, {9, -5}}},
                      RatchetDrag{"OrthographicBackwards", false, 5.0, {{-7, -5}, {-23, -15}}},
                      RatchetDrag{"ASweepOfFortyFiveOrMoreTurnsNothing", true, 5.0, {{50, 0}, {-3, 0}, {38, 35}}},
                      RatchetDrag{"CoarseStep", true, 15.0, {{20, 15}, {47, 15}, {80, 30}}},
                      RatchetDrag{"AStepOfFortyFiveNeverTurns", true, 45.0, {{30, 0}, {60, 0}, {100, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AxisRotateWidget, RefusesAStepThatIsNotPositive)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    // NaN needs a case of its own, because comparing it with zero is false either way.
    for (const double step :
         {0.0, -5.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(ring.widget->setAngleStep(step)) << step;
        EXPECT_EQ(ring.widget->getAngleStep(), AxisRotateWidget::kDefaultAngleStep) << step;
    }
    // The drag shows that a refused step leaves no trace: 12 degrees still turn 10.
    ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f, kRatchetRim))));
    stage.move(stage.pixelOf(ring.at(12.0f, kRatchetRim)));
    ASSERT_EQ(ring.signedTurns.size(), 1u);
    EXPECT_FLOAT_EQ(ring.signedTurns.front(), float(10.0 * 3.14159265358979323846 / 180.0));
}

// Both passes drag 22 degrees and turn the ring by 20. Only the ratchet differs at the end: it
// stays at 20, or returns to 0 with snapback.
TEST(AxisRotateWidget, TheRatchetSnapsBackOnlyWhenAsked)
{
    for (const bool snapback : {false, true}) {
        Stage stage;
        Ring ring(stage, {0, -1, 0});
        ring.widget->setRatchetSnapback(snapback);
        ring.widget->setInactiveColor({0.1f, 0.2f, 0.3f, 0.9f});
        ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f, kRatchetRim))));
        stage.move(stage.pixelOf(ring.at(22.0f, kRatchetRim)));
        stage.release(stage.pixelOf(ring.at(22.0f, kRatchetRim)));
        EXPECT_NEAR(ring.turned(), radians(20.0f), 1e-5f);
        EXPECT_NEAR(ring.ratchetDegrees(), snapback ? 0.0f : 20.0f, 0.01f) << snapback;
        // The release also resets every widget's colour, which makes the ratchet opaque.
        EXPECT_FLOAT_EQ(ring.widget->ratchet()->getColor().z, 0.3f);
    }
}

// The angle is a signed sum, not the length of the path: 10 forward and 10 back give about 0
// rather than 20, yet both moves are signalled.
TEST(AxisRotateWidget, AFreeDragThereAndBackEndsNearZero)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(30.0f))));
    stage.move(stage.pixelOf(ring.at(40.0f)));
    stage.move(stage.pixelOf(ring.at(30.0f)));
    EXPECT_NEAR(ring.widget->getAccumulatedAngle(), 0.0f, radians(0.5f));
    EXPECT_EQ(ring.signedTurns.size(), 2u);
}

TEST(AxisRotateWidget, TheAccumulatedAngleWrapsOnce)
{
    for (const float sense : {1.0f, -1.0f}) {
        Stage stage;
        Ring ring(stage, {0, -1, 0});
        // The reference is where the count starts: 350 plus a drag of 20 is 370, which wraps to
        // 10. Mirrored, -370 wraps to -10, so the sign is kept.
        ring.widget->setReferenceAngle(radians(350.0f) * sense);
        ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f))));
        stage.move(stage.pixelOf(ring.at(20.0f * sense)));
        EXPECT_NEAR(ring.widget->getAccumulatedAngle(), radians(10.0f) * sense, radians(1.0f)) << sense;
        stage.release(stage.pixelOf(ring.at(20.0f * sense)));
        // Without the reference the next press starts from 0 instead of 350.
        ring.widget->unsetReferenceAngle();
        ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f))));
        EXPECT_EQ(ring.widget->getAccumulatedAngle(), 0.0f) << "a press starts again without a reference";
        stage.release(stage.pixelOf(ring.at(0.0f)));
    }
}

// The double click is consumed either way, but it turns the ring only while a press holds the
// ratchet. The quarter turn comes as one signal and is not counted in the accumulated angle.
TEST(AxisRotateWidget, ADoubleClickOnTheHeldRatchetTurnsAQuarter)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    const QPoint ratchet = stage.pixelOf(ring.at(0.0f, kRatchetRim));
    EXPECT_TRUE(stage.doubleClick(ratchet));
    EXPECT_TRUE(ring.signedTurns.empty()) << "without a press nothing turns";
    ASSERT_TRUE(stage.press(ratchet));
    stage.doubleClick(ratchet);
    ASSERT_EQ(ring.signedTurns.size(), 1u);
    EXPECT_FLOAT_EQ(ring.signedTurns.front(), float(3.14159265358979323846 / 180.0 * 90.0));
    EXPECT_NEAR(ring.ratchetDegrees(), 90.0f, 0.01f);
    EXPECT_EQ(ring.widget->getAccumulatedAngle(), 0.0f);
}

TEST(AxisRotateWidget, ASilencedRingStillTurnsButSignalsNothing)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    ring.widget->setSilenced(true);
    // Starts at 93 degrees, well away from the ratchet at 0, so the drag is free. With the signal
    // silenced, the ratchet's new angle is what shows that the ring turned.
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(ring.at(93.0f)), stage.pixelOf(ring.at(123.0f)), 3));
    EXPECT_TRUE(ring.signedTurns.empty());
    EXPECT_NEAR(ring.ratchetDegrees(), 30.0f, 1.0f);
}

TEST(AxisRotateWidget, WithoutTheRatchetEveryPressTurnsFreely)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    ring.widget->setUseRatchet(false);
    EXPECT_FALSE(ring.widget->ratchet()->isVisible());
    EXPECT_FALSE(ring.widget->ratchet()->isPickable());
    // Pressed at angle 0, where the ratchet stands when it is in use; the missing ghost shows that
    // it was not picked.
    ASSERT_TRUE(stage.press(stage.pixelOf(ring.at(0.0f))));
    EXPECT_EQ(ring.widget->ratchetGhost(), nullptr);
    stage.move(stage.pixelOf(ring.at(3.0f)));
    EXPECT_NEAR(ring.turned(), radians(3.0f), radians(1.0f));
}

TEST(AxisRotateWidget, OnlyTheLeftButtonPressesAndTheLabelFollowsTheSwitch)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    const QPoint onRing = stage.pixelOf(ring.at(45.0f));
    // A refused press is not consumed and must not leave a label behind.
    EXPECT_FALSE(pressWith(stage, onRing, Qt::RightButton));
    EXPECT_EQ(ring.widget->angleLabel(), nullptr);

    ASSERT_TRUE(stage.press(onRing));
    ASSERT_NE(ring.widget->angleLabel(), nullptr);
    EXPECT_EQ(ring.widget->angleLabel()->getText(), L" 0.0 ");
    EXPECT_NE(ring.widget->angleLabel()->getScene(), nullptr);
    stage.release(onRing);

    // Set between two drags, so the next press at the same pixel differs only in this switch.
    ring.widget->setDisplayAngle(false);
    ASSERT_TRUE(stage.press(onRing));
    EXPECT_EQ(ring.widget->angleLabel(), nullptr);
    stage.release(onRing);
}

// The opacity follows the hover state and not the colours that were set: both have an alpha of 1,
// yet the ring at rest shows 0.4, while the ratchet stays opaque.
TEST(AxisRotateWidget, HoverMakesTheRingOpaqueAndLeavingTranslucent)
{
    Stage stage;
    Ring ring(stage, {0, -1, 0});
    ring.widget->setInactiveColor({0.2f, 0.3f, 0.4f, 1.0f});
    ring.widget->setHighlightColor({0.9f, 0.8f, 0.7f, 1.0f});
    ring.widget->resetColor();
    EXPECT_FLOAT_EQ(ring.widget->ring()->getColor().w, 0.4f);
    EXPECT_FLOAT_EQ(ring.widget->ratchet()->getColor().w, 1.0f);
    // 100 degrees is away from the ratchet, so the mouse is over the ring itself.
    stage.move(stage.pixelOf(ring.at(100.0f)), Qt::NoButton);
    ASSERT_EQ(stage.handler->hoveredWidget(), ring.widget.get());
    EXPECT_FLOAT_EQ(ring.widget->ring()->getColor().w, 1.0f);
    EXPECT_FLOAT_EQ(ring.widget->ring()->getColor().x, 0.9f);
    stage.move(QPoint(2, 2), Qt::NoButton);
    EXPECT_FLOAT_EQ(ring.widget->ring()->getColor().w, 0.4f);
    EXPECT_FLOAT_EQ(ring.widget->ring()->getColor().x, 0.2f);
}

TEST(AxisRotateWidget, GoingAwayMidDragTakesItsLabelAndGhostOutOfTheScene)
{
    Stage stage;
    // Held by pointer so that the ring can be destroyed in mid-drag while the stage lives on.
    auto ring = std::make_unique<Ring>(stage, Hwx::vec3<float>(0, -1, 0));
    const size_t idle = stage.scene->items(eSceneItemManipulator).size();
    ASSERT_TRUE(stage.press(stage.pixelOf(ring->at(0.0f, kRatchetRim))));
    stage.move(stage.pixelOf(ring->at(12.0f, kRatchetRim)));
    ASSERT_NE(ring->widget->angleLabel(), nullptr);
    ASSERT_NE(ring->widget->ratchetGhost(), nullptr);
    EXPECT_GT(stage.scene->items(eSceneItemManipulator).size(), idle);
    ring.reset();
    // Empty rather than back to the idle count, since the ring's own items go together with the
    // label and the ghost.
    EXPECT_TRUE(stage.scene->items(eSceneItemManipulator).empty());
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    // With no widget left to hold the drag, neither the move nor the release may be consumed.
    EXPECT_FALSE(stage.move(stage.pixelOf(Hwx::vec3<float>(3, 0, 3))));
    EXPECT_FALSE(stage.release(stage.pixelOf(Hwx::vec3<float>(3, 0, 3))));
}

} // namespace
