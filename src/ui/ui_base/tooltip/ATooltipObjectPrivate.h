#pragma once

#include <ui_base/tooltip/ATooltipObject.h>
#include <ui_base/window/ArrowedWindow.h>

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Kvl::UiBase {

// State of a tooltip controller; the concrete controllers extend it.
class KVL_UI_BASE_EXPORT ATooltipObjectPrivate {
public:
    ATooltipObjectPrivate() = default;
    virtual ~ATooltipObjectPrivate() = default;

    ATooltipObjectPrivate(const ATooltipObjectPrivate&) = delete;
    ATooltipObjectPrivate& operator=(const ATooltipObjectPrivate&) = delete;

    bool enabled = true;
    // Guarded: a layer dies with its view, taking window and control along.
    QPointer<QWidget> tooltipLayer;
    QPointer<QWidget> attachedControl;
    QPointer<QWidget> shownWindow;
    QPointer<QWidget> requestedControl;
    // Children of the controller; the show-up timer exists only under custom settings.
    QTimer* showUpTimer = nullptr;
    int showUpTime = 500;
    QTimer* dismissTimer = nullptr;
    int dismissTime = 1000;
    QTimer* checkTimer = nullptr;
    int checkTime = 20000;
    bool mouseOverAtLastLeave = false;
    bool clickToDismiss = true;
    bool useCustomSettings = true;
    bool checkTimerEnabled = true;
    bool hoverEventsEnabled = false;
    ATooltipObject::IHoverCallbackHandler* hoveredHandler = nullptr;
    ATooltipObject::IHoverCallbackHandler* normalHandler = nullptr;
    bool visible = false;
    WidgetPosCalculator* posCalculator = nullptr;
    QPointer<ArrowedWindow> arrowedWindow;
    QString groupName;
    bool useArrowedWindow = true;
    bool tooltipTypeSet = false;
    ATooltipObject::ETooltipType tooltipType = ATooltipObject::eTooltipTypeRightClose;
};

} // namespace Kvl::UiBase
