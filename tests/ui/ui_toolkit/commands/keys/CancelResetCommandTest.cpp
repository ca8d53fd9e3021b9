/*
 * Runs the Escape and F5 commands of the mesh view controller and checks what each one changes and
 * what it leaves alone. Escape works through a chain in which a tool in the middle of an operation
 * comes first, the controller is asked next, and only then come the selection and the return to
 * first-person navigation. The tests stop the key at one stage each and read the controller's log
 * to see whether it was asked. F5 is checked against the context stack, the commands' default
 * states and the scene's observers. Most tests call onExecute directly; the last suite presses
 * real keys, so focus and shortcuts take part as well.
 */
#include "../support/CommandTestSupport.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <Mavix/Graphics/SceneModifiedProtocol.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/commands/OpenMeshCommand.h>
#include <ui_toolkit/commands/ResetCommand.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/tools/Move.h>
#include <ui_toolkit/tools/WindowSelection.h>

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMouseEvent>
#include <QTest>

#include <map>

namespace Kvl::UiToolkit::Testing {
namespace {

using Kvl::UiBase::CommandState;
using Kvl::UiBase::EToolActivationButton_Left;
using Kvl::UiBase::State;

// One key command with the id and the key it must be registered under.
struct KeyCommandCase {
    const char* name;
    QString id;
    int key;
};

class KeyCommandTest : public ::testing::TestWithParam<KeyCommandCase> {};

// Nothing here adds the commands, so both must already be known to the controller that the fixture
// builds.
TEST_P(KeyCommandTest, IsRegisteredUnderItsIdWithItsKeyAndDefaultState)
{
    const KeyCommandCase& c = GetParam();
    ControllerFixture fixture;
    Kvl::UiBase::CommandBase* command = fixture.controller->findCommand(c.id);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->commandId(), c.id);
    EXPECT_EQ(command->objectName(), c.id);
    EXPECT_EQ(command->shortcut(), QKeySequence(c.key));
    EXPECT_FALSE(command->isCheckable());
    EXPECT_TRUE(command->text().isEmpty());
    EXPECT_TRUE(command->icon().isNull());
    EXPECT_EQ(command->commandTags(), QStringList{QStringLiteral("mesh")});
    EXPECT_EQ(command->executionQoS(), Mavix::Core::eQoSMain);
    // The default state is what a reset puts back, so it has to be right for the reset test
    // further down to mean anything.
    const CommandState state = command->defaultCommandState();
    EXPECT_EQ(state.enabled, State::On);
    EXPECT_EQ(state.checked, State::Off);
}

// The ids are spelled out instead of taken from className(), so a changed class name fails here
// and does not alter both sides of the comparison at once.
INSTANTIATE_TEST_SUITE_P(
    Commands, KeyCommandTest,
    ::testing::Values(KeyCommandCase{"Cancel", QStringLiteral("Kvl::UiToolkit::CancelCommand"), Qt::Key_Escape},
                      KeyCommandCase{"Reset", QStringLiteral("Kvl::UiToolkit::ResetCommand"), Qt::Key_F5}),
    [](const ::testing::TestParamInfo<KeyCommandCase>& info) { return std::string(info.param.name); });

// Executes the command directly, without a key press or shortcut, and hands back its own answer:
// true when Escape found something to do.
bool Cancel(ControllerFixture& fixture)
{
    return fixture.controller->findCommand(CancelCommand::className())->onExecute(false);
}

// A tool operating from a left press, as a drag does until its release.
std::shared_ptr<Kvl::UiBase::InteractiveTool> DraggingTool(ControllerFixture& fixture)
{
    // The press goes straight to the tool instead of through the view, so neither focus nor window
    // activation matters. The returned pointer keeps the tool alive for the test even if the
    // controller lets go of it.
    auto tool = std::make_shared<Kvl::UiBase::InteractiveTool>(fixture.view);
    fixture.controller->pushTool(EToolActivationButton_Left, tool);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    (void)tool->mousePress(&press);
    return tool;
}

// Esc during a drag must end the operation: a tool left operating would keep
// dragging while Cancel claimed to have cancelled.
TEST(CancelCommandTest, EscDuringADragEndsTheOperationRestartsTheToolAndDoesNothingElse)
{
    ControllerFixture fixture;
    const auto tool = DraggingTool(fixture);
    ASSERT_TRUE(tool->isOperating());

    EXPECT_TRUE(Cancel(fixture));
    EXPECT_FALSE(tool->isOperating());
    // Ending the operation must not switch the tool off: it is active again and ready for the next
    // press.
    EXPECT_TRUE(tool->isActive());
    EXPECT_EQ(fixture.controller->getOperatingTool(), nullptr);
    // A controller that had been asked would have written "controller:esc", so an empty log shows
    // that the key stopped at the tool.
    EXPECT_TRUE(fixture.controller->log.empty());

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(12, 12), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // The user still lets go of the button after Escape. With no operation left to finish, the
    // tool must decline that release.
    EXPECT_FALSE(tool->mouseRelease(&release));
}

// What the controller answers to Escape and what the command then returns. Both cases expect true:
// a declined key goes on to check first-person navigation, which counts as work done too.
struct EscCase {
    const char* name;
    bool consumes;
    bool expected;
};

class CancelEscTest : public ::testing::TestWithParam<EscCase> {};

TEST_P(CancelEscTest, WithoutAnOperatingToolTheControllerIsAskedNext)
{
    ControllerFixture fixture;
    fixture.controller->consumesEsc = GetParam().consumes;

    EXPECT_EQ(Cancel(fixture), GetParam().expected);
    // One entry in either case: the controller is asked exactly once, whatever it answers.
    EXPECT_EQ(fixture.controller->log, Log{"controller:esc"});
}

INSTANTIATE_TEST_SUITE_P(Answers, CancelEscTest,
                         ::testing::Values(EscCase{"Consumed", true, true}, EscCase{"Declined", false, true}),
                         [](const ::testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

// Looked up anew on each call, and null if the command is not registered.
Kvl::UiBase::CommandBase* FirstPerson(ControllerFixture& fixture)
{
    return fixture.controller->findCommand(FirstPersonNavigationCommand::className());
}

// With nothing left to cancel, Esc goes back to first-person navigation.
TEST(CancelCommandTest, WithNothingToCancelFirstPersonNavigationIsChecked)
{
    ControllerFixture fixture;
    ASSERT_NE(FirstPerson(fixture), nullptr);
    ASSERT_FALSE(FirstPerson(fixture)->isChecked());

    EXPECT_TRUE(Cancel(fixture));
    EXPECT_TRUE(FirstPerson(fixture)->isChecked());
    // The checked state alone would not prove much; the command must also have put its Move tool
    // on the left button.
    EXPECT_NE(dynamic_cast<Move*>(fixture.controller->getTool(EToolActivationButton_Left).get()), nullptr);
}

// A selection tool on the left button is kept: Esc then has nothing to do.
TEST(CancelCommandTest, ASelectionToolOnTheLeftButtonStays)
{
    ControllerFixture fixture;
    const auto selecting = std::make_shared<WindowSelection>(fixture.view);
    fixture.controller->pushTool(EToolActivationButton_Left, selecting);

    // The selection tool is in place but not operating, so there is nothing to end, and its
    // presence holds back the switch to first-person navigation. The answer is therefore false,
    // unlike in the test above.
    EXPECT_FALSE(Cancel(fixture));
    EXPECT_FALSE(FirstPerson(fixture)->isChecked());
    EXPECT_EQ(fixture.controller->getTool(EToolActivationButton_Left), selecting);
}

// A view with a loaded scene in which one face is selected, ready before the test body starts.
class SelectionFixture {
public:
    SelectionFixture()
    {
        scene = LoadedScene(WriteSquarePackage(dir));
        fixture.view->setScene3D(scene.get());
        settle();
        // A selection maps render nodes to face indices. Index 0 on the main model is the smallest
        // selection that makes hasSelection true.
        std::map<const Hwx::Graphics::ARenderNode*, std::vector<uint32_t>> faces;
        faces[scene->getMainModelInternal().get()] = {0};
        selection()->setSelection(
            Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSelectionSet>(new Mavix::Graphics::QvmSelectionSet(faces)));
    }
    Mavix::Graphics::QvmSelectionManager* selection() { return fixture.view->getSelectionManager(); }

    // Members are destroyed in reverse order: the scene handle goes first, then the view and its
    // controller, and last the directory that the package was written to.
    QTemporaryDir dir;
    ControllerFixture fixture;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
};

TEST(CancelCommandTest, ASelectionIsClearedWhenNothingElseTookTheKey)
{
    SelectionFixture s;
    ASSERT_TRUE(s.selection()->hasSelection());

    // No tool is operating and the controller was not told to take the key, so it travels on as
    // far as the selection.
    EXPECT_TRUE(Cancel(s.fixture));
    EXPECT_FALSE(s.selection()->hasSelection());
}

TEST(CancelCommandTest, AControllerTakingTheKeyLeavesTheSelectionAlone)
{
    SelectionFixture s;
    s.fixture.controller->consumesEsc = true;

    // Cancel answers true here as well, so only the surviving selection shows that the controller
    // is asked before the selection is cleared.
    EXPECT_TRUE(Cancel(s.fixture));
    EXPECT_TRUE(s.selection()->hasSelection());
}

struct NoViewCase {
    const char* name;
    bool cancel;
};

class KeyCommandWithoutViewTest : public ::testing::TestWithParam<NoViewCase> {};

TEST_P(KeyCommandWithoutViewTest, DoesNothing)
{
    // One base pointer lets the same body run either command. Both are built on null and must
    // answer false without reaching for a controller or view.
    std::unique_ptr<MeshCommand> command;
    if (GetParam().cancel)
        command = std::make_unique<CancelCommand>(nullptr);
    else
        command = std::make_unique<ResetCommand>(nullptr);
    EXPECT_FALSE(command->onExecute(false));
}

INSTANTIATE_TEST_SUITE_P(Commands, KeyCommandWithoutViewTest,
                         ::testing::Values(NoViewCase{"Cancel", true}, NoViewCase{"Reset", false}),
                         [](const ::testing::TestParamInfo<NoViewCase>& info) { return std::string(info.param.name); });

// Writes down every scene notification.
class SceneListener : public Mavix::Graphics::SceneModifiedProtocol {
public:
    void sceneModified(Mavix::Graphics::QvmScene*) override { ++modified; }
    int modified = 0;
};

TEST(ResetCommandTest, F5RestoresEveryDefaultStateLeavesNoContextAndTellsTheScenesObservers)
{
    ControllerFixture fixture;
    MeshViewController& controller = *fixture.controller;
    Kvl::UiBase::CommandBase* open = controller.findCommand(OpenMeshCommand::className());
    ASSERT_NE(open, nullptr);
    Kvl::UiBase::CommandContext disableOpen;
    // Switches the open command off and leaves its checked state out of the matter.
    disableOpen[OpenMeshCommand::className()] = CommandState(State::Off, State::Unchanged);
    (void)controller.pushContext(disableOpen);
    (void)controller.pushContext(Kvl::UiBase::CommandContext());
    settle();
    ASSERT_FALSE(open->isEnabled());
    // Two contexts lie on the stack, the upper one empty, so a reset that popped only the top one
    // would leave the open command disabled.
    ASSERT_EQ(controller.contextStackSize(), 2);
    // Added after the set-up, so the single notification counted below can only come from the
    // reset.
    auto listener = std::make_shared<SceneListener>();
    fixture.view->getScene3D()->addObserver(listener, false);

    // Reset answers false even though it does its work, so its result must not be read as a
    // failure.
    EXPECT_FALSE(controller.findCommand(ResetCommand::className())->onExecute(false));
    settle();
    EXPECT_EQ(controller.contextStackSize(), 0);
    // Compared with the command's own default and not with a fixed value, because the default is
    // what a reset promises.
    EXPECT_EQ(open->isEnabled(), open->defaultCommandState().enabled == State::On);
    EXPECT_EQ(listener->modified, 1);
}

struct KeyPressCase {
    const char* name;
    int key;
};

class KeyPressOnTheViewTest : public ::testing::TestWithParam<KeyPressCase> {};

// Pressed on the focused view, the key reaches its command through the shortcut.
TEST_P(KeyPressOnTheViewTest, TheKeyRunsItsCommand)
{
    ControllerFixture fixture;
    QApplication::setActiveWindow(fixture.view);
    fixture.view->setFocus();
    // Qt delivers shortcuts to the active window, so without this wait the key click could come
    // too early and run nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture.view));
    // A dragging tool and one context together tell the two commands apart: Escape ends the drag
    // and leaves the context, F5 empties the stack and leaves the drag running.
    const auto tool = DraggingTool(fixture);
    (void)fixture.controller->pushContext(Kvl::UiBase::CommandContext());
    settle();

    QTest::keyClick(fixture.view, Qt::Key(GetParam().key));
    settle();
    if (GetParam().key == Qt::Key_Escape) {
        EXPECT_FALSE(tool->isOperating());
        EXPECT_EQ(fixture.controller->contextStackSize(), 1);
    } else {
        EXPECT_TRUE(tool->isOperating());
        EXPECT_EQ(fixture.controller->contextStackSize(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyPressOnTheViewTest,
                         ::testing::Values(KeyPressCase{"Escape", Qt::Key_Escape}, KeyPressCase{"F5", Qt::Key_F5}),
                         [](const ::testing::TestParamInfo<KeyPressCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace Kvl::UiToolkit::Testing
