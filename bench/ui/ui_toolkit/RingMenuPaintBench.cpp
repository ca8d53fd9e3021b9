// Painting a ring menu of 12 bordered icon items at a device pixel ratio of 2,
// as the editor's context menus are painted on a high-density screen. The
// target is 2 ms a paint; the summary prints the median and the worst paint
// against it.
#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenu.h>

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds the menu once, lets it settle by spinning the event loop, then times repeated renders
// into an off-screen image. The figures leave the benchmark function through two globals, which
// main reads after the run. The verdict is only printed: a missed budget does not change the exit
// code.
constexpr int kItems = 12;
constexpr double kBudgetMs = 2.0;
constexpr qreal kRatio = 2.0;

double g_medianMs = 0.0;
double g_worstMs = 0.0;

// At ratio 2 the 64 pixels cover 32 logical units. Hues step by 30 degrees, so indices 0 to 11
// give 0 to 330 without a repeat.
QPixmap Icon(int index)
{
    QPixmap pixmap(64, 64);
    pixmap.setDevicePixelRatio(kRatio);
    pixmap.fill(QColor::fromHsv(index * 30 % 360, 180, 200));
    return pixmap;
}

void BM_PaintRingOf12At2x(benchmark::State& state)
{
    Kvl::UiToolkit::RingMenu menu(nullptr);
    menu.SetBaseMenu(true);
    menu.SetDefaultStartAngle(true);
    for (int i = 0; i < kItems; ++i) {
        auto* item = new Kvl::UiToolkit::BorderedIconRingMenuItem(new QAction(QString("item %1").arg(i), &menu),
                                                                  nullptr, QString());
        item->SetIsRing(true);
        item->SetIcon(Icon(i));
        item->SetDisplayText(true);
        menu.AddMenuItem(item);
    }
    menu.SetVirtualSize(280, 280);
    menu.ShowMe(false);
    QElapsedTimer settle;
    settle.start();
    // Each call returns once no event is pending, so the loop keeps polling for 500 ms; timers and
    // posted events from showing the menu run before the first sample.
    while (settle.elapsed() < 500)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    QImage target(menu.size() * kRatio, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(kRatio);
    std::vector<double> paints;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        target.fill(Qt::transparent);
        QPainter painter(&target);
        // Without DrawWindowBackground the transparent fill stays behind the items. The sample
        // also covers that fill and the painter's begin and end.
        menu.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        paints.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(paints.begin(), paints.end());
    // With 300 samples this is index 150, the upper of the two middle values.
    g_medianMs = paints.empty() ? 0.0 : paints[paints.size() / 2];
    g_worstMs = paints.empty() ? 0.0 : paints.back();
    state.counters["median_ms"] = g_medianMs;
    state.counters["worst_ms"] = g_worstMs;
}
// A fixed count skips the library's calibration runs, so the globals describe 300 paints.
BENCHMARK(BM_PaintRingOf12At2x)->Iterations(300)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("ring menu of %d items at 2x: median paint %.3f ms, worst %.3f ms, %.2fx of the %.0f ms budget: %s\n",
                kItems, g_medianMs, g_worstMs, g_medianMs / kBudgetMs, kBudgetMs,
                g_medianMs <= kBudgetMs ? "holds" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
