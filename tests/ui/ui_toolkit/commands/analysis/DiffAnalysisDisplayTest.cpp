// The difference analysis drawn: the coloured model in the view, the flyout,
// its colour band and a written report, kept in the artifacts folder.
#include "DiffAnalysisTestSupport.h"

#include <Mavix/Graphics/CameraController.h>
#include <Mavix/Graphics/IGraphicsSystem.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_base/flyout/FlyoutBase.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace Kvl::UiToolkit::DiffTest {
namespace {

// Adds screen capture and colour counting to the shared fixture. The counters judge a picture by
// how many pixels pass a colour rule, not by comparing whole images, so shading and small layout
// shifts don't decide a test.
class DiffDisplayTest : public DiffFixture {
protected:
    // Repaints until the viewport reports that its last frame shows the current meshes, then grabs
    // it. After 400 rounds it grabs whatever is there without failing, so a late mesh shows up as
    // a wrong pixel count in the caller.
    QImage frame()
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        for (int attempt = 0; attempt < 400; ++attempt) {
            view->repaint();
            // Attempts count from 0, so the loop leaves after the fourth repaint at the earliest,
            // even when the meshes are reported current at once.
            if (viewport->lastFrameShowsCurrentMeshes() && attempt > 2)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Events handled here can still change the view, so a second repaint follows them before
        // the grab.
        view->repaint();
        QCoreApplication::processEvents();
        view->repaint();
        return viewport->grabFrame().convertToFormat(QImage::Format_RGB32);
    }

    static void keep(const QImage& image, const QString& name)
    {
        // Creates missing parent folders too and succeeds if the folder exists. Neither this
        // result nor that of the save is checked: a picture that can't be kept doesn't fail a
        // test.
        QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
        image.save(QStringLiteral(KVL_ARTIFACT_DIR "/diff_%1.png").arg(name));
    }

    // Pixels of a clearly blue hue: the band's colour for -0.5 mm in a range of 1 mm, shaded.
    static int bluePixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Blue must lead both other channels: (60, 60, 200) counts, while a grey such as
                // (128, 128, 128) never does, however bright.
                count += c.blue() > c.red() + 60 && c.blue() > c.green() + 20 ? 1 : 0;
            }
        return count;
    }

    // Pixels tinted by the reference box's orange.
    static int orangePixels(const QImage& image)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Grey has no gap between red and blue and drops out. (200, 160, 120) counts, with
                // a gap of 80 and red above green.
                count += c.red() - c.blue() > 25 && c.red() >= c.green() ? 1 : 0;
            }
        return count;
    }

    // Counts pixels whose channel differences from the wanted colour add up to less than 12. For
    // (0, 196, 0), the pixel (3, 190, 2) is 11 away and counts; (4, 192, 4) is 12 away and
    // doesn't.
    static int pixelsNear(const QImage& image, const QColor& want)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += std::abs(c.red() - want.red()) + std::abs(c.green() - want.green())
                                     + std::abs(c.blue() - want.blue())
                                 < 12
                             ? 1
                             : 0;
            }
        return count;
    }
};

TEST_F(DiffDisplayTest, ModelIsColouredByItsDeviationAndTheReportIsWritten)
{
    if (!Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
        GTEST_SKIP() << "no OpenGL 3.3 here";
    view->getCameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(1, -1, 1), true);
    Testing::settle();
    const QImage plain = frame();
    // The baseline: with next to no blue before the run, the blue counted later must come from the
    // analysis.
    EXPECT_LT(bluePixels(plain), 50);

    open();
    ASSERT_TRUE(load(referencePackage(0.5f)));
    // The spy has to exist before the click, or a run that ends at once would go unseen. For the
    // same reason the list is checked before waiting, as wait() only notices signals emitted after
    // it starts.
    QSignalSpy finished(command.get(), &DiffAnalysisCommand::RunFinished);
    form->on_apply_button_clicked();
    ASSERT_TRUE(!finished.isEmpty() || finished.wait(30000));
    ASSERT_EQ(finished.first().first().toInt(), Mavix::Graphics::eOpSuccess);
    Testing::settle();
    const QImage coloured = frame();
    // Kept before the check, so the picture is there to look at when the count is wrong.
    keep(coloured, QStringLiteral("coloured_model"));
    EXPECT_GT(bluePixels(coloured), 2000); // the whole box lies half a millimetre inside

    const QImage flyout = command->flyout()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    keep(flyout, QStringLiteral("flyout"));
    EXPECT_GT(flyout.height(), 145);
    const QImage band = form->colorBand()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    keep(band, QStringLiteral("colour_band"));
    EXPECT_GT(pixelsNear(band, QColor(0, 196, 0)), 20);   // the tolerance box
    EXPECT_GT(pixelsNear(band, QColor(255, 229, 0)), 20); // the positive cell next to the tolerance
    EXPECT_GT(pixelsNear(band, QColor(128, 0, 128)), 20); // the positive out-of-range box

    const QString target = QDir(folder.path()).filePath(QStringLiteral("box_Diff_Report.png"));
    // Returns the same path whatever it is asked, which puts the report in the fixture's temporary
    // folder.
    form->setSavePathChooser([&](const QString&, const QString&, const QString&) { return target; });
    QSignalSpy report(form, &DiffAnalysisFlyout::ReportFinished);
    form->on_export_button_clicked();
    ASSERT_TRUE(!report.isEmpty() || report.wait(60000));
    // The signal's second argument is printed as the failure text.
    EXPECT_TRUE(report.first().first().toBool()) << report.first().at(1).toString().toStdString();
    const QImage written(target);
    // An unreadable or absent file gives a null image, so stop here before its size is used.
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.height(), 2345 + 25);
    keep(written.scaledToHeight(800, Qt::SmoothTransformation), QStringLiteral("report"));
}

// Only loads the reference and never applies the analysis, so the orange has to come from showing
// the reference itself.
TEST_F(DiffDisplayTest, ReferenceIsFramedInOrange)
{
    if (!Mavix::Graphics::GetYgsCtrl()->isRenderingAvailable())
        GTEST_SKIP() << "no OpenGL 3.3 here";
    view->getCameraController()->fitToScene(1.0f, Mavix::Objects::Vector3<double>(1, -1, 1), true);
    Testing::settle();
    open();
    // Taken after the command is opened, so the only step between the two pictures is loading the
    // reference.
    const QImage before = frame();
    ASSERT_TRUE(load(referencePackage(2.0f)));
    Testing::settle();
    const QImage framed = frame();
    keep(framed, QStringLiteral("reference_box"));
    // The box's faint edges around the grey reference; nothing orange before.
    EXPECT_LT(orangePixels(before), 10) << orangePixels(before);
    EXPECT_GT(orangePixels(framed), 40) << orangePixels(framed);
}

} // namespace
} // namespace Kvl::UiToolkit::DiffTest
