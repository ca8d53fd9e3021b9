/*
 * Renders the bunny and a textured quad through the public capture interface and checks the
 * pixels, the files and the refusals. The fixture provides a temporary folder and a bunny scene;
 * fittedCapture() sets up a front view on one plain colour, which the pixel checks use to tell
 * model from background. Tests then call prepare(), render() or save() and read the result back
 * from disk or from the capture itself. A working OpenGL 3.3 context is required, and the fixture
 * fails without one.
 */
#include "capture/ImageCapture.h"

#include "CaptureTestSupport.h"
#include "KernelTestLog.h"
#include "YgsTestSupport.h"
#include "camera/CameraMath.h"
#include "capture/OffscreenRenderer.h"

#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/IO/Formats.h>
#include <Mavix/IO/MeshIOService.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <future>
#include <limits>
#include <mutex>

using namespace Mavix::Graphics;
using CaptureTest::ColourDistance;
using CaptureTest::ToRgb;

namespace {

const Mavix::Objects::Color3 kBackground{0.1f, 0.2f, 0.7f};

// Captures come from the graphics system and go back to it, so unique_ptr must not delete them
// itself. It skips the call when the pointer is null.
struct CaptureRelease {
    void operator()(IImageCapture* capture) const { GetYgsCtrl()->releaseImageCapture(capture); }
};
using CapturePtr = std::unique_ptr<IImageCapture, CaptureRelease>;

class ImageCaptureTest : public testing::Test {
protected:
    // The order matters: rendering can be asked about once the system is initialized, and the
    // scene is built last. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(KernelTestLog::Configure());
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(GetYgsCtrl()->Initialize(), Mavix::Core::eQvmSuccess);
        ASSERT_TRUE(GetYgsCtrl()->isRenderingAvailable()) << "the display tests need an OpenGL 3.3 context";
        scene = CaptureTest::BunnyScene();
        ASSERT_TRUE(scene);
    }
    // The tile limit is static and would carry over into later tests. TearDown also runs after a
    // failed assertion, so the reset belongs here and not at the end of the test that sets it.
    void TearDown() override { OffscreenRenderer::SetTileLimitForTesting(0); }

    // A capture of the whole bunny, front view, solid, on a plain background.
    CapturePtr fittedCapture(float width, float height) const
    {
        // May be null; callers assert on the result before using it.
        CapturePtr capture(GetYgsCtrl()->createImageCapture(scene.get()));
        if (capture) {
            capture->setMode(1);
            capture->setSize(width, height);
            // All three slots get the same colour, so a single value describes the background
            // anywhere in the image.
            for (int slot = 0; slot < 3; ++slot)
                capture->setBackgroundColor(slot, kBackground);
            capture->setDisplayMode(2);
        }
        return capture;
    }
    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }
    // Hidden files are listed too, so a leftover temporary file also fails the checks for an empty
    // folder.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir folder;
    Hwx::Objects::AutoPtr<QvmScene> scene;
};

TEST_F(ImageCaptureTest, WritesAPngOfTheAskedSizeWithTheModelInTheMiddle)
{
    // Fractional sizes round to the nearest pixel: 320.4 x 239.6 becomes 320 x 240.
    CapturePtr capture = fittedCapture(320.4f, 239.6f);
    ASSERT_TRUE(capture);
    ASSERT_TRUE(capture->prepare());
    ASSERT_TRUE(capture->save(path(QStringLiteral("bunny.png")).toStdWString()));

    QImageReader reader(path(QStringLiteral("bunny.png")));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(320, 240));
    EXPECT_FALSE(image.hasAlphaChannel()) << "opaque";
    const QRgb background = ToRgb(kBackground);
    for (const QPoint corner : {QPoint(0, 0), QPoint(319, 0), QPoint(0, 239), QPoint(319, 239)})
        EXPECT_LE(ColourDistance(image.pixel(corner), background), 6) << corner.x() << "," << corner.y();
    // The bunny covers much of the middle and none of the border.
    EXPECT_GT(CaptureTest::ShareUnlike(image, QRect(120, 90, 80, 60), background, 30), 0.5);
    // The strip holds 320 * 4 = 1280 pixels, so at most 12 may differ from the background.
    EXPECT_LT(CaptureTest::ShareUnlike(image, QRect(0, 0, 320, 4), background, 30), 0.01);
}

struct BadSize {
    float width;
    float height;
};

// Adds a parameter to the existing fixture; WithParamInterface is used because TestWithParam would
// bring in a second testing::Test base.
class ImageCaptureSizeTest : public ImageCaptureTest, public testing::WithParamInterface<BadSize> {};

TEST_P(ImageCaptureSizeTest, UnusableSizesFailWithoutAFile)
{
    CapturePtr capture = fittedCapture(GetParam().width, GetParam().height);
    ASSERT_TRUE(capture);
    // The bad size does not stop the capture from being created; each later step must refuse it.
    // render() and save() are called even though prepare() has failed, so neither may rely on the
    // caller having checked.
    EXPECT_FALSE(capture->prepare());
    EXPECT_FALSE(capture->render());
    EXPECT_FALSE(capture->save(path(QStringLiteral("none.png")).toStdWString()));
    EXPECT_EQ(files(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Sizes, ImageCaptureSizeTest,
                         testing::Values(BadSize{0, 0}, BadSize{0, 100}, BadSize{-320, 240},
                                         BadSize{std::numeric_limits<float>::quiet_NaN(), 240},
                                         BadSize{320, std::numeric_limits<float>::infinity()},
                                         BadSize{65536, 65536})); // above the memory budget

TEST_F(ImageCaptureTest, ATiledCaptureEqualsTheUntiledOne)
{
    CapturePtr capture = fittedCapture(300, 200);
    ASSERT_TRUE(capture);
    ASSERT_TRUE(capture->render());
    // image() belongs to the concrete class and not to the interface. The reference cast throws if
    // the object is of another type.
    const QImage whole = dynamic_cast<ImageCapture&>(*capture).image();

    OffscreenRenderer::SetTileLimitForTesting(64); // 5 x 4 tiles, the last ones partial
    capture->setSize(300, 200);
    ASSERT_TRUE(capture->render());
    const QImage tiled = dynamic_cast<ImageCapture&>(*capture).image();
    ASSERT_EQ(tiled.size(), whole.size());

    // Rasterisation of a cropped projection may move an edge pixel; nothing more.
    int differing = 0;
    // Counts the pixels whose three channel differences add up to more than 24. Up to half a
    // percent may do so, which is fewer than 300 of the 60000 pixels here.
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += ColourDistance(whole.pixel(x, y), tiled.pixel(x, y)) > 24 ? 1 : 0;
    EXPECT_LT(differing, whole.width() * whole.height() / 200);
    // Two blank images would also be equal, so this makes sure the model was drawn.
    EXPECT_GT(CaptureTest::ShareUnlike(tiled, QRect(120, 70, 60, 60), ToRgb(kBackground), 30), 0.5);
}

TEST_F(ImageCaptureTest, AFailedWriteReturnsFalseAndLeavesNoFile)
{
    CapturePtr capture = fittedCapture(64, 48);
    ASSERT_TRUE(capture);
    // Opening for writing creates an ordinary file, which then stands where the first save needs a
    // folder.
    QFile blocker(path(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that is a file, and one that does not exist.
    EXPECT_FALSE(capture->save(path(QStringLiteral("blocker/image.png")).toStdWString()));
    EXPECT_FALSE(capture->save(path(QStringLiteral("missing/image.png")).toStdWString()));
    // Neither attempt may leave an image behind, not even a partial or hidden one.
    EXPECT_EQ(files(), QStringList{QStringLiteral("blocker")});
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("cannot be written")));
}

TEST_F(ImageCaptureTest, TheSuffixChoosesTheFormat)
{
    CapturePtr capture = fittedCapture(64, 48);
    ASSERT_TRUE(capture);
    // No prepare() or render() comes first: save() has to produce the image by itself, and one
    // capture can be saved several times.
    ASSERT_TRUE(capture->save(path(QStringLiteral("a.jpg")).toStdWString()));
    ASSERT_TRUE(capture->save(path(QStringLiteral("b.bmp")).toStdWString()));
    ASSERT_TRUE(capture->save(path(QStringLiteral("c")).toStdWString()));
    EXPECT_EQ(QImageReader(path(QStringLiteral("a.jpg"))).format(), QByteArray("jpeg"));
    EXPECT_EQ(QImageReader(path(QStringLiteral("b.bmp"))).format(), QByteArray("bmp"));
    // Without a suffix the reader has to recognise the format from the content, which shows that
    // PNG is the default.
    QImageReader plain(path(QStringLiteral("c")));
    EXPECT_EQ(plain.format(), QByteArray("png"));
    EXPECT_EQ(plain.read().size(), QSize(64, 48));
}

TEST_F(ImageCaptureTest, RefusedOffTheMainThread)
{
    CapturePtr capture = fittedCapture(64, 48);
    ASSERT_TRUE(capture);
    const std::wstring target = path(QStringLiteral("thread.png")).toStdWString();
    // launch::async forces a separate thread; a deferred task would run inside get(), on the main
    // thread. Since || goes on to save() when prepare() returns false, a false result means that
    // both were refused.
    auto result = std::async(std::launch::async, [&] { return capture->prepare() || capture->save(target); });
    EXPECT_FALSE(result.get());
    EXPECT_EQ(files(), QStringList());
    EXPECT_TRUE(KernelTestLog::Read().contains(QStringLiteral("image capture: refused off the main thread")));
    // The earlier get() has waited for the task, so the capture is no longer in use on the other
    // thread.
    EXPECT_TRUE(capture->save(target)) << "and works again on the main thread";
}

TEST_F(ImageCaptureTest, APackageWithoutAThumbnailGetsOne)
{
    const std::wstring package = path(QStringLiteral("bunny.qvm")).toStdWString();
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->writePackage(*CaptureTest::ReadBunny(), package, {}),
              Mavix::IO::eMeshSaved);
    // Confirms the starting state; otherwise the later HasThumbnail() check would prove nothing
    // about the write.
    ASSERT_FALSE(Mavix::IO::GetMeshIOService()->HasThumbnail(package));

    CapturePtr capture = fittedCapture(256, 256);
    ASSERT_TRUE(capture);
    const std::wstring png = path(QStringLiteral("thumbnail.png")).toStdWString();
    ASSERT_TRUE(capture->save(png));
    ASSERT_TRUE(Mavix::IO::GetMeshIOService()->WriteThumbnailPNGFile(package, png));

    EXPECT_TRUE(Mavix::IO::GetMeshIOService()->HasThumbnail(package));
    size_t size = 0;
    const std::shared_ptr<unsigned char> bytes = Mavix::IO::GetMeshIOService()->GetThumbnailData(package, size);
    ASSERT_TRUE(bytes);
    // Decodes the stored bytes, so the checks below cover what the package really holds and not
    // the PNG on disk.
    const QImage thumbnail = QImage::fromData(bytes.get(), int(size));
    ASSERT_EQ(thumbnail.size(), QSize(256, 256));
    EXPECT_LE(ColourDistance(thumbnail.pixel(0, 0), ToRgb(kBackground)), 6);
}

// A textured package opened the way documents are, drawn from a known camera:
// the texels under the camera are the texture's.
TEST_F(ImageCaptureTest, ATexturedPackageShowsItsTextureFromAKnownCamera)
{
    auto quad = std::make_shared<Mavix::IO::ModelData>();
    std::string error;
    ASSERT_TRUE(Mavix::IO::Formats::readMesh(
        QStringLiteral(KVL_TEST_DATA_DIR "/meshes/textured_quad.obj").toStdWString(), *quad, {}, error))
        << error;
    const std::wstring package = path(QStringLiteral("textured.qvm")).toStdWString();
    ASSERT_EQ(Mavix::IO::GetMeshIOService()->writePackage(*quad, package, {}), Mavix::IO::eMeshSaved);

    Hwx::Objects::AutoPtr<QvmScene> opened(new QvmScene());
    std::mutex mutex;
    std::condition_variable changed;
    // eMeshProgress doubles as "no result yet": the callback never stores it, so any other value
    // ends the wait.
    Mavix::IO::MeshStatus final = Mavix::IO::eMeshProgress;
    opened->loadModel(
        [&](QvmScene*, int, Mavix::IO::MeshStatus code, float) {
            // These two codes arrive before loading has finished and must not wake the test.
            if (code == Mavix::IO::eMeshProgress || code == Mavix::IO::eMeshReadyToShow)
                return;
            // The result changes under the mutex, so the wake-up cannot slip in between the
            // waiting thread's check and its sleep.
            std::lock_guard<std::mutex> lock(mutex);
            final = code;
            changed.notify_all();
        },
        package);
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate is tested before sleeping, so a load that finished earlier is not missed.
        // If no final code comes within 60 seconds, wait_for returns false and the test fails
        // instead of hanging.
        ASSERT_TRUE(
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return final != Mavix::IO::eMeshProgress; }));
    }
    ASSERT_EQ(final, Mavix::IO::eMeshLoaded);
    ASSERT_TRUE(opened->getMainModel()->hasTexture());

    // The first quad spans (0,0)-(1,1) with uv = xy; the camera looks at it head-on from +z.
    constexpr int kSide = 128;
    Mavix::Objects::CameraInfo camera;
    Mavix::Objects::Matrix4<float> pose;
    // The last column is the camera position, (0.5, 0.5, 1.5): over the middle of the quad and 1.5
    // in front of it.
    pose(0, 3) = 0.5f;
    pose(1, 3) = 0.5f;
    pose(2, 3) = 1.5f;
    camera.setPose(pose);
    camera.setFieldOfView(0.5f);
    camera.setPerspective(true);
    CapturePtr capture(GetYgsCtrl()->createImageCapture(opened.get()));
    ASSERT_TRUE(capture);
    // This mode goes with the camera set on the next line, unlike the fitted front view that
    // fittedCapture() asks for.
    capture->setMode(0);
    capture->setCameraInfo(camera);
    capture->setSize(kSide, kSide);
    capture->setDisplayMode(4);
    // Occlusion would darken the surface and move the colours away from the texture they are
    // compared with.
    capture->setAmbientOcclusion(false);
    const std::wstring png = path(QStringLiteral("textured.png")).toStdWString();
    ASSERT_TRUE(capture->save(png));
    const QImage image(QString::fromStdWString(png));
    ASSERT_EQ(image.size(), QSize(kSide, kSide));

    const QImage checker(QStringLiteral(KVL_TEST_DATA_DIR "/meshes/checker.png"));
    ASSERT_FALSE(checker.isNull());
    // The pose maps camera to world; projecting needs the opposite direction.
    const auto view = pose.inverted();
    // Must match the capture: the same field of view, and an aspect of 1 because the image is
    // square. The quad, 1.5 away, lies between the two planes.
    const auto projection = CameraMath::Perspective(0.5f, 1.0f, 0.1f, 10.0f);
    for (int i = 1; i <= 2; ++i)
        for (int j = 1; j <= 2; ++j) {
            // Takes the centre of the texel, far from the blended edges. If the checker were 4 x
            // 4, i = 1 would give u = 0.375.
            const float u = (float(i) + 0.5f) / float(checker.width());
            // Image rows count down from the top while v grows upwards, hence the flip: with 4
            // rows, j = 1 gives 0.625.
            const float v = 1.0f - (float(j) + 0.5f) / float(checker.height());
            double x = 0, y = 0;
            // Since uv equals xy on this quad, (u, v, 0) is the texel's place in the world.
            ASSERT_TRUE(CameraMath::ProjectToPixel(view, projection, kSide, kSide, {u, v, 0}, x, y));
            EXPECT_LE(ColourDistance(image.pixel(int(x), int(y)), checker.pixel(i, j)), 36)
                << "texel " << i << "," << j;
        }
}

} // namespace
