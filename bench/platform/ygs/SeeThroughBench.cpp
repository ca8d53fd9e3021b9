// One frame of a generated closed bumpy sphere of about 2 million triangles
// at 1280 x 1024 through the renderer with see-through on (the nearest back
// faces, the front faces' depth, then the front faces over them), against
// the plain solid frame of the same scene in the same run. Frames are timed
// to glFinish, alternating the two, and the medians compared: see-through
// should cost at most twice the plain frame.
//
// xvfb-run -a -s "-screen 0 1280x1024x24" mvx_ygs_seethrough_bench [frames]; run it from a Release build.

#include "GraphicsBenchSupport.h"
#include "OffscreenFrameSupport.h"
#include "camera/CameraMath.h"
#include "render/SceneRenderer.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/IO/ModelData.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <QOpenGLFunctions_3_3_Core>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace Mavix::Graphics;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kRings = 1000;
constexpr int kSegments = 1000; // 2 x 1000 x 999 triangles
constexpr double kTargetRatio = 2.0;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int frames = argc > 1 ? std::max(3, std::atoi(argv[1])) : 15;
    if (!GlContext::RenderingAvailable()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context here; run under xvfb-run\n");
        return 2;
    }
    GraphicsBench::OffscreenFrame offscreen;
    if (!offscreen.open(kWidth, kHeight))
        return 2;
    QOpenGLFunctions_3_3_Core* gl = offscreen.gl();
    QString error;

    Hwx::Objects::AutoPtr<QvmScene> scene = new QvmScene();
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(GraphicsBench::MakeBumpySphere(1.0f, kRings, kSegments));
    scene->addSceneItem(model.get(), eSceneItemModel);

    FrameSettings plain;
    plain.width = kWidth;
    plain.height = kHeight;
    plain.eye = {0.9f, -2.4f, 1.2f};
    plain.viewDirection = (Mavix::Objects::Vector3<float>() - plain.eye).normalized();
    plain.view = CameraMath::LookAt(plain.eye, {0, 0, 0}, {0, 0, 1});
    plain.projection = CameraMath::Perspective(0.9f, float(kWidth) / kHeight, 0.1f, 10.0f);
    plain.displayMode = 2;
    FrameSettings seeThrough = plain;
    seeThrough.seeThrough = true;

    SceneRenderer renderer;
    if (!renderer.initialize(&error) || !renderer.drawFrame(scene.get(), plain)) {
        std::fprintf(stderr, "the renderer failed: %s\n", qPrintable(error));
        return 1;
    }
    bool drew = true;
    auto drawPlain = [&]() { drew = renderer.drawFrame(scene.get(), plain) && drew; };
    auto drawSeeThrough = [&]() { drew = renderer.drawFrame(scene.get(), seeThrough) && drew; };
    drawSeeThrough(); // warm both paths
    std::vector<double> plainMs, seeThroughMs;
    for (int i = 0; i < frames; ++i) {
        plainMs.push_back(GraphicsBench::TimedMs(*gl, drawPlain));
        seeThroughMs.push_back(GraphicsBench::TimedMs(*gl, drawSeeThrough));
    }
    const double plainMedian = GraphicsBench::Median(plainMs), seeThroughMedian = GraphicsBench::Median(seeThroughMs);
    const double ratio = plainMedian > 0.0 ? seeThroughMedian / plainMedian : 0.0;
    std::printf("mesh: %zu triangles, %d x %d, %d frames each\n", size_t(model->getFaceCount()), kWidth, kHeight,
                frames);
    std::printf("plain frame:       %.2f ms (median)\n", plainMedian);
    std::printf("see-through frame: %.2f ms (median)\n", seeThroughMedian);
    std::printf("ratio %.3f (target <= %.2f): %s\n", ratio, kTargetRatio,
                drew && ratio <= kTargetRatio ? "holds" : "does not hold");
    renderer.releaseResources();
    offscreen.target().release();
    return drew && ratio <= kTargetRatio ? 0 : 1;
}
