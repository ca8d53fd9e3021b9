/*
 * Adds to the shared tooltip state what only the label needs: its press flag, pixmaps and
 * switches, with their defaults.
 */
#pragma once

#include <ui_toolkit/tooltip/TooltipState.h>

#include <QPixmap>

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT TLabelPrivate : public TooltipState {
public:
    ~TLabelPrivate() override;

    bool pressed = false;
    bool changeIconOnHover = false;
    QPixmap hoveredPixmap;
    QPixmap normalPixmap;
    bool clickToDismiss = true;
    bool instantShow = false;
};

} // namespace Kvl::UiToolkit
