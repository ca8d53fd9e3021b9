#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/command/CommandState.h>

#include <QMap>
#include <QString>

#include <memory>

namespace Kvl::UiBase {

class CommandContextPrivate;

// The states to apply to a set of commands, keyed by command id (exact,
// case-sensitive, kept in QString order). The command manager applies, pushes
// and pops contexts; commands hand them out for the time they execute.
class KVL_UI_BASE_EXPORT CommandContext {
public:
    CommandContext();
    CommandContext(const CommandContext& other);
    CommandContext& operator=(const CommandContext& other);
    ~CommandContext();

    CommandContext operator&(const CommandContext& other) const;
    CommandContext operator|(const CommandContext& other) const;
    // Both flags of every entry negated; Unchanged flags stay Unchanged.
    CommandContext operator!() const;

    // Combines the entries this context holds with the other's entries of the
    // same ids; ids only the other context holds are not added.
    CommandContext& operator&=(const CommandContext& other);
    // Like &=, but ids only the other context holds are added as they are.
    CommandContext& operator|=(const CommandContext& other);

    // Every entry becomes exactly that state, Unchanged flags included.
    void overwrite(const CommandState& state);
    // The id's entry (added as {Off, Off} when missing) becomes exactly that state.
    void overwrite(const QString& id, const CommandState& state);

    // Every entry is assigned the state; its Unchanged flags keep the entry's value.
    void update(const CommandState& state);
    // The id's entry (added as {Off, Off} when missing) is assigned the state.
    void update(const QString& id, const CommandState& state);

    // The id's entry; a missing id is added as {Off, Off}.
    CommandState& operator[](const QString& id);
    // A copy of the id's entry. Reading never adds an entry: a missing id reads
    // as {Unchanged, Unchanged}, what the context does to that command.
    CommandState operator[](const QString& id) const;

    const QMap<QString, CommandState>& get() const;

private:
    std::unique_ptr<CommandContextPrivate> d;
};

} // namespace Kvl::UiBase
