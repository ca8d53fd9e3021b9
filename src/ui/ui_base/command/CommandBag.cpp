#include "ui_base/command/CommandBag.h"

#include "ui_base/command/CommandBase.h"

#include <Mavix/Core/Dispatch.h>

#include <QCoreApplication>
#include <QThread>

#include <memory>
#include <utility>

namespace Kvl::UiBase {

namespace {

bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application == nullptr || QThread::currentThread() == application->thread();
}

// Commands are Qt objects of the main thread. A bag let go on another thread
// may hold the last reference to a command the main thread removed meanwhile,
// so its entries are released by a job on the main queue instead. Without an
// application object there is no main thread to go back to.
void releaseOnApplicationThread(std::vector<CommandBagEntry>&& entries)
{
    if (entries.empty() || onApplicationThread())
        return;
    auto released = std::make_shared<std::vector<CommandBagEntry>>(std::move(entries));
    (void)Mavix::Core::dispatchAsync([released] { released->clear(); }, Mavix::Core::eQoSMain);
}

} // namespace

CommandBag::CommandBag() = default;

CommandBag::CommandBag(const CommandBag& other) = default;

CommandBag& CommandBag::operator=(const CommandBag& other)
{
    if (this == &other)
        return *this;
    std::vector<CommandBagEntry> previous(other);
    swap(previous);
    releaseOnApplicationThread(std::move(previous));
    return *this;
}

CommandBag::~CommandBag()
{
    releaseOnApplicationThread(std::move(*this));
}

bool CommandBag::addCommand(std::shared_ptr<CommandBase> command)
{
    if (!command)
        return false;
    const QString id = command->commandId();
    for (const CommandBagEntry& entry : *this) {
        if (entry.first == id && entry.second == command)
            return false;
    }
    emplace_back(id, std::move(command));
    return true;
}

bool CommandBag::addCommand(CommandBase* command)
{
    if (command == nullptr)
        return false;
    // Joins an existing owner group rather than starting a second, independent
    // one; adopts the command when nobody owns it yet.
    return addCommand(command->Mavix::Objects::SharedObject<CommandBase>::shared_from_this());
}

bool CommandBag::removeCommand(const QString& id)
{
    for (auto entry = begin(); entry != end(); ++entry) {
        if (entry->first == id) {
            std::vector<CommandBagEntry> removed{std::move(*entry)};
            erase(entry);
            releaseOnApplicationThread(std::move(removed));
            return true;
        }
    }
    return false;
}

CommandBase* CommandBag::getCommand(const QString& id) const
{
    int position = 0;
    return getCommand(id, position);
}

CommandBase* CommandBag::getCommand(const QString& id, int& position) const
{
    for (position = 0; position < static_cast<int>(size()); ++position) {
        const CommandBagEntry& entry = at(static_cast<size_type>(position));
        if (entry.first == id)
            return entry.second.get();
    }
    return nullptr;
}

bool CommandBag::hasCommand(const QString& id) const
{
    return getCommand(id) != nullptr;
}

bool CommandBag::hasCommand(const QString& id, int& position) const
{
    return getCommand(id, position) != nullptr;
}

CommandBase* CommandBag::commandAt(int position) const
{
    if (position < 0 || position >= static_cast<int>(size()))
        return nullptr;
    return at(static_cast<size_type>(position)).second.get();
}

CommandBase* CommandBag::operator[](const QString& id) const
{
    return getCommand(id);
}

} // namespace Kvl::UiBase
