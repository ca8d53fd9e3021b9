// Scrolling a strip of 2,000 photos: every frame is one drag step followed by
// a synchronous repaint, as the user's mouse would drive it. The target is
// that no frame takes longer than 50 ms; the summary prints the worst frame
// as a ratio of that budget.
#include <ui_toolkit/image/ImageStrip.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTiles = 2000;
constexpr double kFrameBudgetMs = 50.0;

// Written at the end of the benchmark's pass and read by main once the run is over, for the
// summary line.
double g_worstFrameMs = 0.0;
double g_meanFrameMs = 0.0;

// The hue steps by 37 degrees, which shares no factor with 360, so background colours repeat only
// after 360 photos. The ellipse starts at x 40 to 139 and is 160 wide, so it stays inside the 320
// pixels.
QImage Photo(int index)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 37 % 360, 120, 220));
    QPainter painter(&image);
    painter.setBrush(QColor::fromHsv(index * 71 % 360, 200, 120));
    painter.drawEllipse(40 + index % 100, 30, 160, 160);
    return image;
}

void Send(QWidget& widget, QEvent::Type type, int x, Qt::MouseButtons buttons)
{
    // Qt reports no causing button for a move; the held ones travel in `buttons`.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(x, 60), widget.mapToGlobal(QPoint(x, 60)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

void BM_ScrollStripOf2000(benchmark::State& state)
{
    Kvl::UiToolkit::ImageStrip strip;
    for (int i = 0; i < kTiles; ++i) {
        strip.AddImage(Photo(i), QString::number(i));
    }
    // Layout and first paint happen before the loop, so they do not count as a frame.
    strip.resize(1280, 120);
    strip.show();
    QApplication::processEvents();
    strip.UpdateImages();
    strip.repaint();

    for (auto _ : state) {
        double worst = 0.0;
        double total = 0.0;
        int frames = 0;
        strip.FastScrollStrip(true);
        int x = 1200;
        Send(strip, QEvent::MouseButtonPress, x, Qt::LeftButton);
        QElapsedTimer frame;
        // Ends when the holder's right edge meets the strip's: 1280 wide with a holder of 200000
        // stops at -198720.
        while (strip.ImageXOffset() > strip.ClientRect().width() - strip.HolderWidth()) {
            frame.start();
            x -= 80;
            Send(strip, QEvent::MouseMove, x, Qt::LeftButton);
            // Paints before returning, so the drawing falls inside the measured time.
            strip.repaint();
            QApplication::processEvents();
            const double ms = frame.nsecsElapsed() / 1e6;
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
            // From 1200 in steps of 80, the 14th move reaches 80 and the drag starts over. The
            // frame's time is already taken, so the new grip is not counted.
            if (x < 100) {
                Send(strip, QEvent::MouseButtonRelease, x, Qt::NoButton);
                x = 1200;
                Send(strip, QEvent::MouseButtonPress, x, Qt::LeftButton);
            }
        }
        Send(strip, QEvent::MouseButtonRelease, x, Qt::NoButton);
        g_worstFrameMs = worst;
        g_meanFrameMs = frames ? total / frames : 0.0;
        state.counters["frames"] = frames;
        state.counters["worst_ms"] = worst;
    }
}
// One pass covers the whole strip, and the loop body has no step back to the start for a second.
BENCHMARK(BM_ScrollStripOf2000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // A worst frame of 40 ms gives 0.80 and holds; 60 ms gives 1.20 and misses.
    const double ratio = g_worstFrameMs / kFrameBudgetMs;
    std::printf("image strip of %d photos: worst frame %.2f ms, mean %.2f ms, %.2fx of the %.0f ms budget: %s\n",
                kTiles, g_worstFrameMs, g_meanFrameMs, ratio, kFrameBudgetMs, ratio <= 1.0 ? "holds" : "MISSED");
    benchmark::Shutdown();
    return 0;
}
