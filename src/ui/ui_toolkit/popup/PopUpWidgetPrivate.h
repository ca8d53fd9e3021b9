/*
 * Holds a popup's settings together with the content, outline and timer of its current placement.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/dialog/SDialogPrivate.h>
#include <ui_toolkit/popup/EPopupLayout.h>

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT PopUpWidgetPrivate : public SDialogPrivate {
public:
    PopUpWidgetPrivate() = default;
    ~PopUpWidgetPrivate() override;

    QColor backColor = Qt::white;
    QColor borderColor = Qt::gray;
    // Guarded, since the content may be destroyed elsewhere while the popup lives on.
    QPointer<QWidget> content;
    int marginX = 10;
    int marginY = 10;
    int arrowBaseOffset = 5;
    QPainterPath shape;
    EPopupLayout popupLayout = EPopupLayout_Plain;
    // In pixels; a larger value lets the ring cut deeper into the popup.
    int ringInset = 20;
    bool rightClickToDismiss = false;
    bool activateByParent = false;
    // Null while switched off; test before use.
    QPointer<QTimer> collapseTimer;
    int collapseInterval = 1500;
    bool forceWithinAppFrame = false;
    bool useCollapseTimer = true;
    bool leaveToDismiss = true;
};

} // namespace Kvl::UiToolkit
