// The diagnostics panel on a display while a detection runs: its fraction
// and Cancel are drawn, and a click on Cancel stops the detection.
#include "../../../../platform/ygs/defect/DefectFixture.h"
#include "AnalysisTestSupport.h"

#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <thread>

namespace Kvl::UiToolkit {

using AnalysisTest::SettleUntil;

namespace {

QImage Grab(QWidget* widget)
{
    // Events still queued from a show, hide or click are handled first, so the picture shows the
    // widget's present state. Both pictures that are compared later get the same 32-bit format,
    // which makes their pixel values comparable one to one.
    QCoreApplication::processEvents();
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Keep(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    image.save(QStringLiteral(KVL_ARTIFACT_DIR "/analysis_%1.png").arg(name));
}

} // namespace

class AnalysisProgressDisplayTest : public AnalysisTest::AnalysisFixture {};

TEST_F(AnalysisProgressDisplayTest, TheDetectionsFractionAndCancelAreDrawnAndACancelClickStopsIt)
{
    // Big enough that the detection is still on while the panel is drawn.
    setUpAnalysis(DefectTest::MakeClosedBox(260), 800, 600);
    analysis->trigger();
    Testing::settle();
    QWidget* diagnostics = analysis->flyout();
    ASSERT_NE(diagnostics, nullptr);
    diagnostics->show();
    diagnostics->raise();
    Testing::settle();
    MeshAnalysisFlyout* form = analysis->flyoutForm();
    auto* detect = form->findChild<QPushButton*>(QStringLiteral("refresh_button"));
    auto* cancel = form->findChild<QPushButton*>(QStringLiteral("cancel_detect_button"));
    auto* bar = form->findChild<QProgressBar*>(QStringLiteral("detect_progress"));
    ASSERT_TRUE(detect != nullptr && cancel != nullptr && bar != nullptr);
    // Taken before the detection starts, as the picture the busy one is measured against; Cancel
    // must be hidden in it or the row would not differ.
    const QImage idle = Grab(diagnostics);
    EXPECT_FALSE(cancel->isVisible());

    QTest::mouseClick(detect, Qt::LeftButton);
    ASSERT_TRUE(analysis->isBusy());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    const QImage busy = Grab(diagnostics);
    Keep(busy, QStringLiteral("diagnostics_detecting"));
    // The row of the fraction and Cancel is drawn on the panel.
    const QRect row = bar->geometry().united(cancel->geometry()).translated(form->mapTo(diagnostics, QPoint(0, 0)));
    // The loops stop at the edge of the smaller picture, because the panel may change its size
    // when the row appears and pixel() accepts only points inside an image.
    int changed = 0;
    for (int y = row.top(); y <= row.bottom() && y < busy.height() && y < idle.height(); ++y)
        for (int x = row.left(); x <= row.right() && x < busy.width() && x < idle.width(); ++x)
            changed += busy.pixel(x, y) != idle.pixel(x, y) ? 1 : 0;
    EXPECT_GT(changed, 100);

    // Grabbing, saving and comparing the pictures takes time in which the detection goes on, so it
    // is checked again here; a mesh that has become too small then fails with its own message and
    // not at the click.
    ASSERT_TRUE(analysis->isBusy()) << "the detection ended before Cancel could be clicked";
    ASSERT_TRUE(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The click only asks for the end, so the main queue has to run until the detection has
    // stopped; the text and the hidden bar are checked after that.
    ASSERT_TRUE(SettleUntil([&] { return !analysis->isBusy(); }));
    EXPECT_EQ(form->statusText(), QStringLiteral("The analysis was cancelled"));
    EXPECT_FALSE(analysis->isDefectListValid());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(diagnostics->isVisible()); // the panel stays open
    Keep(Grab(diagnostics), QStringLiteral("diagnostics_cancelled"));
    diagnostics->hide();
}

} // namespace Kvl::UiToolkit
