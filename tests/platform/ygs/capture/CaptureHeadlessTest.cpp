/*
 * Checks how capture and video tools are refused on a machine that cannot render: the factory
 * calls return null and the log names the reason. The fixture starts the graphics system, which
 * must succeed even without rendering, and skips the tests where rendering is available. Each test
 * then asks for a tool and looks for the matching message.
 */
#include "KernelTestLog.h"
#include "YgsTestSupport.h"

#include <Hwx/Objects/AutoPtr.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IImageCapture.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/IVideoTool.h>
#include <Mavix/Graphics/QvmModel.h>
#include <Mavix/Graphics/Viewport.h>

#include <gtest/gtest.h>

using namespace Mavix::Graphics;

namespace {

class CaptureHeadlessTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(KernelTestLog::Configure());
        ASSERT_EQ(GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        if (GetYgsCtrl()->isRenderingAvailable())
            GTEST_SKIP() << "rendering is available here; the display tests cover it";
    }
};

TEST_F(CaptureHeadlessTest, NoImageCaptureWithoutRenderingAndTheReasonIsLogged)
{
    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene());
    EXPECT_EQ(GetYgsCtrl()->createImageCapture(scene.get()), nullptr);
    EXPECT_EQ(GetYgsCtrl()->createOffscreenRenderer(scene.get()), nullptr);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("createImageCapture: no OpenGL 3.3 core context")));
    EXPECT_EQ(GetYgsCtrl()->createImageCapture(nullptr), nullptr);
    GetYgsCtrl()->releaseImageCapture(nullptr); // harmless
}

TEST_F(CaptureHeadlessTest, NoVideoToolWithoutViewportModelOrRendering)
{
    // The calls supply one more requirement each time, first a viewport, then a model, so each
    // refusal is logged for the next thing that is missing.
    IToolsController* tools = GetYgsCtrl()->toolsController();
    EXPECT_EQ(tools->createVideoTool(nullptr), nullptr);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("createVideoTool: no viewport given")));

    Viewport empty(64, 48, 0, nullptr);
    EXPECT_EQ(tools->createVideoTool(&empty), nullptr);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("createVideoTool: the viewport's scene has no model")));

    Hwx::Objects::AutoPtr<QvmScene> scene(new QvmScene());
    // With a model in the scene the earlier refusals no longer apply, which leaves the missing
    // OpenGL context as the reason.
    Hwx::Objects::AutoPtr<QvmModel> model = QvmModel::create(YgsTest::MakeGrid(2));
    ASSERT_TRUE(scene->addSceneItem(model.get(), eSceneItemModel));
    Viewport filled(64, 48, 0, scene.get());
    EXPECT_EQ(tools->createVideoTool(&filled), nullptr);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("createVideoTool: no OpenGL 3.3 core context")));
}

} // namespace
