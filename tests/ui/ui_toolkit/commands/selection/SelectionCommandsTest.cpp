// The selection commands as the mesh view controller builds them: the tools
// they put on the left button, the selection modes, the exclusive group and
// its memory, the operations on the selection and the bars they show.
#include "../navigation/NavigationTestSupport.h"

#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/QvmSelectionSet.h>
#include <common_res/String.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CycleCheckableCommand.h>
#include <ui_base/command/DynamicCommandGroupStateProtocol.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommandGroup.h>
#include <ui_toolkit/commands/selection/SelectionModeCommands.h>
#include <ui_toolkit/commands/selection/SelectionOperationCommands.h>
#include <ui_toolkit/tools/BrushSelection.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/PolygonSelection.h>
#include <ui_toolkit/tools/WindowSelection.h>

#include <QKeySequence>

namespace Kvl::UiToolkit::Testing {
namespace {

using Kvl::UiBase::CommandGroup;
namespace Str = Kvl::Resource::String;

// Writes down "began:<group>" and "ended:<group>" as a tool bar manager would act on them.
class GroupLog : public Kvl::UiBase::DynamicCommandGroupStateProtocol {
public:
    void commandGroupBegan(CommandGroup* group) override
    {
        // The object name is what identifies a bar here, and the last fixture test compares it
        // with the resource strings.
        log.push_back("began:" + group->objectName().toStdString());
    }
    void commandGroupEnded(CommandGroup* group) override
    {
        log.push_back("ended:" + group->objectName().toStdString());
    }
    Log log;
};

class SelectionCommandsTest : public NavigationFixture {
protected:
    Mavix::Graphics::QvmSelectionManager* manager() const { return view->getSelectionManager(); }
    // A missing set counts as zero faces, so tests need not tell no set from an empty one.
    size_t selectedFaceCount() const
    {
        const auto set = manager()->getSelectionSet();
        return set ? set->getFaceCount() : 0;
    }
    // Gives null for an id whose command is not a SelectionCommand, such as the add and remove
    // modes, so use it with the window, lasso and brush ids.
    SelectionCommand* selectionCommand(const QString& id) const { return dynamic_cast<SelectionCommand*>(command(id)); }
    CommandGroup* attachedGroup(const QString& name) const
    {
        // An attached group is found under the group class name followed directly by the group's
        // own name.
        return qobject_cast<CommandGroup*>(command(CommandGroup::className() + name));
    }
    // A window over the middle of the framed bunny.
    void selectMiddle() { leftDrag(QPoint(260, 190), QPoint(380, 290)); }
    // The command's bar notices, with the command hearing the selection
    // manager on the main queue as the controller has it once a mesh opened
    // (a scene set by hand opens nothing).
    std::shared_ptr<GroupLog> logGroupsOf(const QString& id)
    {
        auto log = std::make_shared<GroupLog>();
        SelectionCommand* observer = selectionCommand(id);
        // The log is in place before the command starts to hear the manager, so the first notice
        // already has somewhere to go.
        observer->setDelegate(log, false);
        manager()->addObserver(
            std::dynamic_pointer_cast<Mavix::Graphics::SelectionIsolationProtocol>(observer->shared_from_this()), true);
        return log;
    }
};

const QString kWindow = QStringLiteral("Kvl::UiToolkit::WindowSelectionCommand");
const QString kLasso = QStringLiteral("Kvl::UiToolkit::LassoSelectionCommand");
const QString kBrush = QStringLiteral("Kvl::UiToolkit::BrushSelectionCommand");
const QString kAdd = QStringLiteral("Kvl::UiToolkit::AddSelectionCommand");
const QString kRemove = QStringLiteral("Kvl::UiToolkit::RemoveSelectionCommand");

TEST_F(SelectionCommandsTest, TheControllerHoldsEveryCommandWithItsTagsAndShortcut)
{
    struct Case {
        QString id;
        QStringList tags;
        QKeySequence shortcut;
    };
    const QStringList selectionTags{Str::TAG_MESH, Str::TAG_SELECTION};
    const QStringList meshTags{Str::TAG_MESH};
    // The three tool commands carry the selection tag besides the mesh tag, the modes and
    // operations only the mesh tag. An empty sequence means that the command must have no
    // shortcut.
    const std::vector<Case> cases{
        {kWindow, selectionTags, {}},
        {kLasso, selectionTags, {}},
        {kBrush, selectionTags, {}},
        {kAdd, meshTags, QKeySequence(Qt::Key_Shift)},
        {kRemove, meshTags, QKeySequence(Qt::Key_Alt)},
        {QStringLiteral("Kvl::UiToolkit::InvertSelectionCommand"), meshTags, {}},
        {QStringLiteral("Kvl::UiToolkit::IsolateSelectionCommand"), meshTags, QKeySequence(Qt::Key_I)},
        {QStringLiteral("Kvl::UiToolkit::IsolateOutsideCommand"), meshTags, QKeySequence(Qt::SHIFT | Qt::Key_I)},
        {QStringLiteral("Kvl::UiToolkit::EndIsolateCommand"), meshTags, QKeySequence(Qt::CTRL | Qt::Key_I)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        Kvl::UiBase::CommandBase* found = command(c.id);
        // Ends the test on a missing command, as the lines below go through the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->commandTags(), c.tags);
        EXPECT_EQ(found->shortcut(), c.shortcut);
    }
    EXPECT_NE(command(SelectionCommandGroup::className()), nullptr);
}

TEST_F(SelectionCommandsTest, AfterAResetWindowSelectionIsOnTheLeftButton)
{
    // Nothing is done first: the fixture's setup ends with a context reset and a settled queue, so
    // this is the default state.
    EXPECT_TRUE(command(kWindow)->isChecked());
    EXPECT_TRUE(IsA<WindowSelection>(leftTool().get()));
    EXPECT_TRUE(leftTool()->isActive());
    // Compares the objects, not just their kind: the button must hold the very tool that the
    // command keeps.
    EXPECT_EQ(leftTool(), selectionCommand(kWindow)->getSelectionTool());
}

TEST_F(SelectionCommandsTest, CheckingAnotherSelectionCommandReplacesTheTool)
{
    struct Case {
        QString id;
        ToolKindTest isTool;
    };
    // Window comes last because it is checked at the start; by then it has to take over from the
    // brush.
    for (const Case& c : {Case{kLasso, &IsA<PolygonSelection>}, Case{kBrush, &IsA<BrushSelection>},
                          Case{kWindow, &IsA<WindowSelection>}}) {
        SCOPED_TRACE(c.id.toStdString());
        command(c.id)->setChecked(true);
        Settle();
        EXPECT_TRUE(c.isTool(leftTool().get()));
        // Exactly one of the three may be checked, so the sum catches both a leftover and an empty
        // group.
        int checked = 0;
        for (const QString& id : {kWindow, kLasso, kBrush})
            checked += command(id)->isChecked() ? 1 : 0;
        EXPECT_EQ(checked, 1);
    }
    // Three changes leave a single tool, which shows that the old one is taken off and not just
    // covered.
    EXPECT_EQ(popAllLeftTools(), 1);
}

TEST_F(SelectionCommandsTest, BrushSwitchesTheAdditiveModeOnAndWindowSwitchesItOffAgain)
{
    command(kBrush)->setChecked(true);
    // Read without settling the queue, so the mode has to change within the setChecked call.
    EXPECT_TRUE(manager()->isAdditiveMode());
    // The add command was not touched; its button follows the manager's mode.
    EXPECT_TRUE(command(kAdd)->isChecked());
    command(kWindow)->setChecked(true);
    EXPECT_FALSE(manager()->isAdditiveMode());
    EXPECT_FALSE(manager()->isSubtractiveMode());
    EXPECT_FALSE(command(kAdd)->isChecked());
}

// The key's context unchecks and re-checks the command while the key tool
// is on top; the window tool must come back active, and only once.
TEST_F(SelectionCommandsTest, ASpringKeyTapLeavesTheSelectionToolWorking)
{
    for (const int springKey : {Qt::Key_C, Qt::Key_X, Qt::Key_Z}) {
        SCOPED_TRACE(springKey);
        // Kept to compare identity after the tap; a new window tool of the same kind would not do.
        const auto windowTool = leftTool();
        key(QEvent::KeyPress, springKey);
        // Contexts are applied on the main queue, so without this pause the release could come
        // before the key's context took effect.
        Settle();
        key(QEvent::KeyRelease, springKey);
        Settle();
        EXPECT_TRUE(command(kWindow)->isChecked());
        EXPECT_EQ(leftTool(), windowTool);
        EXPECT_TRUE(leftTool()->isActive());
    }
    // The active flag alone does not prove that the tool works, so a drag from an empty selection
    // has to pick faces.
    manager()->clearSelection();
    selectMiddle();
    EXPECT_GT(selectedFaceCount(), 0u);
    // Three taps have passed by now; a tool pushed again on each return would make this count
    // higher than one.
    EXPECT_EQ(popAllLeftTools(), 1);
}

// Brush, lasso, window in that order; from navigation the first comes first.
TEST_F(SelectionCommandsTest, TabCyclesThroughTheSelectionTools)
{
    // The cycle command's id is its own class name followed by that of the group it cycles
    // through.
    Kvl::UiBase::CommandBase* tab =
        command(Kvl::UiBase::CycleCheckableCommand::className() + SelectionCommandGroup::className());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->shortcut(), QKeySequence(Qt::Key_Tab));
    // Window is checked at the start and is last in the order, so the first trigger already wraps
    // round to the brush; the fourth wraps again.
    for (const QString& id : {kBrush, kLasso, kWindow, kBrush}) {
        tab->trigger();
        EXPECT_TRUE(command(id)->isChecked()) << id.toStdString();
    }
    command(OrbitCommand::className())->setChecked(true);
    // The brush was checked before navigation took over. Coming back gives the brush again and not
    // the lasso, so the cycle starts anew instead of going on from where it stopped.
    tab->trigger();
    EXPECT_TRUE(command(kBrush)->isChecked());
    EXPECT_FALSE(command(OrbitCommand::className())->isChecked());
    EXPECT_TRUE(IsA<BrushSelection>(leftTool().get()));
    EXPECT_EQ(popAllLeftTools(), 1);
}

// Another tool above the command's own keeps the button; the command's tool
// stays below it.
TEST_F(SelectionCommandsTest, UncheckingUnderAnotherToolLeavesTheStackAlone)
{
    const auto windowTool = leftTool();
    auto other = std::make_shared<Orbit>(view);
    // Pushed past the commands, so the window command still counts as checked while its tool lies
    // second.
    controller->pushTool(EToolActivationButton_Left, other);
    selectionCommand(kWindow)->setChecked(false);
    EXPECT_EQ(leftTool(), other);
    (void)controller->popTool(EToolActivationButton_Left);
    // The command is unchecked by now, yet its tool was left in place under the other one.
    EXPECT_EQ(leftTool(), windowTool);
}

TEST_F(SelectionCommandsTest, ATriggerFlipsTheModeAndSettingTheButtonDoesNot)
{
    struct Case {
        QString id;
        // A pointer to the manager's getter lets one loop body check both modes.
        bool (Mavix::Graphics::QvmSelectionManager::*mode)() const;
    };
    for (const Case& c : {Case{kAdd, &Mavix::Graphics::QvmSelectionManager::isAdditiveMode},
                          Case{kRemove, &Mavix::Graphics::QvmSelectionManager::isSubtractiveMode}}) {
        SCOPED_TRACE(c.id.toStdString());
        Kvl::UiBase::CommandBase* mode = command(c.id);
        mode->setChecked(true);
        // The button is on while the mode is still off; setChecked changes only the look.
        EXPECT_FALSE((manager()->*c.mode)());
        // The button is already checked here, yet the trigger switches the mode on and leaves the
        // button checked. The manager's mode decides the new state, and the button follows it.
        mode->trigger();
        EXPECT_TRUE((manager()->*c.mode)());
        EXPECT_TRUE(mode->isChecked());
        mode->trigger();
        EXPECT_FALSE((manager()->*c.mode)());
        EXPECT_FALSE(mode->isChecked());
    }
}

TEST_F(SelectionCommandsTest, NavigationTakesOverAndTheGroupBringsTheLastSelectionBack)
{
    command(kLasso)->setChecked(true);
    command(OrbitCommand::className())->setChecked(true);
    EXPECT_FALSE(command(kLasso)->isChecked());
    EXPECT_TRUE(IsA<Orbit>(leftTool().get()));

    auto* group = qobject_cast<SelectionCommandGroup*>(command(SelectionCommandGroup::className()));
    ASSERT_NE(group, nullptr);
    // The group remembers the lasso once navigation has unchecked it, through a weak pointer that
    // has to be locked for the comparison.
    EXPECT_EQ(group->lastSelectionCommand().lock().get(), command(kLasso));
    // Executing with false is refused and must not use up the memory, since the next line still
    // brings the lasso back.
    EXPECT_FALSE(group->onExecuteAsync(false));
    EXPECT_TRUE(group->onExecuteAsync(true));
    EXPECT_TRUE(command(kLasso)->isChecked());
    EXPECT_FALSE(command(OrbitCommand::className())->isChecked());
    EXPECT_TRUE(IsA<PolygonSelection>(leftTool().get()));
    // The memory is cleared once the command is checked again, so it is filled only while
    // navigation has the button.
    EXPECT_TRUE(group->lastSelectionCommand().expired());
    EXPECT_FALSE(group->onExecuteAsync(true)); // a child is checked
    EXPECT_EQ(popAllLeftTools(), 1);
}

TEST_F(SelectionCommandsTest, InvertIsolateAndEndIsolation)
{
    command(QStringLiteral("Kvl::UiToolkit::InvertSelectionCommand"))->trigger();
    EXPECT_EQ(selectedFaceCount(), 0u) << "an empty selection is not inverted into the whole mesh";

    selectMiddle();
    // The count serves as the reference: inverting twice has to return to it.
    const size_t middle = selectedFaceCount();
    ASSERT_GT(middle, 0u);
    command(QStringLiteral("Kvl::UiToolkit::InvertSelectionCommand"))->trigger();
    const size_t outside = selectedFaceCount();
    EXPECT_GT(outside, 0u);
    command(QStringLiteral("Kvl::UiToolkit::InvertSelectionCommand"))->trigger();
    EXPECT_EQ(selectedFaceCount(), middle);

    command(QStringLiteral("Kvl::UiToolkit::IsolateSelectionCommand"))->trigger();
    EXPECT_TRUE(manager()->isIsolated());
    // Isolating uses up the selection, so the isolated faces do not stay selected.
    EXPECT_FALSE(manager()->hasSelection());
    command(QStringLiteral("Kvl::UiToolkit::EndIsolateCommand"))->trigger();
    EXPECT_FALSE(manager()->isIsolated());
    // Ending an isolation that is not running changes nothing.
    command(QStringLiteral("Kvl::UiToolkit::EndIsolateCommand"))->trigger();
    EXPECT_FALSE(manager()->isIsolated());
}

TEST_F(SelectionCommandsTest, HideIsolatesWhatIsNotSelected)
{
    selectMiddle();
    const size_t middle = selectedFaceCount();
    ASSERT_GT(middle, 0u);
    command(QStringLiteral("Kvl::UiToolkit::IsolateOutsideCommand"))->trigger();
    EXPECT_TRUE(manager()->isIsolated());
    EXPECT_FALSE(manager()->hasSelection());
    // The isolation set holds what stays visible, here the faces outside the dragged window.
    const auto shown = manager()->getIsolationSet();
    ASSERT_TRUE(shown);
    EXPECT_GT(shown->getFaceCount(), 0u);
}

// Hiding everything would leave nothing to see: the selection stays as the
// user made it, and no isolation starts.
TEST_F(SelectionCommandsTest, HideWithNothingOrEverythingSelectedChangesNothing)
{
    // First the case with nothing selected; the second half covers the case with everything
    // selected.
    command(QStringLiteral("Kvl::UiToolkit::IsolateOutsideCommand"))->trigger();
    EXPECT_FALSE(manager()->isIsolated());
    EXPECT_FALSE(manager()->hasSelection());

    // The middle, its complement, then the middle added again: every face.
    selectMiddle();
    command(QStringLiteral("Kvl::UiToolkit::InvertSelectionCommand"))->trigger();
    // Without the additive mode the next drag would replace the outside faces by the middle
    // instead of joining the two.
    command(kAdd)->trigger();
    selectMiddle();
    const size_t all = selectedFaceCount();
    ASSERT_GT(all, 0u);
    command(QStringLiteral("Kvl::UiToolkit::IsolateOutsideCommand"))->trigger();
    EXPECT_FALSE(manager()->isIsolated());
    // The refused command must leave the selection alone too, not only the isolation.
    EXPECT_EQ(selectedFaceCount(), all);
}

TEST_F(SelectionCommandsTest, TheBarsFollowTheSelectionIsolationAndCheckedCommand)
{
    // Only the lasso command's notices are logged. It is unchecked at first, so the isolation bars
    // depend on the selection and not on which tool is in use.
    const auto log = logGroupsOf(kLasso);
    selectMiddle();
    // The command hears the manager through the main queue, so each step is settled before the
    // next to keep the notices apart and in order.
    Settle();
    command(QStringLiteral("Kvl::UiToolkit::IsolateSelectionCommand"))->trigger();
    Settle();
    command(QStringLiteral("Kvl::UiToolkit::EndIsolateCommand"))->trigger();
    Settle();
    command(kLasso)->setChecked(true);
    command(OrbitCommand::className())->setChecked(true);
    Settle();
    // The drag begins the isolation bar. Isolating begins the end-isolation bar and then ends the
    // first, as the selection is gone. Ending isolation closes the second bar, and checking the
    // lasso and then orbit gives the last pair.
    const Log expected{"began:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION.toStdString(),
                       "began:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION.toStdString(),
                       "ended:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_ISOLATION.toStdString(),
                       "ended:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_ENDISOLATION.toStdString(),
                       "began:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION.toStdString(),
                       "ended:" + Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION.toStdString()};
    EXPECT_EQ(log->log, expected);
    ASSERT_NE(attachedGroup(Str::COMMAND_TOOLPANEL_GROUP_ATTACHED_SELECTION), nullptr);
}

TEST(SelectionCommandWithoutViewTest, BrushDoesNotStayCheckedWithNoToolBehindIt)
{
    // With no controller there is no view to build a tool for, so the command has to take its own
    // check back instead of showing a mode that does nothing.
    BrushSelectionCommand brush(nullptr);
    brush.setChecked(true);
    EXPECT_FALSE(brush.isChecked());
    EXPECT_FALSE(brush.getSelectionTool());
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
