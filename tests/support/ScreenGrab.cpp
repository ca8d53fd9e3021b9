// Writes the whole X screen to stdout as a BMP picture, read from the root
// window as the server composed it, so that the screen tests see what a
// person sees. `xwd -root` is no substitute: with windows of several visuals
// it rebuilds the picture from each window's own pixels, which under a
// compositing manager are not what is shown.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    // The picture is of the X display named by DISPLAY, whatever the caller set.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        err << "kvl_screen_grab: the display has no screen\n";
        return 1;
    }
    const QImage picture = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (picture.isNull()) {
        err << "kvl_screen_grab: the screen could not be read\n";
        return 1;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "BMP")) {
        err << "kvl_screen_grab: the picture could not be encoded\n";
        return 1;
    }
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        err << "kvl_screen_grab: the picture could not be written\n";
        return 1;
    }
    return 0;
}
