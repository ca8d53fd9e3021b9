#pragma once

#include <Mavix/Core/Dispatch.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CommandStateProtocol.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Kvl::UiBase::Testing {

using CallLog = std::vector<std::string>;

// Runs the jobs queued on the main thread (context changes, queued
// notifications) and deferred deletions, as the event loop would.
inline bool settle()
{
    const bool drained = Mavix::Core::Testing::drainMainQueue(10000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return drained;
}

// A command whose id, tags and work are set by the test; every execution is
// written to the log as "<id>(<checked>)".
class RecordingCommand : public CommandBase {
    Q_OBJECT

public:
    explicit RecordingCommand(QString id, CallLog* log = nullptr, CmdsViewController* controller = nullptr)
        : CommandBase(controller), id(std::move(id)), log(log)
    {}
    ~RecordingCommand() override
    {
        if (destroyed != nullptr)
            *destroyed = true;
    }

    QString commandId() const override { return id; }
    QStringList commandTags() const override { return tags; }

    bool onExecuteAsync(bool checked) override
    {
        executions.push_back(checked);
        if (log != nullptr)
            log->push_back(id.toStdString() + (checked ? "(true)" : "(false)"));
        if (throwInWork)
            throw std::runtime_error("work failed");
        return result;
    }

    QString id;
    CallLog* log;
    QStringList tags;
    bool result = true;
    bool throwInWork = false;
    bool* destroyed = nullptr;
    std::vector<bool> executions;
};

// A command named by the declaration macro.
class MacroNamedCommand : public CommandBase {
    Q_OBJECT
    COMMAND_ID

public:
    MacroNamedCommand() = default;
    bool onExecuteAsync(bool /*checked*/) override { return true; }
};

// Writes every command notification to the log, e.g. "began:a" or "endedExecuting:a(true)".
class CommandObserver : public QObject, public CommandStateProtocol {
    Q_OBJECT

public:
    explicit CommandObserver(CallLog& log, QObject* parent = nullptr) : QObject(parent), log(log) {}

    void commandBegan(CommandBase* command) override { log.push_back("began:" + idOf(command)); }
    void commandEnded(CommandBase* command) override { log.push_back("ended:" + idOf(command)); }
    void commandBeganExecuting(CommandBase* command, bool checked) override
    {
        log.push_back("beganExecuting:" + idOf(command) + (checked ? "(true)" : "(false)"));
    }
    void commandEndedExecuting(CommandBase* command, bool checked) override
    {
        log.push_back("endedExecuting:" + idOf(command) + (checked ? "(true)" : "(false)"));
    }

    CallLog& log;

private:
    static std::string idOf(CommandBase* command) { return command->commandId().toStdString(); }
};

} // namespace Kvl::UiBase::Testing
