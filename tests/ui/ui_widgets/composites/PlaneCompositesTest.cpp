/*
 * Drives circular-plane manipulator widgets on a simulated stage and checks that position, radius,
 * ring, normal, colour and visibility stay in step. A test builds a Stage, creates a composite on
 * its handler, then either sends pointer drags through projected pixel positions or calls setters
 * and slots directly. Signals are collected by lambdas and compared with the state the widget
 * reports afterwards. The Stage is declared before the widget in each test, so the widget is
 * destroyed first, while the handler it was created with still exists. Where one test uses two
 * composites on one stage and drags them, the first is destroyed before the second is created.
 */
#include "CompositeTestSupport.h"

#include <Mavix/Graphics/QvmCircleNode.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/PlaneRotateWidget.h>
#include <ui_widgets/widgets/PlaneScaleRotateWidget.h>
#include <ui_widgets/widgets/PlaneScaleWidget.h>
#include <ui_widgets/widgets/PlaneTranslateRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslatePlaneRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

using namespace CompositeTest;
using namespace ManipulatorTest;
using Kvl::UiWidget::AxisTranslateWidget;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::PlaneScaleRotateWidget;
using Kvl::UiWidget::PlaneScaleWidget;
using Kvl::UiWidget::PlaneTranslateRotateWidget;
using Kvl::UiWidget::ThreeAxisTranslatePlaneRotateWidget;
using Kvl::UiWidget::ThreeAxisTranslateWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr float kScale = 4.0f;
constexpr float kDelta = 1.5f;
// Non-zero on each axis, so a result measured from the origin instead of from the widget's centre
// does not pass by chance.
const Hwx::vec3<float> kCentre(0.5f, 0.3f, -0.2f);

// Drags the arrow by the distance along its direction, grabbed near its head.
bool dragArrow(Stage& stage, IWidget3D* arrow, float delta)
{
    const Hwx::vec3<float> d = unit(arrow->getDirection());
    // The grab point scales with the arrow: at scale 4 it lies 3.2 from the arrow's position, so
    // the helper serves arrows of different sizes. The result is that of the drag, and callers
    // assert it before checking any movement.
    const Hwx::vec3<float> grab = arrow->getPosition() + d * (0.8f * arrow->getScale());
    return leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(grab + d * delta), 6);
}

// Takes ownership of the raw pointer from the factory. The scale goes in before the position, and
// callers then work relative to kCentre and kScale.
template<class W>
std::unique_ptr<W> make(Stage& stage)
{
    std::unique_ptr<W> widget(W::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(kScale);
    widget->setPosition(kCentre);
    return widget;
}

// Measures the radius from the two positions alone, so it can be compared with getCircleRadius()
// as an independent value.
float grabberDistance(const PlaneScaleWidget& widget)
{
    return distance(widget.getGrabberPosition(), widget.getPosition());
}

struct GrabberStep {
    const char* name;
    int arrow;          // the grabber's arrow dragged
    bool radiusChanges; // in the circle's plane, else across it
    // Where the grabber sits from the centre: radial to the arrow, off the ring's tangent.
    Hwx::vec3<float> grabberOffset;
};

// Each offset has length kScale, so every case starts at radius 4. For the in-plane steps the
// offset lies along the dragged axis, which puts the whole drag into the radius; a tangential drag
// would hardly change it.
const GrabberStep kSteps[] = {{"InPlaneX", 0, true, {kScale, 0, 0}},
                              {"InPlaneY", 1, true, {0, kScale, 0}},
                              {"AcrossPlane", 2, false, {0, -kScale, 0}}};

struct GrabberCase {
    View view;
    GrabberStep step;
};

// GoogleTest uses this operator to print the parameter when a case fails.
std::ostream& operator<<(std::ostream& out, const GrabberCase& c)
{
    return out << c.view.name << c.step.name;
}

class GrabberDrag : public ::testing::TestWithParam<GrabberCase> {};

// An in-plane step moves only the grabber and the circle reaches it; a step
// across the plane moves all, leaving the radius. The reported radius is the
// circle's, which is the distance from the centre to the grabber.
TEST_P(GrabberDrag, CircleFollowsTheGrabber)
{
    const GrabberCase& c = GetParam();
    Stage stage(c.view.perspective);
    look(stage, c.view);
    auto widget = make<PlaneScaleRotateWidget>(stage);
    widget->setGrabberPosition(kCentre + c.step.grabberOffset);
    const float radiusBefore = grabberDistance(*widget);
    EXPECT_NEAR(radiusBefore, kScale, 1e-4f);
    std::vector<float> reported;
    QObject::connect(widget.get(), &PlaneScaleWidget::widgetScale, [&](float r) { reported.push_back(r); });

    // The start position and the direction are read before the drag, because the expected end
    // point is built from them: start plus 1.5 along the unit direction.
    const Hwx::vec3<float> grabberBefore = widget->getGrabberPosition();
    AxisTranslateWidget* arrow = widget->grabber()->getAxisTranslateWidget(c.step.arrow);
    const Hwx::vec3<float> d = unit(arrow->getDirection());
    ASSERT_TRUE(dragArrow(stage, arrow, kDelta));

    // The drag passes through pixel positions, so places in the world are allowed 0.06. Values the
    // widget keeps in agreement with each other are held to 1e-4 below.
    EXPECT_LT(distance(widget->getGrabberPosition(), grabberBefore + d * kDelta), 0.06f) << "the grabber is exact";
    // In the plane the centre must stay put while the grabber moves. Across the plane it must
    // travel the same 1.5 as the grabber, which keeps their distance unchanged.
    const Hwx::vec3<float> centreMove = c.step.radiusChanges ? Hwx::vec3<float>(0, 0, 0) : d * kDelta;
    EXPECT_LT(distance(widget->getPosition(), kCentre + centreMove), 0.06f);
    // At least one report is required even for the step across the plane, where the radius stays
    // the same. The check also guards back() on an empty vector.
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back(), grabberDistance(*widget), 1e-4f) << "the last report is the final radius";
    EXPECT_NEAR(widget->getCircleRadius(), grabberDistance(*widget), 1e-4f) << "the circle reaches the grabber";
    EXPECT_NEAR(widget->ring()->getScale(), widget->getCircleRadius(), 1e-4f) << "the ring matches the circle";
    // A radial drag takes the radius from 4 to about 5.5, or 2.5 if inward, well past the 0.3
    // threshold. A tangential one would give sqrt(16 + 2.25), about 4.27, and fail it.
    if (!c.step.radiusChanges)
        EXPECT_NEAR(widget->getCircleRadius(), radiusBefore, 1e-4f);
    else
        EXPECT_GT(std::fabs(widget->getCircleRadius() - radiusBefore), 0.3f);
}

// Builds the full cross product, so each oblique view is run with all three steps.
std::vector<GrabberCase> grabberCases()
{
    std::vector<GrabberCase> cases;
    for (const View& view : kObliqueViews)
        for (const GrabberStep& step : kSteps)
            cases.push_back({view, step});
    return cases;
}

// GoogleTest needs parameter names that are unique and made of letters, digits or underscores, so
// view and step names must keep to that when joined.
INSTANTIATE_TEST_SUITE_P(Views, GrabberDrag, ::testing::ValuesIn(grabberCases()),
                         [](const auto& info) { return std::string(info.param.view.name) + info.param.step.name; });

TEST(PlaneScaleWidget, GrabberPositionSetsTheRadiusAndTheRingScale)
{
    Stage stage;
    std::unique_ptr<PlaneScaleRotateWidget> widget(
        PlaneScaleRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // No scale or position is set here, so these are the defaults: the grabber one unit out along
    // X and its gizmo at scale 0.15.
    EXPECT_LT(distance(widget->getGrabberPosition(), {1, 0, 0}), 1e-6f);
    EXPECT_NEAR(widget->grabber()->getScale(), 0.15f, 1e-6f);
    widget->setGrabberPosition({3, 0, 0});
    EXPECT_NEAR(widget->circle()->getRadius(), 3.0f, 1e-6f);
    EXPECT_NEAR(widget->ring()->getScale(), 3.0f, 1e-6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Bad values are tried by two routes, the setter with NaN and the scale slot with infinity.
    // Both must leave the earlier state intact: grabber at (3, 0, 0), radius 3.
    widget->setGrabberPosition({nan, 0, 0});
    widget->OnWidgetAxisScale(Hwx::float3(0, std::numeric_limits<float>::infinity(), 0));
    EXPECT_LT(distance(widget->getGrabberPosition(), {3, 0, 0}), 1e-6f) << "non-finite input is refused";
    EXPECT_NEAR(widget->circle()->getRadius(), 3.0f, 1e-6f);
}

// The circle is no handle: it never takes a press meant for the grabber on it.
TEST(PlaneScaleWidget, CircleIsNeverPicked)
{
    Stage stage;
    auto widget = make<PlaneScaleWidget>(stage);
    EXPECT_FALSE(widget->circle()->isPickable());
    // Hiding, showing and setInteractive(true) could each switch picking back on, so the flag is
    // checked again after all of them. The grabber's arrow is the contrast: it must be pickable at
    // that point.
    widget->show(false);
    widget->show(true);
    widget->setInteractive(true);
    EXPECT_FALSE(widget->circle()->isPickable());
    EXPECT_TRUE(widget->grabber()->getAxisTranslateWidget(0)->getGraphicsNodes().front()->isPickable());
}

TEST(PlaneScaleWidget, PlaneTranslateMovesTheGrabberWithTheRest)
{
    Stage stage;
    auto widget = make<PlaneScaleWidget>(stage);
    const Hwx::vec3<float> grabber = widget->getGrabberPosition();
    const float radius = widget->getCircleRadius();
    // Calls the slot directly, without a drag. Centre and grabber must shift by the same vector,
    // including its component across the plane, so the radius cannot change.
    widget->OnWidgetPlaneTranslate(Hwx::float3(1, 2, 3));
    EXPECT_LT(distance(widget->getPosition(), kCentre + Hwx::vec3<float>(1, 2, 3)), 1e-5f);
    EXPECT_LT(distance(widget->getGrabberPosition(), grabber + Hwx::vec3<float>(1, 2, 3)), 1e-5f);
    EXPECT_NEAR(widget->getCircleRadius(), radius, 1e-5f);
}

// Silenced, the grabber neither resizes nor reports: the whole composite moves.
TEST(PlaneScaleWidget, SilencedMovesAsAWhole)
{
    Stage stage;
    look(stage, kObliqueViews[0]);
    auto widget = make<PlaneScaleWidget>(stage);
    widget->setSilenced(true);
    int reports = 0;
    QObject::connect(widget.get(), &PlaneScaleWidget::widgetScale, [&](float) { ++reports; });
    const float radius = widget->getCircleRadius();
    // The same in-plane arrow that resizes the circle in GrabberDrag now has to carry the centre
    // along by 1.5 on X.
    ASSERT_TRUE(dragArrow(stage, widget->grabber()->getAxisTranslateWidget(0), kDelta));
    EXPECT_LT(distance(widget->getPosition(), kCentre + Hwx::vec3<float>(kDelta, 0, 0)), 0.06f);
    EXPECT_NEAR(widget->getCircleRadius(), radius, 1e-5f);
    EXPECT_NEAR(grabberDistance(*widget), radius, 1e-4f);
    EXPECT_EQ(reports, 0);
}

// The plane translate-rotate composites move by their handles, relayed
// under their own names.
TEST(PlaneTranslateRotateComposites, MoveByTheirHandles)
{
    for (const View& view : kObliqueViews) {
        Stage stage(view.perspective);
        look(stage, view);
        std::unique_ptr<PlaneTranslateRotateWidget> plane(
            PlaneTranslateRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
        plane->setScale(kScale);
        Hwx::vec3<float> moved(0, 0, 0);
        // The signal carries increments, so they are summed. The composite starts at the origin,
        // which is why the sum can be compared directly with its final position.
        QObject::connect(plane.get(), &PlaneTranslateRotateWidget::widgetAxisTranslate,
                         [&](const Hwx::float3& t) { moved = moved + t; });
        // A point on the plane's normal, 0.15 * 4 = 0.6 above the centre, where the drag must
        // catch the translate handle.
        const Hwx::vec3<float> grab(0, 0, 0.15f * kScale);
        ASSERT_TRUE(leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(grab + Hwx::vec3<float>(0, 0, kDelta)), 6))
            << view.name;
        EXPECT_LT(distance(plane->getPosition(), {0, 0, kDelta}), 0.06f) << view.name;
        EXPECT_LT(distance(moved, plane->getPosition()), 1e-4f);
        // Both composites sit at the origin of one stage, so the first goes before its handles can
        // compete for the next press. Destroying it also drops its connection, which leaves the
        // shared sum to the second composite.
        plane.reset();

        std::unique_ptr<ThreeAxisTranslatePlaneRotateWidget> arrows(
            ThreeAxisTranslatePlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
        arrows->setScale(kScale);
        moved = Hwx::vec3<float>(0, 0, 0);
        QObject::connect(arrows.get(), &ThreeAxisTranslatePlaneRotateWidget::widgetAxisTranslate,
                         [&](const Hwx::float3& t) { moved = moved + t; });
        // The translate gizmo is expected as the first child, and a change in child order makes
        // the cast yield null. Its scale is a quarter of the composite's, here 0.25 * 4 = 1.
        auto* gizmo = qobject_cast<ThreeAxisTranslateWidget*>(arrows->getChildren().at(0));
        ASSERT_TRUE(gizmo);
        EXPECT_NEAR(gizmo->getScale(), 0.25f * kScale, 1e-5f);
        ASSERT_TRUE(dragArrow(stage, gizmo->getAxisTranslateWidget(0), kDelta)) << view.name;
        EXPECT_LT(distance(arrows->getPosition(), {kDelta, 0, 0}), 0.06f) << view.name;
        EXPECT_LT(distance(moved, arrows->getPosition()), 1e-4f);
    }
}

// Tilts the composite's plane with its ring: hover the rim, then sweep along
// the upright indicator circle through the hovered point; the tilted normal.
Hwx::vec3<float> tiltWithRing(Stage& stage, IWidget3D* composite, float ringRadius)
{
    const Hwx::vec3<float> n(0, 0, 1);
    const Hwx::vec3<float> w = unit({-1, 1, 0}); // clear of the grabber and the arrows
    const Hwx::vec3<float> centre = composite->getPosition();
    auto onIndicator = [&](float degrees) {
        // At 0 degrees the point lies on the rim. At 30 degrees with radius 4 it lies about 3.46
        // out along w and 2 up along the normal.
        return centre + (w * std::cos(radians(degrees)) + n * std::sin(radians(degrees))) * ringRadius;
    };
    stage.move(stage.pixelOf(onIndicator(0.0f)), Qt::NoButton);
    // GoogleTest's fatal assertions need a void function, so a press that is not taken returns the
    // untilted normal, and the caller's 30 degree checks then fail.
    if (!stage.press(stage.pixelOf(onIndicator(0.0f))))
        return n;
    for (int degrees = 5; degrees <= 30; degrees += 5)
        stage.move(stage.pixelOf(onIndicator(float(degrees))));
    stage.release(stage.pixelOf(onIndicator(30.0f)));
    return unit(composite->getDirection());
}

// The ring tilts the whole composite and is relayed under the composite's name.
TEST(PlaneComposites, RingTiltsTheWholeCompositeAndIsRelayed)
{
    Stage stage;
    look(stage, kObliqueViews[0]);
    auto scaleRotate = make<PlaneScaleRotateWidget>(stage);
    float tilted = 0.0f;
    QObject::connect(scaleRotate.get(), &PlaneScaleRotateWidget::widgetScalePlaneRotate,
                     [&](float a, const Hwx::Objects::XLine<float>&) { tilted += a; });
    const Hwx::vec3<float> grabber = scaleRotate->getGrabberPosition() - scaleRotate->getPosition();
    const Hwx::vec3<float> normal = tiltWithRing(stage, scaleRotate.get(), scaleRotate->getCircleRadius());
    // The signed increments must add up to the 30 degree sweep. The next check compares that sum
    // with the angle between the old and new normals, so signal and geometry have to agree.
    EXPECT_NEAR(tilted, radians(30.0f), radians(1.5f));
    EXPECT_NEAR(std::acos(normal.dot({0, 0, 1})), tilted, radians(0.5f));
    // A dot product within 1e-4 of 1 means the unit vectors agree to about 0.8 degrees and point
    // the same way, not opposite.
    EXPECT_NEAR(unit(scaleRotate->circle()->getZDirection()).dot(normal), 1.0f, 1e-4f) << "the circle tilts along";
    // Only the length is compared, since the tilt may turn the offset itself.
    EXPECT_NEAR((scaleRotate->getGrabberPosition() - scaleRotate->getPosition()).length(), grabber.length(), 1e-4f);
    scaleRotate.reset();

    std::unique_ptr<PlaneTranslateRotateWidget> plane(
        PlaneTranslateRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    plane->setScale(kScale);
    float turned = 0.0f;
    QObject::connect(plane.get(), &PlaneTranslateRotateWidget::widgetAxisRotate,
                     [&](float a, const Hwx::Objects::XLine<float>&) { turned += a; });
    const Hwx::vec3<float> planeNormal = tiltWithRing(stage, plane.get(), kScale);
    EXPECT_NEAR(turned, radians(30.0f), radians(1.5f));
    EXPECT_NEAR(std::acos(planeNormal.dot({0, 0, 1})), turned, radians(0.5f));
    auto* mover = qobject_cast<AxisTranslateWidget*>(plane->getChildren().at(0));
    ASSERT_TRUE(mover);
    EXPECT_NEAR(unit(mover->getDirection()).dot(planeNormal), 1.0f, 1e-4f) << "the mover moves along the new normal";
}

// The fill disc shows only while fillable, also after the composite was hidden and shown again.
template<class W>
void checkFillDisc(Stage& stage)
{
    std::unique_ptr<W> widget(W::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // Guards front() below. A fatal failure here leaves only this helper, so the caller still goes
    // on to the next widget type.
    ASSERT_EQ(widget->getGraphicsNodes().size(), 1u);
    Mavix::Graphics::QvmGraphicsNode* disc = widget->getGraphicsNodes().front();
    EXPECT_FALSE(disc->isVisible());
    widget->show(false);
    widget->show(true);
    EXPECT_FALSE(disc->isVisible()) << "showing again keeps the disc hidden";
    widget->setVisible(true);
    EXPECT_FALSE(disc->isVisible());
    // Takes effect at once on a visible composite. The hide and show that follow check that the
    // setting survives, so the disc comes back without a second call.
    widget->setFillable(true);
    EXPECT_TRUE(disc->isVisible());
    widget->show(false);
    EXPECT_FALSE(disc->isVisible());
    widget->show(true);
    EXPECT_TRUE(disc->isVisible());
    EXPECT_FALSE(disc->isPickable()) << "a shown disc takes no pick from the handles";
    widget->setInteractive(true);
    EXPECT_FALSE(disc->isPickable());
    widget->setFillable(false);
    EXPECT_FALSE(disc->isVisible());
    // Clearing the fill must hide the disc alone, so each child widget is still expected to be
    // visible.
    for (IWidget3D* child : widget->getChildren())
        EXPECT_TRUE(child->isVisible()) << "the handles stay";
}

TEST(PlaneTranslateRotateComposites, FillDiscShowsOnlyWhileFillable)
{
    Stage stage;
    checkFillDisc<PlaneTranslateRotateWidget>(stage);
    checkFillDisc<ThreeAxisTranslatePlaneRotateWidget>(stage);
}

TEST(PlaneTranslateRotateComposites, FillDiscTakesTheCompositeColourAfterARelease)
{
    Stage stage;
    std::unique_ptr<PlaneTranslateRotateWidget> widget(
        PlaneTranslateRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    Mavix::Graphics::QvmGraphicsNode* disc = widget->getGraphicsNodes().front();
    EXPECT_TRUE(sameColor(disc->getColor(), rgba(220, 220, 220, 50)));
    // Called directly, with no drag. The grey must go from 220 to 240 while the alpha stays at 50,
    // and the disc must not become pickable.
    widget->resetColor();
    EXPECT_TRUE(sameColor(disc->getColor(), rgba(240, 240, 240, 50)));
    EXPECT_FALSE(disc->isPickable()) << "the disc is no handle";
}

} // namespace
