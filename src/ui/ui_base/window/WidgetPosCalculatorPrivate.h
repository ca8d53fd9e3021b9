#pragma once

#include <ui_base/window/WidgetPosCalculator.h>

#include <QPointer>

namespace Kvl::UiBase {

// State of a WidgetPosCalculator; derived calculators extend it.
class KVL_UI_BASE_EXPORT WidgetPosCalculatorPrivate {
public:
    WidgetPosCalculatorPrivate();
    virtual ~WidgetPosCalculatorPrivate();

    WidgetPosCalculatorPrivate(const WidgetPosCalculatorPrivate&) = delete;
    WidgetPosCalculatorPrivate& operator=(const WidgetPosCalculatorPrivate&) = delete;

    virtual void SetDefaults();

    // Not owned; guarded so that a popup or reference deleted while set reads as unset.
    QPointer<QWidget> widget;
    QPointer<QWidget> refWidget;
    QPoint refPoint; // global
    bool useRefWidget = true;
    QList<EDirection> directions;
    int baseOffset = 10;
    EWidgetsAlign alignment = eWidgetsAlignCenter;
    QPoint additionalOffset;
    EDirection currentDirection = eDirectionAbove;
    QList<WidgetPosCalculator::ArrowPair> arrowPairs;
};

} // namespace Kvl::UiBase
