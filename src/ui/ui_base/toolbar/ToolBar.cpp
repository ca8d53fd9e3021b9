/*
 * Turns commands and command groups into tool buttons, keeps them in per-group lists and panels,
 * and takes them off again. The command paths and the CreateToolButton factory end in one of the
 * three AddAction overloads, which build a button and pass it to OnButtonCreated for wiring,
 * default placement, sizing, the command id tag and the layout. A nested group becomes a button
 * whose menu is a second toolbar, so toolbars form a chain linked through parent buttons;
 * GetBaseToolBar climbs it and GetButtonsRecursively descends it. The state lives in the private
 * object, which Initialize fills before a constructor returns.
 */
#include <common_res/String.h>
#include <common_res/Styles.h>
#include <ui_base/button/AccessibleName.h>
#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithMenu.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>
#include <ui_base/command/CommandBag.h>
#include <ui_base/command/CommandBase.h>
#include <ui_base/command/CommandGroup.h>
#include <ui_base/command/FlyoutCommand.h>
#include <ui_base/flyout/FlyoutBase.h>
#include <ui_base/toolbar/ToolBar.h>
#include <ui_base/toolbar/ToolBarPrivate.h>
#include <ui_base/toolkit/LayoutBaseWidget.h>
#include <ui_base/toolkit/QtUiToolkit.h>
#include <ui_base/tooltip/TooltipManager.h>
#include <ui_base/tooltip/TooltipObject.h>
#include <ui_base/window/UiUtils.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace Kvl::UiBase {

namespace {

// The key under which OnButtonCreated stores a button's command id and CommandIdOf reads it.
// QObject properties take a C string, so the Latin-1 copy is made once and kept for the life of
// the program, which keeps its constData() pointer valid.
const QByteArray& CommandIdPropertyName()
{
    static const QByteArray name = ToolButton::COMMANDID_PROPERTY.toLatin1();
    return name;
}

// Tooltip arrows set up in this code differ only in the side they sit on; the remaining arrow
// settings are the same for all callers.
ArrowedWindow::SArrowParam DefaultArrow(ArrowedWindow::EArrowPosition position)
{
    return ArrowedWindow::SArrowParam(position, 10, false, 0, 90, true, 0);
}

// Compares for equality, so a combination of area flags or Qt::NoToolBarArea is not an edge. A
// toolbar created with such a value starts without a main layout.
bool IsEdgeArea(Qt::ToolBarArea area)
{
    return area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea || area == Qt::TopToolBarArea
           || area == Qt::BottomToolBarArea;
}

// Gives an empty string for a button that was never tagged, because an unset property reads as an
// invalid QVariant.
QString CommandIdOf(const QWidget* button)
{
    return button->property(CommandIdPropertyName().constData()).toString();
}

} // namespace

// ---- construction ------------------------------------------------------------

ToolBar::ToolBar(QWidget* parent, Qt::ToolBarArea area)
    : QWidget(parent, Qt::FramelessWindowHint), d_ptr(new ToolBarPrivate)
{
    Initialize(area, 0, true);
}

// A gridCount of 0 or less gives an ordinary, non-grid toolbar, since Initialize switches the grid
// on only for a positive count.
ToolBar::ToolBar(int gridCount, bool fillByRows, QWidget* parent, Qt::ToolBarArea area)
    : QWidget(parent, Qt::FramelessWindowHint), d_ptr(new ToolBarPrivate)
{
    Initialize(area, gridCount, fillByRows);
}

// For subclasses that bring an extended private object. The toolbar takes ownership and deletes it
// in its destructor, so d must come from new and must not be shared between toolbars.
ToolBar::ToolBar(ToolBarPrivate& d, QWidget* parent, Qt::ToolBarArea area)
    : QWidget(parent, Qt::FramelessWindowHint), d_ptr(&d)
{
    Initialize(area, 0, true);
}

ToolBar::~ToolBar()
{
    // Nothing may reach the half-destroyed toolbar through its filters or timers.
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    if (d_ptr->autoPositionTimer)
        d_ptr->autoPositionTimer->stop();
    if (d_ptr->resizeTimer)
        d_ptr->resizeTimer->stop();
    if (d_ptr->contentWidget)
        d_ptr->contentWidget->removeEventFilter(this);
    delete d_ptr;
}

// Shared by the constructors and run once for each toolbar. It is called while the ToolBar
// constructor is still running, so a virtual call made from here reaches ToolBar's own version and
// not a subclass override.
void ToolBar::Initialize(Qt::ToolBarArea area, int gridCount, bool fillByRows)
{
    ToolBarPrivate& d = *d_ptr;
    setFocusPolicy(Qt::NoFocus);
    d.grid = gridCount > 0;
    d.gridCount = gridCount;
    d.fillByRows = fillByRows;

    // The content widget holds the main layout and with it the panels. It must exist before
    // MakeMainLayout runs, which installs the layout on it.
    QWidget* content = new QWidget(this);
    content->setFocusPolicy(Qt::NoFocus);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    content->installEventFilter(this);
    d.contentWidget = content;

    setMouseTracking(true);

    // The effect starts disabled and is owned by the widget from setGraphicsEffect on, so it is
    // not deleted by hand.
    d.shadow = new QGraphicsDropShadowEffect();
    d.shadow->setEnabled(false);
    d.shadow->setBlurRadius(7);
    d.shadow->setOffset(0, 0);
    d.shadow->setColor(QColor(Resource::Styles::Instance().ColorToolPaletteShadow()));
    setGraphicsEffect(d.shadow);

    // The area has to be stored first: MakeMainLayout asks IsHorizontalLayout, which reads it, to
    // choose between a row and a column.
    d.area = area;
    if (IsEdgeArea(area))
        MakeMainLayout();
    if (parentWidget())
        parentWidget()->installEventFilter(this);

    // Both timers are single-shot: a start() while one is running restarts the wait, so a burst of
    // requests ends in one timeout. They are children of the toolbar and need no explicit delete.
    d.autoPositionTimer = new QTimer(this);
    d.autoPositionTimer->setInterval(d.autoPositionInterval);
    d.autoPositionTimer->setSingleShot(true);
    connect(d.autoPositionTimer.data(), &QTimer::timeout, this, &ToolBar::OnAutoPosition);

    d.resizeTimer = new QTimer(this);
    d.resizeTimer->setInterval(100);
    d.resizeTimer->setSingleShot(true);
    connect(d.resizeTimer.data(), &QTimer::timeout, this, &ToolBar::OnResizeTimerTimeOut);
}

// Builds the main layout late, for a toolbar whose area was not an edge at construction. Repeated
// calls do nothing, and a layout that already exists is kept as it is, whatever the area has
// become.
void ToolBar::OnToolBarAreaSetLayout()
{
    if (!d_ptr->mainLayout && IsEdgeArea(d_ptr->area))
        MakeMainLayout();
}

// Reads the area, margins and group spacing from the private object, so these must be set
// beforehand. The top and bottom areas give a row, the others a column.
void ToolBar::MakeMainLayout()
{
    ToolBarPrivate& d = *d_ptr;
    QBoxLayout* layout = nullptr;
    if (IsHorizontalLayout())
        layout = new QHBoxLayout();
    else
        layout = new QVBoxLayout();
    // Makes the content widget's minimum size follow the minimum size of the layout, so the widget
    // cannot be squeezed below what its panels need.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->setContentsMargins(d.mainContentMargins);
    layout->setSpacing(d.buttonGroupSpacing);
    d.contentWidget->setLayout(layout);
    d.mainLayout = layout;
    d.contentWidget->adjustSize();
    // The stretch is an item of the layout like any other, so count() is already 1 before the
    // first panel arrives.
    layout->addStretch(0);
}

// ---- factories ---------------------------------------------------------------

ToolBar* ToolBar::CreateActionPanelToolBar(QWidget* parent, QWidget* baseWidget, bool grid, int gridCount)
{
    // qobject_cast also gives null for a null pointer, so a missing base and a base of another
    // type are both turned away before anything is allocated.
    ToolBar* base = qobject_cast<ToolBar*>(baseWidget);
    if (!base)
        return nullptr;
    ToolBar* toolbar =
        grid ? new ToolBar(gridCount, true, parent, Qt::TopToolBarArea) : new ToolBar(parent, Qt::TopToolBarArea);
    toolbar->EnableShadow(false);
    // The copy comes before the tooltip defaults because it replaces them with the base's; in the
    // other order the placement set for this toolbar would be lost.
    toolbar->CopyAllParametersFrom(base);
    toolbar->SetButtonDefaultTooltipParameters(DefaultArrow(ArrowedWindow::eArrowPositionTop), 7, eDirectionBelow,
                                               eWidgetsAlignCenter, QPoint(0, 0));
    toolbar->SetButtonSize(base->ButtonSize());
    return toolbar;
}

// A plain menu is given the left area and so becomes a single column, while a grid menu is given
// the top area. As a result IsHorizontalLayout is true for a grid menu made here and false for a
// plain one, which CreateToolButton uses when it picks offsets.
ToolBar* ToolBar::CreateMainToolBarButtonMenu(QWidget* parent, QWidget* baseWidget, const QSize& /*iconSize*/,
                                              const QSize& buttonSize, bool grid, int gridCount)
{
    ToolBar* base = qobject_cast<ToolBar*>(baseWidget);
    if (!base)
        return nullptr;
    // A grid menu is filled column by column so that it grows sideways.
    ToolBar* toolbar =
        grid ? new ToolBar(gridCount, false, parent, Qt::TopToolBarArea) : new ToolBar(parent, Qt::LeftToolBarArea);
    toolbar->EnableShadow(false);
    toolbar->CopyAllParametersFrom(base);
    toolbar->SetButtonDefaultTooltipParameters(DefaultArrow(ArrowedWindow::eArrowPositionLeft), grid ? 7 : 5,
                                               eDirectionRight, eWidgetsAlignCenter, QPoint(0, 0));
    // QSize(-1, -1) equals a default-constructed QSize, so a caller may pass QSize() to take over
    // the base's button size.
    toolbar->SetButtonSize(buttonSize == QSize(-1, -1) ? base->ButtonSize() : buttonSize);
    return toolbar;
}

// Adds the button through AddAction with the default placement and then replaces the menu
// placement by one that suits the orientation of the toolbar. The menu opens above a horizontal
// toolbar and to the right of a vertical one.
ToolButton* ToolBar::CreateToolButton(QWidget* parent, QAction* action, ToolBar& toolbar, ToolBar* menuToolBar,
                                      const QString& group, QIcon icon, int rank, bool closeOnClick, bool /*unused*/,
                                      const QString& text, QString objectName)
{
    if (!parent || !menuToolBar)
        return nullptr;
    ToolButtonWithButtonMenu* button =
        toolbar.AddAction(action, icon, menuToolBar, closeOnClick, group, rank, text, true, true);
    if (!button)
        return nullptr;
    const EDirection direction = toolbar.IsHorizontalLayout() ? eDirectionAbove : eDirectionRight;
    if (!menuToolBar->IsGridLayout()) {
        button->SetMenuParameters(direction, 5, eWidgetsAlignCenter, QPoint(0, 0));
    } else {
        // The extra offset applies only to a menu that is itself horizontal. A grid menu on a
        // horizontal toolbar opens above with distance 7 and offset (-2, 2); the same menu on a
        // vertical toolbar opens to the right with distance 7 and offset (0, -2).
        QPoint additional(0, 0);
        if (toolbar.IsHorizontalLayout() && menuToolBar->IsHorizontalLayout())
            additional = QPoint(-2, 2);
        else if (!toolbar.IsHorizontalLayout() && menuToolBar->IsHorizontalLayout())
            additional = QPoint(0, -2);
        button->SetMenuParameters(direction, 7, eWidgetsAlignStart, additional);
    }
    button->setObjectName(objectName);
    button->SetExtendMode(true);
    return button;
}

// ---- command groups ------------------------------------------------------------

ToolButton* ToolBar::AddCommandGroup(CommandGroup* group)
{
    if (!group)
        return nullptr;
    return AddCommandGroup(group, nullptr);
}

// Finds or creates the toolbar that receives the group's children, then adds each child to it,
// calling itself for nested groups. It can be run again for the same group: an existing
// sub-toolbar is reused, AddSingleCommand returns buttons that are already there, and the
// connections are unique.
ToolButton* ToolBar::AddCommandGroup(CommandGroup* group, CommandGroup* parentGroup)
{
    if (!group)
        return nullptr;

    if (group->isVirtualGroup()) {
        // A virtual group has no button of its own: its children land here.
        ToolButton* last = nullptr;
        // AddSingleCommand refuses nested groups, so only plain and flyout commands land here. The
        // result belongs to the last child: it is null for an empty group or when that child was
        // refused.
        const CommandBag bag = group->commandBag();
        for (const CommandBagEntry& entry : bag)
            last = AddSingleCommand(entry.second.get(), group);
        return last;
    }

    // A group without a toolbar can get one only through its parent group, which supplies the rank
    // for its button. A top-level group must therefore have its toolbar set by the caller.
    ToolBar* target = group->toolbar();
    if (!target && !parentGroup)
        return nullptr;

    if (!target) {
        const int rank = parentGroup->getCommandRank(group->commandId());
        target = CreateSubToolBar(group);
        if (!target)
            return nullptr;
        // If no button could be made, nothing would ever open the new sub-toolbar, so it is given
        // up and the group keeps no pointer to it.
        ToolButton* button = AddButton(target, group, rank);
        if (!button) {
            target->deleteLater();
            return nullptr;
        }
        // The group's button opens its menu; it must not trigger the group itself.
        button->removeAction(group);
        button->setCheckable(group->isCheckable());
        button->setChecked(group->isChecked());
        // Stored only once both the toolbar and the button exist, so a failed attempt leaves the
        // group unchanged and a later call can try again.
        group->setToolbar(target);
        group->setToolButton(button);
    }

    ToolButtonWithButtonMenu* groupButton = qobject_cast<ToolButtonWithButtonMenu*>(group->toolButton());
    if (groupButton)
        groupButton->SetExtendMode(false);

    const CommandBag bag = group->commandBag(); // shares every child while it is added
    for (const CommandBagEntry& entry : bag) {
        const std::shared_ptr<CommandBase> child = entry.second;
        // A child that is null or yields no button is skipped, and the remaining children are
        // still added.
        if (!child)
            continue;
        ToolButton* childButton = nullptr;
        if (CommandGroup* childGroup = qobject_cast<CommandGroup*>(child.get()))
            childButton = target->AddCommandGroup(childGroup, group);
        else
            childButton = target->AddSingleCommand(child.get(), group);
        if (!childButton)
            continue;
        if (groupButton) {
            if (auto* menuButton = qobject_cast<ToolButtonWithMenu*>(childButton)) {
                // Passes the menu changes of a nested button on, signal to signal, to the toolbar
                // that holds this group's button, so a listener there also hears of menus deeper
                // down.
                if (ToolBar* holder = groupButton->GetToolBar())
                    connect(menuButton, &ToolButtonWithMenu::ButtonMenuVisibilityChange, holder,
                            &ToolBar::ButtonMenuVisibilityChange, Qt::UniqueConnection);
            }
            // A checkable action emits toggled whenever its state changes, including a change made
            // by setChecked, whereas triggered comes only from an activation. Checkable children
            // therefore report through toggled and the others through triggered.
            if (child->isCheckable())
                connect(child.get(), &QAction::toggled, groupButton, &ToolButtonWithMenu::OnActionTriggered,
                        Qt::UniqueConnection);
            else
                connect(child.get(), &QAction::triggered, groupButton, &ToolButtonWithMenu::OnActionTriggered,
                        Qt::UniqueConnection);
        }
        // Extend mode was switched off above, before the children were known; a single child with
        // a widget menu is enough to switch it on for the group's button.
        if (qobject_cast<ToolButtonWithWidgetMenu*>(childButton) && group->toolButton())
            group->toolButton()->SetExtendMode(true);
    }

    // The size is brought up to date once, after the last child, and not by this method for each
    // child.
    target->AdjustToolBarSize(true);
    return group->toolButton();
}

// The new toolbar takes its look from the base toolbar of the chain, not from the immediate
// holder. Passing the toolbar to its own ApplyDefaultToolbarParams copies its values onto
// themselves, so what that call changes is the tooltip group and the tooltip placement, with
// distance 5 for grid and plain menus alike.
ToolBar* ToolBar::CreateSubToolBar(CommandGroup* group)
{
    if (!group)
        return nullptr;
    ToolBar* toolbar = CreateMainToolBarButtonMenu(parentWidget(), GetBaseOfParent(), QSize(), QSize(-1, -1),
                                                   group->isGrid(), group->gridSize());
    if (toolbar)
        toolbar->ApplyDefaultToolbarParams(toolbar, Resource::String::COMMAND_TOOLPANEL_GROUP_ID);
    return toolbar;
}

// CreateToolButton needs a parent, so a toolbar without a parent widget returns null here and
// cannot take nested groups.
ToolButton* ToolBar::AddButton(ToolBar* menuToolBar, CommandGroup* group, int rank)
{
    if (!group)
        return nullptr;
    return CreateToolButton(parentWidget(), group, *this, menuToolBar, group->baseGroupName(), group->icon(), rank,
                            true, true, group->toolTip(), group->objectName());
}

// Looks for the command id among this toolbar's own buttons only, so the same command may also
// have a button on another toolbar of the chain. Without a group the rank is 0.
ToolButton* ToolBar::AddSingleCommand(CommandBase* command, CommandGroup* group)
{
    if (!command || qobject_cast<CommandGroup*>(command))
        return nullptr;
    const QString id = command->commandId();
    for (ToolButton* button : GetButtons()) {
        if (CommandIdOf(button) == id)
            return button;
    }

    const QString panel = command->baseGroupName();
    const int rank = group ? group->getCommandRank(id) : 0;
    ToolButton* button = nullptr;
    // A flyout command whose flyout is null gets no button, because that overload of AddAction
    // refuses a null menu.
    if (FlyoutCommand* flyoutCommand = qobject_cast<FlyoutCommand*>(command))
        button = AddAction(command, flyoutCommand->simpleFlyout(), panel, rank, true, true);
    else
        button = AddAction(command, panel, rank, true, true);
    if (!button)
        return nullptr;

    command->setToolButton(button);
    button->setCheckable(command->isCheckable());
    if (command->isCheckable()) {
        // setChecked emits toggled only when the state changes, so for an unchecked command it
        // would do nothing on a new button. The direct call hands over the initial state in either
        // case.
        button->OnToggled(command->isChecked());
        button->setChecked(command->isChecked());
    }
    if (!command->objectName().isEmpty())
        button->setObjectName(command->objectName());
    return button;
}

// ---- adding buttons --------------------------------------------------------------

ToolButton* ToolBar::AddAction(QAction* action, QString group, int rank, bool useTooltipDefaults, bool useMenuDefaults)
{
    if (!action)
        return nullptr;
    QtUiToolkit::Instance().UpdateIconSize(action, d_ptr->iconSize);
    ToolButton* button = new ToolButton(action, this, this);
    OnButtonCreated(button, group, useTooltipDefaults, useMenuDefaults, rank);
    return button;
}

ToolButtonWithWidgetMenu* ToolBar::AddAction(QAction* action, QWidget* menu, QString group, int rank,
                                             bool useTooltipDefaults, bool useMenuDefaults)
{
    if (!action || !menu)
        return nullptr;
    QtUiToolkit::Instance().UpdateIconSize(action, d_ptr->iconSize);
    auto* button = new ToolButtonWithWidgetMenu(action, this, menu, this);
    FlyoutBase* flyout = qobject_cast<FlyoutBase*>(menu);
    if (flyout)
        connect(button, &ToolButtonWithWidgetMenu::CloseFlyout, flyout, &FlyoutBase::CloseMe);
    OnButtonCreated(button, group, useTooltipDefaults, useMenuDefaults, rank);
    if (flyout)
        flyout->SetToolButton(button);
    return button;
}

// Unlike the other two overloads this one accepts a null action; the menu toolbar is what it
// cannot do without.
ToolButtonWithButtonMenu* ToolBar::AddAction(QAction* action, QIcon icon, ToolBar* menuToolBar, bool closeOnClick,
                                             QString group, int rank, QString text, bool useTooltipDefaults,
                                             bool useMenuDefaults)
{
    if (!menuToolBar)
        return nullptr;
    const QIcon resized = QtUiToolkit::Instance().UpdateIconSize(icon, d_ptr->iconSize);
    auto* button = new ToolButtonWithButtonMenu(resized, this, menuToolBar, text, nullptr);
    // Overrides the flag that the menu toolbar may have copied from its base through
    // CopyAllParametersFrom.
    menuToolBar->SetCloseOnClick(closeOnClick);
    OnButtonCreated(button, group, useTooltipDefaults, useMenuDefaults, rank);
    // Must follow OnButtonCreated, which fills in the button size when it is still (0, 0); passed
    // on earlier, the menu toolbar would receive that empty size.
    menuToolBar->SetButtonSize(d_ptr->buttonSize);
    if (action)
        button->setDefaultAction(action);
    // A button without a tool tip of its own is named after its command.
    if (action && button->accessibleName().isEmpty())
        NameAfterAction(button, action);
    return button;
}

// Both kinds of menu button take direction, distance, alignment and offset, but only a widget menu
// also takes the shadow and arrow settings. A plain button ignores the menu defaults.
void ToolBar::ApplyButtonDefaults(ToolButton* button, bool useTooltipDefaults, bool useMenuDefaults)
{
    const ToolBarPrivate& d = *d_ptr;
    if (useTooltipDefaults) {
        const SPopupDefaults& t = d.tooltipDefaults;
        button->SetTooltipParameters(t.arrow, t.direction, t.baseOffset, t.alignment, t.additionalOffset);
    }
    if (!useMenuDefaults)
        return;
    const SPopupDefaults& m = d.menuDefaults;
    if (auto* buttonMenu = qobject_cast<ToolButtonWithButtonMenu*>(button))
        buttonMenu->SetMenuParameters(m.direction, m.baseOffset, m.alignment, m.additionalOffset);
    else if (auto* widgetMenu = qobject_cast<ToolButtonWithWidgetMenu*>(button))
        widgetMenu->SetMenuParameters(m.shadow, m.arrow, m.direction, m.baseOffset, m.alignment, m.additionalOffset);
}

// The common last step for every new button. Adding to the layout comes at the end, when style,
// icon size, fixed size and command id are already set.
void ToolBar::OnButtonCreated(ToolButton* button, const QString& group, bool useTooltipDefaults, bool useMenuDefaults,
                              int rank)
{
    ToolBarPrivate& d = *d_ptr;
    connect(button, &ToolButton::ToolButtonClicked, this, &ToolBar::OnToolButtonClicked);
    // A button deleted behind the toolbar's back must not stay listed.
    connect(button, &QObject::destroyed, this, [this](QObject* object) {
        ToolBarPrivate& state = *d_ptr;
        for (auto it = state.buttonsByGroup.begin(); it != state.buttonsByGroup.end(); ++it)
            it->removeAll(static_cast<ToolButton*>(object));
        state.buttonRanks.remove(static_cast<ToolButton*>(object));
    });
    button->setToolButtonStyle(d.toolButtonStyle);
    button->installEventFilter(this);

    ApplyButtonDefaults(button, useTooltipDefaults, useMenuDefaults);

    // A stored size of (0, 0) means not chosen yet. The first button with a default action then
    // decides it for the buttons after it, from its icon's actual size within 256 by 256. A button
    // without a default action uses its own icon size and leaves the stored one open.
    QSize iconSize = d.iconSize;
    if (iconSize == QSize(0, 0)) {
        if (button->defaultAction()) {
            iconSize = button->defaultAction()->icon().actualSize(QSize(256, 256));
            d.iconSize = iconSize;
        } else {
            iconSize = button->iconSize();
        }
    }
    button->setIconSize(iconSize);

    if (d.buttonSize == QSize(0, 0)) {
        const int diff = ButtonIconSizeDiff();
        d.buttonSize = iconSize + QSize(diff, diff);
    }
    button->setFixedSize(d.buttonSize);
    button->updateGeometry();

    // The id is stored only when the button has exactly one action and that action is a command.
    // AddSingleCommand, RemoveSingleCommand and RemoveButton recognise buttons by this property.
    const QList<QAction*> actions = button->actions();
    if (actions.size() == 1) {
        if (CommandBase* command = qobject_cast<CommandBase*>(actions.first()))
            button->setProperty(CommandIdPropertyName().constData(), command->commandId());
    }

    AddButtonToLayout(button, group, rank);
}

// ---- removing ----------------------------------------------------------------------

bool ToolBar::RemoveCommand(CommandBase* command)
{
    if (!command)
        return false;
    CommandGroup* group = qobject_cast<CommandGroup*>(command);
    if (!group)
        return RemoveSingleCommand(command);
    bool all = true;
    const CommandBag bag = group->commandBag();
    for (const CommandBagEntry& entry : bag) {
        if (!RemoveCommand(entry.second.get()))
            all = false;
    }
    return all;
}

// Searches the whole chain from its base toolbar downwards, because the button may sit on another
// toolbar than the one asked. The removal is then left to the toolbar holding the button, whose
// lists and panels have to change. Only the first match is removed.
bool ToolBar::RemoveSingleCommand(CommandBase* command)
{
    if (!command || qobject_cast<CommandGroup*>(command))
        return false;
    const QString id = command->commandId();
    for (ToolButton* button : GetBaseOfParent()->GetButtonsRecursively()) {
        if (CommandIdOf(button) != id)
            continue;
        ToolBar* holder = button->GetToolBar();
        return holder ? holder->RemoveButton(command) : false;
    }
    return false;
}

bool ToolBar::RemoveButton(QAction* action)
{
    if (!action)
        return false;
    ToolBarPrivate& d = *d_ptr;
    CommandBase* command = qobject_cast<CommandBase*>(action);
    // The loops run over copies of the group names and button lists, since the body removes
    // entries from the very containers they came from.
    const QStringList groups = d.buttonsByGroup.keys();
    for (const QString& group : groups) {
        const QList<ToolButton*> list = d.buttonsByGroup.value(group);
        for (ToolButton* button : list) {
            // The command id is a second way to match, for a button that stands for the command
            // without having it among its actions.
            const bool matches =
                button->actions().contains(action) || (command && CommandIdOf(button) == command->commandId());
            if (!matches)
                continue;

            if (button->GetTooltipObject()) {
                if (TooltipManager* manager = TooltipManager::ExistingInstance())
                    manager->RemoveTooltip(button->GetTooltipObject());
            }
            if (auto* menuButton = qobject_cast<ToolButtonWithMenu*>(button))
                menuButton->HideMenu();
            // The command keeps no pointer to a button that is going away.
            if (command && command->toolButton() == button)
                command->setToolButton(nullptr);

            // Taken from the copied list: a size of 1 means this button is the only one of its
            // group, so the group's panel and its list go too.
            const bool lastOfGroup = list.size() == 1;
            QWidget* panel = d.panelsByGroup.value(group);
            if (panel && panel->layout())
                panel->layout()->removeWidget(button);
            // Deferred deletion: the removal may run from this button's own click.
            button->hide();
            if (lastOfGroup && panel) {
                // The panel leaves both maps and the main layout at once, though the widget itself
                // lives until the event loop deletes it. The button gets no deleteLater of its own
                // here and goes with the panel as its child.
                d.panelsByGroup.remove(group);
                d.panelPaths.remove(panel);
                if (d.mainLayout)
                    d.mainLayout->removeWidget(panel);
                panel->hide();
                panel->deleteLater();
            } else {
                button->deleteLater();
            }
            // The lists are updated now and do not wait for the button's deletion, so GetButtons
            // and the resizing below no longer count it.
            if (lastOfGroup)
                d.buttonsByGroup.remove(group);
            else
                d.buttonsByGroup[group].removeAll(button);
            d.buttonRanks.remove(button);

            AdjustToolBarSize(false);
            emit LayoutChanged();
            return true;
        }
    }
    return false;
}

// ---- button lists and queries --------------------------------------------------------

QList<ToolButton*> ToolBar::GetButtons() const
{
    QList<ToolButton*> result;
    for (const QList<ToolButton*>& list : d_ptr->buttonsByGroup)
        result += list;
    return result;
}

// Returns the buttons in menu order: with buttons A, G and B, where G opens a sub-toolbar holding
// X and Y, the result is A, G, X, Y, B. A sub-toolbar reachable from two buttons contributes its
// buttons once.
QList<ToolButton*> ToolBar::GetButtonsRecursively() const
{
    QList<ToolButton*> result;
    QSet<const ToolBar*> visited;
    // Held in a std::function because a lambda cannot call itself by its own auto-typed name.
    std::function<void(const ToolBar*)> collect = [&](const ToolBar* toolbar) {
        if (visited.contains(toolbar))
            return; // a cycle of menus must not loop forever
        visited.insert(toolbar);
        for (ToolButton* button : toolbar->GetButtons()) {
            result.append(button);
            if (auto* buttonMenu = qobject_cast<ToolButtonWithButtonMenu*>(button)) {
                if (ToolBar* sub = buttonMenu->GetMenu())
                    collect(sub);
            }
        }
    };
    collect(this);
    return result;
}

QList<ToolButtonWithMenu*> ToolBar::ButtonsWithMenu(bool recursive) const
{
    QList<ToolButtonWithMenu*> result;
    for (ToolButton* button : recursive ? GetButtonsRecursively() : GetButtons()) {
        if (auto* menuButton = qobject_cast<ToolButtonWithMenu*>(button))
            result.append(menuButton);
    }
    return result;
}

// An unknown group gives an empty list, and asking does not add the name to the map.
QList<ToolButton*> ToolBar::GetGroupButtons(const QString& group) const
{
    return d_ptr->buttonsByGroup.value(group);
}

QWidget* ToolBar::GetPanel(const QString& group) const
{
    return d_ptr->panelsByGroup.value(group);
}

QStringList ToolBar::GetGroupNames() const
{
    return d_ptr->buttonsByGroup.keys();
}

QWidget* ToolBar::GetContentWidget() const
{
    return d_ptr->contentWidget;
}

// A button that is not listed reads as rank 0, the same value a command added without a group
// receives.
int ToolBar::ButtonRank(ToolButton* button) const
{
    return d_ptr->buttonRanks.value(button, 0);
}

Qt::ToolBarArea ToolBar::ToolBarArea() const
{
    return d_ptr->area;
}

// False means a vertical edge or no edge at all, so test the area itself where that difference
// matters.
bool ToolBar::IsHorizontalLayout() const
{
    return d_ptr->area == Qt::TopToolBarArea || d_ptr->area == Qt::BottomToolBarArea;
}

bool ToolBar::IsGridLayout() const
{
    return d_ptr->grid;
}

int ToolBar::GridCount() const
{
    return d_ptr->gridCount;
}

bool ToolBar::IsFillByRows() const
{
    return d_ptr->fillByRows;
}

QSize ToolBar::IconSize() const
{
    return d_ptr->iconSize;
}

QSize ToolBar::ButtonSize() const
{
    return d_ptr->buttonSize;
}

QString ToolBar::GetTooltipGroupName() const
{
    return d_ptr->tooltipGroup;
}

void ToolBar::SetTooltipGroup(const QString& group)
{
    d_ptr->tooltipGroup = group;
}

// Climbs from a toolbar to the one holding its parent button until there is none. If sub-toolbar
// M2 hangs from a button of M1, and M1 from a button of T, the result is T. The visited set ends
// the climb should the parent buttons form a ring, so the result is never null.
ToolBar* ToolBar::GetBaseToolBar()
{
    ToolBar* toolbar = this;
    QSet<ToolBar*> visited{this};
    for (;;) {
        ToolButton* parentButton = toolbar->d_ptr->parentButton;
        ToolBar* next = parentButton ? parentButton->GetToolBar() : nullptr;
        if (!next || next == toolbar || visited.contains(next))
            return toolbar;
        visited.insert(next);
        toolbar = next;
    }
}

ToolBar* ToolBar::GetBaseOfParent()
{
    ToolButton* parentButton = d_ptr->parentButton;
    ToolBar* holder = parentButton ? parentButton->GetToolBar() : nullptr;
    if (holder && holder != this)
        return holder->GetBaseToolBar();
    return this;
}

// Returns the first button with exactly this text, in the order of the button list, or null. With
// recursive set, a button in a sub-toolbar can come before a later button of this toolbar.
ToolButton* ToolBar::FindOneButton(const QString& text, bool recursive)
{
    for (ToolButton* button : recursive ? GetButtonsRecursively() : GetButtons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Reaches this toolbar's own buttons only; a handler for an action in a sub-toolbar has to be
// added there.
void ToolBar::AddCallbackHandler(ToolButton::IToolButtonCallbackHandler* handler, QAction* action)
{
    for (ToolButton* button : GetButtons()) {
        if (button->IsActionAssociated(action))
            button->SetCallbackHandler(action, handler);
    }
}

void ToolBar::EnableActions()
{
    for (ToolButton* button : GetButtons())
        button->EnableActions();
}

// The style sheet goes to the buttons present now and is not remembered, so buttons added later do
// not get it.
void ToolBar::SetButtonStyleSheet(QString styleSheet, bool recursive)
{
    for (ToolButton* button : recursive ? GetButtonsRecursively() : GetButtons())
        button->setStyleSheet(styleSheet);
}

// Stored as well as applied, so that OnButtonCreated gives later buttons the same style.
void ToolBar::SetToolButtonStyle(Qt::ToolButtonStyle style)
{
    d_ptr->toolButtonStyle = style;
    for (ToolButton* button : GetButtons())
        button->setToolButtonStyle(style);
}

Qt::ToolButtonStyle ToolBar::GetToolButtonStyle() const
{
    return d_ptr->toolButtonStyle;
}

// Buttons that already exist keep their placement, because the defaults are read once, when
// OnButtonCreated runs.
void ToolBar::SetButtonDefaultTooltipParameters(ArrowedWindow::SArrowParam arrow, int baseOffset, EDirection direction,
                                                EWidgetsAlign alignment, QPoint additionalOffset)
{
    SPopupDefaults& t = d_ptr->tooltipDefaults;
    t.arrow = arrow;
    t.baseOffset = baseOffset;
    t.direction = direction;
    t.alignment = alignment;
    t.additionalOffset = additionalOffset;
}

void ToolBar::SetButtonDefaultMenuParameters(bool shadow, ArrowedWindow::SArrowParam arrow, int baseOffset,
                                             EDirection direction, EWidgetsAlign alignment, QPoint additionalOffset)
{
    SPopupDefaults& m = d_ptr->menuDefaults;
    m.shadow = shadow;
    m.arrow = arrow;
    m.baseOffset = baseOffset;
    m.direction = direction;
    m.alignment = alignment;
    m.additionalOffset = additionalOffset;
}

ToolBar::SPopupDefaults ToolBar::GetButtonDefaultTooltipParameters() const
{
    return d_ptr->tooltipDefaults;
}

ToolBar::SPopupDefaults ToolBar::GetButtonDefaultMenuParameters() const
{
    return d_ptr->menuDefaults;
}

void ToolBar::CopyButtonDefaultTooltipParameters(ToolBar* other)
{
    if (other)
        d_ptr->tooltipDefaults = other->d_ptr->tooltipDefaults;
}

void ToolBar::CopyButtonDefaultMenuParameters(ToolBar* other)
{
    if (other)
        d_ptr->menuDefaults = other->d_ptr->menuDefaults;
}

// Copies look and behaviour but not identity: the docking area, the grid settings, the tooltip
// group and the parent button stay as they are. It is also called with the toolbar itself as the
// source, so every step has to work when d and o are the same object.
void ToolBar::CopyAllParametersFrom(ToolBar* other)
{
    if (!other)
        return;
    ToolBarPrivate& d = *d_ptr;
    const ToolBarPrivate& o = *other->d_ptr;
    d.mainContentMargins = o.mainContentMargins;
    d.groupContentMargins = o.groupContentMargins;
    d.backgroundColour = o.backgroundColour;
    d.groupBackgroundColour = o.groupBackgroundColour;
    d.centred = o.centred;
    // Read before SetButtonSize and written back after it, so the other toolbar's icon size is
    // what remains, whatever that call does to it. Without the local copy this would not hold when
    // both toolbars are the same.
    const QSize otherIconSize = o.iconSize;
    SetButtonSize(o.buttonSize);
    d.iconSize = otherIconSize;
    d.buttonSpacing = o.buttonSpacing;
    d.buttonGroupSpacing = o.buttonGroupSpacing;
    d.toolButtonStyle = o.toolButtonStyle;
    d.autoPosition = o.autoPosition;
    d.mainCorners = o.mainCorners;
    d.groupCorners = o.groupCorners;
    d.cornerRadius = o.cornerRadius;
    CopyButtonDefaultTooltipParameters(other);
    CopyButtonDefaultMenuParameters(other);
    d.autoPositionInterval = o.autoPositionInterval;
    // The running timer holds its own interval, so changing the field alone would not reach it.
    if (d.autoPositionTimer)
        d.autoPositionTimer->setInterval(d.autoPositionInterval);
    d.closeOnClick = o.closeOnClick;
    d.borderColour = o.borderColour;
    d.borderWidth = o.borderWidth;
}

// The tooltip placement is set last because the copy replaces the tooltip defaults with those of
// the other toolbar.
void ToolBar::ApplyDefaultToolbarParams(ToolBar* other, const QString& tooltipGroup)
{
    SetTooltipGroup(tooltipGroup);
    CopyAllParametersFrom(other);
    SetButtonDefaultTooltipParameters(DefaultArrow(ArrowedWindow::eArrowPositionLeft), 5, eDirectionRight,
                                      eWidgetsAlignCenter, QPoint(0, 0));
}

void ToolBar::SetCloseOnClick(bool close)
{
    d_ptr->closeOnClick = close;
}

bool ToolBar::IsCloseOnClick() const
{
    return d_ptr->closeOnClick;
}

// This is the link that GetBaseToolBar and GetBaseOfParent follow upwards. While it is null the
// toolbar counts as its own base.
void ToolBar::SetParentButton(ToolButton* button)
{
    d_ptr->parentButton = button;
}

ToolButton* ToolBar::GetParentButton() const
{
    return d_ptr->parentButton;
}

} // namespace Kvl::UiBase
