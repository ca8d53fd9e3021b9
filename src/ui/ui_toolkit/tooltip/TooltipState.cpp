#include "ui_toolkit/tooltip/TooltipState.h"

#include <QCursor>

namespace Kvl::UiToolkit {

TooltipState::~TooltipState() = default;

namespace TooltipSupport {

namespace {

QTimer* MakeTimer(QObject* owner, bool singleShot)
{
    auto* timer = new QTimer(owner);
    timer->setInterval(kTooltipIntervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

void HidePopup(TooltipState& state)
{
    if (state.tooltipHolder) {
        state.tooltipHolder->Hide();
    }
}

bool CursorOver(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).contains(QCursor::pos());
}

} // namespace

void CreateTimers(TooltipState& state, QObject* owner)
{
    state.tooltipTimer = MakeTimer(owner, true);
    state.collapseTimer = MakeTimer(owner, true);
    state.checkTimer = MakeTimer(owner, false);
}

void Attach(TooltipState& state, QWidget* widget)
{
    state.tooltipHolder = new PopUpWidget(widget);
    widget->setAttribute(Qt::WA_MouseTracking);
    CreateTimers(state, widget);
}

void Enable(TooltipState& state, QWidget* widget, bool enable)
{
    state.tooltipEnabled = enable;
    if (enable && !state.tooltipHolder) {
        state.tooltipHolder = new PopUpWidget(widget);
    }
}

void SetForceWithinAppFrame(TooltipState& state, bool force)
{
    if (state.tooltipHolder) {
        state.tooltipHolder->SetForceWithinAppFrame(force);
    }
}

bool IsShown(const TooltipState& state)
{
    return state.tooltipHolder && state.tooltipHolder->isVisible();
}

bool CheckMouseHover(const TooltipState& state, const QWidget* widget)
{
    if (!state.tooltipControl) {
        return false;
    }
    return CursorOver(widget) || CursorOver(state.tooltipControl);
}

QPainterPath HoverPath(const TooltipState& state, const QWidget* widget)
{
    if (!state.shapePath.isEmpty()) {
        return state.shapePath;
    }
    QPainterPath path;
    path.addRect(QRectF(widget->rect()));
    return path;
}

bool Show(TooltipState& state, QWidget* widget)
{
    if (!state.tooltipEnabled || !widget->isVisible() || !state.tooltipControl || !state.tooltipHolder) {
        HidePopup(state);
        return false;
    }
    if (state.shapePath.isEmpty()) {
        state.shapePath = HoverPath(state, widget);
    }
    const QPainterPath global = state.shapePath.translated(QPointF(widget->mapToGlobal(QPoint(0, 0))));
    const QPoint anchor = global.boundingRect().center().toPoint();
    state.tooltipHolder->Show(widget, anchor, global, global, state.tooltipControl, state.preferredArrowPosition,
                              state.tooltipOffset);
    return true;
}

void Hide(TooltipState& state)
{
    if (state.checkTimer) {
        state.checkTimer->stop();
    }
    HidePopup(state);
}

void StopTimers(TooltipState& state)
{
    for (QTimer* timer : {state.tooltipTimer, state.collapseTimer, state.checkTimer}) {
        if (timer) {
            timer->stop();
        }
    }
}

bool TrackPointer(TooltipState& state, const QWidget* widget, QPoint pos)
{
    state.mouseInside = HoverPath(state, widget).contains(QPointF(pos));
    if (state.mouseInside) {
        state.tooltipTimer->start();
        state.collapseTimer->stop();
    } else {
        state.tooltipTimer->stop();
    }
    return state.mouseInside;
}

void OnPointerLeft(TooltipState& state)
{
    state.mouseInside = false;
    if (state.tooltipEnabled) {
        state.tooltipTimer->stop();
    }
}

void StopHoverTimers(TooltipState& state)
{
    state.tooltipTimer->stop();
    state.collapseTimer->stop();
}

void StopCheckingOnceClosed(TooltipState& state)
{
    if (!IsShown(state)) {
        state.checkTimer->stop();
    }
}

} // namespace TooltipSupport

} // namespace Kvl::UiToolkit
