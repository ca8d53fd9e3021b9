#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

namespace Kvl {
namespace UiBase {

class FloatingWidgetPrivate {
public:
    virtual ~FloatingWidgetPrivate() = default;

    // Hosted widget -> the parent it had before. Guarded, so that a previous
    // parent deleted meanwhile gives the widget back as a top-level widget
    // instead of reparenting it to freed memory.
    QMap<QWidget*, QPointer<QWidget>> hostedWidgets;
    QPointer<QWidget> mainWindow;
    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    bool mainWindowFilterInstalled = false;
    bool parentFilterInstalled = false;
    // Whether a compositing manager blends the panel's transparent pixels
    // over what lies beneath; decided once, before the native window exists.
    bool composited = true;
    // One shape recompute queued for the next turn of the event loop.
    bool shapeUpdatePending = false;
    // The window the panel lies over, while the panel was mapped before it:
    // the panel is mapped again once that window shows.
    QPointer<QWidget> windowToFollow;
    // Inside the hide and show of that second mapping.
    bool remapping = false;
};

} // namespace UiBase
} // namespace Kvl
