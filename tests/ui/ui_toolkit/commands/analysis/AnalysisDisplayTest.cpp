// The analysis flyouts drawn, and a defect selected in the drawn view; the
// pictures are kept in the build's artifacts.
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "AnalysisTestSupport.h"

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeasureFlyout.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisSettings.h>
#include <ui_toolkit/commands/analysis/MeshInfoPanel.h>

#include <QDir>
#include <QLabel>

#include <chrono>
#include <thread>

namespace Kvl::UiToolkit {

using AnalysisTest::SettleUntil;

namespace Obj = Mavix::Objects;

namespace {

// The folder is made first because QImage::save does not create missing ones; mkpath also succeeds
// if it already exists. KVL_ARTIFACT_DIR must be a string literal, as it is joined to the file
// name by the preprocessor.
void Keep(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    image.save(QStringLiteral(KVL_ARTIFACT_DIR "/analysis_%1.png").arg(name));
}

// Pixels of the colour within a few levels per channel.
int CountColour(const QImage& image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // All three channels must be within 6 levels. For a red of 102 that admits 96 to 108,
            // which leaves room for small rendering differences.
            if (std::abs(c.red() - colour.red()) <= 6 && std::abs(c.green() - colour.green()) <= 6
                && std::abs(c.blue() - colour.blue()) <= 6)
                ++count;
        }
    return count;
}

// Only the area common to both images is compared, and a pixel counts on any difference at all.
// Both images should be in the same format, which is why the callers convert to RGB32.
int Differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return count;
}

} // namespace

// Adds two ways of taking a picture: frame() for the drawn 3D view and shown() for a widget such
// as a flyout.
class AnalysisDisplayTest : public AnalysisTest::AnalysisFixture {
protected:
    QImage frame()
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        for (int attempt = 0; attempt < 400; ++attempt) {
            view->repaint();
            // At least four repaints are made, as attempt must be above 2, even if the viewport
            // reports current meshes sooner. After 400 attempts the frame is taken as it is.
            if (viewport->lastFrameShowsCurrentMeshes() && attempt > 2)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        // Another repaint on either side of an event pass lets changes queued by the loop get into
        // the grabbed frame.
        view->repaint();
        QCoreApplication::processEvents();
        view->repaint();
        return viewport->grabFrame().convertToFormat(QImage::Format_RGB32);
    }

    // Leaves the widget visible, so callers can change it and grab it again; they hide it
    // themselves.
    QImage shown(QWidget* frame)
    {
        frame->show();
        frame->raise();
        Testing::settle();
        QCoreApplication::processEvents();
        return frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(AnalysisDisplayTest, DiagnosticsFlyoutListsTheDefectsAndSelectsOneInTheView)
{
    setUpAnalysis(DefectTest::MakeDefectFixture(), 800, 600);
    analysis->trigger();
    Testing::settle();
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    const QImage before = frame();
    Keep(before, QStringLiteral("fixture"));
    QWidget* diagnostics = analysis->flyout();
    ASSERT_NE(diagnostics, nullptr);
    const QImage panel = shown(diagnostics);
    Keep(panel, QStringLiteral("diagnostics_flyout"));
    // The stepping buttons in their accent colour; the first kind with defects is shown.
    EXPECT_GT(CountColour(panel, QColor(102, 174, 195)), 200);
    EXPECT_EQ(analysis->flyoutForm()->selection().size(), 2u); // the two particles
    // Each kind's biggest defect shown and framed, faced from outside: its
    // faces stand out from the same view without the selection, in the
    // defect colour (red well above green and blue; the model is grey).
    int highlighted = 0, inDefectColour = 0;
    const auto defectColoured = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Grey such as 128, 128, 128 fails because red does not exceed the others, while
                // 240, 75, 40 passes with 240 > 135 and 240 > 100.
                count += c.red() > c.green() + 60 && c.red() > c.blue() + 60 ? 1 : 0;
            }
        return count;
    };
    for (uint32_t type : {Obj::eDefectTopology, Obj::eDefectHole, Obj::eDefectSelfIntersection, Obj::eDefectParticle}) {
        const Obj::DefectIdList ids = scene->defectManager()->ids(type, Obj::eDefectAllStates);
        ASSERT_FALSE(ids.empty());
        ASSERT_TRUE(analysis->flyoutForm()->showDefect(scene->defectManager()->defect(ids.back())));
        std::this_thread::sleep_for(std::chrono::milliseconds(600)); // the camera's move
        Testing::settle();
        const QImage selected = frame();
        Keep(selected, QStringLiteral("defect_selected_%1").arg(type));
        inDefectColour += defectColoured(selected) > 20 ? 1 : 0;
        // The selection is cleared while the camera stays put, so the next frame differs from the
        // one kept above only by the highlight.
        view->getViewport()->selectionManager()->clearSelection();
        view->getViewport()->selectionManager()->finishSelectionChange();
        Testing::settle();
        highlighted += Differing(frame(), selected) > 20 ? 1 : 0;
    }
    // Three of the four kinds are enough, which leaves room for one whose faces cover 20 pixels or
    // fewer in the view.
    EXPECT_GE(highlighted, 3);
    EXPECT_GE(inDefectColour, 3);
    diagnostics->hide();
}

TEST_F(AnalysisDisplayTest, SettingsMeasureAndReportFlyoutsAreDrawn)
{
    setUpAnalysis(DefectTest::MakeClosedBox(8), 800, 600);
    auto* diagnostics = qobject_cast<Kvl::UiBase::FlyoutBase*>(analysis->flyout());
    ASSERT_NE(diagnostics, nullptr);
    QWidget* settings = analysis->settingsForm();
    settings->show();
    const QImage settingsImage = settings->grab().toImage();
    Keep(settingsImage, QStringLiteral("diagnostics_settings"));
    EXPECT_FALSE(settingsImage.isNull());
    settings->hide();

    // Grabbed before a distance arrives, as the reference for the picture taken after it.
    const QImage measureImage = shown(measure->flyout());
    measure->panel()->onReadyWithDistance(2, 12.5);
    const QImage measured = measure->flyout()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Keep(measured, QStringLiteral("measure_flyout"));
    EXPECT_GT(Differing(measureImage, measured), 10); // the distance's digits changed
    measure->flyout()->hide();

    QWidget* reportFrame = report->flyout();
    MeshInfoPanel* info = report->panel();
    // shown() is not used here, because the volume has to be waited for between showing the frame
    // and grabbing it; otherwise the picture would hold the dots.
    reportFrame->show();
    ASSERT_TRUE(SettleUntil([&] { return !info->VolumeEdit().text().contains(QStringLiteral("...")); }));
    const QImage reportImage = reportFrame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    Keep(reportImage, QStringLiteral("mesh_report_flyout"));
    EXPECT_FALSE(info->SurfaceAreaEdit().text().isEmpty());
    EXPECT_GT(CountColour(reportImage, QColor(64, 64, 64)), 20); // the read-outs' text
    reportFrame->hide();
}

} // namespace Kvl::UiToolkit
