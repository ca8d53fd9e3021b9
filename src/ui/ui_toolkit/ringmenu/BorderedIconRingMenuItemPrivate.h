/*
 * Adds the outer band's path, its thickness and a switch back to the base painting to the icon
 * item's private data.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/BorderedIconRingMenuItem.h>
#include <ui_toolkit/ringmenu/IconRingMenuItemPrivate.h>

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT BorderedIconRingMenuItemPrivate : public IconRingMenuItemPrivate {
public:
    BorderedIconRingMenuItemPrivate();
    ~BorderedIconRingMenuItemPrivate() override;

    void PaintShape(QPainter* painter) override;
    void UpdatePaintPath(QSize size) override;

    int borderThickness = 6;
    // Rebuilt by UpdatePaintPath, so a new borderThickness shows after the next rebuild.
    QPainterPath borderPath;
    bool useBasePaint = false;
};

} // namespace Kvl::UiToolkit
