// The image and video exports end to end, under a display (Xvfb in CI).
#include "DocumentTestSupport.h"
#include "VideoFileProbe.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/QvmScene.h>
#include <Mavix/Graphics/Viewport.h>
#include <Mavix/Objects/Matrix4.h>
#include <app_service/service/documents/DocumentExporter.h>
#include <app_service/service/documents/ExportParameters.h>

#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <cstdlib>

namespace Kvl::Services::DocumentTest {
namespace {

using Mavix::Objects::Vector3;

// Adds up the differences of red, green and blue, from 0 for equal colours to 765 for black
// against white. Alpha is left out.
int ColourDistance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The camera to world pose of a camera at `eye` looking at `target`.
Mavix::Objects::Matrix4<float> PoseLookingAt(const Vector3<float>& eye, const Vector3<float>& target,
                                             const Vector3<float>& up)
{
    // The camera looks along its negative z axis, so back points from the target to the eye. For
    // an eye at (100, 100, 500) above (100, 100, 0) with up (0, 1, 0), back is (0, 0, 1), right is
    // (1, 0, 0) and trueUp is (0, 1, 0). The up vector must not be parallel to the view, since the
    // cross product would then be zero and have no direction.
    const Vector3<float> back = (eye - target).normalized();
    const Vector3<float> right = up.cross(back).normalized();
    const Vector3<float> trueUp = back.cross(right);
    Mavix::Objects::Matrix4<float> pose;
    for (int row = 0; row < 3; ++row) {
        const float r[3] = {right.x, right.y, right.z}, u[3] = {trueUp.x, trueUp.y, trueUp.z};
        const float b[3] = {back.x, back.y, back.z}, e[3] = {eye.x, eye.y, eye.z};
        // The columns are right, up, back and the eye's position. The bottom row is not written
        // and stays as the default constructor sets it.
        pose(row, 0) = r[row];
        pose(row, 1) = u[row];
        pose(row, 2) = b[row];
        pose(row, 3) = e[row];
    }
    return pose;
}

class DocumentExporterDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_model = QDir(m_folder.path()).filePath(QStringLiteral("grid.qvm"));
        ASSERT_TRUE(WritePackage(m_model, 20)); // 200 x 200 mm at z = 0
        m_document = OpenLoaded(m_model);
        ASSERT_TRUE(m_document);
        // Checked with an assertion and not a skip, so a run without a working display fails
        // visibly.
        ASSERT_TRUE(Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
            << "the display tests need an OpenGL 3.3 context";
    }
    // Runs even when SetUp stopped early, so the document may still be null.
    void TearDown() override
    {
        if (m_document)
            Service().closeDocument(m_document->getId());
    }

    Mavix::Graphics::QvmScene* scene() const { return m_document->getScene(); }
    QString out(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    QTemporaryDir m_folder;
    QString m_model;
    std::shared_ptr<Kvl::Data::KvlDocument> m_document;
    DocumentExporter m_exporter;
};

TEST_F(DocumentExporterDisplayTest, ImageExportWritesThePngOfTheCamera)
{
    PNGExportParameters image;
    image.filePath = out(QStringLiteral("view.png"));
    image.backgroundColor = {0.9f, 0.5f, 0.1f};
    image.displayMode = 2;
    // The camera looks straight down on the grid's centre from 500 mm. The field of view of
    // 0.785398 radians is 45 degrees and spans about 414 mm at that distance, so the 200 mm grid
    // fills the middle and the corners show background.
    image.camera.setPose(PoseLookingAt({100, 100, 500}, {100, 100, 0}, {0, 1, 0}));
    image.camera.setFieldOfView(0.785398f);
    image.camera.setClipPlanes(10, 2000);
    image.camera.setImageWidth(160);
    image.camera.setImageHeight(120);
    ASSERT_TRUE(m_exporter.exportScene(scene(), &image));

    const QImage png = QImageReader(image.filePath).read();
    ASSERT_EQ(png.size(), QSize(160, 120));
    // The background in bytes: 0.9, 0.5 and 0.1 times 255 are 229.5, 127.5 and 25.5, rounded up.
    // The margin of 6 over all three channels leaves room for rounding in the renderer.
    const QRgb background = qRgb(230, 128, 26);
    EXPECT_LE(ColourDistance(png.pixel(0, 0), background), 6);
    EXPECT_LE(ColourDistance(png.pixel(159, 119), background), 6);
    EXPECT_GT(ColourDistance(png.pixel(80, 60), background), 40) << "the grid in the middle";
}

// The viewport is 320 by 240 but the video asks for 160 by 120, so the decoded size shows that the
// parameters decide and not the viewport. One second at 24 frames a second must give exactly 24
// frames.
TEST_F(DocumentExporterDisplayTest, VideoExportOf24FramesDecodes)
{
    Mavix::Graphics::Viewport viewport(320, 240, 0, scene());
    viewport.cameraController()->fitToScene(0.8f, Vector3<double>(), true);
    AVIExportParameters video;
    video.filePath = out(QStringLiteral("turn.avi"));
    video.viewport = &viewport;
    video.videoWidth = 160;
    video.videoHeight = 120;
    video.rate = 24;
    video.durationSeconds = 1;
    video.watermark = true; // the default watermark need not exist: logged and left out
    video.backgroundColor = QColor(20, 40, 60);
    ASSERT_TRUE(m_exporter.exportScene(scene(), &video));

    const auto info = Mavix::Video::Test::probeVideoFile(video.filePath);
    ASSERT_TRUE(info.error.isEmpty()) << info.error.toStdString();
    EXPECT_EQ(info.width, 160);
    EXPECT_EQ(info.height, 120);
    EXPECT_EQ(info.frames.size(), 24u);
    // The margin is a little more than one frame, which lasts about 0.042 seconds.
    EXPECT_NEAR(info.durationSeconds, 1.0, 0.05);
}

// The suffix decides the container. The scene, viewport, size and duration are all given, so the
// refusal has to come before any file is created.
TEST_F(DocumentExporterDisplayTest, VideoExportWithAnUnknownSuffixWritesNothing)
{
    Mavix::Graphics::Viewport viewport(320, 240, 0, scene());
    AVIExportParameters video;
    video.filePath = out(QStringLiteral("turn.webm"));
    video.viewport = &viewport;
    video.videoWidth = 160;
    video.videoHeight = 120;
    video.durationSeconds = 1;
    EXPECT_FALSE(m_exporter.exportScene(scene(), &video));
    EXPECT_FALSE(QFileInfo::exists(video.filePath));
}

} // namespace
} // namespace Kvl::Services::DocumentTest
