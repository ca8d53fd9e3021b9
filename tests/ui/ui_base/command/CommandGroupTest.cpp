/*
 * Exercises CommandGroup from the outside: a test builds a small tree of groups and recording
 * commands, changes one member of it, and checks what the change does to the others. Commands are
 * handed over by plain pointer, and an accepted one belongs to its group from then on, while a
 * refused one still has to be deleted by the test. Executions and notifications end up as text in
 * a shared CallLog, so the order of side effects can be compared as a list. Where a result may be
 * queued on the main thread, the test calls settle() before looking at it.
 */
#include "CommandTestSupport.h"
#include "StatePrinters.h"

#include <Mavix/Core/Delegator.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/DynamicCommandGroupStateProtocol.h>

#include <gtest/gtest.h>

#include <QActionGroup>
#include <QPointer>

#include <memory>

namespace {

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Testing;

// Builds the full id under which a group is found among commands: groupId("sub") gives
// "Kvl::UiBase::CommandGroupsub". getCommand and hasCommand need this form, while getCommandGroup
// takes the bare object name.
QString groupId(const char* name)
{
    return CommandGroup::className() + QString::fromLatin1(name);
}

// A command made by the test and handed to a group by plain pointer.
RecordingCommand* newCommand(const char* id, CallLog* log = nullptr, bool checkable = false)
{
    // With a null log the command still records each run in its own executions vector, so tests
    // that don't compare order can leave the log out.
    auto* command = new RecordingCommand(QString::fromLatin1(id), log);
    command->setCheckable(checkable);
    return command;
}

// The third constructor argument is the object name that ends the id, and the second is the tool
// tip. The name is appended without a separator, so "tools" yields "...CommandGrouptools", and an
// unnamed group has the bare class name as its id.
TEST(CommandGroupTest, TheIdIsTheClassNameFollowedByTheObjectName)
{
    const CommandGroup unnamed;
    const CommandGroup tools(QString(), QStringLiteral("Tools"), QStringLiteral("tools"));

    EXPECT_EQ(CommandGroup::className(), QStringLiteral("Kvl::UiBase::CommandGroup"));
    EXPECT_EQ(unnamed.commandId(), QStringLiteral("Kvl::UiBase::CommandGroup"));
    EXPECT_EQ(tools.commandId(), QStringLiteral("Kvl::UiBase::CommandGrouptools"));
    EXPECT_EQ(tools.toolTip(), QStringLiteral("Tools"));
    // These are the defaults of a new group. Other tests rely on the checkable one when they call
    // setChecked on a group they have not configured.
    EXPECT_TRUE(tools.isCheckable());
    EXPECT_TRUE(tools.isGrid());
    EXPECT_EQ(tools.gridSize(), 2);
    EXPECT_FALSE(tools.isVirtualGroup());
}

TEST(CommandGroupTest, ADuplicateIdIsRefusedAndTheFirstRankKept)
{
    CommandGroup group;
    RecordingCommand* first = newCommand("a");
    bool destroyed = false;
    auto* second = newCommand("a");
    // The destructor of the command writes through this pointer, which is how the test sees
    // whether the group deleted a command it refused.
    second->destroyed = &destroyed;

    EXPECT_EQ(group.addCommand(first, 5), first);
    // The id "a" is already present, so the call returns null and the new rank 9 is dropped along
    // with the command. The rank below is therefore still 5.
    EXPECT_EQ(group.addCommand(second, 9), nullptr);

    EXPECT_EQ(group.getCommandRank(QStringLiteral("a")), 5);
    EXPECT_EQ(group.commandBag().size(), 1u);
    EXPECT_EQ(first->commandGroup(), &group);
    // A refused command stays with the caller.
    EXPECT_FALSE(destroyed);
    // The group did not take ownership, so without this delete the refused command would leak.
    delete second;
}

TEST(CommandGroupTest, RemovingAChildDropsItsRankAndReleasesIt)
{
    CommandGroup group;
    bool destroyed = false;
    RecordingCommand* child = newCommand("a");
    child->destroyed = &destroyed;
    group.addCommand(child, 5);

    // The child is deleted before this call returns: the flag is checked below without running any
    // queue. The pointer must not be used after this line.
    group.removeCommand(QStringLiteral("a"));

    // Rank 0 is also the answer for an id that was never added, so it can't be told apart from a
    // real rank of 0.
    EXPECT_EQ(group.getCommandRank(QStringLiteral("a")), 0);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(group.commandBag().empty());
}

// Removal searches the sub-groups too, and a sub-group that loses its last child goes with it.
// Here "a" sits one level down, so removing it takes "sub" out of the outer group and leaves "b"
// alone.
TEST(CommandGroupTest, RemovingTheOnlyChildOfASubGroupRemovesTheSubGroup)
{
    CommandGroup group;
    auto* sub = new CommandGroup(QString(), QString(), QStringLiteral("sub"));
    sub->addCommand(newCommand("a"), 0);
    group.addCommand(newCommand("b"), 0);
    group.addCommand(sub, 1);

    group.removeCommand(QStringLiteral("a"));

    EXPECT_EQ(group.commandBag().size(), 1u);
    EXPECT_FALSE(group.hasCommand(groupId("sub")));
    EXPECT_TRUE(group.hasCommand(QStringLiteral("b")));
}

// Covers the two ways of looking things up. By command id the search includes the group itself and
// goes down into sub-groups; by object name it looks for groups beneath this one, so asking "top"
// for "top" gives null.
TEST(CommandGroupTest, LookupsReachEveryDepthButNeverInsert)
{
    CommandGroup group(QString(), QString(), QStringLiteral("top"));
    auto* sub = new CommandGroup(QString(), QString(), QStringLiteral("sub"));
    RecordingCommand* deep = newCommand("deep");
    sub->addCommand(deep, 0);
    group.addCommand(sub, 0);

    EXPECT_TRUE(group.hasCommand(groupId("top")));
    EXPECT_EQ(group.getCommand(groupId("top")), &group);
    EXPECT_EQ(group.getCommand(QStringLiteral("deep")), deep);
    EXPECT_EQ(group.getCommandGroup(QStringLiteral("sub")), sub);
    EXPECT_EQ(group.getCommandGroup(QStringLiteral("top")), nullptr);
    EXPECT_EQ(group.getCommand(QStringLiteral("absent")), nullptr);
    // An unknown id yields 0 and not an error, so callers can't use the rank to test for presence.
    EXPECT_EQ(group.getCommandRank(QStringLiteral("absent")), 0);
    // A rank can be set for an id that has no child yet, and it is kept.
    group.setCommandRank(QStringLiteral("later"), 3);
    EXPECT_EQ(group.getCommandRank(QStringLiteral("later")), 3);
}

// A child that is not checkable acts as a plain action within the group, so running it clears the
// checked state of the group. Its execution receives false, as it has no checked state to pass on.
TEST(CommandGroupTest, TriggeringAPlainChildUnchecksACheckableGroup)
{
    CommandGroup group;
    RecordingCommand* child = newCommand("a");
    group.addCommand(child, 0);
    group.setChecked(true);

    child->trigger();

    EXPECT_FALSE(group.isChecked());
    EXPECT_EQ(child->executions, std::vector<bool>{false});
}

TEST(CommandGroupTest, CheckingAChildOfAnExclusiveGroupUnchecksTheCheckedOneFirst)
{
    CallLog log;
    CommandGroup group;
    RecordingCommand* a = newCommand("a", &log, true);
    RecordingCommand* b = newCommand("b", &log, true);
    group.addCommand(a, 0);
    group.addCommand(b, 1);
    // Brings the group into the state with "a" checked. The log is then cleared so that it holds
    // only what the second trigger causes.
    a->trigger();
    log.clear();

    b->trigger();

    // The old child is switched off before the new one is switched on, so the two are not active
    // together. The uncheck is a real execution with false, not just a change of the flag, and the
    // group stays checked throughout the handover as far as its final state shows.
    EXPECT_EQ(log, (CallLog{"a(false)", "b(true)"}));
    EXPECT_FALSE(a->isChecked());
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(group.isChecked());
}

TEST(CommandGroupTest, GroupsListeningToEachOtherAreExclusive)
{
    CallLog log;
    CommandGroup first(QString(), QString(), QStringLiteral("first"));
    CommandGroup second(QString(), QString(), QStringLiteral("second"));
    RecordingCommand* a = newCommand("a", &log, true);
    RecordingCommand* b = newCommand("b", &log, true);
    first.addCommand(a, 0);
    second.addCommand(b, 0);
    // Exclusion between two groups takes one call in each direction; a single call would cover
    // only one of them. SLOT turns the signature into a string that the compiler does not check,
    // so a rename of uncheckChildren(bool) has to be repeated here by hand.
    first.listenToTrigger(&second, SLOT(uncheckChildren(bool)));
    second.listenToTrigger(&first, SLOT(uncheckChildren(bool)));
    // Starts with the second group active, so that the trigger below has something to switch off.
    b->trigger();
    log.clear();

    a->trigger();

    // The other group's child is unchecked before the new child executes.
    EXPECT_EQ(log, (CallLog{"b(false)", "a(true)"}));
    EXPECT_FALSE(second.isChecked());
    EXPECT_TRUE(first.isChecked());
}

// One row of the table: the state applied to the group, then the enabled flags expected of the
// group and of both its children.
struct GroupStateCase {
    const char* name;
    // The first part of the pair is the enabled state and the second the checked state. Unchanged
    // in a part means that this part is left as it is.
    CommandState applied;
    bool groupEnabled;
    bool childrenEnabled;
};

class GroupSetCommandStateTest : public ::testing::TestWithParam<GroupStateCase> {};

TEST_P(GroupSetCommandStateTest, ChildrenFollowOnlyAnEnabledPartThatIsSet)
{
    const GroupStateCase& c = GetParam();
    CommandGroup group;
    RecordingCommand* a = newCommand("a", nullptr, true);
    RecordingCommand* b = newCommand("b");
    group.addCommand(a, 0);
    group.addCommand(b, 1);
    // Checked beforehand so that the last expectation can show that an Unchanged checked part does
    // not clear a child.
    a->setChecked(true);

    group.setCommandState(c.applied);

    EXPECT_EQ(group.isEnabled(), c.groupEnabled);
    EXPECT_EQ(a->isEnabled(), c.childrenEnabled);
    EXPECT_EQ(b->isEnabled(), c.childrenEnabled);
    EXPECT_TRUE(a->isChecked());
}

// The children start enabled, so On and Unchanged give the same result and Off is the row that
// shows the state being passed down. The names become part of the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupSetCommandStateTest,
    ::testing::Values(GroupStateCase{"Off", {State::Off, State::Unchanged}, false, false},
                      GroupStateCase{"On", {State::On, State::Unchanged}, true, true},
                      GroupStateCase{"Unchanged", {State::Unchanged, State::Unchanged}, true, true}),
    [](const ::testing::TestParamInfo<GroupStateCase>& info) { return std::string(info.param.name); });

// The context has one entry for the group and one for each direct child. The sub-group appears as
// a single entry, so its children "x" and "y" are absent.
TEST(CommandGroupTest, TheContextHoldsTheGroupAndItsDirectChildren)
{
    CommandGroup group(QString(), QString(), QStringLiteral("g"));
    auto* sub = new CommandGroup(QString(), QString(), QStringLiteral("sub"));
    sub->addCommand(newCommand("x"), 0);
    sub->addCommand(newCommand("y"), 1);
    RecordingCommand* plain = newCommand("plain");
    group.addCommand(plain, 0);
    group.addCommand(sub, 1);
    plain->setEnabled(false);

    const CommandContext context = group.commandContext();

    // The keys come in sorted order, not by rank: "plain" has rank 0 but stands last, because the
    // capital K of the group ids sorts before p.
    EXPECT_EQ(context.get().keys(), (QList<QString>{groupId("g"), groupId("sub"), QStringLiteral("plain")}));
    // The first Off comes from the setEnabled(false) above and the second from the command not
    // being checked.
    EXPECT_EQ(context[QStringLiteral("plain")], CommandState(State::Off, State::Off));
}

// An observer added to a group is handed on to the children present at that moment. A child added
// later does not get it, which is why "late" runs below without leaving an entry.
TEST(CommandGroupTest, ObserversGoToCurrentChildrenAndAlwaysSynchronously)
{
    CallLog log;
    CommandGroup group;
    RecordingCommand* early = newCommand("early");
    group.addCommand(early, 0);
    auto observer = std::make_shared<CommandObserver>(log);
    group.addObserver(observer, true);
    RecordingCommand* late = newCommand("late");
    group.addCommand(late, 1);

    early->onExecute(false);
    late->onExecute(false);

    // Heard at once, without the main queue running: registered as synchronous.
    EXPECT_EQ(log, (CallLog{"beganExecuting:early(false)", "endedExecuting:early(false)"}));

    group.removeObserver(observer);
    early->onExecute(true);
    // Runs anything still queued before the size is compared, so a notification sent late after
    // the removal would be caught too. The size stays at the 2 entries from the first execution.
    EXPECT_TRUE(settle());
    EXPECT_EQ(log.size(), 2u);
}

// The enabled state of the group follows its children: with "a" off and "b" on it stays enabled,
// and it goes off once both are off. The button stored in the group follows along.
TEST(CommandGroupTest, TheGroupIsEnabledWhileAnyChildIs)
{
    CommandGroup group;
    ToolButton button;
    group.setToolButton(&button);
    RecordingCommand* a = newCommand("a");
    RecordingCommand* b = newCommand("b");
    group.addCommand(a, 0);
    group.addCommand(b, 1);

    a->setEnabled(false);
    EXPECT_TRUE(group.isEnabled());

    b->setEnabled(false);
    EXPECT_FALSE(group.isEnabled());
    EXPECT_FALSE(button.isEnabled());
    // The button is declared after the group and so is destroyed first. Detaching it here means
    // the group does not outlive a button it still refers to.
    group.setToolButton(nullptr);
}

// Handing a button to a group changes the button: it becomes checkable, hides its menu while
// unchecked, and from then on mirrors the checked state of the group.
TEST(CommandGroupTest, StoringTheButtonPreparesIt)
{
    CommandGroup group;
    ToolButton button;

    group.setToolButton(&button);

    EXPECT_EQ(group.toolButton(), &button);
    EXPECT_TRUE(button.HideMenuWhenUnchecked());
    EXPECT_TRUE(button.isCheckable());
    group.setChecked(true);
    EXPECT_TRUE(button.isChecked());
    group.setToolButton(nullptr);
}

// The group passes an attached name down to the leaves, through sub-groups as well, and keeps none
// itself. Its own list is therefore empty even right after adding, and must not be used to tell
// what was attached.
TEST(CommandGroupTest, AttachedNamesArePassedToTheChildren)
{
    CommandGroup group;
    auto* sub = new CommandGroup(QString(), QString(), QStringLiteral("sub"));
    RecordingCommand* deep = newCommand("deep");
    RecordingCommand* plain = newCommand("plain");
    sub->addCommand(deep, 0);
    group.addCommand(sub, 0);
    group.addCommand(plain, 1);

    group.addAttachedCommandGroupName(QStringLiteral("panel"));

    EXPECT_EQ(deep->attachedCommandGroupNames(), QStringList{QStringLiteral("panel")});
    EXPECT_EQ(plain->attachedCommandGroupNames(), QStringList{QStringLiteral("panel")});
    EXPECT_TRUE(group.attachedCommandGroupNames().isEmpty());
    group.removeAttachedCommandGroupName(QStringLiteral("panel"));
    EXPECT_TRUE(deep->attachedCommandGroupNames().isEmpty());
}

TEST(CommandGroupTest, WrappingMakesAVirtualGroupOwningTheOneCommand)
{
    RecordingCommand* command = newCommand("a");

    // The caller owns the returned group, and the command now belongs to that group, so the test
    // must not delete the command itself.
    std::unique_ptr<CommandGroup> group(
        CommandGroup::WrapSingleCmdIntoVirtualCmdGroup(command, 4, QStringLiteral("w"), QStringLiteral("view")));

    EXPECT_TRUE(group->isVirtualGroup());
    EXPECT_EQ(group->commandId(), groupId("w"));
    EXPECT_EQ(group->commandBag().size(), 1u);
    EXPECT_EQ(group->commandBag().getCommand(QStringLiteral("a")), command);
    EXPECT_EQ(group->getCommandRank(QStringLiteral("a")), 4);
    EXPECT_EQ(group->baseGroupName(), QStringLiteral("view"));
    // The base group name is given to the wrapped command as well as to the wrapper.
    EXPECT_EQ(command->baseGroupName(), QStringLiteral("view"));
}

// Both groups hold a "y" but only the other one holds an "x". Absorbing makes "x" reachable with
// its rank 7, while for "y" the group keeps its own command and rank.
TEST(CommandGroupTest, AbsorbingTakesOverOnlyWhatTheGroupLacks)
{
    auto a = std::make_shared<CommandGroup>(QString(), QString(), QStringLiteral("g"));
    auto b = std::make_shared<CommandGroup>(QString(), QString(), QStringLiteral("g"));
    RecordingCommand* ownY = newCommand("y");
    a->addCommand(ownY, 0);
    RecordingCommand* x = newCommand("x");
    RecordingCommand* theirY = newCommand("y");
    b->addCommand(x, 7);
    b->addCommand(theirY, 2);

    a->absorbCommandGroup(b.get());

    EXPECT_EQ(a->commandBag().size(), 2u);
    EXPECT_EQ(a->getCommand(QStringLiteral("x")), x);
    EXPECT_EQ(a->getCommandRank(QStringLiteral("x")), 7);
    // An absorbed command still names its first group as its parent, and that group still lists
    // both of its children. Code that walks up from a command therefore arrives at "b", not at
    // "a".
    EXPECT_EQ(x->commandGroup(), b.get());
    EXPECT_EQ(a->getCommand(QStringLiteral("y")), ownY);
    EXPECT_EQ(theirY->commandGroup(), b.get());
    EXPECT_EQ(b->commandBag().size(), 2u);
}

TEST(CommandGroupTest, AnAbsorbedGroupLivesAsLongAsTheGroupThatAbsorbedIt)
{
    auto a = std::make_shared<CommandGroup>(QString(), QString(), QStringLiteral("g"));
    // Handed over as a plain pointer, as registration does with an app's group.
    auto* b = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    // Becomes null when the group is destroyed, which lets the test see the deletion without
    // touching a dangling pointer.
    QPointer<CommandGroup> watch(b);
    RecordingCommand* x = newCommand("x");
    b->addCommand(x, 1);

    a->absorbCommandGroup(b);
    // Absorbing the same group again must not add a hold on it that would keep it alive after the
    // reset below.
    a->absorbCommandGroup(b);

    ASSERT_FALSE(watch.isNull());
    EXPECT_EQ(x->commandGroup(), b);
    // No other owner is left in the test, so releasing "a" has to destroy "b" at once; the check
    // follows without running a queue.
    a.reset();
    EXPECT_TRUE(watch.isNull());
}

// Observers go to the children, and this group has none, so the log stays empty although the
// execution itself succeeds.
TEST(CommandGroupTest, ExecutingAGroupRunsItsWorkInline)
{
    CallLog log;
    CommandGroup group;
    auto observer = std::make_shared<CommandObserver>(log);
    group.addObserver(observer, false);

    EXPECT_TRUE(group.onExecute(true));
    EXPECT_TRUE(log.empty());
}

TEST(CommandGroupTest, CheckableChildrenAreExclusiveThroughTheActionGroup)
{
    CommandGroup group;
    // Must stop the test on null, as the lines below call through this pointer.
    ASSERT_NE(group.groupActionGroup(), nullptr);
    RecordingCommand* a = newCommand("a", nullptr, true);
    group.addCommand(a, 0);

    EXPECT_TRUE(group.groupActionGroup()->isExclusive());
    // A checkable child is put into the Qt action group when it is added and taken out when it is
    // removed, so the action group holds no pointer to a removed child.
    EXPECT_TRUE(group.groupActionGroup()->actions().contains(a));
    group.removeCommand(QStringLiteral("a"));
    EXPECT_TRUE(group.groupActionGroup()->actions().isEmpty());
}

TEST(DynamicCommandGroupStateTest, ADelegatorTellsItsDelegateWhenTheGroupBeginsAndEnds)
{
    struct Recorder : DynamicCommandGroupStateProtocol {
        void commandGroupBegan(CommandGroup* group) override
        {
            calls.push_back("began:" + group->objectName().toStdString());
        }
        void commandGroupEnded(CommandGroup* group) override
        {
            calls.push_back("ended:" + group->objectName().toStdString());
        }
        CallLog calls;
    };
    // Gives the test two plain methods that forward to whichever delegate has been set, passing
    // the protocol method as a member pointer.
    struct Owner : Mavix::Core::Delegator<DynamicCommandGroupStateProtocol> {
        void begin(CommandGroup* group) { delegate(&DynamicCommandGroupStateProtocol::commandGroupBegan, group); }
        void end(CommandGroup* group) { delegate(&DynamicCommandGroupStateProtocol::commandGroupEnded, group); }
    };
    CommandGroup group(QString(), QString(), QStringLiteral("dynamic"));
    auto recorder = std::make_shared<Recorder>();
    Owner owner;
    owner.setDelegate(recorder, false);

    owner.begin(&group);
    owner.end(&group);
    // The calls are read only after the main queue has run, so the check holds whether they were
    // made at once or queued. Their order must be kept in both cases.
    EXPECT_TRUE(settle());

    EXPECT_EQ(recorder->calls, (CallLog{"began:dynamic", "ended:dynamic"}));
}

} // namespace
