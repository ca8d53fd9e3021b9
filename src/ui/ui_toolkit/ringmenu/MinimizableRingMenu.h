#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenu.h>

namespace Kvl::UiToolkit {

class MinimizableRingMenuPrivate;

// A ring menu that does not vanish at once when hidden: its top-level items
// shrink in place to the minimum size ratio (0 by default) and the menu hides
// when they are down; showing it again grows them back.
class KVL_UI_TOOLKIT_EXPORT MinimizableRingMenu : public RingMenu {
    Q_OBJECT

public:
    explicit MinimizableRingMenu(UiBase::BaseViewController* controller, QWidget* parent = nullptr);
    ~MinimizableRingMenu() override;

    void AddMenuItem(RingMenuItem* item, bool addWidgets = true) override;
    void CalculateMenuLayout() override;
    void ShowMe(bool collapsed) override;
    void ShowMe() override;
    void HideMe() override;

signals:
    void Expand();
    void Collapse();

protected slots:
    void OnMenuItemFullyExpanded();
    void OnMenuItemFullyCollapsed();

protected:
    MinimizableRingMenu(MinimizableRingMenuPrivate& d, UiBase::BaseViewController* controller, QWidget* parent);
};

} // namespace Kvl::UiToolkit
