#pragma once

#include <ui_base/button/ToolButtonPrivate.h>
#include <ui_base/button/ToolButtonWithMenu.h>

#include <QPointer>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT ToolButtonWithMenuPrivate : public ToolButtonPrivate {
public:
    ToolButtonWithMenuPrivate() = default;
    ~ToolButtonWithMenuPrivate() override;

    void Reset() override;

    // The popup: a sub-toolbar, an arrowed window holding a flyout, or a bare
    // widget. Guarded, as a sub-toolbar lives with its own Qt parent.
    QPointer<QWidget> menu;
    WidgetPosCalculator* posCalculator = nullptr; // Qt child of the button
    bool noHideMenuOnClick = false;
    QIcon baseIcon;
    bool reportMenuHide = true;
    bool saveMenuState = true;
    QPointer<ToolButtonWithMenu> savedMenuOwner;
};

} // namespace Kvl::UiBase
