/*
 * Computes where a popup goes and what outline it has, from points and rectangles alone, touching
 * no widget and keeping nothing between calls. For an unspecified side, ChooseByArea() proposes
 * one and FitToFrame() flips it where the popup would pass the frame from FrameFor().
 * AnchorOnPath() then moves the point onto the anchor's outline, and BuildShape() derives the
 * position and the outline from it. FitToRingItem() and ClampIntoWindow() adjust that result
 * afterwards. Positions are global, while outlines are in the popup's own coordinates.
 */
#include "ui_toolkit/popup/PopupPlacement.h"

#include <QLineF>
#include <QPolygonF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Kvl::UiToolkit::PopupPlacement {

using UiBase::EArrowPosition;

namespace {

// Room kept between a popup and the frame it must fit in.
const int kFrameInset = 10;
// Room kept between a popup and the application window's edges.
const int kWindowInset = 5;

// Flips a corner vertically only, so its left or right half stays. A value that names no side
// comes back unchanged.
EArrowPosition Opposite(EArrowPosition position)
{
    switch (position) {
    case UiBase::EArrowPosition_Below: return UiBase::EArrowPosition_Above;
    case UiBase::EArrowPosition_Above: return UiBase::EArrowPosition_Below;
    case UiBase::EArrowPosition_Right: return UiBase::EArrowPosition_Left;
    case UiBase::EArrowPosition_Left: return UiBase::EArrowPosition_Right;
    case UiBase::EArrowPosition_BelowRight: return UiBase::EArrowPosition_AboveRight;
    case UiBase::EArrowPosition_AboveRight: return UiBase::EArrowPosition_BelowRight;
    case UiBase::EArrowPosition_BelowLeft: return UiBase::EArrowPosition_AboveLeft;
    case UiBase::EArrowPosition_AboveLeft: return UiBase::EArrowPosition_BelowLeft;
    default: return position;
    }
}

// Flips corners horizontally and leaves the four plain sides alone. Together with Opposite() it
// reaches the diagonally opposite corner.
EArrowPosition Mirror(EArrowPosition position)
{
    switch (position) {
    case UiBase::EArrowPosition_BelowRight: return UiBase::EArrowPosition_BelowLeft;
    case UiBase::EArrowPosition_BelowLeft: return UiBase::EArrowPosition_BelowRight;
    case UiBase::EArrowPosition_AboveLeft: return UiBase::EArrowPosition_AboveRight;
    case UiBase::EArrowPosition_AboveRight: return UiBase::EArrowPosition_AboveLeft;
    default: return position;
    }
}

// Zero inside the rectangle. QRect::right() is the last pixel inside, so for a 1920 pixel wide
// screen at 0, x = 1930 is 11 away and gives 121. The sum is 64-bit because squares of large
// desktop distances pass the 32-bit range.
qint64 DistanceSquared(const QPoint& point, const QRect& rect)
{
    const qint64 dx =
        point.x() < rect.left() ? rect.left() - point.x() : (point.x() > rect.right() ? point.x() - rect.right() : 0);
    const qint64 dy =
        point.y() < rect.top() ? rect.top() - point.y() : (point.y() > rect.bottom() ? point.y() - rect.bottom() : 0);
    return dx * dx + dy * dy;
}

// Where the line from point aims on the bounds for a side; corners aim along
// the 45-degree diagonal far enough to leave the bounds.
QPointF AimFor(const QPointF& p, EArrowPosition position, const QRectF& b)
{
    const qreal right = b.x() + b.width();
    const qreal bottom = b.y() + b.height();
    switch (position) {
    case UiBase::EArrowPosition_Below: return {b.x() + b.width() / 2, bottom};
    case UiBase::EArrowPosition_Above: return {b.x() + b.width() / 2, b.y()};
    case UiBase::EArrowPosition_Right: return {right, b.y() + b.height() / 2};
    // The larger of the two distances makes sure the diagonal reaches beyond the nearer edge. In
    // bounds of 100 by 40 at the origin, the point (50, 20) has k = 50 and aims at (100, 70),
    // crossing the bottom edge at (70, 40).
    case UiBase::EArrowPosition_BelowRight: {
        const qreal k = std::max(right - p.x(), bottom - p.y());
        return p + QPointF(k, k);
    }
    case UiBase::EArrowPosition_BelowLeft: {
        const qreal k = std::max(p.x() - b.x(), bottom - p.y());
        return p + QPointF(-k, k);
    }
    case UiBase::EArrowPosition_AboveLeft: {
        const qreal k = std::max(p.x() - b.x(), p.y() - b.y());
        return p + QPointF(-k, -k);
    }
    case UiBase::EArrowPosition_AboveRight: {
        const qreal k = std::max(right - p.x(), p.y() - b.y());
        return p + QPointF(k, -k);
    }
    // Serves the left side, aiming at the middle of the left edge.
    default: return {b.x(), b.y() + b.height() / 2};
    }
}

// The point of the circle's centre, in popup coordinates, before the ring offset.
QPoint RingBasePoint(EArrowPosition position, int w, int h)
{
    switch (position) {
    case UiBase::EArrowPosition_Below: return {w / 2, 0};
    case UiBase::EArrowPosition_BelowRight: return {0, 0};
    case UiBase::EArrowPosition_BelowLeft: return {w, 0};
    case UiBase::EArrowPosition_Right: return {0, h / 2};
    case UiBase::EArrowPosition_Left: return {w, h / 2};
    case UiBase::EArrowPosition_AboveRight: return {0, h};
    case UiBase::EArrowPosition_AboveLeft: return {w, h};
    // Serves the side above, where the popup's bottom edge faces the item.
    default: return {w / 2, h};
    }
}

// The popup's corner or edge centre nearest the item for a side.
QPoint NearPoint(EArrowPosition position, const QPoint& topLeft, int w, int h)
{
    const int px = topLeft.x();
    const int py = topLeft.y();
    switch (position) {
    case UiBase::EArrowPosition_Below: return {px + w / 2, py};
    case UiBase::EArrowPosition_Above: return {px + w / 2, py + h};
    case UiBase::EArrowPosition_Right: return {px, py + h / 2};
    case UiBase::EArrowPosition_Left: return {px + w, py + h / 2};
    case UiBase::EArrowPosition_BelowLeft: return {px + w, py};
    case UiBase::EArrowPosition_AboveLeft: return {px + w, py + h};
    case UiBase::EArrowPosition_AboveRight: return {px, py + h};
    // Serves the side below right, whose nearest corner is the top left itself.
    default: return {px, py};
    }
}

bool SuitsAngle(EArrowPosition position, qreal m)
{
    auto any = [position](std::initializer_list<EArrowPosition> allowed) {
        return std::find(allowed.begin(), allowed.end(), position) != allowed.end();
    };
    if (m <= 90) {
        return any({UiBase::EArrowPosition_Above, UiBase::EArrowPosition_Right, UiBase::EArrowPosition_AboveRight});
    }
    if (m <= 180) {
        return any({UiBase::EArrowPosition_Above, UiBase::EArrowPosition_Left, UiBase::EArrowPosition_AboveLeft});
    }
    if (m <= 270) {
        return any({UiBase::EArrowPosition_Below, UiBase::EArrowPosition_Left, UiBase::EArrowPosition_BelowLeft});
    }
    return any({UiBase::EArrowPosition_Below, UiBase::EArrowPosition_Right, UiBase::EArrowPosition_BelowRight});
}

} // namespace

// Splits the area into three by three cells and takes the side its cell stands for; the centre
// cell means below. Cells include their borders, so on a shared border the first one in row order
// wins: in a 300 by 300 area at the origin, (100, 50) falls into the first cell, above left. A
// point outside the area also yields above left, and so does an empty area.
EArrowPosition ChooseByArea(const QPoint& point, const QRectF& area)
{
    static const EArrowPosition kCells[9] = {
        UiBase::EArrowPosition_AboveLeft, UiBase::EArrowPosition_Above, UiBase::EArrowPosition_AboveRight,
        UiBase::EArrowPosition_Left,      UiBase::EArrowPosition_Below, UiBase::EArrowPosition_Right,
        UiBase::EArrowPosition_BelowLeft, UiBase::EArrowPosition_Below, UiBase::EArrowPosition_BelowRight};
    const qreal cellW = area.width() / 3;
    const qreal cellH = area.height() / 3;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const qreal left = area.x() + column * cellW;
            const qreal top = area.y() + row * cellH;
            if (point.x() >= left && point.x() <= left + cellW && point.y() >= top && point.y() <= top + cellH) {
                return kCells[row * 3 + column];
            }
        }
    }
    return UiBase::EArrowPosition_AboveLeft;
}

// Picks the nearest screen, so a point in a gap between screens still gets one. At equal distance
// the earlier screen wins, and an empty list yields a null rectangle.
QRect ScreenOf(const QPoint& point, const QList<QRect>& screens)
{
    QRect nearest;
    qint64 best = std::numeric_limits<qint64>::max();
    for (const QRect& screen : screens) {
        const qint64 distance = DistanceSquared(point, screen);
        if (distance < best) {
            best = distance;
            nearest = screen;
        }
    }
    return nearest;
}

// The frame is the part of the application window on the point's screen. A window at (1500, 100)
// of 800 by 600 on a 1920 by 1080 screen at the origin leaves 420 by 600. If the two do not
// overlap, the whole screen is used.
QRect FrameFor(const QPoint& point, const QList<QRect>& screens, const QRect& appWindow)
{
    const QRect screen = ScreenOf(point, screens);
    if (!appWindow.isValid()) {
        return screen;
    }
    if (!screen.isValid()) {
        return appWindow;
    }
    const QRect shared = appWindow.intersected(screen);
    return shared.isEmpty() ? screen : shared;
}

// Flips the side at most once per axis and does not test the result again, so a popup that fits on
// neither side is flipped all the same. In a 1000 by 800 frame at the origin the right limit is
// 989: from x = 950, a popup 200 wide reaches 1150, and below right becomes below left.
EArrowPosition FitToFrame(EArrowPosition position, const QPoint& point, const QSize& content, const QRect& frame)
{
    if (!frame.isValid()) {
        return position;
    }
    const int left = frame.left() + kFrameInset;
    const int top = frame.top() + kFrameInset;
    const int right = frame.right() - kFrameInset;
    const int bottom = frame.bottom() - kFrameInset;
    const int px = point.x();
    const int py = point.y();
    const int w = content.width();
    const int h = content.height();
    // Measured from the point with the full content size, before any margin or offset, so these
    // tell only whether there is room in that direction.
    const bool passesRight = px + w > right;
    const bool passesLeft = px - w < left;
    const bool passesBottom = py + h > bottom;
    const bool passesTop = py - h < top;

    EArrowPosition fitted = position;
    switch (position) {
    case UiBase::EArrowPosition_Below: return passesBottom ? Opposite(position) : position;
    case UiBase::EArrowPosition_Above: return passesTop ? Opposite(position) : position;
    case UiBase::EArrowPosition_Right: return passesRight ? Opposite(position) : position;
    case UiBase::EArrowPosition_Left: return passesLeft ? Opposite(position) : position;
    // The corners check both axes separately. Passing right and bottom turns below right first
    // into below left, then into above left.
    case UiBase::EArrowPosition_BelowRight:
        fitted = passesRight ? Mirror(fitted) : fitted;
        return passesBottom ? Opposite(fitted) : fitted;
    case UiBase::EArrowPosition_BelowLeft:
        fitted = passesLeft ? Mirror(fitted) : fitted;
        return passesBottom ? Opposite(fitted) : fitted;
    case UiBase::EArrowPosition_AboveRight:
        fitted = passesRight ? Mirror(fitted) : fitted;
        return passesTop ? Opposite(fitted) : fitted;
    case UiBase::EArrowPosition_AboveLeft:
        fitted = passesLeft ? Mirror(fitted) : fitted;
        return passesTop ? Opposite(fitted) : fitted;
    default: return position;
    }
}

// Follows a line from the point towards the chosen side and returns its first crossing found in
// outline order. For a 100 by 40 rectangle at the origin, (50, 20) with the side below becomes
// (50, 40). With an empty shape or no crossing, the point itself is the anchor.
QPoint AnchorOnPath(const QPoint& point, EArrowPosition position, const QPainterPath& shape)
{
    if (shape.isEmpty()) {
        return point;
    }
    const QPointF p(point);
    const QLineF aim(p, AimFor(p, position, shape.boundingRect()));
    const QPolygonF outline = shape.toFillPolygon(QTransform());
    for (int i = 0; i + 1 < outline.size(); ++i) {
        QPointF crossing;
        // Only a crossing within both segments counts; one on their extensions would lie off the
        // outline.
        if (aim.intersects(QLineF(outline[i], outline[i + 1]), &crossing) == QLineF::BoundedIntersection) {
            return crossing.toPoint();
        }
    }
    return point;
}

SPopupShape BuildShape(const QPoint& anchor, const QSize& content, EArrowPosition position, EPopupLayout layout,
                       int arrowBaseOffset, int marginX, int marginY)
{
    const bool arrowed = layout == EPopupLayout_Arrow;
    // Margins make room for the arrow, so the other layouts get none.
    const int mx = arrowed ? marginX : 0;
    const int my = arrowed ? marginY : 0;
    const int b = arrowBaseOffset;
    const int w = content.width();
    const int h = content.height();
    const int ax = anchor.x();
    const int ay = anchor.y();

    SPopupShape result;
    QRect body(0, 0, w, h);
    QPolygon triangle;
    // The four plain sides centre the popup on the anchor and have no triangle, even in the arrow
    // layout. At the corners the first triangle point is the tip, and it lands on the anchor once
    // topLeft is added.
    switch (position) {
    case UiBase::EArrowPosition_Below: result.topLeft = {ax - w / 2, ay}; break;
    case UiBase::EArrowPosition_Above: result.topLeft = {ax - w / 2, ay - h}; break;
    case UiBase::EArrowPosition_Right: result.topLeft = {ax, ay - h / 2}; break;
    case UiBase::EArrowPosition_Left: result.topLeft = {ax - w, ay - h / 2}; break;
    case UiBase::EArrowPosition_BelowRight:
        result.topLeft = {ax, ay};
        body = QRect(mx, my, w, h);
        // With margins of 10 and a base offset of 5 the triangle is (0, 0), (10, 15), (15, 10).
        // Its base cuts across the corner of the body at (10, 10), so the two overlap and merge
        // into one outline.
        triangle << QPoint(0, 0) << QPoint(mx, my + b) << QPoint(mx + b, my);
        break;
    case UiBase::EArrowPosition_BelowLeft:
        result.topLeft = {ax - w, ay};
        body = QRect(0, my, w, h);
        triangle << QPoint(w, 0) << QPoint(w - 1, my + b) << QPoint(w - 1 - b, my);
        break;
    case UiBase::EArrowPosition_AboveLeft:
        result.topLeft = {ax - w, ay - h};
        triangle << QPoint(w, h) << QPoint(w - 1, h - 1 - b) << QPoint(w - 1 - b, h - 1);
        break;
    case UiBase::EArrowPosition_AboveRight:
        result.topLeft = {ax, ay - h};
        body = QRect(mx, 0, w, h);
        triangle << QPoint(0, h) << QPoint(mx, h - 1 - b) << QPoint(mx + b, h - 1);
        break;
    // No side means no body: the outline stays empty and nothing is painted.
    default:
        result.topLeft = {ax, ay};
        body = QRect();
        break;
    }
    if (!body.isNull()) {
        result.shape.addRect(QRectF(body));
    }
    if (arrowed && !triangle.isEmpty()) {
        QPainterPath arrow;
        arrow.addPolygon(QPolygonF(triangle));
        arrow.closeSubpath();
        // United rather than added, so the border is not drawn along the seam between arrow and
        // body.
        result.shape = result.shape.united(arrow);
    }
    return result;
}

QPoint ClampIntoWindow(const QPoint& topLeft, const QSize& content, const QRect& appWindow)
{
    // Clamped against the window's own left and top: a window on a screen
    // right of or above the primary one must not pull popups onto another screen.
    int x = std::max(topLeft.x(), appWindow.left() + kWindowInset);
    int y = std::max(topLeft.y(), appWindow.top() + kWindowInset);
    // Checked after the left and top limits, so the right and bottom limits win when the popup is
    // larger than the window. In an 800 pixel wide window at 0, a popup 200 wide at x = 700 would
    // end at 900, past 794, and moves to 594.
    if (x + content.width() > appWindow.right() - kWindowInset) {
        x = appWindow.right() - content.width() - kWindowInset;
    }
    if (y + content.height() > appWindow.bottom() - kWindowInset) {
        y = appWindow.bottom() - content.height() - kWindowInset;
    }
    return {x, y};
}

// Replaces the outline with one that has the ring cut out and moves the popup towards the item.
// When it returns false, topLeft and shape are untouched.
bool FitToRingItem(EArrowPosition position, const QPoint& itemCentre, int itemDiameter, int ringInset,
                   const QSize& content, QPoint& topLeft, QPainterPath& shape)
{
    const int w = content.width();
    const int h = content.height();
    const int r = itemDiameter / 2;
    const QPointF centre(itemCentre);
    const QLineF reference(centre, QPointF(0, centre.y()));
    qreal m = reference.angleTo(QLineF(centre, QPointF(NearPoint(position, topLeft, w, h))));
    if (m < 180) {
        m += 180;
    }
    m = std::fmod(m, 360.0);
    if (!SuitsAngle(position, m)) {
        return false;
    }
    const qreal theta = qDegreesToRadians(m);
    int s = r - ringInset;
    // A ring no larger than the inset would put its centre on or inside the popup's edge. For a
    // diameter of 40 and an inset of 20, s is 0 and becomes 10.
    if (s <= 0) {
        s = itemDiameter / 4;
    }
    const int u = int(std::trunc(s * std::sin(theta)));
    const int v = int(std::trunc(-s * std::cos(theta)));
    const QPoint circleCentre = RingBasePoint(position, w, h) + QPoint(v, u);

    QPainterPath body;
    body.addRect(QRectF(0, 0, w, h));
    QPainterPath circle;
    circle.addEllipse(QPointF(circleCentre), r, r);
    // For a popup straight left of its item, a diameter of 100 and an inset of 20 put the circle's
    // centre 30 pixels right of the popup's right edge. With its radius of 50 it cuts 20 pixels
    // into the body.
    shape = body.subtracted(circle);

    // Moves the popup 5 pixels less than the inset, so an inset of 20 shifts it by 15.
    const int shift = ringInset - 5;
    topLeft += QPoint(int(std::trunc(-shift * std::cos(theta))), int(std::trunc(shift * std::sin(theta))));
    return true;
}

} // namespace Kvl::UiToolkit::PopupPlacement
