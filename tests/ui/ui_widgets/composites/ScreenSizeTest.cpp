/*
 * Checks that a three-axis translate widget given a size in pixels keeps that size while the
 * camera zooms, and that a size of zero ends this. Each parameterised case sets the size first and
 * zooms afterwards, so the widget has to follow a camera that changes later. The hover checks come
 * before the drag, because the drag moves the widget away from the centre that the pixel offsets
 * are taken from.
 */
#include "CompositeTestSupport.h"

#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace CompositeTest;
using namespace ManipulatorTest;
using Kvl::UiWidget::AxisTranslateWidget;
using Kvl::UiWidget::ThreeAxisTranslateWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Widget3DTest::Stage;

constexpr int kPixels = 80;

// The perspective cases vary the eye distance (8 and 45) at a fixed height of 15, the orthographic
// ones the height (5 and 40) at a fixed distance of 20.
struct Zoom {
    const char* name;
    bool perspective;
    float eyeDistance;
    float orthoHeight;
};

std::ostream& operator<<(std::ostream& out, const Zoom& zoom)
{
    return out << zoom.name;
}

void zoomTo(Stage& stage, const Zoom& zoom)
{
    // Starts from the current parameters so that only the eye and the height change.
    Vistrel::CameraParameters camera = stage.viewport.cameraController()->cameraParameters();
    camera.eye = Vistrel::Vector3(0, -zoom.eyeDistance, 0);
    camera.orthoHeight = zoom.orthoHeight;
    stage.viewport.cameraController()->setCameraParameters(camera);
}

class CompositeScreenSize : public ::testing::TestWithParam<Zoom> {};

// A composite given a screen size keeps it as the camera zooms: each arrow
// is found under the mouse where its head is drawn, a fixed number of pixels
// from the centre, and drags exactly from there.
TEST_P(CompositeScreenSize, ArrowsStayUnderTheirPixelsWhileTheCameraZooms)
{
    const Zoom& zoom = GetParam();
    Stage stage(zoom.perspective);
    std::unique_ptr<ThreeAxisTranslateWidget> widget(
        ThreeAxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScreenSize(kPixels, 1.0f);
    zoomTo(stage, zoom);

    const QPoint centre = stage.pixelOf(widget->getPosition());
    const struct {
        int axis;
        // 80 * 8 / 10 is 64 pixels; the product comes first because 8 / 10 alone is 0 in integers.
        // Screen y grows downwards, so the z arrow has a negative offset. The y arrow is left out,
        // as the eye sits on that axis and sees it end on.
        QPoint offset;
    } heads[] = {{0, QPoint(kPixels * 8 / 10, 0)}, {2, QPoint(0, -kPixels * 8 / 10)}};
    for (const auto& head : heads) {
        AxisTranslateWidget* arrow = widget->getAxisTranslateWidget(head.axis);
        stage.move(centre + head.offset, Qt::NoButton);
        EXPECT_TRUE(sameColor(arrow->getColor(), arrow->getHighlightColor()))
            << "axis " << head.axis << " is under its pixel";
        // Takes the mouse off the arrow so that the next pass does not start from a hovered one.
        stage.move(QPoint(2, 2), Qt::NoButton);
    }

    const Hwx::vec3<float> start = widget->getPosition();
    AxisTranslateWidget* arrow = widget->getAxisTranslateWidget(0);
    const Hwx::vec3<float> grab = start + Hwx::vec3<float>(0.8f * arrow->getScale(), 0, 0);
    const Hwx::vec3<float> target = grab + Hwx::vec3<float>(1.5f * arrow->getScale(), 0, 0);
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(grab), stage.pixelOf(target), 4));
    // The drag holds the arrow at 0.8 of its length, not at the widget's position, so that offset
    // is added back before comparing with the target.
    EXPECT_LT(distance(widget->getPosition() + (grab - start), target), 0.05f * arrow->getScale());
    EXPECT_NEAR(stage.pixelOf(widget->getPosition() + Hwx::vec3<float>(arrow->getScale(), 0, 0)).x()
                    - stage.pixelOf(widget->getPosition()).x(),
                kPixels, 2)
        << "after the drag it keeps its size";
}

INSTANTIATE_TEST_SUITE_P(Cameras, CompositeScreenSize,
                         ::testing::Values(Zoom{"PerspectiveCloser", true, 8.0f, 15.0f},
                                           Zoom{"PerspectiveFarther", true, 45.0f, 15.0f},
                                           Zoom{"OrthographicZoomedIn", false, 20.0f, 5.0f},
                                           Zoom{"OrthographicZoomedOut", false, 20.0f, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompositeScreenSize, ANonPositiveSizeStopsKeepingIt)
{
    Stage stage;
    std::unique_ptr<ThreeAxisTranslateWidget> widget(
        ThreeAxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScreenSize(kPixels, 1.0f);
    widget->setScreenSize(0, 1.0f);
    // Read after the size of zero and before the zoom, so it is the scale that the zoom must leave
    // alone.
    const float scale = widget->getScale();
    zoomTo(stage, Zoom{"Closer", true, 8.0f, 15.0f});
    EXPECT_FLOAT_EQ(widget->getScale(), scale);
}

} // namespace
