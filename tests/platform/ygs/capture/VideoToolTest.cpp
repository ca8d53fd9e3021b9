/*
 * Renders short videos of a model through the tools controller and judges them by what is left in
 * a temporary folder. SetUp prepares logging, the graphics system, the scene and a viewport on it,
 * in that order. Each test takes a configured tool from tool(), changes what it needs, and runs it
 * with Execute or step by step with StartSequence, DoSequence and EndSequence. The outcome is read
 * back by decoding the file or by listing the folder.
 */
#include "CaptureTestSupport.h"
#include "KernelTestLog.h"
#include "VideoFileProbe.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/IToolsController.h>
#include <Mavix/Graphics/IVideoTool.h>
#include <Mavix/Graphics/Viewport.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <mutex>

using namespace Mavix::Graphics;
using CaptureTest::ColourDistance;

namespace {

const Mavix::Objects::Color3 kBackground{0.0f, 0.0f, 0.0f};

// Hands the tool back to the controller that created it instead of deleting it, also when a failed
// ASSERT leaves the test early.
struct ToolRelease {
    void operator()(IVideoTool* tool) const { GetYgsCtrl()->toolsController()->releaseTool(tool); }
};
using VideoPtr = std::unique_ptr<IVideoTool, ToolRelease>;

// Keeps the reports in order of arrival. The lock covers both writing and reading, so a report may
// come from another thread than the test's.
class ProgressRecorder final : public ToolsControllerReactor {
public:
    void OperationStateChanged(ITool*, QvmOperationState state) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(state);
    }
    // Returns a copy, so the caller can walk through the states without holding the lock.
    std::vector<QvmOperationState> states() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_states;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<QvmOperationState> m_states;
};

class VideoToolTest : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on the scene
    // and the viewport.
    void SetUp() override
    {
        ASSERT_TRUE(KernelTestLog::Configure());
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(GetYgsCtrl()->isRenderingAvailable()) << "the display tests need an OpenGL 3.3 context";
        scene = CaptureTest::BunnyScene();
        ASSERT_TRUE(scene);
        // The viewport is twice the size of the videos, so a video of 160 x 120 cannot simply have
        // taken over the viewport's size.
        viewport = std::make_unique<Viewport>(320, 240, 0, scene.get());
        viewport->cameraController()->fitToScene(0.8f, Mavix::Objects::Vector3<double>(), true);
    }

    // A tool for `frames` frames at 24 a second, 160 x 120, black background.
    VideoPtr tool(const QString& file, int frames) const
    {
        // A null result is passed on unconfigured; the tests assert the pointer before they use
        // it.
        VideoPtr video(GetYgsCtrl()->toolsController()->createVideoTool(viewport.get()));
        if (video) {
            video->setWidth(160);
            video->setHeight(120);
            video->setRate(24);
            // Rounds up, because the frame count rounds down: 2 frames give 2023 / 24 = 84 ms, and
            // 84 * 24 / 1000 is 2 again, while 83 ms would give only 1.
            video->setDuration((frames * 1000 + 23) / 24); // the smallest duration of that many frames
            video->setBackgroundColor(kBackground);
            video->setTarget(path(file).toUtf8().toStdString());
        }
        return video;
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Hidden files are listed too, so a leftover with a dot name also counts as a file.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    // Members are destroyed in reverse order: the viewport goes before the scene whose pointer it
    // was given, and the folder goes last.
    QTemporaryDir folder;
    Hwx::Objects::AutoPtr<QvmScene> scene;
    std::unique_ptr<Viewport> viewport;
};

TEST_F(VideoToolTest, ATurntableOf24FramesDecodesAtTheAskedSizeAndDuration)
{
    VideoPtr video = tool(QStringLiteral("turntable.avi"), 24);
    ASSERT_TRUE(video);
    ProgressRecorder progress;
    GetYgsCtrl()->toolsController()->addReactor(&progress);
    // These are EXPECTs because an ASSERT would return before removeReactor and leave the
    // controller with a pointer to a recorder that no longer exists.
    EXPECT_EQ(video->StartSequence(), eOpSuccess);
    EXPECT_EQ(video->DoSequence(), eOpSuccess);
    EXPECT_EQ(video->EndSequence(), eOpSuccess);
    EXPECT_EQ(video->OperationStatus(), eOpSuccess);
    GetYgsCtrl()->toolsController()->removeReactor(&progress);

    const auto info = Mavix::Video::Test::probeVideoFile(path(QStringLiteral("turntable.avi")));
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_EQ(info.codecId, AV_CODEC_ID_MPEG4);
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    EXPECT_EQ(info.frames.size(), 24u);
    // The tolerance is slightly more than one frame, 1 / 24 = 0.042 s.
    EXPECT_NEAR(info.durationSeconds, 1.0, 0.05);
    // The model turns: the first and a middle frame differ.
    ASSERT_EQ(info.frames.size(), 24u);
    // Frame 6 is about a quarter of the way through the turn. The colour threshold keeps small
    // coding differences from counting, and 200 pixels are about 1 % of the 19200.
    int differing = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            differing += ColourDistance(info.frames[0].pixel(x, y), info.frames[6].pixel(x, y)) > 60 ? 1 : 0;
    EXPECT_GT(differing, 200);

    const auto states = progress.states();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.back().progress, 100);
    // A jump straight to 100 is not enough: at least one report must come from the middle of the
    // run.
    EXPECT_TRUE(std::any_of(states.begin(), states.end(), [](const QvmOperationState& s) {
        return s.status == 2 && s.progress > 0 && s.progress < 100;
    }));
}

TEST_F(VideoToolTest, KeyFramesGiveTheirViewsAtTheEnds)
{
    VideoPtr video = tool(QStringLiteral("keys.mp4"), 12);
    ASSERT_TRUE(video);
    const auto bounds = scene->getMainModelInternal()->modelBounds();
    const Hwx::vec3<double> c = bounds.Center();
    const Mavix::Objects::Vector3<float> centre(float(c.x), float(c.y), float(c.z));
    // Twice the sum of the model's extents, so the views keep their proportions whatever the size
    // of the model.
    const float distance = float(bounds.LengthByAxis(0) + bounds.LengthByAxis(1) + bounds.LengthByAxis(2)) * 2.0f;
    // Far away (a small model) to close up (the model fills the frame).
    video->addKeyFrame(centre + Mavix::Objects::Vector3<float>(0, -distance * 4, 0), centre, {0, 0, 1}, 0, 2);
    // The intervals add up to 600 ms but the video lasts 500, so the last view falls on the end
    // only if they are scaled to the duration.
    video->addKeyFrame(centre + Mavix::Objects::Vector3<float>(0, -distance, 0), centre, {0, 0, 1}, 300, 2);
    video->addKeyFrame(centre + Mavix::Objects::Vector3<float>(0, -distance / 4, 0), centre, {0, 0, 1}, 300, 4);
    EXPECT_EQ(video->Execute(nullptr), eOpSuccess);

    const auto info = Mavix::Video::Test::probeVideoFile(path(QStringLiteral("keys.mp4")));
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_TRUE(info.codecId == AV_CODEC_ID_H264 || info.codecId == AV_CODEC_ID_MPEG4);
    ASSERT_EQ(info.frames.size(), 12u);
    const QRgb black = qRgb(0, 0, 0);
    const QRect all(0, 0, 160, 120);
    // Compares the ends with each other rather than with fixed shares: the close view must cover
    // more of the black background than the far one.
    EXPECT_LT(CaptureTest::ShareUnlike(info.frames.front(), all, black, 60),
              CaptureTest::ShareUnlike(info.frames.back(), all, black, 60));
}

TEST_F(VideoToolTest, TheWatermarkShowsInTheBottomRightCorner)
{
    const QString markPath = path(QStringLiteral("mark.png"));
    QImage mark(40, 20, QImage::Format_RGB32);
    mark.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(mark.save(markPath));
    VideoPtr video = tool(QStringLiteral("marked.avi"), 2);
    ASSERT_TRUE(video);
    video->setWatermark(markPath.toStdWString());
    EXPECT_EQ(video->Execute(nullptr), eOpSuccess);

    const auto info = Mavix::Video::Test::probeVideoFile(path(QStringLiteral("marked.avi")));
    ASSERT_EQ(info.frames.size(), 2u);
    // 16 x 8 pixels ending 3 in from the right and bottom of a 160 x 120 frame.
    const QImage& frame = info.frames.back();
    // The mark spans x 141 to 156 and y 109 to 116, so this pixel is near its middle, away from
    // edges blurred by the coding.
    const QRgb inside = frame.pixel(148, 112);
    // Red at 80 % over black would be 204; the limits leave room for a lossy codec.
    EXPECT_GT(qRed(inside), 150);
    EXPECT_LT(qGreen(inside), 90);
    EXPECT_LT(qRed(frame.pixel(5, 5)), 60) << "the other corners stay background";
    EXPECT_LT(qRed(frame.pixel(150, 5)), 60);
}

TEST_F(VideoToolTest, AMissingWatermarkIsLoggedAndSkipped)
{
    VideoPtr video = tool(QStringLiteral("plain.avi"), 2);
    ASSERT_TRUE(video);
    video->setWatermark(L":/resources/images/none_such.png");
    // A watermark that cannot be read does not fail the run; the log line checked below is the
    // only sign of it.
    EXPECT_EQ(video->Execute(nullptr), eOpSuccess);
    EXPECT_EQ(Mavix::Video::Test::probeVideoFile(path(QStringLiteral("plain.avi"))).frames.size(), 2u);
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("none_such.png cannot be read")));
}

struct RefusedCase {
    const char* file;
    int width;
    int height;
    int rate;
    int32_t status;
};

// VideoToolTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VideoToolRefusalTest : public VideoToolTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(VideoToolRefusalTest, WritesNoFile)
{
    const RefusedCase c = GetParam();
    VideoPtr video = tool(QString::fromUtf8(c.file), 4);
    ASSERT_TRUE(video);
    video->setWidth(c.width);
    video->setHeight(c.height);
    video->setRate(c.rate);
    // For an empty name, path() would still give the folder's own path, so the target has to be
    // cleared explicitly.
    if (*c.file == '\0')
        video->setTarget(std::string());
    EXPECT_EQ(video->Execute(nullptr), c.status);
    EXPECT_EQ(files(), QStringList());
}

// Each row spoils one setting. An unknown or absent suffix is reported as not supported; an odd or
// zero width, a zero rate and an empty target are invalid input.
INSTANTIATE_TEST_SUITE_P(Settings, VideoToolRefusalTest,
                         testing::Values(RefusedCase{"a.gif", 160, 120, 24, eOpNotSupported},
                                         RefusedCase{"noext", 160, 120, 24, eOpNotSupported},
                                         RefusedCase{"odd.avi", 161, 120, 24, eOpInvalidInput},
                                         RefusedCase{"zero.avi", 0, 120, 24, eOpInvalidInput},
                                         RefusedCase{"rate.avi", 160, 120, 0, eOpInvalidInput},
                                         RefusedCase{"", 160, 120, 24, eOpInvalidInput}));

TEST_F(VideoToolTest, AFailedEncodingLeavesNoFile)
{
    // The settings are valid, so the run gets past the checks and fails on the folder that does
    // not exist, which must not be created either.
    VideoPtr video = tool(QStringLiteral("missing/folder.avi"), 4);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Execute(nullptr), eOpIOError);
    EXPECT_FALSE(QDir(path(QStringLiteral("missing"))).exists());
    EXPECT_EQ(files(), QStringList());
}

TEST_F(VideoToolTest, AUtf8PathKeepsItsCharacters)
{
    const QString name = QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe6\x97\xa5.avi");
    VideoPtr video = tool(name, 2);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Execute(nullptr), eOpSuccess);
    // The name goes to the tool as UTF-8 and comes back from the folder listing. Comparing the
    // whole list also rules out a second file under a garbled name.
    EXPECT_EQ(files(), QStringList{name});
}

TEST_F(VideoToolTest, AsynchronousRunsAreRefusedAsDrawingStaysOnTheMainThread)
{
    VideoPtr video = tool(QStringLiteral("async.avi"), 4);
    ASSERT_TRUE(video);
    video->Asyn(true);
    EXPECT_EQ(video->StartSequence(), eOpNotSupported);
    // Carrying on after the refused start must not succeed, and EndSequence must not turn the
    // status into a success.
    EXPECT_NE(video->DoSequence(), eOpSuccess);
    video->EndSequence();
    EXPECT_NE(video->OperationStatus(), eOpSuccess);
    EXPECT_EQ(files(), QStringList());
}

} // namespace
