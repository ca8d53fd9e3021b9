#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QObject>
#include <QPixmap>
#include <QWidget>

namespace Kvl::UiBase::Test {

// A square picture of one colour.
inline QPixmap solidPixmap(const QColor& colour, int side = 24)
{
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    return pixmap;
}

// An icon with distinct pictures for the normal and the active mode.
inline QIcon twoModeIcon(const QColor& normal, const QColor& active, int side = 24)
{
    QIcon icon;
    icon.addPixmap(solidPixmap(normal, side), QIcon::Normal, QIcon::On);
    icon.addPixmap(solidPixmap(active, side), QIcon::Active, QIcon::On);
    return icon;
}

// The colour at the centre of what the widget's icon shows in the given mode.
inline QColor centreColour(const QIcon& icon, const QSize& size, QIcon::Mode mode = QIcon::Normal)
{
    const QImage image = icon.pixmap(size, mode, QIcon::On).toImage();
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

inline void sendPlainEvent(QWidget* widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(widget, &event);
}

// Keeps the real cursor away from every test widget, so hover checks are false.
inline void parkCursor()
{
    QCursor::setPos(-5000, -5000);
}

// Counts the events of some types that reach a watched object.
class EventCounter : public QObject {
public:
    explicit EventCounter(QObject* watched) { watched->installEventFilter(this); }

    int presses = 0;
    int releases = 0;
    int moves = 0;
    QPoint lastPos;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: ++presses; break;
        case QEvent::MouseButtonRelease: ++releases; break;
        case QEvent::MouseMove: ++moves; break;
        default: return QObject::eventFilter(watched, event);
        }
        lastPos = static_cast<QMouseEvent*>(event)->pos();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace Kvl::UiBase::Test
