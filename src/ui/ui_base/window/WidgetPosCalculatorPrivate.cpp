#include <ui_base/window/WidgetPosCalculatorPrivate.h>

namespace Kvl::UiBase {

WidgetPosCalculatorPrivate::WidgetPosCalculatorPrivate()
{
    SetDefaults();
}

WidgetPosCalculatorPrivate::~WidgetPosCalculatorPrivate() = default;

void WidgetPosCalculatorPrivate::SetDefaults()
{
    widget = nullptr;
    refWidget = nullptr;
    refPoint = QPoint(0, 0);
    useRefWidget = true;
    // Not completed until the caller sets directions: a fresh calculator
    // only tries above.
    directions = {eDirectionAbove};
    baseOffset = 10;
    alignment = eWidgetsAlignCenter;
    additionalOffset = QPoint(0, 0);
    currentDirection = eDirectionAbove;
    arrowPairs.clear();
}

} // namespace Kvl::UiBase
