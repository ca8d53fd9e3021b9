#pragma once

// What the screenshot tests share: letting the display settle, keeping the
// pictures as build artefacts and looking at their pixels. A test using it
// defines KVL_ARTIFACT_DIR, the folder the pictures go to.
#ifndef KVL_ARTIFACT_DIR
#error "KVL_ARTIFACT_DIR must name the folder for the pictures"
#endif

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace Kvl::TestSupport {

// Runs the event loop for ms milliseconds, so that shown windows get painted.
inline void Pump(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

// Where a picture of that name is kept; the folder is made when missing.
inline QString ArtifactPath(const QString& fileName)
{
    const QString path = QStringLiteral(KVL_ARTIFACT_DIR "/") + fileName;
    // The name may lead into a neighbouring folder ("../app_3dp/x.png").
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Keeps the picture as name.png; a failed save fails the test, saying where.
inline void Keep(const QImage& image, const QString& name)
{
    const QString path = ArtifactPath(name + QStringLiteral(".png"));
    EXPECT_TRUE(image.save(path)) << "could not save the picture " << path.toStdString();
}

// Runs the event loop until a shown top-level window is on the screen and its
// size has stopped changing, or a few seconds passed: a busy display maps and
// lays out a window later than an idle one.
inline void WaitUntilSettled(QWidget& widget)
{
    QWidget* window = widget.window();
    if (!window->isVisible())
        return;
    QElapsedTimer waited;
    waited.start();
    QSize last = widget.size();
    int steady = 0;
    while (waited.elapsed() < 5000 && steady < 3) {
        Pump(20);
        const bool exposed = window->windowHandle() != nullptr && window->windowHandle()->isExposed();
        steady = exposed && widget.size() == last ? steady + 1 : 0;
        last = widget.size();
    }
}

// Grabs the widget once the display settled, keeps the picture and hands it back.
inline QImage Shoot(QWidget& widget, const QString& name)
{
    WaitUntilSettled(widget);
    Pump(50);
    QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Keep(image, name);
    return image;
}

// True when every channel is within the tolerance of the other colour's.
inline bool Near(const QColor& a, const QColor& b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// Share of the area's pixels near the colour; 0 for an area off the picture.
inline double ShareOfColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 12)
{
    int matching = 0;
    int total = 0;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            ++total;
            matching += Near(image.pixelColor(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return total == 0 ? 0.0 : double(matching) / total;
}

// True when some pixel of the area is near the colour.
inline bool HasColour(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 30)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (Near(image.pixelColor(x, y), colour, tolerance)) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Kvl::TestSupport
