#pragma once

#include <ui_base/button/ToolButtonWithButtonMenu.h>
#include <ui_base/button/ToolButtonWithMenuPrivate.h>

#include <QColor>

namespace Kvl::UiBase {

class KVL_UI_BASE_EXPORT ToolButtonWithButtonMenuPrivate : public ToolButtonWithMenuPrivate {
public:
    ToolButtonWithButtonMenuPrivate();
    ~ToolButtonWithButtonMenuPrivate() override;

    void Reset() override;

    bool extendModeEnabled = false;
    bool inExtendMode = false;
    bool clearSelectionOnHide = false;
    QIcon savedIcon;
    QPainterPath arrowPath;
    QColor arrowColour;
    QPointer<ToolButton> extendedButton;
    // Whether the extended button's panel was on screen when a click on this
    // button began, before the toolbar hid the open panels for the click.
    bool panelShownAtClick = false;
};

} // namespace Kvl::UiBase
