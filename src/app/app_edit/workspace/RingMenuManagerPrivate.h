#pragma once

#include <ui_toolkit/ringmenu/RingMenuItem.h>

#include <QPointer>
#include <QSharedPointer>

namespace Kvl::UiBase {
class FloatingWidget;
}

namespace Kvl::UiToolkit {
class BorderedIconRingMenuItem;
class IconRingMenuItem;
class MeshView;
class MinimizableRingMenu;
class RingMenu;
} // namespace Kvl::UiToolkit

namespace Kvl::AppEdit {

class RingMenuManager;

// Enables the textured items exactly when the main model carries a texture;
// without a main model the item stays as it is. Always shown.
class ShowRenderTexturedItemCallbackHandler : public Kvl::UiToolkit::RingMenuItem::IRingMenuItemCallbackHandler {
public:
    explicit ShowRenderTexturedItemCallbackHandler(Kvl::UiToolkit::MeshView* view);
    bool Invoke(Kvl::UiToolkit::RingMenuItem* item) override;

private:
    QPointer<Kvl::UiToolkit::MeshView> m_view;
};

// Shown while the view's selection manager holds a selection.
class ShowSelectionBasedItemCallbackHandler : public Kvl::UiToolkit::RingMenuItem::IRingMenuItemCallbackHandler {
public:
    explicit ShowSelectionBasedItemCallbackHandler(Kvl::UiToolkit::MeshView* view);
    bool Invoke(Kvl::UiToolkit::RingMenuItem* item) override;

private:
    QPointer<Kvl::UiToolkit::MeshView> m_view;
};

// Shown while the view's selection manager is in isolation mode.
class ShowRestoreIsolationItemCallbackHandler : public Kvl::UiToolkit::RingMenuItem::IRingMenuItemCallbackHandler {
public:
    explicit ShowRestoreIsolationItemCallbackHandler(Kvl::UiToolkit::MeshView* view);
    bool Invoke(Kvl::UiToolkit::RingMenuItem* item) override;

private:
    QPointer<Kvl::UiToolkit::MeshView> m_view;
};

// The rings and items are owned by their Qt parents (the overlay and the
// view); only the callbacks are owned here.
class RingMenuManagerPrivate {
public:
    virtual ~RingMenuManagerPrivate() = default;

    using Callback = QSharedPointer<Kvl::UiToolkit::RingMenuItem::IRingMenuItemCallbackHandler>;

    QPointer<Kvl::UiToolkit::MeshView> view;
    QPointer<Kvl::UiToolkit::MinimizableRingMenu> root;
    QPointer<Kvl::UiBase::FloatingWidget> hud;
    RingMenuManager* owner = nullptr;

    QPointer<Kvl::UiToolkit::RingMenu> renderSubMenu;
    QPointer<Kvl::UiToolkit::BorderedIconRingMenuItem> renderGroupItem;
    Callback textureCallback;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> texturedItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> solidItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> texturedWireframeItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> solidWireframeItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> xrayItem;

    QPointer<Kvl::UiToolkit::RingMenu> selectionSubMenu;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> brushItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> windowItem;
    QPointer<Kvl::UiToolkit::IconRingMenuItem> lassoItem;

    QPointer<Kvl::UiToolkit::RingMenu> actionSubMenu;
    QPointer<Kvl::UiToolkit::RingMenu> deleteSubMenu;
    QPointer<Kvl::UiToolkit::RingMenu> isolateSubMenu;
    Callback selectionCallback;
    Callback isolationCallback;

    bool hideTooltips = false;
    bool allowCustomTooltipEvent = true;
    int tooltipDelayMs = 500;
    int tooltipShowUpMs = 20000;
};

} // namespace Kvl::AppEdit
