// One frame through the graphics system's renderer: a red sphere node shows
// where the camera looks (xvfb, Mesa llvmpipe).
#include "GraphicsObjectsTestSupport.h"
#include "camera/CameraMath.h"
#include "render/SceneRenderer.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/QvmSphereNode.h>

#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>

#include <memory>

namespace {

using namespace Mavix::Graphics;
using namespace GraphicsObjectsTest;
using Vec3f = Mavix::Objects::Vector3<float>;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

TEST(SphereNodeDrawTest, RedSphereShowsInTheFrame)
{
    ASSERT_TRUE(GlContext::RenderingAvailable()) << "needs an X display with OpenGL 3.3 core";
    QOffscreenSurface surface;
    surface.create();
    QString error;
    std::unique_ptr<QOpenGLContext> context = GlContext::CreateCoreContext(&surface, &error);
    ASSERT_TRUE(context) << error.toStdString();

    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene);
    Owned<QvmSphereNode> sphere(QvmSphereNode::createAndAddGraphicsNode(scene.get(), eSceneItemDisplayAid));
    sphere->setColor(Hwx::vec4<float>{1, 0, 0, 1});
    sphere->participateInLighting(false);

    FrameSettings frame;
    frame.width = kWidth;
    frame.height = kHeight;
    frame.eye = Vec3f(0, 0, 3);
    frame.viewDirection = Vec3f(0, 0, -1);
    frame.view = CameraMath::LookAt(frame.eye, Vec3f(0, 0, 0), Vec3f(0, 1, 0));
    frame.projection = CameraMath::Orthographic(3.0f, float(kWidth) / float(kHeight), 0.5f, 10.0f);
    for (auto& c : frame.background)
        c = {0.0f, 0.0f, 1.0f};

    QImage image;
    {
        SceneRenderer renderer;
        QString initError;
        ASSERT_TRUE(renderer.initialize(&initError)) << initError.toStdString();
        QOpenGLFramebufferObject target(kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
        target.bind();
        ASSERT_TRUE(renderer.drawFrame(scene.get(), frame));
        image = target.toImage(true).convertToFormat(QImage::Format_RGB32);
        renderer.releaseResources();
    }
    context->doneCurrent();

    const QRgb centre = image.pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(qRed(centre), 200);
    EXPECT_LT(qGreen(centre), 40);
    EXPECT_LT(qBlue(centre), 40);
    const QRgb corner = image.pixel(2, 2);
    EXPECT_LT(qRed(corner), 40);
    EXPECT_GT(qBlue(corner), 200);
}

} // namespace
