// The rules that keep one environment choice checked: the exclusivity of the
// four choices, the B cycle through the enabled ones, and the flyout's form
// moving with them both ways.
#include "EnvironmentTestSupport.h"

#include <common_res/String.h>
#include <ui_widgets/nodes/CoordinateAxesNode.h>

#include <QAbstractButton>
#include <QSignalSpy>

#include <algorithm>
#include <ostream>

namespace Kvl::UiToolkit::EnvironmentTest {
namespace {

// Plain integers, so the tables and the vectors from checkedChoices compare without casts. The
// values are also the positions in the run log: box 0, shadow 1, grid 2, nothing 3.
constexpr int kBox = Choice::eBoundingBox;
constexpr int kShadow = Choice::eGroundShadow;
constexpr int kGrid = Choice::eCoordinateGrid;
// A real choice with its own command, checked when there is no environment. kNone below means that
// not even this one is checked.
constexpr int kNothing = Choice::eNothing;
// Matches no position, so setQuietly(kNone) unchecks all four.
constexpr int kNone = -1;

// Check and Uncheck change the check state and let that start the run. RunTrue and RunFalse call
// the slot directly, so the run begins before the command's own check state has changed.
enum class Act { Check, Uncheck, RunTrue, RunFalse };

struct ExclusivityCase {
    const char* name;
    int before; // the one checked before, or kNone
    Act act;
    int target;
    int after;                     // the one checked afterwards
    // Written as position and state, so "2:1" is the grid run with true. A run is logged when it
    // ends, so a nested run stands before the one that caused it.
    std::vector<std::string> runs; // every run, in order
};

// GoogleTest prints a failing parameter through this operator. Without it the report would show
// the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const ExclusivityCase& c)
{
    return out << c.name;
}

class EnvironmentExclusivityTest : public EnvironmentFixture, public ::testing::WithParamInterface<ExclusivityCase> {};

// Without a model the choices draw nothing; the rule is all that runs.
TEST_P(EnvironmentExclusivityTest, LeavesOneCheckedAfterEveryChange)
{
    const ExclusivityCase& c = GetParam();
    setUpView(320, 240, false);
    // The rule alone: the form's echoes are the flyout tests' concern.
    QObject::disconnect(toggle(), nullptr, flyout()->form(), nullptr);
    // Comes after the disconnect, because its refresh would otherwise reach the form. It also
    // empties the log, so the runs compared below belong to the act alone.
    setQuietly(c.before);
    EnvironmentCommand* target = choice(c.target);
    switch (c.act) {
    case Act::Check: target->setChecked(true); break;
    case Act::Uncheck: target->setChecked(false); break;
    // The result is dropped on purpose, since a run without a model may refuse, as the box does,
    // while the rule still applies.
    case Act::RunTrue: (void)target->onExecute(true); break;
    case Act::RunFalse: (void)target->onExecute(false); break;
    }
    // Compares the whole list, so a second checked choice fails the test as surely as none at all.
    EXPECT_EQ(checkedChoices(), std::vector<int>{c.after});
    EXPECT_EQ(log->runs, c.runs);
}

// RunGridAfterBox reads like this: unchecking the box leaves none checked, so "No environment" is
// checked (3:1) before the box's run ends (0:0). Then the grid checks itself, and that nested run
// unchecks "No environment" (3:0) and ends (2:1). The outer run ends last (2:1). In
// RunBoxBeforeShadow the box checks itself before the shadow is unchecked, so "No environment"
// never comes up. The names become test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Choices, EnvironmentExclusivityTest,
    ::testing::Values(
        // The old one runs with false once, after the new one's run began.
        ExclusivityCase{"CheckingGridUnchecksShadow", kShadow, Act::Check, kGrid, kGrid, {"1:0", "2:1"}},
        ExclusivityCase{"UncheckingOnlyGridChecksNothing", kGrid, Act::Uncheck, kGrid, kNothing, {"3:1", "2:0"}},
        ExclusivityCase{"UncheckingNothingKeepsItChecked", kNothing, Act::Uncheck, kNothing, kNothing, {"3:1", "3:0"}},
        // Through the slot, before the checked one: the nested run does the work.
        ExclusivityCase{"RunBoxBeforeShadow", kShadow, Act::RunTrue, kBox, kBox, {"1:0", "0:1", "0:1"}},
        // After it: "No environment" is checked on the way.
        ExclusivityCase{"RunGridAfterBox", kBox, Act::RunTrue, kGrid, kGrid, {"3:1", "0:0", "3:0", "2:1", "2:1"}},
        ExclusivityCase{"RunCheckedBoxWithFalse", kBox, Act::RunFalse, kBox, kNothing, {"0:0", "3:1", "0:0"}},
        ExclusivityCase{"FirstCheckFromNone", kNone, Act::Check, kShadow, kShadow, {"1:1"}}),
    [](const ::testing::TestParamInfo<ExclusivityCase>& info) { return std::string(info.param.name); });

struct CycleCase {
    const char* name;
    int before;
    // Positions disabled after the starting choice is set and before the toggle is triggered.
    std::vector<int> disabled;
    int after;
};

std::ostream& operator<<(std::ostream& out, const CycleCase& c)
{
    return out << c.name;
}

class EnvironmentCycleTest : public EnvironmentFixture, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(EnvironmentCycleTest, BStepsToTheNextEnabledChoice)
{
    const CycleCase& c = GetParam();
    // The model is needed, because the toggle changes nothing without one.
    setUpView(320, 240, true);
    // None checked lasts only without the form: its echo would check "No environment".
    if (c.before == kNone)
        QObject::disconnect(toggle(), nullptr, flyout()->form(), nullptr);
    setQuietly(c.before);
    for (int position : c.disabled)
        choice(position)->setEnabled(false);
    toggle()->trigger();
    // A failure also prints the runs, which show the path the cycle took to the wrong choice.
    EXPECT_EQ(checkedChoices(), std::vector<int>{c.after}) << ::testing::PrintToString(log->runs);
}

// The order is box, shadow, grid, nothing, and then the box again. With the grid disabled, the
// shadow steps to nothing. If the checked choice is the only enabled one, the search comes round
// to it. With none checked the search starts at the box, and the box is also the result when none
// is enabled.
INSTANTIATE_TEST_SUITE_P(
    Cycle, EnvironmentCycleTest,
    ::testing::Values(CycleCase{"BoxToShadow", kBox, {}, kShadow}, CycleCase{"ShadowToGrid", kShadow, {}, kGrid},
                      CycleCase{"GridToNothing", kGrid, {}, kNothing}, CycleCase{"NothingToBox", kNothing, {}, kBox},
                      CycleCase{"NoneToBox", kNone, {}, kBox},
                      CycleCase{"DisabledGridSkipped", kShadow, {kGrid}, kNothing},
                      CycleCase{"OnlyCheckedEnabledStays", kShadow, {kBox, kGrid, kNothing}, kShadow},
                      CycleCase{"NoneCheckedNoneEnabled", kNone, {kBox, kShadow, kGrid, kNothing}, kBox}),
    [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

TEST_F(EnvironmentFixture, FourPressesOfBComeBackToTheGroundShadow)
{
    setUpView(320, 240, true);
    // The default context checks the ground shadow.
    ASSERT_EQ(checkedChoices(), std::vector<int>{kShadow});
    std::vector<int> visited;
    for (int press = 0; press < 4; ++press) {
        // Goes through the view's key handling, so the shortcut is tested along with the cycle
        // that trigger() reaches directly.
        QTest::keyClick(view, Qt::Key_B);
        // front() needs at least one checked choice, which the exclusivity rule provides after
        // each press.
        visited.push_back(checkedChoices().front());
    }
    EXPECT_EQ(visited, (std::vector<int>{kGrid, kNothing, kBox, kShadow}));
}

TEST_F(EnvironmentFixture, BWithoutAModelChangesNothing)
{
    setUpView(320, 240, false);
    setQuietly(kShadow);
    // Created after setQuietly, which refreshes the toggle itself and would otherwise be counted.
    QSignalSpy refreshed(toggle(), SIGNAL(setGroundShadowChecked(bool)));
    EXPECT_FALSE(toggle()->onExecuteAsync(false));
    EXPECT_EQ(checkedChoices(), std::vector<int>{kShadow});
    EXPECT_TRUE(log->runs.empty());
    EXPECT_EQ(refreshed.count(), 0);
}

TEST_F(EnvironmentFixture, EveryRefreshTellsAllEightStates)
{
    setUpView(320, 240, false);
    setQuietly(kGrid);
    // Gives the enabled half of the states one false value, so a signal wired to the wrong choice
    // shows up.
    choice(kBox)->setEnabled(false);
    const char* signalNames[] = {SIGNAL(setBoundingBoxChecked(bool)),    SIGNAL(setGroundShadowChecked(bool)),
                                 SIGNAL(setCoordinateGridChecked(bool)), SIGNAL(setNothingnessChecked(bool)),
                                 SIGNAL(setBoundingBoxEnabled(bool)),    SIGNAL(setGroundShadowEnabled(bool)),
                                 SIGNAL(setCoordinateGridEnabled(bool)), SIGNAL(setNothingnessEnabled(bool))};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const char* name : signalNames)
        spies.push_back(std::make_unique<QSignalSpy>(toggle(), name));
    // The three calls differ only in their argument. Each must send all eight signals, changed or
    // not, and the argument must not leak into the states.
    toggle()->update();
    toggle()->update(true);
    toggle()->update(false);
    // In the order of the signal names: first the four checked states, where only the grid is
    // true, then the four enabled states, where only the box is false.
    const bool expected[] = {false, false, true, false, false, true, true, true};
    for (size_t k = 0; k < spies.size(); ++k) {
        SCOPED_TRACE(signalNames[k]);
        ASSERT_EQ(spies[k]->count(), 3);
        // The third emission and its only argument, so this is the state after the last refresh.
        EXPECT_EQ(spies[k]->at(2).at(0).toBool(), expected[k]);
    }
}

TEST_F(EnvironmentFixture, CommandsCarryTheirIdsTextsAndTheEnvironmentTag)
{
    setUpView(320, 240, false);
    // The fourth choice has no class of its own and goes by the id of EnvironmentCommand. The
    // tooltips name B although the shortcut belongs to the toggle.
    struct Expected {
        int position;
        QString id, toolTip;
    } const table[] = {
        {kBox, BoundingBoxCommand::className(), QStringLiteral("Model bounds<br>Shortcut: B")},
        {kShadow, GroundShadowCommand::className(), QStringLiteral("Ground plane<br>Shortcut: B")},
        {kGrid, CoordinateGridCommand::className(), QStringLiteral("Coordinate grid<br>Shortcut: B")},
        {kNothing, EnvironmentCommand::className(), QStringLiteral("No environment<br>Shortcut: B")},
    };
    for (const Expected& e : table) {
        SCOPED_TRACE(e.id.toStdString());
        EnvironmentCommand* command = choice(e.position);
        EXPECT_EQ(command->commandId(), e.id);
        EXPECT_EQ(command->objectName(), e.id);
        EXPECT_EQ(controller->findCommand(e.id), command);
        EXPECT_EQ(command->toolTip(), e.toolTip);
        EXPECT_FALSE(command->icon().isNull());
        EXPECT_TRUE(command->isCheckable());
        EXPECT_TRUE(command->commandTags().contains(Kvl::Resource::String::TAG_ENVIRONMENT));
        EXPECT_EQ(command->executionQoS(), Mavix::Core::eQoSMain);
    }
    // Exactly one of the two is checked by default, which is why tests with a model start from the
    // ground shadow.
    EXPECT_EQ(shadow()->defaultCommandState().checked, Kvl::UiBase::State(true));
    EXPECT_EQ(box()->defaultCommandState().checked, Kvl::UiBase::State(false));
    EXPECT_EQ(toggle()->shortcut(), QKeySequence(Qt::Key_B));
    // The toggle must stay without the tag, or the search by tag below would return more than the
    // four choices.
    EXPECT_FALSE(toggle()->commandTags().contains(Kvl::Resource::String::TAG_ENVIRONMENT));
    ASSERT_NE(flyout(), nullptr);
    EXPECT_EQ(flyout()->toolTip(), QStringLiteral("Environment toggle<br>Shortcut: B"));
    EXPECT_FALSE(flyout()->icon().isNull());
    EXPECT_FALSE(flyout()->isCheckable());
    // The four are found in the cycle's order.
    const QVector<Kvl::UiBase::CommandBase*> tagged = controller->findCommands(Kvl::Resource::String::TAG_ENVIRONMENT);
    // An assertion rather than an expectation, because the loop indexes the result up to 3.
    ASSERT_EQ(tagged.size(), 4);
    for (int position = 0; position < 4; ++position)
        EXPECT_EQ(tagged[position], choice(position));
}

// ---- the flyout's form ----

class EnvironmentFlyoutFormTest : public EnvironmentFixture {
protected:
    // Null when the form has no button of that name. buttonsChecked does not test for it; the
    // tooltip test does.
    QAbstractButton* button(const char* name) const
    {
        return flyout()->form()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    std::vector<bool> buttonsChecked() const
    {
        std::vector<bool> checked;
        for (const char* name : kButtons)
            checked.push_back(button(name)->isChecked());
        return checked;
    }
    // In the order of the choices' positions, so index k in buttonsChecked and position k in
    // checkedChoices mean the same choice.
    static constexpr const char* kButtons[4] = {"boundingbox_button", "groundshadow_button", "coordinategrid_button",
                                                "nothingness_button"};
};

TEST_F(EnvironmentFlyoutFormTest, ButtonsHaveTheirOwnToolTips)
{
    setUpView(320, 240, false);
    // The buttons name the choice alone. The commands' tooltips use other words and add the
    // shortcut.
    const char* tips[] = {"Bounding box", "Ground shadow", "Coordinate grid", "No environment"};
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(button(kButtons[k]), nullptr) << kButtons[k];
        EXPECT_EQ(button(kButtons[k])->toolTip(), QString::fromLatin1(tips[k]));
        EXPECT_TRUE(button(kButtons[k])->isCheckable());
        EXPECT_FALSE(button(kButtons[k])->icon().isNull());
    }
}

TEST_F(EnvironmentFlyoutFormTest, PressingTheGridButtonLeavesOnlyTheGrid)
{
    setUpView(320, 240, true);
    ASSERT_EQ(buttonsChecked(), (std::vector<bool>{false, true, false, false}));
    // click() toggles the button as a user would. The change has to reach the command, and the
    // result has to come back to the other buttons.
    button("coordinategrid_button")->click();
    EXPECT_EQ(checkedChoices(), std::vector<int>{kGrid});
    EXPECT_EQ(buttonsChecked(), (std::vector<bool>{false, false, true, false}));
    // However often it was shown on the way, one grid remains.
    EXPECT_NE(grid()->gridWidget(), nullptr);
    // Axes left over from an earlier showing would raise the count above those of the current
    // node.
    EXPECT_EQ(itemCount(Mavix::Graphics::eSceneItemManipulator), grid()->axesNode()->renderNodes().size());
}

TEST_F(EnvironmentFlyoutFormTest, PressingTheCheckedButtonsFallsBackToNothing)
{
    setUpView(320, 240, true);
    button("boundingbox_button")->click();
    ASSERT_EQ(checkedChoices(), std::vector<int>{kBox});
    // A click on a checked button unchecks it, so the box's command is unchecked and the rule
    // falls back to "No environment".
    button("boundingbox_button")->click();
    EXPECT_EQ(checkedChoices(), std::vector<int>{kNothing});
    EXPECT_EQ(buttonsChecked(), (std::vector<bool>{false, false, false, true}));
    // Pressed again, "No environment" stays checked, and so does its button.
    button("nothingness_button")->click();
    EXPECT_EQ(checkedChoices(), std::vector<int>{kNothing});
    EXPECT_EQ(buttonsChecked(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(EnvironmentFlyoutFormTest, BMovesTheCheckedButton)
{
    setUpView(320, 240, true);
    // Starts from the default ground shadow, so the two triggers lead to the grid and then to "No
    // environment".
    toggle()->trigger();
    EXPECT_EQ(buttonsChecked(), (std::vector<bool>{false, false, true, false}));
    toggle()->trigger();
    EXPECT_EQ(buttonsChecked(), (std::vector<bool>{false, false, false, true}));
}

TEST_F(EnvironmentFlyoutFormTest, ADisablingContextDisablesEveryButton)
{
    setUpView(320, 240, true);
    Kvl::UiBase::CommandContext off;
    for (int position = 0; position < 4; ++position)
        off.overwrite(choice(position)->commandId(),
                      Kvl::UiBase::CommandState(Kvl::UiBase::State(false), Kvl::UiBase::State::Unchanged));
    // The token names this context for popContext, which must bring back the enabled states that
    // were there before.
    const auto token = controller->pushContext(off);
    Testing::settle();
    for (const char* name : kButtons)
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    controller->popContext(token);
    Testing::settle();
    for (const char* name : kButtons)
        EXPECT_TRUE(button(name)->isEnabled()) << name;
}

} // namespace
} // namespace Kvl::UiToolkit::EnvironmentTest
