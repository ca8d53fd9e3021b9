#pragma once

#include <ui_base/button/ToolButtonWithMenuPrivate.h>
#include <ui_base/button/ToolButtonWithWidgetMenu.h>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT ToolButtonWithWidgetMenuPrivate : public ToolButtonWithMenuPrivate {
public:
    ToolButtonWithWidgetMenuPrivate() = default;
    ~ToolButtonWithWidgetMenuPrivate() override;

    QPointer<ArrowedWindow> arrowedWindow;   // made by the button; deleted with it
    QPointer<QWidget> content;               // owned only when made without a parent
    QPointer<QWidget> contentPreviousParent; // where the content goes back to
    QPointer<QWidget> extendController;
};

} // namespace Kvl::UiBase
