/*
 * Checks the undo history that a scene keeps for its models: what undo and redo restore, what
 * observers are told, and when the scene counts as dirty. The fixture's edit helper swaps in
 * changed geometry and hands the old geometry to the undo manager as a step. Tests then walk the
 * history and compare geometry hashes, stack sizes and recorded notifications. The dirty flag
 * follows the position in the history relative to the last save, so walking back to the saved
 * geometry makes the scene clean again. Steps may also be actions, functions called on the way
 * back and forth, which share one order with the geometry steps.
 */
#include "../YgsTestSupport.h"
#include "ViewTestSupport.h"
#include "model/ModelHolder.h"

#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>

#include <gtest/gtest.h>

#include <shared_mutex>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;
using Change = ViewTest::UndoRecorder::Change;
using Changes = std::vector<Change>;

namespace {

class CountingSceneObserver : public SceneModifiedProtocol {
public:
    // Counts calls whichever scene or model they concern; the fixture attaches it to a single
    // scene.
    void modelModified(QvmScene*, Hwx::Graphics::QVMRenderNode*) override { ++modified; }
    int modified = 0;
};

// A scene with a grid as its main model; edits move one vertex, as a tool
// would: a fresh copy swapped in, the old geometry recorded.
class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = AutoPtr<QvmScene>(new QvmScene());
        model = QvmModel::create(YgsTest::MakeGrid(3));
        ASSERT_TRUE(scene->addSceneItem(model.get(), eSceneItemModel));
        undo = scene->undoManager();
        // The observers are attached after the model is added, so the recorded notifications start
        // with the test's own edits.
        undo->addObserver(recorder, false);
        scene->addObserver(sceneObserver, false);
    }

    // The lock covers reading the holder's pointer. The returned shared pointer keeps that
    // geometry alive after the lock is released, even if a later edit swaps in another.
    std::shared_ptr<Mavix::IO::ModelData> current() const
    {
        std::shared_lock<std::shared_mutex> lock(model->holder()->mutex);
        return model->holder()->data;
    }

    QByteArray hash() const { return ViewTest::GeometryHash(*current()); }

    // Raises vertex 5 along the third coordinate by the given lift. The mesh is copied first
    // because the step keeps the old data: changing it in place would alter the very geometry that
    // undo has to restore. The step is recorded after the swap, so the lift must not be zero if a
    // test expects the hash to change.
    void edit(float lift)
    {
        std::shared_ptr<Mavix::IO::ModelData> before = current();
        auto edited = std::make_shared<Mavix::IO::ModelData>(*before);
        auto& point = edited->mesh.point(Mavix::IO::QvmTriMesh::VertexHandle(5));
        point[2] += lift;
        model->replaceData(edited);
        undo->recordStep(model.get(), before);
    }

    // Clears what the observers noted, not the history itself, so the stack sizes carry on from
    // where they were.
    void forgetNotifications()
    {
        recorder->undo.clear();
        recorder->redo.clear();
        sceneObserver->modified = 0;
    }

    AutoPtr<QvmScene> scene;
    AutoPtr<QvmModel> model;
    // Borrowed from the scene, which hands out the same manager on each request, so the fixture
    // does not delete it.
    UndoManager* undo = nullptr;
    std::shared_ptr<ViewTest::UndoRecorder> recorder = std::make_shared<ViewTest::UndoRecorder>();
    std::shared_ptr<CountingSceneObserver> sceneObserver = std::make_shared<CountingSceneObserver>();
};

TEST_F(UndoTest, EverySceneHasOneManagerForItsLife)
{
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(scene->undoManager(), undo);
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_EQ(undo->redoCount(), 0u);
    EXPECT_EQ(undo->memoryBudget(), uint64_t(1) << 30);
}

TEST_F(UndoTest, UndoRestoresTheGeometryAndRedoTheEdit)
{
    const QByteArray original = hash();
    edit(1.0f);
    const QByteArray edited = hash();
    ASSERT_NE(original, edited);

    EXPECT_TRUE(undo->undo());
    EXPECT_EQ(hash(), original);
    EXPECT_TRUE(undo->redo());
    EXPECT_EQ(hash(), edited);
    // The single step is back on the undo stack, so a second redo finds nothing and returns false.
    EXPECT_FALSE(undo->redo());
}

TEST_F(UndoTest, UndoBumpsTheMeshVersionAndTellsTheScene)
{
    edit(1.0f);
    forgetNotifications();
    const uint64_t version = model->holder()->version.load();
    // Marks the edited geometry as saved. Undo then leaves the saved place, so the dirty flag seen
    // below comes from the undo and not from the edit.
    scene->setDirty(false);
    ASSERT_TRUE(undo->undo());
    EXPECT_GT(model->holder()->version.load(), version);
    EXPECT_EQ(sceneObserver->modified, 1);
    EXPECT_TRUE(scene->isDirty());
}

// A change is the pair of sizes before and after. An undo moves a step across, so the undo stack
// reports {1, 0} and the redo stack {0, 1}; a call that moves nothing reports nothing.
TEST_F(UndoTest, StackChangesAreToldWithTheSizesBeforeAndAfter)
{
    edit(1.0f);
    EXPECT_EQ(recorder->undo, (Changes{{0, 1}}));
    EXPECT_TRUE(recorder->redo.empty());
    forgetNotifications();

    undo->undo();
    EXPECT_EQ(recorder->undo, (Changes{{1, 0}}));
    EXPECT_EQ(recorder->redo, (Changes{{0, 1}}));
    forgetNotifications();

    undo->redo();
    EXPECT_EQ(recorder->undo, (Changes{{0, 1}}));
    EXPECT_EQ(recorder->redo, (Changes{{1, 0}}));
    forgetNotifications();

    EXPECT_FALSE(undo->redo());
    EXPECT_TRUE(recorder->undo.empty());
    EXPECT_TRUE(recorder->redo.empty());
}

// After two edits and one undo, each stack holds 1 step. The new edit drops the undone step, so
// redo goes from 1 to 0 while undo grows to 2.
TEST_F(UndoTest, ANewStepEmptiesTheRedoStack)
{
    edit(1.0f);
    edit(2.0f);
    undo->undo();
    ASSERT_EQ(undo->redoCount(), 1u);
    forgetNotifications();
    edit(3.0f);
    EXPECT_EQ(undo->redoCount(), 0u);
    EXPECT_EQ(undo->undoCount(), 2u);
    EXPECT_EQ(recorder->redo, (Changes{{1, 0}}));
}

TEST_F(UndoTest, TheBudgetDropsTheOldestSteps)
{
    const uint64_t stepSize = UndoManager::EstimatedSize(*current());
    // Room for two and a half steps: two fit, and a third exceeds the budget and pushes out the
    // oldest.
    undo->setMemoryBudget(stepSize * 2 + stepSize / 2);
    edit(1.0f);
    const QByteArray afterFirst = hash();
    edit(2.0f);
    edit(3.0f);
    EXPECT_EQ(undo->undoCount(), 2u);
    // Adding the third step and dropping the first are told as one change, from 2 to 2, with no
    // passing size of 3.
    EXPECT_EQ(recorder->undo.back(), (Change{2, 2}));

    EXPECT_TRUE(undo->undo());
    EXPECT_TRUE(undo->undo());
    EXPECT_FALSE(undo->undo());
    EXPECT_EQ(hash(), afterFirst) << "the step before the first edit was the one dropped";

    forgetNotifications();
    // Both remaining steps are on the redo stack by now, so the budget applies there too and takes
    // it from 2 to 1.
    undo->setMemoryBudget(0); // the newest step is always kept
    EXPECT_EQ(undo->undoCount() + undo->redoCount(), 1u);
    EXPECT_EQ(recorder->redo, (Changes{{2, 1}}));
}

TEST_F(UndoTest, ClearEmptiesBothStacksAndSaysSo)
{
    edit(1.0f);
    edit(2.0f);
    undo->undo();
    forgetNotifications();
    undo->clear();
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_EQ(undo->redoCount(), 0u);
    EXPECT_EQ(recorder->undo, (Changes{{1, 0}}));
    EXPECT_EQ(recorder->redo, (Changes{{1, 0}}));
    forgetNotifications();
    // Both stacks are already empty, so a second clear must stay silent.
    undo->clear();
    EXPECT_TRUE(recorder->undo.empty());
    EXPECT_TRUE(recorder->redo.empty());
}

TEST_F(UndoTest, UnloadingTheModelsClearsTheSteps)
{
    edit(1.0f);
    scene->unloadAllModels();
    EXPECT_EQ(undo->undoCount(), 0u);
}

TEST_F(UndoTest, LoadingAModelClearsTheSteps)
{
    // The directory is removed when this object goes out of scope, so it has to outlive the load
    // that reads the package.
    QTemporaryDir dir;
    const std::wstring path = YgsTest::WritePackage(dir, "grid.qvm", YgsTest::MakeGrid(2));
    ASSERT_FALSE(path.empty());
    edit(1.0f);
    YgsTest::Recorder loading;
    scene->loadModel(loading.callback(), path);
    // The load reports through a callback, so the history is checked only once the final status
    // has arrived.
    ASSERT_TRUE(loading.waitForFinal());
    EXPECT_EQ(loading.finals(), std::vector<Mavix::IO::MeshStatus>{Mavix::IO::eMeshLoaded});
    EXPECT_EQ(undo->undoCount(), 0u);
}

// The dirty flag after each of a run of steps: e edits, u undoes, r redoes,
// s saves (clears the flag, as a finished write does).
struct DirtyCase {
    const char* steps;
    const char* dirtyAfterEach; // 'd' dirty, 'c' clean
};

// Runs each step string against a fresh fixture, so no history carries over between cases.
class UndoDirtyTest : public UndoTest, public ::testing::WithParamInterface<DirtyCase> {};

TEST_P(UndoDirtyTest, TheDirtyFlagFollowsTheHistory)
{
    const DirtyCase& c = GetParam();
    std::string flags;
    float lift = 1.0f;
    for (const char* step = c.steps; *step != '\0'; ++step) {
        switch (*step) {
        // The lift grows with each edit, so an edit made after an undo differs from the one it
        // replaces.
        case 'e': edit(lift++); break;
        case 'u': undo->undo(); break;
        case 'r': undo->redo(); break;
        case 's': scene->setDirty(false); break;
        default: FAIL() << "unknown step " << *step;
        }
        flags += scene->isDirty() ? 'd' : 'c';
        // The manager's own view of the saved place and the scene's flag must agree after every
        // step, not just at the end.
        EXPECT_EQ(undo->isAtSaved(), !scene->isDirty()) << "after step " << (step - c.steps);
    }
    EXPECT_EQ(flags, c.dirtyAfterEach) << c.steps;
}

// Each string starts with a save, which fixes the saved place before the first edit. In "sesuer"
// the second save follows the edit, the undo leaves that place, and the new edit discards the step
// leading back to it. The closing redo then has nothing to do, and the scene stays dirty.
INSTANTIATE_TEST_SUITE_P(Sequences, UndoDirtyTest,
                         ::testing::Values(DirtyCase{"seu", "cdc"},           // undone back to the saved geometry
                                           DirtyCase{"seur", "cdcd"},         // a redo leaves it again
                                           DirtyCase{"seeuurru", "cdddcddd"}, // two steps away and back
                                           DirtyCase{"seueu", "cdcdc"},       // a new branch, undone to the start
                                           DirtyCase{"sesur", "cdcdc"},       // saved after the edit
                                           DirtyCase{"sesuer", "cdcddd"},     // the saved branch is gone
                                           DirtyCase{"seuuu", "cdccc"},       // undo with nothing left
                                           DirtyCase{"sersu", "cddcd"}));     // redo with nothing to redo

// A step dropped for the budget leaves its geometry as the floor of the
// history: saved there, undoing everything left is back at the saved state.
TEST_F(UndoTest, TheSavedPlaceSurvivesTheStepsDroppedBelowIt)
{
    const uint64_t stepSize = UndoManager::EstimatedSize(*current());
    undo->setMemoryBudget(stepSize * 2 + stepSize / 2);
    edit(1.0f);
    // Saved after the first edit. The third edit drops the first step, and the two undos that
    // remain end exactly at this geometry.
    scene->setDirty(false);
    edit(2.0f);
    edit(3.0f);
    ASSERT_EQ(undo->undoCount(), 2u);
    EXPECT_TRUE(undo->undo());
    EXPECT_TRUE(scene->isDirty());
    EXPECT_TRUE(undo->undo());
    EXPECT_FALSE(scene->isDirty());
}

TEST_F(UndoTest, ASavedPlaceBelowTheDroppedStepsIsNeverReachedAgain)
{
    const uint64_t stepSize = UndoManager::EstimatedSize(*current());
    undo->setMemoryBudget(stepSize * 2 + stepSize / 2);
    scene->setDirty(false);
    edit(1.0f);
    edit(2.0f);
    edit(3.0f);
    // Undo returns false once the stack is empty. Two of the three steps are left, so the walk
    // stops at the geometry after the first edit, one step short of the saved one.
    while (undo->undo()) {
    }
    EXPECT_TRUE(scene->isDirty()) << "the first edit can no longer be undone";
}

TEST_F(UndoTest, AnEditUndoneAfterALoadLeavesTheLoadedModelClean)
{
    QTemporaryDir dir;
    const std::wstring path = YgsTest::WritePackage(dir, "grid.qvm", YgsTest::MakeGrid(3));
    ASSERT_FALSE(path.empty());
    edit(1.0f);
    YgsTest::Recorder loading;
    scene->loadModel(loading.callback(), path);
    ASSERT_TRUE(loading.waitForFinal());
    // The load put a new main model in the scene, so the fixture's pointer must follow it, or
    // edit() would go on changing the old model.
    model = AutoPtr<QvmModel>(dynamic_cast<QvmModel*>(scene->getMainModelInternal().get()));
    ASSERT_TRUE(model);
    edit(2.0f);
    EXPECT_TRUE(scene->isDirty());
    // The load emptied the history and left the scene clean, so undoing the one edit made since
    // returns to the loaded geometry.
    ASSERT_TRUE(undo->undo());
    EXPECT_FALSE(scene->isDirty());
}

// A step needs both the model to restore and the old geometry. With either one null, nothing is
// stored and no observer is told.
TEST_F(UndoTest, StepsWithoutAModelOrGeometryAreRefused)
{
    undo->recordStep(nullptr, current());
    undo->recordStep(model.get(), nullptr);
    EXPECT_EQ(undo->undoCount(), 0u);
    EXPECT_TRUE(recorder->undo.empty());
}

} // namespace

// A placement change is no geometry: it is recorded as an action, which
// interleaves with geometry steps in one order.
TEST_F(UndoTest, AnActionStepCrossesBackAndForthBetweenGeometrySteps)
{
    edit(1.0f);
    const QByteArray edited = hash();
    // The move is made before it is recorded: recording only stores the function and does not call
    // it.
    model->translate(Hwx::float3(10.0f, 0.0f, 0.0f));
    std::vector<bool> crossed;
    undo->recordAction(
        model.get(),
        [this, &crossed](bool backwards) {
            // The flag is true on undo and false on redo. The list is a local captured by
            // reference, so the step must not be crossed after this body ends.
            crossed.push_back(backwards);
            model->translate(Hwx::float3(backwards ? -10.0f : 10.0f, 0.0f, 0.0f));
        },
        64);
    EXPECT_EQ(undo->undoCount(), 2u);
    EXPECT_EQ(undo->memoryUsed() >= 64u, true);

    ASSERT_TRUE(undo->undo());
    EXPECT_FLOAT_EQ(model->getPosition().x, 0.0f);
    EXPECT_EQ(hash(), edited);
    ASSERT_TRUE(undo->undo());
    EXPECT_NE(hash(), edited);
    ASSERT_TRUE(undo->redo());
    ASSERT_TRUE(undo->redo());
    EXPECT_FLOAT_EQ(model->getPosition().x, 10.0f);
    // Two undos and two redos ran, but the action was crossed once each way; the other crossings
    // belonged to the geometry step.
    EXPECT_EQ(crossed, (std::vector<bool>{true, false}));
}

// Either a null model or an empty function is enough to refuse the action, so the history stays
// empty.
TEST_F(UndoTest, AnActionWithoutModelOrFunctionIsNotRecorded)
{
    undo->recordAction(
        nullptr, [](bool) {}, 0);
    undo->recordAction(model.get(), UndoManager::CrossAction(), 0);
    EXPECT_EQ(undo->undoCount(), 0u);
}
