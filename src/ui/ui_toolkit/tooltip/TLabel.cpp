/*
 * A label that opens its tooltip on hover, on click or on entry, and closes it after a delay once
 * the pointer has left. The state sits in TLabelPrivate, and TooltipSupport does the shared work
 * of showing, hiding and tracking on it. Timers drive the delays: their timeouts show the tooltip,
 * hide it, or check whether the pointer is still there. Before a collapse is started,
 * MayCollapseOnLeave() decides whether the tooltip has to stay.
 */
#include "ui_toolkit/tooltip/TLabel.h"

#include "ui_toolkit/popup/PopUpWidget.h"
#include "ui_toolkit/tooltip/TLabelPrivate.h"

#include <QCursor>
#include <QEvent>
#include <QHideEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

namespace Kvl::UiToolkit {

TLabelPrivate::~TLabelPrivate() = default;

TLabel::TLabel(QWidget* parent) : TLabel(*new TLabelPrivate, parent) {}

// Takes ownership of d, so it must come from new and must not be shared; a derived class can pass
// its own extended state here.
TLabel::TLabel(TLabelPrivate& d, QWidget* parent) : QLabel(parent), d_ptr(&d)
{
    TooltipSupport::Attach(d, this);
    connect(d.tooltipTimer, &QTimer::timeout, this, &TLabel::OnTooltipTimerTimeOut);
    connect(d.collapseTimer, &QTimer::timeout, this, &TLabel::OnTooltipCollapseTimerTimeOut);
    connect(d.checkTimer, &QTimer::timeout, this, &TLabel::OnTooltipCheckTimerTimeOut);
}

TLabel::~TLabel()
{
    // Stopped while the state still exists, so no timeout reaches a label that is being destroyed.
    TooltipSupport::StopTimers(*d_ptr);
}

void TLabel::EnableTooltip(bool enable)
{
    TooltipSupport::Enable(*d_func(), this, enable);
}

bool TLabel::IsTooltipEnabled() const
{
    return d_func()->tooltipEnabled;
}

void TLabel::SetTooltipControl(QWidget* control)
{
    // Setting the same control again changes nothing; null clears the control.
    if (control == d_func()->tooltipControl) {
        return;
    }
    d_func()->tooltipControl = control;
    if (control) {
        control->installEventFilter(this);
    }
}

QWidget* TLabel::TooltipControl() const
{
    return d_func()->tooltipControl;
}

UiBase::EArrowPosition TLabel::PreferredTooltipArrowPosition() const
{
    return d_func()->preferredArrowPosition;
}

void TLabel::SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position)
{
    d_func()->preferredArrowPosition = position;
}

void TLabel::SetTooltipOffset(QPoint offset)
{
    d_func()->tooltipOffset = offset;
}

QPainterPath TLabel::ShapePath() const
{
    return d_func()->shapePath;
}

void TLabel::SetShapePath(const QPainterPath& path)
{
    d_func()->shapePath = path;
}

void TLabel::SetForceTooltipWithinAppFrame(bool force)
{
    TooltipSupport::SetForceWithinAppFrame(*d_func(), force);
}

PopUpWidget* TLabel::PopupWidget() const
{
    return d_func()->tooltipHolder;
}

void TLabel::ForceHideTooltip()
{
    // HideTooltip() is virtual, so an override is called only when there is a tooltip to hide.
    if (TooltipSupport::IsShown(*d_func())) {
        HideTooltip();
    }
}

void TLabel::SetPixmap(const QPixmap& pixmap)
{
    // Remembered so that the end of a hover can bring it back. A picture set with QLabel's
    // setPixmap() is not remembered.
    d_func()->normalPixmap = pixmap;
    setPixmap(pixmap);
}

void TLabel::SetHoveredPixmap(const QPixmap& pixmap)
{
    // Only stored; it appears with the next pointer move over the label, if changing on hover is
    // switched on.
    d_func()->hoveredPixmap = pixmap;
}

void TLabel::SetOnHoverChangeIcon(bool change)
{
    d_func()->changeIconOnHover = change;
}

void TLabel::SetClickTooltipToDismiss(bool dismiss)
{
    d_func()->clickToDismiss = dismiss;
}

void TLabel::SetOnHoverInstantlyShowTooltip(bool instant)
{
    d_func()->instantShow = instant;
}

void TLabel::SetDismissTooltipOnMouseLeave(bool dismiss)
{
    // The setting goes straight to the popup and is not kept here, so a call before the popup
    // exists has no effect.
    if (d_func()->tooltipHolder) {
        d_func()->tooltipHolder->SetLeaveToDismiss(dismiss);
    }
}

void TLabel::SetOverrideTooltipCollapseTimer(bool override)
{
    if (d_func()->tooltipHolder) {
        // The meaning is turned round: overriding the timer means the popup does not use it.
        d_func()->tooltipHolder->SetUseCollapseTimer(!override);
    }
}

// Searches the whole object tree below ancestor, depth first. An object counts as its own child,
// so a tooltip control is found as well as a button nested several levels inside it; null on
// either side gives false.
bool TLabel::IsChild(QObject* ancestor, QObject* object)
{
    if (!ancestor || !object) {
        return false;
    }
    if (ancestor == object) {
        return true;
    }
    const QObjectList children = ancestor->children();
    for (QObject* child : children) {
        if (IsChild(child, object)) {
            return true;
        }
    }
    return false;
}

bool TLabel::IsChildOfTooltipControl(QObject* object) const
{
    return d_func()->tooltipControl && IsChild(d_func()->tooltipControl, object);
}

bool TLabel::ChildEditBoxHasFocus(QObject* object)
{
    if (!object) {
        return false;
    }
    // The object itself is tested before its children, so a control that is itself an edit box
    // counts too. The focus must be on the edit box, not merely inside the control.
    if (qobject_cast<QLineEdit*>(object) || qobject_cast<QTextEdit*>(object)) {
        if (static_cast<QWidget*>(object)->hasFocus()) {
            return true;
        }
    }
    const QObjectList children = object->children();
    for (QObject* child : children) {
        if (ChildEditBoxHasFocus(child)) {
            return true;
        }
    }
    return false;
}

QTimer* TLabel::TooltipTimer() const
{
    return d_func()->tooltipTimer;
}

QTimer* TLabel::CollapseTimer() const
{
    return d_func()->collapseTimer;
}

void TLabel::OnTooltipClicked()
{
    if (d_func()->clickToDismiss) {
        HideTooltip();
    }
}

bool TLabel::CheckMouseHover() const
{
    return TooltipSupport::CheckMouseHover(*d_func(), this);
}

bool TLabel::EditBoxHasFocus() const
{
    return d_func()->tooltipControl && ChildEditBoxHasFocus(d_func()->tooltipControl);
}

// Leaving may close the tooltip only if the popup allows it, the pointer is over neither part that
// CheckMouseHover() covers, and no edit box has the focus. So a user typing in the tooltip can
// move the pointer away without losing it. With no popup yet, only the last two conditions count.
bool TLabel::MayCollapseOnLeave() const
{
    const PopUpWidget* holder = d_func()->tooltipHolder;
    if (holder && !holder->LeaveToDismiss()) {
        return false;
    }
    return !CheckMouseHover() && !EditBoxHasFocus();
}

void TLabel::ShowTooltip(QObject* /*sender*/, QPoint /*cursor*/, const QPainterPath& /*path*/)
{
    // The arguments are ignored: the state and the label are all that Show() gets.
    TooltipSupport::Show(*d_func(), this);
}

void TLabel::HideTooltip()
{
    TooltipSupport::Hide(*d_func());
}

bool TLabel::eventFilter(QObject* watched, QEvent* event)
{
    TLabelPrivate* d = d_func();
    switch (event->type()) {
    case QEvent::ToolTip:
        if (d->tooltipEnabled && d->mouseInside) {
            ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d, this));
        }
        // Swallowed whether or not a tooltip was shown, so Qt does not go on to show its own text
        // for the watched object.
        return true;
    // The pointer has reached a watched object in time, so the collapse begun on leaving is called
    // off.
    case QEvent::Enter: d->collapseTimer->stop(); break;
    case QEvent::Leave:
        if (MayCollapseOnLeave()) {
            d->collapseTimer->start();
        }
        break;
    case QEvent::MouseButtonPress:
        // Presses on widgets nested in the control do not count, so its buttons and fields can be
        // used without closing the tooltip.
        if (watched == d->tooltipControl) {
            OnTooltipClicked();
        }
        break;
    default: break;
    }
    return false;
}

void TLabel::mousePressEvent(QMouseEvent* /*event*/)
{
    d_func()->pressed = true;
}

void TLabel::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    if (!d_func()->pressed) {
        return;
    }
    d_func()->pressed = false;
    // Shown before the signal, so a slot that hides the tooltip has the last word.
    ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d_func(), this));
    emit Clicked();
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    ShowPixmapFor(TooltipSupport::TrackPointer(*d_func(), this, event->pos()));
    // Qt reports no button for a move event, so this clears the flag, and a release after a move
    // is not a click.
    d_func()->pressed = event->button() == Qt::LeftButton;
}

void TLabel::enterEvent(QEvent* event)
{
    // Here the wait of the tooltip timer is skipped, and so is the base handler.
    if (d_func()->instantShow) {
        ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d_func(), this));
        return;
    }
    QLabel::enterEvent(event);
}

void TLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    ShowPixmapFor(false);
    TooltipSupport::OnPointerLeft(*d_func());
    if (MayCollapseOnLeave()) {
        // A delay instead of hiding at once gives the pointer time to cross from the label to the
        // tooltip, where Enter stops the timer.
        d_func()->collapseTimer->start();
    }
}

void TLabel::hideEvent(QHideEvent* event)
{
    QLabel::hideEvent(event);
    // A hidden label has no pointer over it: nothing may fire later.
    TooltipSupport::StopHoverTimers(*d_func());
    // Hides at once without asking MayCollapseOnLeave(): not even a focused edit box keeps the
    // tooltip of a hidden label.
    HideTooltip();
}

void TLabel::OnTooltipTimerTimeOut()
{
    ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d_func(), this));
}

void TLabel::OnTooltipCollapseTimerTimeOut()
{
    // The pointer is not checked again, so whatever is to keep the tooltip must stop the timer
    // before it runs out.
    HideTooltip();
}

void TLabel::OnTooltipCheckTimerTimeOut()
{
    TLabelPrivate* d = d_func();
    TooltipSupport::StopCheckingOnceClosed(*d);
    // The same test as on leaving, made here without waiting for a Leave event.
    if (MayCollapseOnLeave()) {
        d->collapseTimer->start();
    }
}

void TLabel::ShowPixmapFor(bool hovered)
{
    const TLabelPrivate* d = d_func();
    if (!d->changeIconOnHover || d->hoveredPixmap.isNull()) {
        return;
    }
    // Calls QLabel's setPixmap(), not SetPixmap(), which would overwrite normalPixmap with the
    // hovered picture.
    setPixmap(hovered ? d->hoveredPixmap : d->normalPixmap);
}

} // namespace Kvl::UiToolkit
