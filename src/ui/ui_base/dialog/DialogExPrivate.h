#pragma once

#include "kvl_ui_base_export.h"

#include <QList>
#include <QPoint>
#include <QRect>

namespace Kvl {
namespace UiToolkit {

// State of a self-framed dialog; dialogs that need more derive their own.
class KVL_UI_BASE_EXPORT DialogExPrivate {
public:
    explicit DialogExPrivate(bool isFrameless = false);
    virtual ~DialogExPrivate();

    DialogExPrivate(const DialogExPrivate&) = delete;
    DialogExPrivate& operator=(const DialogExPrivate&) = delete;

    bool dismissByDefaultEvents = true;
    int moveBarHeight = 32;
    QPoint lastDragPos;
    bool moving = false;
    bool resizing = false;
    QRect moveArea;
    QList<QRect> gripAreas;
    int hitArea = 8;
    bool frameless = false;
};

} // namespace UiToolkit
} // namespace Kvl
