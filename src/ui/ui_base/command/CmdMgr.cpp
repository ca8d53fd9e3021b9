/*
 * Registers commands in a shared state object, and reads or switches their states through contexts
 * that map command ids to states. Registration copies the top-level bag, edits the copy and
 * publishes it under the mutex, so readers work on snapshots and hold no lock while they walk the
 * commands. Jobs that apply, push or pop contexts are queued on the main thread and capture the
 * state only weakly, so they do nothing once the state is gone. A push saves the states of all
 * commands before applying its own context, and a pop feeds such a saved context back through the
 * same application routine.
 */
#include "ui_base/command/CmdMgr.h"

#include "ui_base/command/CmdMgrPrivate.h"
#include "ui_base/command/CommandBase.h"
#include "ui_base/command/CommandGroup.h"

#include <Mavix/Core/Dispatch.h>

#include <QByteArray>

#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kvl::UiBase {

namespace {

using Mavix::Core::eQoSMain;

// A null command gives null here too, since qobject_cast accepts null, so a failed lookup can be
// passed straight in.
CommandGroup* asGroup(CommandBase* command)
{
    return qobject_cast<CommandGroup*>(command);
}

State flag(bool value)
{
    return value ? State::On : State::Off;
}

// The enabled part comes first and the checked part second: an enabled, unchecked command gives
// (On, Off). Neither part is ever Unchanged, so a context read this way records both.
CommandState currentState(const CommandBase& command)
{
    return CommandState(flag(command.isEnabled()), flag(command.isChecked()));
}

// Runs the reading job on the main thread and waits for it.
CommandContext readOnMainThread(const std::function<void(CommandContext&)>& read)
{
    // The job writes into this local through a reference, which is valid only because the call
    // waits for the job to finish.
    CommandContext context;
    (void)Mavix::Core::dispatchSync([&read, &context] { read(context); }, eQoSMain);
    return context;
}

// Every command of the bag, groups recursively: a group's own entry first,
// then its contents merged in.
template<class EntryOf>
void collectRecursive(const CommandBag& bag, CommandContext& context, const EntryOf& entryOf)
{
    for (const CommandBagEntry& entry : bag) {
        CommandBase* command = entry.second.get();
        context.overwrite(command->commandId(), entryOf(*command));
        if (CommandGroup* group = asGroup(command)) {
            // The contents are gathered apart and joined with |=, so that operator settles what
            // happens when an id occurs both here and further out. For a bag of group G holding a
            // and b, followed by c, the visiting order is G, a, b, c.
            CommandContext inner;
            collectRecursive(group->commandBag(), inner, entryOf);
            context |= inner;
        }
    }
}

void collectCurrent(const CommandBag& bag, CommandContext& context)
{
    collectRecursive(bag, context, [](const CommandBase& command) { return currentState(command); });
}

// Unchecked commands get no entry, but an unchecked group is still searched, as its children may
// be checked. The enabled part stays Unchanged, unlike in the tag form of currentActiveContext,
// which records it.
void collectActive(const CommandBag& bag, CommandContext& context)
{
    for (const CommandBagEntry& entry : bag) {
        CommandBase* command = entry.second.get();
        if (command->isChecked())
            context.overwrite(command->commandId(), CommandState(State::Unchanged, State::On));
        if (CommandGroup* group = asGroup(command)) {
            CommandContext inner;
            collectActive(group->commandBag(), inner);
            context |= inner;
        }
    }
}

void collectTagged(const QString& tag, const CommandBag& bag, QVector<CommandBase*>& found)
{
    for (const CommandBagEntry& entry : bag) {
        CommandBase* command = entry.second.get();
        if (command->hasTag(tag))
            found.append(command);
        // The search goes on below a group that matched, so a group and its children can both be
        // in the result.
        if (CommandGroup* group = asGroup(command))
            collectTagged(tag, group->commandBag(), found);
    }
}

CommandBase* findIn(const CommandBag& bag, const QString& id)
{
    for (const CommandBagEntry& entry : bag) {
        if (entry.second->hasCommand(id))
            return entry.second->getCommand(id);
    }
    return nullptr;
}

// Clears the busy flag however the application of a context ends.
class BusyScope {
public:
    // Remembers the earlier value so that scopes can nest: an inner scope finds true and puts true
    // back, and only the outer one, which found false, ends the busy period.
    explicit BusyScope(std::atomic<bool>& busy) : m_busy(busy), m_wasBusy(busy.exchange(true)) {}
    ~BusyScope() { m_busy = m_wasBusy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    std::atomic<bool>& m_busy;
    bool m_wasBusy;
};

} // namespace

// ---- private state ----

CommandBag CmdMgrState::snapshotBag() const
{
    // The lock covers just the copying of the entries. The caller then walks its own copy, which
    // later registrations don't alter.
    std::lock_guard<std::mutex> lock(mutex);
    return bag;
}

void CmdMgrState::publishBag(CommandBag newBag)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        bag.swap(newBag);
    }
    // newBag now holds the old entries: commands released here may be
    // destroyed, which must not happen under the lock.
}

void CmdMgrState::applyContext(const CommandContext& context)
{
    // QObject::inherits takes a Latin-1 class name and also accepts derived classes, so subclasses
    // of CommandGroup are treated as groups too. The name is converted once and kept.
    static const QByteArray groupClassName = CommandGroup::className().toLatin1();
    BusyScope busyScope(busy);
    // The top-level commands as they stand now; holding them keeps every
    // command alive while states are switched.
    const CommandBag topLevel = snapshotBag();
    // Plain commands wait here until all groups are switched. Whatever switching a group does to
    // its children, a child's own entry is applied later and has the last word.
    std::vector<std::pair<CommandBase*, CommandState>> others;
    const QMap<QString, CommandState>& entries = context.get();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        // The search does not stop at the first hit: each top-level entry that holds the id gets
        // the state. Ids that are found nowhere are skipped without an error.
        for (const CommandBagEntry& entry : topLevel) {
            CommandBase* command = entry.second->getCommand(it.key());
            if (command == nullptr)
                continue;
            if (command->inherits(groupClassName.constData()))
                command->setCommandState(it.value());
            else
                others.emplace_back(command, it.value());
        }
    }
    for (const auto& [command, state] : others)
        command->setCommandState(state);
}

void CmdMgrState::pushSaved(CmdMgr::ContextToken token, const CommandContext& context)
{
    std::lock_guard<std::mutex> lock(mutex);
    stack.append(SavedContext{token, context});
}

void CmdMgrState::popTop()
{
    CommandContext restore;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stack.isEmpty())
            return;
        restore = stack.takeLast().states;
    }
    // Applied after the lock is released, because applyContext takes a snapshot and so locks the
    // same non-recursive mutex; calling it under the lock would deadlock.
    applyContext(restore);
}

void CmdMgrState::popToken(CmdMgr::ContextToken token)
{
    CommandContext restore;
    {
        std::lock_guard<std::mutex> lock(mutex);
        int index = -1;
        for (int i = 0; i < stack.size(); ++i) {
            if (stack.at(i).token == token)
                index = i;
        }
        if (index < 0)
            return;
        // Example: push 1 saved S0 and push 2 saved S1. Taking back push 1 gives push 2 the states
        // S0 and switches no command, since push 2 is still in force. Taking back push 2
        // afterwards restores S0, the states from before both pushes.
        if (index + 1 < stack.size()) {
            // Later pushes are still in force: their restore point becomes the
            // states from before this push, restored when the next one goes.
            stack[index + 1].states = stack.at(index).states;
            // Removed only after its states were copied upwards, as the removal shifts the later
            // entries down by one.
            stack.remove(index);
            return;
        }
        restore = stack.takeLast().states;
    }
    applyContext(restore);
}

// Drops the saved states without restoring them. Tokens of the dropped pushes then match nothing,
// so popToken returns early for them.
void CmdMgrState::resetStack()
{
    std::lock_guard<std::mutex> lock(mutex);
    stack.clear();
}

// ---- manager ----

CmdMgr::CmdMgr() : d(std::make_unique<CmdMgrPrivate>()) {}

// Defined here because the unique_ptr member needs the complete CmdMgrPrivate to delete it, and
// the header only declares that class.
CmdMgr::~CmdMgr() = default;

CommandBase* CmdMgr::addCommand(CommandBase* command)
{
    if (command == nullptr)
        return nullptr;
    const QString id = command->commandId();
    if (id.isEmpty())
        throw std::runtime_error("A command id must be defined (with the COMMAND_ID macro)!");
    // Taken first, so that an unowned manager refuses before anything changes.
    const std::shared_ptr<CommandStateProtocol> observer =
        Mavix::Objects::SharedObject<CmdMgr>::shared_from_this_as<CommandStateProtocol>();

    CommandBase* result = nullptr;
    // Both flags stay true for a newly registered command. Absorbing a different group clears
    // observe alone, because the observer is renewed on the spot, while listeners are still told
    // that the group has changed. Adding the registered group itself again clears both and just
    // returns it.
    bool observe = true;
    bool announce = true;
    // The edits go to a copy that replaces the bag only on success, so a refused command leaves
    // the registry as it was. Copying and publishing lock separately, so a registration on another
    // thread in between would be overwritten; this is why registration is kept to one thread.
    CommandBag bag = d->state->snapshotBag();
    if (CommandGroup* group = asGroup(command)) {
        CommandBase* registered = bag.getCommand(id);
        if (CommandGroup* registeredGroup = asGroup(registered)) {
            observe = false;
            if (registeredGroup != group) {
                registeredGroup->absorbCommandGroup(group);
                // The children taken over must be observed too, but none twice:
                // registering anew through the group reaches each current child once.
                registeredGroup->removeObserver(observer);
                registeredGroup->addObserver(observer, false);
            } else {
                announce = false;
            }
            result = registeredGroup;
        } else if (registered == nullptr) {
            // Top-level entries whose ids the new group also holds are left out, so they are
            // reached through the group from now on. With a and b at top level, adding a group G
            // that holds a leaves b and G.
            CommandBag kept;
            for (const CommandBagEntry& entry : bag) {
                if (!group->hasCommand(entry.first))
                    kept.push_back(entry);
            }
            if (kept.addCommand(group)) {
                d->state->publishBag(std::move(kept));
                result = group;
            }
        }
        // A plain command registered under a group's id: the group is refused.
    } else if (bag.addCommand(command)) {
        d->state->publishBag(std::move(bag));
        result = command;
    }
    if (result == nullptr)
        return nullptr;
    // Listeners hear of the command after it is published, so they can already look it up, but
    // before this manager starts to observe it.
    if (announce)
        broadcast(&CmdMgrProtocol::commandAdded, this, result);
    if (observe)
        result->addObserver(observer, false);
    return result;
}

bool CmdMgr::removeCommand(CommandBase* command)
{
    if (command == nullptr)
        return false;
    const std::shared_ptr<CommandStateProtocol> observer =
        Mavix::Objects::SharedObject<CmdMgr>::shared_from_this_as<CommandStateProtocol>();
    // Keeps the command alive until its removal is complete.
    const std::shared_ptr<CommandBase> keepAlive =
        command->Mavix::Objects::SharedObject<CommandBase>::weak_from_this().lock();
    // Copied up front, since the id is still needed for the broadcast and for the removal itself.
    const QString id = command->commandId();

    CommandBag bag = d->state->snapshotBag();
    const bool atTopLevel = bag.hasCommand(id);
    CommandGroup* holder = nullptr;
    if (!atTopLevel) {
        // Only top-level groups are asked, and the first one that reports the id becomes the
        // holder, through which the command is removed.
        for (const CommandBagEntry& entry : bag) {
            CommandGroup* group = asGroup(entry.second.get());
            if (group != nullptr && group->hasCommand(id)) {
                holder = group;
                break;
            }
        }
        if (holder == nullptr)
            return false;
    }

    command->removeObserver(observer);
    // Announced while the command can still be found.
    broadcast(&CmdMgrProtocol::commandRemoved, this, id);
    if (atTopLevel) {
        bag.removeCommand(id);
        d->state->publishBag(std::move(bag));
        return true;
    }
    holder->removeCommand(id);
    // A group does not outlive its last command: removing a from a group G that holds only a also
    // removes G, with a commandRemoved of its own. The local bag still shares ownership of the
    // holder during this call.
    if (holder->commandBag().empty())
        removeCommand(holder);
    return true;
}

bool CmdMgr::removeCommand(const QString& id)
{
    CommandBase* command = findCommand(id);
    if (command == nullptr)
        return false;
    return removeCommand(command);
}

void CmdMgr::removeAllCommands()
{
    // Walks a snapshot because each removal publishes a new bag, which would change the live one
    // in the middle of the loop.
    const CommandBag bag = d->state->snapshotBag();
    for (const CommandBagEntry& entry : bag)
        removeCommand(entry.second.get());
}

CommandBase* CmdMgr::findCommand(const QString& id) const
{
    return findIn(d->state->snapshotBag(), id);
}

QVector<CommandBase*> CmdMgr::findCommands(const QString& tag, const CommandBag* bag) const
{
    QVector<CommandBase*> found;
    if (bag != nullptr)
        collectTagged(tag, *bag, found);
    else
        collectTagged(tag, d->state->snapshotBag(), found);
    return found;
}

CommandBag CmdMgr::commandBagCopy() const
{
    return d->state->snapshotBag();
}

const CommandBag& CmdMgr::commandBag() const
{
    return d->state->bag;
}

// Changes made through this reference bypass the mutex, the broadcasts and the observer
// registration that addCommand and removeCommand take care of. The reference itself stays valid
// after a publish, which swaps the contents of the same object.
CommandBag& CmdMgr::commandBag()
{
    return d->state->bag;
}

CommandContext CmdMgr::currentContext(const CommandBag* bag) const
{
    // While a context is being applied some commands are already switched and others are not, so a
    // read would mix old and new states.
    if (d->state->busy)
        return CommandContext();
    // Copying the bag shares ownership of its commands, which keeps them alive until the main
    // thread has read them.
    const CommandBag commands = bag != nullptr ? *bag : d->state->snapshotBag();
    return readOnMainThread([&commands](CommandContext& context) { collectCurrent(commands, context); });
}

CommandContext CmdMgr::currentContext(const QString& tag) const
{
    if (d->state->busy)
        return CommandContext();
    return readOnMainThread([this, &tag](CommandContext& context) {
        // No descent into groups here: findCommands has already searched them, so a tagged group
        // does not bring in its untagged children.
        for (CommandBase* command : findCommands(tag))
            context.overwrite(command->commandId(), currentState(*command));
    });
}

// Only the ids of the argument matter; its states are ignored and unknown ids are left out. Unlike
// the tag form, naming a group also yields everything inside it.
CommandContext CmdMgr::currentContext(const CommandContext& ids) const
{
    if (d->state->busy)
        return CommandContext();
    const CommandContext wanted = ids;
    return readOnMainThread([this, &wanted](CommandContext& context) {
        const QMap<QString, CommandState>& entries = wanted.get();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            CommandBase* command = findCommand(it.key());
            if (command == nullptr)
                continue;
            context.overwrite(command->commandId(), currentState(*command));
            if (CommandGroup* group = asGroup(command)) {
                CommandContext inner;
                collectCurrent(group->commandBag(), inner);
                context |= inner;
            }
        }
    });
}

CommandContext CmdMgr::currentActiveContext(const QString& tag) const
{
    if (d->state->busy)
        return CommandContext();
    return readOnMainThread([this, &tag](CommandContext& context) {
        for (CommandBase* command : findCommands(tag)) {
            if (command->isChecked())
                context.overwrite(command->commandId(), CommandState(flag(command->isEnabled()), State::On));
        }
    });
}

CommandContext CmdMgr::currentActiveContext(const CommandBag* bag) const
{
    if (d->state->busy)
        return CommandContext();
    const CommandBag commands = bag != nullptr ? *bag : d->state->snapshotBag();
    return readOnMainThread([&commands](CommandContext& context) { collectActive(commands, context); });
}

// Needs no main-thread read and no busy check, because the entries are built from the ids and a
// constant state.
CommandContext CmdMgr::inactiveContext(const CommandBag* bag) const
{
    CommandContext context;
    collectRecursive(bag != nullptr ? *bag : d->state->snapshotBag(), context,
                     [](const CommandBase&) { return CommandState(State::Unchanged, State::Off); });
    return context;
}

CommandContext CmdMgr::inactiveContext(const QString& tag) const
{
    // The tagged read serves only to collect the ids, as its states are overwritten next. It also
    // means that the result is empty while a context is being applied, unlike the bag form.
    CommandContext context = currentContext(tag);
    context.overwrite(CommandState(State::Unchanged, State::Off));
    return context;
}

CommandContext CmdMgr::disabledContext(const CommandBag* bag) const
{
    CommandContext context;
    collectRecursive(bag != nullptr ? *bag : d->state->snapshotBag(), context,
                     [](const CommandBase&) { return CommandState(State::Off, State::Unchanged); });
    return context;
}

CommandContext CmdMgr::disabledContext(const QString& tag) const
{
    CommandContext context = currentContext(tag);
    context.overwrite(CommandState(State::Off, State::Unchanged));
    return context;
}

// Asks each command for its own default on the calling thread, so it also gives a full result
// while a context is being applied.
CommandContext CmdMgr::defaultContext(const CommandBag* bag) const
{
    CommandContext context;
    collectRecursive(bag != nullptr ? *bag : d->state->snapshotBag(), context,
                     [](const CommandBase& command) { return command.defaultCommandState(); });
    return context;
}

void CmdMgr::setContext(CommandContext context)
{
    // The queued job may run after the manager is destroyed. The weak pointer lets it detect that,
    // and the locked one keeps the state alive until the application is done.
    const std::weak_ptr<CmdMgrState> state = d->state;
    (void)Mavix::Core::dispatchAsync(
        [state, context = std::move(context)] {
            if (const std::shared_ptr<CmdMgrState> live = state.lock())
                live->applyContext(context);
        },
        eQoSMain);
}

void CmdMgr::resetContext()
{
    const std::weak_ptr<CmdMgrState> state = d->state;
    (void)Mavix::Core::dispatchAsync(
        [state] {
            if (const std::shared_ptr<CmdMgrState> live = state.lock()) {
                // Emptied in the same job that applies the defaults, so no queued pop can run
                // between the two steps and bring back an older state.
                live->resetStack();
                CommandContext defaults;
                collectRecursive(live->snapshotBag(), defaults,
                                 [](const CommandBase& command) { return command.defaultCommandState(); });
                live->applyContext(defaults);
            }
        },
        eQoSMain);
}

CmdMgr::ContextToken CmdMgr::pushContext(CommandContext context)
{
    // The token is handed out at once, while the saving happens later in the queue. Until that job
    // runs, contextStackSize does not count this push.
    const ContextToken token = d->state->nextToken++;
    const std::weak_ptr<CmdMgrState> state = d->state;
    // Saved and applied in one job behind whatever is already queued, so the
    // saved states are those the earlier jobs left, and a push made while a
    // context is being applied is not lost.
    (void)Mavix::Core::dispatchAsync(
        [state, token, context = std::move(context)] {
            const std::shared_ptr<CmdMgrState> live = state.lock();
            if (!live)
                return;
            CommandContext saved;
            // Must come before the context is applied. If a is (On, Off) and the pushed context
            // checks it, (On, Off) is what gets saved and what a later pop gives back.
            collectCurrent(live->snapshotBag(), saved);
            live->pushSaved(token, saved);
            live->applyContext(context);
        },
        eQoSMain);
    return token;
}

void CmdMgr::popContext()
{
    const std::weak_ptr<CmdMgrState> state = d->state;
    (void)Mavix::Core::dispatchAsync(
        [state] {
            if (const std::shared_ptr<CmdMgrState> live = state.lock())
                live->popTop();
        },
        eQoSMain);
}

void CmdMgr::popContext(ContextToken token)
{
    const std::weak_ptr<CmdMgrState> state = d->state;
    (void)Mavix::Core::dispatchAsync(
        [state, token] {
            if (const std::shared_ptr<CmdMgrState> live = state.lock())
                live->popToken(token);
        },
        eQoSMain);
}

// Keeps a later pop from bringing back an outdated state for this command. It works at once on the
// calling thread, so a push that is still queued is not touched and will save whatever state it
// finds when it runs.
void CmdMgr::updateContextInStack(const QString& id, const CommandState& state)
{
    if (id.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(d->state->mutex);
    for (CmdMgrState::SavedContext& saved : d->state->stack) {
        if (!saved.states.get().contains(id))
            break;
        saved.states[id] = state;
    }
}

int CmdMgr::contextStackSize() const
{
    std::lock_guard<std::mutex> lock(d->state->mutex);
    return d->state->stack.size();
}

std::shared_ptr<CommandBase> CmdMgr::runningCommand() const
{
    std::lock_guard<std::mutex> lock(d->state->mutex);
    // Locking the weak pointer gives the caller shared ownership, so the command cannot be
    // destroyed while the caller uses the result.
    return d->state->runningCommand.lock();
}

void CmdMgr::commandBegan(CommandBase* command)
{
    if (command == nullptr)
        return;
    // Never adopts: an unowned command must not be deleted by its own notification.
    std::weak_ptr<CommandBase> running = command->Mavix::Objects::SharedObject<CommandBase>::weak_from_this();
    std::lock_guard<std::mutex> lock(d->state->mutex);
    // There is one slot, so a command that begins later replaces the earlier one. A command
    // without a shared owner leaves the slot empty, and runningCommand then returns null.
    d->state->runningCommand = std::move(running);
}

void CmdMgr::commandEnded(CommandBase* /*command*/)
{
    std::lock_guard<std::mutex> lock(d->state->mutex);
    d->state->runningCommand.reset();
}

} // namespace Kvl::UiBase
