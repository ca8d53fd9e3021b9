#pragma once

#include "kvl_ui_base_export.h"

#include <Mavix/Core/Delegator.h>
#include <ui_base/command/CmdMgrProtocol.h>
#include <ui_base/command/CommandContext.h>
#include <ui_base/command/CommandState.h>
#include <ui_base/command/CommandStateProtocol.h>
#include <ui_base/command/SharedObject.h>

#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>

namespace Kvl::UiBase {

class CommandBag;
class CommandBase;
class CmdMgrPrivate;

// The command registry of one commands view controller: its top-level commands
// (groups of one id merged), lookups by id and tag at any depth, contexts read
// from the commands and applied to them on the main thread, a stack of saved
// contexts, and the running command (the one that began an interactive phase
// and has not ended it). Observes every command it holds, synchronously.
//
// The manager must be owned through a shared pointer before its first
// addCommand or removeCommand. Registration and context control belong to the
// main thread; lookups and context reads may be made from any thread.
class KVL_UI_BASE_EXPORT CmdMgr : public Mavix::Objects::SharedObject<CmdMgr>,
                                  public Mavix::Core::Delegator<CmdMgrProtocol>,
                                  public CommandStateProtocol {
public:
    // Identifies one pushed context, so that its owner can take back exactly
    // what it pushed even when others pushed after it.
    using ContextToken = std::uint64_t;

    CmdMgr();
    ~CmdMgr() override;

    CmdMgr(const CmdMgr&) = delete;
    CmdMgr& operator=(const CmdMgr&) = delete;

    // The registered command: the given one, or the registered group of the same
    // id that absorbed it; null for null and for a command already registered.
    // Throws std::runtime_error for an empty id and std::bad_weak_ptr when
    // nobody owns the manager, in both cases before anything changes.
    CommandBase* addCommand(CommandBase* command);
    // False for null and for a command found nowhere in the manager.
    bool removeCommand(CommandBase* command);
    bool removeCommand(const QString& id);
    void removeAllCommands();

    // The first top-level entry holding the id gives its command; null when none.
    // Found on a worker, a command removed meanwhile stays alive until the
    // main thread next runs its queue.
    CommandBase* findCommand(const QString& id) const;
    // Depth-first, each group before its contents; null bag: the top-level one.
    QVector<CommandBase*> findCommands(const QString& tag, const CommandBag* bag = nullptr) const;

    // A snapshot of the top-level bag (it shares the commands); for any thread.
    CommandBag commandBagCopy() const;
    // The top-level bag itself, for the main thread.
    const CommandBag& commandBag() const;

    // Context reads. A null bag is the top-level bag. The reading forms read
    // the actions on the main thread and give an empty context while a context
    // is being applied.
    CommandContext currentContext(const CommandBag* bag = nullptr) const;
    CommandContext currentContext(const QString& tag) const;
    CommandContext currentContext(const CommandContext& ids) const;
    CommandContext currentActiveContext(const QString& tag) const;
    CommandContext currentActiveContext(const CommandBag* bag = nullptr) const;
    CommandContext inactiveContext(const CommandBag* bag = nullptr) const;
    CommandContext inactiveContext(const QString& tag) const;
    CommandContext disabledContext(const CommandBag* bag = nullptr) const;
    CommandContext disabledContext(const QString& tag) const;
    CommandContext defaultContext(const CommandBag* bag = nullptr) const;

    // Queues the application on the main thread (never inline): groups first,
    // then the other commands.
    void setContext(CommandContext context);
    // Queued likewise (see pushContext): empties the stack and applies the
    // default context.
    void resetContext();
    // Queued on the main thread after what is already queued there: saves the
    // states of all commands as they are then, and applies the context.
    ContextToken pushContext(CommandContext context);
    // Queued likewise: restores and drops the top saved context; nothing when
    // the stack is empty.
    void popContext();
    // Queued likewise: takes back what that push did. On top, its saved states
    // are restored; below later pushes, its saved states replace those of the
    // push right above it (restored when that one is taken back). Nothing for
    // a token no longer on the stack.
    void popContext(ContextToken token);
    // Updates the id in the saved contexts, oldest first, up to the first one
    // that has no entry for it.
    void updateContextInStack(const QString& id, const CommandState& state);
    // How many contexts are saved.
    int contextStackSize() const;

    // The command that began an interactive phase and has not ended; empty
    // otherwise (also once it is destroyed).
    std::shared_ptr<CommandBase> runningCommand() const;

    void commandBegan(CommandBase* command) override;
    void commandEnded(CommandBase* command) override;

protected:
    CommandBag& commandBag();

private:
    std::unique_ptr<CmdMgrPrivate> d;
};

} // namespace Kvl::UiBase
