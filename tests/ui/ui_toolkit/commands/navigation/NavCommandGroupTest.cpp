// The navigation group: its fixed id, its default action, and the navigation
// bar the mesh view controller builds from it.
#include "NavigationTestSupport.h"

#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/commands/navigation/FitToViewCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/navigation/PanCommand.h>
#include <ui_toolkit/commands/navigation/ZoomCommand.h>
#include <ui_toolkit/tools/Orbit.h>

namespace Kvl::UiToolkit::Testing {
namespace {

// A group of its own with orbit and pan, orbit its default action.
class NavCommandGroupTest : public EmptyViewFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the commands below are built with its controller.
        EmptyViewFixture::SetUp();
        group = std::make_shared<NavCommandGroup>();
        orbit.reset(new OrbitCommand(controller));
        pan.reset(new PanCommand(controller));
        group->addCommand(orbit, 4);
        group->addCommand(pan, 3);
        // The default is only named here, not checked: every test starts with no checked child.
        group->setDefaultAction(orbit);
    }
    // The group and then the commands are released before the base fixture is torn down, since the
    // commands were built with its controller.
    void TearDown() override
    {
        group.reset();
        orbit.reset();
        pan.reset();
        EmptyViewFixture::TearDown();
    }

    std::shared_ptr<NavCommandGroup> group;
    std::shared_ptr<NavCommand> orbit;
    std::shared_ptr<NavCommand> pan;
};

// The object name passed to the constructor has no effect: id and object name both stay the class
// name, so a lookup by className() finds the group however it was made.
TEST(NavCommandGroupIdTest, IsTheClassNameWhateverObjectNameIsGiven)
{
    for (const QString& name : {QString(), QStringLiteral("navigation"), QStringLiteral("other")}) {
        NavCommandGroup group(QString(), QString(), name);
        EXPECT_EQ(group.commandId(), QStringLiteral("Kvl::UiToolkit::NavCommandGroup"));
        EXPECT_EQ(group.objectName(), group.commandId());
    }
    EXPECT_TRUE(NavCommandGroup().toolTip().isEmpty());
}

TEST_F(NavCommandGroupTest, ExecutedUncheckedChangesNothing)
{
    // A false answer means that the group had nothing to do.
    EXPECT_FALSE(group->onExecuteAsync(false));
    EXPECT_FALSE(orbit->isChecked());
    EXPECT_FALSE(IsA<Orbit>(leftTool().get()));
}

TEST_F(NavCommandGroupTest, ExecutedCheckedWhileAChildIsCheckedChangesNothing)
{
    // Pan is checked because it is not the default. Had orbit been checked, the test could not
    // tell a group that respects the user's choice from one that checks its default again.
    pan->setChecked(true);
    EXPECT_FALSE(group->onExecuteAsync(true));
    EXPECT_TRUE(pan->isChecked());
    EXPECT_FALSE(orbit->isChecked());
    EXPECT_EQ(group->getDefaultAction().lock(), orbit);
}

// The default's own execution has put its tool on the left button by the
// time the call returns.
TEST_F(NavCommandGroupTest, ExecutedCheckedWithNoChildCheckedChecksTheDefault)
{
    EXPECT_TRUE(group->onExecuteAsync(true));
    EXPECT_TRUE(orbit->isChecked());
    EXPECT_TRUE(IsA<Orbit>(leftTool().get()));
}

TEST_F(NavCommandGroupTest, AnEmptyOrVanishedDefaultChecksNothing)
{
    group->setDefaultAction({});
    // The answer is true although nothing gets checked: it reports that no child stood in the way,
    // not that a default was found.
    EXPECT_TRUE(group->onExecuteAsync(true));

    std::shared_ptr<NavCommand> gone(new ZoomCommand(controller));
    group->setDefaultAction(gone);
    // The group keeps its default only weakly and this command was never added as a child, so the
    // reset destroys it and leaves the group with an expired pointer.
    gone.reset();
    EXPECT_TRUE(group->onExecuteAsync(true));

    EXPECT_FALSE(orbit->isChecked());
    EXPECT_FALSE(pan->isChecked());
}

TEST_F(NavCommandGroupTest, APushButtonChildNeverBlocksTheDefault)
{
    auto* fit = new FitToViewCommand(controller, QStringLiteral("navigation"));
    ASSERT_NE(group->addCommand(fit, 1), nullptr);
    // The command is checkable as constructed, so it has to become a push button before the
    // trigger. Otherwise the trigger would check it and the group would see a checked child.
    fit->setCheckable(false);
    fit->trigger();
    EXPECT_TRUE(group->onExecuteAsync(true));
    EXPECT_TRUE(orbit->isChecked());
}

TEST_F(NavCommandGroupTest, ADefaultOutsideTheGroupIsCheckedToo)
{
    // The test holds the command itself, because being named as the default does not keep it
    // alive.
    const std::shared_ptr<NavCommand> outside(new ZoomCommand(controller));
    group->setDefaultAction(outside);
    EXPECT_TRUE(group->onExecuteAsync(true));
    EXPECT_TRUE(outside->isChecked());
}

// Wired as the controller wires its navigation and selection bars: the other
// bar's checked command is switched off before the default runs.
TEST_F(NavCommandGroupTest, TheOtherBarIsSwitchedOffBeforeTheDefaultRuns)
{
    Log log;
    const auto recorder = std::make_shared<ExecutionLog>(log);
    orbit->addObserver(recorder, false);
    Kvl::UiBase::CommandGroup selection;
    auto* selecting = new LoggingCommand(QStringLiteral("selecting"), log);
    ASSERT_NE(selection.addCommand(selecting, 1), nullptr);
    // The two groups listen to each other, so executing either one unchecks the children of the
    // other.
    selection.listenToTrigger(group.get(), SLOT(uncheckChildren(bool)));
    group->listenToTrigger(&selection, SLOT(uncheckChildren(bool)));
    // Checked only after the wiring is in place, which writes the first log entry, "selecting:on".
    selecting->setChecked(true);

    EXPECT_TRUE(group->onExecuteAsync(true));

    // The order is the point: the other bar's command must be off before orbit comes on, or both
    // would be on for a moment.
    EXPECT_EQ(log, (Log{"selecting:on", "selecting:off", "Kvl::UiToolkit::OrbitCommand:on"}));
    EXPECT_FALSE(selection.isChecked());
}

// The navigation bar of the controller.
TEST_F(NavigationFixture, TheNavigationBarHoldsFitZoomPanOrbitFirstPersonInRankOrder)
{
    auto* bar = qobject_cast<NavCommandGroup*>(command(NavCommandGroup::className()));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->baseGroupName(), QStringLiteral("navigation"));
    EXPECT_FALSE(bar->isGrid());
    EXPECT_EQ(bar->toolTip(), QStringLiteral("Navigation tools<br>Shortcut: Home"));
    EXPECT_EQ(controller->ToolPanelGroup()->getCommandRank(bar->commandId()), 5);

    QStringList ids;
    QList<int> ranks;
    // Walks the bag in the bar's own order, so ids and ranks line up entry by entry.
    for (const Kvl::UiBase::CommandBagEntry& entry : bar->commandBag()) {
        ids << entry.first;
        ranks << bar->getCommandRank(entry.first);
    }
    EXPECT_EQ(ids, (QStringList{FitToViewCommand::className(), ZoomCommand::className(), PanCommand::className(),
                                OrbitCommand::className(), FirstPersonNavigationCommand::className()}));
    // Orbit and first-person navigation share rank 4, so the rank alone does not settle their
    // order; the list of ids above pins orbit first.
    EXPECT_EQ(ranks, (QList<int>{1, 2, 3, 4, 4}));
    EXPECT_FALSE(command(FitToViewCommand::className())->isCheckable());
    // The bar hands out a weak pointer. Locking it once keeps the command alive for both checks.
    const std::shared_ptr<NavCommand> fallback = bar->getDefaultAction().lock();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->commandId(), FirstPersonNavigationCommand::className());
}

// The Home button leaves the checked camera command and its tool as they are.
TEST_F(NavigationFixture, FittingToViewKeepsTheCheckedCameraCommand)
{
    command(OrbitCommand::className())->setChecked(true);
    // Fit to view is a push button in this bar, so triggering it must not count as choosing
    // another navigation command, which would uncheck orbit and take its tool away.
    command(FitToViewCommand::className())->trigger();
    EXPECT_TRUE(command(OrbitCommand::className())->isChecked());
    EXPECT_TRUE(IsA<Orbit>(leftTool().get()));
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
