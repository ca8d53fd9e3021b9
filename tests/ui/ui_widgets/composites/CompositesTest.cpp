/*
 * Drags composite manipulators with simulated mouse input and checks how they move, turn, change
 * colour and relay their steps. Helpers turn world points into pixels and press and move there,
 * while small collectors add up the relayed signals, to be compared with what the widgets did. The
 * drag tests run once per oblique view, a table of parts covers the colours, and the tests at the
 * end stand alone. Wherever a stage is used it is declared before the composites, which are
 * created with its handler and so must be destroyed first.
 */
#include "CompositeTestSupport.h"

#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/DirectionalTranslateFreeRotateWidget.h>
#include <ui_widgets/widgets/DirectionalTranslateRotateWidget.h>
#include <ui_widgets/widgets/GimbalWidget.h>
#include <ui_widgets/widgets/PlaneTranslateRotateWidget.h>
#include <ui_widgets/widgets/RingAxisTranslateWidget.h>
#include <ui_widgets/widgets/SphereRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslatePlaneRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>
#include <ui_widgets/widgets/TriadWidget.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using namespace CompositeTest;
using namespace ManipulatorTest;
using Kvl::UiWidget::AxisRotateWidget;
using Kvl::UiWidget::AxisTranslateWidget;
using Kvl::UiWidget::DirectionalTranslateFreeRotateWidget;
using Kvl::UiWidget::DirectionalTranslateRotateWidget;
using Kvl::UiWidget::GimbalWidget;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::ThreeAxisRotateWidget;
using Kvl::UiWidget::ThreeAxisTranslateWidget;
using Kvl::UiWidget::TriadWidget;
using Kvl::UiWidget::Widget3DGroup;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr float kScale = 4.0f;
constexpr float kDelta = 1.5f;
// Off the origin on all three axes, so a part that stays behind, or turns about the world's origin
// instead of the composite's centre, is noticed.
const Hwx::vec3<float> kStart(0.5f, 0.3f, -0.2f);

// The caller owns the result. Scale and position are set on the composite only, so the tests also
// show that both reach its parts.
template<class W>
std::unique_ptr<W> make(Stage& stage)
{
    std::unique_ptr<W> widget(W::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kScale);
    widget->setPosition(kStart);
    return widget;
}

// Drags the arrow by the distance along its direction, grabbed near its head.
bool dragArrow(Stage& stage, IWidget3D* arrow, float delta)
{
    // The direction is made a unit vector so that delta is a world distance. An arrow of scale 4
    // is grabbed 3.2 from its origin and, for a delta of 1.5, pulled to the pixel of the point at
    // 4.7.
    const Hwx::vec3<float> d = unit(arrow->getDirection());
    const Hwx::vec3<float> grab = arrow->getPosition() + d * (0.8f * arrow->getScale());
    return leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(grab + d * delta), 6);
}

// The ring's point at the angle in its plane, fixed in the world for the whole drag.
struct RingPath {
    Hwx::vec3<float> centre, u, v;
    float radius;
    explicit RingPath(const AxisRotateWidget* ring) : centre(ring->getPosition()), radius(ring->getScale())
    {
        // planeOf makes v the cross product of axis and u, so growing angles run right-handedly
        // about the ring's direction and a sweep from 15 to 60 degrees is a turn of plus 45.
        planeOf(unit(ring->getDirection()), u, v);
    }
    Hwx::vec3<float> at(float degrees) const
    {
        // For a ring about X, u is (0, 0, 1) and v is (0, -1, 0), so 45 degrees at radius 4 is the
        // point (0, -2.83, 2.83) from the centre.
        return centre + (u * std::cos(radians(degrees)) + v * std::sin(radians(degrees))) * radius;
    }
};

// Sweeps the ring from one angle to another in small moves, then releases.
bool sweepRing(Stage& stage, const AxisRotateWidget* ring, float fromDegrees, float toDegrees, int steps = 12)
{
    // Built once before the press: the ring may turn during the drag, and a path read again from
    // it would turn along.
    const RingPath path(ring);
    // If nothing takes the press, the sweep ends here, and the caller's ASSERT_TRUE tells a missed
    // grab from a wrong angle.
    if (!stage.press(stage.pixelOf(path.at(fromDegrees))))
        return false;
    // From 15 to 60 degrees in 12 steps is 3.75 degrees a move, the first to 18.75 and the last to
    // exactly 60. The angle difference is a float and is multiplied first, so no integer division
    // cuts the fraction off.
    for (int step = 1; step <= steps; ++step)
        stage.move(stage.pixelOf(path.at(fromDegrees + (toDegrees - fromDegrees) * step / steps)));
    // The release is at the pixel of the last move, so it adds no turn of its own.
    stage.release(stage.pixelOf(path.at(toDegrees)));
    return true;
}

// Adds up relayed turns, signed about a reference direction.
struct Turns {
    float sum = 0.0f;
    int count = 0;
    Hwx::vec3<float> reference;
    void add(float angle, const Hwx::Objects::XLine<float>& axis)
    {
        ++count;
        // A turn of 0.1 about -X is the same as -0.1 about X, so a step reported about the
        // opposite axis is subtracted. Only the sign of the dot product counts.
        sum += unit(axis.Direction).dot(reference) > 0.0f ? angle : -angle;
    }
};

// Adds up relayed moves. The sum matches the composite's own displacement only if no step is lost,
// doubled or changed on the way.
struct Moves {
    Hwx::vec3<float> sum{0, 0, 0};
    int count = 0;
    void add(const Hwx::float3& t)
    {
        ++count;
        sum = sum + t;
    }
};

// The parameter is the camera: two perspective and two orthographic views, each kind once from
// above and once from below. Every gizmo drag below has to work in all four.
class CompositeDrag : public ::testing::TestWithParam<View> {};

// Every arrow moves the whole gizmo by the distance the camera maps the drag
// to, and each step is relayed unchanged.
TEST_P(CompositeDrag, ThreeAxisTranslateMovesAllArrowsByTheDraggedDistance)
{
    for (int axis = 0; axis < 3; ++axis) {
        // A new stage for each axis, so that an earlier drag has not moved the gizmo away from
        // kStart.
        Stage stage(GetParam().perspective);
        look(stage, GetParam());
        auto widget = make<ThreeAxisTranslateWidget>(stage);
        Moves moves;
        QObject::connect(widget.get(), &ThreeAxisTranslateWidget::widgetThreeAxisTranslate,
                         [&](const Hwx::float3& t) { moves.add(t); });
        AxisTranslateWidget* arrow = widget->getAxisTranslateWidget(axis);
        const Hwx::vec3<float> d = unit(arrow->getDirection());
        ASSERT_TRUE(dragArrow(stage, arrow, kDelta)) << "axis " << axis;
        // Pixels are whole numbers, so the drag comes only close to 1.5 units. The relayed sum
        // below is compared with the move that really happened, so it can be held to a far tighter
        // limit.
        EXPECT_LT(distance(widget->getPosition(), kStart + d * kDelta), 0.06f) << "axis " << axis;
        EXPECT_LT(distance(moves.sum, widget->getPosition() - kStart), 1e-4f) << "axis " << axis;
        EXPECT_GT(moves.count, 0);
        for (int other = 0; other < 3; ++other)
            EXPECT_LT(distance(widget->getAxisTranslateWidget(other)->getPosition(), widget->getPosition()), 1e-5f);
    }
}

// Each ring turns the whole gizmo by the swept angle about its axis.
TEST_P(CompositeDrag, ThreeAxisRotateTurnsAllRingsByTheSweptAngle)
{
    for (int axis = 0; axis < 3; ++axis) {
        Stage stage(GetParam().perspective);
        look(stage, GetParam());
        auto widget = make<ThreeAxisRotateWidget>(stage);
        AxisRotateWidget* ring = widget->getAxisRotateWidget(axis);
        const Hwx::vec3<float> n = unit(ring->getDirection());
        Turns turns{0.0f, 0, n};
        QObject::connect(widget.get(), &ThreeAxisRotateWidget::widgetThreeAxisRotate,
                         [&](float a, const Hwx::Objects::XLine<float>& l) { turns.add(a, l); });
        // A ring turning about its own axis keeps its direction, so the turn has to be read from
        // another ring: 0 is checked on 1, 1 on 2 and 2 on 0.
        const int next = (axis + 1) % 3;
        const Hwx::vec3<float> nextBefore = unit(widget->getAxisRotateWidget(next)->getDirection());
        ASSERT_TRUE(sweepRing(stage, ring, 15.0f, 60.0f)) << "axis " << axis;
        EXPECT_NEAR(turns.sum, radians(45.0f), radians(1.5f)) << "axis " << axis;
        EXPECT_LT(distance(unit(ring->getDirection()), n), 1e-4f);
        // The expected direction uses the relayed sum, not the ideal 45 degrees. This leaves out
        // the pixel error and checks that the gizmo turned by exactly what it reported.
        EXPECT_LT(distance(unit(widget->getAxisRotateWidget(next)->getDirection()), turned(nextBefore, n, turns.sum)),
                  1e-3f)
            << "the other rings turn with it";
        EXPECT_LT(distance(widget->getPosition(), kStart), 1e-4f);
    }
}

// Deformable, only the dragged ring turns.
TEST_P(CompositeDrag, DeformableThreeAxisRotateTurnsOnlyTheDraggedRing)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto widget = make<ThreeAxisRotateWidget>(stage);
    widget->setDeformable(true);
    const Hwx::vec3<float> yBefore = widget->getAxisRotateWidget(1)->getDirection();
    const Hwx::vec3<float> zBefore = widget->getAxisRotateWidget(2)->getDirection();
    ASSERT_TRUE(sweepRing(stage, widget->getAxisRotateWidget(0), 20.0f, 80.0f));
    // The sweep covers 60 degrees; the loose bound of 50 only proves that the ring really turned,
    // without which the two checks below would mean nothing.
    EXPECT_GT(widget->getAxisRotateWidget(0)->getAccumulatedAngle(), radians(50.0f));
    EXPECT_LT(distance(widget->getAxisRotateWidget(1)->getDirection(), yBefore), 1e-5f);
    EXPECT_LT(distance(widget->getAxisRotateWidget(2)->getDirection(), zBefore), 1e-5f);
}

// The triad relays its rings and its arrows, never a scale.
TEST_P(CompositeDrag, TriadRelaysRotateAndTranslateButNeverScale)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto widget = make<TriadWidget>(stage);
    // The triad's children are expected in this order, rings first and arrows second. qobject_cast
    // gives null for another type, so a changed order stops the test at the ASSERT.
    auto* rings = qobject_cast<ThreeAxisRotateWidget*>(widget->getChildren().at(0));
    auto* arrows = qobject_cast<ThreeAxisTranslateWidget*>(widget->getChildren().at(1));
    ASSERT_TRUE(rings && arrows);
    EXPECT_NEAR(arrows->getScale(), 0.6f * kScale, 1e-5f);
    Turns turns{0.0f, 0, unit(rings->getAxisRotateWidget(2)->getDirection())};
    Moves moves;
    int scales = 0;
    QObject::connect(widget.get(), &TriadWidget::widgetTriadRotate,
                     [&](float a, const Hwx::Objects::XLine<float>& l) { turns.add(a, l); });
    QObject::connect(widget.get(), &TriadWidget::widgetTriadTranslate, [&](const Hwx::float3& t) { moves.add(t); });
    QObject::connect(widget.get(), &TriadWidget::widgetTriadScale, [&](float, const Hwx::float3&) { ++scales; });

    // Seen obliquely, a ring may pass in front of an arrow: each drag leaves the other part out of picking.
    arrows->setInteractive(false);
    ASSERT_TRUE(sweepRing(stage, rings->getAxisRotateWidget(2), 15.0f, 60.0f));
    arrows->setInteractive(true);
    EXPECT_NEAR(turns.sum, radians(45.0f), radians(1.5f));
    EXPECT_EQ(moves.count, 0);
    // Arrow 0 starts along X, so after about 45 degrees about Z it should point near (0.71, 0.71,
    // 0).
    EXPECT_LT(
        distance(unit(arrows->getAxisTranslateWidget(0)->getDirection()), turned({1, 0, 0}, {0, 0, 1}, turns.sum)),
        1e-3f)
        << "the arrows turn with the rings";

    // Taken after the turn, so the sum of the moves is compared with the arrow drag alone.
    const Hwx::vec3<float> before = widget->getPosition();
    AxisTranslateWidget* arrow = arrows->getAxisTranslateWidget(2);
    rings->setInteractive(false);
    ASSERT_TRUE(dragArrow(stage, arrow, kDelta));
    rings->setInteractive(true);
    EXPECT_GT(moves.count, 0);
    EXPECT_LT(distance(moves.sum, widget->getPosition() - before), 1e-4f);
    EXPECT_LT(distance(rings->getPosition(), widget->getPosition()), 1e-5f) << "the rings move with the arrows";
    EXPECT_EQ(scales, 0);
}

// In a gimbal an inner ring turns the three inner rings, never the outer one,
// and the outer ring turns alone.
TEST_P(CompositeDrag, GimbalTurnsOnlyTheDraggedPart)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto widget = make<GimbalWidget>(stage);
    // The gimbal nests its parts: child 0 is a group that holds the three inner rings, child 1 is
    // the outer ring.
    auto* inner = qobject_cast<Widget3DGroup*>(widget->getChildren().at(0));
    auto* outer = qobject_cast<AxisRotateWidget*>(widget->getChildren().at(1));
    ASSERT_TRUE(inner && outer);
    auto* rings = qobject_cast<ThreeAxisRotateWidget*>(inner->getChildren().at(0));
    ASSERT_TRUE(rings);
    // The outer ring has scale 4.8 against 4 for the composite, which keeps it outside the inner
    // rings.
    EXPECT_NEAR(outer->getScale(), 1.2f * kScale, 1e-4f);
    EXPECT_LT(distance(unit(outer->getDirection()), {0, -1, 0}), 1e-5f);

    int relayed = 0, reported = 0;
    QObject::connect(widget.get(), &GimbalWidget::widgetAxisRotate,
                     [&](float, const Hwx::Objects::XLine<float>&) { ++relayed; });
    // Listens to the ring itself, next to the composite's relay. A connection made twice would
    // give twice as many relays as reports, a missing one none.
    QObject::connect(rings->getAxisRotateWidget(0), &AxisRotateWidget::widgetSingleAxisRotate,
                     [&](float, const Hwx::Objects::XLine<float>&) { ++reported; });
    const Hwx::vec3<float> outerBefore = outer->getDirection();
    const Hwx::vec3<float> zBefore = rings->getAxisRotateWidget(2)->getDirection();
    ASSERT_TRUE(sweepRing(stage, rings->getAxisRotateWidget(0), 20.0f, 70.0f));
    EXPECT_GT(reported, 0);
    EXPECT_EQ(relayed, reported) << "one relay per reported step";
    EXPECT_LT(distance(outer->getDirection(), outerBefore), 1e-5f) << "the outer ring stays";
    // The sweep is 50 degrees; a unit direction square to the axis then moves by 2 * sin(25
    // degrees), about 0.85, well above the limit.
    EXPECT_GT(distance(rings->getAxisRotateWidget(2)->getDirection(), zBefore), 0.5f) << "the inner rings turn";

    const Hwx::vec3<float> innerZ = rings->getAxisRotateWidget(2)->getDirection();
    // The relay count goes on from the inner drag, so the outer ring's own relays must raise it
    // further.
    const int before = relayed;
    inner->setInteractive(false); // seen obliquely, the turned inner rings may cross the outer one
    ASSERT_TRUE(sweepRing(stage, outer, 15.0f, 60.0f));
    EXPECT_GT(relayed, before);
    EXPECT_LT(distance(rings->getAxisRotateWidget(2)->getDirection(), innerZ), 1e-5f) << "the inner rings stay";
}

// The directional handle moves the composite along its direction; its rings
// and its sphere turn it, each relayed under the composite's names.
TEST_P(CompositeDrag, DirectionalWidgetsMoveAlongTheirDirectionAndTurn)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto rotating = make<DirectionalTranslateRotateWidget>(stage);
    Moves moves;
    Turns turns{0.0f, 0, {1, 0, 0}};
    QObject::connect(rotating.get(), &DirectionalTranslateRotateWidget::widgetDirectionalAxisTranslate,
                     [&](const Hwx::float3& t) { moves.add(t); });
    QObject::connect(rotating.get(), &DirectionalTranslateRotateWidget::widgetAxisRotate,
                     [&](float a, const Hwx::Objects::XLine<float>& l) { turns.add(a, l); });
    // The handle's point seen at its full distance from the centre, clear of the rings and the sphere.
    const Hwx::vec3<float> side = unit(Hwx::vec3<float>(0, 0, 1).cross(GetParam().eye));
    // For the eye at (-9, -14, 11), side is (0.84, -0.54, 0), level and square to the line of
    // sight. The grab is then 5.33 from the centre, beyond the rings' radius of 4.
    const Hwx::vec3<float> grab = kStart + side * (4.0f / 3.0f * kScale);
    const Hwx::vec3<float> up(0, 0, kDelta);
    // The handle maps the mouse through its axis; exact where the rays are parallel.
    const float tolerance = GetParam().perspective ? 0.25f * kDelta : 0.06f;
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(grab + up), 6));
    // The limit is 0.375 in perspective and 0.06 in the orthographic views.
    EXPECT_LT(distance(rotating->getPosition(), kStart + up), tolerance);
    // The length of the cross product is the sine of the angle to Z, so sideways drift fails here
    // however wide the distance limit is.
    EXPECT_LT(unit(rotating->getPosition() - kStart).cross({0, 0, 1}).length(), 1e-4f) << "along the direction";
    EXPECT_LT(distance(moves.sum, rotating->getPosition() - kStart), 1e-4f);
    auto* rings = qobject_cast<ThreeAxisRotateWidget*>(rotating->getChildren().at(1));
    ASSERT_TRUE(rings);
    // The handle must not take the press meant for the ring. It need not be switched back on, as
    // this composite is deleted after the sweep.
    rotating->translateHandle()->setInteractive(false);
    ASSERT_TRUE(sweepRing(stage, rings->getAxisRotateWidget(0), 15.0f, 60.0f));
    EXPECT_NEAR(turns.sum, radians(45.0f), radians(1.5f));
    EXPECT_LT(distance(unit(rotating->translateHandle()->getDirection()), turned({0, 0, 1}, {1, 0, 0}, turns.sum)),
              1e-3f)
        << "the handle turns with the rings";
    // The next composite is made at the same place in the same scene, so this one has to go first
    // or it could take the presses meant for the other.
    rotating.reset();

    auto free = make<DirectionalTranslateFreeRotateWidget>(stage);
    Moves freeMoves;
    int freeTurns = 0;
    QObject::connect(free.get(), &DirectionalTranslateFreeRotateWidget::widgetDirectionalAxisTranslate,
                     [&](const Hwx::float3& t) { freeMoves.add(t); });
    QObject::connect(free.get(), &DirectionalTranslateFreeRotateWidget::widgetAxisRotate,
                     [&](float, const Hwx::Objects::XLine<float>&) { ++freeTurns; });
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(grab + up), 6));
    EXPECT_LT(distance(free->getPosition(), kStart + up), tolerance);
    EXPECT_LT(distance(freeMoves.sum, free->getPosition() - kStart), 1e-4f);
    // Checked before the sphere is dragged, so a handle drag that also turned the composite would
    // be seen.
    EXPECT_EQ(freeTurns, 0);
    // On the sphere's near side, above the handle's disc as the eye sees it.
    const Hwx::vec3<float> moved = free->getPosition();
    // Measured from the moved centre, not from kStart: 1.6 above it when the eye is above the
    // origin, 1.6 below it otherwise.
    const QPoint onSphere =
        stage.pixelOf(moved + Hwx::vec3<float>(0, 0, GetParam().eye.z > 0.0f ? 0.4f * kScale : -0.4f * kScale));
    // The pixel offset only has to cause some turn; the angle is not checked, just that the turn
    // is relayed and the centre stays.
    ASSERT_TRUE(leftDrag(stage, onSphere, onSphere + QPoint(30, 10), 6));
    EXPECT_GT(freeTurns, 0);
    EXPECT_LT(distance(freeMoves.sum, moved - kStart), 1e-6f) << "a turn moves nothing";
    EXPECT_LT(distance(free->getPosition(), moved), 1e-4f) << "a turn stays put";
}

// Chained through widgetTransform, a second composite follows the first.
TEST_P(CompositeDrag, ChainedCompositesFollowEachOther)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto arrows = make<ThreeAxisTranslateWidget>(stage);
    auto rings = make<ThreeAxisRotateWidget>(stage);
    // The two connections form a loop. A composite that sent a followed transform on again would
    // start an endless round, so the drag below also checks that the loop ends.
    QObject::connect(arrows.get(), &IWidget3D::widgetTransform, rings.get(), &IWidget3D::OnWidgetTransform);
    QObject::connect(rings.get(), &IWidget3D::widgetTransform, arrows.get(), &IWidget3D::OnWidgetTransform);
    // Both composites share one centre, so the one not being dragged is left out of picking.
    rings->setInteractive(false);
    ASSERT_TRUE(dragArrow(stage, arrows->getAxisTranslateWidget(0), kDelta));
    rings->setInteractive(true);
    EXPECT_LT(distance(rings->getPosition(), arrows->getPosition()), 1e-4f);
    // Equal positions alone would also pass if neither had moved; the drag is 1.5 units, so more
    // than 1 shows that the rings did follow.
    EXPECT_GT(distance(rings->getPosition(), kStart), 1.0f);
    Turns turns{0.0f, 0, {1, 0, 0}};
    QObject::connect(rings.get(), &ThreeAxisRotateWidget::widgetThreeAxisRotate,
                     [&](float a, const Hwx::Objects::XLine<float>& l) { turns.add(a, l); });
    arrows->setInteractive(false);
    ASSERT_TRUE(sweepRing(stage, rings->getAxisRotateWidget(0), 15.0f, 60.0f));
    arrows->setInteractive(true);
    EXPECT_NEAR(turns.sum, radians(45.0f), radians(1.5f));
    // Arrow 1 starts along Y and should end near (0, 0.71, 0.71), although the drag was made on
    // the other composite.
    EXPECT_LT(
        distance(unit(arrows->getAxisTranslateWidget(1)->getDirection()), turned({0, 1, 0}, {1, 0, 0}, turns.sum)),
        1e-3f)
        << "the arrows turn with the rings";
}

// A silenced composite still moves with its drags but relays nothing.
TEST_P(CompositeDrag, SilencedCompositesMoveButEmitNothing)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto triad = make<TriadWidget>(stage);
    // Set on the triad only, before its signals are connected; the count must then stay at 0
    // through both the arrow drag and the ring sweep.
    triad->setSilenced(true);
    int relays = 0;
    QObject::connect(triad.get(), &TriadWidget::widgetTriadRotate,
                     [&](float, const Hwx::Objects::XLine<float>&) { ++relays; });
    QObject::connect(triad.get(), &TriadWidget::widgetTriadTranslate, [&](const Hwx::float3&) { ++relays; });
    auto* arrows = qobject_cast<ThreeAxisTranslateWidget*>(triad->getChildren().at(1));
    auto* rings = qobject_cast<ThreeAxisRotateWidget*>(triad->getChildren().at(0));
    rings->setInteractive(false);
    ASSERT_TRUE(dragArrow(stage, arrows->getAxisTranslateWidget(0), kDelta));
    rings->setInteractive(true);
    EXPECT_GT(distance(triad->getPosition(), kStart), 1.0f);
    const Hwx::vec3<float> before = rings->getAxisRotateWidget(1)->getDirection();
    arrows->setInteractive(false);
    ASSERT_TRUE(sweepRing(stage, rings->getAxisRotateWidget(0), 15.0f, 60.0f));
    // A turn of 45 degrees moves a unit direction by 2 * sin(22.5 degrees), about 0.77, so 0.3
    // leaves room and still rules out a ring that stood still.
    EXPECT_GT(distance(rings->getAxisRotateWidget(1)->getDirection(), before), 0.3f);
    EXPECT_EQ(relays, 0);
}

// Hovering a ring shows its highlight colour; leaving it, its inactive one.
TEST_P(CompositeDrag, HoverHighlightsTheRingUnderTheMouse)
{
    Stage stage(GetParam().perspective);
    look(stage, GetParam());
    auto widget = make<ThreeAxisRotateWidget>(stage);
    for (int axis = 0; axis < 3; ++axis) {
        AxisRotateWidget* ring = widget->getAxisRotateWidget(axis);
        // With no button held the move is a hover, not a drag, so the ring stays where it is and
        // its path still fits.
        stage.move(stage.pixelOf(RingPath(ring).at(45.0f)), Qt::NoButton);
        // The handler reports the whole composite as hovered, although only the single ring
        // changes its colour.
        EXPECT_EQ(stage.handler->hoveredWidget(), widget.get());
        EXPECT_TRUE(sameColor(ring->getColor(), ring->getHighlightColor())) << axis << " " << ring->getColor();
        // From the second axis on, this also shows that the ring hovered before has dropped its
        // highlight.
        for (int other = 0; other < 3; ++other) {
            if (other == axis)
                continue;
            EXPECT_FALSE(sameColor(widget->getAxisRotateWidget(other)->getColor(),
                                   widget->getAxisRotateWidget(other)->getHighlightColor()));
        }
    }
    // A pixel near the frame's corner is taken as clear of the gizmo, and the hover has to end
    // there.
    stage.move(QPoint(2, 2), Qt::NoButton);
    EXPECT_EQ(stage.handler->hoveredWidget(), nullptr);
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(sameColor(widget->getAxisRotateWidget(axis)->getColor(),
                               widget->getAxisRotateWidget(axis)->getHighlightColor()));
}

INSTANTIATE_TEST_SUITE_P(Views, CompositeDrag, ::testing::ValuesIn(kObliqueViews),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- set-up: parts, directions and colours ----

struct Paint {
    const char* name;
    // Gives an owning pointer, while part below only borrows one from inside that group, which
    // must therefore outlive it.
    std::function<std::unique_ptr<Widget3DGroup>(Stage&)> make;
    std::function<IWidget3D*(Widget3DGroup*)> part;
    Hwx::vec4<float> inactive, highlight;
};

std::ostream& operator<<(std::ostream& out, const Paint& paint)
{
    return out << paint.name;
}

template<class W>
std::function<std::unique_ptr<Widget3DGroup>(Stage&)> maker()
{
    // make here is the helper at the top, so these composites get the scale and position of the
    // drag tests too; the result is widened to the group type that all rows share.
    return [](Stage& stage) { return std::unique_ptr<Widget3DGroup>(make<W>(stage)); };
}

IWidget3D* ring(Widget3DGroup* group, int n)
{
    // The group must itself be a ThreeAxisRotateWidget, as the cast is used unchecked. Rows whose
    // rings sit deeper in the composite first step down with child.
    return qobject_cast<ThreeAxisRotateWidget*>(group)->getAxisRotateWidget(n);
}

IWidget3D* child(Widget3DGroup* group, size_t n)
{
    return group->getChildren().at(n);
}

// The last number of a colour is its opacity in percent. The gimbal's outer ring has the same
// colour in both states, the grey Z ring only goes from half to full opacity, and the free-rotate
// sphere stays at 0 in both.
const Paint kPaints[] = {
    {"TranslateX", maker<ThreeAxisTranslateWidget>(), [](Widget3DGroup* g) { return child(g, 0); },
     rgba(112, 173, 193, 100), rgba(141, 189, 205, 100)},
    {"TranslateY", maker<ThreeAxisTranslateWidget>(), [](Widget3DGroup* g) { return child(g, 1); },
     rgba(255, 170, 89, 100), rgba(255, 187, 122, 100)},
    {"TranslateZ", maker<ThreeAxisTranslateWidget>(), [](Widget3DGroup* g) { return child(g, 2); },
     rgba(158, 192, 152, 100), rgba(177, 205, 173, 100)},
    {"RotateX", maker<ThreeAxisRotateWidget>(), [](Widget3DGroup* g) { return ring(g, 0); }, rgba(112, 173, 193, 100),
     rgba(141, 189, 205, 100)},
    {"RotateY", maker<ThreeAxisRotateWidget>(), [](Widget3DGroup* g) { return ring(g, 1); }, rgba(255, 170, 89, 100),
     rgba(255, 187, 122, 100)},
    {"RotateZ", maker<ThreeAxisRotateWidget>(), [](Widget3DGroup* g) { return ring(g, 2); }, rgba(158, 192, 152, 100),
     rgba(177, 205, 173, 100)},
    {"GimbalOuterRing", maker<GimbalWidget>(), [](Widget3DGroup* g) { return child(g, 1); }, rgba(180, 180, 180, 100),
     rgba(180, 180, 180, 100)},
    {"DirectionalHandle", maker<DirectionalTranslateRotateWidget>(), [](Widget3DGroup* g) { return child(g, 0); },
     rgba(196, 196, 196, 100), rgba(96, 96, 96, 100)},
    {"DirectionalRingX", maker<DirectionalTranslateRotateWidget>(),
     [](Widget3DGroup* g) { return ring(qobject_cast<Widget3DGroup*>(child(g, 1)), 0); }, rgba(112, 173, 193, 100),
     rgba(141, 189, 205, 100)},
    {"DirectionalRingZGrey", maker<DirectionalTranslateRotateWidget>(),
     [](Widget3DGroup* g) { return ring(qobject_cast<Widget3DGroup*>(child(g, 1)), 2); }, rgba(128, 128, 128, 50),
     rgba(128, 128, 128, 100)},
    {"FreeRotateHandle", maker<DirectionalTranslateFreeRotateWidget>(), [](Widget3DGroup* g) { return child(g, 0); },
     rgba(196, 196, 196, 100), rgba(96, 96, 96, 100)},
    {"FreeRotateSphereInvisible", maker<DirectionalTranslateFreeRotateWidget>(),
     [](Widget3DGroup* g) { return child(g, 1); }, rgba(220, 220, 220, 0), rgba(128, 128, 128, 0)},
};

class CompositePaint : public ::testing::TestWithParam<Paint> {};

// Each part has its two colours and shows the inactive one from the start.
TEST_P(CompositePaint, PartHasItsColoursAndShowsTheInactiveOne)
{
    Stage stage;
    std::unique_ptr<Widget3DGroup> composite = GetParam().make(stage);
    IWidget3D* part = GetParam().part(composite.get());
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(sameColor(part->getInactiveColor(), GetParam().inactive)) << part->getInactiveColor();
    EXPECT_TRUE(sameColor(part->getHighlightColor(), GetParam().highlight)) << part->getHighlightColor();
    ASSERT_FALSE(part->getGraphicsNodes().empty());
    Hwx::vec4<float> shown = part->getGraphicsNodes().front()->getColor();
    // The expected opacity is copied in, so the check below compares only red, green and blue of
    // the first node.
    shown.w = GetParam().inactive.w; // parts draw their handles with alphas of their own
    EXPECT_TRUE(sameColor(shown, GetParam().inactive)) << shown;
}

INSTANTIATE_TEST_SUITE_P(Palette, CompositePaint, ::testing::ValuesIn(kPaints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ThreeAxisComposites, FindTheirRingsAndArrowsByIndexOnly)
{
    Stage stage;
    auto rings = make<ThreeAxisRotateWidget>(stage);
    // The Y ring faces -Y while the Y arrow further down points along +Y. The sign matters,
    // because it sets which way a positive turn about the ring goes.
    const Hwx::vec3<float> ringAxes[] = {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
    for (int n = 0; n < 3; ++n) {
        ASSERT_NE(rings->getAxisRotateWidget(n), nullptr);
        EXPECT_LT(distance(unit(rings->getAxisRotateWidget(n)->getDirection()), ringAxes[n]), 1e-6f) << n;
    }
    // The arrow becomes the fourth child, so index 3 now exists and only a check of the child's
    // type can make the lookup give null.
    rings->addWidget(AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    EXPECT_EQ(rings->getAxisRotateWidget(3), nullptr) << "another kind of child is no ring";
    EXPECT_EQ(rings->getAxisRotateWidget(-1), nullptr);

    auto arrows = make<ThreeAxisTranslateWidget>(stage);
    const Hwx::vec3<float> arrowAxes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int n = 0; n < 3; ++n)
        EXPECT_LT(distance(unit(arrows->getAxisTranslateWidget(n)->getDirection()), arrowAxes[n]), 1e-6f) << n;
    // Here nothing was added, so 3 is simply past the last arrow.
    EXPECT_EQ(arrows->getAxisTranslateWidget(3), nullptr);
    EXPECT_EQ(arrows->getAxisTranslateWidget(-1), nullptr);
}

TEST(ThreeAxisComposites, ReferenceAnglesAreKeptAcrossAPress)
{
    Stage stage;
    look(stage, kObliqueViews[0]);
    auto widget = make<ThreeAxisRotateWidget>(stage);
    // Three different angles, in radians and in the order of the rings, so that a mix-up between
    // rings would show.
    widget->setReferenceAngles(0.5, 1.0, 1.5);
    AxisRotateWidget* y = widget->getAxisRotateWidget(1);
    const QPoint at = stage.pixelOf(RingPath(y).at(30.0f));
    // A press and release without a move adds no turn, so the angle must still be 1.0; a press
    // that started again from zero would show up here.
    ASSERT_TRUE(stage.press(at));
    EXPECT_NEAR(y->getAccumulatedAngle(), 1.0f, 1e-6f);
    stage.release(at);
    EXPECT_NEAR(widget->getAxisRotateWidget(0)->getAccumulatedAngle(), 0.5f, 1e-6f);
    EXPECT_NEAR(widget->getAxisRotateWidget(2)->getAccumulatedAngle(), 1.5f, 1e-6f);
}

// The caller of createWidget3D owns every composite, so it must be able to delete it.
TEST(Composites, EveryCompositeCanBeDeletedByItsOwner)
{
    // The trait is false when a destructor is not accessible from outside, so a protected one
    // fails the test by name instead of breaking the build.
    EXPECT_TRUE(std::is_destructible_v<TriadWidget>);
    EXPECT_TRUE(std::is_destructible_v<GimbalWidget>);
    EXPECT_TRUE(std::is_destructible_v<Kvl::UiWidget::PlaneTranslateRotateWidget>);
    EXPECT_TRUE(std::is_destructible_v<Kvl::UiWidget::ThreeAxisTranslatePlaneRotateWidget>);
}

} // namespace
