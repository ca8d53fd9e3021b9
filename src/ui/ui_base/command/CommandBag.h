#pragma once

#include "kvl_ui_base_export.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace Kvl::UiBase {

class CommandBase;

// One entry: the command's id as it was when added, and the command (never null).
using CommandBagEntry = std::pair<QString, std::shared_ptr<CommandBase>>;

// Commands in the order they were added, each under its id and shared by the
// bag. One object is held at most once under one id, but different objects may
// share an id; lookups compare the stored id exactly and find the first match.
// A copy shares the commands. No lock: one thread at a time. Commands let go of
// on another thread than the application object's (by destruction, assignment
// or removal) are released on the main queue, so none dies off the GUI thread.
class KVL_UI_BASE_EXPORT CommandBag : public std::vector<CommandBagEntry> {
public:
    CommandBag();
    CommandBag(const CommandBag& other);
    CommandBag& operator=(const CommandBag& other);
    virtual ~CommandBag();

    // Appends the command; false (nothing changed) when this very object is
    // already held under its id, or for a null command.
    bool addCommand(std::shared_ptr<CommandBase> command);
    // Joins the command's existing ownership, or becomes its first owner. A
    // refused command is left as it was (alive when something else owns it).
    bool addCommand(CommandBase* command);

    // Erases the first entry stored under the id; false when there is none.
    bool removeCommand(const QString& id);

    // The command of the first entry under the id, or null.
    CommandBase* getCommand(const QString& id) const;
    // As above; position becomes that entry's index, or size() when none matches.
    CommandBase* getCommand(const QString& id, int& position) const;
    bool hasCommand(const QString& id) const;
    bool hasCommand(const QString& id, int& position) const;

    // Null for a position out of range.
    CommandBase* commandAt(int position) const;

    // Lookup by id; never inserts.
    CommandBase* operator[](const QString& id) const;
    using std::vector<CommandBagEntry>::operator[];
};

} // namespace Kvl::UiBase
