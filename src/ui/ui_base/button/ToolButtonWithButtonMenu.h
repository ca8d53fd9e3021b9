#pragma once

#include <ui_base/button/ToolButtonWithMenu.h>

#include <QPainterPath>

namespace Kvl::UiBase {

class ToolButtonWithButtonMenuPrivate;

// The button of a nested command group: its menu is a sub-toolbar holding
// the group's commands. A small corner arrow points where the sub-toolbar
// opens; the button shows the icon of the sub-command last chosen. In extend
// mode the flyout of a sub-button opens beside this button while the
// sub-toolbar closes.
class KVL_UI_BASE_EXPORT ToolButtonWithButtonMenu : public ToolButtonWithMenu {
    Q_OBJECT

public:
    ToolButtonWithButtonMenu(const QIcon& icon, ToolBar* toolbar, ToolBar* menu, const QString& text,
                             QWidget* parent = nullptr);
    ~ToolButtonWithButtonMenu() override;

    void Initialize();

    // A null menu (or the current one) is ignored; a previous sub-toolbar is deleted.
    void SetMenu(ToolBar* menu);
    // The menu when it is a toolbar, else null.
    ToolBar* GetMenu() const;
    void SetMenuParameters(EDirection direction, int baseOffset, EWidgetsAlign alignment,
                           const QPoint& additionalOffset);
    void SetClearSelectionOnHide(bool clear);
    bool IsInExtendMode() const;
    bool IsExtendModeEnabled() const;
    // The sub-button whose flyout is open beside this button, while extended.
    ToolButton* ExtendedButton() const;
    // The corner arrow, in button coordinates.
    QPainterPath ArrowPath() const;

    void SetExtendMode(bool enable) override;
    void EnableActions() override;
    bool IsActionAssociated(QAction* action) override;

    void ShowMenu() override;
    void HideMenu() override;

    // Run by a widget-menu sub-button whose flyout is to open beside this button.
    void OnEnterExtendMode(ToolButton* button);
    void OnExitExtendMode();

signals:
    void ButtonMenuCleared();

protected:
    ToolButtonWithButtonMenu(ToolButtonWithButtonMenuPrivate& d, const QIcon& icon, ToolBar* toolbar, ToolBar* menu,
                             const QString& text, QWidget* parent);

    void ClickedHandler() override;
    QPoint GetMenuPosition() override;
    void HideMenuEx() override;
    void ActionTriggeredHandler(QAction* action) override;

    void ApplyBaseToolBarParamsToButtonMenu();
    QAction* GetFirstSubMenuAction(bool checkedOnly) const;

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildArrow();
    void RestoreBaseIcon();
    bool AnySubActionChecked() const;

    ToolButtonWithButtonMenuPrivate* d_func() const;
};

} // namespace Kvl::UiBase
