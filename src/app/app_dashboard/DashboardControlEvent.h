#pragma once

#include "DashboardThumbnailTypes.h"

#include <QEvent>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QString>

#include <optional>

namespace Kvl::AppDashboard::ControlEvent {

// The pointer position of a mouse event; none for every other event.
inline std::optional<QPoint> Position(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent*>(event)->pos();
    default: return std::nullopt;
    }
}

// Press, release and move count as pointer activity; a double click does not.
inline bool IsPointerActivity(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove;
}

// Visits the controls as both painters do: hover, tooltip, and the released-on
// control that accepts the click (clickable) ends the visit.
template<typename Control, typename Clickable>
void Handle(const QEvent* event, QList<Control*>& controls, QString& tooltip, EThumbnailAction& action,
            Clickable clickable)
{
    const std::optional<QPoint> position = Position(event);
    const bool activity = IsPointerActivity(event);
    for (Control* control : controls) {
        if (control == nullptr || !control->visible)
            continue;
        if (!control->alwaysVisible && !activity)
            continue;
        control->hovered = position.has_value() && control->rect.contains(*position);
        if (!control->hovered)
            continue;
        tooltip = control->tooltip;
        if (event->type() == QEvent::MouseButtonRelease && clickable(*control)) {
            action = control->id;
            return;
        }
    }
}

} // namespace Kvl::AppDashboard::ControlEvent
