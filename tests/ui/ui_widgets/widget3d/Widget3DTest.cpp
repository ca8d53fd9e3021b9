/*
 * Tests widgets and groups directly, mostly without mouse events passing through a handler: the
 * drag mathematics, node bookkeeping, transforms, fading, and the way a group acts on its
 * children. Tests that need a camera or a scene build a Stage; the others create widgets with a
 * null handler, which the classes must accept. Groups own what is added to them, so only the
 * outermost object is held by a smart pointer or deleted by hand. Poses are compared through
 * expectNear, because rotations leave rounding errors.
 */
#include "Widget3DTestSupport.h"

#include <Mavix/Objects/Matrix4.h>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace Widget3DTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::Widget3DGroup;
using Kvl::UiWidget::Widget3DMouseEvent;
using Mavix::Graphics::eSceneItemManipulator;

bool isFinite(const Hwx::vec3<float>& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Looks at all 16 elements, as a single inf or NaN would spoil any position the matrix is applied
// to.
bool isFinite(const ADevMatrix& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.data()[i]))
            return false;
    return true;
}

Widget3DMouseEvent moveAt(const QPoint& at)
{
    // The changed button is none, as usual for a move, while the held buttons include the left
    // one: this is a drag step.
    const QMouseEvent e(QEvent::MouseMove, QPointF(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    return Widget3DMouseEvent(&e);
}

// Compares by component, so a failure names the axis that is off.
void expectNear(const Hwx::vec3<float>& a, const Hwx::vec3<float>& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A ray that runs along the drag plane (the view has no size, or the pixel lies
// so far outside the view that the ray is square to the viewing direction)
// meets the plane nowhere: the drag gives the identity, never inf or NaN.
struct ParallelRayCase {
    const char* name;
    QSize viewSize;
    QPoint pixel;
};

class Widget3DParallelRayTest : public ::testing::TestWithParam<ParallelRayCase> {};

TEST_P(Widget3DParallelRayTest, GivesTheIdentity)
{
    const ParallelRayCase& c = GetParam();
    Stage stage;
    // Resized after the Stage is built, so the camera is set up normally and only the ray
    // calculation meets the odd size.
    stage.viewport.resize(c.viewSize.width(), c.viewSize.height());
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // Calls the widget itself, with no press and no handler in between, so the returned matrix can
    // be examined before anything applies it.
    const ADevMatrix m = widget->mouseMove(moveAt(c.pixel));
    EXPECT_TRUE(isFinite(m));
    EXPECT_TRUE(m.IsIdentity());
    // Applies the result as well, to show that the widget's position stays finite and not just the
    // matrix.
    widget->transformBy(m, true);
    EXPECT_TRUE(isFinite(widget->getPosition()));
}

// The far pixel, 2000000000, still fits a 32-bit int, whose maximum is 2147483647. Its Y of 150 is
// the middle of the view, so the ray is extreme in one direction only.
INSTANTIATE_TEST_SUITE_P(Rays, Widget3DParallelRayTest,
                         ::testing::Values(ParallelRayCase{"EmptyView", QSize(0, 0), QPoint(0, 0)},
                                           ParallelRayCase{"FarOutsideTheView", QSize(400, 300),
                                                           QPoint(2000000000, 150)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Widget3DTest, ADeletedWidgetLeavesNoAttachmentOnNodesThatLiveOn)
{
    Stage stage;
    SphereWidget* widget = SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    Widget3DGroup* group = Widget3DGroup::createWidget3D(stage.handler.get(), eSceneItemManipulator);
    group->addWidget(widget);
    // Takes a reference of its own, so the node outlives the widget and can still be asked about
    // its attachments after the delete.
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmGraphicsNode> kept(widget->sphere());
    ASSERT_EQ(IWidget3D::getWidgetFromGraphicsNode(kept.get()), widget);
    // The child's node must lead to the group too, so there are two attachments to clear later.
    ASSERT_EQ(Widget3DGroup::getWidgetGroupFromGraphicsNode(kept.get()), group);
    delete group; // deletes the child
    // A pointer left behind here would lead a later pick on this node to a deleted widget.
    EXPECT_EQ(IWidget3D::getWidgetFromGraphicsNode(kept.get()), nullptr);
    EXPECT_EQ(Widget3DGroup::getWidgetGroupFromGraphicsNode(kept.get()), nullptr);
}

TEST(Widget3DTest, ANodeIsListedAndReferencedOnce)
{
    Stage stage;
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // init has already added this node, so the second call must neither list it again nor take
    // another reference.
    widget->addGraphicsNode(widget->sphere());
    EXPECT_EQ(widget->getGraphicsNodes().size(), 1u);
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSphereNode> other(Mavix::Graphics::QvmSphereNode::createGraphicsNode());
    other->ReleaseRef(); // the holder keeps the factory's reference only
    // The widget does not hold this node. Removing it must leave the list alone and keep the
    // widget's own sphere in the scene.
    widget->removeGraphicsNode(other.get());
    EXPECT_EQ(widget->getGraphicsNodes().size(), 1u);
    EXPECT_EQ(widget->sphere()->getScene(), stage.scene.get());
}

TEST(Widget3DTest, TransformsApplyAboutThePositionInRowVectorOrder)
{
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(nullptr, eSceneItemManipulator));
    widget->setPosition({1, 2, 3});
    // A quarter turn about Y about the pivot leaves the pivot and turns the axis.
    const ADevMatrix quarterTurn =
        Mavix::Objects::Matrix4<float>::Rotation(Mavix::Objects::Vector3<float>(0, 1, 0), float(M_PI / 2));
    // True applies the matrix about the widget's position. The turn takes +Z to +X, so the
    // direction goes from (0, 0, 1) to (1, 0, 0).
    widget->transformBy(quarterTurn, true);
    expectNear(widget->getPosition(), {1, 2, 3});
    expectNear(widget->getDirection(), {1, 0, 0});
    // The same about the origin moves the pivot too.
    widget->transformBy(quarterTurn, false);
    // About the origin the same turn maps (x, y, z) to (z, y, -x), so the position goes from (1,
    // 2, 3) to (3, 2, -1).
    expectNear(widget->getPosition(), quarterTurn.TransformPoint({1, 2, 3}));
    expectNear(widget->sphere()->getPosition(), widget->getPosition());
}

TEST(Widget3DTest, IdentityAndStaticTransformsChangeNothingButDirectionStillTurns)
{
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(nullptr, eSceneItemManipulator));
    widget->transformBy(ADevMatrix::Identity(), true);
    expectNear(widget->getPosition(), {0, 0, 0});
    widget->setStatic(true);
    // A static widget ignores the move, so the position stays at the origin.
    widget->translateBy({5, 0, 0});
    expectNear(widget->getPosition(), {0, 0, 0});
    // The scale is stored, but the sphere keeps its diameter of 2; a scaled node would measure 4.
    widget->setScale(2.0f);
    EXPECT_FLOAT_EQ(widget->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(widget->sphere()->getZLength(), 2.0f) << "the nodes of a static widget keep their size";
    // Direction is the exception: it turns both the static widget and its node.
    widget->setDirection({1, 0, 0});
    expectNear(widget->getDirection(), {1, 0, 0});
    expectNear(widget->sphere()->getZDirection(), {1, 0, 0});
}

struct FadeCase {
    float alpha;
    float factor;
    float expected;
};

class Widget3DFadeTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(Widget3DFadeTest, AlphaIsScaledAndClamped)
{
    std::unique_ptr<SphereWidget> widget(SphereWidget::createWidget3D(nullptr, eSceneItemManipulator));
    // The value is the alpha itself and not its complement: 0.7 with factor 0.2 gives 0.14, where
    // 1 - 0.7 would give 0.06.
    widget->setTransparency(GetParam().alpha);
    widget->updateTransparencyByFactor(GetParam().factor);
    EXPECT_NEAR(widget->getColor().w, GetParam().expected, 1e-6f);
}

// The other two products leave the range and are clamped: 0.5 * 5 = 2.5 becomes 1, and 0.5 * -1 =
// -0.5 becomes 0.
INSTANTIATE_TEST_SUITE_P(Factors, Widget3DFadeTest,
                         ::testing::Values(FadeCase{0.7f, 0.2f, 0.14f}, FadeCase{0.5f, 5.0f, 1.0f},
                                           FadeCase{0.5f, -1.0f, 0.0f}));

TEST(Widget3DGroupTest, EnumerationSkipsTheExceptionAndWhatItHolds)
{
    Widget3DGroup* group = Widget3DGroup::createWidget3D(nullptr, eSceneItemManipulator);
    std::unique_ptr<Widget3DGroup> owner(group);
    Widget3DGroup* inner = Widget3DGroup::createWidget3D(nullptr, eSceneItemManipulator);
    SphereWidget* a = SphereWidget::createWidget3D(nullptr, eSceneItemManipulator);
    SphereWidget* b = SphereWidget::createWidget3D(nullptr, eSceneItemManipulator);
    // Builds a tree of two levels: group holds a and inner, and inner holds b. Deleting the outer
    // group frees them all.
    inner->addWidget(b);
    group->addWidget(a);
    group->addWidget(inner);

    const auto visited = [&](const IWidget3D* except) {
        std::set<IWidget3D*> seen;
        group->enumerateAllExcept([&seen](IWidget3D* w) { seen.insert(w); }, except);
        return seen;
    };
    // Excluding the root leaves nothing, because the exception takes its whole subtree with it.
    // For the same reason b is absent when inner is excluded.
    EXPECT_EQ(visited(group), std::set<IWidget3D*>{});
    EXPECT_EQ(visited(inner), (std::set<IWidget3D*>{group, a}));
    EXPECT_EQ(visited(nullptr), (std::set<IWidget3D*>{group, a, inner, b}));
    // The search goes down into nested groups, since b is not a direct child.
    EXPECT_TRUE(group->containsWidget(b));
    EXPECT_FALSE(group->containsWidget(nullptr));
    EXPECT_EQ(Widget3DGroup::getWidgetGroupFromGraphicsNode(b->sphere()), group) << "the outermost group";
}

TEST(Widget3DGroupTest, WithoutALastEventTheCursorsAreArrows)
{
    std::unique_ptr<Widget3DGroup> group(Widget3DGroup::createWidget3D(nullptr, eSceneItemManipulator));
    // With no handler and no past event there is no child under the mouse whose cursor the group
    // could pass on.
    EXPECT_EQ(group->getHoverCursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(group->getActiveCursor().shape(), Qt::ArrowCursor);
}

TEST(Widget3DGroupTest, AnOppositeDirectionTurnsTheGroupByAHalfTurn)
{
    std::unique_ptr<Widget3DGroup> group(Widget3DGroup::createWidget3D(nullptr, eSceneItemManipulator));
    SphereWidget* child = SphereWidget::createWidget3D(nullptr, eSceneItemManipulator);
    group->addWidget(child);
    child->setPosition({0, 1, 0});
    // The old and new directions are opposite, so their cross product is zero and gives no
    // rotation axis; the group has to choose one. The child's place at (0, 1, 0) reveals the
    // choice: a half turn about Y would leave it there.
    group->setDirection({0, 0, -1});
    expectNear(group->getDirection(), {0, 0, -1});
    expectNear(child->getDirection(), {0, 0, -1});
    // Direction (0, 0, 1) is parallel to Z, so the half turn goes about Z x Y = -X.
    expectNear(child->getPosition(), {0, -1, 0});
}

TEST(Widget3DGroupTest, SilencingTheGroupSilencesEveryDescendant)
{
    std::unique_ptr<Widget3DGroup> group(Widget3DGroup::createWidget3D(nullptr, eSceneItemManipulator));
    SphereWidget* child = SphereWidget::createWidget3D(nullptr, eSceneItemManipulator);
    group->addWidget(child);
    SignalCounts counts;
    // Watches the child and not the group, so the silence must have been passed down.
    counts.watch(child);
    group->setSilenced(true);
    const QMouseEvent e(QEvent::MouseMove, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Emits straight from the child, which needs neither a handler nor a pick. Both emitters have
    // to check the flag themselves.
    child->emitWidgetEntered(e);
    child->emitWidgetTransform(ADevMatrix::Translation({1, 0, 0}));
    EXPECT_TRUE(child->isSilenced());
    EXPECT_EQ(counts.total(), 0);
}

} // namespace
