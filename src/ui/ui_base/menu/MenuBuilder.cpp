/*
 * Builds a row of tool buttons with drop-down menus and keeps the tables that lead from an item
 * name to its button, toggle record, button group and mirror menu. Each item passes through
 * AddOrInsertMenuBarItem, which makes, styles and places the button and registers it with the menu
 * manager without a menu; the drop-down calls later link a menu to it. The manager knows which
 * menu belongs to which button, so several look-ups go from name to button to manager. A drop-down
 * and its mirror share the same QAction objects, so a change to an entry shows in both. The calls
 * that take ready QActions may run on a started bar: they suspend the links, change the menu and
 * restore the links.
 */
#include "MenuBuilder.h"

#include "MenuBuilderPrivate.h"

#include <Kvl/Platform/Windowing.h>
#include <common_res/Styles.h>
#include <ui_base/button/AccessibleName.h>
#include <ui_base/toolbar/QVMenuManager.h>
#include <ui_base/toolbar/QVMenuManagerPrivate.h>
#include <ui_base/toolkit/QtUiToolkit.h>

#include <QButtonGroup>
#include <QCursor>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <cstdint>
#include <memory>

namespace Kvl::UiBase {

const QString MenuBuilder::MenuSeparator = QString();

namespace {

constexpr int kIconPadding = 4;
constexpr int kTextItemMinimumWidth = 50;
// The size asked of an item's icon to learn the size it was made at.
const QSize kIconProbeSize(200, 200);

// The bar's buttons belong to the bar as Qt children; the shared pointers
// handed out only share access.
QSharedPointer<QToolButton> shareButton(QToolButton* button)
{
    // The empty deleter matters: the default one would delete a button that its parent deletes as
    // well. A shared pointer therefore does not keep the button alive and must not be used after
    // the bar is gone.
    return QSharedPointer<QToolButton>(button, [](QToolButton*) {});
}

// setProperty wants a C string; the temporary byte array behind it lives until the end of the
// statement, which is long enough for the call.
void setStringProperty(QObject* object, const QString& name, const QString& value)
{
    object->setProperty(name.toLatin1().constData(), value);
}

// An item without a slot is legal and stays silent, while a slot without a receiver is logged. The
// callers ignore the result, so a failed connection does not undo the item.
bool connectClicked(QToolButton* button, QObject* receiver, const char* slot)
{
    if (!slot)
        return false;
    if (!receiver) {
        qWarning() << "menu bar item" << button->text() << ": no receiver for its slot; the item stays unconnected.";
        return false;
    }
    // A string-based connection is resolved at run time: a slot the receiver does not have
    // compiles, but gives a Qt warning and false here.
    return QObject::connect(button, SIGNAL(clicked()), receiver, slot);
}

} // namespace

MenuBuilder::MenuBuilder(const QString& name, QMainWindow* mainWindow, QWidget* parent,
                         Qt::ToolButtonStyle toolButtonStyle, bool hoverMode, QString itemStyleSheet)
    : QWidget(parent, Qt::FramelessWindowHint), d(std::make_unique<MenuBuilderPrivate>())
{
    d->name = name;
    d->mainWindow = mainWindow;
    d->parent = parent;
    d->toolButtonStyle = toolButtonStyle;
    // The sheet chosen here dresses both the buttons and, through SetDropDownMenuStyle, their
    // menus.
    d->itemStyleSheet = itemStyleSheet.isEmpty() ? Kvl::Resource::Styles::Instance().MenuMain() : itemStyleSheet;
    // The steps of Initialize, without the virtual call from a constructor.
    setFocusPolicy(Qt::NoFocus);
    InitializeMenuManager(hoverMode);
    CreateMenuBar();
}

// Defaulted here and not in the header, because the unique_ptr can delete the private object only
// where its type is complete.
MenuBuilder::~MenuBuilder() = default;

// May run again after the constructor: the existing manager and layout are kept and only the
// widget settings are applied anew. For the same reason a different hoverMode has no effect once a
// manager exists.
void MenuBuilder::Initialize(bool hoverMode)
{
    setFocusPolicy(Qt::NoFocus);
    InitializeMenuManager(hoverMode);
    CreateMenuBar();
}

void MenuBuilder::InitializeMenuManager(bool hoverMode)
{
    // A bar keeps its first manager: its buttons and menus are linked there.
    if (d->menuManager)
        return;
    d->menuManager = new QVMenuManager(d->mainWindow, 0, hoverMode, this);
}

void MenuBuilder::CreateMenuBar()
{
    setObjectName(d->name);
    QSizePolicy policy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setContextMenuPolicy(Qt::NoContextMenu);
    setContentsMargins(0, 0, 0, 0);
    QPalette palette = this->palette();
    // An alpha of 1 out of 255 is all but invisible, yet not fully transparent.
    palette.setColor(QPalette::Window, QColor(255, 255, 255, 1));
    setPalette(palette);
    setAutoFillBackground(true);
    // A widget takes only one layout. Making another would leave d->layout pointing to one that
    // does not arrange the bar, and the items already placed would stay in the first.
    if (d->layout)
        return;
    d->layout = new QHBoxLayout(this);
    d->layout->setSpacing(0);
    d->layout->setObjectName(QStringLiteral("layout"));
    d->layout->setContentsMargins(0, 0, 0, 0);
}

// Also the default receiver of item and entry slots, so an override redirects those connections.
// The menu manager is given the stored window directly.
QMainWindow* MenuBuilder::GetMainWindow() const
{
    return d->mainWindow;
}

QVMenuManager* MenuBuilder::MenuManager() const
{
    return d->menuManager;
}

void MenuBuilder::Start()
{
    if (d->menuManager)
        d->menuManager->Start();
}

// ---------------------------------------------------------------- items

QSharedPointer<QToolButton> MenuBuilder::AddOrInsertMenuBarItem(bool append, int layoutIndex, const QString& name,
                                                                const QIcon& icon, const QString& alternateStyle,
                                                                const QString& group, const QString& toolTip)
{
    // The name is the item's key. A taken one ends here, before anything has changed, and the null
    // result becomes the false of the public calls.
    if (d->items.contains(name))
        return {};
    QSharedPointer<QToolButton> button = shareButton(new QToolButton(this));
    button->setFocusPolicy(Qt::NoFocus);
    // Set for icon items too, although they do not show it: SetButtonEnabled finds a button by its
    // text.
    button->setText(name);
    d->items.insert(name, button);
    button->setObjectName(name);
    button->setToolTip(toolTip);

    // Any style but icon-only ends as a text button, and an icon passed to such a bar is not used.
    if (d->toolButtonStyle != Qt::ToolButtonIconOnly) {
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setText(name);
    } else {
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAccessibleName(AccessibleNameFor(name, toolTip));
        button->setIcon(icon);
        // actualSize answers at most the probe size, so an icon made at 24 x 24 reports 24 x 24
        // instead of being scaled up.
        button->setIconSize(icon.actualSize(kIconProbeSize, QIcon::Normal, QIcon::Off));
    }
    // The place of this call matters. It derives the fixed size of an icon button from the icon
    // size set above, and it clears the checkable flag, which the group step below sets again.
    SetMenuBarItemStyle(button, false);

    if (!alternateStyle.isEmpty()) {
        setStringProperty(button.data(), QVMenuManager::BUTTON_ORIGINAL_STYLE, d->itemStyleSheet);
        setStringProperty(button.data(), QVMenuManager::BUTTON_ALTERNATE_STYLE, alternateStyle);
    }
    if (!group.isEmpty()) {
        // The reference points into the map: an unknown group name inserts a null entry, and the
        // assignment below stores the new button group in it. Later items of the same name find it
        // there and join it.
        QButtonGroup*& buttonGroup = d->groups[group];
        if (!buttonGroup) {
            buttonGroup = new QButtonGroup(this);
            buttonGroup->setExclusive(true);
        }
        button->setCheckable(true);
        buttonGroup->addButton(button.data());
    }
    // The index counts layout entries, gaps included. With an item, a gap and a second item, index
    // 2 puts the new button before the second item. When appending, the index is ignored.
    if (append)
        d->layout->addWidget(button.data(), 0);
    else
        d->layout->insertWidget(layoutIndex, button.data(), 0);
    adjustSize();
    // Lay the row out now, so that the button's width is the one it shows with.
    d->layout->activate();
    // Only ever grows; SetMenuPosition multiplies it by the number of items.
    d->itemWidth = qMax(d->itemWidth, button->width());
    // Linked without a menu at first, so that the manager knows the button even if it never gets a
    // drop-down.
    AddButtonMenuLinkage(button, nullptr);
    return button;
}

bool MenuBuilder::AddMenuBarItem(const QString& name, QIcon icon, const QString& alternateStyle, const QString& group,
                                 const QString& toolTip)
{
    return !AddOrInsertMenuBarItem(true, -1, name, icon, alternateStyle, group, toolTip).isNull();
}

bool MenuBuilder::InsertMenuBarItem(int layoutIndex, const QString& name, QIcon icon, const QString& alternateStyle,
                                    const QString& group, const QString& toolTip)
{
    return !AddOrInsertMenuBarItem(false, layoutIndex, name, icon, alternateStyle, group, toolTip).isNull();
}

bool MenuBuilder::AddMenuBarItem(const QString& name, const char* slot, QIcon icon, const QString& alternateStyle,
                                 const QString& group, const QString& toolTip)
{
    QSharedPointer<QToolButton> button = AddOrInsertMenuBarItem(true, -1, name, icon, alternateStyle, group, toolTip);
    if (button.isNull())
        return false;
    // True means that the item was made, whether or not the connection succeeded.
    connectClicked(button.data(), GetMainWindow(), slot);
    return true;
}

bool MenuBuilder::AddMenuBarItem(const QSharedPointer<AppMenuItemSpecifier>& item, const QString& alternateStyle,
                                 const QString& group)
{
    if (item.isNull())
        return false;
    // Of the record only text, receiver and slot are used for a bar item.
    QSharedPointer<QToolButton> button =
        AddOrInsertMenuBarItem(true, -1, item->text, QIcon(), alternateStyle, group, QString());
    if (button.isNull())
        return false;
    connectClicked(button.data(), item->receiver ? item->receiver : GetMainWindow(), item->slot);
    return true;
}

bool MenuBuilder::AddMenuBarToggleItem(const QString& name, const QSharedPointer<AppMenuToggleItemSpecifier>& toggle,
                                       const QString& alternateStyle, const QString& group)
{
    if (toggle.isNull())
        return false;
    // Icon and tooltip are picked once, from the state at this moment. Nothing in this class
    // refreshes the button when isOn changes later.
    const QIcon icon(toggle->isOn ? toggle->onIcon : toggle->offIcon);
    QSharedPointer<QToolButton> button = AddOrInsertMenuBarItem(true, -1, name, icon, alternateStyle, group, QString());
    if (button.isNull())
        return false;
    connectClicked(button.data(), GetMainWindow(), toggle->slot);
    button->setToolTip(toggle->isOn ? toggle->onToolTip : toggle->offToolTip);
    // Keyed by button, not by name; GetMenuBarToggleItemSpecifier resolves the name first and then
    // hands out this same shared record.
    d->toggles.insert(button.data(), toggle);
    return true;
}

void MenuBuilder::AddMenuBarToggleTextItem(const QString& name, const QString& styleSheet, const QString& toolTip,
                                           const char* slot, int height)
{
    if (slot)
        AddMenuBarItem(name, slot, QIcon(), QString(), QString(), toolTip);
    else
        AddMenuBarItem(name, QIcon(), QString(), QString(), toolTip);
    // Reached for a taken name as well, since the results above are ignored. The existing item
    // then gets the new style, height and cursor but keeps its old slot and tooltip.
    SetMenuItemButtonStyle(name, Qt::ToolButtonTextOnly);
    SetMenuItemStyleSheet(name, styleSheet);
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return;
    button->setFixedHeight(height);
    button->setCursor(Qt::PointingHandCursor);
}

// The label has no parent until addWidget gives it to the bar. It is not entered among the items,
// so it has no name and does not count in SetMenuPosition.
bool MenuBuilder::AddSeparator(bool horizontal, int size)
{
    auto* gap = new QLabel;
    gap->setFixedSize(horizontal ? QSize(size, 1) : QSize(1, size));
    d->layout->addWidget(gap, 0);
    adjustSize();
    return true;
}

void MenuBuilder::SetMenuBarItemStyle(QSharedPointer<QToolButton> button, bool separatorStyle)
{
    if (button.isNull())
        return;
    SetMenuBarItemButtonStyle(button, d->toolButtonStyle);
    button->setAttribute(Qt::WA_TranslucentBackground, true);
    button->setAutoFillBackground(false);
    button->setCheckable(false);
    button->setAutoRaise(true);
    // The button opens a menu set on it at once when pressed, without the delay of the default
    // mode.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(separatorStyle ? Kvl::Resource::Styles::Instance().Separator() : d->itemStyleSheet);
}

void MenuBuilder::SetMenuBarItemButtonStyle(QSharedPointer<QToolButton> button, Qt::ToolButtonStyle style)
{
    if (button.isNull())
        return;
    if (style == Qt::ToolButtonIconOnly) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // The padding is a total, not one per side: a 24 x 24 icon gives a 28 x 28 button.
        button->setFixedSize(button->iconSize() + QSize(kIconPadding, kIconPadding));
    } else {
        button->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        button->setMinimumWidth(kTextItemMinimumWidth);
        // Lifts the fixed width that an icon-only pass may have set before, as happens to a toggle
        // text item in an icon-only bar. The height limits are left as they are.
        button->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    adjustSize();
}

void MenuBuilder::SetMenuItemButtonStyle(const QString& name, Qt::ToolButtonStyle style)
{
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return;
    button->setToolButtonStyle(style);
    SetMenuBarItemButtonStyle(button, style);
}

void MenuBuilder::SetMenuItemStyleSheet(const QString& name, const QString& styleSheet)
{
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return;
    // Updates the recorded original as well; otherwise that property would still name the bar's
    // common sheet after the item got its own.
    setStringProperty(button.data(), QVMenuManager::BUTTON_ORIGINAL_STYLE, styleSheet);
    button->setStyleSheet(styleSheet);
}

void MenuBuilder::SetMenuBarTextOnlySizePolicy(int minimumWidth)
{
    setMinimumWidth(minimumWidth);
    updateGeometry();
}

void MenuBuilder::SetMenuBarIconOnlySizePolicy(const QSize& size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return;
    // Only the width is used: 32 x 20 gives a minimum width of 36. The height merely has to be
    // positive.
    setMinimumWidth(size.width() + kIconPadding);
    updateGeometry();
}

QSharedPointer<QToolButton> MenuBuilder::GetMenuBarItem(const QString& name) const
{
    return d->items.value(name);
}

QList<QAction*> MenuBuilder::menuActions(const QString& item) const
{
    const QSharedPointer<QToolButton> button = GetMenuBarItem(item);
    if (!button)
        return {};
    if (QMenu* menu = button->menu())
        return menu->actions();
    // A menu that is not set on the button is still its child, because DropDownMenuFor creates it
    // that way. Searching direct children only keeps out sub-menus, which are children of their
    // menu.
    const QList<QMenu*> menus = button->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    return menus.isEmpty() ? QList<QAction*>() : menus.first()->actions();
}

// Public entrance to the protected virtual FindAction, so an override there applies here too.
QAction* MenuBuilder::findEntry(const QString& item, const QString& text)
{
    return FindAction(item, text);
}

QSharedPointer<AppMenuToggleItemSpecifier> MenuBuilder::GetMenuBarToggleItemSpecifier(const QString& name) const
{
    const QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return {};
    return d->toggles.value(button.data());
}

void MenuBuilder::SetButtonEnabled(const QString& text, bool enabled)
{
    if (!d->menuManager)
        return;
    if (QAbstractButton* button = d->menuManager->FindButton(text))
        button->setEnabled(enabled);
}

// ---------------------------------------------------------------- linking

void MenuBuilder::AddButtonMenuLinkage(const QSharedPointer<QToolButton>& button, QMenu* menu)
{
    // A null menu is passed on and registers just the button. A null button, as the overload below
    // gets for an unknown name, is ignored.
    if (d->menuManager && !button.isNull())
        d->menuManager->AddButtonMenuLinkage(button.data(), menu);
}

void MenuBuilder::AddButtonMenuLinkage(const QString& name, QMenu* menu)
{
    AddButtonMenuLinkage(GetMenuBarItem(name), menu);
}

// Takes the links out of force or puts them back, and writes the manager's started flag to match.
// It needs a manager, which both callers have made sure of. Each call with false must be followed
// by one with true before the caller returns, or the bar stays unlinked.
void MenuBuilder::Relink(bool link)
{
    d->menuManager->LinkButtonMenu(link);
    d->menuManager->d->started = link;
}

// ---------------------------------------------------------------- menus

QAction* MenuBuilder::CreateAction(const AppMenuItemSpecifier& item)
{
    return QtUiToolkit::Instance().CreateAction(item.iconName, item.text, this, item.shortcut,
                                                item.receiver ? item.receiver : GetMainWindow(), item.slot,
                                                QAction::TextHeuristicRole);
}

// On macOS Qt moves entries with these three roles into the application menu.
bool MenuBuilder::GoesToMirror(QAction::MenuRole role)
{
    return role != QAction::AboutRole && role != QAction::PreferencesRole && role != QAction::QuitRole;
}

QMenu* MenuBuilder::MirrorMenu(const QString& name) const
{
    return d->mirrors.value(name);
}

// Null ends the mirroring but leaves the entries already added. Entries made before a mirror is
// set are not added to it afterwards, so it has to be set before the menus are built.
void MenuBuilder::SetMirrorMenu(const QString& name, QMenu* mirror)
{
    if (mirror)
        d->mirrors.insert(name, mirror);
    else
        d->mirrors.remove(name);
}

// The manager is asked first, so a second call for an item extends the menu it already has. A new
// menu is only created here, as a child of the button; isNew tells the caller to link it once it
// is filled.
QMenu* MenuBuilder::DropDownMenuFor(const QSharedPointer<QToolButton>& button, bool& isNew)
{
    QMenu* menu = d->menuManager ? d->menuManager->GetMenu(button.data()) : nullptr;
    isNew = !menu;
    if (isNew) {
        menu = new QMenu(button.data());
        menu->setFocusPolicy(Qt::NoFocus);
    }
    return menu;
}

// A null insertBefore makes Qt append at the end, and so does an action that is not in this menu.
void MenuBuilder::AddAction(QMenu* menu, QAction* action, QAction* insertBefore)
{
    if (action)
        menu->insertAction(insertBefore, action);
    else
        menu->insertSeparator(insertBefore);
}

bool MenuBuilder::AddDropDownMenu(const QString& name, QList<AppMenuItemSpecifier>& items)
{
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return false;
    bool isNew = false;
    QMenu* menu = DropDownMenuFor(button, isNew);
    QMenu* mirror = MirrorMenu(name);
    // Example: "Open", an empty text and "About" with AboutRole give the menu an entry, a
    // separator and another entry, while the mirror gets only the first two.
    for (const AppMenuItemSpecifier& item : items) {
        if (item.text.isEmpty()) {
            menu->addSeparator();
            if (mirror)
                mirror->addSeparator();
            continue;
        }
        QAction* action = CreateAction(item);
        menu->addAction(action);
        // Repeating this for each entry does no harm: Qt holds a filter object once per target, so
        // the bar sees each event once.
        menu->installEventFilter(this);
        if (mirror && GoesToMirror(item.role))
            mirror->addAction(action);
    }
    SetDropDownMenuStyle(menu);
    // A menu found through the manager is linked already.
    if (isNew)
        AddButtonMenuLinkage(button, menu);
    return true;
}

bool MenuBuilder::AddDropDownMenu(const QString& name, const QVector<QAction*>& actions, QAction* insertBefore)
{
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return false;
    // Remembered before any change, so that a bar still being built is not started by the
    // Relink(true) below.
    const bool wasStarted = d->menuManager && d->menuManager->IsStarted();
    if (wasStarted)
        Relink(false);
    bool isNew = false;
    QMenu* menu = DropDownMenuFor(button, isNew);
    if (isNew)
        menu->installEventFilter(this);
    QMenu* mirror = MirrorMenu(name);
    for (QAction* action : actions) {
        AddAction(menu, action, insertBefore);
        // The action's own role decides here. If insertBefore was itself kept out of the mirror,
        // the entry goes to the mirror's end.
        if (mirror && (!action || GoesToMirror(action->menuRole())))
            AddAction(mirror, action, insertBefore);
    }
    SetDropDownMenuStyle(menu);
    // Has to come before Relink(true), so that the new menu is among the links put in force.
    if (isNew)
        AddButtonMenuLinkage(button, menu);
    if (wasStarted)
        Relink(true);
    return true;
}

// Compares each sub-menu before descending into it and returns the first match; the menu passed in
// is not compared itself. Titles must match exactly, so "&View" and "View" differ.
QMenu* MenuBuilder::FindMenu(QMenu* menu, const QString& title)
{
    if (!menu || title.isEmpty())
        return nullptr;
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        QMenu* sub = action->menu();
        if (!sub)
            continue;
        if (sub->title() == title)
            return sub;
        if (QMenu* found = FindMenu(sub, title))
            return found;
    }
    return nullptr;
}

QMenu* MenuBuilder::AddActionForSubMenu(QMenu* menu, const QString& title, QAction* insertBefore, bool separator)
{
    // For an existing sub-menu, insertBefore and separator have no effect: it stays where it is
    // and no second separator appears.
    if (QMenu* existing = FindMenu(menu, title))
        return existing;
    if (!insertBefore) {
        QMenu* sub = menu->addMenu(title);
        if (separator)
            menu->addSeparator();
        return sub;
    }
    // Owned by the menu it is inserted into, like the sub-menus addMenu makes.
    auto* sub = new QMenu(title, menu);
    sub->setFocusPolicy(Qt::NoFocus);
    menu->insertMenu(insertBefore, sub);
    // Inserted before the same action as the sub-menu, but after it, so the order is sub-menu,
    // separator, insertBefore.
    if (separator)
        menu->insertSeparator(insertBefore);
    return sub;
}

// Null until a drop-down has been linked to the item, so AddSubMenu works only after
// AddDropDownMenu.
QMenu* MenuBuilder::DropDownMenuOf(const QString& name) const
{
    const QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull() || !d->menuManager)
        return nullptr;
    return d->menuManager->GetMenu(button.data());
}

bool MenuBuilder::AddSubMenu(const QString& name, const QString& title, const QVector<QAction*>& actions,
                             QAction* insertBefore, bool separator)
{
    QMenu* menu = DropDownMenuOf(name);
    if (!menu)
        return false;
    // No null check is needed: DropDownMenuOf finds a menu only if there is a manager.
    const bool wasStarted = d->menuManager->IsStarted();
    if (wasStarted)
        Relink(false);
    QMenu* sub = AddActionForSubMenu(menu, title, insertBefore, separator);
    sub->installEventFilter(this);
    QMenu* mirror = MirrorMenu(name);
    // The mirror gets a sub-menu object of its own under the same title; just the entries are
    // shared.
    QMenu* mirrorSub = mirror ? AddActionForSubMenu(mirror, title, insertBefore, separator) : nullptr;
    for (QAction* action : actions) {
        // insertBefore places the sub-menu within its parent; inside the sub-menu, entries are
        // always appended.
        AddAction(sub, action, nullptr);
        if (mirrorSub)
            AddAction(mirrorSub, action, nullptr);
    }
    SetDropDownMenuStyle(sub);
    if (wasStarted)
        Relink(true);
    return true;
}

bool MenuBuilder::AddSubMenu(const QString& name, const QString& title, QList<AppMenuItemSpecifier>& items)
{
    QMenu* menu = DropDownMenuOf(name);
    if (!menu)
        return false;
    QMenu* sub = menu->addMenu(title);
    if (!sub)
        return false;
    QMenu* mirror = MirrorMenu(name);
    QMenu* mirrorSub = mirror ? mirror->addMenu(title) : nullptr;
    for (const AppMenuItemSpecifier& item : items) {
        if (item.text.isEmpty()) {
            sub->addSeparator();
            continue;
        }
        QAction* action = CreateAction(item);
        sub->addAction(action);
        if (mirrorSub)
            mirrorSub->addAction(action);
        sub->installEventFilter(this);
    }
    SetDropDownMenuStyle(sub);
    return true;
}

bool MenuBuilder::AppendMenuItem(const QString& name, AppMenuItemSpecifier& item)
{
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return false;
    // Asks the button and not the manager, so a menu that is linked but not set on the button
    // counts as missing.
    QMenu* menu = button->menu();
    if (!menu)
        return false;
    if (item.text.isEmpty())
        menu->addSeparator();
    else
        menu->addAction(CreateAction(item));
    return true;
}

// Visits an action before the entries of its sub-menu. The action that opens a sub-menu carries
// the title as its text, so searching for that title returns this action. The comparison is exact,
// with any "&" included.
QAction* MenuBuilder::FindActionInMenu(QMenu* menu, const QString& text)
{
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        if (action->text() == text)
            return action;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = FindActionInMenu(sub, text))
                return found;
        }
    }
    return nullptr;
}

QAction* MenuBuilder::FindAction(const QString& name, const QString& text)
{
    // Separators have an empty text, so without this check an empty search would return the first
    // separator.
    if (text.isEmpty() || !d->menuManager)
        return nullptr;
    QSharedPointer<QToolButton> button = GetMenuBarItem(name);
    if (button.isNull())
        return nullptr;
    QMenu* menu = d->menuManager->GetMenu(button.data());
    return menu ? FindActionInMenu(menu, text) : nullptr;
}

void MenuBuilder::SetDropDownMenuStyle(QMenu* menu)
{
    if (!menu)
        return;
    menu->setStyleSheet(d->itemStyleSheet);
    RemoveNativeDropShadow(menu);
}

void MenuBuilder::RemoveNativeDropShadow(QMenu* menu)
{
    // winId() creates the native window if the menu has none yet, so this works before the menu is
    // first shown.
    if (menu)
        Kvl::Platform::RemoveClassDropShadow(static_cast<std::uintptr_t>(menu->winId()));
}

// ---------------------------------------------------------------- position and visibility

void MenuBuilder::SetMenuPosition(const QPoint& position)
{
    d->menuPosition = position;
    // Five items with a widest one of 80 pixels ask for a width of 400. Hidden items are counted,
    // gaps are not.
    resize(d->items.size() * d->itemWidth, height());
    move(position);
}

QPoint MenuBuilder::MenuPosition() const
{
    // The position last requested, which differs from pos() if the bar was moved in another way.
    return d->menuPosition;
}

int MenuBuilder::ItemWidth() const
{
    return d->itemWidth;
}

void MenuBuilder::HideMe()
{
    // Menus are windows of their own and would stay open if only the bar were hidden.
    for (const QSharedPointer<QToolButton>& button : qAsConst(d->items)) {
        QMenu* menu = d->menuManager ? d->menuManager->GetMenu(button.data()) : nullptr;
        if (menu && menu->isVisible())
            menu->hide();
    }
    hide();
}

bool MenuBuilder::IsMenuVisible() const
{
    if (!isVisible())
        return false;
    // Single hidden items (the sign-in bar hides some) are passed over.
    for (const QSharedPointer<QToolButton>& button : qAsConst(d->items)) {
        if (!button->isVisible())
            continue;
        if (button->menu() && button->menu()->isVisible())
            return true;
    }
    return false;
}

bool MenuBuilder::CanHide() const
{
    if (!isVisible())
        return true;
    const QPoint cursor = QCursor::pos();
    for (const QSharedPointer<QToolButton>& button : qAsConst(d->items)) {
        if (!button->isVisible())
            continue;
        // The pointer is mapped into the button's coordinates, where its rectangle starts at (0,
        // 0). For a button at (100, 20) sized 80 x 30, a pointer at (150, 30) becomes (50, 10) and
        // keeps the bar shown. A pointer over a gap between items does not.
        if (button->rect().contains(button->mapFromGlobal(cursor)))
            return false;
        if (button->menu() && button->menu()->isVisible())
            return false;
    }
    return true;
}

void MenuBuilder::InstallEventFilter(QObject* filter)
{
    if (!filter)
        return;
    // Reaches only the buttons and menus present now; items added later need another call.
    for (const QSharedPointer<QToolButton>& button : qAsConst(d->items)) {
        button->installEventFilter(filter);
        if (QMenu* menu = button->menu())
            menu->installEventFilter(filter);
    }
}

void MenuBuilder::AppendMenuBarItems(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    for (const QPointer<QMenu>& mirror : qAsConst(d->mirrors)) {
        // The menu bar shows the mirror without taking ownership of it.
        if (mirror)
            menuBar->addMenu(mirror.data());
    }
}

} // namespace Kvl::UiBase
