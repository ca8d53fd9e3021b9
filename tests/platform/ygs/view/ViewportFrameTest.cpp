#include "YgsTestSupport.h"
#include "render/SceneRenderer.h"
#include "view/ViewportAccess.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IRenderSettingController.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Vector3.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>

using namespace Mavix::Graphics;

namespace {

class ViewportFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!GlContext::RenderingAvailable())
            GTEST_SKIP() << "no OpenGL 3.3 here";
    }
    void TearDown() override { SetFrameTurnBudgetMs(0.0); }
    // As the graphics system does at shut-down, while the application lives.
    static void TearDownTestSuite() { GlContext::ReleaseSharedResources(); }
};

// A 64 x 64 view of a 320 000-face grid, drawn until a frame shows it.
struct BigMeshView {
    static Hwx::Objects::AutoPtr<QvmScene> SceneOf(QvmModel* model)
    {
        Hwx::Objects::AutoPtr<QvmScene> scene = new QvmScene();
        scene->addSceneItem(model, eSceneItemModel);
        return scene;
    }
    BigMeshView()
        : model(QvmModel::create(YgsTest::MakeGrid(400))), scene(SceneOf(model.get())), viewport(64, 64, 0, scene.get())
    {
        viewport.cameraController()->fitToScene(0.9f, Mavix::Objects::Vector3<double>(), true);
        clock.start();
        while (!viewport.lastFrameShowsCurrentMeshes() && clock.elapsed() < 20000) {
            viewport.renderSettingController()->requestRedraw();
            QCoreApplication::processEvents();
        }
    }
    Hwx::Objects::AutoPtr<QvmModel> model;
    Hwx::Objects::AutoPtr<QvmScene> scene;
    Viewport viewport;
    QElapsedTimer clock; // a guard against a hang, it times nothing
};

QColor Near(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

TEST_F(ViewportFrameTest, AnEmptySceneShowsTheGradientTopMiddleBottom)
{
    Viewport viewport(64, 48, 0, nullptr);
    IRenderSettingController* settings = viewport.renderSettingController();
    settings->setBackgroundColor(3, {1, 0, 0});
    settings->setBackgroundColor(4, {0, 1, 0});
    settings->setBackgroundColor(5, {0, 0, 1});
    settings->render();
    const QImage frame = viewport.grabFrame();
    ASSERT_FALSE(frame.isNull());
    ASSERT_EQ(frame.size(), QSize(64, 48));

    const QColor top = Near(frame, 32, 0), middle = Near(frame, 32, 24), bottom = Near(frame, 32, 47);
    EXPECT_GT(top.red(), 200);
    EXPECT_LT(top.green(), 60);
    EXPECT_LT(top.blue(), 60);
    EXPECT_GT(middle.green(), 200);
    EXPECT_LT(middle.red(), 60);
    EXPECT_LT(middle.blue(), 60);
    EXPECT_GT(bottom.blue(), 200);
    EXPECT_LT(bottom.red(), 60);
    EXPECT_LT(bottom.green(), 60);
}

// Turns the event loop until the viewport has no frame asked for or under way,
// as it reports itself: a quiet spell of wall time ends early on a loaded
// machine, between two parts of a frame. False when it never settles.
bool SettleFrames(Viewport& viewport)
{
    QElapsedTimer guard; // against a hang, it times nothing
    guard.start();
    while (ViewportAccess::framePending(viewport) && guard.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !ViewportAccess::framePending(viewport);
}

TEST_F(ViewportFrameTest, TwoRedrawRequestsInARowDrawOneFrame)
{
    Viewport viewport(32, 32, 0, nullptr);
    ASSERT_TRUE(SettleFrames(viewport)) << "the frame construction asked for never ends";
    const uint64_t before = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->requestRedraw();
    viewport.renderSettingController()->requestRedraw();
    EXPECT_TRUE(ViewportAccess::framePending(viewport)) << "a requested frame is drawn later, not at once";
    ASSERT_TRUE(SettleFrames(viewport)) << "the requested frame never ends";
    // A second frame queued behind the first would come in these turns.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_FALSE(ViewportAccess::framePending(viewport));
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before + 1);
    EXPECT_FALSE(viewport.grabFrame().isNull());
}

TEST_F(ViewportFrameTest, ANativeWindowGetsAChildWindowThatIsDrawnOnRequest)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "child windows need X11";
    QWindow host;
    host.resize(48, 32);
    host.show();
    Viewport viewport(48, 32, host.winId(), nullptr);
    viewport.renderSettingController()->setBackgroundColor(4, {0, 1, 0});
    viewport.renderSettingController()->render();
    ASSERT_TRUE(ViewportAccess::drawsIntoWindow(viewport));
    EXPECT_GT(viewport.grabFrame().pixelColor(24, 16).green(), 200);

    // Requests go through the window's update requests.
    const uint64_t before = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->requestRedraw();
    viewport.renderSettingController()->requestRedraw();
    QElapsedTimer clock; // the update request comes with the next display frame
    clock.start();
    while (ViewportAccess::framesDrawn(viewport) == before && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before + 1);

    viewport.resize(40, 30);
    viewport.renderSettingController()->render();
    EXPECT_EQ(viewport.grabFrame().size(), QSize(40, 30));
}

// A frame of a big mesh is drawn over as many turns of the event loop as its
// time per turn needs, and counts (and shows) only once whole; grabbing the
// frame meanwhile finishes it.
TEST_F(ViewportFrameTest, AFrameOfABigMeshIsShownOnlyWhole)
{
    BigMeshView view;
    Viewport& viewport = view.viewport;
    ASSERT_TRUE(viewport.lastFrameShowsCurrentMeshes()) << "the mesh is never drawn";
    const QImage whole = viewport.grabFrame();

    // Out of time at once, each turn draws a piece only.
    SetFrameTurnBudgetMs(1e-6);
    uint64_t before = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->render(); // the first part only
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before) << "a part of a frame counted as a frame";
    QCoreApplication::processEvents(); // the next part
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before);
    EXPECT_EQ(viewport.grabFrame(), whole);
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before + 1);

    // Parts alone make the same frame.
    before = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->render();
    int turns = 1;
    while (ViewportAccess::framesDrawn(viewport) == before && turns < 10000) {
        QCoreApplication::processEvents();
        ++turns;
    }
    EXPECT_GT(turns, 2) << "a turn out of time drew more than a piece";
    EXPECT_EQ(viewport.grabFrame(), whole);

    // With time to spare the frame is drawn in the turn that asks for it
    // (once the turn that drew the last long part is over).
    SetFrameTurnBudgetMs(600000.0);
    QCoreApplication::processEvents();
    before = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->render();
    EXPECT_EQ(ViewportAccess::framesDrawn(viewport), before + 1);
    EXPECT_EQ(viewport.grabFrame(), whole);
    SetFrameTurnBudgetMs(0.0);
}

// A turn of the event loop whose part of a frame used up its time draws no
// second part: a repaint asked for in the same turn, after that part finished
// the frame, begins the next frame in the next turn.
TEST_F(ViewportFrameTest, ATurnThatDrewALongPartDrawsNoOther)
{
    BigMeshView view;
    Viewport& viewport = view.viewport;
    const QElapsedTimer& clock = view.clock;
    ASSERT_TRUE(viewport.lastFrameShowsCurrentMeshes()) << "the mesh is never drawn";

    SetFrameTurnBudgetMs(1e-6); // every part uses up its turn
    QCoreApplication::processEvents();
    const uint64_t framesBefore = ViewportAccess::framesDrawn(viewport);
    viewport.renderSettingController()->render();
    while (ViewportAccess::framesDrawn(viewport) == framesBefore && clock.elapsed() < 20000)
        QCoreApplication::processEvents();
    ASSERT_EQ(ViewportAccess::framesDrawn(viewport), framesBefore + 1);
    // Still the turn of the part that finished the frame.
    const uint64_t parts = ViewportAccess::partsDrawn(viewport);
    viewport.renderSettingController()->render();
    EXPECT_EQ(ViewportAccess::partsDrawn(viewport), parts) << "a second part in one turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(ViewportAccess::partsDrawn(viewport), parts + 1) << "the repaint was dropped, or doubled";
    SetFrameTurnBudgetMs(0.0);
}

} // namespace
