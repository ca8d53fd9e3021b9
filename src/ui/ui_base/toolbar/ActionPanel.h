#pragma once

#include "kvl_ui_base_export.h"

#include <ui_base/toolbar/ToolBar.h>

#include <QIcon>
#include <QString>

class QAction;
class QWidget;

namespace Kvl::UiBase {

class ActionPanelPrivate;
class CommandGroup;
class ToolButton;
class ToolButtonWithButtonMenu;
class ToolButtonWithWidgetMenu;

// The vertical strip of large command buttons that keeps itself, centred, at
// the left edge of its parent. Nested groups open as grids of four cells per
// row to the panel's right; a group holding a flyout command opens that
// flyout beside the group button. All own buttons can be switched off at once
// while a flyout is busy.
class KVL_UI_BASE_EXPORT ActionPanel : public ToolBar {
    Q_OBJECT

public:
    // The panel's Qt object name.
    static const QString OBJECT_NAME;

    explicit ActionPanel(QWidget* parent = nullptr);
    ~ActionPanel() override;

    ActionPanel(const ActionPanel&) = delete;
    ActionPanel& operator=(const ActionPanel&) = delete;

    // A checkable, unchecked button-menu button on panel opening menuToolBar,
    // in extend mode; null (nothing made) when parent or menuToolBar is null.
    static ToolButton* CreateToolButton(QWidget* parent, QAction* action, ActionPanel& panel, ToolBar* menuToolBar,
                                        const QString& group, QIcon icon, int rank, const QString& text,
                                        QString objectName);
    // As above with an icon made of a normal and an active picture.
    static ToolButton* CreateToolButton(QWidget* parent, QAction* action, ActionPanel& panel, ToolBar* menuToolBar,
                                        const QString& group, const QString& normalIconPath, int rank,
                                        const QString& activeIconPath, const QString& text, QString objectName);

    // A second click on an own menu button closes its open menu.
    void PrepareActionPanel();
    // Enables or disables the own buttons only; sub-toolbars keep their state.
    void SetEnabled(bool enabled);

    ToolBar* CreateSubToolBar(CommandGroup* group) override;
    ToolButton* AddButton(ToolBar* menuToolBar, CommandGroup* group, int rank) override;
    // Hands the Escape key to the flyout opened from a group's grid.
    void OnDismissWidgetMenu(ToolButtonWithButtonMenu* groupButton, ToolButtonWithWidgetMenu* flyoutButton) override;

public slots:
    void OnFlyoutBusy();
    void OnFlyoutIdle();
    void OnButtonMenuVisibilityChange(ToolButton* button, bool visible);

protected:
    ActionPanel(ActionPanelPrivate& d, QWidget* parent);

    // Names the panel, gives it its look and sizes it.
    virtual void Initialize();
    virtual void InitializeToolBar();
};

} // namespace Kvl::UiBase
