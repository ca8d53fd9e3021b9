/*
 * Follows a flyout command through its life: beginning pushes a context on the controller,
 * applying runs the work on a worker thread, and closing pops the context and reports the end. The
 * fixture sets up a view, a controller and a command, and tests drive them by trigger(), by
 * setChecked() or by emitting the signals of the flyout. A recorder keeps the notifications in
 * order. Since work and context changes are queued, most tests call settle() before they check a
 * result.
 */
#include <Mavix/Core/Dispatch.h>
#include <common_res/String.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/command/FlyoutCommand.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Kvl::UiBase::Testing {
namespace {

// Upper limit in milliseconds for each of the two waits in settle(); idle queues return sooner.
constexpr int kWaitMs = 10000;

// Waits for the workers first, because finished work may queue jobs for the main thread that the
// second step then runs. Deferred deletions come last and are sent by hand, as no event loop is
// running here. The result is true only if both waits succeeded.
bool settle()
{
    const bool workers = Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSBackground, kWaitMs);
    const bool main = Mavix::Core::Testing::drainMainQueue(kWaitMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return workers && main;
}

// The end of an execution is not recorded, so a full run appears as "began", "executing", "ended",
// where "ended" stands for the command and not for its work.
class Recorder : public CommandStateProtocol {
public:
    void commandBegan(CommandBase*) override { calls.push_back("began"); }
    void commandEnded(CommandBase*) override { calls.push_back("ended"); }
    void commandBeganExecuting(CommandBase*, bool) override { calls.push_back("executing"); }
    std::vector<std::string> calls;
};

// The content of a flyout, with the reset signal the command relays.
class Panel : public QWidget {
    Q_OBJECT

signals:
    void ResetValues();
};

// Counts what the flyout sends to the command and makes some inherited methods callable from the
// tests, so that finalizing and exiting can be tried without a user closing a panel.
class TestFlyoutCommand : public FlyoutCommand {
    Q_OBJECT
    COMMAND_ID

public:
    TestFlyoutCommand(QWidget* flyout, CmdsViewController* controller) : FlyoutCommand(flyout, controller) {}

    bool onExecuteAsync(bool checked) override
    {
        lastChecked = checked;
        ++executions;
        return true;
    }
    // Decides whether an apply request goes on to the work; returning false stops it before
    // anything is executed or announced.
    bool onBeforeExecute() override { return allowExecution; }
    void onReset() override { ++resets; }
    void onESCKeyReleased() override { ++escapes; }

    using FlyoutCommand::onExitCommand;
    using FlyoutCommand::onFinalize;
    using FlyoutCommand::setIsActive;

    // Atomic because the work writes it on a worker thread while the test reads it on the main
    // one.
    std::atomic<int> executions{0};
    // Starts as true so that a later false can only come from an execution.
    std::atomic<bool> lastChecked{true};
    bool allowExecution = true;
    int resets = 0;
    int escapes = 0;
};

// A controller on a shown view, and a flyout command registered with it.
struct Flyout : ::testing::Test {
    BaseView* view = new BaseView();
    CmdsViewController* controller = new CmdsViewController(view);
    // Belongs to the flyout base once one is built around it. Tests that don't build one have to
    // delete it themselves.
    Panel* panel = new Panel();
    FlyoutBase* flyoutBase = nullptr;
    TestFlyoutCommand* command = nullptr;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    void make(QWidget* flyout)
    {
        command = new TestFlyoutCommand(flyout, controller);
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_EQ(controller->addCommand(command), command);
        // Registered for direct calls, so "began" and "ended" can be read right after the call
        // that causes them.
        command->addObserver(recorder, false);
    }
    void makeWithFlyoutBase(bool resetVisible)
    {
        // The last argument says whether the reset button is shown, and the command relays a reset
        // only if it was.
        flyoutBase = FlyoutBase::Create("Options", panel, nullptr, true, true, true, resetVisible);
        ASSERT_NE(flyoutBase, nullptr);
        make(flyoutBase);
    }

    // The view goes first and the flyout after it; deleting a null flyout does nothing. The final
    // settle() runs queued jobs and deferred deletions now, so they don't spill into the next
    // test.
    ~Flyout() override
    {
        delete view;
        delete flyoutBase;
        settle();
    }
};

// For a checkable command, on begins and off ends it: the stack goes from 0 to 1 and back to 0.
// Neither change runs the work, so the execution count stays 0.
TEST_F(Flyout, CheckableOnThenOffPushesOnceAndPopsOnce)
{
    makeWithFlyoutBase(false);
    command->setCheckable(true);
    command->setChecked(true);
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 1);
    EXPECT_EQ(controller->runningCommand().get(), command);

    command->setChecked(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_EQ(controller->runningCommand(), nullptr);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(command->executions.load(), 0);
}

// Opening and executing are separate steps. The trigger only begins the command, ApplyChanges runs
// the work with false and leaves the flyout open, and CloseFlyout ends it.
TEST_F(Flyout, TriggerBeginsWithoutExecutingAndApplyExecutesWithFalse)
{
    makeWithFlyoutBase(false);
    command->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(command->executions.load(), 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began"}));

    emit flyoutBase->ApplyChanges();
    ASSERT_TRUE(settle());
    EXPECT_EQ(command->executions.load(), 1);
    EXPECT_FALSE(command->lastChecked.load());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "executing"}));

    emit flyoutBase->CloseFlyout();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_EQ(recorder->calls.back(), "ended");
}

TEST_F(Flyout, RefusedBeforeExecuteRunsNothing)
{
    makeWithFlyoutBase(false);
    command->allowExecution = false;
    command->trigger();
    emit flyoutBase->ApplyChanges();
    ASSERT_TRUE(settle());
    EXPECT_EQ(command->executions.load(), 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began"}));
    // Refusal must not leave an override cursor behind; Qt returns null when none is set.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A widget that is not a FlyoutBase counts as simple. It is reported through simpleFlyout(), gets
// no context on the stack, and has no signals connected, so the test has to finalize by hand to
// get "ended".
TEST_F(Flyout, SimpleFlyoutHasNoContextAndNoWiring)
{
    make(panel);
    EXPECT_TRUE(command->isSimpleFlyout());
    EXPECT_EQ(command->flyout(), nullptr);
    EXPECT_EQ(command->simpleFlyout(), panel);
    command->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 0);
    command->onFinalize();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 0);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
    delete panel;
}

TEST_F(Flyout, MissingWidgetCountsAsSimple)
{
    // Null is treated like a simple flyout, so flyout() has to be checked for null before use.
    make(nullptr);
    EXPECT_TRUE(command->isSimpleFlyout());
    EXPECT_EQ(command->flyout(), nullptr);
    delete panel;
}

TEST_F(Flyout, TagsEndWithTheFlyoutTag)
{
    make(nullptr);
    EXPECT_EQ(command->commandTags(), QStringList{Kvl::Resource::String::TAG_FLYOUT});
    EXPECT_TRUE(command->hasTag(QStringLiteral("FLYOUT")));
    delete panel;
}

// Work runs on a background worker by default, which is why a test must settle before it reads the
// execution count.
TEST_F(Flyout, ConstructionSwitchesNotificationOnWithWorkerExecution)
{
    make(nullptr);
    EXPECT_TRUE(command->isExecutionNotificationEnabled());
    EXPECT_EQ(command->executionQoS(), Mavix::Core::eQoSBackground);
    EXPECT_FALSE(command->isActive());
    delete panel;
}

TEST_F(Flyout, ResetReachesPanelAndCommandOnlyWhenResetButtonWasVisible)
{
    bool first = true;
    for (const bool resetVisible : {true, false}) {
        if (!first)
            panel = new Panel(); // the previous one went with its flyout
        first = false;
        makeWithFlyoutBase(resetVisible);
        int panelResets = 0;
        // The lambda refers to a local of this loop round. The panel that sends the signal is
        // deleted further down in the same round, so the reference can't outlive the counter.
        QObject::connect(panel, &Panel::ResetValues, [&panelResets]() { ++panelResets; });
        emit flyoutBase->ResetValues();
        EXPECT_EQ(panelResets, resetVisible ? 1 : 0);
        EXPECT_EQ(command->resets, resetVisible ? 1 : 0);
        // Taken out before its flyout is deleted, and before the next round registers another
        // command of the same class.
        controller->removeCommand(command);
        delete flyoutBase; // and its panel
        // Cleared so that the fixture's destructor does not delete the flyout a second time.
        flyoutBase = nullptr;
    }
}

TEST_F(Flyout, ResetReachesTheCommandWhenThePanelHasNoResetSignal)
{
    // This test builds its own flyout around a plain widget, so the fixture's panel would
    // otherwise have no owner. The plain widget has no ResetValues signal, and the command must
    // still get its reset.
    delete panel;
    flyoutBase = FlyoutBase::Create("Plain", new QWidget(), nullptr, true, true, true, true);
    ASSERT_NE(flyoutBase, nullptr);
    make(flyoutBase);
    emit flyoutBase->ResetValues();
    EXPECT_EQ(command->resets, 1);
}

TEST_F(Flyout, EscapeReachesTheCommand)
{
    makeWithFlyoutBase(false);
    emit flyoutBase->ESCKeyReleased();
    EXPECT_EQ(command->escapes, 1);
}

TEST_F(Flyout, ExitCommandActsOnlyOnAnActiveVisiblePanel)
{
    makeWithFlyoutBase(false);
    command->trigger();
    flyoutBase->show();
    // Ignored because the command is not active yet, although the panel is visible. After
    // setIsActive(true) the same call hides the panel, reports the end and pops the context.
    command->onExitCommand();
    ASSERT_TRUE(settle());
    EXPECT_TRUE(flyoutBase->isVisible());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began"}));

    command->setIsActive(true);
    command->onExitCommand();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(flyoutBase->isVisible());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(controller->contextStackSize(), 0);
}

TEST_F(Flyout, ExitCommandHidesASimpleFlyoutAndFinalizes)
{
    make(panel);
    command->trigger();
    command->setIsActive(true);
    panel->show();
    command->onExitCommand();
    EXPECT_FALSE(panel->isVisible());
    // Checked without settle(): for a simple flyout the hiding and the "ended" notification happen
    // within the call.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
    delete panel;
}

// The enabled state goes from the command to its panel in both directions, off and on again.
TEST_F(Flyout, DisablingTheCommandDisablesItsPanel)
{
    makeWithFlyoutBase(false);
    command->setEnabled(false);
    EXPECT_FALSE(flyoutBase->isEnabled());
    command->setEnabled(true);
    EXPECT_TRUE(flyoutBase->isEnabled());
}

TEST_F(Flyout, SecondFinalizeLeavesOtherContextsAlone)
{
    makeWithFlyoutBase(false);
    command->trigger();
    // Adds a context that does not belong to the command, making two. The first finalize removes
    // the command's own, and the second must find nothing to pop, so one is left and not zero.
    controller->pushContext(CommandContext());
    ASSERT_TRUE(settle());
    ASSERT_EQ(controller->contextStackSize(), 2);
    command->onFinalize();
    command->onFinalize();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Flyout, SecondBeginWhileOpenIsIgnored)
{
    makeWithFlyoutBase(false);
    command->trigger();
    // The command is already open, so this must neither push a second context nor report a second
    // "began".
    command->trigger();
    ASSERT_TRUE(settle());
    EXPECT_EQ(controller->contextStackSize(), 1);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began"}));
}

// Adds a visible tool button tied to both the command and its flyout, and counts the clicks the
// button reports. The counter tells a begin by shortcut from a begin by mouse.
struct ButtonBegin : Flyout {
    ToolButton* button = nullptr;
    int clicks = 0;

    void SetUp() override
    {
        makeWithFlyoutBase(false);
        button = new ToolButton(view);
        button->setDefaultAction(command);
        // The size matters to the mouse test, whose point (20, 20) has to lie inside the button.
        button->setGeometry(0, 0, 40, 40);
        flyoutBase->SetToolButton(button);
        view->resize(200, 200);
        view->show();
        QObject::connect(button, &ToolButton::ToolButtonClicked, [this]() { ++clicks; });
    }
};

TEST_F(ButtonBegin, ShortcutBeginQueuesOneClickOnTheButton)
{
    command->trigger();
    EXPECT_EQ(clicks, 0); // queued, not yet run
    ASSERT_TRUE(settle());
    // Delivers the remaining Qt events, as settle() itself sends only the deferred deletions.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
}

// Here the mouse click is what begins the command, so queuing another click would press the button
// twice. One "began" and one click are expected.
TEST_F(ButtonBegin, ClickOnTheButtonQueuesNoSecondClick)
{
    const QPoint centre(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The held buttons are empty on release, because Qt leaves out the button that was just let
    // go.
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
    ASSERT_TRUE(settle());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"began"}));
    EXPECT_EQ(clicks, 1); // the click's own
}

} // namespace
} // namespace Kvl::UiBase::Testing

#include "FlyoutCommandTest.moc"
