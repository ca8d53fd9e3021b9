#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/menu/AppMenuItemSpecifier.h>
#include <ui_base/menu/AppMenuToggleItemSpecifier.h>

#include <QIcon>
#include <QList>
#include <QSharedPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolButton;

namespace Kvl::UiBase {

class MenuBuilderPrivate;
class QVMenuManager;

// The application menu bar: a frameless row of tool buttons, the items, each
// with a name unique within the bar. An item may open a drop-down menu with
// sub-menus, belong to an exclusive group, wear an alternate style sheet
// while its menu is shown, or be a two-state toggle item. Every button and
// menu is handed to the bar's button-menu manager, which opens and closes the
// menus (on click, or on hover in hover mode).
//
// Concrete bars derive from it and, in their constructor, add items, menus
// and separators and then call Start(). Buttons are children of the bar and
// menus children of their buttons: they all end with the bar.
class KVL_UI_BASE_EXPORT MenuBuilder : public QWidget {
    Q_OBJECT

public:
    // The empty command id: bars listing drop-down entries by command id use
    // it for a separator.
    static const QString MenuSeparator;

    // An empty itemStyleSheet means the common menu style. Icon-only style
    // makes icon items; every other style makes text items.
    MenuBuilder(const QString& name, QMainWindow* mainWindow, QWidget* parent, Qt::ToolButtonStyle toolButtonStyle,
                bool hoverMode, QString itemStyleSheet = QString());
    ~MenuBuilder() override;

    // Puts every button-menu link in force; called once after building.
    void Start();

    // Item operations answer true when a new item was made and false when the
    // name was taken, in which case nothing changes.
    bool AddMenuBarItem(const QString& name, QIcon icon = QIcon(), const QString& alternateStyle = QString(),
                        const QString& group = QString(), const QString& toolTip = QString());
    bool InsertMenuBarItem(int layoutIndex, const QString& name, QIcon icon = QIcon(),
                           const QString& alternateStyle = QString(), const QString& group = QString(),
                           const QString& toolTip = QString());
    // clicked() goes to slot (SLOT macro form) of the main window.
    bool AddMenuBarItem(const QString& name, const char* slot, QIcon icon = QIcon(),
                        const QString& alternateStyle = QString(), const QString& group = QString(),
                        const QString& toolTip = QString());
    // A text item named after the record's text; clicked() goes to its slot
    // of its receiver (the main window when null).
    bool AddMenuBarItem(const QSharedPointer<AppMenuItemSpecifier>& item, const QString& alternateStyle = QString(),
                        const QString& group = QString());
    // An item showing the icon and tooltip of the record's current state;
    // clicked() goes to the record's slot of the main window.
    bool AddMenuBarToggleItem(const QString& name, const QSharedPointer<AppMenuToggleItemSpecifier>& toggle,
                              const QString& alternateStyle = QString(), const QString& group = QString());
    // A text item with its own style sheet, height and pointing-hand cursor;
    // a taken name restyles the existing item.
    void AddMenuBarToggleTextItem(const QString& name, const QString& styleSheet, const QString& toolTip,
                                  const char* slot, int height);
    // A blank gap of size x 1 (horizontal) or 1 x size pixels; always true.
    bool AddSeparator(bool horizontal, int size);

    // Null when there is no such item.
    QSharedPointer<QToolButton> GetMenuBarItem(const QString& name) const;
    // The entries of an item's drop-down menu, for inspection.
    QList<QAction*> menuActions(const QString& item) const;
    // Depth-first below the item's menu; null when there is none.
    QAction* findEntry(const QString& item, const QString& text);
    // Null when the item is missing or is no toggle item.
    QSharedPointer<AppMenuToggleItemSpecifier> GetMenuBarToggleItemSpecifier(const QString& name) const;
    // Enables the linked button whose text (its item name) equals text.
    void SetButtonEnabled(const QString& text, bool enabled);

    // Moves the bar there and sizes it to the number of items times the
    // widest item (at least 30 pixels per item).
    void SetMenuPosition(const QPoint& position);
    QPoint MenuPosition() const;
    // Width of the widest item so far (30 at start).
    int ItemWidth() const;

    void HideMe();
    bool IsMenuVisible() const;
    bool CanHide() const;
    // Installs filter on every item button and on the button's own menu.
    void InstallEventFilter(QObject* filter);

    // A menu into which the item's drop-down and sub-menu entries are copied
    // from now on (the About, Preferences and Quit roles excepted); not owned.
    void SetMirrorMenu(const QString& name, QMenu* mirror);
    // Adds every mirror menu, in item-name order, to the menu bar.
    void AppendMenuBarItems(QMenuBar* menuBar);

    // Drop-down menus: a second call for an item appends to its menu. False
    // when there is no item of that name.
    bool AddDropDownMenu(const QString& name, QList<AppMenuItemSpecifier>& items);
    // A null entry adds a separator; entries go before insertBefore when it
    // is given, else at the end.
    bool AddDropDownMenu(const QString& name, const QVector<QAction*>& actions, QAction* insertBefore = nullptr);
    // Reuses a sub-menu of that title anywhere below the item's menu. False
    // when the item or its menu is missing.
    bool AddSubMenu(const QString& name, const QString& title, const QVector<QAction*>& actions,
                    QAction* insertBefore = nullptr, bool separator = false);
    // Always adds a new sub-menu.
    bool AddSubMenu(const QString& name, const QString& title, QList<AppMenuItemSpecifier>& items);
    // Adds the entry to the item button's own Qt menu (click mode, started).
    bool AppendMenuItem(const QString& name, AppMenuItemSpecifier& item);

protected:
    virtual void Initialize(bool hoverMode);
    virtual void SetMenuBarItemStyle(QSharedPointer<QToolButton> button, bool separatorStyle);
    virtual void SetMenuBarItemButtonStyle(QSharedPointer<QToolButton> button, Qt::ToolButtonStyle style);
    virtual void SetDropDownMenuStyle(QMenu* menu);
    virtual QMainWindow* GetMainWindow() const;
    // Depth-first over the item's menu; null for an empty text.
    virtual QAction* FindAction(const QString& name, const QString& text);
    // Switches the platform's native drop shadow off for the menu's window
    // (only Windows draws one); called for every styled menu and sub-menu.
    virtual void RemoveNativeDropShadow(QMenu* menu);

    QVMenuManager* MenuManager() const;

    void SetMenuBarTextOnlySizePolicy(int minimumWidth);
    void SetMenuBarIconOnlySizePolicy(const QSize& size);

private:
    Q_DISABLE_COPY(MenuBuilder)

    QSharedPointer<QToolButton> AddOrInsertMenuBarItem(bool append, int layoutIndex, const QString& name,
                                                       const QIcon& icon, const QString& alternateStyle,
                                                       const QString& group, const QString& toolTip);
    QMenu* AddActionForSubMenu(QMenu* menu, const QString& title, QAction* insertBefore, bool separator);
    static QMenu* FindMenu(QMenu* menu, const QString& title);
    static void AddAction(QMenu* menu, QAction* action, QAction* insertBefore);
    static QAction* FindActionInMenu(QMenu* menu, const QString& text);
    QAction* CreateAction(const AppMenuItemSpecifier& item);
    QMenu* DropDownMenuFor(const QSharedPointer<QToolButton>& button, bool& isNew);
    void SetMenuItemButtonStyle(const QString& name, Qt::ToolButtonStyle style);
    void SetMenuItemStyleSheet(const QString& name, const QString& styleSheet);
    void CreateMenuBar();
    void InitializeMenuManager(bool hoverMode);
    void AddButtonMenuLinkage(const QSharedPointer<QToolButton>& button, QMenu* menu);
    void AddButtonMenuLinkage(const QString& name, QMenu* menu);
    void Relink(bool link);
    QMenu* MirrorMenu(const QString& name) const;
    // The drop-down menu linked to the named item; null when there is none.
    QMenu* DropDownMenuOf(const QString& name) const;
    static bool GoesToMirror(QAction::MenuRole role);

    std::unique_ptr<MenuBuilderPrivate> d;
};

} // namespace Kvl::UiBase
