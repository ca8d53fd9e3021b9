#pragma once

#include "kvl_ui_base_export.h"

class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QEvent;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace Kvl::UiBase {

// Something that can take a view's input: controllers, tools and commands.
// Each operation answers true when it handled the event; the defaults decline,
// so that an implementer overrides only what it needs and the rest falls back
// on the widget's own handling.
class KVL_UI_BASE_EXPORT ViewResponder {
public:
    ViewResponder() = default;
    ViewResponder(const ViewResponder&) = default;
    ViewResponder& operator=(const ViewResponder&) = default;
    virtual ~ViewResponder();

    virtual bool mouseDoubleClick(QMouseEvent* event);
    virtual bool mouseMove(QMouseEvent* event);
    virtual bool mousePress(QMouseEvent* event);
    virtual bool mouseRelease(QMouseEvent* event);
    virtual bool mouseWheel(QWheelEvent* event);
    virtual bool mouseEnter(QEvent* event);
    virtual bool mouseLeave(QEvent* event);
    virtual bool mouseDragEnter(QDragEnterEvent* event);
    virtual bool mouseDragLeave(QDragLeaveEvent* event);
    virtual bool mouseDragMove(QDragMoveEvent* event);
    virtual bool mouseDrop(QDropEvent* event);
    virtual bool keyPress(QKeyEvent* event);
    virtual bool keyRelease(QKeyEvent* event);
};

} // namespace Kvl::UiBase
