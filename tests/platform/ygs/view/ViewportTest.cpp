/*
 * Checks a Viewport together with the scene, camera, selection manager and render settings it
 * hands out. Most tests change state through one of these parts and read it back through another:
 * reference counts for scene ownership, broadcasts for the selection, and the FrameSettings value
 * for what a frame would be drawn with. Little here needs OpenGL; the one test that calls render()
 * runs only where OpenGL is unavailable. GL resources shared between viewports are released once,
 * after all tests of the program.
 */
#include "../YgsTestSupport.h"
#include "ViewTestSupport.h"
#include "render/DerivedGeometry.h"
#include "render/SceneRenderer.h"
#include "view/ViewRenderSettingController.h"
#include "view/ViewportAccess.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cmath>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;

namespace {

// As the graphics system does at shut-down, while the application lives.
class ReleaseGlAtTheEnd : public ::testing::Environment {
public:
    void TearDown() override { GlContext::ReleaseSharedResources(); }
};
// GoogleTest takes ownership of the environment and deletes it, so nothing here may. The variable
// exists for its initialiser, which registers the environment before main() starts the tests.
const ::testing::Environment* const kReleaseGl = ::testing::AddGlobalTestEnvironment(new ReleaseGlAtTheEnd);

ViewRenderSettingController& SettingsOf(Viewport& viewport)
{
    // The cast is unchecked and relies on the viewport's controller being a
    // ViewRenderSettingController. It opens up members such as frameSettings() and
    // stepOccludedDepth(). The reference is good only while the viewport lives.
    return *static_cast<ViewRenderSettingController*>(viewport.renderSettingController());
}

TEST(ViewportTest, WithoutASceneItGetsAnEmptyOneAndEveryPart)
{
    Viewport viewport(320, 240, 0, nullptr);
    auto* scene = dynamic_cast<QvmScene*>(viewport.getScene());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getMainModel(), nullptr);
    // The viewport is the sole owner of the scene it made: getScene() returns a plain pointer and
    // adds no reference.
    EXPECT_EQ(scene->RefCount(), 1u);
    EXPECT_NE(viewport.cameraController(), nullptr);
    EXPECT_NE(viewport.renderSettingController(), nullptr);
    ASSERT_NE(viewport.selectionManager(), nullptr);
    EXPECT_EQ(viewport.selectionManager()->scene(), scene);
    EXPECT_EQ(viewport.width(), 320);
    EXPECT_EQ(viewport.height(), 240);
}

TEST(ViewportTest, HoldsOneReferenceOnItsSceneWhileItLives)
{
    AutoPtr<QvmScene> scene(new QvmScene());
    {
        Viewport viewport(100, 100, 0, scene.get());
        EXPECT_EQ(viewport.getScene(), scene.get());
        // One reference is the local AutoPtr's, the other the viewport's. A part of the viewport
        // that took its own counted reference to the scene would make this 3.
        EXPECT_EQ(scene->RefCount(), 2u);
    }
    EXPECT_EQ(scene->RefCount(), 1u);
}

TEST(ViewportTest, SetSceneTakesTheNewOneReleasesTheOldAndClearsTheSelection)
{
    AutoPtr<QvmScene> first(new QvmScene());
    AutoPtr<QvmScene> second(new QvmScene());
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(2));
    ASSERT_TRUE(first->addSceneItem(model.get(), eSceneItemModel));
    Viewport viewport(100, 100, 0, first.get());
    auto counter = std::make_shared<ViewTest::SelectionCounter>();
    // Registered with false for synchronous delivery, so the counter is up to date as soon as a
    // call returns and no event loop has to turn.
    viewport.selectionManager()->addObserver(counter, false);
    viewport.selectionManager()->setSelection(AutoPtr<QvmSelectionSet>(new QvmSelectionSet({{model.get(), {0, 1}}})));
    // setSelection() above may have broadcast already. Starting again from 0 makes the single
    // broadcast expected below belong to setScene() alone.
    counter->selections = 0;

    viewport.setScene(second.get());
    EXPECT_EQ(viewport.getScene(), second.get());
    EXPECT_EQ(first->RefCount(), 1u);
    EXPECT_EQ(second->RefCount(), 2u);
    // The selection refers to a model of the first scene, so it must not outlive the change of
    // scene.
    EXPECT_FALSE(viewport.selectionManager()->hasSelection());
    EXPECT_EQ(counter->selections, 1);

    // Setting the scene already held must leave its count at 2; a second reference would never be
    // given back.
    viewport.setScene(second.get());
    EXPECT_EQ(second->RefCount(), 2u);
    // Null releases the held scene but does not leave the viewport without one: getScene() still
    // returns a scene afterwards.
    viewport.setScene(nullptr);
    EXPECT_EQ(second->RefCount(), 1u);
    EXPECT_NE(viewport.getScene(), nullptr);
}

TEST(ViewportTest, ResizeReachesTheCamera)
{
    Viewport viewport(100, 80, 0, nullptr);
    viewport.resize(640, 360);
    EXPECT_EQ(viewport.width(), 640);
    EXPECT_EQ(viewport.height(), 360);
    EXPECT_EQ(viewport.cameraController()->viewWidth(), 640);
    EXPECT_EQ(viewport.cameraController()->viewHeight(), 360);
    // The size must reach the frame settings as well as the camera, or frames would be drawn for
    // the old size.
    EXPECT_EQ(SettingsOf(viewport).frameSettings().width, 640);
    // A negative width is taken as 0, not kept or refused.
    viewport.resize(-5, 10);
    EXPECT_EQ(viewport.width(), 0);
}

TEST(ViewportTest, PickRayRoundTripsThroughProjectToScreen)
{
    for (bool perspective : {true, false}) {
        Viewport viewport(400, 300, 0, nullptr);
        viewport.cameraController()->setPerspectiveProjection(perspective);
        // At the centre of the 400 x 300 view a mirrored axis would go unnoticed, so fractional
        // points and points near the edges are tried too.
        for (auto [x, y] : {std::pair{200.0f, 150.0f}, {10.5f, 20.5f}, {399.0f, 1.0f}, {123.0f, 287.0f}}) {
            Mavix::Objects::Ray3<float> ray;
            ASSERT_TRUE(viewport.renderSettingController()->pickRay(x, y, ray));
            EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
            // The direction has length 1, so this point lies 3 units along the ray. Every point on
            // a pick ray must project back to the pixel it came from, here to within a hundredth
            // of a pixel.
            const auto p = ray.origin + ray.direction * 3.0f;
            double px = 0, py = 0;
            viewport.cameraController()->projectToScreen({double(p.x), double(p.y), double(p.z)}, px, py);
            EXPECT_NEAR(px, x, 1e-2) << (perspective ? "perspective" : "orthographic");
            EXPECT_NEAR(py, y, 1e-2) << (perspective ? "perspective" : "orthographic");
        }
    }
}

TEST(ViewportTest, PickRayFailsOnlyForAnEmptyView)
{
    // A view of 0 x 0 has no pixel to send a ray through, so pickRay reports false. One pixel is
    // enough for it to succeed, asked here at its middle.
    Viewport viewport(0, 0, 0, nullptr);
    Mavix::Objects::Ray3<float> ray;
    EXPECT_FALSE(viewport.renderSettingController()->pickRay(0, 0, ray));
    viewport.resize(1, 1);
    EXPECT_TRUE(viewport.renderSettingController()->pickRay(0.5f, 0.5f, ray));
}

TEST(ViewportTest, RenderWithoutOpenGlReturnsQuietly)
{
    // The reverse of the usual skip: this covers machines where rendering is unavailable, and is
    // left out elsewhere.
    if (GlContext::RenderingAvailable())
        GTEST_SKIP() << "OpenGL is available here";
    Viewport viewport(64, 64, 0, nullptr);
    viewport.renderSettingController()->render();
    viewport.renderSettingController()->requestRedraw();
    // A requested redraw is handled in a later turn of the event loop, so the loop has to turn
    // before a count of 0 frames means anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewport.grabFrame().isNull());
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), 0u);
    EXPECT_FALSE(ViewportAccess::drawsIntoWindow(viewport));
}

// Display modes: any int is kept, 0 reads as solid.
TEST(RenderSettingsTest, DisplayModeTakesAnyValueAndZeroIsSolid)
{
    Viewport viewport(10, 10, 0, nullptr);
    IRenderSettingController* settings = viewport.renderSettingController();
    using Mode = IRenderSettingController::DisplayMode;
    // Each pair is the value set and the value read back. Only 0 changes, to 2; the frame settings
    // must carry the value as read, not as given.
    for (auto [given, read] : {std::pair{0, 2}, {2, 2}, {10, 10}, {4, 4}, {12, 12}, {16, 16}, {96, 96}}) {
        settings->setDisplayMode(Mode(given));
        EXPECT_EQ(int(settings->displayMode()), read) << given;
        EXPECT_EQ(SettingsOf(viewport).frameSettings().displayMode, read) << given;
    }
}

TEST(RenderSettingsTest, OccludedDepthStepsWithinZeroToNineTenths)
{
    Viewport viewport(10, 10, 0, nullptr);
    ViewRenderSettingController& settings = SettingsOf(viewport);
    settings.stepOccludedDepth(-0.1f);
    EXPECT_FLOAT_EQ(settings.occludedDepth(), 0.0f);
    // Twelve steps of 0.1 would add up to 1.2, but the value stops at 0.9.
    for (int i = 0; i < 12; ++i)
        settings.stepOccludedDepth(0.1f);
    EXPECT_FLOAT_EQ(settings.occludedDepth(), 0.9f);
    // One step down gives 0.8 at once, so the surplus above the limit was dropped. Had 1.2 been
    // kept and only limited on reading, this would still read 0.9.
    settings.stepOccludedDepth(-0.1f);
    EXPECT_NEAR(settings.occludedDepth(), 0.8f, 1e-5f);
    // A NaN step must leave the value alone. Once added it would stay, since NaN plus anything is
    // NaN.
    settings.stepOccludedDepth(std::nanf(""));
    EXPECT_NEAR(settings.occludedDepth(), 0.8f, 1e-5f);
    settings.resetOccludedDepth();
    EXPECT_FLOAT_EQ(settings.occludedDepth(), 0.0f);
}

TEST(RenderSettingsTest, FinishingAllModelsResetsSeeThrough)
{
    Viewport viewport(10, 10, 0, nullptr);
    ViewRenderSettingController& settings = SettingsOf(viewport);
    settings.setSeeThrough(true);
    settings.stepOccludedDepth(0.3f);
    // Finishing a single model, here 7, keeps the see-through state; -1 stands for all models and
    // resets both the flag and the occluded depth.
    settings.finishModelLoad(7);
    EXPECT_TRUE(settings.isSeeThrough());
    settings.finishModelLoad(-1);
    EXPECT_FALSE(settings.isSeeThrough());
    EXPECT_FLOAT_EQ(settings.occludedDepth(), 0.0f);
}

// Switching occlusion off stops the occlusion of the viewport's models.
TEST(RenderSettingsTest, OcclusionOffStopsItsComputation)
{
    AutoPtr<QvmScene> scene(new QvmScene());
    // The grid has 400 x 400 cells of two triangles, 320 000 faces, so that its occlusion is still
    // being computed when it is switched off below.
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(400));
    ASSERT_TRUE(scene->addSceneItem(model.get(), eSceneItemModel));
    Viewport viewport(10, 10, 0, scene.get());
    ViewRenderSettingController& settings = SettingsOf(viewport);
    settings.setAmbientOcclusion(true);
    ASSERT_EQ(DerivedGeometry::instance().occlusionFor(model->holder()), nullptr); // as the next frame asks
    // Progress of 0 or more means a computation is known for this mesh, -1 that there is none.
    // Without this check the test could pass with nothing ever started.
    ASSERT_GE(DerivedGeometry::instance().occlusionProgress(model->holder()), 0.0f);
    settings.setAmbientOcclusion(false);
    EXPECT_FLOAT_EQ(DerivedGeometry::instance().occlusionProgress(model->holder()), -1.0f);
}

TEST(RenderSettingsTest, TheFrameCarriesTheSettingsAndTheCamera)
{
    Viewport viewport(200, 100, 0, nullptr);
    ViewRenderSettingController& settings = SettingsOf(viewport);
    // Slots 3, 4 and 5 end up in background[0], [1] and [2], the top, middle and bottom of the
    // gradient. Three different colours reveal a swapped pair.
    settings.setBackgroundColor(3, {1, 0, 0});
    settings.setBackgroundColor(4, {0, 1, 0});
    settings.setBackgroundColor(5, {0, 0, 1});
    settings.setBackgroundColor(2, {1, 1, 1}); // not a slot: ignored
    settings.setAmbientOcclusion(true);
    settings.setAmbientLight(0.25f);
    settings.setSolidMaterial({{0.1f, 0.2f, 0.3f}, 0.5f});
    settings.setSeeThrough(true);
    settings.setHighlightClippingBorder(true);
    settings.setShowPivotWidget(true);
    settings.setPivotWidgetColors({1, 0, 0, 1}, {0, 1, 0, 1});

    // The result is held by value, a snapshot: later changes to the settings do not show in it.
    FrameSettings frame = settings.frameSettings();
    EXPECT_EQ(frame.background[0], (Mavix::Objects::Color3{1, 0, 0}));
    EXPECT_EQ(frame.background[1], (Mavix::Objects::Color3{0, 1, 0}));
    EXPECT_EQ(frame.background[2], (Mavix::Objects::Color3{0, 0, 1}));
    EXPECT_TRUE(frame.ambientOcclusion);
    EXPECT_FLOAT_EQ(frame.ambientLight, 0.25f);
    EXPECT_EQ(frame.solidMaterial.color, (Mavix::Objects::Color3{0.1f, 0.2f, 0.3f}));
    EXPECT_TRUE(frame.seeThrough);
    EXPECT_TRUE(frame.highlightClippingBorder);
    EXPECT_EQ(frame.selection, viewport.selectionManager());
    EXPECT_FALSE(frame.showPivot) << "the pivot widget shows only during a camera operation";
    EXPECT_FALSE(frame.preferProxy);

    // Starting a camera operation turns on two things at once: the pivot widget, which also needs
    // setShowPivotWidget(true), and the preference for proxies. The frame settings are fetched
    // anew to see them.
    settings.setCameraOperationInProgress(true);
    frame = settings.frameSettings();
    EXPECT_TRUE(frame.showPivot);
    EXPECT_TRUE(frame.preferProxy);
    EXPECT_EQ(frame.pivotCore, (Mavix::Objects::Color4{1, 0, 0, 1}));

    CameraController* camera = viewport.cameraController();
    EXPECT_EQ(frame.width, 200);
    EXPECT_EQ(frame.height, 100);
    const auto eye = camera->getEyePosition();
    EXPECT_FLOAT_EQ(frame.eye.x, eye.x);
    EXPECT_FLOAT_EQ(frame.eye.y, eye.y);
    EXPECT_FLOAT_EQ(frame.eye.z, eye.z);
    // All 16 entries of both matrices are read by row and column, so a transposed copy would fail
    // wherever the matrix is not symmetric.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            EXPECT_FLOAT_EQ(frame.view(row, column), camera->getViewMatrix()(row, column));
            EXPECT_FLOAT_EQ(frame.projection(row, column), camera->getProjectionMatrix()(row, column));
        }
}

} // namespace
