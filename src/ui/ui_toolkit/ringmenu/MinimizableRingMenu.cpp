/*
 * Turns showing and hiding a ring menu into a growing and shrinking of its items. ShowMe emits
 * Expand and HideMe emits Collapse, which AddMenuItem has wired to the items; once an item reports
 * that it is down, the menu widget itself is hidden. The layout step gives the items the small end
 * of that animation, so it has to run before the first collapse.
 */
#include "MinimizableRingMenu.h"

#include "RingMenuPrivate.h"

#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuPopUp.h>

#include <QEasingCurve>

namespace Kvl::UiToolkit {

// A plain ring menu's values, except that the items shrink away entirely and
// the menu is its own base menu.
class MinimizableRingMenuPrivate : public RingMenuPrivate {
public:
    MinimizableRingMenuPrivate()
    {
        // Set directly: the ratio validation would raise it to 0.01.
        minimumSizeRatio = 0.0;
        baseMenu = true;
    }
};

MinimizableRingMenu::MinimizableRingMenu(UiBase::BaseViewController* controller, QWidget* parent)
    : MinimizableRingMenu(*new MinimizableRingMenuPrivate, controller, parent)
{}

MinimizableRingMenu::MinimizableRingMenu(MinimizableRingMenuPrivate& d, UiBase::BaseViewController* controller,
                                         QWidget* parent)
    : RingMenu(d, controller, parent)
{}

MinimizableRingMenu::~MinimizableRingMenu() = default;

void MinimizableRingMenu::AddMenuItem(RingMenuItem* item, bool addWidgets)
{
    RingMenu::AddMenuItem(item, addWidgets);
    if (!item)
        return;
    connect(this, &MinimizableRingMenu::Expand, item, &RingMenuItem::OnExpand);
    connect(this, &MinimizableRingMenu::Collapse, item, &RingMenuItem::OnCollapse);
    connect(item, &RingMenuItem::FullyExpanded, this, &MinimizableRingMenu::OnMenuItemFullyExpanded);
    connect(item, &RingMenuItem::FullyCollapsed, this, &MinimizableRingMenu::OnMenuItemFullyCollapsed);
}

void MinimizableRingMenu::CalculateMenuLayout()
{
    RingMenu::CalculateMenuLayout();
    if (!IsBaseMenu())
        return;
    for (RingMenuItem* item : Items()) {
        if (item->IsSubMenuItem())
            continue;
        // With the minimum angles equal to the full ones an item changes its size but does not
        // turn: one that starts at 30 with a span of 60 covers 30 to 90 all the way down.
        item->SetMinSizeRatio(MinimumSizeRatio());
        item->SetMinAngle(item->StartAngle());
        item->SetMinSpanAngle(item->SpanAngle());
        item->SetSizeMinToMaxAnimationCurve(QEasingCurve(QEasingCurve::Linear));
    }
}

void MinimizableRingMenu::ShowMe(bool collapsed)
{
    RingMenu::ShowMe(collapsed);
}

void MinimizableRingMenu::ShowMe()
{
    show();
    if (!IsExpanded())
        emit Expand();
    RingMenu::ShowMe();
}

void MinimizableRingMenu::HideMe()
{
    // Sub-menu items are hidden outright; only the top-level ones go through the shrinking started
    // below.
    for (RingMenuItem* item : AllItems()) {
        if (item->IsSubMenuItem() && !AlwaysShowSubMenus()) {
            item->NormalMe();
            item->SetHidden(true);
            item->update();
        }
    }
    if (IsExpanded())
        emit Collapse();
    else
        HideSubMenus();
    for (RingMenuPopUp* popup : {MenuPopUp(), TooltipPopUp()}) {
        if (!popup)
            continue;
        popup->close();
        emit popup->PopupHidden();
    }
}

void MinimizableRingMenu::OnMenuItemFullyCollapsed()
{
    // The first report to arrive hides the menu; later ones find it invisible and stop here.
    if (!isVisible())
        return;
    HideSubMenus();
    hide();
}

void MinimizableRingMenu::OnMenuItemFullyExpanded()
{
    // Listens to the first item alone, so the refresh runs once for an expansion and not once per
    // item.
    if (!IsBaseMenu() || Items().isEmpty() || sender() != Items().first())
        return;
    for (RingMenuItem* item : AllItems()) {
        if (!item->Hidden())
            item->DelayRefresh(false);
    }
}

} // namespace Kvl::UiToolkit
