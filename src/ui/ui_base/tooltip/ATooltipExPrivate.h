/*
 * Holds the state behind an ATooltipEx: visibility mode, both widths and the page stack. The panel
 * deletes it through this type, so derived states rely on the virtual destructor.
 */
#pragma once

#include <ui_base/tooltip/ATooltipEx.h>

#include <QPointer>
#include <QStackedWidget>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT ATooltipExPrivate {
public:
    ATooltipExPrivate() = default;
    virtual ~ATooltipExPrivate() = default;

    ATooltipExPrivate(const ATooltipExPrivate&) = delete;
    ATooltipExPrivate& operator=(const ATooltipExPrivate&) = delete;

    ATooltipEx::EWidgetExVisibility visibility = ATooltipEx::eWidgetExHidden;
    bool fixedMaxWidth = true;
    int normalWidth = 0;
    int maxWidth = 0;
    QStackedWidget* advancedWidgets = nullptr;
};

} // namespace Kvl::UiBase
