/*
 * Declines every input event: each default answers false without touching the event object, so its
 * accepted flag stays as the sender left it. Forwarding to these defaults therefore changes
 * nothing, and they can be called with a null event, since the pointer is not read.
 */
#include "ui_base/view/ViewResponder.h"

namespace Kvl::UiBase {

ViewResponder::~ViewResponder() = default;

bool ViewResponder::mouseDoubleClick(QMouseEvent*)
{
    return false;
}
bool ViewResponder::mouseMove(QMouseEvent*)
{
    return false;
}
bool ViewResponder::mousePress(QMouseEvent*)
{
    return false;
}
bool ViewResponder::mouseRelease(QMouseEvent*)
{
    return false;
}
bool ViewResponder::mouseWheel(QWheelEvent*)
{
    return false;
}
bool ViewResponder::mouseEnter(QEvent*)
{
    return false;
}
bool ViewResponder::mouseLeave(QEvent*)
{
    return false;
}
bool ViewResponder::mouseDragEnter(QDragEnterEvent*)
{
    return false;
}
bool ViewResponder::mouseDragLeave(QDragLeaveEvent*)
{
    return false;
}
bool ViewResponder::mouseDragMove(QDragMoveEvent*)
{
    return false;
}
bool ViewResponder::mouseDrop(QDropEvent*)
{
    return false;
}
bool ViewResponder::keyPress(QKeyEvent*)
{
    return false;
}
bool ViewResponder::keyRelease(QKeyEvent*)
{
    return false;
}

} // namespace Kvl::UiBase
