/*
 * Checks what is laid over a view: the status text, the window-zoom rectangle and the startup
 * mark. The text tests call ViewOverlays::statusText directly and need no OpenGL. The frame tests
 * change a Viewport through its settings or camera, call render(), then grab the frame and compare
 * pixels inside chosen rectangles with the background. They look both for drawing that must be
 * there and for places or moments where none may be, so a stray overlay fails as well as a missing
 * one.
 */
#include "view/ViewOverlays.h"

#include "HeldWriter.h"
#include "render/SceneRenderer.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/IO/ModelData.h>

#include <gtest/gtest.h>

#include <QImage>

#include <memory>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;

namespace {

// A scene whose main model is one unit quad of two triangles.
AutoPtr<QvmScene> QuadScene()
{
    auto data = std::make_shared<Mavix::IO::ModelData>();
    Mavix::IO::QvmTriMesh& mesh = data->mesh;
    // The corners go round the quad in the x-z plane. Both triangles reuse a and c, so the mesh
    // has 4 vertices and not 6, which the expected status text relies on.
    const auto a = mesh.add_vertex({0.0f, 0.0f, 0.0f});
    const auto b = mesh.add_vertex({1.0f, 0.0f, 0.0f});
    const auto c = mesh.add_vertex({1.0f, 0.0f, 1.0f});
    const auto d = mesh.add_vertex({0.0f, 0.0f, 1.0f});
    mesh.add_face(a, b, c);
    mesh.add_face(a, c, d);
    AutoPtr<QvmScene> scene(new QvmScene());
    // The pointer from create() is gone after this statement; from then on the scene's reference
    // keeps the model alive.
    scene->addSceneItem(QvmModel::create(data).get(), eSceneItemModel);
    return scene;
}

// Pixels of a region that differ clearly from the background colour.
int DifferingPixels(const QImage& frame, const QRect& region, const QColor& background)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside it, hence <=. A 120 x 30
    // region at (0, 0) covers rows 0 to 29.
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor c = frame.pixelColor(x, y);
            // Adds 1 when the three channel differences sum to more than 30. A shift of 10 in each
            // channel (30) still passes as background, 11 in each (33) does not, so rounding of
            // the colour is not counted.
            count += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                         + std::abs(c.blue() - background.blue())
                     > 30;
        }
    return count;
}

TEST(ViewOverlaysText, TheStatusNamesTheModelsCountsAndTheDrawingTime)
{
    EXPECT_TRUE(ViewOverlays::statusText(nullptr, 3.0).isEmpty());
    AutoPtr<QvmScene> empty(new QvmScene());
    EXPECT_TRUE(ViewOverlays::statusText(empty.get(), 3.0).isEmpty()) << "no model, no status";
    // The time keeps one decimal, 12.34 giving 12.3. The temporary scene lives until the whole
    // expression ends, so the raw pointer holds during the call.
    EXPECT_EQ(ViewOverlays::statusText(QuadScene().get(), 12.34).toStdString(),
              "Faces: 2   Vertices: 4   Draw: 12.3 ms");
}

// The counts are read under the model's lock, which the GUI thread only
// tries: while a tool writes the mesh, the status says so instead of waiting.
TEST(ViewOverlaysText, TheStatusDoesNotWaitForAWriterOfTheModel)
{
    AutoPtr<QvmScene> scene = QuadScene();
    auto* model = dynamic_cast<QvmModel*>(scene->getMainModel());
    ASSERT_NE(model, nullptr);
    {
        YgsTest::HeldWriter writer(model->holder());
        // Starts at the opposite of the expected value, here and in the second half, so the check
        // passes only if statusText really writes the flag.
        bool busy = false;
        EXPECT_TRUE(ViewOverlays::statusText(scene.get(), 1.0, &busy).isEmpty());
        EXPECT_TRUE(writer.holding()) << "the status waited for the writer";
        EXPECT_TRUE(busy);
    }
    // The inner scope has ended the writer, so the same call on the same scene must now give the
    // text.
    bool busy = true;
    EXPECT_FALSE(ViewOverlays::statusText(scene.get(), 1.0, &busy).isEmpty());
    EXPECT_FALSE(busy);
}

class ViewOverlaysFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GlContext::RenderingAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 here";
    }
    // Runs once after the last test of the suite, when the viewports local to the tests are
    // already destroyed.
    static void TearDownTestSuite() { GlContext::ReleaseSharedResources(); }

    static const QColor& Grey()
    {
        // No test here sets a background, so this must match the colour a new view has; the checks
        // for 0 differing pixels depend on it.
        static const QColor grey = QColor::fromRgbF(0.3, 0.3, 0.3);
        return grey;
    }
};

TEST_F(ViewOverlaysFrameTest, TheStatusMessageShowsInItsCornerOnlyWhileSwitchedOn)
{
    AutoPtr<QvmScene> scene = QuadScene();
    Viewport viewport(320, 240, 0, scene.get());
    viewport.cameraController()->fitToScene(0.2f, Mavix::Objects::Vector3<double>(0, 0, 0), true);
    IRenderSettingController* settings = viewport.renderSettingController();
    // The second rectangle spans x 200 to 319 and y 210 to 239, right up to the far corner of the
    // 320 x 240 view. The quad has to stay out of both, or its pixels would count as text.
    const QRect topLeft(0, 0, 120, 30), bottomRight(200, 210, 120, 30);

    settings->render();
    EXPECT_EQ(DifferingPixels(viewport.grabFrame(), topLeft, Grey()), 0);

    settings->showStatusMessage(true, 0);
    settings->render();
    EXPECT_GT(DifferingPixels(viewport.grabFrame(), topLeft, Grey()), 20) << "text in the top left";
    EXPECT_EQ(DifferingPixels(viewport.grabFrame(), bottomRight, Grey()), 0);

    // The second argument picks the corner: 0 was the top left, 2 is the bottom right. The old
    // corner must be empty again.
    settings->showStatusMessage(true, 2);
    settings->render();
    EXPECT_EQ(DifferingPixels(viewport.grabFrame(), topLeft, Grey()), 0);
    EXPECT_GT(DifferingPixels(viewport.grabFrame(), bottomRight, Grey()), 20) << "moved to the bottom right";
}

TEST_F(ViewOverlaysFrameTest, TheWindowZoomRectangleIsDrawnWhileDragged)
{
    Viewport viewport(200, 150, 0, nullptr);
    CameraController* camera = viewport.cameraController();
    camera->setNavigationMode(9);
    ASSERT_TRUE(camera->handleMousePress(20, 20));
    camera->handleMouseMove(120, 100);
    viewport.renderSettingController()->render();
    const QImage dragged = viewport.grabFrame();
    // The drag from (20, 20) to (120, 100) puts the top edge at y = 20. The strip takes rows 19 to
    // 21, so a line one row off still counts, and a full line across it gives 60 pixels.
    EXPECT_GT(DifferingPixels(dragged, QRect(40, 19, 60, 3), Grey()), 30) << "the top edge";
    EXPECT_EQ(DifferingPixels(dragged, QRect(50, 50, 40, 30), Grey()), 0) << "only the outline";

    camera->handleMouseRelease(120, 100);
    viewport.renderSettingController()->render();
    EXPECT_EQ(DifferingPixels(viewport.grabFrame(), QRect(40, 19, 60, 3), Grey()), 0) << "gone after the release";
}

TEST_F(ViewOverlaysFrameTest, TheStartupMarkShowsInAnEmptyViewOnly)
{
    Viewport viewport(320, 240, 0, nullptr);
    IRenderSettingController* settings = viewport.renderSettingController();
    const QRect centre(60, 80, 200, 80);
    settings->setShowStartupLogo(true);
    settings->render();
    const QImage marked = viewport.grabFrame();
    int faint = 0, loud = 0;
    // The corner pixel of the same frame serves as background, so this test does not depend on
    // Grey().
    const QColor background = marked.pixelColor(0, 0);
    for (int y = centre.top(); y <= centre.bottom(); ++y)
        for (int x = centre.left(); x <= centre.right(); ++x) {
            const int difference = std::abs(marked.pixelColor(x, y).green() - background.green());
            // Any difference in green counts as faint, and only one above 40 as loud: a pixel off
            // by 25 raises the first count alone.
            faint += difference > 0;
            loud += difference > 40;
        }
    EXPECT_GT(faint, 50) << "a mark in the middle";
    EXPECT_EQ(loud, 0) << "faint, not loud";

    settings->setShowStartupLogo(false);
    settings->render();
    const QImage plain = viewport.grabFrame();
    // Exact equality of centre and corner holds only while the default background is one even
    // colour.
    EXPECT_EQ(plain.pixelColor(160, 120), plain.pixelColor(0, 0));
}

} // namespace
