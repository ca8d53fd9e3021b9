/*
 * Moves a tool between its states and tells the delegate about each move. Most transitions go
 * through changeState, which does nothing unless the tool is in the expected state; startOperation
 * makes that check itself because it sends two notifications. An accepted press is copied and
 * starts an operation, later moves and releases are matched against its button, and the matching
 * release ends the operation.
 */
#include <ui_base/tool/CursorImage.h>
#include <ui_base/tool/InteractiveTool.h>
#include <ui_base/tool/InteractiveToolPrivate.h>

namespace Kvl::UiBase {

using State = InteractiveToolPrivate::EState;

InteractiveTool::InteractiveTool(BaseView* view) : d(std::make_unique<InteractiveToolPrivate>(view)) {}

InteractiveTool::~InteractiveTool() = default;

BaseView* InteractiveTool::getView() const
{
    return d->view;
}

bool InteractiveTool::isActive() const
{
    return d->state == State::EState_Active;
}

bool InteractiveTool::isSuspended() const
{
    return d->state == State::EState_Suspended;
}

bool InteractiveTool::isOperating() const
{
    return d->state == State::EState_Operating;
}

const QCursor& InteractiveTool::getOperatingCursor() const
{
    return d->operatingCursor;
}

const QCursor& InteractiveTool::getIdleCursor() const
{
    // The reference must not be kept across setIdleCursor, which replaces the cursor object.
    return d->idleCursor ? *d->idleCursor : d->operatingCursor;
}

const QMouseEvent& InteractiveTool::getPressEvent() const
{
    return d->pressEvent;
}

// The state is stored before notifying, so a delegate asking the tool sees the new one.
void InteractiveTool::changeState(int from, int to, void (ToolStateProtocol::*notification)(InteractiveTool*))
{
    // A request in the wrong state is dropped silently: suspend on an operating tool finds 3 where
    // it expects 1 and notifies nobody.
    if (d->state != from)
        return;
    d->state = to;
    delegate(notification, this);
}

void InteractiveTool::activate()
{
    changeState(State::EState_Inactive, State::EState_Active, &ToolStateProtocol::toolActivated);
}

void InteractiveTool::suspend()
{
    changeState(State::EState_Active, State::EState_Suspended, &ToolStateProtocol::toolSuspended);
}

void InteractiveTool::resume()
{
    changeState(State::EState_Suspended, State::EState_Active, &ToolStateProtocol::toolResumed);
}

void InteractiveTool::deactivate()
{
    changeState(State::EState_Active, State::EState_Inactive, &ToolStateProtocol::toolDeactivated);
}

void InteractiveTool::startOperation()
{
    if (d->state != State::EState_Active)
        return;
    d->state = State::EState_Operating;
    delegate(&ToolStateProtocol::toolBeganOperating, this);
    // The view switches to the operating cursor as the operation begins.
    delegate(&ToolStateProtocol::toolCursorChange, this);
}

void InteractiveTool::endOperation()
{
    // Cleared before the notification, so code the delegate runs no longer finds the old press in
    // the tool.
    d->pressEvent = InteractiveToolPrivate::emptyEvent();
    changeState(State::EState_Operating, State::EState_Active, &ToolStateProtocol::toolEndedOperating);
}

bool InteractiveTool::cancelOperation()
{
    if (d->state != State::EState_Operating)
        return false;
    endOperation();
    // An override of endOperation may keep the tool operating, so the answer is read from the
    // state.
    return d->state != State::EState_Operating;
}

bool InteractiveTool::mousePress(QMouseEvent* event)
{
    if (event == nullptr || d->state != State::EState_Active)
        return false;
    // Copied before startOperation so that its overrides can read the press through getPressEvent.
    d->pressEvent = *event;
    startOperation();
    return true;
}

bool InteractiveTool::mouseMove(QMouseEvent* event)
{
    // Tests the held buttons as a mask, so a left drag goes on while the right button is also
    // down.
    return event != nullptr && d->state == State::EState_Operating && (event->buttons() & d->pressEvent.button()) != 0;
}

bool InteractiveTool::mouseRelease(QMouseEvent* event)
{
    // Releasing some other button leaves the operation running.
    if (event == nullptr || d->state != State::EState_Operating || event->button() != d->pressEvent.button())
        return false;
    endOperation();
    return true;
}

QCursor InteractiveTool::loadCursorFromPath(const QString& path, const QPoint& hotSpot)
{
    return CursorImage::load(path, hotSpot);
}

void InteractiveTool::setOperatingCursor(const QCursor& cursor)
{
    d->operatingCursor = cursor;
    // In other states the cursor is just stored; startOperation announces it when the next
    // operation begins.
    if (d->state == State::EState_Operating)
        delegate(&ToolStateProtocol::toolCursorChange, this);
}

void InteractiveTool::setIdleCursor(const QCursor& cursor)
{
    d->idleCursor = std::make_unique<QCursor>(cursor);
}

} // namespace Kvl::UiBase
