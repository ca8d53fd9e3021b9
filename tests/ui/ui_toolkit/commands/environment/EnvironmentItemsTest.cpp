// What each environment choice puts into the scene, how it fits the model,
// and that it lets its graphics go when unchecked or when the scene changes.
#include "../support/DrawnBoundsSupport.h"
#include "EnvironmentTestSupport.h"

#include <Hwx/Graphics/ARenderNode.h>
#include <Hwx/Objects/SBox3.h>
#include <Mavix/Graphics/QvmCircleNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Objects/IQVMNode.h>
#include <Mavix/Objects/Matrix4.h>
#include <ui_toolkit/commands/environment/GroundShadowNode.h>
#include <ui_widgets/nodes/CoordinateAxesNode.h>
#include <ui_widgets/widgets/CoordinateGridWidget.h>
#include <ui_widgets/widgets/DimensionBoundingBoxWidget.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvl::UiToolkit::EnvironmentTest {
namespace {

using Kvl::UiToolkit::Testing::DrawnBounds;
using Mavix::Graphics::eSceneItemDisplayAid;
using Mavix::Graphics::eSceneItemGround;
using Mavix::Graphics::eSceneItemManipulator;

// An absolute tolerance, used for lengths and positions as well as for the components of unit
// directions.
constexpr float kTolerance = 1e-4f;

// Null when the scene has no main model or one of another type. The callers use the result
// unchecked, so call it only after setUpView with the bunny. The pointer owns nothing and is good
// only while the scene keeps the model.
Mavix::Graphics::QvmModel* MainModel(Mavix::Graphics::QvmScene* scene)
{
    return dynamic_cast<Mavix::Graphics::QvmModel*>(scene->getMainModelInternal().get());
}

// ---- bounding box ----

TEST_F(EnvironmentFixture, BoxFitsTheModelAndWritesItsUnit)
{
    setUpView(320, 240, true);
    box()->setChecked(true);
    Kvl::UiWidget::DimensionBoundingBoxWidget* shown = box()->boxWidget();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_FALSE(shown->isInteractive());
    const Hwx::Objects::SBox3 model = MainModel(scene.get())->modelBounds();
    const Hwx::Objects::SBox3 drawn = DrawnBounds(shown->boxNode());
    // Sizes are compared axis by axis. Where the box stands is not part of this check.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(drawn.LengthByAxis(axis), model.LengthByAxis(axis), 1e-3) << axis;
    // Only the axis name in front and the unit behind are fixed. The number between them depends
    // on the model.
    EXPECT_TRUE(shown->label(0)->getText().startsWith(QStringLiteral("X  ")));
    EXPECT_TRUE(shown->label(0)->getText().endsWith(QStringLiteral(" mm")));
    // The accent at 10 %.
    const Hwx::vec4<float> faint = shown->getInactiveColor();
    // The components run from 0 to 1, so they are scaled to 255 and may be off by half a step. For
    // the alpha, 10 % of 255 is 25.5, and 25 stands for that within the half step.
    EXPECT_NEAR(faint.x * 255.0f, 102.0f, 0.5f);
    EXPECT_NEAR(faint.y * 255.0f, 174.0f, 0.5f);
    EXPECT_NEAR(faint.z * 255.0f, 195.0f, 0.5f);
    EXPECT_NEAR(faint.w * 255.0f, 25.0f, 0.5f);
}

TEST_F(EnvironmentFixture, CheckUncheckCheckLeavesOneBox)
{
    setUpView(320, 240, true);
    const size_t before = itemCount(eSceneItemDisplayAid);
    box()->setChecked(true);
    const size_t withOne = itemCount(eSceneItemDisplayAid);
    // Without this the later equal counts would prove nothing, since a box that added no items
    // would pass them too.
    ASSERT_GT(withOne, before);
    box()->setChecked(false);
    // Unchecking hides the box and keeps the widget, unlike the grid, whose widget is gone after
    // an uncheck.
    ASSERT_NE(box()->boxWidget(), nullptr);
    EXPECT_FALSE(box()->boxWidget()->isVisible());
    box()->setChecked(true);
    EXPECT_EQ(itemCount(eSceneItemDisplayAid), withOne);
    // Run through the slot: shown twice, nested; the second replaces the first.
    box()->setChecked(false);
    EXPECT_TRUE(box()->onExecute(true));
    EXPECT_EQ(itemCount(eSceneItemDisplayAid), withOne);
}

TEST_F(EnvironmentFixture, BoxWithoutAModelRefusesButStillUnchecksTheOthers)
{
    setUpView(320, 240, false);
    setQuietly(Choice::eGroundShadow);
    box()->setBoxFill(false); // no box: nothing to do
    // The refusal is the return value. The rule that unchecks the other choices has to run all the
    // same, so the shadow must be off although no box was made.
    EXPECT_FALSE(box()->onExecuteAsync(true));
    EXPECT_FALSE(shadow()->isChecked());
    EXPECT_EQ(box()->boxWidget(), nullptr);
}

TEST_F(EnvironmentFixture, HiddenBoxIsRefittedOnlyWhenCheckedAgain)
{
    setUpView(320, 240, true);
    box()->setChecked(true);
    box()->setChecked(false);
    // Asks for the widget anew at each call, because checking again may put another one in its
    // place.
    auto drawnX = [this] { return DrawnBounds(box()->boxWidget()->boxNode()).LengthByAxis(0); };
    const double before = drawnX();
    MainModel(scene.get())->scale(2.0f);
    // Lets queued work run first, so an unchanged width means the hidden box ignored the change
    // and not that the news was still waiting.
    Testing::settle();
    EXPECT_NEAR(drawnX(), before, 1e-6);
    box()->setChecked(true);
    // The drawn box catches up with the doubled model on being shown. The tolerance is a share of
    // the old width, so it fits a model of any size.
    EXPECT_NEAR(drawnX(), 2.0 * before, 1e-3 * before);
    // Shown, a change refits at once.
    MainModel(scene.get())->scale(0.5f);
    Testing::settle();
    EXPECT_NEAR(drawnX(), before, 1e-3 * before);
}

// ---- coordinate grid ----

struct CellCase {
    double reach, unit, cell;
};

TEST(CoordinateGridCell, IsAWholeStepOfTheUnitCoveringTheReach)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The steps go 1, 2, 5 and then ten times that. Ten cells of 10 still cover 95, but 101 needs
    // 20 and 300 needs 50, because ten cells of 20 end at 200. A reach of zero or NaN gives one
    // unit as the cell, and a unit of -1 gives what 1 would.
    const CellCase table[] = {
        {100.0, 1.0, 10.0}, // exactly ten cells
        {95.0, 1.0, 10.0},  {101.0, 1.0, 20.0}, {160.0, 1.0, 20.0}, {300.0, 1.0, 50.0},
        {4.0, 10.0, 0.5}, // 0.4 cm in centimetre cells of 0.05 cm
        {0.0, 1.0, 1.0},    {nan, 25.4, 25.4},  {1e-3, 1.0, 1e-4},  {5.0, -1.0, 0.5},
    };
    for (const CellCase& c : table) {
        SCOPED_TRACE(::testing::Message() << "reach " << c.reach << " unit " << c.unit);
        // Relative for cells above 1 and absolute below, which is still tight enough for the
        // smallest cell of 1e-4.
        EXPECT_NEAR(CoordinateGridCommand::CellSize(c.reach, c.unit), c.cell, 1e-9 * std::max(1.0, c.cell));
    }
}

TEST_F(EnvironmentFixture, GridAndAxesComeAndGoWithTheCheck)
{
    setUpView(320, 240, true);
    // Read before the grid is checked, so nothing the grid adds can enter the expected reach.
    const Hwx::Objects::SBox3 bounds = scene->getBounds();
    grid()->setChecked(true);
    ASSERT_NE(grid()->gridWidget(), nullptr);
    ASSERT_NE(grid()->axesNode(), nullptr);
    EXPECT_EQ(grid()->axesNode()->getScene(), scene.get());
    const size_t axesItems = grid()->axesNode()->renderNodes().size();
    // Equality, not just more than zero: the axes are the only manipulator items in the scene.
    EXPECT_EQ(itemCount(eSceneItemManipulator), axesItems);
    // The distance from the origin to the farthest side in x or y, not the size of the model.
    // Sides at -95, 60, 34 and 187 give 187, and so a cell of 20.
    const double reach =
        std::max({std::fabs(bounds.Min.x), std::fabs(bounds.Max.x), std::fabs(bounds.Min.y), std::fabs(bounds.Max.y)});
    const double cell = CoordinateGridCommand::CellSize(reach, 1.0);
    EXPECT_NEAR(grid()->gridWidget()->getScale(), cell, 1e-5);
    EXPECT_NEAR(grid()->axesNode()->getScale(), 2.0 * cell, 1e-5);
    // The grid reaches as far as the model, and not twice as far.
    EXPECT_GE(cell * CoordinateGridCommand::kHalfLineCount, reach);
    // The largest jump between steps is from 2 to 5. A reach just over 200 takes cells of 50 and a
    // grid out to 500, which stays just under 2.5 times the reach.
    EXPECT_LT(cell * CoordinateGridCommand::kHalfLineCount, 2.5 * reach);

    grid()->setChecked(false);
    EXPECT_EQ(grid()->gridWidget(), nullptr);
    EXPECT_EQ(grid()->axesNode(), nullptr);
    // The axes are out of the scene, not left drawn by it.
    EXPECT_EQ(itemCount(eSceneItemManipulator), 0u);
    grid()->setChecked(false); // twice is harmless
    EXPECT_EQ(itemCount(eSceneItemManipulator), 0u);
}

TEST_F(EnvironmentFixture, UserCoordinatesAreAppliedOnceHoweverOftenAsked)
{
    setUpView(320, 240, true);
    grid()->setCoordSysType(Mavix::Graphics::eCoordSysUCS, false); // unchecked: nothing
    EXPECT_EQ(grid()->axesNode(), nullptr);
    scene->setUCS({0, 1, 0}, {0, 0, 1});
    Testing::settle();
    grid()->setChecked(true);
    // Taken with user coordinates already set in the scene. The grid still starts in world
    // coordinates, as the comparison with the next matrix shows.
    const Hwx::Objects::ADevMatrix world = grid()->axesNode()->getLocalMatrix();
    grid()->setCoordSysType(Mavix::Graphics::eCoordSysUCS, false);
    const Hwx::Objects::ADevMatrix once = grid()->axesNode()->getLocalMatrix();
    grid()->setCoordSysType(Mavix::Graphics::eCoordSysUCS, false);
    const Hwx::Objects::ADevMatrix twice = grid()->axesNode()->getLocalMatrix();
    EXPECT_FALSE(once == world);
    // A second call must start from the untransformed axes. Turning what is already turned would
    // give a third matrix here.
    EXPECT_TRUE(once == twice);
    EXPECT_EQ(itemCount(eSceneItemManipulator), grid()->axesNode()->renderNodes().size());
    // Back to the world, with Y up turning the axes only.
    grid()->setCoordSysType(Mavix::Graphics::eCoordSysWorld, true);
    // With Y up, the Y axis points along the world's +Z.
    const Hwx::vec3<float> y = grid()->axesNode()->getYDirection();
    EXPECT_NEAR(y.z, 1.0f, kTolerance);
}

TEST_F(EnvironmentFixture, SceneChangeTakesTheEnvironmentOutOfTheOldScene)
{
    setUpView(320, 240, true);
    grid()->setChecked(true);
    // Counted on the fixture's own handle to the first scene. itemCount asks the view, which shows
    // the new scene after the next call.
    ASSERT_GT(scene->items(eSceneItemManipulator).size(), 0u);
    showScene(CameraToolTest::BunnyScene().get());
    EXPECT_EQ(scene->items(eSceneItemManipulator).size(), 0u);
    EXPECT_EQ(scene->items(eSceneItemGround).size(), 0u);
    // showScene also resets the context, and its default choice is the ground shadow, not the
    // grid.
    EXPECT_EQ(grid()->gridWidget(), nullptr);
}

// ---- ground shadow ----

TEST_F(EnvironmentFixture, GroundLiesBeneathTheModelAndTheShadowOnIt)
{
    setUpView(320, 240, true);
    waitForShadow();
    ASSERT_TRUE(shadow()->isChecked()); // the default
    Mavix::Graphics::QvmCircleNode* disc = shadow()->groundDisc();
    GroundShadowNode* cast = shadow()->shadowNode();
    ASSERT_NE(disc, nullptr);
    ASSERT_NE(cast, nullptr);
    EXPECT_EQ(disc->getScene(), scene.get());
    EXPECT_EQ(cast->getScene(), scene.get());
    const Hwx::Objects::SBox3 ucs = scene->getBoundsInUCS();
    // The longer of the two sides in the ground plane is the radius, not the diameter: a footprint
    // of 60 by 80 gives 80.
    EXPECT_NEAR(disc->getRadius(), std::max(ucs.LengthByAxis(0), ucs.LengthByAxis(1)), kTolerance);
    const Hwx::Objects::SBox3 world = MainModel(scene.get())->modelBounds();
    const Hwx::vec3<double> centre = world.Center();
    // Up is +Z by default: under the model's centre, at its lowest point.
    EXPECT_NEAR(disc->getPosition().x, centre.x, kTolerance);
    EXPECT_NEAR(disc->getPosition().y, centre.y, kTolerance);
    EXPECT_NEAR(disc->getPosition().z, world.Min.z, kTolerance);
    EXPECT_NEAR(disc->getNormal().z, 1.0f, kTolerance);
    // Strictly above the disc, because two surfaces in one plane would compete for the same depth.
    EXPECT_GT(cast->getPosition().z, disc->getPosition().z);
    // Dark under the model's centre, clear at the image's edge.
    const Mavix::Graphics::GroundShadowImage& image = cast->shadow();
    ASSERT_TRUE(image.rgba);
    // Turns a world position into a texel: the distance from the node, less the image's lower
    // edge, over the texel size. A centre 12 from the node with minU -50 and texel 0.5 falls in
    // column 124. World x and y serve as the image's axes only while up is +Z.
    const int column = int((centre.x - cast->getPosition().x - image.minU) / image.texel);
    const int row = int((centre.y - cast->getPosition().y - image.minV) / image.texel);
    EXPECT_GT(image.alphaAt(column, row), 100);
    EXPECT_EQ(image.alphaAt(0, 0), 0);
}

TEST_F(EnvironmentFixture, UserCoordinateChangeTurnsTheGround)
{
    setUpView(320, 240, true);
    scene->setUCS({0, 1, 0}, {0, 0, 1});
    // Settled before waiting, so that a cast started by the turn is under way when waitForShadow
    // looks for one.
    Testing::settle();
    waitForShadow();
    Mavix::Graphics::QvmCircleNode* disc = shadow()->groundDisc();
    ASSERT_NE(disc, nullptr);
    EXPECT_NEAR(disc->getNormal().y, 1.0f, kTolerance);
    const Hwx::Objects::SBox3 world = MainModel(scene.get())->modelBounds();
    // Up is now +Y, so the ground lies at the model's lowest y instead of its lowest z.
    EXPECT_NEAR(disc->getPosition().y, world.Min.y, kTolerance);
    EXPECT_NEAR(shadow()->shadowNode()->getZDirection().y, 1.0f, kTolerance);
}

TEST_F(EnvironmentFixture, ACastOvertakenByAnUncheckOrANewCheckIsDropped)
{
    setUpView(320, 240, true);
    waitForShadow();
    // Unchecked before its cast comes back: the result finds nothing to go to.
    shadow()->setChecked(false);
    shadow()->setChecked(true);
    shadow()->setChecked(false);
    waitForShadow();
    EXPECT_EQ(shadow()->shadowNode(), nullptr);
    EXPECT_EQ(itemCount(eSceneItemGround), 0u);
    // Checked twice while the first cast runs: the shadow that shows is the last one asked for.
    shadow()->setChecked(true);
    EXPECT_TRUE(shadow()->onExecute(true));
    GroundShadowNode* shown = shadow()->shadowNode();
    waitForShadow();
    // The node must be the one taken before the wait: the result fills the existing node and does
    // not bring a new one.
    ASSERT_EQ(shadow()->shadowNode(), shown);
    EXPECT_TRUE(shown->shadow().rgba);
    // Just one disc and one shadow node are left, so the pair from the first check is out of the
    // scene.
    EXPECT_EQ(itemCount(eSceneItemGround), shadow()->groundDisc()->renderNodes().size() + shown->renderNodes().size());
}

TEST_F(EnvironmentFixture, UncheckingTheGroundReleasesItTwiceOver)
{
    setUpView(320, 240, true);
    ASSERT_GT(itemCount(eSceneItemGround), 0u);
    shadow()->setChecked(false);
    EXPECT_EQ(itemCount(eSceneItemGround), 0u);
    EXPECT_EQ(shadow()->groundDisc(), nullptr);
    // With nothing left to release, a run with false still reports success.
    EXPECT_TRUE(shadow()->onExecuteAsync(false));
    EXPECT_EQ(itemCount(eSceneItemGround), 0u);
}

TEST_F(EnvironmentFixture, GroundWithoutAModelShowsNothingButStaysChecked)
{
    setUpView(320, 240, false);
    // Success without a model, where the bounding box returns false from its asynchronous run.
    EXPECT_TRUE(shadow()->onExecute(true));
    EXPECT_TRUE(shadow()->isChecked());
    EXPECT_EQ(shadow()->groundDisc(), nullptr);
    EXPECT_EQ(itemCount(eSceneItemGround), 0u);
}

} // namespace
} // namespace Kvl::UiToolkit::EnvironmentTest
