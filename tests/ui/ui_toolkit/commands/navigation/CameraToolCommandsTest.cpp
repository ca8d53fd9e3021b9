// The orbit, pan and zoom commands as the navigation bar holds them: their
// tool on the left button while checked, exclusive checking, and a held C, X
// or Z key that switches them off and on again around its own tool.
#include "NavigationTestSupport.h"

#include <ui_base/command/CommandGroup.h>
#include <ui_toolkit/commands/navigation/DefaultNavigationCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/navigation/PanCommand.h>
#include <ui_toolkit/commands/navigation/ZoomCommand.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/Pan.h>
#include <ui_toolkit/tools/Zoom.h>

#include <ostream>

namespace Kvl::UiToolkit::Testing {
namespace {

using Kvl::UiBase::InteractiveTool;

struct CameraCommandCase {
    const char* name;
    QString id;
    ToolKindTest isItsTool;
    int rank;
    // A spring-loaded key whose tool is of another kind.
    int otherKey;
};

const CameraCommandCase kCameraCommands[] = {
    {"Orbit", OrbitCommand::className(), &IsA<Orbit>, 4, Qt::Key_X},
    {"Pan", PanCommand::className(), &IsA<Pan>, 3, Qt::Key_C},
    {"Zoom", ZoomCommand::className(), &IsA<Zoom>, 2, Qt::Key_X},
};

void PrintTo(const CameraCommandCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

std::string CaseName(const ::testing::TestParamInfo<CameraCommandCase>& info)
{
    return info.param.name;
}

class CameraToolCommandTest : public NavigationFixture, public ::testing::WithParamInterface<CameraCommandCase> {
protected:
    Kvl::UiBase::CommandBase* theCommand() const { return command(GetParam().id); }
    bool leftIsItsTool() const { return GetParam().isItsTool(leftTool().get()); }
};

TEST_P(CameraToolCommandTest, SitsInTheNavigationBarUnderItsId)
{
    Kvl::UiBase::CommandBase* cmd = theCommand();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->objectName(), GetParam().id);
    auto* bar = qobject_cast<NavCommandGroup*>(cmd->commandGroup());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCommandRank(GetParam().id), GetParam().rank);
    EXPECT_EQ(cmd->baseGroupName(), QStringLiteral("springloaded"));
    EXPECT_EQ(cmd->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("navigation")}));
    EXPECT_TRUE(cmd->isCheckable());
    EXPECT_FALSE(cmd->isChecked());
    EXPECT_TRUE(cmd->shortcut().isEmpty());
}

// Checking runs the command before setChecked returns: the tool is there at once.
TEST_P(CameraToolCommandTest, CheckedPutsOneActiveToolOnTheLeftButtonAndUncheckedTakesItOff)
{
    theCommand()->setChecked(true);
    ASSERT_TRUE(leftIsItsTool());
    EXPECT_TRUE(leftTool()->isActive());
    const std::weak_ptr<InteractiveTool> pushed = leftTool();

    theCommand()->setChecked(false);
    EXPECT_FALSE(leftIsItsTool());
    EXPECT_TRUE(pushed.expired());
    EXPECT_EQ(popAllLeftTools(), 0);
}

TEST_P(CameraToolCommandTest, ItsToolMovesTheCameraOnALeftDrag)
{
    const QPoint from(300, 250);
    const QPoint to(360, 200);
    const auto eyeBefore = camera()->getEyePosition();
    leftDrag(from, to);
    EXPECT_EQ((camera()->getEyePosition() - eyeBefore).length(), 0.0f) << "the bare left button moves nothing";

    theCommand()->setChecked(true);
    leftDrag(from, to);
    EXPECT_GT((camera()->getEyePosition() - eyeBefore).length(), 1e-3f);
}

TEST_P(CameraToolCommandTest, UncheckedUnderAnotherToolLeavesTheStackAndItsToolComesBackLater)
{
    theCommand()->setChecked(true);
    const std::shared_ptr<InteractiveTool> own = leftTool();
    controller->pushTool(EToolActivationButton_Left, std::make_shared<InteractiveTool>());

    theCommand()->setChecked(false);
    EXPECT_FALSE(leftIsItsTool());
    (void)controller->popTool(EToolActivationButton_Left);
    EXPECT_EQ(leftTool(), own);
    EXPECT_TRUE(own->isActive());
}

// A held key's context switches the command off while the key's tool is on
// top, and on again once that tool is gone: the command's first tool is on
// top again then, and must not be covered by a second one, which would leave
// the first buried to take the left button back after the command is off.
TEST_P(CameraToolCommandTest, ASpringLoadedKeyTapLeavesExactlyTheCommandsOwnTool)
{
    theCommand()->setChecked(true);
    const std::shared_ptr<InteractiveTool> own = leftTool();

    key(QEvent::KeyPress, GetParam().otherKey);
    Settle();
    EXPECT_FALSE(theCommand()->isChecked());
    EXPECT_FALSE(leftIsItsTool());
    key(QEvent::KeyRelease, GetParam().otherKey);
    Settle();

    ASSERT_TRUE(theCommand()->isChecked());
    EXPECT_EQ(leftTool(), own);
    EXPECT_TRUE(own->isActive());
    theCommand()->setChecked(false);
    EXPECT_FALSE(leftIsItsTool()) << "a second tool of the command was left on the left button";
    EXPECT_EQ(popAllLeftTools(), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, CameraToolCommandTest, ::testing::ValuesIn(kCameraCommands), CaseName);

class CameraToolCommandWithoutMeshTest : public EmptyViewFixture,
                                         public ::testing::WithParamInterface<CameraCommandCase> {};

TEST_P(CameraToolCommandWithoutMeshTest, StillPutsItsTool)
{
    command(GetParam().id)->setChecked(true);
    EXPECT_TRUE(GetParam().isItsTool(leftTool().get()));
}

INSTANTIATE_TEST_SUITE_P(Commands, CameraToolCommandWithoutMeshTest, ::testing::ValuesIn(kCameraCommands), CaseName);

// The command checked before is switched off, and its tool popped while it is
// still on top, before the new one pushes its own.
TEST_F(NavigationFixture, SwitchingFromOrbitToPanLeavesOnlyThePanTool)
{
    Log log;
    const auto recorder = std::make_shared<ExecutionLog>(log);
    command(OrbitCommand::className())->setChecked(true);
    command(OrbitCommand::className())->addObserver(recorder, false);
    command(PanCommand::className())->addObserver(recorder, false);

    command(PanCommand::className())->setChecked(true);

    EXPECT_EQ(log, (Log{"Kvl::UiToolkit::OrbitCommand:off", "Kvl::UiToolkit::PanCommand:on"}));
    EXPECT_FALSE(command(OrbitCommand::className())->isChecked());
    EXPECT_TRUE(command(NavCommandGroup::className())->isChecked());
    EXPECT_TRUE(IsA<Pan>(leftTool().get()));
    EXPECT_EQ(popAllLeftTools(), 1);
}

TEST_F(NavigationFixture, DefaultNavigationLeavesTheToolsAlone)
{
    const std::shared_ptr<DefaultNavigationCommand> defaultNavigation(new DefaultNavigationCommand(controller));
    const std::shared_ptr<InteractiveTool> before = leftTool();
    EXPECT_EQ(defaultNavigation->commandId(), QStringLiteral("Kvl::UiToolkit::DefaultNavigationCommand"));
    EXPECT_EQ(defaultNavigation->baseGroupName(), QStringLiteral("defaultnav"));
    EXPECT_TRUE(defaultNavigation->hasTag(QStringLiteral("navigation")));
    for (const bool checked : {true, false}) {
        defaultNavigation->setChecked(checked);
        EXPECT_TRUE(defaultNavigation->onExecuteAsync(checked));
        EXPECT_EQ(leftTool(), before);
    }
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
