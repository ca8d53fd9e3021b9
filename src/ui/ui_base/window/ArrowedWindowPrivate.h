#pragma once

#include <ui_base/window/ArrowedWindow.h>

#include <QPointer>

class QGraphicsDropShadowEffect;
class QVBoxLayout;

namespace Kvl::UiBase {

// State of an ArrowedWindow; derived windows extend it.
class KVL_UI_BASE_EXPORT ArrowedWindowPrivate {
public:
    ArrowedWindowPrivate();
    virtual ~ArrowedWindowPrivate();

    ArrowedWindowPrivate(const ArrowedWindowPrivate&) = delete;
    ArrowedWindowPrivate& operator=(const ArrowedWindowPrivate&) = delete;

    virtual void SetDefaults();

    QVBoxLayout* layout = nullptr;
    QPointer<QWidget> attachedWidget; // not owned; cleared if it is deleted
    QPainterPath outline;             // body and arrow, window coordinates
    int borderWidth = 1;
    QColor borderColour;
    Qt::PenStyle borderPenStyle = Qt::SolidLine;
    Qt::PenJoinStyle borderJoinStyle = Qt::MiterJoin;
    QPoint arrowPoint;
    bool autoDecideArrowPosition = true;
    bool relayoutOnShow = false;
    // Guarded: installing another effect on the window deletes this one.
    QPointer<QGraphicsDropShadowEffect> shadow;
    QList<ArrowedWindow::SArrowParam> arrows;
    ArrowedWindow::SArrowParam currentArrow;
    int contentMargin = 0;
    int cornerRadius = 5;
    QColor backgroundColour;
    QRect bounds;
    QRect partialBackgroundRect;
    QColor partialBackgroundColour;
    bool partialBackgroundEnabled = false;
};

} // namespace Kvl::UiBase
