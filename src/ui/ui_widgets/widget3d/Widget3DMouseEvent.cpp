/*
 * Extends Qt's mouse event with a pick result; an event built from a plain QMouseEvent has no hit
 * node until its creator fills one in.
 */
#include "Widget3DMouseEvent.h"

namespace Kvl::UiWidget {

Widget3DMouseEvent::Widget3DMouseEvent(const QMouseEvent* event)
    : QMouseEvent(event->type(), event->localPos(), event->windowPos(), event->screenPos(), event->button(),
                  event->buttons(), event->modifiers(), event->source())
{}

// Both events then point to the same node, and neither keeps it alive.
Widget3DMouseEvent::Widget3DMouseEvent(const Widget3DMouseEvent& other)
    : QMouseEvent(other), hitNode(other.hitNode), hitPoint(other.hitPoint)
{}

Widget3DMouseEvent& Widget3DMouseEvent::operator=(const Widget3DMouseEvent& other)
{
    QMouseEvent::operator=(other);
    hitNode = other.hitNode;
    hitPoint = other.hitPoint;
    return *this;
}

Widget3DMouseEvent::~Widget3DMouseEvent() = default;

Widget3DMouseEvent Widget3DMouseEvent::empty()
{
    // The QMouseEvent is a local, which works because the constructor copies its values.
    const QMouseEvent none(QEvent::None, QPointF(0, 0), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    return Widget3DMouseEvent(&none);
}

} // namespace Kvl::UiWidget
