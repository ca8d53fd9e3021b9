/*
 * Sets an arrowed window's state to its defaults, which leave the layout and the shadow untouched,
 * and deletes the shadow at the end.
 */
#include <ui_base/window/ArrowedWindowPrivate.h>

#include <QGraphicsDropShadowEffect>

namespace Kvl::UiBase {

ArrowedWindowPrivate::ArrowedWindowPrivate()
{
    // During construction this virtual call reaches only this class's version, so a derived state
    // has to apply its own defaults.
    SetDefaults();
}

ArrowedWindowPrivate::~ArrowedWindowPrivate()
{
    // Deleting an installed effect detaches it from the window first.
    delete shadow.data();
}

void ArrowedWindowPrivate::SetDefaults()
{
    attachedWidget = nullptr;
    outline = QPainterPath();
    borderWidth = 1;
    borderColour = QColor(Qt::gray);
    borderPenStyle = Qt::SolidLine;
    borderJoinStyle = Qt::MiterJoin;
    arrowPoint = QPoint();
    autoDecideArrowPosition = true;
    relayoutOnShow = false;
    arrows = {ArrowedWindow::SArrowParam()};
    currentArrow = ArrowedWindow::SArrowParam();
    contentMargin = 0;
    cornerRadius = 5;
    backgroundColour = QColor();
    bounds = QRect();
    partialBackgroundRect = QRect();
    partialBackgroundColour = QColor();
    partialBackgroundEnabled = false;
}

} // namespace Kvl::UiBase
