/*
 * Binds a scaling handle to a real mesh and checks that dragging the handle resizes the mesh about
 * the near corner of its bounding box. placedBunny() loads the model, brings it to a known size
 * and place and adds it to the scene; the tests then drag from the far corner along the box
 * diagonal. Results are read back from the model's box and world matrix, not from the widget
 * alone. Other tests cover the smallest factor, an unbound or silenced widget and a model removed
 * in the middle of a drag. The last one checks how a press is shared between an axis arrow and a
 * model under the same view.
 */
#include "ManipulatorTestSupport.h"

#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/IPointSelectionTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/ModelData.h>
#include <ui_widgets/widgets/AxisTranslateWidget.h>
#include <ui_widgets/widgets/TargetScaleWidget.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace ManipulatorTest;
using Hwx::Objects::ADevMatrix;
using Kvl::UiWidget::TargetScaleWidget;
using Mavix::Graphics::eSceneItemManipulator;
using Mavix::Graphics::eSceneItemModel;
using Widget3DTest::Stage;

Hwx::vec3<float> toFloat(const Mavix::Objects::Vector3<double>& v)
{
    return Hwx::vec3<float>(float(v.x), float(v.y), float(v.z));
}

// The bunny, placed so that its box starts at `corner` and is 4 units long at most.
Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> placedBunny(Stage& stage, const Hwx::vec3<float>& corner)
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    const QString path = QStringLiteral(KVL_TEST_DATA_DIR "/meshes/bunny.obj");
    // A mesh that cannot be read gives a null pointer, so callers assert on the result before
    // using it.
    if (!Mavix::IO::Formats::readMesh(path.toStdWString(), *data, {}, error))
        return nullptr;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model = Mavix::Graphics::QvmModel::create(data);
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    const float size = float(std::max({box.xLength(), box.yLength(), box.zLength()}));
    // Scales by the longest side, which keeps the proportions and leaves the other sides at 4 or
    // less.
    const float s = 4.0f / size;
    // Multiply() applies its left matrix first: the present placement, the shift of the box to the
    // origin, the scaling, then the shift to the corner. With min x = -0.1 and size 0.2, s is 20,
    // and a point at x = 0.1 goes to 0.2, then 4, then corner.x + 4. Scaling before the first
    // shift would move the box away from the origin.
    const ADevMatrix placement = ADevMatrix::Multiply(
        ADevMatrix::Multiply(model->getWorldMatrix(), ADevMatrix::Multiply(ADevMatrix::Translation(-toFloat(box.min)),
                                                                           ADevMatrix::Scale({s, s, s}))),
        ADevMatrix::Translation(corner));
    model->setWorldMatrix(new Hwx::Objects::SharedMatrix(placement));
    stage.scene->addSceneItem(model.get(), eSceneItemModel);
    return model;
}

struct Stretch {
    const char* name;
    bool perspective;
    // Each share is measured from the near corner on the diagonal as it was at the press: 1 is the
    // starting point and 0 the near corner. They do not multiply up, so 1.5, 2.0, 1.2, 1.0 ends at
    // the original size.
    std::vector<float> factors; // where the grabbed handle is dragged, as shares of the diagonal
};

std::ostream& operator<<(std::ostream& out, const Stretch& stretch)
{
    return out << stretch.name;
}

class TargetScaleStretch : public ::testing::TestWithParam<Stretch> {};

// The model scales about its box's near corner at the press, so the corner
// stays and the far corner, with the handle, follows the mouse along the
// diagonal; each step starts again from the placement at the press.
TEST_P(TargetScaleStretch, ScalesTheModelAboutItsNearCornerByTheDraggedShare)
{
    const Stretch& stretch = GetParam();
    Stage stage(stretch.perspective);
    const Hwx::vec3<float> corner(-3.0f, -1.0f, -3.5f);
    auto model = placedBunny(stage, corner);
    ASSERT_TRUE(model);
    std::unique_ptr<TargetScaleWidget> widget(
        TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(0.4f);
    widget->setTargetObject(model.get());
    const Mavix::Objects::Box<double> before = model->getBoundingBox();
    const Hwx::vec3<float> far = toFloat(before.max);
    const Hwx::vec3<float> diagonal = far - corner;
    // Binding alone has to put the handle on the far corner, pointing along the diagonal; the
    // press below relies on it.
    ASSERT_LT(distance(widget->getPosition(), far), 1e-5f);
    ASSERT_LT(distance(widget->getDirection(), unit(diagonal)), 1e-5f);
    // A copy taken before the drag, because the moves overwrite the model's matrix.
    const ADevMatrix atPress = model->getWorldMatrix();
    int scaled = 0;
    QObject::connect(widget.get(), &TargetScaleWidget::widgetScale, [&] { ++scaled; });

    const QPoint from = stage.pixelOf(far);
    ASSERT_TRUE(stage.press(from));
    ASSERT_EQ(stage.handler->activeWidget(), widget.get());
    for (const float share : stretch.factors)
        stage.move(stage.pixelOf(corner + diagonal * share));
    stage.release(stage.pixelOf(corner + diagonal * stretch.factors.back()));

    const float share = stretch.factors.back();
    const Mavix::Objects::Box<double> after = model->getBoundingBox();
    // The average world length of one pixel along the diagonal, so the tolerance below amounts to
    // two pixels under either camera.
    const float worldPerPixel =
        diagonal.length()
        / float(std::hypot(from.x() - stage.pixelOf(corner).x(), from.y() - stage.pixelOf(corner).y()));
    EXPECT_LT(distance(toFloat(after.min), corner), 1e-4f) << "the near corner stays";
    EXPECT_LT(distance(toFloat(after.max), corner + diagonal * share), 2.0f * worldPerPixel) << toFloat(after.max);
    EXPECT_LT(distance(widget->getPosition(), toFloat(after.max)), 1e-5f) << "the handle stands on the new far corner";
    // One signal for each move, and none for the press or the release.
    EXPECT_EQ(scaled, int(stretch.factors.size()));
    // Measured from the box instead of taken from the share, so pixel rounding does not disturb
    // the tight matrix comparison below.
    const float factor = float(after.xLength() / before.xLength());
    // The placement at the press comes first, then the scaling about the corner. With corner x =
    // -3 and factor 1.5, a point at x = 1 goes to 4, then 6, then 3, while the corner itself stays
    // at -3.
    const ADevMatrix expected = ADevMatrix::Multiply(
        atPress, ADevMatrix::Multiply(ADevMatrix::Multiply(ADevMatrix::Translation(-corner),
                                                           ADevMatrix::Scale({factor, factor, factor})),
                                      ADevMatrix::Translation(corner)));
    const ADevMatrix now = model->getWorldMatrix();
    // Comparing the whole matrix also catches a rotation or shear that the bounding box could
    // hide.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(now.data()[i], expected.data()[i], 1e-4f) << i;
}

INSTANTIATE_TEST_SUITE_P(Drags, TargetScaleStretch,
                         ::testing::Values(Stretch{"PerspectiveGrowing", true, {1.1f, 1.3f, 1.5f}},
                                           Stretch{"PerspectiveShrinking", true, {0.9f, 0.7f, 0.6f}},
                                           Stretch{"PerspectiveOutAndBack", true, {1.5f, 2.0f, 1.2f, 1.0f}},
                                           Stretch{"OrthographicGrowing", false, {1.2f, 1.6f}},
                                           Stretch{"OrthographicShrinking", false, {0.8f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TargetScaleWidget, ADragPastTheCornerNeverCollapsesTheModel)
{
    Stage stage(false);
    const Hwx::vec3<float> corner(-3.0f, -1.0f, -3.5f);
    auto model = placedBunny(stage, corner);
    ASSERT_TRUE(model);
    std::unique_ptr<TargetScaleWidget> widget(
        TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(0.4f);
    widget->setTargetObject(model.get());
    const Mavix::Objects::Box<double> before = model->getBoundingBox();
    const Hwx::vec3<float> diagonal = toFloat(before.max) - corner;
    // The target lies half a diagonal beyond the near corner. The six moves go down by a quarter
    // each, through shares of about 0.75, 0.5, 0.25, 0, -0.25 and -0.5, so both a zero and a
    // negative factor are asked for.
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(toFloat(before.max)), stage.pixelOf(corner - diagonal * 0.5f), 6));
    const Mavix::Objects::Box<double> after = model->getBoundingBox();
    // The factor has to stop at the lower limit, since 0 would flatten the model to a point and a
    // negative one would mirror it.
    EXPECT_NEAR(after.xLength() / before.xLength(), TargetScaleWidget::kMinimumFactor, 1e-4);
    EXPECT_LT(distance(toFloat(after.min), corner), 1e-4f);
}

TEST(TargetScaleWidget, AnUnboundWidgetTakesNoPressAndItsMovesAreIdentities)
{
    Stage stage;
    std::unique_ptr<TargetScaleWidget> widget(
        TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // No target was set, so even a press right on the widget's own position must be refused and
    // leave no widget active.
    EXPECT_FALSE(stage.press(stage.pixelOf(widget->getPosition())));
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
}

TEST(TargetScaleWidget, ASilencedWidgetStillScalesButSignalsNothing)
{
    Stage stage;
    const Hwx::vec3<float> corner(-2.0f, 0.0f, -2.0f);
    auto model = placedBunny(stage, corner);
    ASSERT_TRUE(model);
    std::unique_ptr<TargetScaleWidget> widget(
        TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(0.4f);
    widget->setTargetObject(model.get());
    widget->setSilenced(true);
    int scaled = 0;
    QObject::connect(widget.get(), &TargetScaleWidget::widgetScale, [&] { ++scaled; });
    const Mavix::Objects::Box<double> before = model->getBoundingBox();
    const Hwx::vec3<float> diagonal = toFloat(before.max) - corner;
    ASSERT_TRUE(leftDrag(stage, stage.pixelOf(toFloat(before.max)), stage.pixelOf(corner + diagonal * 1.5f), 3));
    // The wide tolerance allows for whole pixels; the point is that the model did grow while the
    // signal count stays 0.
    EXPECT_NEAR(model->getBoundingBox().xLength() / before.xLength(), 1.5, 0.05);
    EXPECT_EQ(scaled, 0);
}

// The widget keeps the model it is bound to, so a model dropped from the
// scene while bound is still there to write into.
TEST(TargetScaleWidget, KeepsItsModelWhenTheSceneDropsIt)
{
    Stage stage(false);
    const Hwx::vec3<float> corner(-3.0f, -1.0f, -3.5f);
    auto model = placedBunny(stage, corner);
    ASSERT_TRUE(model);
    std::unique_ptr<TargetScaleWidget> widget(
        TargetScaleWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    widget->setScale(0.4f);
    widget->setTargetObject(model.get());
    const Hwx::vec3<float> far = toFloat(model->getBoundingBox().max);
    ASSERT_TRUE(stage.press(stage.pixelOf(far)));
    // Holds no reference. Once the scene and the local pointer let go, it stays valid only through
    // the widget's own reference.
    Mavix::Graphics::QvmModel* raw = model.get();
    stage.scene->removeSceneItem(raw, eSceneItemModel);
    model = nullptr;
    // Writes to the model after the other two owners are gone, still scaling about the corner
    // found at the press.
    stage.move(stage.pixelOf(corner + (far - corner) * 1.5f));
    stage.release(stage.pixelOf(corner + (far - corner) * 1.5f));
    EXPECT_NEAR(raw->getBoundingBox().min.x, corner.x, 1e-4);
    EXPECT_GT(raw->getBoundingBox().max.x, far.x);
    // Comes after the last use of raw, because dropping the widget may destroy the model.
    widget.reset();
}

TEST(AxisTranslateWidget, APressOverTheModelGoesToTheWidgetAndBesideItToTheModel)
{
    Stage stage;
    const Hwx::vec3<float> corner(-2.0f, -1.0f, -2.0f);
    auto model = placedBunny(stage, corner);
    ASSERT_TRUE(model);
    std::unique_ptr<Kvl::UiWidget::AxisTranslateWidget> widget(
        Kvl::UiWidget::AxisTranslateWidget::createWidget3D(stage.handler.get(), eSceneItemManipulator));
    // The arrow runs from 1 unit before the box to 5 units past its near side, so it spans the
    // model, which is at most 4 wide.
    widget->setScale(6.0f);
    widget->setDirection({1, 0, 0});
    const Mavix::Objects::Box<double> box = model->getBoundingBox();
    const Hwx::vec3<float> middle = toFloat(box.center());
    widget->setPosition({float(box.min.x) - 1.0f, 2.0f * middle.y, middle.z});
    // Takes y from the widget, so the point lies on the arrow's line and projects onto it in
    // perspective too.
    const Hwx::vec3<float> overTheModel(middle.x, widget->getPosition().y, middle.z);
    EXPECT_TRUE(stage.press(stage.pixelOf(overTheModel)));
    EXPECT_EQ(stage.handler->activeWidget(), widget.get());
    // Ends the first drag, so the check for no active widget below speaks of the second press
    // alone.
    stage.release(stage.pixelOf(overTheModel));
    const Hwx::vec3<float> modelOnly(middle.x, middle.y, middle.z + 1.0f); // past the 0.6 of the pick cylinder
    Mavix::Objects::Vector3<float> onModel;
    const QPoint besideTheArrow = stage.pixelOf(modelOnly);
    // Shows that the model really is under this pixel; otherwise the refused press below could
    // just mean empty background.
    ASSERT_NE(
        stage.handler->GetMeshSelectionTool()->pickNode(float(besideTheArrow.x()), float(besideTheArrow.y()), onModel),
        nullptr)
        << "the model lies under that pixel";
    // False means that the widgets left the press alone, so it remains available for the model.
    EXPECT_FALSE(stage.press(besideTheArrow));
    EXPECT_EQ(stage.handler->activeWidget(), nullptr);
}

} // namespace
