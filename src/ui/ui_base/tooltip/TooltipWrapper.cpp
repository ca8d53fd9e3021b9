/*
 * Shows a tooltip at a point chosen by the caller and hides it through the dismiss timer. Show
 * with eShowUpAutoHide runs that timer with the auto-hide time, DelayHide with the dismiss time,
 * and the hiding of a watched object takes the tooltip down at once.
 */
#include <ui_base/tooltip/TooltipWrapper.h>
#include <ui_base/tooltip/TooltipWrapperPrivate.h>
#include <ui_base/window/WidgetPosCalculator.h>

namespace Kvl::UiBase {

TooltipWrapper::TooltipWrapper(const QString& groupName, QObject* parent)
    : ATooltipObject(*new TooltipWrapperPrivate, groupName, parent)
{}

TooltipWrapper::~TooltipWrapper() = default;

TooltipWrapperPrivate* TooltipWrapper::d_func() const
{
    return static_cast<TooltipWrapperPrivate*>(d_ptr);
}

void TooltipWrapper::Show(const QPoint& globalPoint, bool setReferencePoint, ETooltipShowUpType type)
{
    TooltipWrapperPrivate* d = d_func();
    if (setReferencePoint)
        GetPosCalculator().SetRefPoint(globalPoint);
    if (ShownWindow())
        ShowTooltip();
    if (type == eShowUpAutoHide) {
        d->dismissTimer->setInterval(d->autoHideTime);
        d->dismissTimer->start();
    }
}

void TooltipWrapper::DelayHide()
{
    TooltipWrapperPrivate* d = d_func();
    // Show may have left the timer at the auto-hide time, so the interval is set again here.
    d->dismissTimer->setInterval(d->dismissTime);
    d->dismissTimer->start();
}

void TooltipWrapper::UpdateText(const QString& text)
{
    // The text is not stored here; it reaches only the receivers connected at this moment.
    emit UpdateTooltipText(text);
}

int TooltipWrapper::AutoHideTime() const
{
    return d_func()->autoHideTime;
}

void TooltipWrapper::EventFilterOnHide(QObject*)
{
    HideTooltip();
}

} // namespace Kvl::UiBase
