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
        Hide(state);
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
    if (state.tooltipHolder) {
        state.tooltipHolder->Hide();
    }
}

void StopTimers(TooltipState& state)
{
    for (QTimer* timer : {state.tooltipTimer, state.collapseTimer, state.checkTimer}) {
        if (timer) {
            timer->stop();
        }
    }
}

} // namespace TooltipSupport

} // namespace Kvl::UiToolkit
