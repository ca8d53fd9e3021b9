// Fit to view frames the whole scene, from the Home key or any execution.
#include "NavigationTestSupport.h"

#include <ui_toolkit/commands/navigation/FitToViewCommand.h>

#include <QApplication>

namespace Kvl::UiToolkit::Testing {
namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

// The bunny as the fixture framed it, then seen from elsewhere.
class FitToViewTest : public NavigationFixture {
protected:
    void SetUp() override
    {
        NavigationFixture::SetUp();
        framedEye = camera()->getEyePosition();
        framedTarget = camera()->getTargetPoint();
    }

    void lookFromElsewhere()
    {
        camera()->fitToScene(3.0f, CameraToolTest::Vec3d(1, 1, 0), false);
        ASSERT_GT((camera()->getEyePosition() - framedEye).length(), 1e-2f);
    }

    void expectFramed() const
    {
        EXPECT_LT((camera()->getEyePosition() - framedEye).length(), 1e-3f);
        EXPECT_LT((camera()->getTargetPoint() - framedTarget).length(), 1e-3f);
    }

    Vec3f framedEye;
    Vec3f framedTarget;
};

TEST_F(FitToViewTest, HomeOnTheFocusedViewFramesTheScene)
{
    QApplication::setActiveWindow(view);
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    lookFromElsewhere();
    QTest::keyClick(view, Qt::Key_Home);
    Settle();
    expectFramed();
}

TEST_F(FitToViewTest, EveryExecutionFramesWhateverItsArgument)
{
    Kvl::UiBase::CommandBase* fit = command(FitToViewCommand::className());
    ASSERT_NE(fit, nullptr);
    for (const bool checked : {true, false}) {
        lookFromElsewhere();
        EXPECT_TRUE(fit->onExecuteAsync(checked));
        expectFramed();
    }
}

// Left checkable, as constructed, each toggle on or off frames once.
TEST_F(FitToViewTest, LeftCheckableEachToggleFrames)
{
    const std::shared_ptr<FitToViewCommand> fit(new FitToViewCommand(controller, QStringLiteral("navigation")));
    ASSERT_TRUE(fit->isCheckable());
    EXPECT_EQ(fit->baseGroupName(), QStringLiteral("navigation"));
    for (int click = 0; click < 2; ++click) {
        lookFromElsewhere();
        fit->trigger();
        expectFramed();
    }
    EXPECT_FALSE(fit->isChecked());
}

// The contexts of the navigation tag (a held C, X or Z) leave it alone.
TEST_F(FitToViewTest, CarriesTheMeshTagOnly)
{
    Kvl::UiBase::CommandBase* fit = command(FitToViewCommand::className());
    EXPECT_EQ(fit->commandTags(), QStringList{QStringLiteral("mesh")});
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::Key_Home));
    EXPECT_FALSE(controller->findCommands(QStringLiteral("navigation")).contains(fit));
}

TEST_F(EmptyViewFixture, FitToViewRunsWithNoMesh)
{
    Kvl::UiBase::CommandBase* fit = command(FitToViewCommand::className());
    ASSERT_NE(fit, nullptr);
    EXPECT_TRUE(fit->onExecuteAsync(false));
}

} // namespace
} // namespace Kvl::UiToolkit::Testing
