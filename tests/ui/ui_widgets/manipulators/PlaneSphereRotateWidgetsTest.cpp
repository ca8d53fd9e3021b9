/*
 * Drives the plane tilting ring and the trackball with simulated mouse input and checks the turns
 * they signal against angles worked out from plain geometry. World points are projected to pixels
 * through the Stage, the handler feeds those pixels to the widget, and Turns records the signals
 * that come back. A test then compares the signed sum with the expected angle and with the
 * orientation the widget ends up in. Checks against the geometry are loose because pixels are
 * whole numbers, while checks of the widget against its own signals are tight.
 */
#include "ManipulatorTestSupport.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmGroupNode.h>
#include <Mavix/Graphics/QvmSphereNode.h>
#include <ui_widgets/nodes/QvmMarginTextNode.h>
#include <ui_widgets/widgets/PlaneRotateWidget.h>
#include <ui_widgets/widgets/SphereRotateWidget.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Kvl::UiWidget::PlaneRotateWidget;
using Kvl::UiWidget::SphereRotateWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr float kPi = 3.14159265f;
// Ring points are taken at this distance from the centre, so the widget's scale and the grabbed
// pixels must use the same value.
constexpr float kWidgetScale = 5.0f;
// entryTowards() casts its perspective rays from here, so this must be where the Stage's
// perspective camera stands. For parallel rays just the y is used, as a starting depth in front of
// the sphere.
const Hwx::vec3<float> kEye(0.0f, -20.0f, 0.0f);

float radians(float degrees)
{
    return degrees * kPi / 180.0f;
}

// v turned right-handedly by the angle about the unit axis.
Hwx::vec3<float> turned(const Hwx::vec3<float>& v, const Hwx::vec3<float>& axis, float angle)
{
    // Rodrigues' rotation formula, valid for an axis of length 1. Turning (1, 0, 0) by 90 degrees
    // about (0, 0, 1) leaves just the cross product term and gives (0, 1, 0).
    return v * std::cos(angle) + axis.cross(v) * std::sin(angle) + axis * (axis.dot(v) * (1.0f - std::cos(angle)));
}

float degreesOf(float radians)
{
    return radians * 180.0f / kPi;
}

// Adds up the signalled turns, signed about a reference direction.
struct Turns {
    // Expects a signal that passes an angle and an axis line, and checks each one as it arrives.
    template<class Widget, class Signal>
    void watch(Widget* widget, Signal signal)
    {
        // The lambda holds the addresses of this Turns and of the widget, so the object must not
        // be moved or destroyed while signals can still arrive.
        QObject::connect(widget, signal, [this, widget](float angle, const Hwx::Objects::XLine<float>& axis) {
            // The angle comes without a sign; the sense of the turn lies in the direction of the
            // axis.
            EXPECT_GE(angle, 0.0f);
            EXPECT_TRUE(std::isfinite(angle));
            // The axis has to pass through the widget's centre, or the same angle would also shift
            // whatever is turned by it.
            EXPECT_LT(distance(axis.Point, widget->getPosition()), 1e-6f);
            angles.push_back(angle);
            axes.push_back(unit(axis.Direction));
        });
    }
    // Adds an angle when its axis points to the reference's side and subtracts it otherwise: 0.3
    // along and 0.1 against give 0.2. This is a true sum just for axes nearly parallel to the
    // reference. No signals give 0.
    float about(const Hwx::vec3<float>& reference) const
    {
        float sum = 0.0f;
        for (size_t i = 0; i < angles.size(); ++i)
            sum += axes[i].dot(reference) > 0.0f ? angles[i] : -angles[i];
        return sum;
    }
    // Both vectors grow together, so the same index in each belongs to the same signal.
    std::vector<float> angles;
    std::vector<Hwx::vec3<float>> axes;
};

struct PlaneTilt {
    const char* name;
    bool perspective;
    // Need not have length 1; the test normalises it.
    Hwx::vec3<float> normal;
    float hoverDegrees;              // where the ring is grabbed, from u towards v = normal x u
    // Positions measured from the ring, not increments: 10, 20, 30, 15, 0 goes out and comes back,
    // and the last value alone sets the expected turn.
    std::vector<float> alongDegrees; // the drag along the indicator circle, from the ring towards the normal
};

// gtest prints a parameter through this overload, so a failing case shows its name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const PlaneTilt& tilt)
{
    return out << tilt.name;
}

class PlaneRotateTilt : public ::testing::TestWithParam<PlaneTilt> {};

// The drag follows the upright circle through the grabbed point w and the
// normal n; turning from w towards n is positive about w x n, and the plane's
// normal follows by the same angle.
TEST_P(PlaneRotateTilt, TiltsThePlaneByTheAngleSweptOnTheIndicator)
{
    const PlaneTilt& tilt = GetParam();
    Stage stage(tilt.perspective);
    std::unique_ptr<PlaneRotateWidget> widget(
        PlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const Hwx::vec3<float> n = unit(tilt.normal);
    widget->setScale(kWidgetScale);
    widget->setDirection(n);
    widget->setIndicatorColor({0.1f, 0.9f, 0.2f, 1.0f});
    Turns turns;
    turns.watch(widget.get(), &PlaneRotateWidget::widgetPlaneRotate);

    // u lies in the plane and across the line of sight. For the normal (0, -1, 1) it is (1, 0, 0),
    // and v becomes (0, 0.71, 0.71). A normal nearly along y makes the cross product too short to
    // normalise reliably, hence the fixed x axis as a fallback.
    const Hwx::vec3<float> u =
        unit(n.cross(Hwx::vec3<float>(0, -1, 0)).length() > 0.1f ? n.cross(Hwx::vec3<float>(0, -1, 0))
                                                                 : Hwx::vec3<float>(1, 0, 0));
    const Hwx::vec3<float> v = n.cross(u);
    const float a = radians(tilt.hoverDegrees);
    const Hwx::vec3<float> w = u * std::cos(a) + v * std::sin(a);
    // The axis that carries w towards n. Both are unit vectors at right angles, so a positive
    // angle about m raises the grabbed point towards the normal.
    const Hwx::vec3<float> m = unit(w.cross(n));
    auto onIndicator = [&](float degrees) {
        // 0 degrees is the grabbed point on the ring and 90 degrees the tip of the normal, on a
        // circle about the origin where the widget stands.
        const float b = radians(degrees);
        return (w * std::cos(b) + n * std::sin(b)) * kWidgetScale;
    };

    // The indicator is checked while merely hovering, so this move carries no button.
    stage.move(stage.pixelOf(w * kWidgetScale), Qt::NoButton);
    ASSERT_EQ(stage.handler->hoveredWidget(), widget.get());
    ASSERT_NE(widget->indicatorCircle(), nullptr);
    EXPECT_LT(distance(widget->indicatorCircle()->getZDirection(), m), 0.02f) << "upright through the hovered point";

    ASSERT_TRUE(stage.press(stage.pixelOf(w * kWidgetScale)));
    ASSERT_NE(widget->angleLabel(), nullptr);
    EXPECT_EQ(widget->angleLabel()->getText(), L"0.0");
    EXPECT_NE(widget->indicatorArrow(), nullptr);
    EXPECT_NE(widget->axisLine(), nullptr);
    // The pixel under the mouse is not exactly w, so the indicator's axis differs slightly from m.
    // The signs and the exact checks below therefore use the axis the widget really took.
    const Hwx::vec3<float> frozen = widget->indicatorCircle()->getZDirection();
    for (const float degrees : tilt.alongDegrees)
        stage.move(stage.pixelOf(onIndicator(degrees)));
    EXPECT_LT(distance(widget->indicatorCircle()->getZDirection(), frozen), 1e-5f) << "a press freezes the indicator";

    // Signed turns cancel on the way back, so the sum depends on the last position alone and is 0
    // for a drag that returns to the ring.
    const float expected = radians(tilt.alongDegrees.back());
    EXPECT_NEAR(turns.about(frozen), expected, radians(1.5f));
    // The label shows one decimal, which can be off by 0.05 degrees; the rest of the tolerance is
    // for float error.
    EXPECT_NEAR(std::stof(widget->angleLabel()->getText()), degreesOf(widget->getAccumulatedAngle()), 0.06f);
    EXPECT_NEAR(widget->getAccumulatedAngle(), turns.about(frozen), 1e-4f);
    stage.release(stage.pixelOf(onIndicator(tilt.alongDegrees.back())));

    // Tight, since the signalled angles and the widget's direction must describe the same rotation
    // whatever the pixel rounding did.
    EXPECT_LT(distance(widget->getDirection(), turned(n, frozen, turns.about(frozen))), 1e-4f)
        << "the handler tilted the plane by the signalled turns";
    // Turning n about w x n by the expected angle gives n * cos - w * sin, because (w x n) x n is
    // -w. This compares with the ideal geometry, so it has to allow for whole pixels.
    EXPECT_LT(distance(widget->getDirection(), unit(n * std::cos(expected) - w * std::sin(expected))), 0.03f);
    EXPECT_EQ(widget->angleLabel(), nullptr);
    EXPECT_EQ(widget->indicatorArrow(), nullptr);
    EXPECT_EQ(widget->axisLine(), nullptr);
}

// Positive positions lead towards the normal and negative ones away from it, under both kinds of
// camera. The names become part of the test names, so they must be unique and hold just letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drags, PlaneRotateTilt,
    ::testing::Values(PlaneTilt{"PerspectiveTowardsTheNormal", true, {0, -1, 1}, 20.0f, {5, 10, 20, 30}},
                      PlaneTilt{"PerspectiveAwayFromTheNormal", true, {0, -1, 1}, 200.0f, {-10, -25}},
                      PlaneTilt{"PerspectiveThereAndBack", true, {0.3f, -1, 0.5f}, 70.0f, {10, 20, 30, 15, 0}},
                      PlaneTilt{"OrthographicTowardsTheNormal", false, {0, -1, 0.6f}, 163.0f, {8, 16, 24}},
                      PlaneTilt{"OrthographicThereAndBack", false, {0, -1, 1}, 340.0f, {-15, -30, -15, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlaneRotateWidget, HoverReorientsTheIndicatorAndLeavingRemovesIt)
{
    Stage stage;
    std::unique_ptr<PlaneRotateWidget> widget(
        PlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kWidgetScale);
    widget->setDirection(unit({0, -1, 1}));
    // (5, 0, 0) is perpendicular to the normal and 5 from the centre, so it lies on the ring.
    stage.move(stage.pixelOf(Hwx::vec3<float>(5, 0, 0)), Qt::NoButton);
    ASSERT_NE(widget->indicatorCircle(), nullptr);
    const Hwx::vec3<float> first = widget->indicatorCircle()->getZDirection();
    stage.move(stage.pixelOf(Hwx::vec3<float>(-5, 0, 0)), Qt::NoButton);
    ASSERT_NE(widget->indicatorCircle(), nullptr);
    // The opposite point replaces w by -w, which flips w x n, so the same upright circle is
    // expected with its axis reversed.
    EXPECT_LT(distance(widget->indicatorCircle()->getZDirection(), -first), 0.02f);
    stage.move(QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(widget->indicatorCircle(), nullptr);
    EXPECT_EQ(widget->getColor(), widget->getInactiveColor());
}

// Seen edge on, every mouse ray runs along the plane: there is no hovered
// point on it to tilt from, so the ring takes no press and turns nothing.
TEST(PlaneRotateWidget, AnEdgeOnRingTakesNoPressAndTurnsNothing)
{
    // Parallel rays are essential here: they all run along y, at right angles to the normal (0, 0,
    // 1). In perspective, rays above or below the centre would still cross the plane.
    Stage stage(false);
    std::unique_ptr<PlaneRotateWidget> widget(
        PlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kWidgetScale);
    widget->setDirection({0, 0, 1});
    Turns turns;
    turns.watch(widget.get(), &PlaneRotateWidget::widgetPlaneRotate);
    // Edge on, the ring projects to a strip reaching 5 units to either side, so 4.5 is still on
    // it, just short of its end.
    const QPoint rim = stage.pixelOf(Hwx::vec3<float>(4.5f, 0, 0));
    stage.move(rim, Qt::NoButton);
    ASSERT_EQ(stage.handler->hoveredWidget(), widget.get()) << "the tube is picked edge on";
    EXPECT_EQ(widget->indicatorCircle(), nullptr);
    EXPECT_FALSE(stage.press(rim));
    stage.move(stage.pixelOf(Hwx::vec3<float>(3, 0, 2)));
    stage.release(stage.pixelOf(Hwx::vec3<float>(3, 0, 2)));
    EXPECT_TRUE(turns.angles.empty());
    EXPECT_LT(distance(widget->getDirection(), {0, 0, 1}), 1e-6f);
}

TEST(PlaneRotateWidget, ASilencedWidgetStillTiltsButSignalsNothing)
{
    Stage stage;
    std::unique_ptr<PlaneRotateWidget> widget(
        PlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kWidgetScale);
    widget->setDirection(unit({0, -1, 1}));
    widget->setSilenced(true);
    Turns turns;
    turns.watch(widget.get(), &PlaneRotateWidget::widgetPlaneRotate);
    const Hwx::vec3<float> w(1, 0, 0);
    const Hwx::vec3<float> n = unit({0, -1, 1});
    const Hwx::vec3<float> target = (w * std::cos(radians(20)) + n * std::sin(radians(20))) * kWidgetScale;
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(w * kWidgetScale), stage.pixelOf(target), 4));
    EXPECT_TRUE(turns.angles.empty());
    // A tilt of 20 degrees moves the tip of a unit normal by 2 * sin(10 degrees), about 0.35, so
    // 0.2 shows a real tilt despite pixel rounding.
    EXPECT_GT(distance(widget->getDirection(), n), 0.2f);
}

// The trackball's sphere entry of a mouse ray that passes the point q of the plane y = 0.
Hwx::vec3<float> entryTowards(const Hwx::vec3<float>& q, float radius, bool perspective)
{
    // Perspective rays fan out from the eye, while orthographic ones run parallel to y through q.
    const Hwx::vec3<float> origin = perspective ? kEye : Hwx::vec3<float>(q.x, kEye.y, q.z);
    const Hwx::vec3<float> r = unit(q - origin);
    const float along = -origin.dot(r);
    const Hwx::vec3<float> closest = origin + r * along;
    // Steps back from the ray's closest point to the centre by half the chord, which gives the hit
    // nearer the camera. With radius 3 and parallel rays, q = (1, 0, 0) gives sqrt(9 - 1) = 2.83
    // and the entry (1, -2.83, 0). A ray that misses the sphere would put a negative number under
    // the root and yield NaN.
    return origin + r * (along - std::sqrt(radius * radius - closest.dot(closest)));
}

struct Spin {
    const char* name;
    bool perspective;
    // The two points must also lie on a line through the origin, or the turning axis would change
    // from move to move.
    Hwx::vec3<float> from, to; // in the plane y = 0, inside the silhouette
    int steps;
};

std::ostream& operator<<(std::ostream& out, const Spin& spin)
{
    return out << spin.name;
}

class SphereRotateSpin : public ::testing::TestWithParam<Spin> {};

// On a straight drag through the silhouette's centre every move turns about
// the same axis, so the turns add up to the angle between the sphere points
// under the first and the last pixel.
TEST_P(SphereRotateSpin, TurnsByTheAngleBetweenTheSpherePoints)
{
    const Spin& spin = GetParam();
    Stage stage(spin.perspective);
    std::unique_ptr<SphereRotateWidget> widget(
        SphereRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const float radius = 3.0f;
    widget->setScale(radius);
    Turns turns;
    turns.watch(widget.get(), &SphereRotateWidget::widgetSphereRotate);

    const Hwx::vec3<float> a = unit(entryTowards(spin.from, radius, spin.perspective));
    const Hwx::vec3<float> b = unit(entryTowards(spin.to, radius, spin.perspective));
    // Right-handed from a to b, so the summed turns come out positive. The points must be neither
    // equal nor opposite, as the cross product would then have no length.
    const Hwx::vec3<float> axis = unit(a.cross(b));
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(spin.from), stage.pixelOf(spin.to), spin.steps));
    ASSERT_FALSE(turns.angles.empty());
    // A single step spans few pixels, so rounding can tip its axis a little.
    for (const Hwx::vec3<float>& each : turns.axes)
        EXPECT_LT(distance(each, axis), 0.03f) << each;
    // With parallel rays and radius 3, dragging from x = 2 to x = -2.5 sweeps asin(2 / 3) +
    // asin(2.5 / 3), about 42 + 56 = 98 degrees. Split over 9 moves, each one stays well below a
    // quarter turn.
    EXPECT_NEAR(turns.about(axis), std::acos(a.dot(b)), radians(1.5f));
    EXPECT_LT(distance(widget->sphere()->getXDirection(), turned({1, 0, 0}, axis, turns.about(axis))), 1e-3f)
        << "the handler turned the ball by the same angle";
}

INSTANTIATE_TEST_SUITE_P(Drags, SphereRotateSpin,
                         ::testing::Values(Spin{"PerspectiveRightwards", true, {-1.5f, 0, 0}, {2.0f, 0, 0}, 8},
                                           Spin{"PerspectiveDownwards", true, {0, 0, 2.2f}, {0, 0, -1.0f}, 6},
                                           Spin{"PerspectiveDiagonal", true, {-1.0f, 0, -1.0f}, {1.5f, 0, 1.5f}, 10},
                                           Spin{"OrthographicLeftwards", false, {2.0f, 0, 0}, {-2.5f, 0, 0}, 9},
                                           Spin{"OrthographicUpwards", false, {0, 0, -2.0f}, {0, 0, 1.0f}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SphereRotateWidget, AQuarterTurnOrMoreInOneMoveTurnsNothing)
{
    Stage stage(false);
    std::unique_ptr<SphereRotateWidget> widget(
        SphereRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(3.0f);
    Turns turns;
    turns.watch(widget.get(), &SphereRotateWidget::widgetSphereRotate);
    // At radius 3, x = 2.8 lies asin(2.8 / 3), about 69 degrees, off the middle, so the two pixels
    // are some 138 degrees apart on the sphere.
    const QPoint left = stage.pixelOf(Hwx::vec3<float>(-2.8f, 0, 0));
    const QPoint right = stage.pixelOf(Hwx::vec3<float>(2.8f, 0, 0));
    ASSERT_TRUE(leftDrag(stage, left, right, 1));
    EXPECT_TRUE(turns.angles.empty());
    // The same path in 12 moves turns by at most about 18 degrees at a time, so the steps are
    // accepted and add up to nearly the full 138 degrees. The recorder is still empty from the
    // drag before.
    ASSERT_TRUE(leftDrag(stage, left, right, 12));
    EXPECT_GT(turns.about({0, 0, 1}), radians(120.0f));
}

TEST(SphereRotateWidget, MovesOffTheSphereTurnNothingAndTheDragGoesOnFromTheLastPoint)
{
    Stage stage(false);
    std::unique_ptr<SphereRotateWidget> widget(
        SphereRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(3.0f);
    Turns turns;
    turns.watch(widget.get(), &SphereRotateWidget::widgetSphereRotate);
    ASSERT_TRUE(stage.press(stage.pixelOf(Hwx::vec3<float>(0, 0, 0))));
    stage.move(stage.pixelOf(Hwx::vec3<float>(1.0f, 0, 0)));
    ASSERT_EQ(turns.angles.size(), 1u);
    // Both points are farther than the radius 3 from the centre, at 5 and 6 units. They must add
    // no turn and must not end the drag.
    stage.move(stage.pixelOf(Hwx::vec3<float>(4.0f, 0, 3.0f)));
    stage.move(stage.pixelOf(Hwx::vec3<float>(0, 0, 6.0f)));
    EXPECT_EQ(turns.angles.size(), 1u) << "off the sphere";
    stage.move(stage.pixelOf(Hwx::vec3<float>(1.0f, 0, 1.0f)));
    ASSERT_EQ(turns.angles.size(), 2u);
    // The turn has to start at x = 1, the last point on the sphere, giving an axis near (-0.94,
    // -0.33, 0.06). Starting from the pressed centre would give about (-0.71, 0, 0.71) instead.
    const Hwx::vec3<float> fromLastAccepted =
        unit(entryTowards({1.0f, 0, 0}, 3.0f, false).cross(entryTowards({1.0f, 0, 1.0f}, 3.0f, false)));
    EXPECT_LT(distance(turns.axes.back(), fromLastAccepted), 0.02f) << turns.axes.back();
    stage.release(stage.pixelOf(Hwx::vec3<float>(1.0f, 0, 1.0f)));
}

TEST(SphereRotateWidget, TheOutlineIsOpaqueAndASilencedBallSignalsNothing)
{
    Stage stage;
    std::unique_ptr<SphereRotateWidget> widget(
        SphereRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setColor({0.3f, 0.3f, 0.3f, 0.25f});
    EXPECT_FLOAT_EQ(widget->sphere()->getColor().w, 0.25f);
    // The alpha of the set colour reaches the ball but must not make the outline translucent.
    EXPECT_FLOAT_EQ(widget->outline()->getColor().w, 1.0f);
    widget->setScale(3.0f);
    widget->setSilenced(true);
    Turns turns;
    turns.watch(widget.get(), &SphereRotateWidget::widgetSphereRotate);
    ASSERT_TRUE(
        leftDrag(stage, stage.pixelOf(Hwx::vec3<float>(-1, 0, 0)), stage.pixelOf(Hwx::vec3<float>(1, 0, 0)), 4));
    EXPECT_TRUE(turns.angles.empty());
    // A distance of 0.1 between unit directions is about 6 degrees, so the ball did turn although
    // nothing was signalled.
    EXPECT_GT(distance(widget->sphere()->getXDirection(), {1, 0, 0}), 0.1f);
}

} // namespace
