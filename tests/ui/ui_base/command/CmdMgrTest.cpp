/*
 * Checks how CmdMgr registers, merges, finds and removes commands, how it reads, applies and
 * stacks contexts, and how it behaves when worker threads look commands up. The fixture owns the
 * manager through a shared_ptr and lets an observer write its announcements to a log, so tests can
 * compare their order and number. Context changes only take effect once the main queue has run, so
 * a test calls settle() between asking for a change and reading its result. Commands made with new
 * are handed over to the manager or to a group, while those it must refuse live on the stack.
 */
#include "CommandTestSupport.h"
#include "StatePrinters.h"

#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QThread>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Kvl::UiBase;
using namespace Kvl::UiBase::Testing;

// Writes the manager's announcements as "added:<id>" and "removed:<id>".
class ManagerObserver : public CmdMgrProtocol {
public:
    // Keeps a reference, so the log must outlive the observer.
    explicit ManagerObserver(CallLog& log) : log(log) {}
    void commandAdded(CmdMgr* /*manager*/, CommandBase* command) override
    {
        log.push_back("added:" + command->commandId().toStdString());
    }
    void commandRemoved(CmdMgr* /*manager*/, QString id) override { log.push_back("removed:" + id.toStdString()); }

    CallLog& log;
};

// Groups are registered under their class name followed by their own name, so a lookup or a
// context entry for group "g" needs groupId("g"), not "g".
QString groupId(const char* name)
{
    return CommandGroup::className() + QString::fromLatin1(name);
}

// The result has no owner until it is added to a group or the manager, and the tests never delete
// it themselves.
RecordingCommand* newCommand(const char* id, bool checkable = false)
{
    auto* command = new RecordingCommand(QString::fromLatin1(id));
    command->setCheckable(checkable);
    return command;
}

// Gives the outermost entries in bag order. Children of a group don't show up, so a command that
// moves into a group vanishes from this list.
QStringList topLevelIds(const CmdMgr& manager)
{
    QStringList ids;
    for (const CommandBagEntry& entry : manager.commandBag())
        ids.append(entry.first);
    return ids;
}

class CmdMgrTest : public ::testing::Test {
protected:
    void SetUp() override { manager->addObserver(observer, false); }
    // Runs while the log and the observer still exist, so the removals are logged after the test's
    // own assertions. Draining the queue keeps jobs of one test from running in the next.
    void TearDown() override
    {
        manager->removeAllCommands();
        EXPECT_TRUE(settle());
    }

    // Declared before the observer that refers to it, and therefore destroyed after it.
    CallLog log;
    // Shared ownership is a precondition of addCommand(): a manager without it throws
    // std::bad_weak_ptr.
    std::shared_ptr<CmdMgr> manager = std::make_shared<CmdMgr>();
    std::shared_ptr<ManagerObserver> observer = std::make_shared<ManagerObserver>(log);
};

// The two refusals differ: a null command quietly gives null, an empty id throws. Neither may
// leave an entry or an announcement behind.
TEST_F(CmdMgrTest, NullAndEmptyIdsAreRefusedBeforeAnythingChanges)
{
    EXPECT_EQ(manager->addCommand(nullptr), nullptr);

    // Braces are needed, as parentheses around QString() would declare a function. The object may
    // live on the stack because the refusal has to come before the manager takes ownership.
    RecordingCommand unnamed{QString()};
    try {
        manager->addCommand(&unnamed);
        FAIL() << "an empty id must be refused";
    } catch (const std::runtime_error& error) {
        // Compares the text as well as the type, which EXPECT_THROW alone would not do.
        EXPECT_STREQ(error.what(), "A command id must be defined (with the COMMAND_ID macro)!");
    }

    EXPECT_TRUE(std::as_const(*manager).commandBag().empty());
    EXPECT_TRUE(log.empty());
}

// A manager on the stack has no shared owner, so asking it for a shared pointer to itself throws.
// That has to happen before the command is stored, or the bag would keep an entry for an object
// that the stack destroys.
TEST(CmdMgrOwnershipTest, AnUnownedManagerRefusesBeforeRegistering)
{
    CmdMgr manager;
    RecordingCommand command(QStringLiteral("a"));

    EXPECT_THROW(manager.addCommand(&command), std::bad_weak_ptr);
    EXPECT_TRUE(std::as_const(manager).commandBag().empty());
}

// Duplicates are recognised by object: the second call gives null and announces nothing, and the
// first registration stays.
TEST_F(CmdMgrTest, TheSameCommandTwiceIsRegisteredOnce)
{
    RecordingCommand* command = newCommand("a");

    EXPECT_EQ(manager->addCommand(command), command);
    EXPECT_EQ(manager->addCommand(command), nullptr);

    EXPECT_EQ(log, CallLog{"added:a"});
    EXPECT_EQ(manager->findCommand(QStringLiteral("a")), command);
}

// Equal ids don't make plain commands duplicates. Both are kept, and a lookup by id gives the one
// registered first.
TEST_F(CmdMgrTest, TwoCommandsWithOneIdAreBothRegisteredAndTheFirstFound)
{
    RecordingCommand* first = newCommand("a");
    RecordingCommand* second = newCommand("a");

    manager->addCommand(first);
    manager->addCommand(second);

    EXPECT_EQ(std::as_const(*manager).commandBag().size(), 2u);
    EXPECT_EQ(manager->findCommand(QStringLiteral("a")), first);
}

// Groups, unlike plain commands, are matched by id. The newcomer's children move into the group
// already registered, and the newcomer itself never enters the bag.
TEST_F(CmdMgrTest, AGroupOfARegisteredIdIsAbsorbedByTheRegisteredGroup)
{
    auto* registered = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    registered->addCommand(newCommand("a"), 0);
    manager->addCommand(registered);
    // The manager keeps no reference to an absorbed group.
    auto newcomer = std::make_shared<CommandGroup>(QString(), QString(), QStringLiteral("g"));
    RecordingCommand* b = newCommand("b");
    newcomer->addCommand(b, 0);

    // The result is the surviving group, not the argument, so a caller has to go on with the
    // returned pointer.
    EXPECT_EQ(manager->addCommand(newcomer.get()), registered);

    // The merge is announced as a second addition of the group; the child "b" gets no announcement
    // of its own.
    EXPECT_EQ(log, (CallLog{"added:" + groupId("g").toStdString(), "added:" + groupId("g").toStdString()}));
    EXPECT_EQ(topLevelIds(*manager), QStringList{groupId("g")});
    EXPECT_EQ(manager->findCommand(QStringLiteral("b")), b);
    // Registering the registered group again changes and announces nothing.
    log.clear();
    // A plain command gives null when it is added again, whereas a group gives itself back.
    EXPECT_EQ(manager->addCommand(registered), registered);
    EXPECT_TRUE(log.empty());
}

// Each of three commands broadcasts one start, so the count must be 3. It would be 2 if the
// manager did not observe the child brought in by the merge, and 4 if it observed one of them
// twice.
TEST(CmdMgrMergeTest, ChildrenOfAnAbsorbedGroupAreObservedOnce)
{
    struct CountingMgr : CmdMgr {
        void commandBegan(CommandBase* command) override
        {
            ++began;
            // Passes the call on so that the manager still tracks the running command, which is
            // checked below.
            CmdMgr::commandBegan(command);
        }
        int began = 0;
    };
    auto manager = std::make_shared<CountingMgr>();
    auto* registered = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    RecordingCommand* own = newCommand("own");
    registered->addCommand(own, 0);
    manager->addCommand(registered);
    auto newcomer = std::make_shared<CommandGroup>(QString(), QString(), QStringLiteral("g"));
    RecordingCommand* brought = newCommand("brought");
    newcomer->addCommand(brought, 0);
    manager->addCommand(newcomer.get());

    // The casts give the list a single element type, without which it could not be deduced. The
    // group comes last and is therefore the running command expected afterwards.
    for (CommandBase* command :
         {static_cast<CommandBase*>(own), static_cast<CommandBase*>(brought), static_cast<CommandBase*>(registered)})
        command->broadcast(&CommandStateProtocol::commandBegan, command);

    EXPECT_EQ(manager->began, 3);
    EXPECT_EQ(manager->runningCommand().get(), registered);
    // This test doesn't use the fixture, so it has to do the same cleanup itself.
    manager->removeAllCommands();
    EXPECT_TRUE(settle());
}

// Takes the second and fourth of five commands, so that a removal that loses its place when
// entries shift would show: once c1 is gone, c3 moves from index 3 to 2. What remains is c0, c2,
// c4 in the old order, then the group.
TEST_F(CmdMgrTest, ANewGroupTakesItsCommandsOffTheTopLevelSilently)
{
    RecordingCommand* commands[5];
    const char* ids[5] = {"c0", "c1", "c2", "c3", "c4"};
    for (int i = 0; i < 5; ++i) {
        commands[i] = newCommand(ids[i]);
        manager->addCommand(commands[i]);
    }
    auto* group = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    // From here until the group is registered, c1 and c3 are both in the group and at the top
    // level.
    group->addCommand(commands[1], 0);
    group->addCommand(commands[3], 1);
    // Drops the five additions, so the log shows that the move announces the group and no
    // "removed:c1" or "removed:c3".
    log.clear();

    EXPECT_EQ(manager->addCommand(group), group);

    EXPECT_EQ(topLevelIds(*manager),
              (QStringList{QStringLiteral("c0"), QStringLiteral("c2"), QStringLiteral("c4"), groupId("g")}));
    EXPECT_EQ(log, CallLog{"added:" + groupId("g").toStdString()});
}

// Tags match regardless of case, and the search goes depth first in bag order: top, then outer's
// child inner with deep, then taggedChild. A search level by level would put taggedChild before
// deep.
TEST_F(CmdMgrTest, LookupsFindCommandsAtAnyDepthInOrder)
{
    auto* outer = new CommandGroup(QString(), QString(), QStringLiteral("outer"));
    auto* inner = new CommandGroup(QString(), QString(), QStringLiteral("inner"));
    RecordingCommand* deep = newCommand("deep");
    RecordingCommand* taggedChild = newCommand("taggedChild");
    RecordingCommand* top = newCommand("top");
    deep->tags = QStringList{QStringLiteral("Mesh")};
    taggedChild->tags = QStringList{QStringLiteral("mesh")};
    top->tags = QStringList{QStringLiteral("MESH")};
    inner->addCommand(deep, 0);
    outer->addCommand(inner, 0);
    outer->addCommand(taggedChild, 1);
    manager->addCommand(top);
    manager->addCommand(outer);

    EXPECT_EQ(manager->findCommand(QStringLiteral("deep")), deep);
    EXPECT_EQ(manager->findCommand(groupId("inner")), inner);
    EXPECT_EQ(manager->findCommand(QStringLiteral("absent")), nullptr);
    EXPECT_EQ(manager->findCommands(QStringLiteral("mesh")), (QVector<CommandBase*>{top, deep, taggedChild}));
}

TEST_F(CmdMgrTest, ATaggedGroupComesBeforeItsChildren)
{
    class TaggedGroup : public CommandGroup {
    public:
        TaggedGroup() : CommandGroup(QString(), QString(), QStringLiteral("tagged")) {}
        QStringList commandTags() const override { return {QStringLiteral("t")}; }
    };
    auto* group = new TaggedGroup();
    RecordingCommand* child = newCommand("child");
    child->tags = QStringList{QStringLiteral("t")};
    group->addCommand(child, 0);
    manager->addCommand(group);

    EXPECT_EQ(manager->findCommands(QStringLiteral("t")), (QVector<CommandBase*>{group, child}));
}

// A group left empty by a removal goes as well, and its announcement follows that of the child.
TEST_F(CmdMgrTest, RemovingTheOnlyChildOfAGroupRemovesTheGroupToo)
{
    auto* group = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    group->addCommand(newCommand("only"), 0);
    manager->addCommand(group);
    log.clear();

    EXPECT_TRUE(manager->removeCommand(QStringLiteral("only")));

    EXPECT_EQ(log, (CallLog{"removed:only", "removed:" + groupId("g").toStdString()}));
    EXPECT_TRUE(std::as_const(*manager).commandBag().empty());
}

// Tries an unregistered object, an unknown id and a null pointer. All three give false and leave
// the bag and the log as they were.
TEST_F(CmdMgrTest, RemovingWhatIsNotRegisteredFailsSilently)
{
    RecordingCommand stranger(QStringLiteral("stranger"));
    manager->addCommand(newCommand("a"));
    log.clear();

    EXPECT_FALSE(manager->removeCommand(&stranger));
    EXPECT_FALSE(manager->removeCommand(QStringLiteral("absent")));
    EXPECT_FALSE(manager->removeCommand(static_cast<CommandBase*>(nullptr)));

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(std::as_const(*manager).commandBag().size(), 1u);
}

// Fixes the order within a removal: observers are told first and the entry is dropped afterwards,
// so a callback can still look the command up by the id it receives.
TEST_F(CmdMgrTest, TheRemovedCommandCanStillBeFoundWhenItsRemovalIsAnnounced)
{
    struct FindingObserver : CmdMgrProtocol {
        // Calls back into the manager during its own announcement, so removal must allow lookups
        // at that point.
        void commandRemoved(CmdMgr* manager, QString id) override { found = manager->findCommand(id) != nullptr; }
        bool found = false;
    };
    auto finder = std::make_shared<FindingObserver>();
    manager->addObserver(finder, false);
    manager->addCommand(newCommand("a"));

    manager->removeCommand(QStringLiteral("a"));

    EXPECT_TRUE(finder->found);
    EXPECT_EQ(manager->findCommand(QStringLiteral("a")), nullptr);
}

// ---- contexts ----

TEST_F(CmdMgrTest, ReadingContextsDescribesTheCommands)
{
    auto* group = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    RecordingCommand* checkedChild = newCommand("checkedChild", true);
    RecordingCommand* other = newCommand("other");
    group->addCommand(checkedChild, 0);
    manager->addCommand(group);
    manager->addCommand(other);
    checkedChild->setChecked(true);
    // Set after the child was checked, so the group is off whatever that did to it.
    group->setChecked(false);
    other->setEnabled(false);

    // In a CommandState the first part is enabled and the second is checked: the disabled,
    // unchecked "other" reads as Off, Off. Children of groups get entries of their own.
    const CommandContext current = manager->currentContext();
    EXPECT_EQ(current[groupId("g")], CommandState(State::On, State::Off));
    EXPECT_EQ(current[QStringLiteral("checkedChild")], CommandState(State::On, State::On));
    EXPECT_EQ(current[QStringLiteral("other")], CommandState(State::Off, State::Off));

    // Holds checked commands only and leaves the enabled part Unchanged, so applying it later
    // would not enable or disable them.
    const CommandContext active = manager->currentActiveContext();
    EXPECT_EQ(active.get().keys(), QList<QString>{QStringLiteral("checkedChild")});
    EXPECT_EQ(active[QStringLiteral("checkedChild")], CommandState(State::Unchanged, State::On));

    // Only the ids of this context select what is read, not its states. An id without a registered
    // command is left out of the result.
    CommandContext wanted;
    wanted[QStringLiteral("other")] = CommandState();
    wanted[QStringLiteral("absent")] = CommandState();
    const CommandContext byIds = manager->currentContext(wanted);
    EXPECT_EQ(byIds.get().keys(), QList<QString>{QStringLiteral("other")});

    // The inactive context touches only the checked part and the disabled one only the enabled
    // part. The default sets both to On, Off, even for checkedChild, which is checked at this
    // moment.
    EXPECT_EQ(manager->inactiveContext()[QStringLiteral("other")], CommandState(State::Unchanged, State::Off));
    EXPECT_EQ(manager->disabledContext()[groupId("g")], CommandState(State::Off, State::Unchanged));
    EXPECT_EQ(manager->defaultContext()[QStringLiteral("checkedChild")], CommandState(State::On, State::Off));
    EXPECT_EQ(manager->defaultContext().get().size(), 3);
}

TEST_F(CmdMgrTest, TagFormsCoverTheTaggedCommands)
{
    RecordingCommand* tagged = newCommand("tagged", true);
    RecordingCommand* untagged = newCommand("untagged", true);
    tagged->tags = QStringList{QStringLiteral("t")};
    manager->addCommand(tagged);
    manager->addCommand(untagged);
    // Both commands are checked, so only the tag can keep the untagged one out of the results.
    tagged->setChecked(true);
    untagged->setChecked(true);

    EXPECT_EQ(manager->currentContext(QStringLiteral("t")).get().keys(), QList<QString>{QStringLiteral("tagged")});
    // The form with a tag reports the enabled part too, while the form without arguments leaves it
    // Unchanged.
    EXPECT_EQ(manager->currentActiveContext(QStringLiteral("t"))[QStringLiteral("tagged")],
              CommandState(State::On, State::On));
    EXPECT_EQ(manager->inactiveContext(QStringLiteral("t"))[QStringLiteral("tagged")],
              CommandState(State::Unchanged, State::Off));
    EXPECT_EQ(manager->disabledContext(QStringLiteral("t")).get().size(), 1);
}

TEST_F(CmdMgrTest, SetContextAppliesLaterAndGroupsFirst)
{
    auto* group = new CommandGroup(QString(), QString(), QStringLiteral("g"));
    // "A" sorts before the group's id, so only the group-first rule lets it win.
    RecordingCommand* a = newCommand("A");
    RecordingCommand* z = newCommand("Z");
    group->addCommand(a, 0);
    group->addCommand(z, 1);
    manager->addCommand(group);
    CommandContext context;
    // Disabling the group reaches both children, and A's own entry then enables A again. In the
    // opposite order the group would have the last word and A would end up disabled.
    context[groupId("g")] = CommandState(State::Off, State::Unchanged);
    context[QStringLiteral("A")] = CommandState(State::On, State::Unchanged);

    manager->setContext(context);
    // Still enabled, as the context waits in the main queue until settle().
    EXPECT_TRUE(z->isEnabled());
    EXPECT_TRUE(settle());

    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(z->isEnabled());
}

TEST_F(CmdMgrTest, ContextsQueuedForRemovedCommandsChangeNothing)
{
    RecordingCommand* command = newCommand("a");
    manager->addCommand(command);
    // Keeps the command alive after its removal, so its state can be read once the queued change
    // has had its turn.
    const std::shared_ptr<CommandBase> keep = std::as_const(*manager).commandBag().front().second;
    CommandContext context;
    context[QStringLiteral("a")] = CommandState(State::Off, State::Unchanged);

    // Queued while "a" is registered but run after it is gone, so the job has to go by what is
    // registered when it runs.
    manager->setContext(context);
    manager->removeAllCommands();
    EXPECT_TRUE(settle());

    EXPECT_TRUE(keep->isEnabled());
}

// Each pop brings back what held before its push. The first one unchecks b but leaves a disabled,
// as a was already disabled when checkB was pushed; the second enables a.
TEST_F(CmdMgrTest, PushesAndPopsRestoreTheEarlierStates)
{
    RecordingCommand* a = newCommand("a");
    RecordingCommand* b = newCommand("b", true);
    manager->addCommand(a);
    manager->addCommand(b);
    CommandContext disableA;
    disableA[QStringLiteral("a")] = CommandState(State::Off, State::Unchanged);
    CommandContext checkB;
    checkB[QStringLiteral("b")] = CommandState(State::Unchanged, State::On);

    manager->pushContext(disableA);
    // Pushed before the first change has run, yet its pop must return to the state with a
    // disabled.
    manager->pushContext(checkB);
    EXPECT_TRUE(settle());
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(manager->contextStackSize(), 2);

    manager->popContext();
    EXPECT_TRUE(settle());
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isChecked());

    manager->popContext();
    // The stack is already empty here, so this pop does nothing and the size stays 0.
    manager->popContext();
    EXPECT_TRUE(settle());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_FALSE(b->isChecked());
    // One execution for the check and one for the uncheck. The last restore finds b unchecked
    // already and adds none.
    EXPECT_EQ(b->executions, (std::vector<bool>{true, false}));
    EXPECT_EQ(manager->contextStackSize(), 0);
}

// Tokens allow pushes to be taken back out of order: without the older one, b stays disabled by
// the later one.
TEST_F(CmdMgrTest, TakingBackAnOlderPushKeepsTheLaterOneInForce)
{
    RecordingCommand* a = newCommand("a");
    RecordingCommand* b = newCommand("b");
    manager->addCommand(a);
    manager->addCommand(b);
    CommandContext disableA;
    disableA[QStringLiteral("a")] = CommandState(State::Off, State::Unchanged);
    CommandContext disableB;
    disableB[QStringLiteral("b")] = CommandState(State::Off, State::Unchanged);
    const CmdMgr::ContextToken first = manager->pushContext(disableA);
    const CmdMgr::ContextToken second = manager->pushContext(disableB);
    EXPECT_TRUE(settle());

    manager->popContext(first);
    EXPECT_TRUE(settle());
    EXPECT_FALSE(b->isEnabled());
    EXPECT_EQ(manager->contextStackSize(), 1);

    manager->popContext(second);
    // A token that has been used up is ignored.
    manager->popContext(second);
    EXPECT_TRUE(settle());
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(manager->contextStackSize(), 0);
}

TEST_F(CmdMgrTest, ResetEmptiesTheStackAndAppliesTheDefaults)
{
    RecordingCommand* a = newCommand("a", true);
    manager->addCommand(a);
    // Both parts are set to the opposite of the defaults, so merely restoring the pushed state
    // would give Off, On and fail.
    a->setChecked(true);
    a->setEnabled(false);
    manager->pushContext(CommandContext());

    manager->resetContext();
    EXPECT_TRUE(settle());

    EXPECT_EQ(manager->contextStackSize(), 0);
    EXPECT_EQ(a->commandState(), CommandState(State::On, State::Off));
}

// The toggled signal fires while the manager is applying a context. Reads made at that point give
// empty contexts, and a push made there has to wait for its turn rather than be dropped.
TEST_F(CmdMgrTest, APushMadeWhileAContextIsAppliedIsNotLost)
{
    RecordingCommand* trigger = newCommand("trigger", true);
    RecordingCommand* target = newCommand("target");
    manager->addCommand(trigger);
    manager->addCommand(target);
    CommandContext disableTarget;
    disableTarget[QStringLiteral("target")] = CommandState(State::Off, State::Unchanged);
    CommandContext duringApply;
    bool readWhileBusy = false;
    // Captures locals by reference although the connection lasts as long as trigger, so trigger
    // must not toggle once the test body has ended.
    QObject::connect(trigger, &QAction::toggled, [&] {
        readWhileBusy = true;
        duringApply = manager->currentContext();
        EXPECT_TRUE(manager->currentContext(QStringLiteral("x")).get().isEmpty());
        EXPECT_TRUE(manager->currentActiveContext().get().isEmpty());
        EXPECT_TRUE(manager->inactiveContext(QStringLiteral("x")).get().isEmpty());
        manager->pushContext(disableTarget);
    });
    CommandContext checkTrigger;
    checkTrigger[QStringLiteral("trigger")] = CommandState(State::Unchanged, State::On);

    manager->setContext(checkTrigger);
    EXPECT_TRUE(settle());

    EXPECT_TRUE(readWhileBusy);
    EXPECT_TRUE(duringApply.get().isEmpty());
    EXPECT_FALSE(target->isEnabled());
    // The one entry comes from the push inside the signal; setContext() puts nothing on the stack.
    EXPECT_EQ(manager->contextStackSize(), 1);
}

TEST_F(CmdMgrTest, UpdatingTheStackStopsAtTheFirstContextWithoutTheId)
{
    manager->addCommand(newCommand("a"));
    manager->pushContext(CommandContext());
    // Makes sure the first saved context is taken before "late" is registered and so has no entry
    // for it.
    EXPECT_TRUE(settle());
    RecordingCommand* late = newCommand("late");
    manager->addCommand(late);
    CommandContext disableLate;
    disableLate[QStringLiteral("late")] = CommandState(State::Off, State::Unchanged);
    manager->pushContext(disableLate);
    manager->pushContext(CommandContext());
    EXPECT_TRUE(settle());

    // The oldest saved context has no entry for "late": none is updated.
    manager->updateContextInStack(QStringLiteral("late"), CommandState(State::Off, State::Unchanged));
    // The second pop restores the context saved before disableLate, where late is enabled. Had the
    // update skipped the oldest context and gone on, that entry would now be Off and late would
    // stay disabled.
    manager->popContext();
    manager->popContext();
    EXPECT_TRUE(settle());

    EXPECT_TRUE(late->isEnabled());
}

TEST_F(CmdMgrTest, UpdatingTheStackKeepsUnchangedParts)
{
    RecordingCommand* a = newCommand("a", true);
    manager->addCommand(a);
    CommandContext disableA;
    disableA[QStringLiteral("a")] = CommandState(State::Off, State::Unchanged);
    manager->pushContext(disableA);
    EXPECT_TRUE(settle());

    // The saved state of a is On, Off. Merging Unchanged, On into it gives On, On, which the pop
    // then restores.
    manager->updateContextInStack(QStringLiteral("a"), CommandState(State::Unchanged, State::On));
    // An empty id matches no entry; otherwise the pop would bring back Off, Off.
    manager->updateContextInStack(QString(), CommandState(State::Off, State::Off));
    manager->popContext();
    EXPECT_TRUE(settle());

    EXPECT_EQ(a->commandState(), CommandState(State::On, State::On));
}

TEST_F(CmdMgrTest, AnotherThreadReadsStatesThroughTheMainThread)
{
    RecordingCommand* a = newCommand("a");
    manager->addCommand(a);
    a->setEnabled(false);

    // The launch policy matters: a deferred task would never become ready in the loop below, as it
    // only starts when its result is asked for.
    std::future<std::pair<bool, CommandContext>> reading = std::async(std::launch::async, [this] {
        const bool found = manager->findCommand(QStringLiteral("a")) != nullptr;
        return std::make_pair(found, manager->currentContext());
    });
    // The reader waits for a job on the main queue: keep running it.
    while (reading.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        ASSERT_TRUE(settle());
    const auto [found, context] = reading.get();

    EXPECT_TRUE(found);
    EXPECT_EQ(context[QStringLiteral("a")], CommandState(State::Off, State::Off));
}

TEST_F(CmdMgrTest, TheRunningCommandIsTheOneThatBeganLast)
{
    RecordingCommand* a = newCommand("a");
    manager->addCommand(a);

    a->broadcast(&CommandStateProtocol::commandBegan, static_cast<CommandBase*>(a));
    EXPECT_EQ(manager->runningCommand().get(), a);

    a->broadcast(&CommandStateProtocol::commandEnded, static_cast<CommandBase*>(a));
    EXPECT_EQ(manager->runningCommand(), nullptr);

    a->broadcast(&CommandStateProtocol::commandBegan, static_cast<CommandBase*>(a));
    // Removed without a commandEnded, so the removal itself has to clear the running command.
    manager->removeAllCommands();
    EXPECT_EQ(manager->runningCommand(), nullptr);
}

// Commands that know which of them are alive and count those destroyed off
// the thread of the application object.
struct LifeRecord {
    // Guards the set only; the counter is atomic and is changed without the lock.
    std::mutex mutex;
    QSet<const void*> alive;
    std::atomic<int> destroyedOffMainThread{0};

    // Uses the pointer purely as an address and never follows it, so it may be asked about a
    // command that is already destroyed.
    bool isAlive(const void* command)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return alive.contains(command);
    }
};

// Declares Q_OBJECT in a source file, which is why the generated moc file is included at the end.
// The record must outlive the commands, as their destructors write to it.
class ThreadRecordingCommand : public RecordingCommand {
    Q_OBJECT

public:
    ThreadRecordingCommand(const char* id, LifeRecord& record)
        : RecordingCommand(QString::fromLatin1(id)), record(record)
    {
        // Workers find these commands by this tag as well as by id.
        tags = QStringList{QStringLiteral("race")};
        std::lock_guard<std::mutex> lock(record.mutex);
        record.alive.insert(this);
    }
    ~ThreadRecordingCommand() override
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++record.destroyedOffMainThread;
        // Runs before the base destructors, so a command counts as dead before its inherited parts
        // are torn down.
        std::lock_guard<std::mutex> lock(record.mutex);
        record.alive.remove(this);
    }

    LifeRecord& record;
};

// While the main thread adds and removes commands, a worker's lookup may hold the last reference
// to one. Its release must then be passed to the main thread instead of destroying the command on
// the worker.
TEST(CmdMgrRaceTest, CommandsRemovedDuringLookupsOnWorkersDieOnTheMainThread)
{
    const auto manager = std::make_shared<CmdMgr>();
    LifeRecord record;
    std::atomic<bool> stop{false};
    std::atomic<int> freedResults{0};
    std::atomic<int> hits{0};
    // Only counts, leaving the assertions to the main thread after the join. Found pointers are
    // not followed, since the command may be removed at any time.
    const auto lookUp = [&] {
        while (!stop) {
            if (CommandBase* found = manager->findCommand(QStringLiteral("racer"))) {
                ++hits;
                if (!record.isAlive(found))
                    ++freedResults;
            }
            for (CommandBase* found : manager->findCommands(QStringLiteral("race"))) {
                if (!record.isAlive(found))
                    ++freedResults;
            }
            (void)manager->commandBagCopy();
            (void)manager->inactiveContext();
            (void)manager->defaultContext();
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i)
        workers.emplace_back(lookUp);
    // The main queue is not run meanwhile: whatever the workers hand back to
    // it waits there, so a result can be checked after the lookup returned.
    for (int i = 0; i < 20000; ++i) {
        auto* command = new ThreadRecordingCommand("racer", record);
        manager->addCommand(command);
        manager->removeCommand(command);
    }
    stop = true;
    // The main queue stands still during the join, so the loop above must not call anything that
    // waits for it. That rules out currentContext(), which is served by the main thread.
    for (std::thread& worker : workers)
        worker.join();
    // Runs the releases handed over by the workers; only after this can the record be expected to
    // be empty.
    ASSERT_TRUE(settle());

    // Without a single hit, the zero counts below would prove nothing.
    EXPECT_GT(hits.load(), 0);
    EXPECT_EQ(record.destroyedOffMainThread.load(), 0);
    EXPECT_EQ(freedResults.load(), 0);
    EXPECT_TRUE(record.alive.isEmpty());
}

} // namespace

#include "CmdMgrTest.moc"
