/*
 * Draws composite manipulators together with a bunny mesh and looks for palette colours at the
 * pixels where chosen world points land. The table pairs a factory for the composite with those
 * points, and the one test runs once per row. It grabs a frame without the composite first, then
 * one with it from the same camera, so that a difference can only come from the composite. The
 * second frame is also saved as a PNG in the current directory.
 */
#include "CompositeTestSupport.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_widgets/widgets/DirectionalTranslateFreeRotateWidget.h>
#include <ui_widgets/widgets/DirectionalTranslateRotateWidget.h>
#include <ui_widgets/widgets/GimbalWidget.h>
#include <ui_widgets/widgets/PlaneScaleRotateWidget.h>
#include <ui_widgets/widgets/PlaneScaleWidget.h>
#include <ui_widgets/widgets/PlaneTranslateRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslatePlaneRotateWidget.h>
#include <ui_widgets/widgets/ThreeAxisTranslateWidget.h>
#include <ui_widgets/widgets/TriadWidget.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace CompositeTest;
using namespace ManipulatorTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::IWidget3D;
using Kvl::UiWidget::Widget3DEventHandler;
using Mavix::Graphics::eSceneItemManipulator;
using Mavix::Graphics::eSceneItemModel;
using Widget3DTest::Stage;

// The bunny, about 3 units tall, standing at the origin.
Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> bunny(Stage& stage)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj");
    // A mesh that cannot be read gives null, which the test reports before it draws anything.
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    // One factor for all three axes keeps the proportions: a longest side of 0.15 gives 20, which
    // makes that side 3 units long.
    const float s = 3.0f / float(std::max({box.xLength(), box.yLength(), box.zLength()}));
    const Mavix::Objects::Vector3<double> c = box.center();
    // The centre has to reach the origin before the scaling: scaled first, a centre c would end at
    // c * s - c instead of 0.
    const ADevMatrix placement = ADevMatrix::Multiply(
        model->getWorldMatrix(), ADevMatrix::Multiply(ADevMatrix::Translation({-float(c.x), -float(c.y), -float(c.z)}),
                                                      ADevMatrix::Scale({s, s, s})));
    model->setWorldMatrix(new Hwx::Objects::SharedMatrix(placement));
    stage.scene->addSceneItem(model.get(), eSceneItemModel);
    return model;
}

// Whether a pixel near the point shows the colour's hue (stronger in the
// channel where the colour is strongest than in its weakest one).
bool showsHueNear(const QImage& frame, const QPoint& at, const Hwx::vec4<float>& colour, int reach = 3)
{
    // Only red and blue are compared. For (112, 173, 193) a pixel needs blue more than 25 above
    // red, for (255, 170, 89) the reverse, so grey or black matches neither.
    const bool blueish = colour.z > colour.x;
    // A reach of 3 searches a square of 7 by 7 pixels, since a thin line may miss the exact pixel;
    // one hit is enough.
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = frame.pixelColor(at.x() + dx, at.y() + dy);
            if (blueish ? c.blue() > c.red() + 25 : c.red() > c.blue() + 25)
                return true;
        }
    }
    return false;
}

struct Picture {
    const char* name;
    // The result is a plain pointer that the caller has to own.
    std::function<IWidget3D*(Widget3DEventHandler*)> make;
    // A world point where the palette's X colour (blue) or Y colour (orange) must show.
    Hwx::vec3<float> bluePoint;
    // Left at zero, it means that no orange is looked for.
    Hwx::vec3<float> orangePoint;
};

std::ostream& operator<<(std::ostream& out, const Picture& picture)
{
    return out << picture.name;
}

template<class W>
std::function<IWidget3D*(Widget3DEventHandler*)> maker(float scale)
{
    // The scale is captured by value because maker has returned long before the factory runs.
    return [scale](Widget3DEventHandler* handler) {
        W* widget = W::createWidget3D(handler, eSceneItemManipulator);
        widget->setScale(scale);
        return static_cast<IWidget3D*>(widget);
    };
}

const float kS = 4.0f;
// This is 2.83, so (0, -2.83, 2.83) lies at distance 4 from the centre, on the ring about X.
const float kC = 0.7071f * kS; // a ring point at 45 degrees
const Picture kPictures[] = {
    {"ThreeAxisTranslate", maker<Kvl::UiWidget::ThreeAxisTranslateWidget>(kS), {0.6f * kS, 0, 0}, {0, 0.6f * kS, 0}},
    {"ThreeAxisRotate", maker<Kvl::UiWidget::ThreeAxisRotateWidget>(kS), {0, -kC, kC}, {kC, 0, kC}},
    {"Triad", maker<Kvl::UiWidget::TriadWidget>(kS), {0, -kC, kC}, {0, 0.4f * kS, 0}},
    {"Gimbal", maker<Kvl::UiWidget::GimbalWidget>(kS), {0, -kC, kC}, {kC, 0, kC}},
    {"DirectionalTranslateRotate",
     maker<Kvl::UiWidget::DirectionalTranslateRotateWidget>(kS),
     {0, -kC, kC},
     {kC, 0, kC}},
    {"PlaneTranslateRotate", maker<Kvl::UiWidget::PlaneTranslateRotateWidget>(kS), {kC, kC, 0}, {}},
    {"ThreeAxisTranslatePlaneRotate",
     maker<Kvl::UiWidget::ThreeAxisTranslatePlaneRotateWidget>(kS),
     {kC, kC, 0},
     {0, 0.15f * kS, 0}},
};

class CompositePicture : public ::testing::TestWithParam<Picture> {};

// Each composite drawn with the bunny in its palette; the frame is kept next to the test.
TEST_P(CompositePicture, IsDrawnInItsPaletteWithTheModel)
{
    Stage stage;
    // The eye is at (-9, -14, 11), so ring points with negative y and positive z lie on the near
    // side.
    look(stage, kObliqueViews[0]);
    auto model = bunny(stage);
    ASSERT_TRUE(model);
    Mavix::Graphics::IRenderSettingController* settings = stage.viewport.renderSettingController();
    // A black background has no hue of its own that could pass for a palette colour.
    for (const int slot : {3, 4, 5})
        settings->setBackgroundColor(slot, {0, 0, 0});
    settings->render();
    const QImage bare = stage.viewport.grabFrame();
    ASSERT_FALSE(bare.isNull());

    // Declared after the stage, the widget is destroyed before the handler it was created with.
    std::unique_ptr<IWidget3D> widget(GetParam().make(stage.handler.get()));
    settings->render();
    const QImage frame = stage.viewport.grabFrame();
    ASSERT_FALSE(frame.isNull());
    frame.save(QDir::current().filePath(QStringLiteral("composite_%1.png").arg(QLatin1String(GetParam().name))));
    EXPECT_NE(frame, bare);
    const QPoint blue = stage.pixelOf(GetParam().bluePoint);
    // If the bare frame already showed blue here, finding it in the next check would prove
    // nothing.
    EXPECT_FALSE(showsHueNear(bare, blue, rgba(112, 173, 193, 100)));
    EXPECT_TRUE(showsHueNear(frame, blue, rgba(112, 173, 193, 100))) << GetParam().bluePoint;
    if (GetParam().orangePoint.length() > 0.0f) {
        const QPoint orange = stage.pixelOf(GetParam().orangePoint);
        EXPECT_TRUE(showsHueNear(frame, orange, rgba(255, 170, 89, 100))) << GetParam().orangePoint;
    }
}

INSTANTIATE_TEST_SUITE_P(Composites, CompositePicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
