#include "CommandTestSupport.h"
#include "StatePrinters.h"

#include <Mavix/Core/Kernel.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/view/BaseView.h>
#include <ui_base/view/CmdsViewController.h>

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>

namespace {

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Testing;

TEST(CommandBaseTest, NewCommandHasTheDocumentedDefaults)
{
    RecordingCommand command("a");

    EXPECT_TRUE(command.isEnabled());
    EXPECT_FALSE(command.isChecked());
    EXPECT_FALSE(command.isCheckable());
    EXPECT_EQ(command.baseGroupName(), QStringLiteral("_default"));
    EXPECT_EQ(command.commandGroup(), nullptr);
    EXPECT_FALSE(command.isAttached());
    EXPECT_TRUE(command.attachedCommandGroupNames().isEmpty());
    EXPECT_EQ(command.executionQoS(), Mavix::Core::eQoSMain);
    EXPECT_FALSE(command.isExecutionNotificationEnabled());
    EXPECT_TRUE(command.getExecutionNotificationMessage(CommandBase::ExecutionBegin).isEmpty());
    EXPECT_TRUE(command.getExecutionNotificationMessage(CommandBase::ExecutionEnd).isEmpty());
    EXPECT_EQ(command.toolButton(), nullptr);
    EXPECT_TRUE(command.commandTags().isEmpty());
    EXPECT_FALSE(command.hasTag(QStringLiteral("a")));
    EXPECT_EQ(command.commandState(), CommandState(State::On, State::Off));
    EXPECT_EQ(command.defaultCommandState(), CommandState(State::On, State::Off));
}

struct StateCase {
    const char* name;
    bool checkable;
    bool initiallyChecked;
    CommandState applied;
    CommandState expected;
    std::vector<bool> executions;
};

class SetCommandStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(SetCommandStateTest, ChangesOnlyWhatDiffersAndExecutesOnACheckedChange)
{
    const StateCase& c = GetParam();
    RecordingCommand command("a");
    command.setCheckable(c.checkable);
    command.setChecked(c.initiallyChecked);
    command.executions.clear();

    command.setCommandState(c.applied);

    EXPECT_EQ(command.commandState(), c.expected);
    EXPECT_EQ(command.executions, c.executions);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetCommandStateTest,
    ::testing::Values(
        StateCase{"DisableLeavesChecked", false, false, {State::Off, State::Unchanged}, {State::Off, State::Off}, {}},
        StateCase{"CheckedIgnoredWhenNotCheckable", false, false, {State::On, State::On}, {State::On, State::Off}, {}},
        StateCase{"CheckingExecutesOnce", true, false, {State::Unchanged, State::On}, {State::On, State::On}, {true}},
        StateCase{"SameCheckedExecutesNothing", true, true, {State::Unchanged, State::On}, {State::On, State::On}, {}},
        StateCase{"UncheckingExecutesWithFalse", true, true, {State::On, State::Off}, {State::On, State::Off}, {false}},
        StateCase{"DisablingCheckedKeepsIt", true, true, {State::Off, State::Unchanged}, {State::Off, State::On}, {}}),
    [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(CommandBaseTest, TagsMatchIgnoringCase)
{
    RecordingCommand command("a");
    command.tags = QStringList{QStringLiteral("Mesh"), QStringLiteral("edit")};

    EXPECT_TRUE(command.hasTag(QStringLiteral("mesh")));
    EXPECT_TRUE(command.hasTag(QStringLiteral("EDIT")));
    EXPECT_FALSE(command.hasTag(QStringLiteral("document")));
}

TEST(CommandBaseTest, AttachedGroupNamesHaveNoDuplicates)
{
    RecordingCommand command("a");
    command.addAttachedCommandGroupName(QStringLiteral("g"));
    command.addAttachedCommandGroupName(QStringLiteral("g"));
    command.removeAttachedCommandGroupName(QStringLiteral("absent"));

    EXPECT_EQ(command.attachedCommandGroupNames(), QStringList{QStringLiteral("g")});

    // The reference form hands out the list itself.
    command.attachedCommandGroupName().append(QStringLiteral("h"));
    command.removeAttachedCommandGroupName(QStringLiteral("g"));
    EXPECT_EQ(command.attachedCommandGroupNames(), QStringList{QStringLiteral("h")});
}

TEST(CommandBaseTest, SettingTheEndTextLeavesAnEmptyBeginText)
{
    RecordingCommand command("a");
    command.setExecutionNotificationMessage(CommandBase::ExecutionEnd, QStringLiteral("Done"));

    EXPECT_EQ(command.getExecutionNotificationMessage(CommandBase::ExecutionBegin), QString());
    EXPECT_EQ(command.getExecutionNotificationMessage(CommandBase::ExecutionEnd), QStringLiteral("Done"));
}

TEST(CommandBaseTest, SetParentThroughTheCommandInterfaceKeepsTheQtParent)
{
    QObject parent;
    RecordingCommand command("a");
    CommandBase& asCommand = command;

    asCommand.setParent(&parent);

    EXPECT_EQ(command.parent(), nullptr);
}

TEST(CommandBaseTest, IdLookupIsExactAndCaseSensitive)
{
    RecordingCommand command("Tool");

    EXPECT_TRUE(command.hasCommand(QStringLiteral("Tool")));
    EXPECT_EQ(command.getCommand(QStringLiteral("Tool")), &command);
    EXPECT_FALSE(command.hasCommand(QStringLiteral("tool")));
    EXPECT_EQ(command.getCommand(QStringLiteral("tool")), nullptr);
}

TEST(CommandBaseTest, TheIdMacroGivesTheQualifiedClassName)
{
    MacroNamedCommand command;

    EXPECT_EQ(MacroNamedCommand::className(), QStringLiteral("Kvl::UiBase::Testing::MacroNamedCommand"));
    EXPECT_EQ(command.commandId(), MacroNamedCommand::className());
}

TEST(CommandBaseTest, ACommandMadeWithAControllerJoinsItsView)
{
    auto* controller = new CmdsViewController();
    QPointer<BaseView> view = controller->getView();
    ASSERT_FALSE(view.isNull());
    {
        RecordingCommand withController("a", nullptr, controller);
        RecordingCommand without("b");

        EXPECT_EQ(withController.getView(), view.data());
        EXPECT_TRUE(view->actions().contains(&withController));
        EXPECT_EQ(without.getView(), nullptr);
        EXPECT_FALSE(view->actions().contains(&without));
    }
    delete view.data();
    EXPECT_TRUE(settle());
}

TEST(CommandBaseTest, ADestroyedToolButtonReadsAsNone)
{
    RecordingCommand command("a");
    auto* button = new ToolButton();
    command.setToolButton(button);
    EXPECT_EQ(command.toolButton(), button);

    delete button;

    EXPECT_EQ(command.toolButton(), nullptr);
}

TEST(CommandBaseTest, APlainObserverThatIsNoQObjectIsRefused)
{
    struct NotAQObject : CommandStateProtocol {
    } observer;
    RecordingCommand command("a");

    EXPECT_THROW(command.addObserver(&observer), std::invalid_argument);
}

// ---- execution on the calling thread ----

std::vector<std::wstring> waypointsSince(size_t before)
{
    std::vector<std::wstring> texts;
    const auto records = Mavix::Core::Kernel::Instance().ProfilerRecords();
    for (size_t i = before; i < records.size(); ++i)
        texts.push_back(records[i].text);
    return texts;
}

TEST(CommandExecutionTest, APlainCommandTriggeredAnnouncesThenExecutesOnceWithFalse)
{
    CallLog log;
    RecordingCommand command("a", &log);
    QObject::connect(&command, &CommandBase::toBeTriggered,
                     [&log](bool checked) { log.push_back(checked ? "toBeTriggered(true)" : "toBeTriggered(false)"); });

    command.trigger();

    EXPECT_EQ(log, (CallLog{"toBeTriggered(false)", "a(false)"}));
}

TEST(CommandExecutionTest, ACheckableCommandClickedExecutesOnceThroughItsToggle)
{
    CallLog log;
    RecordingCommand command("a", &log);
    command.setCheckable(true);
    QObject::connect(&command, &CommandBase::toBeToggled,
                     [&log](bool checked) { log.push_back(checked ? "toBeToggled(true)" : "toBeToggled(false)"); });
    QObject::connect(&command, &CommandBase::toBeTriggered, [&log](bool) { log.push_back("toBeTriggered"); });

    command.trigger();

    EXPECT_EQ(log, (CallLog{"toBeToggled(true)", "a(true)"}));
}

TEST(CommandExecutionTest, InlineExecutionTracesAnnouncesAndReturnsTheWorkResult)
{
    CallLog log;
    RecordingCommand command("a", &log);
    command.result = false;
    auto syncObserver = std::make_shared<CommandObserver>(log);
    CallLog queuedLog;
    auto queuedObserver = std::make_shared<CommandObserver>(queuedLog);
    command.addObserver(syncObserver, false);
    command.addObserver(queuedObserver, true);
    const size_t before = Mavix::Core::Kernel::Instance().ProfilerRecords().size();

    EXPECT_FALSE(command.onExecute(true));

    EXPECT_EQ(log, (CallLog{"beganExecuting:a(true)", "a(true)", "endedExecuting:a(true)"}));
    const std::vector<std::wstring> waypoints = waypointsSince(before);
    EXPECT_EQ(waypoints, (std::vector<std::wstring>{L"CMD BEGIN Kvl::UiBase::Testing::RecordingCommand(true)",
                                                    L"CMD END   Kvl::UiBase::Testing::RecordingCommand(true)"}));
    // Queued observers hear of both only after the work, still in order.
    EXPECT_TRUE(queuedLog.empty());
    EXPECT_TRUE(settle());
    EXPECT_EQ(queuedLog, (CallLog{"beganExecuting:a(true)", "endedExecuting:a(true)"}));
}

TEST(CommandExecutionTest, InlineWorkThatThrowsFailsButStillEnds)
{
    CallLog log;
    RecordingCommand command("a", &log);
    command.throwInWork = true;
    auto observer = std::make_shared<CommandObserver>(log);
    command.addObserver(observer, false);

    EXPECT_FALSE(command.onExecute(false));

    EXPECT_EQ(log, (CallLog{"beganExecuting:a(false)", "a(false)", "endedExecuting:a(false)"}));
}

} // namespace
