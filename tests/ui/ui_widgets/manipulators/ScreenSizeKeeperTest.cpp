/*
 * Checks that a widget held by a ScreenSizeKeeper covers the same number of pixels whatever the
 * camera does. The length on screen is measured apart from the keeper, by projecting both ends of
 * the arrow through the camera controller. A test changes the camera, measures again and then
 * drags the arrow, since a changed scale must affect neither picking nor the distance moved. The
 * last test covers refused arguments and a widget destroyed before its keeper.
 */
#include "ManipulatorTestSupport.h"

#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/ScreenSizeKeeper.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace ManipulatorTest;
using Kvl::UiWidget::AxisTranslateWidget;
using Kvl::UiWidget::ScreenSizeKeeper;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr float kPixels = 60.0f;

// Works on unrounded screen coordinates, so differences below one pixel can be tested.
double pixelLength(const Stage& stage, const Hwx::vec3<float>& from, const Hwx::vec3<float>& to)
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stage.viewport.cameraController()->projectToScreen(Mavix::Objects::Vector3<double>(from.x, from.y, from.z), x0, y0);
    stage.viewport.cameraController()->projectToScreen(Mavix::Objects::Vector3<double>(to.x, to.y, to.z), x1, y1);
    return std::hypot(x1 - x0, y1 - y0);
}

struct Zoom {
    const char* name;
    bool perspective;
    // Varied in the perspective cases; the orthographic ones leave it at 20, as distance does not
    // change the size of a parallel projection.
    float eyeDistance;
    // The world height an orthographic view shows. Going from 5 to 40 makes everything 8 times
    // smaller on screen, so the scale must grow 8 times to keep the pixels.
    float orthoHeight;
};

std::ostream& operator<<(std::ostream& out, const Zoom& zoom)
{
    return out << zoom.name;
}

class ScreenSizeZoom : public ::testing::TestWithParam<Zoom> {};

// The arrow is one widget unit long: it keeps its pixels however the camera
// zooms, stays pickable at its head and drags exactly as before.
TEST_P(ScreenSizeZoom, TheArrowKeepsItsPixelsAndItsDrag)
{
    const Zoom& zoom = GetParam();
    Stage stage(zoom.perspective);
    std::unique_ptr<AxisTranslateWidget> widget(
        AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // Has no y part, so the arrow lies across the line of sight and is not foreshortened.
    const Hwx::vec3<float> d = unit({1, 0, 1});
    widget->setDirection(d);
    widget->setPosition({-1, 0, -1});
    std::shared_ptr<ScreenSizeKeeper> keeper = ScreenSizeKeeper::Keep(widget.get(), kPixels);
    ASSERT_TRUE(keeper);
    auto arrowPixels = [&] {
        return pixelLength(stage, widget->getPosition(), widget->getPosition() + d * widget->getScale());
    };
    // Holds before any camera change, so Keep() has to fit the widget at once. The dot product is
    // 1, as d is that very direction.
    EXPECT_NEAR(arrowPixels(), kPixels * d.dot(unit({1, 0, 1})), 0.5);

    Vistrel::CameraParameters camera = stage.viewport.cameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(0, -zoom.eyeDistance, 0);
    camera.orthoHeight = zoom.orthoHeight;
    stage.viewport.cameraController()->setCameraParameters(camera);
    // The test never calls fit() here: the camera change alone has to bring the new scale.
    EXPECT_NEAR(arrowPixels(), kPixels, 0.5) << "scale " << widget->getScale();

    const Hwx::vec3<float> start = widget->getPosition();
    // Positions are given in shares of the current scale, so the grab stays near the arrow's head
    // at any zoom.
    const Hwx::vec3<float> grab = start + d * (0.8f * widget->getScale());
    const Hwx::vec3<float> target = grab + d * (1.5f * widget->getScale());
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(target), 3));
    // The grabbed spot keeps its offset from the widget's position, so position plus offset must
    // land on the target. One scale is 60 pixels, which makes the tolerance of 0.06 scales about
    // 3.6 pixels at any zoom.
    EXPECT_LT(distance(widget->getPosition() + (grab - start), target), 0.02f * widget->getScale() * 3.0f);
    EXPECT_NEAR(arrowPixels(), kPixels, 1.0) << "after moving it still has its size";
}

INSTANTIATE_TEST_SUITE_P(Cameras, ScreenSizeZoom,
                         ::testing::Values(Zoom{"PerspectiveCloser", true, 8.0f, 15.0f},
                                           Zoom{"PerspectiveFarther", true, 45.0f, 15.0f},
                                           Zoom{"OrthographicZoomedIn", false, 20.0f, 5.0f},
                                           Zoom{"OrthographicZoomedOut", false, 20.0f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenSizeKeeper, LetsGoOfAWidgetThatWentAwayAndRefusesNoSize)
{
    Stage stage;
    EXPECT_FALSE(ScreenSizeKeeper::Keep(nullptr, kPixels));
    auto widget = std::unique_ptr<Kvl::UiWidget::AxisRotateWidget>(
        Kvl::UiWidget::AxisRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    EXPECT_FALSE(ScreenSizeKeeper::Keep(widget.get(), 0.0f));
    // NaN needs a case of its own because a comparison such as pixels <= 0 is false for it.
    EXPECT_FALSE(ScreenSizeKeeper::Keep(widget.get(), std::nanf("")));
    std::shared_ptr<ScreenSizeKeeper> keeper = ScreenSizeKeeper::Keep(widget.get(), kPixels);
    ASSERT_TRUE(keeper);
    // The keeper outlives the widget, and the camera change below must not make it touch the
    // destroyed object. Afterwards fit() reports that there is nothing left to size.
    widget.reset();
    Vistrel::CameraParameters camera = stage.viewport.cameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(0, -12, 0);
    stage.viewport.cameraController()->setCameraParameters(camera);
    EXPECT_FALSE(keeper->fit());
}

} // namespace
