/*
 * Drives translate and scale handles with simulated mouse input and checks where they end up and
 * what they signal. The drag tests build a Stage, create a widget on its handler, turn world
 * points into pixels with pixelOf and send presses, moves and releases through the stage. The two
 * main drag suites share one table of cases and fold the signalled steps into a running sum or
 * product, to compare with the widget's final state. The stage is declared before the widget in
 * each test, so the widget is destroyed while its handler still exists.
 */
#include "ManipulatorTestSupport.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/RingAxisTranslateWidget.h>
#include <ui_widgets/widgets/ScaleWidget.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::AxisTranslateWidget;
using Kvl::UiWidget::RingAxisTranslateWidget;
using Kvl::UiWidget::ScaleWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

// World length of the translate arrow under test: a grab share of 0.5 is 1.5 units from the
// widget's position, which is why the fixed tests press at x = 1.5.
constexpr float kHandleScale = 3.0f;

// Used by both drag suites. The scale suite grabs the handle itself, so it ignores grabAlong, and
// it halves along.
struct AxisDrag {
    const char* name;
    bool perspective;
    Hwx::vec3<float> direction;
    float grabAlong; // share of the arrow's length where it is grabbed
    float along;     // world distance the grabbed point is dragged along the axis
    int steps;
};

// Lets GoogleTest print a failing case by name instead of dumping its bytes.
std::ostream& operator<<(std::ostream& out, const AxisDrag& drag)
{
    return out << drag.name;
}

// Along the screen line of an axis, every mouse ray meets the axis itself, so
// the grabbed point must end exactly where the drag ends, up to a pixel.
const AxisDrag kAxisDrags[] = {
    {"PerspectiveAlongX", true, {1, 0, 0}, 0.5f, 2.5f, 5},
    {"PerspectiveBackAlongZ", true, {0, 0, 1}, 0.9f, -3.0f, 4},
    {"PerspectiveTiltedTowardsTheEye", true, {1, -1, 0.5f}, 0.6f, 3.0f, 6},
    {"PerspectiveOneLongMove", true, {1, 0, 1}, 0.3f, 4.0f, 1},
    {"OrthographicAlongX", false, {1, 0, 0}, 0.5f, -2.0f, 5},
    {"OrthographicTiltedTowardsTheEye", false, {0, -1, 1}, 0.8f, 2.0f, 3},
};

class AxisTranslateDrag : public ::testing::TestWithParam<AxisDrag> {};

TEST_P(AxisTranslateDrag, TheGrabbedPointFollowsTheMouseAlongTheAxis)
{
    const AxisDrag& drag = GetParam();
    Stage stage(drag.perspective);
    std::unique_ptr<AxisTranslateWidget> widget(
        AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const Hwx::vec3<float> d = unit(drag.direction);
    const Hwx::vec3<float> start(-1.0f, 0.0f, -0.5f);
    widget->setScale(kHandleScale);
    widget->setDirection(d);
    widget->setPosition(start);
    Hwx::vec3<float> signalled;
    int emitted = 0;
    // The signal carries the step since the previous one, not the total, so the steps have to be
    // summed to give the whole displacement.
    QObject::connect(widget.get(), &AxisTranslateWidget::widgetSingleAxisTranslate, [&](const Hwx::float3& t) {
        signalled += t;
        ++emitted;
    });

    // For PerspectiveAlongX the grab is (-1, 0, -0.5) plus 1.5 along X, which is (0.5, 0, -0.5),
    // and the drag of 2.5 must bring that point to (3, 0, -0.5).
    const Hwx::vec3<float> grab = start + d * (kHandleScale * drag.grabAlong);
    const QPoint from = stage.pixelOf(grab);
    ASSERT_TRUE(stage.press(from));
    ASSERT_EQ(stage.handler->activeWidget(), widget.get());
    // A move to the press pixel itself must change nothing: the widget has to keep the offset
    // between the grabbed point and its own position, or its origin would snap under the pointer.
    stage.move(from);
    EXPECT_LT(distance(widget->getPosition(), start), 1e-3f) << "nothing jumps when the drag starts";

    const Hwx::vec3<float> target = grab + d * drag.along;
    const QPoint to = stage.pixelOf(target);
    for (int step = 1; step <= drag.steps; ++step)
        stage.move(lerp(from, to, step, drag.steps));
    stage.release(to);

    // Average world distance covered by one pixel on this drag; 2.5 units over 100 pixels would
    // allow an error of 0.025. It is negative for a backward drag, hence the fabs below.
    const float worldPerPixel = drag.along / float(std::hypot(to.x() - from.x(), to.y() - from.y()));
    const Hwx::vec3<float> grabbedNow = widget->getPosition() + (grab - start);
    EXPECT_LT(distance(grabbedNow, target), std::fabs(worldPerPixel)) << grabbedNow << " vs " << target;
    // With d a unit vector, the length of this cross product is the distance from the axis line.
    EXPECT_LT(std::fabs((widget->getPosition() - start).cross(d).length()), 1e-4f) << "it moved along its axis only";
    EXPECT_GT(emitted, 0);
    EXPECT_LT(distance(start + signalled, widget->getPosition()), 1e-4f) << "the steps add up to the move";
    EXPECT_LT(distance(widget->getDirection(), d), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drags, AxisTranslateDrag, ::testing::ValuesIn(kAxisDrags),
                         [](const auto& info) { return std::string(info.param.name); });

class ScaleDrag : public ::testing::TestWithParam<AxisDrag> {};

// The handle of a scale widget moves like a translate handle; the widget and
// its owner scale about the anchor by the ratio of the distances.
TEST_P(ScaleDrag, TheFactorIsTheRatioOfTheHandleDistancesFromTheAnchor)
{
    const AxisDrag& drag = GetParam();
    Stage stage(drag.perspective);
    std::unique_ptr<ScaleWidget> widget(ScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const Hwx::vec3<float> d = unit(drag.direction);
    const Hwx::vec3<float> anchor(-2.0f, 0.0f, -2.0f);
    const float reach = 4.0f;
    const Hwx::vec3<float> start = anchor + d * reach;
    // The direction is not set here: it follows from the position and the anchor, so both must be
    // in place before the drag.
    widget->setPosition(start);
    widget->setAnchor(anchor);
    ASSERT_LT(distance(widget->getDirection(), d), 1e-5f) << "the axis runs from the anchor through the handle";
    // Each factor is relative to the step before it, so the factors combine by multiplication,
    // starting from 1.
    double product = 1.0;
    QObject::connect(widget.get(), &ScaleWidget::widgetSingleAxisScale, [&](float factor, const Hwx::float3& at) {
        product *= factor;
        EXPECT_LT(distance(at, anchor), 1e-5f);
    });

    // Halved so that the backward drags stay well clear of the anchor: -3 becomes -1.5, which
    // leaves the handle 2.5 of its 4 units away, a factor of 0.625.
    const float along = drag.along * 0.5f;
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(start), stage.pixelOf(start + d * along), drag.steps));

    const float expected = (reach + along) / reach;
    // Loose, because the drag ends on a whole pixel; the next checks compare the widget with its
    // own reported product and can be tight.
    EXPECT_NEAR(product, expected, 0.02);
    EXPECT_NEAR(distance(widget->getPosition(), anchor) / reach, product, 1e-4);
    // No scale was set, so this also relies on the widget starting at a scale of 1.
    EXPECT_NEAR(widget->getScale(), product, 1e-4);
    EXPECT_LT(distance(widget->getAnchor(), anchor), 1e-6f) << "the anchor stays where it is";
}

INSTANTIATE_TEST_SUITE_P(Drags, ScaleDrag, ::testing::ValuesIn(kAxisDrags),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AxisTranslateWidget, OnlyTheLeftButtonStartsADragAndHoverMovesNothing)
{
    Stage stage;
    std::unique_ptr<AxisTranslateWidget> widget(
        AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kHandleScale);
    widget->setDirection({1, 0, 0});
    int emitted = 0;
    QObject::connect(widget.get(), &AxisTranslateWidget::widgetSingleAxisTranslate, [&] { ++emitted; });
    const QPoint onShaft = stage.pixelOf({1.5f, 0, 0});

    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        EXPECT_FALSE(pressWith(stage, onShaft, button));
        EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    }
    // Moves with no button held are plain hovering, here along the shaft itself, where a drag
    // would show at once.
    stage.move(onShaft, Qt::NoButton);
    stage.move(stage.pixelOf({2.5f, 0, 0}), Qt::NoButton);
    EXPECT_EQ(emitted, 0);
    EXPECT_LT(distance(widget->getPosition(), {0, 0, 0}), 1e-6f);
}

TEST(AxisTranslateWidget, ASilencedWidgetStillMovesButSignalsNothing)
{
    Stage stage;
    std::unique_ptr<AxisTranslateWidget> widget(
        AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kHandleScale);
    widget->setDirection({1, 0, 0});
    widget->setSilenced(true);
    int emitted = 0;
    QObject::connect(widget.get(), &AxisTranslateWidget::widgetSingleAxisTranslate, [&] { ++emitted; });
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf({1.5f, 0, 0}), stage.pixelOf({3.5f, 0, 0}), 3));
    EXPECT_NEAR(widget->getPosition().x, 2.0f, 0.1f);
    EXPECT_EQ(emitted, 0);
}

TEST(AxisTranslateWidget, AMoveWithoutTheLeftButtonEndsTheDrag)
{
    Stage stage;
    std::unique_ptr<AxisTranslateWidget> widget(
        AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kHandleScale);
    widget->setDirection({1, 0, 0});
    ASSERT_TRUE(stage.press(stage.pixelOf({1.5f, 0, 0})));
    stage.move(stage.pixelOf({2.5f, 0, 0}), Qt::NoButton);
    // Read after the buttonless move, so the test leaves open whether that move still shifts the
    // widget. What matters is that a later move with the left button held does not revive the
    // drag.
    const Hwx::vec3<float> after = widget->getPosition();
    stage.move(stage.pixelOf({3.5f, 0, 0}), Qt::LeftButton);
    EXPECT_LT(distance(widget->getPosition(), after), 1e-6f);
}

TEST(RingAxisTranslateWidget, TheDiscStaysTransparentInEveryColour)
{
    Stage stage;
    std::unique_ptr<RingAxisTranslateWidget> widget(
        RingAxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    ASSERT_NE(widget->fillDisc(), nullptr);
    EXPECT_EQ(widget->fillDisc()->getColor().w, 0.0f);
    // The alpha of 1 reaches the first graphics node, while the disc takes the colour but stays at
    // alpha 0.
    widget->setColor({0.2f, 0.4f, 0.6f, 1.0f});
    EXPECT_EQ(widget->fillDisc()->getColor().w, 0.0f);
    EXPECT_FLOAT_EQ(widget->fillDisc()->getColor().y, 0.4f);
    EXPECT_EQ(widget->getGraphicsNodes().front()->getColor().w, 1.0f);
    widget->resetColor();
    EXPECT_EQ(widget->fillDisc()->getColor().w, 0.0f);
}

TEST(RingAxisTranslateWidget, DragsAlongItsAxisByTheRing)
{
    Stage stage(false);
    std::unique_ptr<RingAxisTranslateWidget> widget(
        RingAxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(2.0f);
    widget->setDirection({0, 1, 1});
    // The ring's radius is 4/3 of the scale, about 2.67 here. The point lies on X, square to the
    // axis (0, 1, 1), so it is in the plane of the ring.
    const float radius = 2.0f * 4.0f / 3.0f;
    const Hwx::vec3<float> onRing(radius, 0.0f, 0.0f);
    const Hwx::vec3<float> d = unit({0, 1, 1});
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(onRing), stage.pixelOf(onRing + d * 2.0f), 4));
    EXPECT_LT(distance(widget->getPosition(), d * 2.0f), 0.1f) << widget->getPosition();
}

TEST(ScaleWidget, AnAnchorOnTheHandleKeepsTheDirectionAndScalesNothing)
{
    Stage stage;
    std::unique_ptr<ScaleWidget> widget(ScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const Hwx::vec3<float> handle(1.0f, 0.0f, 1.0f);
    widget->setPosition(handle);
    widget->setDirection({1, 0, 0});
    // Anchor and handle now coincide, so no axis can be derived from them and the distance to
    // divide by is zero. The direction set just before has to survive.
    widget->setAnchor(handle);
    EXPECT_LT(distance(widget->getDirection(), {1, 0, 0}), 1e-6f);
    EXPECT_EQ(widget->getAnchor(), handle);
    std::vector<float> factors;
    QObject::connect(widget.get(), &ScaleWidget::widgetSingleAxisScale,
                     [&](float factor, const Hwx::float3&) { factors.push_back(factor); });

    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(handle), stage.pixelOf(handle + Hwx::vec3<float>(1.5f, 0, 0)), 3));
    EXPECT_TRUE(finite(widget->getPosition())) << widget->getPosition();
    EXPECT_LT(distance(widget->getPosition(), handle), 1e-6f);
    EXPECT_TRUE(factors.empty()) << "no axis to scale along, no factor";
}

struct Crossing {
    const char* name;
    bool perspective;
    int steps;
};

std::ostream& operator<<(std::ostream& out, const Crossing& crossing)
{
    return out << crossing.name;
}

class ScaleAcrossTheAnchor : public ::testing::TestWithParam<Crossing> {};

// The handle starts 3 units from the anchor and is dragged to 4 units beyond it. Followed
// literally that would be a factor of -4/3, passing through 0, which would flip or flatten the
// owner; the handle has to stop short instead.
TEST_P(ScaleAcrossTheAnchor, NeverCollapsesToTheAnchor)
{
    Stage stage(GetParam().perspective);
    std::unique_ptr<ScaleWidget> widget(ScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    const Hwx::vec3<float> anchor(0.0f, 0.0f, -1.0f);
    const Hwx::vec3<float> handle(3.0f, 0.0f, -1.0f);
    widget->setPosition(handle);
    widget->setAnchor(anchor);
    std::vector<float> factors;
    QObject::connect(widget.get(), &ScaleWidget::widgetSingleAxisScale,
                     [&](float factor, const Hwx::float3&) { factors.push_back(factor); });

    const Hwx::vec3<float> farBeyond(-4.0f, 0.0f, -1.0f);
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(handle), stage.pixelOf(farBeyond), GetParam().steps));
    ASSERT_FALSE(factors.empty());
    for (const float factor : factors)
        EXPECT_TRUE(std::isfinite(factor) && factor > 0.0f) << factor;
    // Signed distance along the starting axis: a plain distance would also accept a handle that
    // had come out on the far side.
    const float reach = (widget->getPosition() - anchor).dot(Hwx::vec3<float>(1, 0, 0));
    // The floor is a share of the distance at the press, 3 units here; the 0.999 allows for float
    // rounding.
    EXPECT_GE(reach, 3.0f * ScaleWidget::kMinimumShareOfPressDistance * 0.999f) << "the handle stays on its side";
    EXPECT_GT(widget->getScale(), 0.0f);
    EXPECT_LT(distance(widget->getDirection(), {1, 0, 0}), 1e-5f);
}

// One move jumps the anchor with no point in between; small moves push against the limit again and
// again, where a limit taken from the previous step would keep shrinking.
INSTANTIATE_TEST_SUITE_P(Drags, ScaleAcrossTheAnchor,
                         ::testing::Values(Crossing{"PerspectiveInOneMove", true, 1},
                                           Crossing{"PerspectiveInSmallMoves", true, 12},
                                           Crossing{"OrthographicInSmallMoves", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleWidget, TheAnchorFollowsTheOwnersTransformAndTheHandleStays)
{
    Stage stage;
    std::unique_ptr<ScaleWidget> widget(ScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    EXPECT_EQ(widget->getPosition(), Hwx::vec3<float>(0, 0, 1));
    EXPECT_EQ(widget->getAnchor(), Hwx::vec3<float>(0, 0, 0));
    // The owner's move takes the anchor from the origin to (-2, 0, 1) while the handle stays at
    // (0, 0, 1), so the direction turns from +Z to (2, 0, 0) normalised, which is +X.
    widget->OnWidgetTransform(ADevMatrix::Translation({-2.0f, 0.0f, 1.0f}));
    EXPECT_EQ(widget->getAnchor(), Hwx::vec3<float>(-2, 0, 1));
    EXPECT_EQ(widget->getPosition(), Hwx::vec3<float>(0, 0, 1));
    EXPECT_LT(distance(widget->getDirection(), {1, 0, 0}), 1e-6f);
}

} // namespace
