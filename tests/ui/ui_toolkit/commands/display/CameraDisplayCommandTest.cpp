// Camera positions (K): which camera data counts, the markers at the poses,
// their size steps and the one tooltip they share.
#include "CameraDisplayTestSupport.h"

#include <app_service/scenexml/CpelxDocument.h>
#include <ui_base/tooltip/DefaultTooltip.h>
#include <ui_toolkit/commands/display/DisplayCamerasCommand.h>
#include <ui_widgets/widget3d/IWidget3D.h>

#include <QKeyEvent>

namespace Kvl::UiToolkit::DisplayTest {
namespace {

// Shared ground for the camera tests: a bunny scene with chosen shots in a 640 x 480 view. It
// keeps the scene in a member, so the test can go on using it after show returns.
class CameraDisplayTest : public DisplayFixture {
protected:
    void SetUp() override { setUpView(640, 480); }

    void show(const std::vector<ShotPlace>& shots)
    {
        scene = BunnyWithCameras(shots);
        ASSERT_TRUE(scene);
        showScene(scene.get());
        // Announced after the scene is in the view, so that the command judges the camera data of
        // the new model.
        modelChanged(scene.get());
    }
    DisplayCamerasCommand* command() const { return find<DisplayCamerasCommand>(); }
    // Current scale of each marker, in the order of markers(); empty while none are shown.
    std::vector<float> scales() const
    {
        std::vector<float> all;
        for (const auto& marker : command()->markers())
            all.push_back(marker.first->getScale());
        return all;
    }
    bool pressOnController(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        // Goes straight to the controller's key handler; the result tells whether the key was
        // taken.
        return controller->keyPress(&event);
    }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
};

struct UsableCase {
    const char* name;
    std::vector<ShotPlace> shots;
    bool usable;
};

// gtest finds this when it prints a parameter; without it a failing case would show up as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const UsableCase& c)
{
    return out << c.name;
}

// The fixture is already a gtest test class, so the parameter comes in through WithParamInterface
// rather than TestWithParam, which would add a second Test base.
class UsableShotTest : public CameraDisplayTest, public ::testing::WithParamInterface<UsableCase> {};

// One complete shot is enough: with a.jpg uncalibrated and b.jpg calibrated with an image plane,
// the command is enabled. An empty list disables it like a list of incomplete shots.
TEST_P(UsableShotTest, OnlyACalibratedShotWithAnImagePlaneEnablesTheCommand)
{
    show(GetParam().shots);
    EXPECT_EQ(command()->isEnabled(), GetParam().usable);
    EXPECT_EQ(command()->toolTip(),
              GetParam().usable ? QStringLiteral("Camera positions<br>Shortcut: K<br>Change size: +/-")
                                : QStringLiteral("Camera positions not available.<br>Please reconstruct model."));
}

INSTANTIATE_TEST_SUITE_P(
    Shots, UsableShotTest,
    ::testing::Values(
        UsableCase{"calibrated with image plane", {{"a.jpg", 0, -200, 0, true, true}}, true},
        UsableCase{"not calibrated", {{"a.jpg", 0, -200, 0, false, true}}, false},
        UsableCase{"no image plane", {{"a.jpg", 0, -200, 0, true, false}}, false},
        UsableCase{"one of two counts", {{"a.jpg", 0, -200, 0, false, true}, {"b.jpg", 0, 200, 0, true, true}}, true},
        UsableCase{"no shots", {}, false}));

TEST_F(CameraDisplayTest, AModelWithoutCameraDataDisablesTheCommandAndShowsNothing)
{
    scene = CameraToolTest::BunnyScene();
    showScene(scene.get());
    modelChanged(scene.get());
    EXPECT_FALSE(command()->isEnabled());
    // Called directly, past the enabled state, so the command itself has to refuse.
    EXPECT_FALSE(command()->onExecuteAsync(true));
    EXPECT_TRUE(command()->markers().empty());
}

TEST_F(CameraDisplayTest, EachCameraGetsAMarkerAtItsPoseNamedAfterItsPhoto)
{
    show({{"front.jpg", 10, -300, 20, true, true}, {"back.jpg", -10, 300, 40, true, true}});
    command()->setChecked(true);
    Testing::settle();
    const auto markers = command()->markers();
    ASSERT_EQ(markers.size(), 2u);
    const double radius = scene->getMainModel()->getBoundingBox().radius();
    // One step is 2 % of the radius of the model's bounding box, so a radius of 5 gives 0.1 and
    // markers grow with the model.
    EXPECT_NEAR(command()->sizeStep(), float(radius * 0.02), 1e-5f);
    for (const auto& marker : markers) {
        // The pose keeps its translation in the fourth row, so row 3 is where the camera stands.
        const QVector3D at = marker.second.pose.row(3).toVector3D();
        const Hwx::vec3<float> p = marker.first->getPosition();
        EXPECT_NEAR(p.x, at.x(), 1e-3f);
        EXPECT_NEAR(p.y, at.y(), 1e-3f);
        EXPECT_NEAR(p.z, at.z(), 1e-3f);
        // Told apart by name, as the order of the markers is not part of the check.
        if (marker.second.name == QStringLiteral("front.jpg"))
            EXPECT_NEAR(p.y, -300.0f, 1e-3f);
        else
            EXPECT_EQ(marker.second.name, QStringLiteral("back.jpg"));
    }
    command()->setChecked(false);
    Testing::settle();
    EXPECT_TRUE(command()->markers().empty());
}

// Counted in steps, the size goes from 1 over 2 to 3 with Plus and Equal, then to 2 with Minus and
// 1 with Underscore. A further Minus leaves it at 1 but still reports the key as taken.
TEST_F(CameraDisplayTest, PlusAndMinusStepTheMarkersButNeverBelowOneStep)
{
    show({{"a.jpg", 0, -300, 0, true, true}});
    EXPECT_FALSE(pressOnController(Qt::Key_Plus)); // unchecked: the keys are not the command's
    command()->setChecked(true);
    Testing::settle();
    const float step = command()->sizeStep();
    ASSERT_EQ(scales(), std::vector<float>{step});
    EXPECT_TRUE(pressOnController(Qt::Key_Plus));
    EXPECT_TRUE(pressOnController(Qt::Key_Equal));
    EXPECT_NEAR(scales().front(), 3 * step, 1e-5f);
    EXPECT_TRUE(pressOnController(Qt::Key_Minus));
    EXPECT_NEAR(scales().front(), 2 * step, 1e-5f);
    EXPECT_TRUE(pressOnController(Qt::Key_Underscore));
    EXPECT_NEAR(scales().front(), step, 1e-5f);
    EXPECT_TRUE(pressOnController(Qt::Key_Minus));
    EXPECT_NEAR(scales().front(), step, 1e-5f);
}

// A new tooltip control per display would pile up in the view while the
// model is edited with the markers shown.
TEST_F(CameraDisplayTest, OneTooltipServesEveryDisplay)
{
    show({{"a.jpg", 0, -300, 0, true, true}});
    command()->setChecked(true);
    Testing::settle();
    Kvl::UiBase::DefaultTooltip* first = command()->tooltipControl();
    ASSERT_NE(first, nullptr);
    // Each round announces the model again with the command checked, and the toggle that follows
    // adds one more display; the tooltip must survive them all.
    for (int i = 0; i < 5; ++i)
        modelChanged(scene.get());
    command()->setChecked(false);
    command()->setChecked(true);
    Testing::settle();
    EXPECT_EQ(command()->tooltipControl(), first);
    int controls = 0;
    // Looks through all widgets of the application, so a tooltip left behind outside this view
    // would be counted too.
    for (QWidget* widget : QApplication::allWidgets())
        controls += qobject_cast<Kvl::UiBase::DefaultTooltip*>(widget) != nullptr ? 1 : 0;
    EXPECT_EQ(controls, 1);
    EXPECT_EQ(command()->markers().size(), 1u);
}

TEST_F(CameraDisplayTest, ADisabledCommandRebuildsNoMarkers)
{
    show({{"a.jpg", 0, -300, 0, true, true}});
    command()->setChecked(true);
    Testing::settle();
    ASSERT_EQ(command()->markers().size(), 1u);
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> uncalibrated =
        BunnyWithCameras({{"a.jpg", 0, -300, 0, false, true}});
    view->setScene3D(uncalibrated.get());
    controller->addMeshObservers();
    // Enabled and checked by hand, so the command is ready to draw although no shot is calibrated;
    // modelChanged then has to disable it and leave no markers.
    command()->setEnabled(true);
    command()->setChecked(true);
    Testing::settle();
    modelChanged(uncalibrated.get());
    EXPECT_FALSE(command()->isEnabled());
    EXPECT_TRUE(command()->markers().empty());
}

TEST(CameraDataReading, CamerasAreListedPerShotWithAFrame)
{
    auto scene = BunnyWithCameras({{"a.jpg", 1, 2, 3, true, true}, {"b.jpg", 4, 5, 6, false, false}});
    ASSERT_TRUE(scene);
    DisplayCamerasCommand reader(nullptr); // registers the reading of camera data
    const std::shared_ptr<CpelxDocument> document = scene->getMainModel()->getCameraDocument();
    ASSERT_TRUE(document);
    // Lists b.jpg as well, which is neither calibrated nor has an image plane: reading does not
    // filter, and it keeps the order of the shots.
    const auto cameras = DisplayCamerasCommand::camerasOf(*document);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0].name, QStringLiteral("a.jpg"));
    EXPECT_EQ(cameras[1].name, QStringLiteral("b.jpg"));
}

} // namespace
} // namespace Kvl::UiToolkit::DisplayTest
