#pragma once

#include <ui_base/command/CmdMgr.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandContext.h>

#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

namespace Kvl::UiBase {

// The manager's state. Jobs queued on the main thread refer to it weakly, so a
// job that runs after the manager is gone does nothing.
class CmdMgrState {
public:
    struct SavedContext {
        CmdMgr::ContextToken token;
        CommandContext states;
    };

    // Registration changes the bag on the main thread only: it edits a copy and
    // publishes it, so readers on other threads always see a whole bag.
    CommandBag snapshotBag() const;
    void publishBag(CommandBag bag);

    // Main thread. Groups get their states first, so that their children's
    // own entries win.
    void applyContext(const CommandContext& context);
    void pushSaved(CmdMgr::ContextToken token, const CommandContext& context);
    void popTop();
    void popToken(CmdMgr::ContextToken token);
    void resetStack();

    std::atomic<bool> busy{false};
    std::atomic<CmdMgr::ContextToken> nextToken{1};

    // Guards the bag, the stack and the running command; never held while a
    // command is called.
    mutable std::mutex mutex;
    CommandBag bag;
    QVector<SavedContext> stack;
    std::weak_ptr<CommandBase> runningCommand;
};

class CmdMgrPrivate {
public:
    // Shared only so that queued jobs can refer to it weakly.
    const std::shared_ptr<CmdMgrState> state = std::make_shared<CmdMgrState>();
};

} // namespace Kvl::UiBase
