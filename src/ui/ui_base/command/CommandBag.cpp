#include "ui_base/command/CommandBag.h"

#include "ui_base/command/CommandBase.h"

namespace Kvl::UiBase {

CommandBag::CommandBag() = default;

CommandBag::CommandBag(const CommandBag& other) = default;

CommandBag& CommandBag::operator=(const CommandBag& other) = default;

CommandBag::~CommandBag() = default;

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
            erase(entry);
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
