/*
 * Keeps a map from command id to state and combines such maps entry by entry. Two ways of writing
 * an entry run through the code: plain assignment skips Unchanged flags, while overwrite stores
 * them too, and each method's effect depends on which one it uses.
 */
#include <ui_base/command/CommandContext.h>

namespace Kvl::UiBase {

class CommandContextPrivate {
public:
    QMap<QString, CommandState> states;
};

namespace {

// Combines target with source field by field by the given State compound operator.
template<class Combine>
void combineFields(CommandState& target, const CommandState& source, Combine combine)
{
    combine(target.enabled, source.enabled);
    combine(target.checked, source.checked);
}

} // namespace

CommandContext::CommandContext() : d(std::make_unique<CommandContextPrivate>()) {}

// Written out because the unique_ptr member cannot be copied; the new context gets its own map, so
// later edits do not reach the other one.
CommandContext::CommandContext(const CommandContext& other) : d(std::make_unique<CommandContextPrivate>(*other.d)) {}

CommandContext& CommandContext::operator=(const CommandContext& other)
{
    // The map is replaced as a whole: entry assignment would skip Unchanged flags.
    d->states = other.d->states;
    return *this;
}

CommandContext::~CommandContext() = default;

CommandContext CommandContext::operator&(const CommandContext& other) const
{
    CommandContext result(*this);
    result &= other;
    return result;
}

CommandContext CommandContext::operator|(const CommandContext& other) const
{
    CommandContext result(*this);
    result |= other;
    return result;
}

CommandContext CommandContext::operator!() const
{
    CommandContext result(*this);
    for (CommandState& state : result.d->states) {
        state.enabled.overwrite(!state.enabled);
        state.checked.overwrite(!state.checked);
    }
    return result;
}

// Example: {A, B} &= {B, C} leaves A as it was, combines B and ignores C; |= would also add C.
CommandContext& CommandContext::operator&=(const CommandContext& other)
{
    const QMap<QString, CommandState>& right = other.d->states;
    for (auto it = right.cbegin(); it != right.cend(); ++it) {
        const auto found = d->states.find(it.key());
        if (found != d->states.end())
            combineFields(*found, it.value(), [](State& a, const State& b) { a &= b; });
    }
    return *this;
}

CommandContext& CommandContext::operator|=(const CommandContext& other)
{
    const QMap<QString, CommandState>& right = other.d->states;
    for (auto it = right.cbegin(); it != right.cend(); ++it) {
        const auto found = d->states.find(it.key());
        if (found != d->states.end())
            combineFields(*found, it.value(), [](State& a, const State& b) { a |= b; });
        else
            d->states.insert(it.key(), it.value());
    }
    return *this;
}

void CommandContext::overwrite(const CommandState& state)
{
    for (CommandState& entry : d->states)
        entry.overwrite(state);
}

// Example: for a missing id and the state {On, Unchanged}, the entry starts as {Off, Off} and ends
// as {On, Unchanged}, whereas update leaves {On, Off}.
void CommandContext::overwrite(const QString& id, const CommandState& state)
{
    d->states[id].overwrite(state);
}

void CommandContext::update(const CommandState& state)
{
    for (CommandState& entry : d->states)
        entry = state;
}

void CommandContext::update(const QString& id, const CommandState& state)
{
    d->states[id] = state;
}

// The reference points into the map, so assigning a state through it follows the same skipping
// rule as update.
CommandState& CommandContext::operator[](const QString& id)
{
    return d->states[id];
}

CommandState CommandContext::operator[](const QString& id) const
{
    return d->states.value(id, CommandState(State::Unchanged, State::Unchanged));
}

const QMap<QString, CommandState>& CommandContext::get() const
{
    return d->states;
}

} // namespace Kvl::UiBase
