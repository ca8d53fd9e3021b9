// Clicks on a flat square of side 2 at z = 0, seen from z = 5, each sent at
// the view position where a chosen world point is seen; the distance the
// tool reports, its markers and link, and the paths that clear them.
#include "../ToolTestModels.h"

#include <Hwx/Objects/ADevMatrix.h>
#include <Hwx/Objects/AutoPtr.h>
#include <Hwx/Objects/SharedMatrix.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmLineSegmentNode.h>
#include <Mavix/Graphics/QvmMeshNode.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/IO/ModelData.h>
#include <Mavix/Objects/Matrix4.h>
#include <ui_toolkit/meshview/MeshView.h>
#include <ui_toolkit/meshview/MeshViewController.h>
#include <ui_toolkit/tools/MeasurementTool.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Kvl::UiToolkit::MeasurementTool;
using Vec3d = Mavix::Objects::Vector3<double>;
using Vec3f = Mavix::Objects::Vector3<float>;

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr double kEyeZ = 5.0;
constexpr Kvl::UiBase::EToolActivationButton kLeft = Kvl::UiBase::EToolActivationButton_Left;

// Lets the marker loads finish on their worker and come back to the main thread.
void SettleLoads()
{
    // The order matters: a load finishing on the worker queues its result for the main thread, so
    // draining the main queue first could miss it. A failed assertion leaves only this helper; the
    // calling test goes on.
    ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, 10000));
    ASSERT_TRUE(Mavix::Core::Testing::drainMainQueue(10000));
    QCoreApplication::processEvents();
}

using ToolTest::SquareModel;

// The tool with its protected parts in reach.
class InspectableMeasurementTool : public MeasurementTool {
public:
    using MeasurementTool::GetDistance;
    using MeasurementTool::Link;
    using MeasurementTool::Markers;
    using MeasurementTool::MeasurementTool;
};

using Report = std::pair<int, double>;

class MeasurementFixture : public ::testing::Test {
protected:
    // Called by each test instead of a SetUp, because the placement and the presence of a model
    // vary. The helpers below need it to have run.
    void show(const Hwx::Objects::ADevMatrix& placement = Hwx::Objects::ADevMatrix(), bool withModel = true)
    {
        scene = Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene>(new Mavix::Graphics::QvmScene());
        if (withModel) {
            model = SquareModel();
            ASSERT_TRUE(scene->addSceneItem(model.get(), Mavix::Graphics::eSceneItemModel));
            model->setWorldMatrix(new Hwx::Objects::SharedMatrix(placement));
        }
        controller = new Kvl::UiToolkit::MeshViewController(); // the view owns it
        view = controller->getView();
        view->resize(kViewWidth, kViewHeight);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
        view->setScene3D(scene.get());
        // The camera is set outright and not fitted to the scene, so the view is the same for each
        // placement and also without a model.
        ToolTest::LookDownTheZAxis(*view, kEyeZ);
        tool = std::make_shared<InspectableMeasurementTool>(view);
        // The spy listens before the tool is pushed, so a report made on activation would show up
        // in the counts.
        spy = std::make_unique<QSignalSpy>(tool.get(), &MeasurementTool::markersAndDistance);
        controller->pushTool(kLeft, tool);
        // Both baselines are taken after the push. What the scene or the tool's activation puts
        // there is thus not counted as a marker or link.
        aidsBefore = scene->items(Mavix::Graphics::eSceneItemDisplayAid).size();
        overlaysBefore = scene->items(Mavix::Graphics::eSceneItemManipulator).size();
    }

    void TearDown() override
    {
        // The view is still null if the test stopped before creating it.
        if (view != nullptr) {
            // The tool comes off while the controller still exists, since deleting the view takes
            // the controller with it.
            controller->popTool(kLeft);
            delete view;
        }
        tool.reset();
        // Loads still under way come back here, with tool and view gone, instead of running into
        // the next test.
        SettleLoads();
    }

    // The fraction of a pixel is kept. Rounding the click to a whole pixel could shift the hit
    // point by more than the 1e-4 that the position checks allow.
    QPointF pixelOf(const Vec3d& world) const
    {
        double x = 0, y = 0;
        view->getCameraController()->projectToScreen(world, x, y);
        return QPointF(x, y);
    }

    // A left click through the controller, as the view hands it on; what the press returned.
    bool click(const QPointF& at)
    {
        // Press and release share one position with no move between them. Marker loads are not
        // waited for, which lets a test act while they are pending; clickAndSettle is for the
        // others.
        QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        const bool taken = controller->mousePress(&press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        controller->mouseRelease(&release);
        return taken;
    }

    bool clickAndSettle(const Vec3d& world)
    {
        const bool taken = click(pixelOf(world));
        SettleLoads();
        return taken;
    }

    bool releaseKey(int key)
    {
        // Goes straight to the tool, past the controller, so the result tells whether the tool
        // itself took the key.
        QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
        return tool->keyRelease(&event);
    }

    // Each report is the number of markers and the distance, oldest first, since the spy was made
    // or last cleared.
    std::vector<Report> reports() const
    {
        std::vector<Report> out;
        for (const QList<QVariant>& args : *spy)
            out.emplace_back(args.at(0).toInt(), args.at(1).toDouble());
        return out;
    }

    // Counts in the fixture's own scene, even when the view shows another. The difference is
    // unsigned: falling below the baseline would wrap to a huge number and fail the comparison.
    size_t markersInScene() const { return scene->items(Mavix::Graphics::eSceneItemDisplayAid).size() - aidsBefore; }
    // The render nodes of overlays added since the tool was pushed: the link's.
    size_t linksInScene() const { return scene->items(Mavix::Graphics::eSceneItemManipulator).size() - overlaysBefore; }

    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> scene;
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmModel> model;
    Kvl::UiToolkit::MeshViewController* controller = nullptr;
    Kvl::UiToolkit::MeshView* view = nullptr;
    // A share of the tool beside the controller's, so its state can still be read after it is
    // popped. To destroy the tool, both have to go.
    std::shared_ptr<InspectableMeasurementTool> tool;
    std::unique_ptr<QSignalSpy> spy;
    size_t aidsBefore = 0;
    size_t overlaysBefore = 0;
};

// The positions seen are floats, so they are compared within 1e-4 and not exactly.
void ExpectNear(const Hwx::vec3<float>& seen, const Vec3d& expected)
{
    EXPECT_NEAR(seen.x, expected.x, 1e-4);
    EXPECT_NEAR(seen.y, expected.y, 1e-4);
    EXPECT_NEAR(seen.z, expected.z, 1e-4);
}

struct DistanceCase {
    const char* name;
    // Applied to the model only. The points below are already world points and are not transformed
    // by it.
    Hwx::Objects::ADevMatrix placement;
    Vec3d first, second; // world points on the placed square
    double distance;     // in scene millimetres
};

class MeasuredDistance : public MeasurementFixture, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(MeasuredDistance, TwoClicksReportTheDistanceInSceneMillimetres)
{
    const DistanceCase& c = GetParam();
    show(c.placement);
    EXPECT_TRUE(clickAndSettle(c.first));
    // Fatal, because the next line reads the first report.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], Report(1, 0.0));
    EXPECT_EQ(markersInScene(), 1u);
    // One marker has nothing to be joined to, so there is no link until the second click.
    EXPECT_EQ(tool->Link(), nullptr);

    EXPECT_TRUE(clickAndSettle(c.second));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1].first, 2);
    EXPECT_NEAR(reports()[1].second, c.distance, 1e-4);
    EXPECT_NEAR(tool->GetDistance(), c.distance, 1e-4);

    // Thumbtacks standing on the surface where it was clicked, joined by the link.
    ASSERT_EQ(tool->Markers().size(), 2u);
    ExpectNear(tool->Markers()[0]->getPosition(), c.first);
    ExpectNear(tool->Markers()[1]->getPosition(), c.second);
    for (Mavix::Graphics::QvmGraphicsNode* marker : tool->Markers()) {
        EXPECT_NE(dynamic_cast<Mavix::Graphics::QvmMeshNode*>(marker), nullptr);
        // The markers stand along the surface normal. It is +Z in each case, since the placements
        // only scale evenly, turn about Z or shift within the plane.
        ExpectNear(marker->getZDirection(), Vec3d(0, 0, 1));
    }
    ASSERT_NE(tool->Link(), nullptr);
    ExpectNear(tool->Link()->getStartPoint(), c.first);
    ExpectNear(tool->Link()->getEndPoint(), c.second);
    EXPECT_EQ(markersInScene(), 2u);
    // The link can consist of more than one render node, so the scene's count is compared with the
    // link's own and not with 1.
    EXPECT_EQ(linksInScene(), tool->Link()->renderNodes().size());
}

// A quarter turn maps the square onto itself and the shift is small, so the two points clicked in
// this case still lie on the model.
Hwx::Objects::ADevMatrix TurnedAndMoved()
{
    Hwx::Objects::ADevMatrix turned = Mavix::Objects::Matrix4<float>::Rotation(Vec3f(0, 0, 1), float(M_PI / 2));
    return Hwx::Objects::ADevMatrix::Multiply(turned, Hwx::Objects::ADevMatrix::Translation({0.25f, 0.1f, 0.0f}));
}

INSTANTIATE_TEST_SUITE_P(
    Placements, MeasuredDistance,
    ::testing::Values(DistanceCase{"AsLoaded", Hwx::Objects::ADevMatrix(), {-0.5, -0.25, 0}, {0.5, 0.5, 0}, 1.25},
                      DistanceCase{
                          "ScaledByTwo", Hwx::Objects::ADevMatrix::Scale({2, 2, 2}), {-1, -0.5, 0}, {1, 1, 0}, 2.5},
                      DistanceCase{"TurnedAndMoved", TurnedAndMoved(), {-0.5, -0.25, 0}, {0.5, 0.5, 0}, 1.25},
                      DistanceCase{"SamePointTwice", Hwx::Objects::ADevMatrix(), {0.3, 0.3, 0}, {0.3, 0.3, 0}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

using MeasurementTool_ = MeasurementFixture;

TEST_F(MeasurementTool_, AThirdClickClearsAndStartsANewMeasurement)
{
    show();
    clickAndSettle({-0.5, 0, 0});
    clickAndSettle({0.5, 0, 0});
    clickAndSettle({0, 0.5, 0});
    // The third click makes two reports: the clearing as (0, 0), then its own marker as (1, 0).
    const std::vector<Report> expected{{1, 0.0}, {2, 1.0}, {0, 0.0}, {1, 0.0}};
    ASSERT_EQ(reports().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reports()[i].first, expected[i].first) << i;
        EXPECT_NEAR(reports()[i].second, expected[i].second, 1e-5) << i;
    }
    EXPECT_EQ(markersInScene(), 1u);
    EXPECT_EQ(linksInScene(), 0u);
    ExpectNear(tool->Markers()[0]->getPosition(), Vec3d(0, 0.5, 0));
}

TEST_F(MeasurementTool_, AClickBesideTheModelPlacesNothingButIsTaken)
{
    show();
    // The corner pixel is off the square. The press is still taken, so it does not pass on to
    // something else, yet it reports nothing and leaves no operation running after the release.
    EXPECT_TRUE(click(QPointF(5, 5)));
    SettleLoads();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_FALSE(tool->isOperating());
}

TEST_F(MeasurementTool_, WithoutAModelNothingIsPlacedAndTheDistanceIsZero)
{
    show(Hwx::Objects::ADevMatrix(), false);
    // The centre of the view, where the square would be hit if there were one.
    EXPECT_TRUE(click(QPointF(320, 240)));
    SettleLoads();
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_EQ(tool->GetDistance(), 0.0);
}

TEST_F(MeasurementTool_, RightAndMiddleClicksAreLeftToOthers)
{
    show();
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const QPointF at = pixelOf({0, 0, 0});
        QMouseEvent press(QEvent::MouseButtonPress, at, at, button, button, Qt::NoModifier);
        // Sent to the tool directly, because it is the tool's own refusal that counts here, not
        // where the controller routes these buttons.
        EXPECT_FALSE(tool->mousePress(&press));
        QMouseEvent release(QEvent::MouseButtonRelease, at, at, button, Qt::NoButton, Qt::NoModifier);
        EXPECT_FALSE(tool->mouseRelease(&release));
    }
    SettleLoads();
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(tool->isOperating());
}

TEST_F(MeasurementTool_, EscapeClearsMarkersAndLinkAndReportsZero)
{
    show();
    // Clearing an empty measurement makes a report too, so the list below starts with an extra (0,
    // 0).
    EXPECT_TRUE(releaseKey(Qt::Key_Escape)); // nothing placed yet: still reported
    clickAndSettle({-0.5, 0, 0});
    clickAndSettle({0.5, 0, 0});
    ASSERT_NE(tool->Link(), nullptr);
    ASSERT_EQ(linksInScene(), tool->Link()->renderNodes().size());
    EXPECT_TRUE(releaseKey(Qt::Key_Escape));
    const std::vector<Report> expected{{0, 0.0}, {1, 0.0}, {2, 1.0}, {0, 0.0}};
    ASSERT_EQ(reports().size(), expected.size());
    EXPECT_EQ(reports().back(), Report(0, 0.0));
    EXPECT_EQ(reports().front(), Report(0, 0.0));
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_EQ(linksInScene(), 0u);
    EXPECT_TRUE(tool->Markers().empty());
    EXPECT_EQ(tool->Link(), nullptr);
    // Other keys are refused, which leaves them to whoever handles them next.
    EXPECT_FALSE(releaseKey(Qt::Key_A));
    EXPECT_FALSE(releaseKey(Qt::Key_Return));
}

TEST_F(MeasurementTool_, PoppingTheToolClearsTheMeasurementAndReleasesAHeldClick)
{
    show();
    clickAndSettle({-0.5, 0, 0});
    const QPointF at = pixelOf({0.5, 0, 0});
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    ASSERT_TRUE(controller->mousePress(&press));
    ASSERT_TRUE(tool->isOperating());
    // The button is still down: no release is ever sent, so popping the tool has to end the
    // operation by itself.
    controller->popTool(kLeft);
    SettleLoads();
    EXPECT_FALSE(tool->isOperating());
    EXPECT_FALSE(tool->isActive());
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_EQ(reports().back(), Report(0, 0.0));
    // Pushed again it measures anew.
    controller->pushTool(kLeft, tool);
    // Drops the reports of the first measurement, so the two clicks below are counted from zero.
    spy->clear();
    clickAndSettle({-0.5, 0, 0});
    clickAndSettle({0.5, 0.5, 0});
    ASSERT_EQ(reports().size(), 2u);
    // The legs are 1 and 0.5, so the distance is sqrt(1 + 0.25), about 1.118.
    EXPECT_NEAR(reports()[1].second, std::sqrt(1.25), 1e-4);
}

// A marker whose load comes back after Escape belongs to the cleared measurement.
TEST_F(MeasurementTool_, AMarkerStillLoadingWhenEscapeClearsIsDropped)
{
    show();
    click(pixelOf({-0.5, 0, 0}));
    EXPECT_TRUE(releaseKey(Qt::Key_Escape));
    SettleLoads();
    // Only Escape has reported. A click reports once its marker has loaded, and this one was
    // dropped on arrival.
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0], Report(0, 0.0));
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_TRUE(tool->Markers().empty());
}

// Two quick clicks then a third before any load came back: the third starts a
// new measurement, so only it is placed.
TEST_F(MeasurementTool_, AQuickThirdClickStartsAnewEvenBeforeTheLoadsCameBack)
{
    show();
    click(pixelOf({-0.5, 0, 0}));
    click(pixelOf({0.5, 0, 0}));
    // The third click has to count the two markers still loading, although none is in the scene
    // yet. Counting only placed markers would make all three part of one measurement.
    click(pixelOf({0, 0.5, 0}));
    SettleLoads();
    EXPECT_EQ(markersInScene(), 1u);
    ASSERT_EQ(tool->Markers().size(), 1u);
    ExpectNear(tool->Markers()[0]->getPosition(), Vec3d(0, 0.5, 0));
    // Only the last report is checked, as the test leaves open what was reported on the way.
    EXPECT_EQ(reports().back(), Report(1, 0.0));
}

TEST_F(MeasurementTool_, AMarkerLoadingWhenTheViewChangesSceneIsDropped)
{
    show();
    click(pixelOf({-0.5, 0, 0}));
    Hwx::Objects::AutoPtr<Mavix::Graphics::QvmScene> other(new Mavix::Graphics::QvmScene());
    // The scene is swapped while the marker is loading, so it must end up neither in the old scene
    // nor in the new one.
    view->setScene3D(other.get());
    SettleLoads();
    EXPECT_EQ(markersInScene(), 0u);
    EXPECT_TRUE(other->items(Mavix::Graphics::eSceneItemDisplayAid).empty());
    EXPECT_TRUE(tool->Markers().empty());

    // The dropped marker is not waited for: back on the model, two clicks measure.
    view->setScene3D(scene.get());
    // If the dropped marker were still counted as pending, the second click here would be taken
    // for a third and start anew, leaving one marker and no link.
    click(pixelOf({-0.5, 0, 0}));
    SettleLoads();
    click(pixelOf({0.5, 0, 0}));
    SettleLoads();
    EXPECT_EQ(tool->Markers().size(), 2u);
    EXPECT_NE(tool->Link(), nullptr);
}

TEST_F(MeasurementTool_, AMarkerLoadingWhenTheToolIsDestroyedIsDropped)
{
    show();
    click(pixelOf({-0.5, 0, 0}));
    spy.reset();
    // Popping gives up the controller's share and the reset below the fixture's, so the tool is
    // really gone when the load comes back.
    controller->popTool(kLeft);
    tool.reset();
    SettleLoads();
    EXPECT_EQ(markersInScene(), 0u);
    controller->pushTool(kLeft, std::make_shared<InspectableMeasurementTool>(view)); // for the tear-down's pop
}

// Shift switches to adding for as long as it is held; measuring must not leave it on.
TEST_F(MeasurementTool_, ReleasingShiftOrAltRestoresTheSelectionModes)
{
    show();
    Mavix::Graphics::QvmSelectionManager* manager = view->getSelectionManager();
    // Both modes must be off at the start, or the checks after the key release would prove
    // nothing.
    ASSERT_FALSE(manager->isAdditiveMode());
    ASSERT_FALSE(manager->isSubtractiveMode());
    for (int key : {int(Qt::Key_Shift), int(Qt::Key_Alt)}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        EXPECT_TRUE(tool->keyPress(&press));
        // Either mode will do: the test does not fix which key stands for which, only that one
        // comes on and both are off again after the release.
        EXPECT_TRUE(manager->isAdditiveMode() || manager->isSubtractiveMode());
        EXPECT_TRUE(releaseKey(key));
        EXPECT_FALSE(manager->isAdditiveMode()) << key;
        EXPECT_FALSE(manager->isSubtractiveMode()) << key;
    }
}

} // namespace
