// Ambient occlusion (A) and the status message (D): keys only, in no bar;
// their check state is what the render settings get.
#include "DisplayTestSupport.h"

#include <ui_base/tool/EToolActivationButton.h>
#include <ui_toolkit/commands/display/AmbientOcclusionCommand.h>
#include <ui_toolkit/commands/display/ShowStatusMsgCommand.h>
#include <ui_toolkit/tools/Move.h>
#include <ui_toolkit/tools/Orbit.h>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

class KeyCommandsTest : public DisplayFixture {
protected:
    void SetUp() override
    {
        setUpView(320, 240);
        activate();
    }
};

TEST_F(KeyCommandsTest, TheyAreFoundByIdWithTheirKeysAndIcons)
{
    AmbientOcclusionCommand* occlusion = find<AmbientOcclusionCommand>();
    ShowStatusMsgCommand* status = find<ShowStatusMsgCommand>();
    ASSERT_NE(occlusion, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(occlusion->objectName(), QStringLiteral("Kvl::UiToolkit::AmbientOcclusionCommand"));
    EXPECT_EQ(status->objectName(), QStringLiteral("Kvl::UiToolkit::ShowStatusMsgCommand"));
    EXPECT_EQ(occlusion->shortcut(), QKeySequence(Qt::Key_A));
    EXPECT_EQ(status->shortcut(), QKeySequence(Qt::Key_D));
    EXPECT_FALSE(occlusion->icon().isNull());
    EXPECT_FALSE(status->icon().isNull());
    EXPECT_EQ(status->toolTip(), QStringLiteral("Display status message"));
    EXPECT_FALSE(occlusion->isChecked());
    EXPECT_FALSE(status->isChecked());
}

TEST_F(KeyCommandsTest, APressedTwiceSwitchesOcclusionOnThenOffWithoutAModel)
{
    press(Qt::Key_A);
    EXPECT_TRUE(find<AmbientOcclusionCommand>()->isChecked());
    EXPECT_TRUE(render()->isAmbientOcclusion());
    press(Qt::Key_A);
    EXPECT_FALSE(render()->isAmbientOcclusion());
}

// A toggle of the render settings would follow the key, not the check state:
// with occlusion already on, checking would switch it off, and a context
// reset that unchecks would switch it on.
TEST_F(KeyCommandsTest, OcclusionFollowsTheCheckStateNotTheRenderSettings)
{
    render()->setAmbientOcclusion(true);
    press(Qt::Key_A);
    EXPECT_TRUE(render()->isAmbientOcclusion());
    controller->resetContext();
    Testing::settle();
    EXPECT_FALSE(find<AmbientOcclusionCommand>()->isChecked());
    EXPECT_FALSE(render()->isAmbientOcclusion());
    controller->resetContext();
    Testing::settle();
    EXPECT_FALSE(render()->isAmbientOcclusion());
}

TEST_F(KeyCommandsTest, DShowsTheStatusTopLeftAndAResetHidesIt)
{
    press(Qt::Key_D);
    EXPECT_TRUE(render()->isStatusMessageShown());
    EXPECT_EQ(render()->statusMessageCorner(), 0);
    press(Qt::Key_D);
    EXPECT_FALSE(render()->isStatusMessageShown());
    press(Qt::Key_D);
    controller->resetContext();
    Testing::settle();
    EXPECT_FALSE(find<ShowStatusMsgCommand>()->isChecked());
    EXPECT_FALSE(render()->isStatusMessageShown());
}

// A and D also walk in first-person navigation: while it holds the left
// button they walk, and with another tool there they switch the display.
TEST_F(KeyCommandsTest, FirstPersonNavigationKeepsItsWalkingKeys)
{
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> bunny = CameraToolTest::BunnyScene();
    ASSERT_TRUE(bunny);
    showScene(bunny.get());
    activate();
    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, std::make_shared<Move>(view));
    const Mavix::Objects::Vector3<float> eye = camera()->getEyePosition();
    press(Qt::Key_A);
    press(Qt::Key_D);
    EXPECT_FALSE(find<AmbientOcclusionCommand>()->isChecked());
    EXPECT_FALSE(find<ShowStatusMsgCommand>()->isChecked());
    press(Qt::Key_A);
    EXPECT_GT((camera()->getEyePosition() - eye).length(), 0.0f) << "A did not walk";

    controller->pushTool(Kvl::UiBase::EToolActivationButton_Left, std::make_shared<Orbit>(view));
    press(Qt::Key_A);
    press(Qt::Key_D);
    EXPECT_TRUE(find<AmbientOcclusionCommand>()->isChecked());
    EXPECT_TRUE(find<ShowStatusMsgCommand>()->isChecked());
}

TEST(KeyCommandsWithoutView, ExecutionIsFalseAndChangesNothing)
{
    AmbientOcclusionCommand occlusion(nullptr);
    ShowStatusMsgCommand status(nullptr);
    EXPECT_FALSE(occlusion.onExecuteAsync(true));
    EXPECT_FALSE(status.onExecuteAsync(true));
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
