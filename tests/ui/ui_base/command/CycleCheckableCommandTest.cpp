/*
 * Checks the command that moves the checked state along the children of a group, one step for each
 * shortcut. A fixture builds a group of three checkable tools with a cycle command over it, and
 * table rows list which tool is expected to be checked after each step. Steps go through trigger()
 * where the effect on the tools matters, and through a direct onExecuteAsync call where the
 * returned result matters. The remaining tests cover a disabled, empty or absent group, the id,
 * and the settings of a new command.
 */
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/CycleCheckableCommand.h>

#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Kvl::UiBase::Testing {
namespace {

// A minimal checkable child. Its work does nothing and succeeds, so the checked flag is the one
// thing a test has to look at.
class Tool : public CommandBase {
    Q_OBJECT

public:
    explicit Tool(QString id) : id(std::move(id)) { setCheckable(true); }
    QString commandId() const override { return id; }
    bool onExecuteAsync(bool) override { return true; }

private:
    QString id;
};

// Children "A", "B", "C" in a group named "nav", and a cycle command over it.
struct Cycle {
    // Keeps the group alive while the fixture exists. As the first member it is destroyed last, so
    // the cycle command is gone before the group is released.
    std::shared_ptr<CommandBase> owner;
    CommandGroup* group = new CommandGroup(QString(), QString(), QStringLiteral("nav"));
    // Plain pointers to children that belong to the group, in the order A, B, C. They must not be
    // deleted here.
    std::vector<Tool*> tools;
    std::unique_ptr<CycleCheckableCommand> cycle;

    Cycle()
    {
        owner = group->shared_from_this();
        for (const char* id : {"A", "B", "C"}) {
            auto* tool = new Tool(QString::fromLatin1(id));
            // The number of tools so far serves as the rank, so A, B and C get 0, 1 and 2 and the
            // cycle order matches the order in the vector.
            group->addCommand(tool, static_cast<int>(tools.size()));
            tools.push_back(tool);
        }
        cycle = std::make_unique<CycleCheckableCommand>(nullptr, QKeySequence(Qt::Key_Tab), group);
    }

    // The ids of the checked children, e.g. "B"; "" when none is checked.
    std::string checked() const
    {
        // Joins the ids of all checked tools, so a broken exclusion shows up as "AB" and does not
        // pass for a single checked tool.
        std::string ids;
        for (const Tool* tool : tools) {
            if (tool->isChecked())
                ids += tool->commandId().toStdString();
        }
        return ids;
    }
};

struct CycleCase {
    const char* name;
    int initiallyChecked; // -1: none
    // Indices into the tools, with 0 for A. They are disabled before the first step.
    std::vector<int> disabled;
    // The expected result of checked() after each step; the length of this list also sets how many
    // steps are made.
    std::vector<std::string> afterEachShortcut;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CycleCase. It makes a failure show the name of the row.
void PrintTo(const CycleCase& c, std::ostream* out)
{
    *out << c.name;
}

class CycleSteps : public ::testing::TestWithParam<CycleCase> {};

TEST_P(CycleSteps, ShortcutSwitchesOnTheNextEnabledChild)
{
    const CycleCase& c = GetParam();
    Cycle cycle;
    // The starting tool is checked before any is disabled. A start of -1 skips this and leaves the
    // group with nothing checked.
    if (c.initiallyChecked >= 0)
        cycle.tools[c.initiallyChecked]->setChecked(true);
    for (int index : c.disabled)
        cycle.tools[index]->setEnabled(false);
    for (const std::string& expected : c.afterEachShortcut) {
        cycle.cycle->trigger();
        EXPECT_EQ(cycle.checked(), expected);
    }
}

// The search starts after the checked child, or at the first child when none is checked, and wraps
// at the end. From A with all enabled the steps give B, C and A again; with B disabled they give C
// and then A.
INSTANTIATE_TEST_SUITE_P(Groups, CycleSteps,
                         ::testing::Values(CycleCase{"AllEnabled", 0, {}, {"B", "C", "A"}},
                                           CycleCase{"NoneChecked", -1, {}, {"A", "B"}},
                                           CycleCase{"DisabledMiddleIsSkipped", 0, {1}, {"C", "A"}},
                                           CycleCase{"NoneCheckedFirstDisabled", -1, {0}, {"B"}},
                                           // The only enabled child stays on: switching it off would leave
                                           // the group without a checked tool.
                                           CycleCase{"OnlyEnabledChildStaysOn", 0, {1, 2}, {"A", "A"}}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// Calls the work directly to read its result. The first call checks A, as nothing was checked, and
// reports true; once B and C are disabled, A is the only candidate and already on, so nothing is
// toggled and the result is false.
TEST(CycleCheckableCommand, ResultTellsWhetherAChildWasToggled)
{
    Cycle cycle;
    EXPECT_TRUE(cycle.cycle->onExecuteAsync(false));
    cycle.tools[1]->setEnabled(false);
    cycle.tools[2]->setEnabled(false);
    EXPECT_FALSE(cycle.cycle->onExecuteAsync(false)); // A checked and the only enabled one
}

TEST(CycleCheckableCommand, DisabledGroupDoesNothing)
{
    Cycle cycle;
    cycle.tools[0]->setChecked(true);
    cycle.group->setEnabled(false);
    // Confirms the precondition: in an enabled group the step would move from A to B, and the test
    // would say nothing about a disabled one.
    ASSERT_FALSE(cycle.group->isEnabled());
    EXPECT_FALSE(cycle.cycle->onExecuteAsync(false));
    EXPECT_TRUE(cycle.tools[0]->isChecked());
}

TEST(CycleCheckableCommand, WithoutGroupOrChildrenNothingHappens)
{
    // A null group is accepted: the command can be built and run, and reports that nothing was
    // toggled.
    CycleCheckableCommand lone(nullptr, QKeySequence(Qt::Key_Tab), nullptr);
    EXPECT_FALSE(lone.onExecuteAsync(false));

    CommandGroup* empty = new CommandGroup(QString(), QString(), QStringLiteral("empty"));
    // Holds the empty group for the rest of the test. It is declared before the command over it,
    // so the command is destroyed first.
    std::shared_ptr<CommandBase> owner = empty->shared_from_this();
    CycleCheckableCommand overEmpty(nullptr, QKeySequence(Qt::Key_Tab), empty);
    EXPECT_FALSE(overEmpty.onExecuteAsync(false));
}

// The object name of the group ends the id, so cycle commands over differently named groups have
// different ids. Without a group the id is just the class name.
TEST(CycleCheckableCommand, IdIsClassNameFollowedByGroupName)
{
    Cycle cycle;
    EXPECT_EQ(cycle.cycle->commandId(), QStringLiteral("Kvl::UiBase::CycleCheckableCommandnav"));
    CycleCheckableCommand lone(nullptr, QKeySequence(Qt::Key_Tab), nullptr);
    EXPECT_EQ(lone.commandId(), QStringLiteral("Kvl::UiBase::CycleCheckableCommand"));
    EXPECT_EQ(CycleCheckableCommand::className(), QStringLiteral("Kvl::UiBase::CycleCheckableCommand"));
}

// The command is a plain action even though it works on checkable children. Its main-thread
// setting lets the other tests read the tools right after trigger() without waiting for a worker.
TEST(CycleCheckableCommand, IsANotCheckableShortcutRunningInline)
{
    Cycle cycle;
    CycleCheckableCommand fresh(nullptr, QKeySequence(Qt::Key_F6), cycle.group);
    EXPECT_FALSE(fresh.isCheckable());
    EXPECT_EQ(fresh.shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(fresh.executionQoS(), Mavix::Core::eQoSMain);
    EXPECT_EQ(fresh.group(), cycle.group);
}

} // namespace
} // namespace Kvl::UiBase::Testing

#include "CycleCheckableCommandTest.moc"
