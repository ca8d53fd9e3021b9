/*
 * Draws each manipulator together with a bunny model, saves the picture, and checks that the
 * widget's colour shows at the world points it must cover. A picture's function builds and poses
 * its widget and returns the points, which the test projects to pixels. The frame grabbed before
 * that call already holds the model, so what the second frame adds comes from the widget.
 */
#include "ManipulatorTestSupport.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_widgets/widgets/AxisRotateWidget.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/PlaneRotateWidget.h>
#include <ui_widgets/widgets/RingAxisTranslateWidget.h>
#include <ui_widgets/widgets/ScaleWidget.h>
#include <ui_widgets/widgets/SphereRotateWidget.h>
#include <ui_widgets/widgets/TargetScaleWidget.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::IWidget3D;
using Mavix::Graphics::eSceneItemManipulator;
using Mavix::Graphics::eSceneItemModel;
using Widget3DTest::Stage;

const Hwx::vec4<float> kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// The bunny, about 3 units tall, standing at the origin.
Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> bunny(Stage& stage)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj");
    // A mesh that cannot be read gives a null model, which the test asserts on before using it.
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    // The longest side becomes 3: a box of 0.5 by 1 by 2 gets a factor of 1.5.
    const float s = 3.0f / float(std::max({box.xLength(), box.yLength(), box.zLength()}));
    const Mavix::Objects::Vector3<double> c = box.center();
    // The centre is in unscaled units, so the move to the origin has to take effect before the
    // scale. With a centre at 2 and a factor of 1.5, scaling first would put it at 3, and moving
    // by -2 would leave it at 1.
    const ADevMatrix placement = ADevMatrix::Multiply(
        model->getWorldMatrix(), ADevMatrix::Multiply(ADevMatrix::Translation({-float(c.x), -float(c.y), -float(c.z)}),
                                                      ADevMatrix::Scale({s, s, s})));
    model->setWorldMatrix(new Hwx::Objects::SharedMatrix(placement));
    stage.scene->addSceneItem(model.get(), eSceneItemModel);
    return model;
}

// Whether a pixel near the point is drawn in the widget's magenta, also when
// it is blended translucent over the grey model or the black background.
bool showsMagentaNear(const QImage& frame, const QPoint& at, int reach = 2)
{
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            const QColor c = frame.pixelColor(at.x() + dx, at.y() + dy);
            // Half transparent magenta over a grey of 128 is about (191, 64, 191) and still
            // passes, as 191 is more than 64 + 40. Plain grey has equal channels and fails.
            if (c.red() > c.green() + 40 && c.blue() > c.green() + 40)
                return true;
        }
    }
    return false;
}

// The function gets the model as a node, for widgets that need a target; only TargetScale uses it.
struct Picture {
    const char* name;
    // Makes the widget on the stage and names world points it must be drawn at.
    std::function<std::unique_ptr<IWidget3D>(Stage&, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>&)> make;
};

std::ostream& operator<<(std::ostream& out, const Picture& picture)
{
    return out << picture.name;
}

template<class W>
std::unique_ptr<IWidget3D> coloured(W* widget)
{
    // The reset makes the widget take on the new inactive colour before it is drawn. The raw
    // pointer from createWidget3D then passes into the returned unique_ptr, which owns the widget
    // from here on.
    widget->setInactiveColor(kMagenta);
    widget->resetColor();
    return std::unique_ptr<IWidget3D>(widget);
}

const Picture kPictures[] = {
    {"AxisTranslate",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(4.0f);
         w->setDirection({1, 0, 0.3f});
         // The bunny is centred with a longest side of 3 and stays within 1.5 of the origin, so at
         // y = -3 the arrow is clear of it.
         w->setPosition({-2, -3, -2});
         points = {w->getPosition() + w->getDirection() * 4.0f};
         return coloured(w);
     }},
    {"RingAxisTranslate",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::RingAxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(3.0f);
         w->setDirection({0, -1, 0});
         // These points lie 4 from the centre although the scale is 3, so the ring's band is
         // expected a third beyond the scale.
         points = {{4.0f, 0, 0}, {0, 0, -4.0f}};
         return coloured(w);
     }},
    {"Scale",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::ScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setPosition({3, -3, 3});
         w->setAnchor({0, 0, 0});
         points = {w->getPosition()};
         return coloured(w);
     }},
    {"AxisRotate",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::AxisRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(5.0f);
         w->setDirection({0, -1, 0.2f});
         w->setRatchetDirection({1, 0, 0});
         // 5.3 is just outside the ring at scale 5, on the side the ratchet was turned to, so this
         // looks for the ratchet and not the ring.
         points = {w->getPosition() + Hwx::vec3<float>(1, 0, 0) * 5.3f};
         return coloured(w);
     }},
    {"PlaneRotate",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::PlaneRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(5.0f);
         w->setDirection(unit({0, -1, 1}));
         // The plane is tilted about the x axis, so points on that axis stay in it whatever the
         // tilt, and 5 is the scale.
         points = {{5, 0, 0}, {-5, 0, 0}};
         return coloured(w);
     }},
    {"SphereRotate",
     [](Stage& stage, Mavix::Objects::IQVMNode*, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::SphereRotateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(4.5f);
         // Both points are about 4.12 from the centre, the root of 17, and so lie a little inside
         // the scale of 4.5.
         points = {{4.0f, -1.0f, 0}, {0, -1.0f, -4.0f}};
         return coloured(w);
     }},
    {"TargetScale",
     [](Stage& stage, Mavix::Objects::IQVMNode* model, std::vector<Hwx::vec3<float>>& points) {
         auto* w = Kvl::UiWidget::TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator);
         w->setScale(0.4f);
         w->setTargetObject(model);
         // No position is set here, so it is read back after the target is given.
         points = {w->getPosition()};
         return coloured(w);
     }},
};

class ManipulatorPicture : public ::testing::TestWithParam<Picture> {};

// Each manipulator drawn with the bunny; the frame is kept next to the test.
TEST_P(ManipulatorPicture, IsDrawnWhereItStandsWithTheModel)
{
    Stage stage;
    auto model = bunny(stage);
    // Stops here without a model, as the widget functions receive its pointer next.
    ASSERT_TRUE(model);
    Mavix::Graphics::IRenderSettingController* settings = stage.viewport.renderSettingController();
    for (const int slot : {3, 4, 5})
        settings->setBackgroundColor(slot, {0, 0, 0});
    settings->render();
    const QImage bare = stage.viewport.grabFrame();
    ASSERT_FALSE(bare.isNull());

    std::vector<Hwx::vec3<float>> points;
    // Declared after the stage and the model, so the widget is destroyed before both of them.
    std::unique_ptr<IWidget3D> widget = GetParam().make(stage, model.get(), points);
    settings->render();
    const QImage frame = stage.viewport.grabFrame();
    ASSERT_FALSE(frame.isNull());
    // Goes to the current directory under the case's name; a picture that cannot be written does
    // not fail the test.
    frame.save(QDir::current().filePath(QStringLiteral("manipulator_%1.png").arg(QLatin1String(GetParam().name))));
    EXPECT_NE(frame, bare);
    for (const Hwx::vec3<float>& point : points) {
        const QPoint pixel = stage.pixelOf(point);
        // Shows that neither the bunny nor the background is magenta at this pixel, so the next
        // check can only be met by the widget.
        EXPECT_FALSE(showsMagentaNear(bare, pixel)) << point;
        EXPECT_TRUE(showsMagentaNear(frame, pixel)) << point << " at " << pixel.x() << ", " << pixel.y();
    }
}

INSTANTIATE_TEST_SUITE_P(Manipulators, ManipulatorPicture, ::testing::ValuesIn(kPictures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
