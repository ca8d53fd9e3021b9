/*
 * Runs small mesh tools on a flat grid, alone and inside composites, and checks which data each
 * one sees, what reaches the scene's model and which status comes back. The two test tools delete
 * one face per run, so the face count tells whose result a later tool was given: 32 for the
 * untouched grid, 31 after one committed edit. One of them commits an edited copy, while the other
 * changes the data it owns and commits nothing. Further tests cover an asynchronous run, the
 * border search and requests that must be refused.
 */
#include "YgsTestSupport.h"
#include "tools/ToolBase.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/ICompositeTool.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IMeshTool.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/QvmBorderInfoTool.h>
#include <Mavix/Graphics/QvmModel.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;

namespace {

// Removes the last face of the working data and records the face count it saw.
class RecordingTool final : public ToolBase<IMeshTool> {
public:
    RecordingTool(QvmScene* scene, std::string name, std::vector<std::string>* log, int32_t result = eOpSuccess)
        : ToolBase(EQvmToolKind::Delete, scene), m_name(std::move(name)), m_log(log), m_result(result)
    {}
    // Waits here and not in a base class, because a run still going on another thread uses m_name
    // and m_log, which are gone once this destructor has finished.
    ~RecordingTool() override { waitForIdle(); }
    size_t facesSeen = 0;

protected:
    int32_t doWork() override
    {
        // Logged before any check, so a run that fails or finds no data still shows up in the log.
        m_log->push_back(m_name);
        std::shared_ptr<Mavix::IO::ModelData> data = workingData();
        if (!data)
            return eOpInvalidInput;
        facesSeen = data->mesh.n_faces();
        // A tool told to fail leaves before the edit, so it commits nothing.
        if (m_result != eOpSuccess)
            return m_result;
        // Edits a copy because the working data may be shared; others see the change only through
        // commitWorkingData().
        auto edited = std::make_shared<Mavix::IO::ModelData>(*data);
        edited->mesh.delete_face(Mavix::IO::QvmTriMesh::FaceHandle(int(edited->mesh.n_faces()) - 1), false);
        // delete_face() only marks the face, and n_faces() keeps counting it until
        // garbage_collection() removes it. Without this call the next tool would see 32 faces
        // again, not 31.
        edited->mesh.garbage_collection();
        commitWorkingData(edited);
        return eOpSuccess;
    }

private:
    std::string m_name;
    // Not owned: the log must outlive the tool.
    std::vector<std::string>* m_log;
    int32_t m_result;
};

// Takes the working data as its own and changes it; notes whether it was
// handed the shared copy itself or a copy of it.
class OwningTool final : public ToolBase<IMeshTool> {
public:
    explicit OwningTool(QvmScene* scene) : ToolBase(EQvmToolKind::Delete, scene) {}
    ~OwningTool() override { waitForIdle(); }
    bool tookTheCopy = false;
    size_t facesSeen = 0;

protected:
    int32_t doWork() override
    {
        // Keeps only the address, for the comparison below. Holding the shared_ptr would add an
        // owner to the data while ownWorkingData() runs.
        const Mavix::IO::ModelData* shared = workingData().get();
        std::shared_ptr<Mavix::IO::ModelData> own = ownWorkingData();
        if (!own)
            return eOpInvalidInput;
        tookTheCopy = own.get() == shared;
        facesSeen = own->mesh.n_faces();
        own->mesh.delete_face(Mavix::IO::QvmTriMesh::FaceHandle(0), false);
        own->mesh.garbage_collection();
        // Returns without commitWorkingData(), so the model keeps its 32 faces even when this tool
        // runs alone.
        return eOpSuccess;
    }
};

class Reactor : public ToolsControllerReactor {
public:
    void OperationStateChanged(ITool*, QvmOperationState state) override
    {
        // A report may come from the thread of an asynchronous run, so the list is guarded.
        std::lock_guard<std::mutex> lock(mutex);
        states.push_back(state);
    }
    std::mutex mutex;
    std::vector<QvmOperationState> states;
};

class ToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        scene = new QvmScene();
        // 4 x 4 quads of two triangles each make the 32 faces the tests count from.
        model = QvmModel::create(YgsTest::MakeGrid(4));
        scene->addSceneItem(model.get(), eSceneItemModel);
        controller = GetYgsCtrl()->toolsController();
    }

    AutoPtr<QvmScene> scene;
    AutoPtr<QvmModel> model;
    IToolsController* controller = nullptr;
};

TEST_F(ToolTest, CompositeRunsSubToolsInOrderOnItsCopyAndLeavesTheSceneAlone)
{
    std::vector<std::string> log;
    ICompositeTool* composite = controller->createCompositeTool(scene.get(), 0);
    ASSERT_NE(composite, nullptr);
    auto* first = new RecordingTool(scene.get(), "first", &log);
    auto* second = new RecordingTool(scene.get(), "second", &log);
    composite->addTool(first);
    composite->addTool(second);
    composite->Asyn(false);
    // Clears whatever the set-up left, so that the isDirty() check below speaks for the
    // composite's run alone.
    scene->setDirty(false);

    EXPECT_EQ(composite->Execute(), eOpSuccess);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(first->facesSeen, 32u);
    EXPECT_EQ(second->facesSeen, 31u); // the second sees the first's result
    EXPECT_EQ(model->getFaceCount(), 32u);
    EXPECT_FALSE(scene->isDirty());
    // The test deletes no sub-tool itself, so it reads their facesSeen before it releases the
    // composite.
    controller->releaseTool(composite);
}

// Only the outermost composite's last sub-tool may change the copy in place:
// the ones before it hand it on, a nested composite hands it back up.
TEST_F(ToolTest, OnlyTheLastUserOfTheCompositesCopyTakesItOver)
{
    ICompositeTool* composite = controller->createCompositeTool(scene.get(), 0);
    auto* first = new OwningTool(scene.get());
    auto* last = new OwningTool(scene.get());
    composite->addTool(first);
    composite->addTool(last);
    composite->Asyn(false);
    ASSERT_EQ(composite->Execute(), eOpSuccess);
    EXPECT_FALSE(first->tookTheCopy);
    EXPECT_TRUE(last->tookTheCopy);
    EXPECT_EQ(last->facesSeen, 32u) << "the first changed a copy of its own";
    EXPECT_EQ(model->getFaceCount(), 32u) << "the scene's model is never the copy";
    controller->releaseTool(composite);

    ICompositeTool* outer = controller->createCompositeTool(scene.get(), 0);
    ICompositeTool* inner = controller->createCompositeTool(scene.get(), 0);
    auto* nestedLast = new OwningTool(scene.get());
    auto* after = new OwningTool(scene.get());
    inner->addTool(nestedLast);
    outer->addTool(inner);
    outer->addTool(after);
    outer->Asyn(false);
    ASSERT_EQ(outer->Execute(), eOpSuccess);
    EXPECT_FALSE(nestedLast->tookTheCopy);
    // Still 32, since nestedLast removed its face from a copy of its own and handed nothing on.
    EXPECT_EQ(after->facesSeen, 32u);
    EXPECT_TRUE(after->tookTheCopy);
    controller->releaseTool(outer);

    OwningTool alone(scene.get());
    ASSERT_EQ(alone.Execute(), eOpSuccess);
    EXPECT_TRUE(alone.tookTheCopy) << "alone, its snapshot is its own";
    EXPECT_EQ(model->getFaceCount(), 32u);
}

TEST_F(ToolTest, CompositeStopsAtTheFirstFailure)
{
    std::vector<std::string> log;
    ICompositeTool* composite = controller->createCompositeTool(scene.get(), 0);
    // The scene has a model, so this tool gets past the data check and returns the eOpIOError it
    // was given. "never" must then be missing from the log.
    composite->addTool(new RecordingTool(scene.get(), "failing", &log, eOpIOError));
    composite->addTool(new RecordingTool(scene.get(), "never", &log));
    EXPECT_EQ(composite->Execute(), eOpIOError);
    EXPECT_EQ(log, std::vector<std::string>{"failing"});
    EXPECT_EQ(composite->OperationStatus(), eOpIOError);
    controller->releaseTool(composite);

    // With no model in the scene there is no working data, which has to end as eOpInvalidInput.
    AutoPtr<QvmScene> empty(new QvmScene());
    composite = controller->createCompositeTool(empty.get(), 0);
    composite->addTool(new RecordingTool(empty.get(), "unused", &log));
    EXPECT_EQ(composite->Execute(), eOpInvalidInput);
    controller->releaseTool(composite);
}

TEST_F(ToolTest, ToolOutsideACompositeCommitsToTheScene)
{
    std::vector<std::string> log;
    RecordingTool tool(scene.get(), "alone", &log);
    EXPECT_EQ(tool.Execute(), eOpSuccess);
    EXPECT_EQ(model->getFaceCount(), 31u);
    EXPECT_TRUE(scene->isDirty());
}

TEST_F(ToolTest, AsynchronousRunReportsProgressAndTheFinalStatus)
{
    // Declared before the tool, so it is destroyed after the tool's destructor has waited for the
    // run.
    Reactor reactor;
    controller->addReactor(&reactor);
    std::vector<std::string> log;
    RecordingTool tool(scene.get(), "async", &log);
    tool.Asyn(true);
    const int32_t started = tool.Execute();
    EXPECT_TRUE(started == eOpRunning);
    // The status, the reports and the face count are final only once the background work is done.
    // The reactor's list is then read without its lock, after the reactor has been removed.
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, 30000));
    EXPECT_EQ(tool.OperationStatus(), eOpSuccess);
    controller->removeReactor(&reactor);
    ASSERT_FALSE(reactor.states.empty());
    EXPECT_EQ(reactor.states.back(), (QvmOperationState{eOpPhaseFinished, 100}));
    EXPECT_EQ(model->getFaceCount(), 31u);
}

TEST_F(ToolTest, BorderInfoFindsTheOuterBorderAndTwoHoles)
{
    AutoPtr<QvmScene> holed(new QvmScene());
    // In rows of six, quad 7 is row 1, column 1 and quad 28 is row 4, column 4. The holes touch
    // neither each other nor the edge, so each has its own loop of 4, and the outer border has 4 *
    // 6 = 24.
    AutoPtr<QvmModel> grid = QvmModel::create(YgsTest::MakeGrid(6, {7, 28})); // two interior quads left out
    holed->addSceneItem(grid.get(), eSceneItemModel);
    EXPECT_FALSE(grid->borderInfo()->IsInitialized());

    QvmBorderInfoTool* tool = controller->createBorderInfoTool(holed.get());
    ASSERT_NE(tool, nullptr);
    tool->Asyn(false);
    EXPECT_EQ(tool->Execute(nullptr), eOpSuccess);
    // The tool can go before the loops are read, as they are kept with the model.
    delete tool;

    ASSERT_TRUE(grid->borderInfo()->IsInitialized());
    std::vector<size_t> sizes;
    for (const auto& loop : grid->borderInfo()->loops())
        sizes.push_back(loop.size());
    // Sorted so that the check does not depend on the order in which the loops were found.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<size_t>{4, 4, 24}));
}

TEST_F(ToolTest, ToolsThatNeedTheRendererAreRefused)
{
    EXPECT_EQ(controller->createVideoTool(nullptr), nullptr);
    EXPECT_EQ(controller->createTool(EQvmToolKind::Delete, nullptr), nullptr);
    EXPECT_EQ(controller->createCompositeTool(nullptr, 0), nullptr);
    // This call gets a real scene, so a null argument cannot be the reason for the refusal.
    EXPECT_EQ(GetYgsCtrl()->createImageCapture(scene.get()), nullptr);
    EXPECT_FALSE(GetYgsCtrl()->isRenderingAvailable());
}

} // namespace
