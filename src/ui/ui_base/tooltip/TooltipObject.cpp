/*
 * Drives a tooltip from the events of one host widget. AttachTo installs this object as the host's
 * event filter, and the handlers below turn enter, leave, move, press and hide into starting or
 * stopping the show-up and dismiss timers, or into hiding at once. The mouseInHost flag, set on
 * enter and cleared on leave, decides whether a mouse move may start the show-up countdown. Detach
 * removes the filter and the connection, and the destructor calls it.
 */
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/tooltip/TooltipObjectPrivate.h>
#include <ui_base/window/WidgetPosCalculator.h>

namespace Kvl::UiBase {

TooltipObject::TooltipObject(const QString& groupName, QObject* parent)
    : ATooltipObject(*new TooltipObjectPrivate, groupName, parent)
{}

TooltipObject::~TooltipObject()
{
    Detach();
}

TooltipObjectPrivate* TooltipObject::d_func() const
{
    return static_cast<TooltipObjectPrivate*>(d_ptr);
}

void TooltipObject::AttachTo(QWidget* host)
{
    TooltipObjectPrivate* d = d_func();
    if (!host || host == d->host)
        return;
    // The old host must be released before d->host is overwritten, since Detach uses that pointer
    // to remove the filter.
    Detach();
    d->host = host;
    host->setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is held, and resting the mouse
    // could not be told from moving it.
    host->setMouseTracking(true);
    host->installEventFilter(this);
    d->hostDestroyed = connect(host, &QObject::destroyed, this, &TooltipObject::OnHostDestroyed);
    GetPosCalculator().SetRefWidget(host);
}

// Works without a host too: the guarded pointer is null, and disconnecting an empty connection
// does nothing.
void TooltipObject::Detach()
{
    TooltipObjectPrivate* d = d_func();
    disconnect(d->hostDestroyed);
    if (d->host)
        d->host->removeEventFilter(this);
    d->host = nullptr;
    d->mouseInHost = false;
}

QWidget* TooltipObject::Host() const
{
    return d_func()->host;
}

bool TooltipObject::IsMouseInHost() const
{
    return d_func()->mouseInHost;
}

void TooltipObject::OnHostDestroyed()
{
    // What the tooltip explained is gone; so is the reason to show it.
    d_func()->mouseInHost = false;
    HideTooltip();
}

void TooltipObject::SetEnableHoverEvents(bool enable)
{
    d_func()->hoverEventsEnabled = enable;
}

bool TooltipObject::CanTooltipBeShown()
{
    const TooltipObjectPrivate* d = d_func();
    // A host also counts as not visible when one of its ancestors is hidden.
    return ATooltipObject::CanTooltipBeShown() && d->host && d->host->isVisible();
}

bool TooltipObject::CheckMouseHover() const
{
    return IsCursorOver(d_func()->host) || ATooltipObject::CheckMouseHover();
}

void TooltipObject::EventFilterOnEnter(QObject* watched)
{
    TooltipObjectPrivate* d = d_func();
    if (watched != d->host)
        return; // the dismiss countdown from leaving the host goes on
    d->dismissTimer->stop();
    d->mouseInHost = true;
    if (d->hoverEventsEnabled)
        OnHoverStatusChanged(true);
}

void TooltipObject::EventFilterOnLeave(QObject* watched)
{
    TooltipObjectPrivate* d = d_func();
    // A tooltip still waiting to come up must not appear once the mouse has left.
    if (d->enabled && d->useCustomSettings && d->showUpTimer)
        d->showUpTimer->stop();
    d->mouseOverAtLastLeave = CheckMouseHover();
    if (watched == d->host) {
        d->mouseInHost = false;
        if (d->hoverEventsEnabled)
            OnHoverStatusChanged(false);
    }
    // Leaving any watched object starts the countdown, while only entering or moving inside the
    // host stops it here.
    d->dismissTimer->start();
}

void TooltipObject::EventFilterOnMouseMove(QObject* watched, QEvent*)
{
    TooltipObjectPrivate* d = d_func();
    if (watched != d->host)
        return;
    if (d->mouseInHost) {
        // Every move restarts the countdown: the tooltip comes up only once
        // the mouse rests on the host.
        if (d->useCustomSettings && d->showUpTimer && !IsVisible())
            d->showUpTimer->start();
        d->dismissTimer->stop();
    } else if (d->useCustomSettings && d->showUpTimer) {
        d->showUpTimer->stop();
    }
}

void TooltipObject::EventFilterOnMouseButtonPress(QObject* watched, QEvent*)
{
    if (watched == d_func()->host)
        HideTooltip();
    else if (watched == ShownWindow())
        OnTooltipClicked();
}

void TooltipObject::EventFilterOnHide(QObject* watched)
{
    if (watched == d_func()->host)
        HideTooltip();
}

} // namespace Kvl::UiBase
