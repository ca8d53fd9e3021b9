#pragma once

class QStackedWidget;

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::UiToolkit {
class ActionPanelVC;
class MeshViewController;
} // namespace Kvl::UiToolkit

namespace Kvl {

// The controllers of the main window's two pages. The window keeps them for
// its whole life; their views, once in the main container, own them.
struct EditorPage {
    UiToolkit::ActionPanelVC* host = nullptr;
    UiToolkit::MeshViewController* editor = nullptr;
};

class MainPages {
public:
    // Page 0. Null when it cannot be made.
    static UiBase::BaseViewController* CreateDashboard();
    // Sets the dashboard up inside the main container; false refuses the window.
    static bool InitializeDashboard(UiBase::BaseViewController* dashboard, QStackedWidget* container);
    // Page 1: the editor's controller hosted by an action panel, both loaded.
    static EditorPage CreateEditor();
};

} // namespace Kvl
