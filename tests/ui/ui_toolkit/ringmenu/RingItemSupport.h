#pragma once

// What the ring-menu tests share: pictures of items painted offscreen, test
// icons, and polar points around a ring's centre.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QTest>
#include <QtMath>

#include <cmath>

namespace Kvl::UiToolkit::Testing {

// The point at an angle (degrees counter-clockwise from 3 o'clock, y down) and
// a distance from a centre.
inline QPointF Polar(QPointF centre, double degrees, double radius)
{
    const double radians = qDegreesToRadians(degrees);
    return QPointF(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians));
}

// A transparent picture of size logical pixels at a device pixel ratio.
inline QImage Canvas(QSize size, qreal ratio = 1.0)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

// The colour at a logical point of a picture drawn at any device pixel ratio.
inline QColor PixelAt(const QImage& image, QPointF logical)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(logical.x() * ratio), int(logical.y() * ratio));
}

inline bool Near(const QColor& a, const QColor& b, int tolerance = 8)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// A solid square icon.
inline QPixmap SolidIcon(int side, QColor color)
{
    QPixmap pixmap(side, side);
    pixmap.fill(color);
    return pixmap;
}

template<typename Predicate>
bool WaitFor(Predicate predicate, int timeoutMs = 3000)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

} // namespace Kvl::UiToolkit::Testing
