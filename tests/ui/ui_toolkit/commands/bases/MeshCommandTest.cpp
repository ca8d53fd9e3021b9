/*
 * Pins down what a mesh command gets from its controller and when it agrees to run. ProbeCommand
 * stands in for a real command: onExecute is called from the test and, if the run is accepted,
 * leads to onExecuteAsync, which records the scene it sees and counts the run. Commands made with
 * new are handed to addCommand and not deleted here, while those on the stack just point at a
 * controller. The last test moves the run to a worker and uses a promise to fix the order of scene
 * swap and scene read.
 */
#include "../support/CommandTestSupport.h"

#include <ui_base/view/BaseView.h>
#include <ui_toolkit/commands/MeshCommand.h>

#include <gtest/gtest.h>

#include <QTest>

#include <future>

namespace Kvl::UiToolkit::Testing {
namespace {

// A mesh command that counts its runs; on a worker it waits for the test
// before it reads its scene.
class ProbeCommand : public MeshCommand {
public:
    ProbeCommand(MeshViewController* controller, bool needsModel) : MeshCommand(controller)
    {
        requiresMainModel = needsModel;
    }

    QString commandId() const override { return QStringLiteral("Kvl::UiToolkit::Testing::ProbeCommand"); }

    bool onExecuteAsync(bool) override
    {
        // A default constructed future is not valid, and waiting on it would be undefined
        // behaviour, so tests that set no gate run straight through.
        if (workerGate.valid())
            workerGate.wait();
        seenScene = getScene3D();
        // Counted after the scene is stored: whoever sees runs == 1 can rely on seenScene being
        // written already.
        ++runs;
        return true;
    }

    // Has to be assigned before onExecute, since the worker reads it without a lock.
    std::shared_future<void> workerGate;
    std::atomic<Mavix::Graphics::QvmScene*> seenScene{nullptr};
    std::atomic<int> runs{0};
};

TEST(MeshCommandTest, CarriesTheMeshTagAlone)
{
    ProbeCommand command(nullptr, false);
    EXPECT_EQ(command.commandTags(), QStringList{QStringLiteral("mesh")});
    // The tag is stored as "mesh", so finding "MESH" shows that the lookup ignores case.
    EXPECT_TRUE(command.hasTag(QStringLiteral("MESH")));
}

TEST(MeshCommandTest, WithoutAControllerEveryAccessorIsNullAndARequiredModelRefuses)
{
    ProbeCommand command(nullptr, true);
    EXPECT_EQ(command.getViewController(), nullptr);
    EXPECT_EQ(command.getView(), nullptr);
    EXPECT_EQ(command.getScene3D(), nullptr);
    EXPECT_EQ(command.getCameraController(), nullptr);
    EXPECT_EQ(command.getRenderController(), nullptr);
    EXPECT_EQ(command.getSelectionManager(), nullptr);
    EXPECT_FALSE(command.onExecute(false));
    EXPECT_EQ(command.runs, 0);
}

TEST(MeshCommandTest, ReachesTheControllersViewSceneAndViewportControllers)
{
    ControllerFixture fixture;
    auto* command = new ProbeCommand(fixture.controller, false);
    ASSERT_NE(fixture.controller->addCommand(command), nullptr);
    EXPECT_EQ(command->getViewController(), fixture.controller);
    EXPECT_EQ(command->getView(), fixture.view);
    EXPECT_EQ(command->getScene3D(), fixture.view->getScene3D());
    EXPECT_EQ(command->getCameraController(), fixture.view->getCameraController());
    EXPECT_EQ(command->getRenderController(), fixture.view->getRenderController());
    EXPECT_EQ(command->getSelectionManager(), fixture.view->getSelectionManager());
}

TEST(MeshCommandTest, OnlyAnotherMeshViewControllerReplacesTheController)
{
    ControllerFixture fixture;
    ProbeCommand command(fixture.controller, false);
    auto* plain = new Kvl::UiBase::CmdsViewController();
    const std::unique_ptr<Kvl::UiBase::BaseView> plainView(plain->getView()); // owns the controller

    // Neither null nor a controller of another type is taken over; the controller from the
    // constructor stays.
    command.setViewController(nullptr);
    EXPECT_EQ(command.getViewController(), fixture.controller);
    command.setViewController(plain);
    EXPECT_EQ(command.getViewController(), fixture.controller);

    ControllerFixture other;
    command.setViewController(other.controller);
    EXPECT_EQ(command.getViewController(), other.controller);
}

struct GateCase {
    const char* name;
    bool requiresModel;
    bool modelLoaded;
    // Expected both as the return value of onExecute and as the run count, 1 or 0.
    bool runs;
};

class MeshCommandGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(MeshCommandGateTest, RunsOnlyWhenTheModelItNeedsIsThere)
{
    const GateCase& c = GetParam();
    QTemporaryDir dir;
    ControllerFixture fixture;
    if (c.modelLoaded) {
        // This reference ends with the block, so afterwards the scene lives on through the view.
        const Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene = LoadedScene(WriteSquarePackage(dir));
        ASSERT_NE(scene->getMainModel(), nullptr);
        fixture.view->setScene3D(scene.get());
    }
    auto* command = new ProbeCommand(fixture.controller, c.requiresModel);
    ASSERT_NE(fixture.controller->addCommand(command), nullptr);

    EXPECT_EQ(command->onExecute(false), c.runs);
    EXPECT_EQ(command->runs, c.runs ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeshCommandGateTest,
                         ::testing::Values(GateCase{"RequiredAndMissing", true, false, false},
                                           GateCase{"RequiredAndLoaded", true, true, true},
                                           GateCase{"NotRequiredEmptyScene", false, false, true},
                                           GateCase{"NotRequiredLoaded", false, true, true}),
                         [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

// The view may swap its scene while a worker runs the command: the worker
// still sees the scene the execution was dispatched for, kept alive until the
// work has ended.
TEST(MeshCommandTest, AWorkerKeepsTheSceneItWasDispatchedForWhileTheViewSwapsScenes)
{
    ControllerFixture fixture;
    auto* command = new ProbeCommand(fixture.controller, false);
    ASSERT_NE(fixture.controller->addCommand(command), nullptr);
    // The run must leave this thread: here it would wait on a gate that this same thread opens
    // further down.
    command->setExecutionQoS(Mavix::Core::eQoSBackground);
    std::promise<void> release;
    command->workerGate = release.get_future().share();
    // Holding a reference keeps the address from being reused by the next scene, which would blur
    // the comparisons below, and lets the count be read at the end.
    const Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> dispatchedFor(fixture.view->getScene3D());

    ASSERT_TRUE(command->onExecute(false));
    fixture.view->setScene3D(nullptr);
    ASSERT_NE(fixture.view->getScene3D(), dispatchedFor.get());
    // Opened only after the swap, so the worker asks for its scene when the view already shows
    // another one.
    release.set_value();

    ASSERT_TRUE(QTest::qWaitFor([&] { return command->runs == 1; }, 10000));
    EXPECT_EQ(command->seenScene, dispatchedFor.get());
    settle();
    // The one reference left is dispatchedFor itself; the view gave up its own at the swap.
    EXPECT_EQ(dispatchedFor->RefCount(), 1u) << "the command lets the scene go once its work has ended";
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
