#include "StatePrinters.h"

#include <ui_base/command/CommandContext.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <utility>
#include <vector>

namespace Kvl::UiBase {
namespace {

constexpr State::Action Off = State::Off;
constexpr State::Action On = State::On;
constexpr State::Action Unchanged = State::Unchanged;

using Entries = std::vector<std::pair<QString, CommandState>>;

CommandContext makeContext(const Entries& entries)
{
    CommandContext context;
    for (const auto& entry : entries)
        context.overwrite(entry.first, entry.second);
    return context;
}

// The context's entries in key order, for whole-value comparison.
Entries entriesOf(const CommandContext& context)
{
    Entries entries;
    const QMap<QString, CommandState>& states = context.get();
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        entries.emplace_back(it.key(), it.value());
    return entries;
}

// A holds a = {On, On}; B holds a = {Off, Unchanged} and b = {Off, Off}.
const Entries kA = {{"a", CommandState(On, On)}};
const Entries kB = {{"a", CommandState(Off, Unchanged)}, {"b", CommandState(Off, Off)}};

enum class ECombine { And, Or, Not, AndAssign, OrAssign };

struct CombineCase {
    const char* name;
    ECombine op;
    Entries left;
    Entries right;
    Entries expected;
};

CommandContext combine(ECombine op, const CommandContext& left, const CommandContext& right)
{
    CommandContext target(left);
    switch (op) {
    case ECombine::And: return left & right;
    case ECombine::Or: return left | right;
    case ECombine::Not: return !left;
    case ECombine::AndAssign: target &= right; break;
    case ECombine::OrAssign: target |= right; break;
    }
    return target;
}

class CommandContextCombineTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(CommandContextCombineTest, GivesExpectedEntries)
{
    const CombineCase& c = GetParam();
    const CommandContext left = makeContext(c.left);
    const CommandContext right = makeContext(c.right);

    EXPECT_EQ(entriesOf(combine(c.op, left, right)), c.expected);
    // Combination works on copies or on the target only.
    EXPECT_EQ(entriesOf(left), c.left);
    EXPECT_EQ(entriesOf(right), c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandContextCombineTest,
    ::testing::Values(
        CombineCase{"AndKeepsOnlyOwnIds", ECombine::And, kA, kB, {{"a", CommandState(Off, On)}}},
        CombineCase{
            "OrAddsMissingIds", ECombine::Or, kA, kB, {{"a", CommandState(On, On)}, {"b", CommandState(Off, Off)}}},
        CombineCase{"NotNegatesBothFields",
                    ECombine::Not,
                    kB,
                    {},
                    {{"a", CommandState(On, Unchanged)}, {"b", CommandState(On, On)}}},
        CombineCase{"AndAssignWithEmptyChangesNothing", ECombine::AndAssign, kB, {}, kB},
        CombineCase{"OrAssignWithEmptyChangesNothing", ECombine::OrAssign, kB, {}, kB},
        CombineCase{"EmptyAndAssignStaysEmpty", ECombine::AndAssign, {}, kB, {}},
        CombineCase{"EmptyOrAssignCopiesOther", ECombine::OrAssign, {}, kB, kB},
        CombineCase{"OrAddsUnchangedFieldsAsTheyAre",
                    ECombine::OrAssign,
                    {},
                    {{"x", CommandState(Unchanged, Unchanged)}},
                    {{"x", CommandState(Unchanged, Unchanged)}}}),
    [](const ::testing::TestParamInfo<CombineCase>& info) { return std::string(info.param.name); });

TEST(CommandContextTest, DefaultIsEmpty)
{
    EXPECT_TRUE(CommandContext().get().isEmpty());
}

TEST(CommandContextTest, KeysAreCaseSensitiveAndOrdered)
{
    const CommandContext context =
        makeContext({{"b", CommandState()}, {"B", CommandState(On, On)}, {"a", CommandState()}});
    EXPECT_EQ(context.get().keys(), QStringList({"B", "a", "b"}));
}

TEST(CommandContextTest, UpdateWithAllUnchangedLeavesEntries)
{
    CommandContext context = makeContext(kB);
    context.update(CommandState(Unchanged, Unchanged));
    EXPECT_EQ(entriesOf(context), kB);

    context.update(CommandState(On, Unchanged));
    EXPECT_EQ(entriesOf(context), Entries({{"a", CommandState(On, Unchanged)}, {"b", CommandState(On, Off)}}));
}

TEST(CommandContextTest, OverwriteWithAllUnchangedMakesEveryEntryInert)
{
    CommandContext context = makeContext(kB);
    context.overwrite(CommandState(Unchanged, Unchanged));
    EXPECT_EQ(entriesOf(context),
              Entries({{"a", CommandState(Unchanged, Unchanged)}, {"b", CommandState(Unchanged, Unchanged)}}));
}

struct SingleIdCase {
    const char* name;
    bool useUpdate;
    Entries start;
    CommandState given;
    CommandState expected;
};

class CommandContextSingleIdTest : public ::testing::TestWithParam<SingleIdCase> {};

TEST_P(CommandContextSingleIdTest, SetsOnlyThatEntry)
{
    const SingleIdCase& c = GetParam();
    CommandContext context = makeContext(c.start);
    if (c.useUpdate)
        context.update("a", c.given);
    else
        context.overwrite("a", c.given);

    EXPECT_EQ(context.get().value("a"), c.expected);
    EXPECT_EQ(context.get().size(), c.start.empty() ? 1 : static_cast<int>(c.start.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandContextSingleIdTest,
    ::testing::Values(
        // A missing id starts from {Off, Off}.
        SingleIdCase{"UpdateMissing", true, {}, CommandState(On, Unchanged), CommandState(On, Off)},
        SingleIdCase{"UpdateHeld", true, kA, CommandState(Off, Unchanged), CommandState(Off, On)},
        SingleIdCase{"OverwriteMissing", false, {}, CommandState(On, Unchanged), CommandState(On, Unchanged)},
        SingleIdCase{"OverwriteHeld", false, kA, CommandState(Unchanged, Off), CommandState(Unchanged, Off)}),
    [](const ::testing::TestParamInfo<SingleIdCase>& info) { return std::string(info.param.name); });

TEST(CommandContextTest, MutableLookupAddsMissingIdAsOff)
{
    CommandContext context = makeContext(kA);
    CommandState& entry = context["new"];
    EXPECT_EQ(entry, CommandState(Off, Off));
    entry.enabled = On;
    EXPECT_EQ(context.get().value("new"), CommandState(On, Off));
    EXPECT_EQ(context.get().size(), 2);
}

// Reading must not add an entry: an added {Off, Off} would disable and uncheck
// that command the next time the context is applied.
TEST(CommandContextTest, ConstLookupOfMissingIdAddsNothing)
{
    const CommandContext context = makeContext(kA);
    EXPECT_EQ(context["missing"], CommandState(Unchanged, Unchanged));
    EXPECT_EQ(context["a"], CommandState(On, On));
    EXPECT_EQ(entriesOf(context), kA);
}

TEST(CommandContextTest, CopiesAreIndependent)
{
    CommandContext original = makeContext(kA);
    CommandContext copy(original);
    CommandContext assigned;
    assigned = original;

    copy.overwrite("a", CommandState(Off, Off));
    assigned["b"] = CommandState(On, Unchanged);
    original.overwrite(CommandState(Unchanged, Unchanged));

    EXPECT_EQ(entriesOf(copy), Entries({{"a", CommandState(Off, Off)}}));
    EXPECT_EQ(entriesOf(assigned), Entries({{"a", CommandState(On, On)}, {"b", CommandState(On, Off)}}));
    EXPECT_EQ(entriesOf(original), Entries({{"a", CommandState(Unchanged, Unchanged)}}));
}

// Assigning a context replaces its entries whole, Unchanged flags included,
// unlike assigning a single command state.
TEST(CommandContextTest, AssignmentReplacesEntriesExactly)
{
    CommandContext target = makeContext({{"a", CommandState(On, On)}, {"c", CommandState(On, On)}});
    target = makeContext({{"a", CommandState(Unchanged, Off)}});
    EXPECT_EQ(entriesOf(target), Entries({{"a", CommandState(Unchanged, Off)}}));

    CommandContext self = makeContext(kB);
    const CommandContext& alias = self;
    self = alias;
    EXPECT_EQ(entriesOf(self), kB);
}

} // namespace
} // namespace Kvl::UiBase
