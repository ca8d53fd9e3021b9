/*
 * Drives the event handler with synthetic mouse events against a real scene and checks hovering,
 * picking, dragging, releasing and deletion. The fixture holds a Stage, sphereAt puts spheres at
 * chosen world points, and Stage::pixelOf turns such points into the pixels the events carry.
 * Results are read from the handler's hovered and active widget, the view's cursor, the widget's
 * colour and the signal counters. A drag needs a press first, then moves with the left button
 * held, then a release. The parameterised test at the end repeats one drag under both camera
 * projections and compares it with the camera's own scale.
 */
#include "Widget3DTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Widget3DTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::Widget3DGroup;
using Mavix::Graphics::eSceneItemDisplayAid;
using Mavix::Graphics::eSceneItemManipulator;

// The camera controller answers in another vector type than the widgets use, and the dot product
// in the drag test needs both sides in the same one.
Hwx::vec3<float> toVec(const Mavix::Objects::Vector3<float>& v)
{
    return Hwx::vec3<float>(v.x, v.y, v.z);
}

class Widget3DEventHandlerTest : public ::testing::Test {
protected:
    // The caller owns the widget. Locals of a test body die before the fixture's members, so
    // unless a test resets the handler itself, the widget is destroyed while its handler still
    // exists.
    std::unique_ptr<SphereWidget> sphereAt(const Hwx::vec3<float>& at, Mavix::Graphics::SceneItemType type,
                                           float radius = 1.0f)
    {
        std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(stage.handler.get(), type, radius));
        widget->setPosition(at);
        return widget;
    }

    Stage stage;
    // A pixel near the corner of the 400 x 300 view, far from the spheres around its centre, used
    // wherever the mouse must be over nothing.
    const QPoint away{5, 5};
};

TEST_F(Widget3DEventHandlerTest, WithoutWidgetsNothingIsConsumed)
{
    // The origin is the camera target, so this is the spot where the other tests hit a widget;
    // here the scene has none.
    const QPoint centre = stage.pixelOf({0, 0, 0});
    EXPECT_FALSE(stage.press(centre));
    EXPECT_FALSE(stage.move(centre));
    EXPECT_FALSE(stage.release(centre));
    EXPECT_FALSE(stage.doubleClick(centre));
}

TEST_F(Widget3DEventHandlerTest, HoverEntersAndExitsWithTheCursor)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    // Differs from the I-beam that Stage gives the view, so both the change on entering and the
    // return on leaving can be seen.
    widget->setHoverCursor(Qt::PointingHandCursor);
    SignalCounts counts;
    counts.watch(widget.get());

    // Without a held button the move is a hover, not part of a drag.
    stage.move(stage.pixelOf({0, 0, 0}), Qt::NoButton);
    EXPECT_EQ(stage.handler->hoveredWidget(), widget.get());
    EXPECT_EQ(counts.entered, 1);
    EXPECT_EQ(stage.view->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(widget->getColor(), widget->getHighlightColor());

    // An offset of 0.1 in X and Z stays well inside the sphere of radius 1, so the pick finds the
    // same node again.
    stage.move(stage.pixelOf({0.1f, 0, 0.1f}), Qt::NoButton);
    EXPECT_EQ(counts.entered, 1) << "moving on the same node is no new enter";

    // Leaving has to bring back the cursor the view had before, which is why the I-beam is
    // expected and not the default arrow.
    stage.move(away, Qt::NoButton);
    EXPECT_EQ(stage.handler->hoveredWidget(), nullptr);
    EXPECT_EQ(counts.exited, 1);
    EXPECT_EQ(stage.view->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(widget->getColor(), widget->getInactiveColor());
}

TEST_F(Widget3DEventHandlerTest, ManipulatorsArePickedBeforeDisplayAids)
{
    // The display aid is larger and nearer the eye, the manipulator lies behind it.
    auto aid = sphereAt({0, -5, 0}, eSceneItemDisplayAid, 2.0f);
    // On the view axis the aid spans y from -7 to -3 and the manipulator starts at -0.5. Picking
    // by distance alone would therefore give the aid.
    auto manipulator = sphereAt({0, 0, 0}, eSceneItemManipulator, 0.5f);
    EXPECT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    EXPECT_EQ(stage.handler->activeWidget(), manipulator.get());
    stage.release(stage.pixelOf({0, 0, 0}));

    // From the eye at y = -20 this ray passes x = 0.8 after 15 mm and reaches about x = 1.07 at
    // the depth of the manipulator, outside its radius of 0.5 but inside the aid's radius of 2.
    EXPECT_TRUE(stage.press(stage.pixelOf({0.8f, -5, 0})));
    EXPECT_EQ(stage.handler->activeWidget(), aid.get()) << "the aid alone lies under this pixel";
}

TEST_F(Widget3DEventHandlerTest, APressThatTheWidgetDeclinesHighlightsWithoutConsuming)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    // Makes SphereWidget::mouseDown return false, which turns the drag down.
    widget->acceptsPress = false;
    SignalCounts counts;
    counts.watch(widget.get());
    EXPECT_FALSE(stage.press(stage.pixelOf({0, 0, 0})));
    // No move came before, so the press itself has to update the hover state. Only the selection
    // depends on the widget's answer.
    EXPECT_EQ(stage.handler->hoveredWidget(), widget.get());
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    EXPECT_EQ(counts.entered, 1);
    EXPECT_EQ(counts.selects, 0);
}

TEST_F(Widget3DEventHandlerTest, ANonInteractiveWidgetIsNotPicked)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    widget->setInteractive(false);
    // The pick must pass over the widget altogether: unlike a declined press, this one leaves no
    // hover behind.
    EXPECT_FALSE(stage.press(stage.pixelOf({0, 0, 0})));
    EXPECT_EQ(stage.handler->hoveredWidget(), nullptr);
}

TEST_F(Widget3DEventHandlerTest, ADragFadesTheOthersAndTheReleaseRestoresTheirColour)
{
    auto dragged = sphereAt({0, 0, 0}, eSceneItemManipulator);
    auto other = sphereAt({5, 0, 0}, eSceneItemManipulator);
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    // 0.5 is the inactive alpha set in SphereWidget::init and 0.2 the fade factor, so alpha drops
    // to 0.1. This happens on the press, before any move.
    EXPECT_NEAR(other->getColor().w, 0.5f * 0.2f, 1e-6f);
    EXPECT_EQ(dragged->getColor(), dragged->getHighlightColor());
    EXPECT_TRUE(stage.release(stage.pixelOf({0, 0, 0})));
    // Compares the whole colour, so the alpha must be back at 0.5 exactly and not merely close
    // after scaling down and up.
    EXPECT_EQ(other->getColor(), other->getInactiveColor());
    // The dragged widget loses its highlight as well, although the mouse is released right over
    // it.
    EXPECT_EQ(dragged->getColor(), dragged->getInactiveColor());
}

TEST_F(Widget3DEventHandlerTest, ReleasingAwayFromTheDraggedWidgetLeavesIt)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    widget->setStatic(true); // stays under the press point while the mouse goes
    SignalCounts counts;
    counts.watch(widget.get());
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    // The test sets no active cursor, so the closed hand is what a drag shows by default.
    EXPECT_EQ(stage.view->cursor().shape(), Qt::ClosedHandCursor);
    // No move precedes this, so the release alone must find out that the mouse is off the widget
    // and send the exit along with the deselect.
    EXPECT_TRUE(stage.release(away));
    EXPECT_EQ(counts.deselects, 1);
    EXPECT_EQ(counts.exited, 1);
    EXPECT_EQ(stage.view->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    EXPECT_EQ(stage.handler->hoveredWidget(), nullptr);
}

TEST_F(Widget3DEventHandlerTest, ADoubleClickOverAWidgetIsConsumedEvenWithoutAMatrix)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    // A widget under the pixel is enough for true; the same call over empty space gives false.
    EXPECT_TRUE(stage.doubleClick(stage.pixelOf({0, 0, 0})));
    EXPECT_FALSE(stage.doubleClick(away));
}

TEST_F(Widget3DEventHandlerTest, DeletingTheDraggedWidgetEndsTheDrag)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    SignalCounts counts;
    counts.watch(widget.get());
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    stage.move(stage.pixelOf({1, 0, 1}));
    // Deletes the widget in the middle of the drag. The two signals counted below have to go out
    // before the QObject base is destroyed, because that drops the connections.
    widget.reset();
    EXPECT_EQ(counts.deselects, 1);
    EXPECT_EQ(counts.exited, 1);
    EXPECT_EQ(stage.view->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    // The left button is still down for this move, but with no active widget left there is nothing
    // to drag and the event passes through.
    EXPECT_FALSE(stage.move(stage.pixelOf({2, 0, 2})));
    EXPECT_FALSE(stage.release(stage.pixelOf({2, 0, 2})));
}

TEST_F(Widget3DEventHandlerTest, AReceiverThatDeletesTheWidgetMidDragEndsItCleanly)
{
    // A raw pointer, because the slot below deletes the widget; an owning pointer would delete it
    // a second time.
    SphereWidget* widget = SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    // The connection is direct, so the widget is gone by the time the emission returns. Whatever
    // runs after the signal in the same mouse move must not touch it.
    QObject::connect(widget, &IWidget3D::widgetTransform, widget, [widget](const ADevMatrix&) { delete widget; });
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    // The move still counts as consumed, since it was a drag step when it arrived.
    EXPECT_TRUE(stage.move(stage.pixelOf({1, 0, 1})));
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
    EXPECT_FALSE(stage.release(stage.pixelOf({1, 0, 1})));
}

TEST_F(Widget3DEventHandlerTest, TheViewGoingAwayMidDragLeavesTheDragWorking)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    // The view is held in a QPointer, which becomes null here, so the delete in Stage's destructor
    // later does nothing.
    delete stage.view;
    EXPECT_EQ(stage.handler->GetView(), nullptr);
    // Mapping the mouse to the world needs the viewport, which lives on; the view was there for
    // the cursor.
    EXPECT_TRUE(stage.move(stage.pixelOf({1, 0, 1})));
    EXPECT_TRUE(stage.release(stage.pixelOf({1, 0, 1})));
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
}

TEST_F(Widget3DEventHandlerTest, ASilencedWidgetEmitsNothingButStillMoves)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    widget->setSilenced(true);
    SignalCounts counts;
    counts.watch(widget.get());
    // The sequence passes through every signal SignalCounts knows: enter, select, transform,
    // deselect and exit. A total of zero thus covers them all.
    stage.move(stage.pixelOf({0, 0, 0}), Qt::NoButton);
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    EXPECT_TRUE(stage.move(stage.pixelOf({1, 0, 1})));
    stage.release(away);
    stage.move(away, Qt::NoButton);
    EXPECT_EQ(counts.total(), 0);
    // The drag goes about 1 mm along X. The loose bound only has to tell a moved widget from one
    // still at 0.
    EXPECT_GT(widget->getPosition().x, 0.5f);
}

TEST_F(Widget3DEventHandlerTest, RegisteringAGroupTakesItsChildrenOutOfTheRegistry)
{
    // Raw pointers, because the group takes over the child and deletes it along with itself.
    Widget3DGroup* group = Widget3DGroup::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    SphereWidget* child = SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    EXPECT_TRUE(stage.handler->isRegistered(child));
    group->addWidget(child);
    EXPECT_FALSE(stage.handler->isRegistered(child));
    // Registering the child again must be refused, or it could be picked both on its own and
    // through its group.
    stage.handler->addWidget3D(child);
    EXPECT_FALSE(stage.handler->isRegistered(child)) << "a registered group already holds it";
    EXPECT_TRUE(stage.handler->isRegistered(group));

    // A pick on the child leads to the group.
    ASSERT_TRUE(stage.press(stage.pixelOf({0, 0, 0})));
    EXPECT_EQ(stage.handler->activeWidget(), group);
    stage.release(stage.pixelOf({0, 0, 0}));
    delete group;
    EXPECT_FALSE(stage.handler->isRegistered(group));
}

TEST_F(Widget3DEventHandlerTest, MovingBetweenChildrenOfAGroupLeavesOneAndEntersTheOther)
{
    std::unique_ptr<Widget3DGroup> group(Widget3DGroup::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    SphereWidget* left = SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    SphereWidget* right = SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    group->addWidget(left);
    group->addWidget(right);
    // With radius 1 and centres at -3 and 3 the spheres lie clearly apart, so the two hover points
    // hit different nodes.
    left->setPosition({-3, 0, 0});
    right->setPosition({3, 0, 0});

    stage.move(stage.pixelOf({-3, 0, 0}), Qt::NoButton);
    // The handler reports the group in both places, so the change from one child to the other
    // shows only in the children's own counters and colours.
    EXPECT_EQ(stage.handler->hoveredWidget(), group.get());
    EXPECT_EQ(left->enters, 1);
    stage.move(stage.pixelOf({3, 0, 0}), Qt::NoButton);
    EXPECT_EQ(stage.handler->hoveredWidget(), group.get());
    EXPECT_EQ(left->leaves, 1);
    EXPECT_EQ(right->enters, 1);
    EXPECT_EQ(right->getColor(), right->getHighlightColor());
    EXPECT_EQ(left->getColor(), left->getInactiveColor());
}

TEST_F(Widget3DEventHandlerTest, TheHandlerGoingFirstLeavesWidgetsWithoutOne)
{
    auto widget = sphereAt({0, 0, 0}, eSceneItemManipulator);
    // Reverses the usual order of destruction. The widget must drop its pointer to the handler,
    // since it is itself destroyed later. Stage's own reset then finds an empty pointer.
    stage.handler.reset();
    EXPECT_EQ(widget->getWidgetEventHandler(), nullptr);
}

// A drag brings the pivot under the mouse in the plane facing the camera: the
// model moves by the world distance the camera maps the screen distance to.
struct DragCase {
    // Becomes the last part of the test name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool perspective;
    // In pixels with Y growing downwards, so (-25, -30) goes left and up.
    QPoint screenOffset;
};

class Widget3DDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(Widget3DDragTest, TheWidgetFollowsTheMouseByTheMappedDistance)
{
    const DragCase& c = GetParam();
    // Builds its own Stage instead of using the fixture above, because the projection comes from
    // the parameter.
    Stage stage(c.perspective);
    // Off centre, but at y = 0 and so at the same depth as the camera target.
    const Hwx::vec3<float> start(1.0f, 0.0f, 0.5f);
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setPosition(start);
    SignalCounts counts;
    counts.watch(widget.get());

    const QPoint pressAt = stage.pixelOf(start);
    ASSERT_TRUE(stage.press(pressAt));
    // A move without displacement. The pixel was rounded from the exact projection, so a small
    // shift remains possible and the tolerance allows for it.
    stage.move(pressAt);
    EXPECT_NEAR((widget->getPosition() - start).length(), 0.0f, 0.05f) << "nothing jumps when the drag starts";

    const QPoint target = pressAt + c.screenOffset;
    EXPECT_TRUE(stage.move(target));
    EXPECT_TRUE(stage.release(target));

    const Hwx::vec3<float> moved = widget->getPosition() - start;
    const Hwx::vec3<float> viewDirection = toVec(stage.viewport.cameraController()->getViewDirection());
    EXPECT_NEAR(moved.dot(viewDirection), 0.0f, 1e-4f) << "stays in the plane facing the camera";
    EXPECT_EQ(stage.pixelOf(widget->getPosition()), target) << "the pivot lands under the mouse";
    // At least one and not an exact number, as the move without displacement may or may not emit a
    // transform.
    EXPECT_GE(counts.transforms, 1);
    EXPECT_EQ(widget->sphere()->getPosition(), widget->getPosition()) << "the node follows the pose";

    // The screen-to-world scale of the camera at the pivot's depth.
    double extentWidth = 0, extentHeight = 0;
    stage.viewport.cameraController()->getViewExtents(extentWidth, extentHeight);
    const double mmPerPixel = extentHeight / Stage::kHeight;
    // With an extent height of 15, for example, a pixel is 15 / 300 = 0.05 mm and an offset of
    // (40, 0) must move the widget by 2 mm. The tolerance of one and a half pixels absorbs the
    // rounding of the press point.
    const double pixels = std::hypot(c.screenOffset.x(), c.screenOffset.y());
    // The pivot lies in the target plane, where the view extents are measured.
    EXPECT_NEAR(moved.length(), pixels * mmPerPixel, 1.5 * mmPerPixel);
}

// Covers horizontal, vertical and diagonal offsets, and both projections, since rays spread in one
// and run parallel in the other.
INSTANTIATE_TEST_SUITE_P(Cameras, Widget3DDragTest,
                         ::testing::Values(DragCase{"PerspectiveRight", true, QPoint(40, 0)},
                                           DragCase{"PerspectiveUpLeft", true, QPoint(-25, -30)},
                                           DragCase{"OrthographicRight", false, QPoint(40, 0)},
                                           DragCase{"OrthographicDown", false, QPoint(10, 60)}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
