/*
 * Checks two display aids, a coordinate grid and a box with dimension labels, for the geometry
 * they build and for leaving the mouse alone. The tests create a widget on a Stage, place it with
 * setCoordinateSystem or updateToBox, and then read positions, texts and colours back from its
 * graphics nodes. Mouse behaviour is tried both by calling the widget directly and by sending
 * moves and presses through the stage. Fill colours are tested across resetColor, which must not
 * undo them.
 */
#include "Widget3DTestSupport.h"

#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmTextNode.h>
#include <ui_widgets/nodes/QvmGridPlaneNode.h>
#include <ui_widgets/nodes/QvmHollowPlaneNode.h>
#include <ui_widgets/widgets/CoordinateGridWidget.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Kvl::UiWidget;
using Mavix::Graphics::eSceneItemDisplayAid;
using Mavix::Graphics::QvmTextNode;
using Ostrel::Veridane::Common::UnitType;
using Widget3DTest::Stage;

// Compares alpha as well as the colour channels, so a half-transparent fill does not match an
// opaque one.
bool SameColor(const Hwx::vec4<float>& a, const Hwx::vec4<float>& b)
{
    return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f
           && std::abs(a.w - b.w) < 1e-4f;
}

// How far the box's transform stretches the unit box along the axis.
float AxisLength(DimensionBoundingBoxWidget& widget, const Hwx::vec3<float>& axis)
{
    // Transforming a direction leaves the box's position out of the length: a box 200 wide centred
    // at x = 100 gives 200.
    return widget.boxNode()->getLocalMatrix().TransformVector(axis).length();
}

QvmHollowPlaneNode* Face(DimensionBoundingBoxWidget& widget, int plane)
{
    // The plane number is used directly as the child index and the cast is unchecked, so the box
    // node's first children must be its faces, in the order of the QvmBoxNode plane values.
    return static_cast<QvmHollowPlaneNode*>(widget.boxNode()->getChildNodes().at(size_t(plane)));
}

TEST(CoordinateGridWidget, NeverTakesTheMouseAndKeepsOneGridWhenMoved)
{
    Stage stage;
    std::unique_ptr<CoordinateGridWidget> grid(
        CoordinateGridWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    QvmGridPlaneNode* plane = grid->gridPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(IWidget3D::getWidgetFromGraphicsNode(plane), nullptr); // a press reaches the view's tools
    EXPECT_FALSE(grid->mouseDown(Kvl::UiWidget::Widget3DMouseEvent::empty()));

    grid->setCoordinateSystem({1, 2, 3}, {0, 3, 0}, {0, 0, 5});
    // The same node is moved, not replaced, so a pointer taken before the call stays usable.
    EXPECT_EQ(grid->gridPlane(), plane);
    EXPECT_EQ(grid->getGraphicsNodes().size(), 1u);
    EXPECT_EQ(plane->getUntransformedPosition(), Hwx::vec3<float>(1, 2, 3));
    // 21 + 1 lines each way; unit spacing although the axes were 3 and 5 long.
    const auto lines = plane->getChildNodes();
    ASSERT_EQ(lines.size(), 44u);
    auto* first = static_cast<Mavix::Graphics::QvmLineSegmentNode*>(lines[0]);
    auto* second = static_cast<Mavix::Graphics::QvmLineSegmentNode*>(lines[1]);
    EXPECT_NEAR(second->getPosition().y - first->getPosition().y, 1.0f, 1e-5f);
}

// A unit with the label texts expected for one fixed box of 200 x 100 x 10 mm.
struct LabelCase {
    UnitType unit;
    const char* x;
    const char* y;
    const char* z;
};

class BoxLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(BoxLabels, LengthsInTheUnit)
{
    Stage stage;
    std::unique_ptr<DimensionBoundingBoxWidget> box(
        DimensionBoundingBoxWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    Mavix::Objects::Box<double> extent;
    extent.min = {0, 0, 0};
    extent.max = {200, 100, 10};
    // The extent is in millimetres whatever the unit; the unit only changes the labels. For x =
    // 200 the texts read 200.0 mm, 20.0 cm and 200000.0 um.
    box->updateToBox(extent, GetParam().unit, 0.5);
    EXPECT_EQ(box->label(0)->getText(), QString::fromUtf8(GetParam().x));
    EXPECT_EQ(box->label(1)->getText(), QString::fromUtf8(GetParam().y));
    EXPECT_EQ(box->label(2)->getText(), QString::fromUtf8(GetParam().z));
    EXPECT_FLOAT_EQ(box->label(0)->getScale(), 0.5f);
    EXPECT_NEAR(AxisLength(*box, {1, 0, 0}), 200.0f, 1e-3f);
    // The node sits at the middle of the extent: (0 + 200) / 2 = 100.
    EXPECT_NEAR(box->boxNode()->getPosition().x, 100.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Units, BoxLabels,
    ::testing::Values(LabelCase{Ostrel::Veridane::Common::UT_Millimeter, "X  200.0 mm", "Y  100.0 mm", "Z  10.0 mm"},
                      LabelCase{Ostrel::Veridane::Common::UT_Centimeter, "X  20.0 cm", "Y  10.0 cm", "Z  1.0 cm"},
                      LabelCase{Ostrel::Veridane::Common::UT_Micrometer, "X  200000.0 um", "Y  100000.0 um",
                                "Z  10000.0 um"}));

TEST(DimensionBoundingBoxWidget, RefitsWithoutDriftAndTakesNoPress)
{
    Stage stage;
    std::unique_ptr<DimensionBoundingBoxWidget> box(
        DimensionBoundingBoxWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    Mavix::Objects::Box<double> extent;
    extent.min = {0, 0, 0};
    extent.max = {4, 2, 0}; // flat
    box->updateToBox(extent, Ostrel::Veridane::Common::UT_Millimeter, 0.5);
    EXPECT_FLOAT_EQ(box->label(0)->getScale(), 1.0f); // a zero text scale is refused by the text node
    // The second box must be fitted from its own corners, with nothing carried over from the
    // first. In y it runs from -1 to 3, so the length is 4; in z it runs from -1 to 5, so the
    // centre is at 2.
    extent.min = {-1, -1, -1};
    extent.max = {1, 3, 5};
    box->updateToBox(extent, Ostrel::Veridane::Common::UT_Millimeter, 0.0);
    EXPECT_NEAR(AxisLength(*box, {0, 1, 0}), 4.0f, 1e-3f);
    EXPECT_NEAR(box->boxNode()->getPosition().z, 2.0f, 1e-3f);
    EXPECT_DOUBLE_EQ(box->getOffsetFromMin(), 0.0);
    EXPECT_FALSE(box->mouseDown(Widget3DMouseEvent::empty()));
}

// A box left interactive is hovered like any widget, and the handler passes
// every hover move to the hovered widget: the box must stay where it is.
TEST(DimensionBoundingBoxWidget, LeftInteractiveItStaysPutUnderTheMouse)
{
    Stage stage;
    std::unique_ptr<DimensionBoundingBoxWidget> box(
        DimensionBoundingBoxWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    Mavix::Objects::Box<double> extent;
    extent.min = {-3, -3, -3};
    extent.max = {3, 3, 3};
    box->updateToBox(extent, Ostrel::Veridane::Common::UT_Millimeter, 0.5);
    box->setFillWithColor(QvmBoxNode::MinusY, true, {0.9f, 0.1f, 0.1f, 0.5f}); // the face the camera sees
    // Guards the premise: on a widget that is not interactive, the checks below would prove
    // nothing about hovering.
    ASSERT_TRUE(box->isInteractive());
    Widget3DTest::SignalCounts counts;
    // Watching starts after updateToBox, so the count covers just what the mouse causes.
    counts.watch(box.get());
    const Hwx::vec3<float> placed = box->boxNode()->getPosition();

    // Off the centre, where the base drag would bring the box's pivot.
    const QPoint over = stage.pixelOf({1.5f, -3.0f, 1.0f});
    for (const Qt::MouseButtons buttons : {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::LeftButton)}) {
        const QMouseEvent qt = Stage::mouse(QEvent::MouseMove, over, buttons);
        // An identity matrix means the move asks for no change of place. It is checked with no
        // button and with the left button held, as in a drag.
        EXPECT_TRUE(box->mouseMove(Widget3DMouseEvent(&qt)).IsIdentity()) << "buttons " << int(buttons);
        // Goes two pixels aside and back, so the stage sends real position changes, and ends on
        // the same pixel for the next round.
        stage.move(over + QPoint(2, 0), buttons);
        stage.move(over, buttons);
    }
    EXPECT_EQ(counts.transforms, 0);
    EXPECT_EQ(box->boxNode()->getPosition(), placed);
    EXPECT_FALSE(stage.press(over)) << "a display aid takes no press";
    // Even after the refused press, a move and release must not act as a drag.
    stage.move(over + QPoint(4, 4));
    stage.release(over + QPoint(4, 4));
    EXPECT_EQ(counts.transforms, 0);
    EXPECT_EQ(box->boxNode()->getPosition(), placed);
}

// A display command fills one face in its own colour; hovering and every drag
// end reset the colours of all widgets, and the face must keep that fill.
TEST(DimensionBoundingBoxWidget, ResetColorKeepsTheFillColour)
{
    Stage stage;
    std::unique_ptr<DimensionBoundingBoxWidget> box(
        DimensionBoundingBoxWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    const Mavix::Objects::Color4 blue{0.1f, 0.2f, 0.9f, 1.0f};
    const Hwx::vec4<float> red{0.9f, 0.1f, 0.1f, 0.5f};
    // The box colour covers the faces without a fill of their own; PlusX shows below that it stays
    // blue beside the red PlusZ.
    box->setBoxColor(blue);
    box->setFillWithColor(QvmBoxNode::PlusZ, true, red);
    box->resetColor();
    EXPECT_TRUE(Face(*box, QvmBoxNode::PlusZ)->isFillable());
    EXPECT_TRUE(SameColor(Face(*box, QvmBoxNode::PlusZ)->getColor(), red));
    EXPECT_TRUE(SameColor(Face(*box, QvmBoxNode::PlusX)->getColor(), blue));
}

TEST(DimensionBoundingBoxWidget, ResetColorWithTheFillOffLeavesTheFaceUnfilled)
{
    Stage stage;
    std::unique_ptr<DimensionBoundingBoxWidget> box(
        DimensionBoundingBoxWidget::createWidget3D(stage.handler.get(), eSceneItemDisplayAid));
    const Hwx::vec4<float> red{0.9f, 0.1f, 0.1f, 1.0f};
    box->setFillWithColor(QvmBoxNode::PlusZ, true, red);
    // Green is passed along with the fill switched off. The face must still report red afterwards,
    // so a colour given while switching off is not taken over.
    box->setFillWithColor(QvmBoxNode::PlusZ, false, {0, 1, 0, 1});
    box->resetColor();
    EXPECT_FALSE(Face(*box, QvmBoxNode::PlusZ)->isFillable());
    EXPECT_TRUE(SameColor(Face(*box, QvmBoxNode::PlusZ)->getColor(), red));
}

} // namespace
