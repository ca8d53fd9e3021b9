/*
 * Checks how a selection manager changes its selected and isolated faces, and how often its
 * observers hear of it. The shared fixture puts a grid model in a scene, points a manager at the
 * scene and attaches a counting observer. A typical test seeds the selection through a helper that
 * zeroes the selection count, acts on the manager, then compares the face list and the count.
 * Selecting with a tool takes two calls: applying changes the faces silently, and finishing sends
 * the broadcast if the faces changed.
 */
#include "../YgsTestSupport.h"
#include "ViewTestSupport.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using ViewTest::ScriptedSelectionTool;
using ViewTest::SelectionCounter;
using Faces = std::vector<uint32_t>;

namespace {

// A scene with one 2 x 2 grid (8 faces, 9 vertices) as its main model, and a
// manager on it whose broadcasts are counted.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = AutoPtr<QvmScene>(new QvmScene());
        model = QvmModel::create(YgsTest::MakeGrid(2));
        ASSERT_TRUE(scene->addSceneItem(model.get(), eSceneItemModel));
        manager.setScene(scene.get());
        // The counter is attached last, so nothing broadcast while the scene is being set up can
        // reach it.
        manager.addObserver(counter, false);
    }

    // Replaces the selection with a one-model set, then zeroes the selection count so that a test
    // counts just what follows. The isolation count is not touched.
    void select(Faces faces)
    {
        manager.setSelection(AutoPtr<QvmSelectionSet>(new QvmSelectionSet({{model.get(), std::move(faces)}})));
        counter->selections = 0;
    }

    // Turns the null set that stands for no selection into an empty list, so tests can compare
    // face lists without a null check.
    Faces selected() const
    {
        AutoPtr<QvmSelectionSet> set = manager.getSelectionSet();
        return set ? set->faces(model.get()) : Faces();
    }

    AutoPtr<QvmScene> scene;
    AutoPtr<QvmModel> model;
    // Declared after the scene, so it is destroyed before the scene it points at.
    QvmSelectionManager manager;
    std::shared_ptr<SelectionCounter> counter = std::make_shared<SelectionCounter>();
};

struct ToolCase {
    const char* name;
    Faces initial;
    bool additive;
    bool subtractive;
    // Decides the operation when both manager flags are off; otherwise the flags win.
    ESelectionMode toolMode;
    Faces toolFaces;
    // In ascending order, whatever order the tool gave: tool faces {2, 1} are expected as {1, 2}.
    Faces expected;
    int broadcasts; // after finishSelectionChange
};

class SelectionOperationTest : public SelectionTest, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(SelectionOperationTest, MergesTheToolsFacesAndBroadcastsOnceAtTheFinish)
{
    const ToolCase& c = GetParam();
    select(c.initial);
    manager.setAdditiveMode(c.additive);
    manager.setSubtractiveMode(c.subtractive);
    ScriptedSelectionTool tool(c.toolFaces, c.toolMode);

    // The result says whether the tool delivered faces, not whether the selection changed.
    // Replacing {3} with nothing returns false yet clears the selection, while removing 6 from {1}
    // returns true and changes nothing.
    EXPECT_EQ(manager.applyToolSelection(&tool), !c.toolFaces.empty());
    EXPECT_EQ(counter->selections, 0) << "applying collects without broadcasting";
    manager.finishSelectionChange();
    // The second finish has no change left to tell, so the count must stay where the first one
    // left it.
    manager.finishSelectionChange();

    EXPECT_EQ(selected(), c.expected);
    EXPECT_EQ(counter->selections, c.broadcasts);
    EXPECT_EQ(manager.hasSelection(), !c.expected.empty());
}

// Broadcasts are 0 where the result equals the initial faces. With both flags on, faces in just
// one of the lists remain: {1, 2} with {2, 3} gives {1, 3}. In the last case the mesh has faces 0
// to 7, so 7 is kept while 8 and 100 are dropped.
INSTANTIATE_TEST_SUITE_P(
    Modes, SelectionOperationTest,
    ::testing::Values(ToolCase{"ReplaceOnEmpty", {}, false, false, eSelectionReplace, {2, 1}, {1, 2}, 1},
                      ToolCase{"ReplaceDropsTheRest", {0, 5}, false, false, eSelectionReplace, {1}, {1}, 1},
                      ToolCase{"ReplaceWithTheSameFaces", {1, 2}, false, false, eSelectionReplace, {1, 2}, {1, 2}, 0},
                      ToolCase{"ReplaceWithNothingClears", {3}, false, false, eSelectionReplace, {}, {}, 1},
                      ToolCase{"AdditiveIsUnion", {1, 2}, true, false, eSelectionReplace, {2, 3}, {1, 2, 3}, 1},
                      ToolCase{"SubtractiveIsDifference", {1, 2, 3}, false, true, eSelectionReplace, {2}, {1, 3}, 1},
                      ToolCase{"BothModesToggle", {1, 2}, true, true, eSelectionReplace, {2, 3}, {1, 3}, 1},
                      ToolCase{"ManagerModeWinsOverTheTools", {1}, true, false, eSelectionRemove, {2}, {1, 2}, 1},
                      ToolCase{"ToolModeAdd", {1}, false, false, eSelectionAdd, {4}, {1, 4}, 1},
                      ToolCase{"ToolModeRemove", {1, 4}, false, false, eSelectionRemove, {4}, {1}, 1},
                      ToolCase{"ToolModeToggle", {1}, false, false, eSelectionToggle, {1, 5}, {5}, 1},
                      ToolCase{"RemovingUnselectedChangesNothing", {1}, false, true, eSelectionReplace, {6}, {1}, 0},
                      ToolCase{
                          "FacesBeyondTheMeshAreIgnored", {}, false, false, eSelectionReplace, {7, 8, 100}, {7}, 1}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

// A null tool differs from a tool that finds nothing: in replace mode the latter clears the
// selection, while null leaves {1} as it was.
TEST_F(SelectionTest, NullToolHasNoResultAndChangesNothing)
{
    select({1});
    EXPECT_FALSE(manager.applyToolSelection(nullptr));
    manager.finishSelectionChange();
    EXPECT_EQ(selected(), Faces({1}));
    EXPECT_EQ(counter->selections, 0);
}

TEST_F(SelectionTest, ModesReturnWhatWasSetAndMayBothBeOn)
{
    EXPECT_FALSE(manager.isAdditiveMode());
    EXPECT_FALSE(manager.isSubtractiveMode());
    manager.setAdditiveMode(true);
    manager.setSubtractiveMode(true);
    EXPECT_TRUE(manager.isAdditiveMode());
    EXPECT_TRUE(manager.isSubtractiveMode());
    // Switching one flag off must leave the other on, so the two cannot share one stored mode that
    // the setters overwrite.
    manager.setAdditiveMode(false);
    EXPECT_FALSE(manager.isAdditiveMode());
    EXPECT_TRUE(manager.isSubtractiveMode());
}

TEST_F(SelectionTest, ClearBroadcastsOnceOnlyWhenSomethingWasSelected)
{
    manager.clearSelection();
    EXPECT_EQ(counter->selections, 0);
    select({0, 1});
    manager.clearSelection();
    EXPECT_EQ(counter->selections, 1);
    EXPECT_FALSE(counter->lastHasSelection);
    // After a clear the manager hands out a null set rather than an empty one, so callers must
    // test the pointer before using it.
    EXPECT_FALSE(manager.getSelectionSet());
}

// Inverting nothing is a special case: a plain complement would select all 8 faces.
TEST_F(SelectionTest, InvertOfAnEmptySelectionSelectsNothing)
{
    manager.invertSelection();
    EXPECT_FALSE(manager.hasSelection());
    EXPECT_EQ(counter->selections, 0);
    // Hiding is invert then isolate: with nothing selected nothing is hidden.
    manager.isolateSelection();
    EXPECT_FALSE(manager.isIsolated());
    EXPECT_EQ(counter->isolations, 0);
}

TEST_F(SelectionTest, InvertSelectsTheOtherFacesWithOneBroadcast)
{
    select({0, 7});
    manager.invertSelection();
    EXPECT_EQ(selected(), Faces({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(counter->selections, 1);
    EXPECT_TRUE(counter->lastHasSelection);
}

// The complement is taken over the visible faces. With 0, 1 and 2 isolated, inverting {0} gives
// {1, 2}, not 1 to 7.
TEST_F(SelectionTest, InvertStaysWithinTheIsolatedFaces)
{
    select({0, 1, 2});
    manager.isolateSelection();
    select({0});
    manager.invertSelection();
    EXPECT_EQ(selected(), Faces({1, 2}));
}

TEST_F(SelectionTest, IsolateAndEndBroadcastOnceEach)
{
    select({2, 3});
    manager.isolateSelection();
    EXPECT_TRUE(manager.isIsolated());
    EXPECT_EQ(counter->isolations, 1);
    EXPECT_TRUE(counter->lastIsolated);
    ASSERT_TRUE(manager.getIsolationSet());
    EXPECT_EQ(manager.getIsolationSet()->faces(model.get()), Faces({2, 3}));

    manager.isolateSelection(); // the same faces again: no change
    EXPECT_EQ(counter->isolations, 1);

    manager.endIsolation();
    // Ending an isolation that is already over is silent, so the total is 2: one for the start and
    // one for the end.
    manager.endIsolation();
    EXPECT_FALSE(manager.isIsolated());
    EXPECT_FALSE(manager.getIsolationSet());
    EXPECT_EQ(counter->isolations, 2);
    EXPECT_FALSE(counter->lastIsolated);
    EXPECT_EQ(selected(), Faces({2, 3})) << "isolation leaves the selection alone";
}

TEST_F(SelectionTest, ToolsCannotSelectHiddenFaces)
{
    select({4, 5});
    manager.isolateSelection();
    // Isolation survives the clear, and starting from no selection means that the faces found
    // below come from the tool alone.
    manager.clearSelection();
    ScriptedSelectionTool tool({3, 4, 5, 6});
    EXPECT_TRUE(manager.applyToolSelection(&tool));
    // Read without finishing the change, because applying already updates the set. Of the tool's
    // 3, 4, 5 and 6, the isolation lets through 4 and 5.
    EXPECT_EQ(selected(), Faces({4, 5}));
}

// Faces are kept or dropped by index: with 6 left the valid range is 0 to 5, so 6 and 7 go while 0
// and 1 stay.
TEST_F(SelectionTest, RefreshAfterADeleteDropsFacesBeyondTheNewCount)
{
    select({0, 1, 6, 7});
    model->replaceData(YgsTest::MakeGrid(2, {3})); // 6 faces left
    manager.refresh();
    EXPECT_EQ(selected(), Faces({0, 1}));
    EXPECT_EQ(counter->selections, 1);
    manager.refresh();
    EXPECT_EQ(counter->selections, 1) << "nothing dropped, nothing broadcast";
}

TEST_F(SelectionTest, SnapshotsStayValidAcrossChangesAndUnloads)
{
    select({0, 1});
    AutoPtr<QvmSelectionSet> held = manager.getSelectionSet();
    ASSERT_TRUE(held);
    // Serves as the lookup key once the test has given up its own reference to the model.
    const Hwx::Graphics::ARenderNode* node = model.get();
    select({5});
    // A new selection is a new set object; the held one is not modified in place.
    EXPECT_NE(manager.getSelectionSet().get(), held.get());
    model = nullptr;
    scene->unloadAllModels();
    EXPECT_EQ(held->faces(node), Faces({0, 1}));
    EXPECT_EQ(held->getFaceCount(), 2u);
    // The two triangles have 6 corners but share 2 of them, and a shared vertex is listed once.
    EXPECT_EQ(held->getPointList().at(node).size(), 4u) << "two triangles of one square";
}

TEST_F(SelectionTest, PointListHoldsTheVerticesOfTheSelectedFacesInModelCoordinates)
{
    model->translate(Hwx::float3(10, 0, 0)); // placement does not move model coordinates
    select({0});
    // Copied, because the temporary pointer to the set is gone at the end of this statement.
    auto points = manager.getSelectionSet()->getPointList().at(model.get());
    std::vector<std::array<float, 3>> coords;
    for (const auto& p : points)
        coords.push_back({p.x, p.y, p.z});
    // Sorted so that the comparison does not depend on the order in which the set lists its
    // vertices.
    std::sort(coords.begin(), coords.end());
    EXPECT_EQ(coords, (std::vector<std::array<float, 3>>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
}

// The 9 vertices form 3 rows of 3, so with the whole grid selected the centre, vertex 4, is the
// one off the rim.
TEST_F(SelectionTest, BoundaryVerticesLeaveOutTheInnerVertex)
{
    select({0, 1, 2, 3, 4, 5, 6, 7});
    const std::vector<uint32_t> boundary = manager.getSelectionSet()->boundaryVertices(model.get());
    EXPECT_EQ(boundary, (std::vector<uint32_t>{0, 1, 2, 3, 5, 6, 7, 8}));
}

TEST_F(SelectionTest, ChangeCountGrowsWithSelectionIsolationAndHighlight)
{
    uint64_t last = manager.changeCount();
    // Compares with the count at the previous call and then moves the mark, so each check covers
    // just the step before it.
    auto grew = [&] {
        const uint64_t now = manager.changeCount();
        const bool result = now > last;
        last = now;
        return result;
    };
    select({1});
    EXPECT_TRUE(grew());
    manager.isolateSelection();
    EXPECT_TRUE(grew());
    manager.setHighlightColor({0, 1, 0, 1});
    EXPECT_TRUE(grew());
    EXPECT_EQ(manager.highlightColor(), (Mavix::Objects::Color4{0, 1, 0, 1}));
    // Setting the colour already in use is no change and must not raise the count.
    manager.setHighlightColor({0, 1, 0, 1});
    EXPECT_FALSE(grew());
}

TEST_F(SelectionTest, ANewSceneClearsTheSelectionAndIsolationBroadcastingOnce)
{
    select({1, 2});
    manager.isolateSelection();
    // The isolation above was counted too, and select() does not reset this counter, so it is
    // zeroed by hand.
    counter->isolations = 0;
    AutoPtr<QvmScene> other(new QvmScene());
    manager.setScene(other.get());
    EXPECT_FALSE(manager.hasSelection());
    EXPECT_FALSE(manager.isIsolated());
    EXPECT_EQ(counter->selections, 1);
    EXPECT_EQ(counter->isolations, 1);
    // Also moves the manager off the local scene, which is released at the end of this body,
    // before the fixture's manager.
    manager.setScene(scene.get()); // nothing selected: nothing to tell
    EXPECT_EQ(counter->selections, 1);
    manager.setScene(nullptr);
}

} // namespace
