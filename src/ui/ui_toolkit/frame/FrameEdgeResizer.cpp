/*
 * Filters the application's mouse events to give a frameless window edges that can be dragged. A
 * move without buttons turns the pointer position into edges and those into an override cursor; a
 * left press on an edge emits ResizeStarted and passes the resize to the window system. The
 * hovered edges are remembered so that the cursor changes only when they do.
 */
#include <ui_toolkit/frame/FrameEdgeResizer.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace Kvl::UiToolkit {

FrameEdgeResizer::FrameEdgeResizer(QWidget* window) : QObject(window), window(window)
{
    // Installed on the application because the presses go to the child widgets that cover the
    // window's border.
    qApp->installEventFilter(this);
}

FrameEdgeResizer::~FrameEdgeResizer()
{
    // Takes back a cursor still set, which would otherwise stay on the whole application.
    SetEdgeCursor(Qt::Edges());
    qApp->removeEventFilter(this);
}

Qt::Edges FrameEdgeResizer::EdgesAt(const QRect& frame, const QPoint& pos, int border)
{
    Qt::Edges edges;
    if (!frame.contains(pos) || border <= 0)
        return edges;
    // right() is the last pixel inside: for left 0, width 100 and border 5 it is 99, so the zones
    // are 0 to 4 and 95 to 99.
    if (pos.x() < frame.left() + border)
        edges |= Qt::LeftEdge;
    else if (pos.x() > frame.right() - border)
        edges |= Qt::RightEdge;
    if (pos.y() < frame.top() + border)
        edges |= Qt::TopEdge;
    else if (pos.y() > frame.bottom() - border)
        edges |= Qt::BottomEdge;
    return edges;
}

Qt::CursorShape FrameEdgeResizer::CursorFor(Qt::Edges edges)
{
    const bool left = edges.testFlag(Qt::LeftEdge);
    const bool right = edges.testFlag(Qt::RightEdge);
    const bool top = edges.testFlag(Qt::TopEdge);
    const bool bottom = edges.testFlag(Qt::BottomEdge);
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if ((right && top) || (left && bottom))
        return Qt::SizeBDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

bool FrameEdgeResizer::IsActive() const
{
    return window && window->isVisible() && window->windowFlags().testFlag(Qt::FramelessWindowHint)
           && !window->isMaximized() && !window->isFullScreen();
}

// The window itself, its children, and windows parented to it.
bool FrameEdgeResizer::BelongsToWindow(QObject* object) const
{
    // An application filter sees objects of every kind, QWindow among them; those that are not
    // widgets stop here.
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || !window)
        return false;
    QWidget* top = widget->window();
    return top == window || (top->parentWidget() && top->parentWidget()->window() == window);
}

void FrameEdgeResizer::SetEdgeCursor(Qt::Edges edges)
{
    if (edges == hoveredEdges)
        return;
    // Override cursors form a stack. Restoring before setting keeps at most one entry from this
    // object on it.
    if (hoveredEdges)
        QApplication::restoreOverrideCursor();
    hoveredEdges = edges;
    if (edges)
        QApplication::setOverrideCursor(CursorFor(edges));
}

bool FrameEdgeResizer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    if (!IsActive() || !BelongsToWindow(watched)) {
        // Drops the edge cursor when the window has become inactive, for example maximised, since
        // the last hover.
        if (type == QEvent::MouseMove && BelongsToWindow(watched))
            SetEdgeCursor(Qt::Edges());
        return QObject::eventFilter(watched, event);
    }
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Global coordinates on both sides, since the event may come from a child or from another
    // window.
    const Qt::Edges edges = EdgesAt(window->frameGeometry(), mouse->globalPos());
    if (type == QEvent::MouseMove) {
        // While a button is held the cursor stays as it was, so a drag crossing the border does
        // not change it.
        if (mouse->buttons() == Qt::NoButton)
            SetEdgeCursor(edges);
        return QObject::eventFilter(watched, event);
    }
    if (!edges || mouse->button() != Qt::LeftButton)
        return QObject::eventFilter(watched, event);
    emit ResizeStarted(edges);
    if (QWindow* handle = window->windowHandle())
        handle->startSystemResize(edges);
    // The press belongs to the resize, not to the widget under the edge.
    return true;
}

} // namespace Kvl::UiToolkit
