#include "CommandTestSupport.h"
#include "StatePrinters.h"

#include <Mavix/Core/Dispatch.h>
#include <Mavix/Core/Kernel.h>
#include <app_service/service/ApplicationService.h>
#include <app_service/service/ApplicationWindowProtocol.h>
#include <ui_base/command/CmdMgr.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QPointer>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Testing;
using Mavix::Core::eQoSUserInitiated;

constexpr int kIdleTimeoutMs = 10000;

// Records what the executions ask of the main window.
class WorkspaceRecorder : public Kvl::Services::ApplicationWindowProtocol {
public:
    void enableWorkspaceSwitching(bool enable) override { switching.push_back(enable); }
    std::vector<bool> switching;
};

// A queued command whose work waits until the test releases it, so that the
// test can look at the states while the work runs.
class GatedCommand : public RecordingCommand {
public:
    GatedCommand(QString id, CmdsViewController* controller, CommandContext context)
        : RecordingCommand(std::move(id), nullptr, controller), context(std::move(context))
    {
        setExecutionQoS(eQoSUserInitiated);
        release = gate.get_future().share();
    }

    bool onExecuteAsync(bool checked) override
    {
        started.set_value();
        release.wait();
        return RecordingCommand::onExecuteAsync(checked);
    }

    // True once the work runs on its worker.
    bool waitUntilStarted() { return startedFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }

    void open() { gate.set_value(); }

    CommandContext context;

protected:
    CommandContext getExecutionCommandContext() const override { return context; }

private:
    std::promise<void> started;
    std::future<void> startedFuture = started.get_future();
    std::promise<void> gate;
    std::shared_future<void> release;
};

CommandContext disabling(std::initializer_list<const char*> ids)
{
    CommandContext context;
    for (const char* id : ids)
        context[QString::fromLatin1(id)] = CommandState(State::Off, State::Unchanged);
    return context;
}

// Runs the main queue until the condition holds; false when it never does.
bool settleUntil(const std::function<bool()>& condition)
{
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (!settle())
            return false;
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

class CommandExecutionQueuedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kvl::Services::ApplicationService::GetInstance().setDelegate(workspace, false);
        controller = new CmdsViewController();
        view = controller->getView();
    }

    void TearDown() override
    {
        ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(eQoSUserInitiated, kIdleTimeoutMs));
        EXPECT_TRUE(settle());
        delete view.data();
        EXPECT_TRUE(settle());
        Kvl::Services::ApplicationService::GetInstance().setDelegate(
            std::shared_ptr<Kvl::Services::ApplicationWindowProtocol>(), false);
    }

    // Lets the work finish and the completion run.
    bool finish(GatedCommand* command)
    {
        command->open();
        return Mavix::Core::Testing::waitForIdle(eQoSUserInitiated, kIdleTimeoutMs) && settle();
    }

    template<class T>
    T* add(T* command)
    {
        return static_cast<T*>(static_cast<CmdMgr*>(controller)->addCommand(command));
    }

    std::shared_ptr<WorkspaceRecorder> workspace = std::make_shared<WorkspaceRecorder>();
    CmdsViewController* controller = nullptr;
    QPointer<BaseView> view;
};

TEST_F(CommandExecutionQueuedTest, WithoutAContextNothingIsPushedAndSwitchingIsHeldMeanwhile)
{
    CallLog log;
    auto* command = add(new GatedCommand(QStringLiteral("a"), controller, CommandContext()));
    auto observer = std::make_shared<CommandObserver>(log);
    command->addObserver(observer, false);

    EXPECT_TRUE(command->onExecute(true));
    ASSERT_TRUE(command->waitUntilStarted());
    EXPECT_TRUE(settle());

    EXPECT_EQ(log, CallLog{"beganExecuting:a(true)"});
    EXPECT_EQ(workspace->switching, std::vector<bool>{false});
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_TRUE(command->isEnabled());

    ASSERT_TRUE(finish(command));
    EXPECT_EQ(log, (CallLog{"beganExecuting:a(true)", "endedExecuting:a(true)"}));
    EXPECT_EQ(workspace->switching, (std::vector<bool>{false, true}));
    EXPECT_EQ(command->executions, std::vector<bool>{true});
}

TEST_F(CommandExecutionQueuedTest, AContextThatDisablesTheCommandHoldsWhileTheWorkRuns)
{
    auto* command = add(new GatedCommand(QStringLiteral("a"), controller, disabling({"a"})));

    command->onExecute(false);
    ASSERT_TRUE(command->waitUntilStarted());
    EXPECT_TRUE(settle());
    EXPECT_FALSE(command->isEnabled());

    ASSERT_TRUE(finish(command));
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(controller->contextStackSize(), 0);
}

TEST_F(CommandExecutionQueuedTest, OverlappingExecutionsRestoreTheStatesFromBeforeBoth)
{
    auto* first = add(new GatedCommand(QStringLiteral("first"), controller, disabling({"x"})));
    auto* second = add(new GatedCommand(QStringLiteral("second"), controller, disabling({"y"})));
    auto* x = add(new RecordingCommand(QStringLiteral("x")));
    auto* y = add(new RecordingCommand(QStringLiteral("y")));

    first->onExecute(false);
    ASSERT_TRUE(first->waitUntilStarted());
    second->onExecute(false);
    ASSERT_TRUE(second->waitUntilStarted());
    EXPECT_TRUE(settle());
    EXPECT_FALSE(x->isEnabled());
    EXPECT_FALSE(y->isEnabled());

    // The first to finish leaves the later execution's context in force, and
    // switching stays held while the other still runs.
    CallLog log;
    auto observer = std::make_shared<CommandObserver>(log);
    first->addObserver(observer, false);
    first->open();
    ASSERT_TRUE(settleUntil([&log] { return !log.empty(); }));
    EXPECT_EQ(log, CallLog{"endedExecuting:first(false)"});
    EXPECT_FALSE(y->isEnabled());
    EXPECT_EQ(workspace->switching, (std::vector<bool>{false, false}));

    ASSERT_TRUE(finish(second));
    EXPECT_TRUE(x->isEnabled());
    EXPECT_TRUE(y->isEnabled());
    EXPECT_EQ(workspace->switching, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(controller->contextStackSize(), 0);
}

TEST_F(CommandExecutionQueuedTest, WorkThatThrowsStillCompletes)
{
    CallLog log;
    auto* command = add(new GatedCommand(QStringLiteral("a"), controller, disabling({"a"})));
    command->throwInWork = true;
    auto observer = std::make_shared<CommandObserver>(log);
    command->addObserver(observer, false);

    command->onExecute(true);
    ASSERT_TRUE(finish(command));

    EXPECT_EQ(log, (CallLog{"beganExecuting:a(true)", "endedExecuting:a(true)"}));
    EXPECT_TRUE(command->isEnabled());
    EXPECT_EQ(workspace->switching, (std::vector<bool>{false, true}));
}

TEST_F(CommandExecutionQueuedTest, ACommandRemovedWhileItsWorkRunsLivesUntilTheCompletion)
{
    CallLog log;
    bool destroyed = false;
    auto* command = add(new GatedCommand(QStringLiteral("a"), controller, CommandContext()));
    command->destroyed = &destroyed;
    auto observer = std::make_shared<CommandObserver>(log);
    command->addObserver(observer, false);

    command->onExecute(false);
    ASSERT_TRUE(command->waitUntilStarted());
    controller->removeAllCommands();
    EXPECT_FALSE(destroyed);

    ASSERT_TRUE(finish(command));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log, (CallLog{"beganExecuting:a(false)", "endedExecuting:a(false)"}));
}

TEST_F(CommandExecutionQueuedTest, InlineExecutionLeavesContextsAndSwitchingAlone)
{
    auto* command = add(new RecordingCommand(QStringLiteral("a"), nullptr, controller));

    EXPECT_TRUE(command->onExecute(false));
    EXPECT_TRUE(settle());

    EXPECT_TRUE(workspace->switching.empty());
    EXPECT_EQ(controller->contextStackSize(), 0);
}

} // namespace
