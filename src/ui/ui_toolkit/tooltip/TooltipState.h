#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/popup/PopUpWidget.h>

#include <QPainterPath>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Kvl::UiToolkit {

// What the tooltip widgets share: their popup, control, shape and timers.
class KVL_UI_TOOLKIT_EXPORT TooltipState {
public:
    TooltipState() = default;
    virtual ~TooltipState();

    TooltipState(const TooltipState&) = delete;
    TooltipState& operator=(const TooltipState&) = delete;

    bool tooltipEnabled = true;
    QPointer<PopUpWidget> tooltipHolder;
    // A caller's widget: guarded, so a deleted control is never touched.
    QPointer<QWidget> tooltipControl;
    UiBase::EArrowPosition preferredArrowPosition = UiBase::EArrowPosition_AboveRight;
    QPoint tooltipOffset;
    QPainterPath shapePath;
    bool mouseInside = false;
    QTimer* tooltipTimer = nullptr;
    QTimer* collapseTimer = nullptr;
    QTimer* checkTimer = nullptr;
};

// The hover delay, collapse grace time and check period of the tooltip widgets.
const int kTooltipIntervalMs = 500;

namespace TooltipSupport {

// Makes the three timers as children of owner; the check timer repeats.
void CreateTimers(TooltipState& state, QObject* owner);
// Gives the widget its popup and timers and tracks the pointer over it.
void Attach(TooltipState& state, QWidget* widget);
// Enabling again brings back a popup that was deleted meanwhile.
void Enable(TooltipState& state, QWidget* widget, bool enable);
void SetForceWithinAppFrame(TooltipState& state, bool force);
bool IsShown(const TooltipState& state);
// True with a control when the cursor is over the widget or the control.
bool CheckMouseHover(const TooltipState& state, const QWidget* widget);
// The shape that counts as over the widget: its own, else its rectangle.
QPainterPath HoverPath(const TooltipState& state, const QWidget* widget);
// Shows the control anchored at the centre of the widget's shape (an empty
// shape becomes the widget's rectangle, and is kept); false when the tooltip
// is off, the widget hidden or no control is set.
bool Show(TooltipState& state, QWidget* widget);
// Hides the popup and stops watching it.
void Hide(TooltipState& state);
void StopTimers(TooltipState& state);
// Records whether pos lies in the widget's shape: inside restarts the hover
// delay and cancels a collapse, outside stops the delay. Returns inside.
bool TrackPointer(TooltipState& state, const QWidget* widget, QPoint pos);
void OnPointerLeft(TooltipState& state);
// Stops the hover delay and the collapse.
void StopHoverTimers(TooltipState& state);
// The check timer only watches a popup that is shown.
void StopCheckingOnceClosed(TooltipState& state);

} // namespace TooltipSupport

} // namespace Kvl::UiToolkit
