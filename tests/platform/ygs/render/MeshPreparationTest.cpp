// A big mesh is prepared for drawing on a worker: an interactive frame does
// not wait for it, and once it is ready it draws as a waiting frame does.
#include "HeldWriter.h"
#include "YgsTestSupport.h"
#include "camera/CameraMath.h"
#include "render/DerivedGeometry.h"
#include "render/GpuStore.h"
#include "render/SceneRenderer.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Core/Dispatch.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <functional>
#include <memory>

using namespace Mavix::Graphics;
using Hwx::Objects::AutoPtr;

namespace {

constexpr int kSize = 96;
constexpr int kGridSide = 330;       // 2 * 330^2 faces, above kFacesPreparedInline
constexpr int kReadyBoundMs = 20000; // a guard against a hang, it times nothing

class MeshPreparationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(GlContext::RenderingAvailable()) << "needs an X display with OpenGL 3.3 core";
        surface = std::make_unique<QOffscreenSurface>();
        surface->create();
        QString error;
        context = GlContext::CreateCoreContext(surface.get(), &error);
        ASSERT_TRUE(context) << error.toStdString();
        ASSERT_TRUE(renderer.initialize(&error)) << error.toStdString();
        target =
            std::make_unique<QOpenGLFramebufferObject>(kSize, kSize, QOpenGLFramebufferObject::CombinedDepthStencil);
        scene = new QvmScene();
    }

    void TearDown() override
    {
        GpuStore::instance().setUploadBytesPerFrame(0);
        if (context) {
            context->makeCurrent(surface.get());
            renderer.releaseResources();
            target.reset();
            context->doneCurrent();
        }
        scene.reset();
    }

    FrameSettings frameOverTheGrid(bool waitForMeshes) const
    {
        FrameSettings frame;
        frame.width = frame.height = kSize;
        const float half = 0.5f * float(kGridSide);
        const Mavix::Objects::Vector3<float> centre{half, half, 0};
        frame.eye = centre + Mavix::Objects::Vector3<float>{0, 0, 3.0f * half};
        frame.viewDirection = {0, 0, -1};
        frame.view = CameraMath::LookAt(frame.eye, centre, {0, 1, 0});
        frame.projection = CameraMath::Orthographic(2.4f * half, 1.0f, half, 5.0f * half);
        frame.waitForMeshes = waitForMeshes;
        return frame;
    }

    QImage draw(const FrameSettings& frame)
    {
        context->makeCurrent(surface.get());
        target->bind();
        EXPECT_TRUE(renderer.drawFrame(scene.get(), frame));
        return target->toImage(true).convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<QOffscreenSurface> surface;
    std::unique_ptr<QOpenGLContext> context;
    std::unique_ptr<QOpenGLFramebufferObject> target;
    SceneRenderer renderer;
    AutoPtr<QvmScene> scene;
};

} // namespace

TEST_F(MeshPreparationTest, InteractiveFrameDrawsTheBigMeshOnceItsArraysAreReady)
{
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(kGridSide));
    scene->addSceneItem(model.get(), eSceneItemModel);
    const QImage background = [&] {
        AutoPtr<QvmScene> empty = new QvmScene();
        std::swap(scene, empty);
        const QImage image = draw(frameOverTheGrid(true));
        std::swap(scene, empty);
        return image;
    }();

    const QImage first = draw(frameOverTheGrid(false));
    EXPECT_EQ(first, background) << "the first frame waited for the mesh";

    QImage shown = first;
    QElapsedTimer timer;
    timer.start();
    while (shown == background && timer.elapsed() < kReadyBoundMs) {
        QCoreApplication::processEvents();
        shown = draw(frameOverTheGrid(false));
    }
    EXPECT_NE(shown, background) << "the prepared mesh is never drawn";
    EXPECT_EQ(shown, draw(frameOverTheGrid(true)));
}

// Whoever waits for the first frame with the model (a benchmark, a thumbnail)
// asks the renderer whether the frame just drawn lacked a mesh.
TEST_F(MeshPreparationTest, FrameSaysWhetherItLackedAMeshStillBeingPrepared)
{
    struct Case {
        const char* name;
        int gridSide;
        bool waitForMeshes;
        bool firstShowsCurrentMeshes;
    };
    const Case cases[] = {
        {"big mesh, interactive frame", kGridSide, false, false},
        {"big mesh, waiting frame", kGridSide, true, true},
        {"small mesh, interactive frame", 20, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = new QvmScene();
        const QImage background = draw(frameOverTheGrid(true));
        AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(c.gridSide));
        scene->addSceneItem(model.get(), eSceneItemModel);

        QImage shown = draw(frameOverTheGrid(c.waitForMeshes));
        EXPECT_EQ(renderer.lastFrameShowsCurrentMeshes(), c.firstShowsCurrentMeshes);
        QElapsedTimer timer;
        timer.start();
        while (!renderer.lastFrameShowsCurrentMeshes() && timer.elapsed() < kReadyBoundMs) {
            EXPECT_EQ(shown, background) << "a frame without the mesh drew something";
            QCoreApplication::processEvents();
            shown = draw(frameOverTheGrid(c.waitForMeshes));
        }
        EXPECT_TRUE(renderer.lastFrameShowsCurrentMeshes()) << "the mesh is never ready";
        EXPECT_NE(shown, background) << "a frame said to show the mesh does not";
    }
}

// The GUI thread only tries a mesh's lock: while an editing tool holds it, an
// interactive frame draws what was uploaded last (or nothing) at once, says it
// lacks the current mesh and asks for one more frame; once the tool lets go a
// later frame shows the mesh as a waiting frame does.
TEST_F(MeshPreparationTest, AnInteractiveFrameDoesNotWaitForAWriterAndCompletesOnceItLetsGo)
{
    struct Case {
        const char* name;
        int gridSide;
        bool drawnBefore; // the writer edits a mesh already uploaded
    };
    const Case cases[] = {
        {"small mesh, first frame", 20, false},
        {"big mesh, first frame", kGridSide, false},
        {"small mesh, edited", 20, true},
        {"big mesh, edited", kGridSide, true},
    };
    int asked = 0;
    SetDerivedGeometryReadyHandler([&asked] { ++asked; });
    const std::function<void(Mavix::IO::ModelData&)> halve = [](Mavix::IO::ModelData& data) {
        for (const auto v : data.mesh.vertices())
            data.mesh.set_point(v, data.mesh.point(v) * 0.5f);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = new QvmScene();
        const QImage background = draw(frameOverTheGrid(true));
        AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(c.gridSide));
        scene->addSceneItem(model.get(), eSceneItemModel);
        const QImage before = c.drawnBefore ? draw(frameOverTheGrid(true)) : background;
        QCoreApplication::processEvents();
        asked = 0;
        {
            YgsTest::HeldWriter writer(model->holder(),
                                       c.drawnBefore ? halve : std::function<void(Mavix::IO::ModelData&)>());
            const QImage shown = draw(frameOverTheGrid(false));
            EXPECT_TRUE(writer.holding()) << "the frame waited for the writer";
            EXPECT_FALSE(renderer.lastFrameShowsCurrentMeshes());
            EXPECT_EQ(shown, before) << "not the last upload";
        }
        QCoreApplication::processEvents();
        EXPECT_GT(asked, 0) << "no frame was asked for";

        QImage shown;
        QElapsedTimer timer;
        timer.start();
        do {
            QCoreApplication::processEvents();
            shown = draw(frameOverTheGrid(false));
        } while (!renderer.lastFrameShowsCurrentMeshes() && timer.elapsed() < kReadyBoundMs);
        EXPECT_TRUE(renderer.lastFrameShowsCurrentMeshes()) << "the frame is never completed";
        EXPECT_NE(shown, before);
        EXPECT_EQ(shown, draw(frameOverTheGrid(true)));
    }
    SetDerivedGeometryReadyHandler({});
}

// The buffers of a prepared big mesh are filled over several interactive
// frames; none of them draws a part of the mesh, and the one after the last
// part draws all of it. A waiting frame (a capture) completes the copy at once.
TEST_F(MeshPreparationTest, ChunkedUploadDrawsTheCompleteMeshOnlyOnceFinished)
{
    constexpr size_t kBudget = 256 * 1024;
    // Positions and normals per vertex, three indices per face.
    const size_t vertices = size_t(kGridSide + 1) * size_t(kGridSide + 1);
    const size_t faces = size_t(2) * kGridSide * kGridSide;
    const size_t bytes = vertices * 2 * 3 * sizeof(float) + faces * 3 * sizeof(uint32_t);
    const size_t partsAtLeast = (bytes + kBudget - 1) / kBudget;
    struct Case {
        const char* name;
        bool waitingFrameMidway;
    };
    for (const Case c : {Case{"interactive frames only", false}, Case{"a waiting frame midway", true}}) {
        SCOPED_TRACE(c.name);
        GpuStore::instance().setUploadBytesPerFrame(kBudget);
        scene = new QvmScene();
        const QImage background = draw(frameOverTheGrid(true));
        AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(kGridSide));
        scene->addSceneItem(model.get(), eSceneItemModel);

        draw(frameOverTheGrid(false)); // hands the arrays to a worker
        ASSERT_TRUE(Mavix::Core::Testing::waitForIdle(Mavix::Core::eQoSUserInitiated, kReadyBoundMs));
        QImage shown = draw(frameOverTheGrid(false)); // the first part
        EXPECT_FALSE(renderer.lastFrameShowsCurrentMeshes());
        EXPECT_EQ(shown, background) << "a frame drew a partly copied mesh";
        size_t frames = 1;
        if (c.waitingFrameMidway) {
            shown = draw(frameOverTheGrid(true));
            EXPECT_TRUE(renderer.lastFrameShowsCurrentMeshes()) << "a waiting frame went without the mesh";
        }
        while (!renderer.lastFrameShowsCurrentMeshes() && frames <= partsAtLeast + 1) {
            EXPECT_EQ(shown, background) << "a frame drew a partly copied mesh";
            shown = draw(frameOverTheGrid(false));
            ++frames;
        }
        EXPECT_TRUE(renderer.lastFrameShowsCurrentMeshes()) << "the copy never completes";
        if (!c.waitingFrameMidway) {
            EXPECT_GE(frames, partsAtLeast) << "more than a frame's share was copied in one frame";
        }
        EXPECT_NE(shown, background);
        GpuStore::instance().setUploadBytesPerFrame(0);
        AutoPtr<QvmScene> fresh = new QvmScene();
        AutoPtr<QvmModel> again = QvmModel::create(YgsTest::MakeGrid(kGridSide));
        fresh->addSceneItem(again.get(), eSceneItemModel);
        std::swap(scene, fresh);
        EXPECT_EQ(shown, draw(frameOverTheGrid(true))) << "the copied mesh differs from one uploaded whole";
        std::swap(scene, fresh);
    }
}

// An interactive frame of big meshes is drawn over several calls, each until
// its deadline: a call already out of time still draws a piece, one with time
// to spare draws the frame whole, and the parts add up to the frame drawn
// whole either way. A frame whose meshes change between calls starts over
// rather than mixing both scenes.
TEST_F(MeshPreparationTest, AFrameDrawnInPartsEqualsTheFrameDrawnWhole)
{
    constexpr int kMaxCalls = 10000; // a guard against a frame that never ends
    constexpr qint64 kAmpleMs = 600000;
    AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(kGridSide));
    scene->addSceneItem(model.get(), eSceneItemModel);
    const FrameSettings frame = frameOverTheGrid(true);
    const QImage whole = draw(frame);

    auto drawInParts = [&](qint64 budgetMs, bool restart, int maxCalls, int& calls) {
        context->makeCurrent(surface.get());
        target->bind();
        bool complete = false;
        while (!complete && calls < maxCalls) {
            const QDeadlineTimer turnEnd(budgetMs, Qt::PreciseTimer);
            EXPECT_TRUE(renderer.drawFramePart(scene.get(), frame, turnEnd, restart && calls == 0, &complete));
            ++calls;
        }
        return complete;
    };
    auto shown = [&] { return target->toImage(true).convertToFormat(QImage::Format_RGB32); };

    struct Case {
        const char* name;
        qint64 budgetMs;
        bool oneCall;
    };
    for (const Case& c : {Case{"no time left", 0, false}, Case{"ample time", kAmpleMs, true}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        EXPECT_TRUE(drawInParts(c.budgetMs, true, kMaxCalls, calls));
        if (c.oneCall) {
            EXPECT_EQ(calls, 1) << "a call with time to spare left the frame unfinished";
        } else {
            // 217 800 triangles, a few pieces of them per call at most.
            EXPECT_GT(calls, 10) << "a call out of time drew more than a piece";
        }
        EXPECT_EQ(shown(), whole);
    }

    // Midway the big grid gives way to a small one.
    int calls = 0;
    EXPECT_FALSE(drawInParts(0, true, 3, calls));
    ASSERT_TRUE(scene->removeSceneItem(model.get(), eSceneItemModel));
    AutoPtr<QvmModel> small = QvmModel::create(YgsTest::MakeGrid(20));
    scene->addSceneItem(small.get(), eSceneItemModel);
    EXPECT_TRUE(drawInParts(0, false, kMaxCalls, calls));
    const QImage parted = shown();
    EXPECT_EQ(parted, draw(frame)) << "the parts mixed the scene before and after the change";
    EXPECT_NE(parted, whole);
}
