/*
 * Chooses between an image and its @2x variant by device pixel ratio and returns it as a pixmap or
 * a cursor. The overloads without a ratio take the application's, and cursors get their image
 * through pixmap.
 */
#include <ui_base/tool/CursorImage.h>

#include <QFileInfo>
#include <QGuiApplication>

namespace Kvl::UiBase {

namespace {

constexpr qreal kHighDpiRatio = 2.0;

qreal applicationRatio()
{
    return qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
}

} // namespace

QCursor CursorImage::load(const QString& path, const QPoint& hotSpot)
{
    return load(path, hotSpot, applicationRatio());
}

QCursor CursorImage::load(const QString& path, const QPoint& hotSpot, qreal ratio)
{
    const QPixmap image = pixmap(path, ratio);
    if (image.isNull())
        return QCursor();
    // With the pixmap's ratio set, QCursor reads the hot spot in logical pixels.
    return QCursor(image, hotSpot.x(), hotSpot.y());
}

QPixmap CursorImage::pixmap(const QString& path)
{
    return pixmap(path, applicationRatio());
}

QPixmap CursorImage::pixmap(const QString& path, qreal ratio)
{
    if (ratio > 1.0) {
        QPixmap highDpi(highDpiPath(path));
        if (!highDpi.isNull()) {
            // Fixed at 2 whatever ratio was asked for: a 64-pixel variant measures 32 logical
            // pixels at 1.5 and at 3 alike.
            highDpi.setDevicePixelRatio(kHighDpiRatio);
            return highDpi;
        }
    }
    return QPixmap(path);
}

QString CursorImage::highDpiPath(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    if (suffix.isEmpty())
        return path + QStringLiteral("@2x");
    // The extra 1 drops the dot: "a/b.png" has 7 characters, 7 - 3 - 1 leaves "a/b".
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral("@2x.") + suffix;
}

} // namespace Kvl::UiBase
