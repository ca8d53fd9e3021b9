#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace Kvl::UiToolkit {

class PopUpWidget;

// State of a frameless dialog; the private parts of deriving dialogs derive from it.
class KVL_UI_TOOLKIT_EXPORT SDialogPrivate {
public:
    SDialogPrivate() = default;
    virtual ~SDialogPrivate();

    SDialogPrivate(const SDialogPrivate&) = delete;
    SDialogPrivate& operator=(const SDialogPrivate&) = delete;

    QColor shadowColor;
    bool shadow = false;
    bool dismissByDefaultEvents = true;
    // Installed on the dialog, which owns it from then on.
    QPointer<QGraphicsDropShadowEffect> shadowEffect;
    bool tooltipEnabled = false;
    QPointer<PopUpWidget> tooltipPopup;
    // Guarded: a control deleted by its caller leaves no dangling address.
    QPointer<QWidget> tooltipControl;
    UiBase::EArrowPosition preferredTooltipArrowPosition = UiBase::EArrowPosition_AboveRight;
    QPainterPath shapePath;
    QString title;
};

} // namespace Kvl::UiToolkit
