/*
 * Sets up a tool bar for the left edge and turns command groups into buttons that open
 * sub-toolbars. Construction runs Initialize, which names the panel, applies look, placement and
 * flyout defaults through InitializeToolBar and then adjusts the size. For a nested group,
 * CreateSubToolBar supplies the grid and AddButton ties group and grid together through
 * CreateToolButton, which leaves the making of the button to the panel's AddAction. The busy and
 * idle slots share SetEnabled, which acts on the buttons the panel holds at that moment.
 */
#include <common_res/Styles.h>
#include <ui_base/button/ToolButton.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/toolbar/ActionPanel.h>
#include <ui_base/toolbar/ActionPanelPrivate.h>

#include <QAction>

namespace Kvl::UiBase {

namespace {

// Sub-toolbars of the panel are grids of this many cells per row.
constexpr int kGridCellsPerRow = 4;
constexpr int kButtonExtent = 50;
constexpr int kPanelMargin = 2;
constexpr int kCornerRadius = 4;
constexpr int kGroupSpacing = 10;
// Shared by the default flyout parameters and the grid case in CreateToolButton, so both kinds
// keep the same offset from their button.
constexpr int kMenuBaseOffset = 7;
constexpr int kTooltipBaseOffset = 5;

} // namespace

const QString ActionPanel::OBJECT_NAME = QStringLiteral("action panel");

ActionPanel::ActionPanel(QWidget* parent) : ActionPanel(*new ActionPanelPrivate, parent) {}

ActionPanel::ActionPanel(ActionPanelPrivate& d, QWidget* parent) : ToolBar(d, parent, Qt::LeftToolBarArea)
{
    // A virtual call from a constructor reaches this class's version, even when a subclass
    // overrides Initialize or InitializeToolBar. A subclass has to run its own setup from its own
    // constructor.
    Initialize();
}

ActionPanel::~ActionPanel() = default;

void ActionPanel::Initialize()
{
    setObjectName(OBJECT_NAME);
    InitializeToolBar();
    // Comes last, once margins, button size and spacing have been set.
    AdjustToolBarSize(false);
}

void ActionPanel::InitializeToolBar()
{
    const Resource::Styles& styles = Resource::Styles::Instance();

    EnableShadow(false);
    setObjectName(OBJECT_NAME);

    // The second pass places the panel again once it is centred on its edge.
    SetEnableAutoPosition(true);
    // Set before the first OnAutoPosition call, so that both placement passes already find the
    // offset.
    SetOffset(QPoint(5, 0));
    OnAutoPosition();
    SetCentered(true);
    OnAutoPosition();

    SetGroupBackColor(styles.ColorActionPanelGroupBack());
    SetGroupContentMargins(QMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin));
    SetRoundCorner(EToolBarRoundCorner_None, EToolBarRoundCorner_None, kCornerRadius);
    UpdatePathMaps();
    update();
    SetBackColor(Qt::transparent);
    update();

    SetButtonSize(QSize(kButtonExtent, kButtonExtent));
    SetButtonSpacing(1);
    SetButtonGroupSpacing(kGroupSpacing);

    // Tooltips and flyouts of the panel's buttons open to its right; flyouts
    // sit in an arrowed window without a shadow.
    SetButtonDefaultTooltipParameters(
        ArrowedWindow::SArrowParam(ArrowedWindow::eArrowPositionLeft, 10, false, 0, 90, true, 0), kTooltipBaseOffset,
        eDirectionRight, eWidgetsAlignCenter, QPoint(0, 0));
    SetButtonDefaultMenuParameters(
        false, ArrowedWindow::SArrowParam(ArrowedWindow::eArrowPositionTopLeft, 15, true, 180, 90, false, 20),
        kMenuBaseOffset, eDirectionRight, eWidgetsAlignCenter, QPoint(0, 0));

    // InitializeToolBar is virtual and may run again from a subclass; the unique connection keeps
    // the slot from being called twice for one change.
    connect(this, &ToolBar::ButtonMenuVisibilityChange, this, &ActionPanel::OnButtonMenuVisibilityChange,
            Qt::UniqueConnection);

    SetBorder(1, styles.ColorActionPanelBorder(), true);
    update();
}

ToolButton* ActionPanel::CreateToolButton(QWidget* parent, QAction* action, ActionPanel& panel, ToolBar* menuToolBar,
                                          const QString& group, QIcon icon, int rank, const QString& text,
                                          QString objectName)
{
    // The parent is only tested here and never passed on: the button comes from the panel's
    // AddAction.
    if (!parent || !menuToolBar)
        return nullptr;
    ToolButtonWithButtonMenu* button = panel.AddAction(action, icon, menuToolBar, true, group, rank, text, true, true);
    if (!button)
        return nullptr;
    // A grid flyout lines up with the start of its button, adjusted by (0, -2), instead of the
    // centred alignment that InitializeToolBar sets as the default.
    if (menuToolBar->IsGridLayout())
        button->SetMenuParameters(eDirectionRight, kMenuBaseOffset, eWidgetsAlignStart, QPoint(0, -2));
    // Must come before setChecked, which Qt ignores on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(false);
    button->setObjectName(objectName);
    button->SetExtendMode(true);
    return button;
}

ToolButton* ActionPanel::CreateToolButton(QWidget* parent, QAction* action, ActionPanel& panel, ToolBar* menuToolBar,
                                          const QString& group, const QString& normalIconPath, int rank,
                                          const QString& activeIconPath, const QString& text, QString objectName)
{
    // Only the icon is made here; the null checks are those of the other overload.
    return CreateToolButton(parent, action, panel, menuToolBar, group,
                            ToolButton::CreateToolButtonIcon(normalIconPath, activeIconPath), rank, text, objectName);
}

void ActionPanel::PrepareActionPanel()
{
    // Reaches only the buttons present now, so call it after the panel has been filled. Plain
    // buttons fail the cast and are left alone.
    for (ToolButton* button : GetButtons()) {
        if (ToolButtonWithMenu* menuButton = qobject_cast<ToolButtonWithMenu*>(button))
            menuButton->SetNoHideMenuOnClick(false);
    }
}

void ActionPanel::SetEnabled(bool enabled)
{
    // The panel widget itself stays enabled, unlike with QWidget::setEnabled, whose name differs
    // only in its first letter.
    for (ToolButton* button : GetButtons())
        button->setEnabled(enabled);
}

ToolBar* ActionPanel::CreateSubToolBar(CommandGroup* group)
{
    if (!group)
        return nullptr;
    // The panel keeps the grid's own defaults: tooltips below its buttons.
    return ToolBar::CreateActionPanelToolBar(parentWidget(), GetBaseOfParent(), true, kGridCellsPerRow);
}

ToolButton* ActionPanel::AddButton(ToolBar* menuToolBar, CommandGroup* group, int rank)
{
    if (!group)
        return nullptr;
    // The group is itself the button's action and also supplies its name, icon and tool tip. A
    // null menuToolBar is turned down by CreateToolButton, so the result can be null for a valid
    // group.
    return CreateToolButton(parentWidget(), group, *this, menuToolBar, group->baseGroupName(), group->icon(), rank,
                            group->toolTip(), group->objectName());
}

void ActionPanel::OnDismissWidgetMenu(ToolButtonWithButtonMenu* /*groupButton*/, ToolButtonWithWidgetMenu* flyoutButton)
{
    // The flyout button relays this to its flyout and so to the command's
    // Escape handling, which closes the flyout the command's own way.
    if (flyoutButton)
        emit flyoutButton->ESCKeyReleased();
}

void ActionPanel::OnFlyoutBusy()
{
    SetEnabled(false);
}

void ActionPanel::OnFlyoutIdle()
{
    // No count of busy calls is kept: after two OnFlyoutBusy calls a single idle call enables
    // every own button, including one that was disabled before.
    SetEnabled(true);
}

void ActionPanel::OnButtonMenuVisibilityChange(ToolButton* /*button*/, bool /*visible*/)
{
    // A hook for panels that react to menus opening and closing.
}

} // namespace Kvl::UiBase
