#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QObject>
#include <QPointer>
#include <QRect>

class QMouseEvent;
class QWidget;

namespace Kvl::UiToolkit {

// Lets a frameless top-level window be resized from its edges: the window
// system draws no frame to grab, so presses within a few pixels of the
// window's border hand the resize to the window system (startSystemResize),
// and hovering there shows the matching cursor. Watches the application's
// mouse events for the window and the windows it owns (the title-bar layer
// floats over it as a window of its own). Inactive while the window is
// maximised, full screen or framed.
class KVL_UI_TOOLKIT_EXPORT FrameEdgeResizer : public QObject {
    Q_OBJECT

public:
    static constexpr int BORDER_WIDTH = 5;

    explicit FrameEdgeResizer(QWidget* window);
    ~FrameEdgeResizer() override;

    // The edges of frame within border pixels of pos; none when pos lies
    // outside frame.
    static Qt::Edges EdgesAt(const QRect& frame, const QPoint& pos, int border = BORDER_WIDTH);
    static Qt::CursorShape CursorFor(Qt::Edges edges);

    bool IsActive() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A press on the edges started a resize (whether the window system
    // could carry it out is its own affair).
    void ResizeStarted(Qt::Edges edges);

private:
    bool BelongsToWindow(QObject* object) const;
    void SetEdgeCursor(Qt::Edges edges);

    QPointer<QWidget> window;
    Qt::Edges hoveredEdges;
};

} // namespace Kvl::UiToolkit
