/*
 * A plain widget that shows a tooltip control in a popup and closes it after a delay once the
 * pointer is gone. It filters its own events as well as those of the control, so eventFilter()
 * sees the pointer enter and leave both. Showing starts a check timer, and a leave, a move outside
 * the shape or a failed check starts the collapse timer, whose timeout hides the tooltip. The
 * state is kept in TWidgetPrivate and worked on by TooltipSupport.
 */
#include "ui_toolkit/tooltip/TWidget.h"

#include "ui_toolkit/popup/PopUpWidget.h"
#include "ui_toolkit/tooltip/TWidgetPrivate.h"

#include <QCursor>
#include <QEvent>
#include <QHideEvent>
#include <QMouseEvent>

namespace Kvl::UiToolkit {

namespace {

// Where a replaced control goes, out of every screen's sight.
const QPoint kFarAway(-1000000, -1000000);

} // namespace

const char* const TWidget::OBJECT_NAME = "widgetwithtooltip";

TWidgetPrivate::~TWidgetPrivate() = default;

TWidget::TWidget(QWidget* parent) : TWidget(*new TWidgetPrivate, parent) {}

// Takes ownership of d, which must come from new; derived classes pass their own state this way.
TWidget::TWidget(TWidgetPrivate& d, QWidget* parent) : QWidget(parent), d_ptr(&d)
{
    TooltipSupport::Attach(d, this);
    connect(d.tooltipTimer, &QTimer::timeout, this, &TWidget::OnTooltipTimerTimeOut);
    connect(d.collapseTimer, &QTimer::timeout, this, &TWidget::OnTooltipCollapseTimerTimeOut);
    connect(d.checkTimer, &QTimer::timeout, this, &TWidget::OnTooltipCheckTimerTimeOut);
    setObjectName(QString::fromLatin1(OBJECT_NAME));
    // Watching itself lets eventFilter() handle the widget's own ToolTip and Leave events before
    // its handlers do.
    installEventFilter(this);
}

TWidget::~TWidget()
{
    // The timeouts must not arrive once destruction has begun.
    TooltipSupport::StopTimers(*d_ptr);
}

void TWidget::EnableTooltip(bool enable)
{
    TooltipSupport::Enable(*d_func(), this, enable);
}

bool TWidget::IsTooltipEnabled() const
{
    return d_func()->tooltipEnabled;
}

void TWidget::SetTooltipControl(QWidget* control)
{
    // Null is ignored, so a control can be replaced but not taken away.
    if (!control) {
        return;
    }
    TWidgetPrivate* d = d_func();
    // Setting the same control again skips this and only puts it back at the origin.
    if (d->tooltipControl && d->tooltipControl != control) {
        d->tooltipControl->move(kFarAway);
        // Without this, events of the old control would still reach eventFilter() and could start
        // the collapse timer.
        d->tooltipControl->removeEventFilter(this);
    }
    d->tooltipControl = control;
    control->move(0, 0);
    control->installEventFilter(this);
}

QWidget* TWidget::TooltipControl() const
{
    return d_func()->tooltipControl;
}

UiBase::EArrowPosition TWidget::PreferredTooltipArrowPosition() const
{
    return d_func()->preferredArrowPosition;
}

void TWidget::SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position)
{
    d_func()->preferredArrowPosition = position;
}

void TWidget::SetTooltipOffset(QPoint offset)
{
    d_func()->tooltipOffset = offset;
}

QPainterPath TWidget::ShapePath() const
{
    return d_func()->shapePath;
}

void TWidget::SetShapePath(const QPainterPath& path)
{
    d_func()->shapePath = path;
}

void TWidget::SetForceTooltipWithinAppFrame(bool force)
{
    TooltipSupport::SetForceWithinAppFrame(*d_func(), force);
}

PopUpWidget* TWidget::TooltipHolder() const
{
    return d_func()->tooltipHolder;
}

void TWidget::ForceHideTooltip()
{
    if (TooltipSupport::IsShown(*d_func())) {
        HideTooltip();
    }
}

QTimer* TWidget::TooltipTimer() const
{
    return d_func()->tooltipTimer;
}

QTimer* TWidget::CollapseTimer() const
{
    return d_func()->collapseTimer;
}

QTimer* TWidget::CheckTimer() const
{
    return d_func()->checkTimer;
}

void TWidget::OnTooltipClicked()
{
    // A press on the control closes the tooltip at once; override this to keep it open.
    HideTooltip();
}

bool TWidget::CheckMouseHover() const
{
    return TooltipSupport::CheckMouseHover(*d_func(), this);
}

void TWidget::ShowTooltip(QObject* /*sender*/, QPoint /*cursor*/, const QPainterPath& /*path*/)
{
    // The check timer starts only when Show() reports success, as there is otherwise nothing to
    // watch.
    if (TooltipSupport::Show(*d_func(), this)) {
        d_func()->checkTimer->start();
    }
}

void TWidget::HideTooltip()
{
    TooltipSupport::Hide(*d_func());
}

bool TWidget::eventFilter(QObject* watched, QEvent* event)
{
    TWidgetPrivate* d = d_func();
    // Needed because the filter also sees the widget's own events: only the control may stop the
    // collapse on Enter or count as clicked.
    const bool onControl = d->tooltipControl && watched == d->tooltipControl;
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's text tooltip never shows here.
        if (d->tooltipEnabled && d->mouseInside) {
            ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d, this));
        }
        return true;
    case QEvent::Enter:
        if (onControl) {
            d->collapseTimer->stop();
        }
        break;
    case QEvent::Leave:
        // Going from the widget to its tooltip sends a Leave too, so the pointer's real position
        // decides.
        if (!CheckMouseHover()) {
            d->collapseTimer->start();
        }
        break;
    case QEvent::MouseButtonPress:
        if (onControl) {
            OnTooltipClicked();
        }
        break;
    default: break;
    }
    return false;
}

void TWidget::mouseMoveEvent(QMouseEvent* event)
{
    // A false result counts as having left: with a shape smaller than the widget, the pointer can
    // be outside the shape while the widget still gets its moves.
    if (!TooltipSupport::TrackPointer(*d_func(), this, event->pos())) {
        d_func()->collapseTimer->start();
    }
    QWidget::mouseMoveEvent(event);
}

void TWidget::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
}

void TWidget::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The collapse timer is not started here, because eventFilter() has already dealt with the
    // same Leave event.
    TooltipSupport::OnPointerLeft(*d_func());
}

void TWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A hidden widget has no pointer over it: nothing may fire later.
    TooltipSupport::StopHoverTimers(*d_func());
    // Closed directly, without the collapse delay.
    HideTooltip();
}

void TWidget::OnTooltipTimerTimeOut()
{
    ShowTooltip(this, QCursor::pos(), TooltipSupport::HoverPath(*d_func(), this));
}

void TWidget::OnTooltipCollapseTimerTimeOut()
{
    // The tooltip may have been closed by a click or by hiding while the timer ran.
    if (TooltipSupport::IsShown(*d_func())) {
        HideTooltip();
    }
}

void TWidget::OnTooltipCheckTimerTimeOut()
{
    TWidgetPrivate* d = d_func();
    TooltipSupport::StopCheckingOnceClosed(*d);
    // Covers a pointer that went away without a Leave event reaching the filter.
    if (!CheckMouseHover()) {
        d->collapseTimer->start();
    }
}

} // namespace Kvl::UiToolkit
