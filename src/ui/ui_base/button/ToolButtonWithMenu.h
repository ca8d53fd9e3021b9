#pragma once

#include <ui_base/button/ToolButton.h>

namespace Kvl::UiBase {

class ToolButtonWithMenuPrivate;

// A tool button that opens a popup (its "menu", any widget) beside itself.
// It places the popup with its own position calculator, keeps it with the
// button when the button moves, checks a checkable button while the popup is
// open, silences the button's tooltip meanwhile and reports every opening and
// closing through ButtonMenuVisibilityChange.
class KVL_UI_BASE_EXPORT ToolButtonWithMenu : public ToolButton {
    Q_OBJECT

public:
    ~ToolButtonWithMenu() override;

    // Opening and closing; toolbars drive them to keep one menu open at a time.
    virtual void ShowMenu();
    virtual void HideMenu();

    // Moves an existing menu to where it belongs now.
    void RecalcMenuPosAndMove();
    bool IsMenuShowing() const;
    WidgetPosCalculator* GetPosCalculator() const;
    QWidget* GetMenu() const;

    void SetNoHideMenuOnClick(bool noHide);
    bool NoHideMenuOnClick() const;
    // Set by a toolbar before a hide after which the menu is to come back.
    void SetSaveMenuState(bool save);
    bool SaveMenuState() const;
    void SetSavedMenuOwner(ToolButtonWithMenu* owner);
    ToolButtonWithMenu* SavedMenuOwner() const;

    // Whether button is one of the own buttons of the menu toolbar.
    bool IsSubMenuButton(ToolButton* button) const;
    void SetMenuPosParameters(EDirection direction, int baseOffset, EWidgetsAlign alignment,
                              const QPoint& additionalOffset);

    // Reports hides of watched widgets; never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void ButtonMenuVisibilityChange(ToolButton* button, bool visible);

public slots:
    // Closes an open menu through the click pipeline.
    void OnCloseMenu(QWidget* menu, bool checked);
    void OnActionTriggered(bool checked);

protected:
    ToolButtonWithMenu(QAction* action, ToolBar* toolbar, QWidget* parent);
    ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, QAction* action, ToolBar* toolbar, QWidget* parent);
    ToolButtonWithMenu(const QIcon& icon, ToolBar* toolbar, const QString& text, QWidget* parent);
    ToolButtonWithMenu(ToolButtonWithMenuPrivate& d, const QIcon& icon, ToolBar* toolbar, const QString& text,
                       QWidget* parent);

    void Initialize();
    void Initialize(const QIcon& icon, ToolBar* toolbar, const QString& text);
    void InitializePosCalculator();

    void ClickedHandler() override = 0;
    // Top-left position of the menu.
    virtual QPoint GetMenuPosition() = 0;
    // The part of hiding that differs per class; HideMenu runs it first.
    virtual void HideMenuEx();
    // Reaction to a sub-action that was triggered or toggled.
    virtual void ActionTriggeredHandler(QAction* action);

    // The opening step of the subclasses' HideMenu: remember an open menu
    // when the toolbar asked for it.
    void RememberOpenMenu();
    void SetMenuWidget(QWidget* menu);

    void moveEvent(QMoveEvent* event) override;

private:
    ToolButtonWithMenuPrivate* d_func() const;
};

} // namespace Kvl::UiBase
