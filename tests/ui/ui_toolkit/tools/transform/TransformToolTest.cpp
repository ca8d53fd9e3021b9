// Drags of the transform tool over a flat square of side 2 in a shown view:
// which way the model turns for the camera's frame, about which pivot, and
// what is left when the drag ends or cannot start.
#include "../ToolTestModels.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/UndoManager.h>
#include <Mavix/IO/ModelData.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/TransformTool.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using Vec3f = Mavix::Objects::Vector3<float>;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr Kvl::UiBase::EToolActivationButton kLeft = Kvl::UiBase::EToolActivationButton_Left;
const QPointF kCentre(320, 240);
const float kHalf = std::sqrt(0.75f); // cos 30 degrees

using ToolTest::SquareModel;

QMouseEvent Mouse(QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    return QMouseEvent(type, at, at, button, held, Qt::NoModifier);
}

struct Camera {
    Vistrel::Vector3 eye, target, up;
};

class TransformFixture : public ::testing::Test {
protected:
    void show(const Camera& camera, const Hwx::vec3<float>& offset = {}, bool withModel = true)
    {
        scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        if (withModel) {
            model = SquareModel();
            ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
            model->setWorldMatrix(new Hwx::Objects::SharedMatrix(Hwx::Objects::ADevMatrix::Translation(offset)));
        }
        controller = new Kvl::UiToolkit::MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(kViewWidth, kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        view->setScene3D(scene.get());
        Vistrel::CameraParameters parameters;
        parameters.eye = camera.eye;
        parameters.target = camera.target;
        parameters.up = camera.up;
        parameters.pivot = camera.target;
        parameters.perspective = true;
        view->getCameraController()->setCameraParameters(parameters);
        tool = std::make_shared<Kvl::UiToolkit::TransformTool>(view);
        controller->pushTool(kLeft, tool);
    }

    void TearDown() override
    {
        if (view != nullptr) {
            controller->popTool(kLeft);
            delete view;
        }
    }

    bool press(const QPointF& at)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        return controller->mousePress(&event);
    }
    bool move(const QPointF& at)
    {
        QMouseEvent event = Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        return controller->mouseMove(&event);
    }
    bool release(const QPointF& at)
    {
        QMouseEvent event = Mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        return controller->mouseRelease(&event);
    }

    // Where a point of the model's own geometry is shown now.
    Vec3f shownAt(const Vec3f& modelPoint) const { return Vec3f(model->worldMatrix().TransformPoint(modelPoint)); }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
    Kvl::UiToolkit::MeshViewController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
    std::shared_ptr<Kvl::UiToolkit::TransformTool> tool;
};

void ExpectNear(const Vec3f& seen, const Vec3f& expected)
{
    EXPECT_NEAR(seen.x, expected.x, 1e-4f);
    EXPECT_NEAR(seen.y, expected.y, 1e-4f);
    EXPECT_NEAR(seen.z, expected.z, 1e-4f);
}

const Camera kFromFront{{0, 0, 5}, {0, 0, 0}, {0, 1, 0}};
const Camera kFromSide{{5, 0, 0}, {0, 0, 0}, {0, 0, 1}};

struct DragCase {
    const char* name;
    Camera camera;
    Hwx::vec3<float> offset; // the model's placement: a translation
    QPointF to;              // the drag goes from the view's centre to here
    Vec3f modelPoint;        // a point of the model's geometry ...
    Vec3f shown;             // ... and where it must be shown after the drag
};

class TransformDrag : public TransformFixture, public ::testing::WithParamInterface<DragCase> {};

TEST_P(TransformDrag, TurnsTheModelAboutItsPivotAsTheBallTurns)
{
    const DragCase& c = GetParam();
    show(c.camera, c.offset);
    ASSERT_TRUE(press(kCentre));
    EXPECT_TRUE(tool->isOperating());
    EXPECT_TRUE(move((kCentre + c.to) / 2));
    EXPECT_TRUE(move(c.to));
    ExpectNear(shownAt(c.modelPoint), c.shown);
    // The pivot, the centre of the placed square, stays where it was.
    ExpectNear(shownAt({0, 0, 0}), Vec3f(c.offset));
    EXPECT_TRUE(release(c.to));
    EXPECT_FALSE(tool->isOperating());
    ExpectNear(shownAt(c.modelPoint), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Drags, TransformDrag,
                         ::testing::Values(
                             // From the front, half the width to the right: the side facing us turns to the right.
                             DragCase{"FrontRightHalfWidth", kFromFront, {}, {640, 240}, {1, 0, 0}, {0, 0, -1}},
                             // A quarter of the height up turns by 30 degrees about the screen's x axis.
                             DragCase{"FrontUpQuarterHeight", kFromFront, {}, {320, 120}, {0, 1, 0}, {0, kHalf, -0.5f}},
                             // The whole width turns half round: what faced us faces away.
                             DragCase{"FrontWholeWidth", kFromFront, {}, {960, 240}, {0, 0, 1}, {0, 0, -1}},
                             // Seen from +x with z up, screen right is +y: a right drag turns +y away from the eye.
                             DragCase{"SideRightHalfWidth", kFromSide, {}, {640, 240}, {0, 1, 0}, {-1, 0, 0}},
                             DragCase{"MovedModelTurnsAboutItsOwnCentre",
                                      kFromFront,
                                      {0.5f, 0.25f, 0},
                                      {640, 240},
                                      {1, 0, 0},
                                      {0.5f, 0.25f, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

using TransformTool_ = TransformFixture;

TEST_F(TransformTool_, EachMoveShowsTheWholeDragSoFar)
{
    show(kFromFront);
    ASSERT_TRUE(press(kCentre));
    for (int i = 0; i < 8; ++i)
        move(QPointF(320 + 40 * (i + 1), 240));
    ExpectNear(shownAt({1, 0, 0}), {0, 0, -1});
    move(QPointF(480, 240)); // back to a quarter width: 30 degrees from the press
    ExpectNear(shownAt({1, 0, 0}), {kHalf, 0, -0.5f});
}

// Back at the press point the model shows its placement at the press again.
TEST_F(TransformTool_, ReturningToThePressPointRestoresThePlacementAtThePress)
{
    show(kFromFront, {0.5f, 0, 0});
    const Hwx::Objects::ADevMatrix before = model->worldMatrix();
    ASSERT_TRUE(press(kCentre));
    ASSERT_TRUE(move({600, 300}));
    ASSERT_NE(model->worldMatrix(), before);
    EXPECT_TRUE(move(kCentre));
    EXPECT_EQ(model->worldMatrix(), before);
    EXPECT_TRUE(release(kCentre));
    EXPECT_EQ(model->worldMatrix(), before);
}

TEST_F(TransformTool_, TheDraggedPlacementStaysWithoutAnUndoStep)
{
    show(kFromFront);
    ASSERT_TRUE(press(kCentre));
    move({640, 240});
    ASSERT_TRUE(release({640, 240}));
    ExpectNear(shownAt({1, 0, 0}), {0, 0, -1});
    EXPECT_EQ(scene->undoManager()->undoCount(), 0u);
    // A move with no button held after the release changes nothing.
    QMouseEvent hover = Mouse(QEvent::MouseMove, {320, 240}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(tool->mouseMove(&hover));
    ExpectNear(shownAt({1, 0, 0}), {0, 0, -1});
    // A second drag starts from where the first left the model.
    ASSERT_TRUE(press(kCentre));
    move({640, 240});
    ExpectNear(shownAt({1, 0, 0}), {-1, 0, 0});
    release({640, 240});
}

TEST_F(TransformTool_, APressWithoutAModelIsNotTaken)
{
    show(kFromFront, {}, false);
    EXPECT_FALSE(press(kCentre));
    EXPECT_FALSE(move({640, 240}));
    EXPECT_TRUE(release({640, 240})); // the base had begun the operation; the release ends it
    EXPECT_FALSE(tool->isOperating());
}

TEST_F(TransformTool_, AModelNoLongerShownIsNotTurned)
{
    show(kFromFront);
    ASSERT_TRUE(press(kCentre));
    ASSERT_TRUE(move({480, 240}));
    const Hwx::Objects::ADevMatrix turned = model->worldMatrix();
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> other(new Mavix::Graphics::QvmScene());
    view->setScene3D(other.get());
    scene = nullptr; // the old scene goes; the tool must not turn what it leaves behind
    EXPECT_FALSE(move({640, 240}));
    EXPECT_EQ(model->worldMatrix(), turned);
    release({640, 240});
}

TEST_F(TransformTool_, ShowsAnOpenHandAndAClosedHandWhileDragging)
{
    show(kFromFront);
    EXPECT_EQ(tool->getIdleCursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(tool->getOperatingCursor().shape(), Qt::ClosedHandCursor);
}

} // namespace
