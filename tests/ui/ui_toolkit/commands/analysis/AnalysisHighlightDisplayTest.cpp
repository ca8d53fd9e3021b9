// The defects a kind's slider admits are drawn in the view, on a damaged mesh
// read from its file: on release of the handle and on each step, never while
// the handle is dragged. The pictures are kept in the build's artifacts.
#include "AnalysisTestSupport.h"

#include <Mavix/Graphics/IDefectManager.h>
#include <Mavix/Graphics/QvmSelectionManager.h>
#include <Mavix/Graphics/Viewport.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_toolkit/commands/analysis/MeshAnalysisFlyout.h>

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTabWidget>

#include <chrono>
#include <thread>

namespace Kvl::UiToolkit {

namespace Obj = Mavix::Objects;

namespace {

void Keep(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(KVL_ARTIFACT_DIR));
    image.save(QStringLiteral(KVL_ARTIFACT_DIR "/analysis_highlight_%1.png").arg(name));
}

// Pixels in the defect colour: red well above green and blue (the model is grey).
int DefectColoured(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += c.red() > c.green() + 60 && c.red() > c.blue() + 60 ? 1 : 0;
        }
    return count;
}

QRect HandleOf(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.invertedAppearance();
    option.direction = slider.layoutDirection();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    if (slider.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
}

void SendMouse(QWidget* target, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class AnalysisHighlightDisplayTest : public AnalysisTest::AnalysisFixture {
protected:
    QImage frame()
    {
        Mavix::Graphics::Viewport* viewport = view->getViewport();
        for (int attempt = 0; attempt < 400; ++attempt) {
            view->repaint();
            if (viewport->lastFrameShowsCurrentMeshes() && attempt > 2)
                break;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        Testing::settle();
        view->repaint();
        QCoreApplication::processEvents();
        view->repaint();
        return viewport->grabFrame().convertToFormat(QImage::Format_RGB32);
    }

    void settleCamera()
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400)); // a shot the panel may have started
        Testing::settle();
    }
};

TEST_F(AnalysisHighlightDisplayTest, TheHolesTheSliderAdmitsAreDrawnOnReleaseAndOnEachStep)
{
    // A box with three triangles cut out, read from its file.
    setUpAnalysis(DisplayTest::FileScene("damaged/holes.obj"), 800, 600);
    const QImage plain = frame();
    EXPECT_LT(DefectColoured(plain), 20);

    analysis->trigger();
    Testing::settle();
    ASSERT_TRUE(analysis->refreshDefectList(true, false));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (analysis->isBusy() && std::chrono::steady_clock::now() < end)
        Testing::settle();
    ASSERT_FALSE(analysis->isBusy());
    const Obj::DefectIdList holes = scene->defectManager()->ids(Obj::eDefectHole, Obj::eDefectAllStates);
    ASSERT_EQ(holes.size(), 3u);

    MeshAnalysisFlyout* panel = analysis->flyoutForm();
    QWidget* diagnostics = analysis->flyout();
    diagnostics->show();
    diagnostics->raise();
    Testing::settle();
    auto* tabs = panel->findChild<QTabWidget*>(QStringLiteral("defect_tabs"));
    auto* slider = panel->findChild<QSlider*>(QStringLiteral("hole_slider"));
    auto* count = panel->findChild<QLabel*>(QStringLiteral("hole_count"));
    auto* next = panel->findChild<QPushButton*>(QStringLiteral("next_hole_button"));
    ASSERT_TRUE(tabs && slider && count && next);
    ASSERT_EQ(tabs->currentIndex(), 1); // holes are the first kind with defects
    ASSERT_EQ(slider->value(), 3);
    ASSERT_TRUE(slider->isVisible());

    // Only what the slider admits is drawn: the current defect's selection goes.
    view->getViewport()->selectionManager()->clearSelection();
    view->getViewport()->selectionManager()->finishSelectionChange();
    settleCamera();
    // The last hole is the one a step back leaves out: it faces the camera.
    const Obj::DefectPtr last = scene->defectManager()->defect(holes.back());
    ASSERT_NE(last, nullptr);
    camera()->fitToScene(1.0f, DisplayTest::Vec3d(-last->normal.x, -last->normal.y, -last->normal.z), false);
    Testing::settle();

    const QImage all = frame();
    Keep(all, QStringLiteral("3_of_3"));
    const int allDrawn = DefectColoured(all);
    EXPECT_GT(allDrawn, 200);

    // Dragged to the left end: the count follows, the view does not.
    const QRect handle = HandleOf(*slider);
    SendMouse(slider, QEvent::MouseButtonPress, handle.center(), Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(handle.center().x() - 10, handle.center().y()), Qt::LeftButton);
    SendMouse(slider, QEvent::MouseMove, QPoint(0, handle.center().y()), Qt::LeftButton);
    Testing::settle();
    EXPECT_TRUE(slider->isSliderDown());
    EXPECT_EQ(slider->sliderPosition(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("0 out of 3 selected"));
    const QImage dragged = frame();
    Keep(dragged, QStringLiteral("dragged"));
    EXPECT_EQ(DefectColoured(dragged), allDrawn);

    // Released: none is admitted and none is drawn.
    SendMouse(slider, QEvent::MouseButtonRelease, QPoint(0, handle.center().y()), Qt::NoButton);
    Testing::settle();
    EXPECT_EQ(slider->value(), 0);
    const QImage none = frame();
    Keep(none, QStringLiteral("0_of_3"));
    EXPECT_LT(DefectColoured(none), 20);

    // Each step forward admits one more hole, and the view shows it.
    int drawn[4] = {DefectColoured(none), 0, 0, 0};
    for (int admitted = 1; admitted <= 3; ++admitted) {
        QTest::mouseClick(next, Qt::LeftButton);
        Testing::settle();
        ASSERT_EQ(slider->value(), admitted);
        EXPECT_EQ(count->text(), QStringLiteral("%1 out of 3 selected").arg(admitted));
        const QImage stepped = frame();
        Keep(stepped, QStringLiteral("%1_of_3").arg(admitted));
        drawn[admitted] = DefectColoured(stepped);
        EXPECT_GE(drawn[admitted], drawn[admitted - 1]) << admitted;
    }
    EXPECT_GT(drawn[3], drawn[2] + 100); // the hole in front came in with the last step
    EXPECT_GT(drawn[3], allDrawn * 9 / 10);

    // A closed panel draws nothing over the model.
    diagnostics->hide();
    Testing::settle();
    EXPECT_LT(DefectColoured(frame()), 20);
}

} // namespace Kvl::UiToolkit
