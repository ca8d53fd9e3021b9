// The first-person navigation command in the mesh view controller's
// navigation bar, and its tool driven through the controller's routing.
#include "../../commands/navigation/NavigationTestSupport.h"
#include "MoveTestSupport.h"

#include <common_res/String.h>
#include <ui_base/command/CycleCheckableCommand.h>
#include <ui_toolkit/commands/CancelCommand.h>
#include <ui_toolkit/commands/navigation/FirstPersonNavigationCommand.h>
#include <ui_toolkit/commands/navigation/NavCommandGroup.h>
#include <ui_toolkit/commands/navigation/OrbitCommand.h>
#include <ui_toolkit/commands/selection/SelectionCommand.h>
#include <ui_toolkit/tools/Orbit.h>
#include <ui_toolkit/tools/WindowSelection.h>

#include <QKeySequence>

namespace Kvl::UiToolkit::Testing {
namespace {

using MoveToolTest::CursorImage;
using MoveToolTest::kOnBunny;

// Checks are made from outside: a test looks a command up by class name, changes its checked state
// or sends input through the controller, then reads the top of the left button's tool stack or the
// camera.
class FirstPersonCommandTest : public NavigationFixture {
protected:
    Kvl::UiBase::CommandBase* firstPerson() const { return command(FirstPersonNavigationCommand::className()); }
    // Looks at the type of the top tool only. It can't tell which Move instance it is or what lies
    // beneath, so tests that care compare pointers or count the pops.
    bool leftIsMove() const { return IsA<Move>(leftTool().get()); }

    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        // The event goes to the controller, not to the tool, so routing between the tools is
        // covered as well. A delta of 120 is one standard wheel notch.
        QWheelEvent event = CameraToolTest::Wheel(kOnBunny.x(), kOnBunny.y(), QPoint(0, delta), modifiers);
        (void)controller->mouseWheel(&event);
    }

    CameraToolTest::Vec3d eye() const { return camera()->getEyePosition().toDouble(); }
};

TEST_F(FirstPersonCommandTest, IsTheNavigationBarsDefaultUnderItsId)
{
    Kvl::UiBase::CommandBase* cmd = firstPerson();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->commandId(), QStringLiteral("Kvl::UiToolkit::FirstPersonNavigationCommand"));
    EXPECT_EQ(cmd->objectName(), cmd->commandId());
    // Spelled out as a literal because the lookup goes through className() itself and would still
    // succeed after a rename.
    EXPECT_STREQ(cmd->metaObject()->className(), "Kvl::UiToolkit::FirstPersonNavigationCommand");
    EXPECT_EQ(cmd->baseGroupName(), QStringLiteral("navigationmodes"));
    EXPECT_EQ(cmd->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("navigation")}));
    EXPECT_EQ(cmd->text(), QStringLiteral("First Person navigation mode"));
    EXPECT_EQ(cmd->toolTip(), QStringLiteral("First person navigation mode"));
    EXPECT_TRUE(cmd->isCheckable());
    EXPECT_FALSE(cmd->isChecked());
    EXPECT_TRUE(cmd->shortcut().isEmpty());
    auto* bar = qobject_cast<NavCommandGroup*>(cmd->commandGroup());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCommandRank(cmd->commandId()), 4);
    // The Space and Esc tests below depend on this default: both return to it.
    EXPECT_EQ(bar->getDefaultAction().lock().get(), cmd);
}

// Checking runs the command before setChecked returns; the view shows the crosshair.
TEST_F(FirstPersonCommandTest, CheckedPutsOneActiveMoveToolOnTheLeftButtonAndUncheckedTakesItOff)
{
    firstPerson()->setChecked(true);
    ASSERT_TRUE(leftIsMove());
    EXPECT_TRUE(leftTool()->isActive());
    EXPECT_EQ(view->cursor().pixmap().toImage(), CursorImage("XjwCrosshair"));
    // Held weakly on purpose: a shared pointer here would keep the tool alive, and the expiry
    // check below could never pass.
    const std::weak_ptr<Kvl::UiBase::InteractiveTool> pushed = leftTool();

    firstPerson()->setChecked(false);
    EXPECT_FALSE(leftIsMove());
    EXPECT_TRUE(pushed.expired());
    EXPECT_EQ(popAllLeftTools(), 0);
}

TEST_F(FirstPersonCommandTest, UncheckedUnderAnotherToolLeavesTheStackAndItsToolComesBackLater)
{
    firstPerson()->setChecked(true);
    // A shared pointer this time, so that the tool uncovered later can be compared with this very
    // instance.
    const std::shared_ptr<Kvl::UiBase::InteractiveTool> own = leftTool();
    const auto other = std::make_shared<Orbit>(view);
    controller->pushTool(EToolActivationButton_Left, other);
    // The top tool now belongs to someone else. A command that simply popped the top on unchecking
    // would take Orbit off here.
    firstPerson()->setChecked(false);
    EXPECT_EQ(leftTool(), other);
    (void)controller->popTool(EToolActivationButton_Left);
    EXPECT_EQ(leftTool(), own);
    EXPECT_TRUE(own->isActive());
}

// Orbit's tool goes before first person's comes: only the Move tool is left.
TEST_F(FirstPersonCommandTest, CheckingItAfterOrbitLeavesOnlyItsTool)
{
    command(OrbitCommand::className())->setChecked(true);
    firstPerson()->setChecked(true);
    EXPECT_FALSE(command(OrbitCommand::className())->isChecked());
    EXPECT_TRUE(leftIsMove());
    // A count of 2 would mean that Orbit's tool was still lying underneath.
    EXPECT_EQ(popAllLeftTools(), 1);
}

// Space from a selection tool comes back to first-person navigation, the
// navigation bar's default, not to the camera command used before.
TEST_F(FirstPersonCommandTest, SpaceFromSelectionReturnsToFirstPersonNavigation)
{
    // Makes orbit the camera command used last. Without this step, returning to the default and
    // returning to the previous command would look the same.
    command(OrbitCommand::className())->setChecked(true);
    command(WindowSelectionCommand::className())->setChecked(true);
    ASSERT_TRUE(IsA<WindowSelection>(leftTool().get()));
    Kvl::UiBase::CommandBase* space = command(Kvl::UiBase::CycleCheckableCommand::className());
    ASSERT_NE(space, nullptr);
    // trigger() below bypasses the keyboard, so the key binding needs its own check.
    ASSERT_EQ(space->shortcut(), QKeySequence(Qt::Key_Space));

    space->trigger();
    EXPECT_TRUE(firstPerson()->isChecked());
    EXPECT_FALSE(command(OrbitCommand::className())->isChecked());
    EXPECT_FALSE(command(WindowSelectionCommand::className())->isChecked());
    EXPECT_TRUE(leftIsMove());
}

// Esc with nothing to cancel switches from orbit back to first person.
TEST_F(FirstPersonCommandTest, EscWithNothingToCancelReturnsToFirstPersonNavigation)
{
    command(OrbitCommand::className())->setChecked(true);
    EXPECT_TRUE(command(CancelCommand::className())->onExecute(false));
    EXPECT_TRUE(firstPerson()->isChecked());
    EXPECT_TRUE(leftIsMove());
    EXPECT_EQ(popAllLeftTools(), 1);
}

// Through the controller: a left drag walks, keys walk, and Ctrl wheel steps
// hover before the wheel's own zoom tool is asked.
TEST_F(FirstPersonCommandTest, TheControllersInputReachesTheMoveTool)
{
    firstPerson()->setChecked(true);
    const Hwx::Objects::SBox3 box = scene->getBounds();
    // Half the diagonal of the scene's bounding box, the unit for the step lengths below.
    const double radius = (CameraToolTest::Vec3d(box.Max) - CameraToolTest::Vec3d(box.Min)).length() / 2.0;
    // Read once for all steps: a purely vertical drag, a walking key and a hover move the eye
    // without turning the view.
    const CameraToolTest::Vec3d forward = camera()->getViewDirection().toDouble();
    const CameraToolTest::Vec3d up = scene->getUCSUp().toDouble().normalized();

    CameraToolTest::Vec3d before = eye();
    leftDrag(kOnBunny, kOnBunny + QPoint(0, -50));
    // 50 pixels up at 0.2 % of the radius per pixel give 0.1 of the radius, forward.
    MoveToolTest::ExpectNear(eye(), before + forward * (0.1 * radius), 1e-4 * radius);
    EXPECT_EQ(controller->getOperatingTool(), nullptr);

    // The eye is read again before each input, so each step is measured alone and earlier
    // tolerances don't add up.
    before = eye();
    key(QEvent::KeyPress, Qt::Key_W);
    MoveToolTest::ExpectNear(eye(), before + forward * (0.02 * radius), 1e-5 * radius);

    before = eye();
    wheel(120, Qt::ControlModifier);
    // Ctrl makes it a single notch of 2 %; a hover step without Ctrl would take three notches, 6
    // %.
    MoveToolTest::ExpectNear(eye(), before + up * (0.02 * radius), 1e-5 * radius);
}

// A plain wheel step right after a key falls through to the wheel's zoom tool.
TEST_F(FirstPersonCommandTest, APlainWheelStepAfterAKeyZoomsThroughTheWheelTool)
{
    firstPerson()->setChecked(true);
    // Shift alone walks nowhere but still selects first-person navigation, a mode in which the
    // Move tool leaves a plain wheel step unhandled.
    key(QEvent::KeyPress, Qt::Key_Shift);
    // Walking and hovering shift eye and target together and keep this distance, so only a zoom
    // can shorten it.
    const double before = (camera()->getTargetPoint() - camera()->getEyePosition()).length();
    wheel(120, Qt::NoModifier);
    const double after = (camera()->getTargetPoint() - camera()->getEyePosition()).length();
    EXPECT_LT(after, before);
    EXPECT_NE(controller->getOperatingTool(), nullptr) << "the zoom tool's run of steps";
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
