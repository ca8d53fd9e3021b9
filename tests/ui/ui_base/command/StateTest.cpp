/*
 * Checks the three-valued State and CommandState, which pairs one State for enabled with one for
 * checked. The rule behind most tests is that Unchanged carries no opinion: assigning it leaves
 * the target as it was, while `overwrite` and copy construction do carry it over. The compound
 * operators run through a table by way of `apply`, and the last test checks that Qt can create,
 * copy and find the pair by its registered type.
 */
#include "StatePrinters.h"

#include <ui_base/command/CommandState.h>

#include <gtest/gtest.h>

#include <QMetaType>
#include <QVariant>

namespace Kvl::UiBase {
namespace {

constexpr State::Action Off = State::Off;
constexpr State::Action On = State::On;
constexpr State::Action Unchanged = State::Unchanged;

TEST(StateTest, DefaultsAndConversions)
{
    EXPECT_EQ(State(), Unchanged);
    EXPECT_EQ(State(true), On);
    EXPECT_EQ(State(false), Off);
    // Unlike a lone State, which starts Unchanged, a default CommandState starts with both fields
    // Off.
    EXPECT_EQ(CommandState(), CommandState(Off, Off));

    EXPECT_TRUE(static_cast<bool>(State(On)));
    EXPECT_FALSE(static_cast<bool>(State(Off)));
    // The conversion to bool folds three values into two: Unchanged reads as false, just like Off.
    // Code that must tell them apart has to convert to Action.
    EXPECT_FALSE(static_cast<bool>(State(Unchanged)));
    EXPECT_EQ(static_cast<State::Action>(State(On)), On);
}

TEST(StateTest, NegationKeepsUnchanged)
{
    EXPECT_EQ(!State(Off), On);
    EXPECT_EQ(!State(On), Off);
    EXPECT_EQ(!State(Unchanged), Unchanged);
}

TEST(StateTest, AssignmentSkipsUnchangedButOverwriteAndCopyDoNot)
{
    State fromState(On);
    fromState = State(Unchanged);
    EXPECT_EQ(fromState, On);

    // The skip must also hold when a bare Action is assigned instead of a State.
    State fromAction(On);
    fromAction = Unchanged;
    EXPECT_EQ(fromAction, On);
    fromAction = Off;
    EXPECT_EQ(fromAction, Off);

    // Since assignment skips Unchanged, `overwrite` is what brings an already set State back to
    // it.
    State overwritten(On);
    overwritten.overwrite(State(Unchanged));
    EXPECT_EQ(overwritten, Unchanged);

    // A new object has no earlier value to keep, so copy construction takes Unchanged literally.
    const State source(Unchanged);
    const State copy(source);
    EXPECT_EQ(copy, Unchanged);
}

enum class ECompound { And, Or, Xor };

// One table cell: `target op= right` must give `expected`.
struct CompoundCase {
    ECompound op;
    State::Action target;
    State::Action right;
    State::Action expected;
};

// Takes `target` by value, so the operator works on a local State. The result leaves by copy
// construction, which preserves Unchanged where an assignment would drop it.
State apply(ECompound op, State target, const State& right)
{
    switch (op) {
    case ECompound::And: return target &= right;
    case ECompound::Or: return target |= right;
    case ECompound::Xor: return target ^= right;
    }
    return target;
}

class StateCompoundTest : public ::testing::TestWithParam<CompoundCase> {};

TEST_P(StateCompoundTest, FollowsTruthTable)
{
    const CompoundCase& c = GetParam();
    EXPECT_EQ(apply(c.op, State(c.target), State(c.right)), c.expected)
        << stateName(c.target) << " op " << stateName(c.right);
}

// Every cell of the three tables: Unchanged on the right is neutral, an
// Unchanged target takes the right side.
INSTANTIATE_TEST_SUITE_P(
    AllCells, StateCompoundTest,
    ::testing::Values(
        CompoundCase{ECompound::And, Off, Off, Off}, CompoundCase{ECompound::And, Off, On, Off},
        CompoundCase{ECompound::And, Off, Unchanged, Off}, CompoundCase{ECompound::And, On, Off, Off},
        CompoundCase{ECompound::And, On, On, On}, CompoundCase{ECompound::And, On, Unchanged, On},
        CompoundCase{ECompound::And, Unchanged, Off, Off}, CompoundCase{ECompound::And, Unchanged, On, On},
        CompoundCase{ECompound::And, Unchanged, Unchanged, Unchanged}, CompoundCase{ECompound::Or, Off, Off, Off},
        CompoundCase{ECompound::Or, Off, On, On}, CompoundCase{ECompound::Or, Off, Unchanged, Off},
        CompoundCase{ECompound::Or, On, Off, On}, CompoundCase{ECompound::Or, On, On, On},
        CompoundCase{ECompound::Or, On, Unchanged, On}, CompoundCase{ECompound::Or, Unchanged, Off, Off},
        CompoundCase{ECompound::Or, Unchanged, On, On}, CompoundCase{ECompound::Or, Unchanged, Unchanged, Unchanged},
        CompoundCase{ECompound::Xor, Off, Off, Off}, CompoundCase{ECompound::Xor, Off, On, On},
        CompoundCase{ECompound::Xor, Off, Unchanged, Off}, CompoundCase{ECompound::Xor, On, Off, On},
        CompoundCase{ECompound::Xor, On, On, Off}, CompoundCase{ECompound::Xor, On, Unchanged, On},
        CompoundCase{ECompound::Xor, Unchanged, Off, Off}, CompoundCase{ECompound::Xor, Unchanged, On, On},
        CompoundCase{ECompound::Xor, Unchanged, Unchanged, Unchanged}));

TEST(CommandStateTest, AssignmentSkipsUnchangedFields)
{
    // Each field decides for itself: (On, On) assigned from (Off, Unchanged) takes Off for enabled
    // and keeps On for checked.
    CommandState target(On, On);
    target = CommandState(Off, Unchanged);
    EXPECT_EQ(target, CommandState(Off, On));

    CommandState overwritten(On, On);
    overwritten.overwrite(CommandState(Off, Unchanged));
    EXPECT_EQ(overwritten, CommandState(Off, Unchanged));

    const CommandState copy(overwritten);
    EXPECT_EQ(copy, CommandState(Off, Unchanged));
}

TEST(CommandStateTest, RegisteredWithQtUnderItsQualifiedName)
{
    // Registering is repeatable: a second call must return the same id instead of making a second
    // type.
    const int id = CommandState::registerMetaType();
    EXPECT_EQ(CommandState::registerMetaType(), id);
    // Qt resolves types by the text of their name, for example in a signal signature read at run
    // time, so the namespace-qualified spelling has to lead to this id.
    EXPECT_EQ(QMetaType::type("Kvl::UiBase::CommandState"), id);

    const CommandState value(On, Unchanged);
    // With a source, `create` copy-constructs, so Unchanged survives. With a null source it
    // default-constructs, which gives (Off, Off).
    void* copied = QMetaType::create(id, &value);
    void* made = QMetaType::create(id, nullptr);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(*static_cast<CommandState*>(copied), value);
    EXPECT_EQ(*static_cast<CommandState*>(made), CommandState(Off, Off));
    // `create` returns heap objects as void*, so they must go back through `destroy` with the same
    // id, which runs the matching destructor.
    QMetaType::destroy(id, copied);
    QMetaType::destroy(id, made);

    const QVariant variant = QVariant::fromValue(value);
    EXPECT_EQ(variant.userType(), id);
    EXPECT_EQ(variant.value<CommandState>(), value);
}

} // namespace
} // namespace Kvl::UiBase
