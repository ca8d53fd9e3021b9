// Under a display: the graphics probe on the real OpenGL context, and a
// picture of the progress dialog in build/artifacts/app.

#include <app_create/local/ProgressDialog.h>
#include <app_create/reconstruction/GpuContext.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QtConcurrent>

#include <string>

namespace {

using namespace Kvl::AppCreate;

// Changes ASCII letters only, whatever the locale. The probe gives the vendor in capitals but
// leaves renderer and version as the driver spells them, so just the vendor is passed through here
// before comparing.
std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

// What the driver says, read through a context of the test's own.
std::string DriverText(unsigned int name)
{
    // A context needs a surface to become current, and this one needs no window.
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(name));
    // glGetString may give null, which a std::string must not be built from. The text is copied
    // while the context is still current, because the driver owns the memory behind the pointer.
    std::string result = text ? text : "";
    context.doneCurrent();
    return result;
}

// A snapshot of one GetGpuInfo call, held by value so that a worker's future can carry it back to
// the GUI thread.
struct Answer {
    bool known = false;
    std::string renderer, vendor, version;
    int major = 0, minor = 0;
    uint64_t memory = 0;
};

Answer Ask()
{
    Answer a;
    a.known = GpuContext::Instance().GetGpuInfo(a.renderer, a.vendor, a.version, a.major, a.minor, a.memory);
    return a;
}

TEST(LocalDisplayTest, TheProbeReadsTheRealContextAndAnswersWorkersFromWhatItRead)
{
    // The probe is one object for the whole process, so each test that starts it also releases it
    // before it ends.
    GpuContext& probe = GpuContext::Instance();
    // Off the GUI thread the probe does not start.
    EXPECT_FALSE(QtConcurrent::run([&probe] { return probe.Initialize(); }).result());
    // The refused start on the worker must leave the probe without capabilities.
    EXPECT_FALSE(probe.CheckCapabilities());

    ASSERT_TRUE(probe.Initialize());
    EXPECT_TRUE(probe.IsInitialized());
    EXPECT_TRUE(probe.Initialize()) << "a second start changes nothing";
    const Answer first = Ask();
    EXPECT_EQ(first.vendor, Upper(DriverText(GL_VENDOR)));
    EXPECT_EQ(first.renderer, DriverText(GL_RENDERER));
    EXPECT_EQ(first.version, DriverText(GL_VERSION));
    EXPECT_FALSE(first.renderer.empty());
    EXPECT_GE(first.major, 2);
    // The search for capitals works because the vendor was already put in upper case.
    EXPECT_EQ(probe.IsNvidia(), first.vendor.find("NVIDIA") != std::string::npos);

    // result() blocks the GUI thread while the worker asks, so the answer has to come from stored
    // values; one that needed the GUI thread's event loop would hang here.
    const Answer fromWorker = QtConcurrent::run(Ask).result();
    EXPECT_EQ(fromWorker.known, first.known);
    EXPECT_EQ(fromWorker.vendor, first.vendor);
    EXPECT_EQ(fromWorker.renderer, first.renderer);
    EXPECT_EQ(fromWorker.memory, first.memory);

    probe.Release();
    EXPECT_FALSE(probe.IsInitialized());
    // A second release in a row must do no harm.
    probe.Release();
    const Answer afterRelease = Ask();
    EXPECT_EQ(afterRelease.vendor, first.vendor) << "the description outlives the context";
    EXPECT_EQ(afterRelease.known, first.known);
    // Releasing is not final: the probe can start again and reads the same renderer.
    ASSERT_TRUE(probe.Initialize());
    EXPECT_EQ(Ask().renderer, first.renderer);
    probe.Release();
}

TEST(LocalDisplayTest, FramebufferHelpersWorkOnTheCurrentContextAndTellWhatIsMissing)
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    // 0 is OpenGL's name for the default framebuffer, so a value other than 0 shows that a new one
    // was generated.
    unsigned int fbo = 0;
    InitFbo(fbo);
    EXPECT_NE(fbo, 0u);
    BindFbo(fbo);
    // Nothing attached yet.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(CheckFramebufferStatus());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Framebuffer incomplete, missing attachment\n");
    UnbindFbo();
    EXPECT_TRUE(CheckFramebufferStatus()) << "the context's own framebuffer is complete";
    DestroyFbo(fbo);
    // Creating, binding, checking and destroying must leave no error behind in the context.
    EXPECT_EQ(context.functions()->glGetError(), GLenum(GL_NO_ERROR));
    context.doneCurrent();

    // Without a current context nothing is asked of the driver.
    unsigned int none = 0;
    testing::internal::CaptureStderr();
    InitFbo(none);
    EXPECT_EQ(none, 0u);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to init FBO"), std::string::npos);
    // Both reports are captured together, which also shows that each ends its own line. With an
    // empty text the leading "text: " is left out, and the result is false either way.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReportGlError("Failed to bind FBO", 1282));
    EXPECT_FALSE(ReportGlError("", 5));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to bind FBO: GL error: 1282\nGL error: 5\n");
}

TEST(LocalDisplayTest, TheFreeVideoMemoryIsPrintedAsTheCardTellsIt)
{
    GpuContext& probe = GpuContext::Instance();
    testing::internal::CaptureStdout();
    probe.PrintFreeGpuMemory("before");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "before : Free GPU RAM=??MB\n");
    ASSERT_TRUE(probe.Initialize());
    testing::internal::CaptureStdout();
    probe.PrintFreeGpuMemory("run");
    const std::string line = testing::internal::GetCapturedStdout();
    if (probe.IsNvidia()) {
        // rfind from position 0 finds the text only at the start of the line. The amount itself
        // changes from run to run and is not compared.
        EXPECT_EQ(line.rfind("run : Free GPU RAM=", 0), 0u) << line;
        EXPECT_EQ(line.find("??"), std::string::npos) << line;
    } else {
        // Other drivers have no such query.
        EXPECT_EQ(line, "run : Free GPU RAM=??MB\n");
    }
    probe.Release();
}

TEST(LocalDisplayTest, PictureOfTheProgressDialog)
{
    ProgressDialog dialog;
    dialog.ShowCloseButton();
    dialog.SetText(QStringLiteral("Generating model..."));
    dialog.UpdateProgress(42);
    dialog.show();
    // Lets the events caused by show() be handled before the picture is taken, as no event loop
    // runs in this test.
    QCoreApplication::processEvents();
    const QPixmap picture = dialog.grab();
    EXPECT_EQ(picture.size(), dialog.size());
    // save() does not create folders, so the path must exist first; mkpath also succeeds when it
    // is already there.
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    EXPECT_TRUE(picture.save(QStringLiteral(KVL_ARTIFACT_DIR "/local_progress_dialog.png")));
}

} // namespace
