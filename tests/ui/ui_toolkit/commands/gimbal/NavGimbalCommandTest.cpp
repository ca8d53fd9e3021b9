// The navigation gimbal command on a real mesh view, headless: its
// properties, where and how large it shows the gimbal, and what it does when
// the view's 3D widget handler is replaced.
#include "GimbalCommandTestSupport.h"

#include <Mavix/Graphics/QvmSphereNode.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>

#include <QPointer>

#include <ostream>

namespace Kvl::UiToolkit::GimbalTest {
namespace {

class GimbalCommandTest : public GimbalCommandFixture {
protected:
    void SetUp() override { setUpView(640, 480, true); }
};

TEST_F(GimbalCommandTest, IsTheCheckableOrbitGimbalOnG)
{
    NavGimbalCommand* found = command();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->commandId(), QStringLiteral("Kvl::UiToolkit::NavGimbalCommand"));
    EXPECT_EQ(found->objectName(), found->commandId());
    EXPECT_EQ(found->text(), QStringLiteral("Orbit gimbal"));
    EXPECT_EQ(found->toolTip(), QStringLiteral("Orbit gimbal<br>Shortcut: G"));
    EXPECT_EQ(found->shortcut(), QKeySequence(Qt::Key_G));
    EXPECT_TRUE(found->isCheckable());
    EXPECT_FALSE(found->isChecked());
    EXPECT_EQ(found->commandTags(), (QStringList{QStringLiteral("mesh"), QStringLiteral("navigation")}));
    EXPECT_EQ(found->gimbal(), nullptr);
    // In the options bar, at rank 5.
    Kvl::UiBase::CommandGroup* bar = found->commandGroup();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("options"));
    EXPECT_EQ(bar->getCommandRank(found->commandId()), 5);
}

TEST_F(GimbalCommandTest, CheckedItShowsTheGimbalAtTheBoundsCentreBoundToTheCamera)
{
    const Vec3f centre = boundsCentre();
    command()->setChecked(true);
    NavGimbalWidget* shown = gimbal();
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(Distance(shown->getPosition(), centre), 1e-5f);
    EXPECT_EQ(shown->getCamera(), camera());
    EXPECT_EQ(shown->getWidgetEventHandler(), handler());
    EXPECT_TRUE(handler()->isRegistered(shown));

    QPointer<NavGimbalWidget> guard(shown);
    command()->setChecked(false);
    EXPECT_EQ(gimbal(), nullptr);
    EXPECT_TRUE(guard.isNull());
}

struct ViewSize {
    int width;
    int height;
    int pixels;
};

std::ostream& operator<<(std::ostream& out, const ViewSize& size)
{
    return out << size.width << "x" << size.height;
}

class GimbalSizeTest : public GimbalCommandFixture, public ::testing::WithParamInterface<ViewSize> {
protected:
    void SetUp() override { setUpView(GetParam().width, GetParam().height, true); }
};

// The axis rings span a quarter of the smaller side, truncated.
TEST_P(GimbalSizeTest, TheAxisRingsSpanAQuarterOfTheSmallerSide)
{
    ASSERT_EQ(camera()->viewWidth(), GetParam().width);
    ASSERT_EQ(camera()->viewHeight(), GetParam().height);
    EXPECT_TRUE(command()->onExecuteAsync(true));
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_NEAR(ringRadiusInPixels(gimbal()), GetParam().pixels, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Views, GimbalSizeTest,
                         ::testing::Values(ViewSize{800, 600, 150}, ViewSize{1001, 1001, 250}, ViewSize{301, 999, 75}));

// Measured at the origin, where a new gimbal starts, a gimbal shown far from
// it came out at the size of the origin's depth until the camera moved.
TEST_F(GimbalCommandTest, FarFromTheOriginTheSizeIsMeasuredWhereTheGimbalStands)
{
    const Vec3f far(400.0f, -250.0f, 120.0f);
    lookAt(far, Vec3f(-9, -14, 11), 30.0f);
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> moved(new Mavix::Graphics::QvmScene());
    auto marker = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmSphereNode>(
        Mavix::Graphics::QvmSphereNode::createAndAddGraphicsNode(moved.get(), Mavix::Graphics::eSceneItemDisplayAid));
    marker->setPosition(far);
    showScene(moved.get());
    lookAt(far, Vec3f(-9, -14, 11), 30.0f);
    ASSERT_LT(Distance(boundsCentre(), far), 1.5f);
    EXPECT_TRUE(command()->onExecuteAsync(true));
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_NEAR(ringRadiusInPixels(gimbal()), 120.0, 0.5);
}

TEST_F(GimbalCommandTest, CheckingTwiceLeavesOnlyTheNewerOneTheOlderGoesAfterItIsMade)
{
    EXPECT_TRUE(command()->onExecuteAsync(true));
    QPointer<NavGimbalWidget> older(gimbal());
    ASSERT_FALSE(older.isNull());
    NavGimbalWidget* heldWhenOlderWent = nullptr;
    QObject::connect(older.data(), &QObject::destroyed, [&]() { heldWhenOlderWent = gimbal(); });
    EXPECT_TRUE(command()->onExecuteAsync(true));
    EXPECT_TRUE(older.isNull());
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_EQ(heldWhenOlderWent, gimbal());
    EXPECT_TRUE(handler()->isRegistered(gimbal()));
}

TEST_F(GimbalCommandTest, UncheckingWithNoneShownDoesNothing)
{
    EXPECT_TRUE(command()->onExecuteAsync(false));
    EXPECT_EQ(gimbal(), nullptr);
}

// Neither the size nor the place is worked out again while it is shown.
TEST_F(GimbalCommandTest, ResizingLeavesAShownGimbalShowingItAgainSizesItAnew)
{
    command()->setChecked(true);
    const NavGimbalWidget* shown = gimbal();
    const Vec3f placed = shown->getPosition();
    const float scale = shown->getScale();
    view->resize(400, 300);
    Testing::settle();
    ASSERT_EQ(gimbal(), shown);
    EXPECT_EQ(gimbal()->getPosition(), placed);
    EXPECT_EQ(gimbal()->getScale(), scale);
    command()->setChecked(false);
    command()->setChecked(true);
    EXPECT_NEAR(ringRadiusInPixels(gimbal()), 75.0, 0.5);
}

TEST_F(GimbalCommandTest, CameraChangesTurnTheShownViewRingTowardsTheViewer)
{
    command()->setChecked(true);
    camera()->fitToScene(1.0f, Vec3d(1, -1, -1), false);
    const Vec3f sight = Unit(ToVec(camera()->getEyePosition()) - ToVec(camera()->getTargetPoint()));
    EXPECT_GT(gimbal()->viewRing()->getDirection().dot(sight), 0.99999f);
}

TEST_F(GimbalCommandTest, CameraChangesWhileHiddenAreIgnored)
{
    camera()->fitToScene(1.0f, Vec3d(1, -1, -1), false);
    EXPECT_EQ(gimbal(), nullptr);
}

class EmptyViewGimbalTest : public GimbalCommandFixture {
protected:
    void SetUp() override { setUpView(640, 480, false); }
};

// The empty scene reports the unit box at the origin.
TEST_F(EmptyViewGimbalTest, WithoutAMeshTheGimbalStandsAtTheCentreOfTheReportedBounds)
{
    ASSERT_EQ(view->getScene3D()->getMainModel(), nullptr);
    command()->setChecked(true);
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_LT(Distance(gimbal()->getPosition(), boundsCentre()), 1e-6f);
    EXPECT_LT(Distance(gimbal()->getPosition(), Vec3f(0, 0, 0)), 1e-6f);
}

// Without a handler nothing is shown, a shown gimbal goes, the button stays checked.
TEST_F(GimbalCommandTest, WithoutAHandlerNothingIsShownAndTheCallStillSucceeds)
{
    command()->setChecked(true);
    QPointer<NavGimbalWidget> shown(gimbal());
    controller->remove3DHandlers();
    EXPECT_TRUE(command()->onExecuteAsync(true));
    EXPECT_EQ(gimbal(), nullptr);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(command()->isChecked());
}

// The gimbal of a handler that went stayed behind in the old scene, out of
// reach of the mouse, while the button showed it checked.
TEST_F(GimbalCommandTest, AGimbalOfAReplacedHandlerIsMadeAnewOnTheCurrentOne)
{
    command()->setChecked(true);
    QPointer<NavGimbalWidget> old(gimbal());
    controller->remove3DHandlers();
    controller->add3DHandlers();
    camera()->fitToScene(1.0f, Vec3d(1, -1, -1), false);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(gimbal(), nullptr);
    EXPECT_EQ(gimbal()->getWidgetEventHandler(), handler());
    EXPECT_TRUE(handler()->isRegistered(gimbal()));
    EXPECT_EQ(gimbal()->getCamera(), camera());
    EXPECT_TRUE(command()->isChecked());
}

TEST_F(GimbalCommandTest, AGimbalWhoseHandlerWentWithNoneAfterIsRemoved)
{
    command()->setChecked(true);
    QPointer<NavGimbalWidget> old(gimbal());
    controller->remove3DHandlers();
    camera()->fitToScene(1.0f, Vec3d(1, -1, -1), false);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(gimbal(), nullptr);
}

} // namespace
} // namespace Kvl::UiToolkit::GimbalTest
