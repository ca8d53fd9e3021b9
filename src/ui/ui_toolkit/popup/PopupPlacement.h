#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/popup/EPopupLayout.h>

#include <QList>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a popup goes beside its anchor, as pure functions of global
// geometry, so that placements over several screens can be checked without any.
namespace Kvl::UiToolkit::PopupPlacement {

// The side named by the 3 x 3 grid of the area's bounds that holds point
// (edges included, cells tested row by row); above-left when none does.
KVL_UI_TOOLKIT_EXPORT UiBase::EArrowPosition ChooseByArea(const QPoint& point, const QRectF& area);

// The screen that holds point, or the nearest one when none does; invalid
// without screens.
KVL_UI_TOOLKIT_EXPORT QRect ScreenOf(const QPoint& point, const QList<QRect>& screens);

// The frame a popup must fit in: the application window on the screen of the
// point, or that screen alone when there is no window (invalid appWindow) or
// the window lies on another screen.
KVL_UI_TOOLKIT_EXPORT QRect FrameFor(const QPoint& point, const QList<QRect>& screens, const QRect& appWindow);

// Replaces a side on which content of the given size would pass the frame
// less 10 pixels: the opposite side, for corners first the horizontal mirror,
// then the vertical flip; a replacement is not tested again.
KVL_UI_TOOLKIT_EXPORT UiBase::EArrowPosition FitToFrame(UiBase::EArrowPosition position, const QPoint& point,
                                                        const QSize& content, const QRect& frame);

// The point where the line from point toward the side's end of the shape's
// bounds first crosses the shape's outline; point itself for an empty shape
// or without a crossing.
KVL_UI_TOOLKIT_EXPORT QPoint AnchorOnPath(const QPoint& point, UiBase::EArrowPosition position,
                                          const QPainterPath& shape);

struct SPopupShape {
    QPoint topLeft;     // global
    QPainterPath shape; // popup coordinates
};

// The popup's position for an anchor and the outline it paints: the content's
// rectangle, with margins and an arrow triangle at corners in the arrow layout.
KVL_UI_TOOLKIT_EXPORT SPopupShape BuildShape(const QPoint& anchor, const QSize& content,
                                             UiBase::EArrowPosition position, EPopupLayout layout, int arrowBaseOffset,
                                             int marginX = 10, int marginY = 10);

// Moves a popup of the given content size inside the application window,
// 5 pixels from each edge; the right and bottom edges win over the left and
// top when the popup is larger than the window.
KVL_UI_TOOLKIT_EXPORT QPoint ClampIntoWindow(const QPoint& topLeft, const QSize& content, const QRect& appWindow);

// Beside a ring-menu item (centre and diameter in global coordinates): when
// the side suits the direction from the item's centre, cuts a circle of the
// item out of the popup's rectangle and moves the popup off the ring. False,
// with nothing changed, when the side does not suit.
KVL_UI_TOOLKIT_EXPORT bool FitToRingItem(UiBase::EArrowPosition position, const QPoint& itemCentre, int itemDiameter,
                                         int ringInset, const QSize& content, QPoint& topLeft, QPainterPath& shape);

} // namespace Kvl::UiToolkit::PopupPlacement
