/*
 * Works out where a popup goes beside a reference widget or point so that it stays inside the
 * active window, with or without an arrow. The setters store the state; the GetPosition overload
 * that returns bool resolves the reference rectangle and hands over to one of two searches.
 * Without an arrow the search walks the priority list of sides; with one it builds pairs of arrow
 * and side and has the popup measure itself for the arrow. Both check candidates with
 * VerifyPosition and record the side in use, so Direction() is up to date only after a placement.
 */
#include <ui_base/window/UiUtils.h>
#include <ui_base/window/WidgetPosCalculator.h>
#include <ui_base/window/WidgetPosCalculatorPrivate.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace Kvl::UiBase {

namespace {

constexpr int kAreaMargin = 30;
// The arrow keeps this much of the window's span when it slides.
constexpr int kArrowSlideReserve = 70;
// Turns a reference point into a 7 by 7 square, from -3 to 3 on both axes, so that the formulas
// for a reference widget serve it too.
constexpr int kRefPointHalfSize = 3;

using Arrow = ArrowedWindow::SArrowParam;

// The popup lies opposite its arrow: an arrow on the right edge means a popup left of the
// reference. Corners count as sideways, so bottom-left gives right, although ArrowPositionsFor
// also offers that corner for above.
EDirection DirectionOfArrow(ArrowedWindow::EArrowPosition position)
{
    switch (position) {
    case ArrowedWindow::eArrowPositionRight:
    case ArrowedWindow::eArrowPositionTopRight:
    case ArrowedWindow::eArrowPositionBottomRight: return eDirectionLeft;
    case ArrowedWindow::eArrowPositionLeft:
    case ArrowedWindow::eArrowPositionTopLeft:
    case ArrowedWindow::eArrowPositionBottomLeft: return eDirectionRight;
    case ArrowedWindow::eArrowPositionTop: return eDirectionBelow;
    case ArrowedWindow::eArrowPositionBottom: return eDirectionAbove;
    default: return eDirectionNone;
    }
}

// Inverse of DirectionOfArrow, with the centred position ahead of the corners. Each corner appears
// under two sides, for example top-left under right and below.
QList<ArrowedWindow::EArrowPosition> ArrowPositionsFor(EDirection direction)
{
    switch (direction) {
    case eDirectionLeft:
        return {ArrowedWindow::eArrowPositionRight, ArrowedWindow::eArrowPositionTopRight,
                ArrowedWindow::eArrowPositionBottomRight};
    case eDirectionRight:
        return {ArrowedWindow::eArrowPositionLeft, ArrowedWindow::eArrowPositionTopLeft,
                ArrowedWindow::eArrowPositionBottomLeft};
    case eDirectionAbove:
        return {ArrowedWindow::eArrowPositionBottom, ArrowedWindow::eArrowPositionBottomLeft,
                ArrowedWindow::eArrowPositionBottomRight};
    case eDirectionBelow:
        return {ArrowedWindow::eArrowPositionTop, ArrowedWindow::eArrowPositionTopLeft,
                ArrowedWindow::eArrowPositionTopRight};
    default: return {};
    }
}

// Centred positions pass none of the four corner tests, which keeps their tip on the middle of the
// reference.
bool IsLeftCorner(int position)
{
    return position == ArrowedWindow::eArrowPositionTopLeft || position == ArrowedWindow::eArrowPositionBottomLeft;
}

bool IsRightCorner(int position)
{
    return position == ArrowedWindow::eArrowPositionTopRight || position == ArrowedWindow::eArrowPositionBottomRight;
}

bool IsTopCorner(int position)
{
    return position == ArrowedWindow::eArrowPositionTopLeft || position == ArrowedWindow::eArrowPositionTopRight;
}

bool IsBottomCorner(int position)
{
    return position == ArrowedWindow::eArrowPositionBottomLeft || position == ArrowedWindow::eArrowPositionBottomRight;
}

QPoint GlobalOrigin(const QWidget* widget)
{
    return widget->mapToGlobal(QPoint(0, 0));
}

} // namespace

WidgetPosCalculator::WidgetPosCalculator(QObject* parent) : WidgetPosCalculator(*new WidgetPosCalculatorPrivate, parent)
{}

// Takes ownership of d, which must come from new because the destructor deletes it.
WidgetPosCalculator::WidgetPosCalculator(WidgetPosCalculatorPrivate& d, QObject* parent) : QObject(parent), d_ptr(&d) {}

WidgetPosCalculator::~WidgetPosCalculator()
{
    delete d_ptr;
}

void WidgetPosCalculator::Initialize() {}

void WidgetPosCalculator::SetWidget(QWidget* widget)
{
    d_ptr->widget = widget;
}

QWidget* WidgetPosCalculator::Widget() const
{
    return d_ptr->widget;
}

// Whichever of SetRefWidget and SetRefPoint ran last decides the reference. A null widget does not
// fall back to the point: GetRefGeometry then fails and nothing is placed.
void WidgetPosCalculator::SetRefWidget(QWidget* widget)
{
    d_ptr->refWidget = widget;
    d_ptr->useRefWidget = true;
}

QWidget* WidgetPosCalculator::RefWidget() const
{
    return d_ptr->refWidget;
}

void WidgetPosCalculator::SetRefPoint(const QPoint& globalPoint)
{
    d_ptr->refPoint = globalPoint;
    d_ptr->useRefWidget = false;
}

// Returns the stored global point, which keeps its last value while a reference widget is in use.
const QPoint& WidgetPosCalculator::RefWiget() const
{
    return d_ptr->refPoint;
}

void WidgetPosCalculator::SetBaseOffset(int offset)
{
    d_ptr->baseOffset = offset;
}

int WidgetPosCalculator::BaseOffset() const
{
    return d_ptr->baseOffset;
}

void WidgetPosCalculator::SetAlignment(EWidgetsAlign alignment)
{
    d_ptr->alignment = alignment;
}

EWidgetsAlign WidgetPosCalculator::Alignment() const
{
    return d_ptr->alignment;
}

// Moves only placements without an arrow; like the alignment, it plays no part in the arrowed
// formulas.
void WidgetPosCalculator::SetAdditionalOffset(const QPoint& offset)
{
    d_ptr->additionalOffset = offset;
}

QPoint WidgetPosCalculator::AdditionalOffset() const
{
    return d_ptr->additionalOffset;
}

void WidgetPosCalculator::SetDirection(EDirection direction)
{
    d_ptr->directions = {direction};
    d_ptr->currentDirection = direction;
    GetFullPriorityDirectionList();
}

void WidgetPosCalculator::SetDirections(const QList<EDirection>& directions)
{
    d_ptr->directions = directions;
    // Completing the list first guarantees that first() has an element, even if the caller passed
    // an empty list; that one becomes left, above, right, below.
    GetFullPriorityDirectionList();
    d_ptr->currentDirection = d_ptr->directions.first();
}

const QList<EDirection>& WidgetPosCalculator::Directions() const
{
    return d_ptr->directions;
}

// The const GetPosition searches update this value through d_ptr, so it names the side tried last,
// which may differ from the one that was set.
EDirection WidgetPosCalculator::Direction(int /*unused*/) const
{
    return d_ptr->currentDirection;
}

const QList<WidgetPosCalculator::ArrowPair>& WidgetPosCalculator::ArrowPairs() const
{
    return d_ptr->arrowPairs;
}

// Completes the list in place so that it holds all four sides and a search can fall back to any of
// them. For example, {above} becomes above, below, left, right, and {left, above} becomes left,
// above, right, below.
void WidgetPosCalculator::GetFullPriorityDirectionList()
{
    QList<EDirection>& list = d_ptr->directions;
    list.removeAll(eDirectionNone);
    // The caller's sides first, then their opposites, then the rest.
    const auto addOpposite = [&list](EDirection side, EDirection opposite) {
        if (list.contains(side) && !list.contains(opposite))
            list.append(opposite);
    };
    addOpposite(eDirectionLeft, eDirectionRight);
    addOpposite(eDirectionRight, eDirectionLeft);
    addOpposite(eDirectionAbove, eDirectionBelow);
    addOpposite(eDirectionBelow, eDirectionAbove);
    for (EDirection side : {eDirectionLeft, eDirectionAbove, eDirectionRight, eDirectionBelow}) {
        if (!list.contains(side))
            list.append(side);
    }
}

// The result is relative to the popup's parent if it has one and global otherwise. A reference at
// global (300, 200) with the parent at (100, 50) starts at (200, 150). On failure out is not
// written.
bool WidgetPosCalculator::GetRefGeometry(QRect& out) const
{
    const QWidget* parent = d_ptr->widget ? d_ptr->widget->parentWidget() : nullptr;
    if (d_ptr->useRefWidget) {
        const QWidget* ref = d_ptr->refWidget;
        if (!ref)
            return false;
        const QRect r = ref->rect();
        if (parent)
            out = r.translated(GlobalOrigin(ref) - GlobalOrigin(parent));
        else
            out = QRect(ref->mapToGlobal(r.topLeft()), ref->mapToGlobal(r.bottomRight()));
        return true;
    }
    const QRect square(QPoint(-kRefPointHalfSize, -kRefPointHalfSize), QPoint(kRefPointHalfSize, kRefPointHalfSize));
    out = square.translated(parent ? d_ptr->refPoint - GlobalOrigin(parent) : d_ptr->refPoint);
    return true;
}

// Shrinks the active window's rectangle by the margin and by the visible panels docked to the
// flyout, since those need room beside the popup. In an 800 by 600 window with a 100 wide panel on
// the left, the margins are 130 on the left and 30 elsewhere, which leaves 640 by 540.
bool WidgetPosCalculator::GetMaxAvailableMovingArea(QRect& out) const
{
    QWidget* popup = d_ptr->widget;
    const QWidget* activeWindow = QApplication::activeWindow();
    if (!popup || !activeWindow)
        return false;
    QRect area = activeWindow->rect().normalized();
    QMargins margins(kAreaMargin, kAreaMargin, kAreaMargin, kAreaMargin);
    // An arrowed popup is only the frame; the docked panels are looked up on the widget attached
    // to it.
    auto* arrowed = qobject_cast<ArrowedWindow*>(popup);
    QWidget* flyout = arrowed ? arrowed->AttachedWidget() : popup;
    for (QWidget* panel : getSubWidgets(flyout)) {
        if (!panel || !panel->isVisible())
            continue;
        switch (getDirectionTo(panel)) {
        case eDirectionLeft: margins.setLeft(margins.left() + panel->width()); break;
        case eDirectionAbove: margins.setTop(margins.top() + panel->height()); break;
        case eDirectionRight: margins.setRight(margins.right() + panel->width()); break;
        case eDirectionBelow: margins.setBottom(margins.bottom() + panel->height()); break;
        default: break;
        }
    }
    out = area.marginsRemoved(margins);
    return true;
}

// True means the position can be used as it is. Otherwise correction tells how far to slide the
// arrow, not the popup, and at most one of its axes is nonzero because the first failing edge
// decides, horizontal edges before vertical ones.
bool WidgetPosCalculator::VerifyPosition(const QPoint& position, const QRect& widgetRect, QPoint& correction) const
{
    QRect area;
    // Without an active window there is no area to check against, so the position is accepted.
    if (!d_ptr->widget || !GetMaxAvailableMovingArea(area))
        return true;
    const QRect r = widgetRect.translated(position);
    const bool fitsHorizontally = r.left() >= area.left() && r.right() <= area.right();
    const bool fitsVertically = r.top() >= area.top() && r.bottom() <= area.bottom();
    if (fitsHorizontally && fitsVertically)
        return true;
    // A popup smaller than the reserve cannot slide at all; a negative limit
    // would push it further out.
    const int span = fitsHorizontally ? r.height() : r.width();
    const int limit = std::max(0, span - kArrowSlideReserve);
    // The sign is the arrow's: moving the arrow left within the window lets the window go right. A
    // 200 wide popup at x 10 with the area starting at 30 misses by 20, which is within the limit
    // of 130, so the correction is -20.
    if (r.left() < area.left())
        correction = QPoint(-std::min(limit, area.left() - r.left()), 0);
    else if (r.right() > area.right())
        correction = QPoint(std::min(limit, r.right() - area.right()), 0);
    else if (r.top() < area.top())
        correction = QPoint(0, -std::min(limit, area.top() - r.top()));
    else
        correction = QPoint(0, std::min(limit, r.bottom() - area.bottom()));
    return false;
}

// Tries the sides in priority order and stops at the first that fits. The correction is ignored
// here, as there is no arrow to slide.
QPoint WidgetPosCalculator::GetPosition(const QRect& ref, const QRect& widgetRect) const
{
    const QRect& p = widgetRect;
    const int o = d_ptr->baseOffset;
    QPoint position(0, 0);
    for (EDirection direction : d_ptr->directions) {
        d_ptr->currentDirection = direction;
        const bool sideways = direction == eDirectionLeft || direction == eDirectionRight;
        const bool vertical = direction == eDirectionAbove || direction == eDirectionBelow;
        switch (direction) {
        // QRect's right() is the last pixel inside, hence the extra 1. With the reference at 100,
        // a 50 wide popup and an offset of 5, x is 100 - 5 - 49 - 1 = 45; the popup ends at 94 and
        // five pixels stay free.
        case eDirectionLeft: position.setX(ref.left() + p.left() - o - p.right() - 1); break;
        case eDirectionRight: position.setX(ref.right() + o); break;
        case eDirectionAbove: position.setY(ref.top() + p.top() - o - p.bottom() - 1); break;
        case eDirectionBelow: position.setY(ref.bottom() + o); break;
        default: break;
        }
        if (sideways) {
            switch (d_ptr->alignment) {
            case eWidgetsAlignStart: position.setY(ref.top()); break;
            // Half the difference in height goes above the popup: for a reference from 100 to 139
            // and a popup 20 high, y is 100 + (139 - 19 - 100) / 2 = 110. A taller popup gets a
            // negative share and sticks out on both ends.
            case eWidgetsAlignCenter:
                position.setY(ref.top() + (ref.bottom() - p.bottom() + p.top() - ref.top()) / 2);
                break;
            case eWidgetsAlignEnd: position.setY(ref.bottom() - p.bottom() + p.top() - 1); break;
            default: break;
            }
        } else if (vertical) {
            switch (d_ptr->alignment) {
            case eWidgetsAlignStart: position.setX(ref.left()); break;
            case eWidgetsAlignCenter:
                position.setX(ref.left() + (ref.right() - p.right() + p.left() - ref.left()) / 2);
                break;
            case eWidgetsAlignEnd: position.setX(ref.right() - p.right() + p.left() - 1); break;
            default: break;
            }
        }
        // This does not add up over the sides: each pass sets one coordinate from the side and the
        // other from the alignment before the offset is added.
        position += d_ptr->additionalOffset;
        QPoint correction(0, 0);
        if (VerifyPosition(position, p, correction))
            break;
    }
    // If no side fits, the position for the last one stands and currentDirection names it.
    return position;
}

// Rebuilds the candidate list that ArrowPairs() exposes: the offered arrows in their order, then,
// if the choice is automatic, three positions for each side in priority order. One offered arrow
// thus gives 1 + 12 pairs, plus the closing copy of the first. Arrows without a position are
// dropped.
void WidgetPosCalculator::PrepareArrowParamPairs(const QList<Arrow>& arrows, bool autoDecide) const
{
    QList<ArrowPair>& pairs = d_ptr->arrowPairs;
    pairs.clear();
    for (const Arrow& arrow : arrows) {
        const EDirection direction = DirectionOfArrow(arrow.position);
        if (direction != eDirectionNone)
            pairs.append(ArrowPair(arrow, direction));
    }
    if (!autoDecide && pairs.size() == 1)
        return;
    if (autoDecide) {
        // Generated candidates take length and apex angle from the first offered arrow. Its offset
        // and custom angle are reset because they were meant for that arrow's own edge; with no
        // arrows offered the defaults serve.
        Arrow pattern;
        if (!arrows.isEmpty()) {
            pattern = arrows.first();
            pattern.offset = 0;
            pattern.customAngle = false;
        }
        for (EDirection direction : d_ptr->directions) {
            for (ArrowedWindow::EArrowPosition position : ArrowPositionsFor(direction)) {
                Arrow candidate = pattern;
                candidate.position = position;
                pairs.append(ArrowPair(candidate, direction));
            }
        }
    }
    if (!pairs.isEmpty())
        pairs.append(pairs.first());
}

// Places the window so that the arrow's tip, given in window coordinates, lands beside the
// reference. For a popup on the left, a reference at 100 and an offset of 5 the tip lands at 94;
// with the tip at 120 inside the window, x is 94 - 120 = -26.
QPoint WidgetPosCalculator::GetPosition(const ArrowPair& pair, const QRect& ref, const QRect& windowRect,
                                        const QPoint& tip) const
{
    const int position = pair.first.position;
    const bool custom = pair.first.customAngle;
    const EDirection direction = pair.second;
    const int o = d_ptr->baseOffset;
    const QRect& w = windowRect;
    int x = 0;
    int y = 0;
    switch (direction) {
    case eDirectionLeft: x = ref.left() + w.left() - o - 1 - tip.x(); break;
    case eDirectionRight: x = ref.right() + o + w.left() - tip.x(); break;
    case eDirectionAbove:
    case eDirectionNone: y = ref.top() + w.top() - o - 1 - tip.y(); break;
    case eDirectionBelow: y = ref.bottom() + o + w.top() - tip.y(); break;
    default: return QPoint(0, 0);
    }
    if (direction == eDirectionLeft || direction == eDirectionRight) {
        // Centred arrows and custom angles aim at the middle of the edge. A corner arrow points
        // diagonally, so its tip goes past the reference's corner: a top corner arrow points up
        // and ends below the reference.
        int tipY = (ref.top() + ref.bottom()) / 2;
        if (!custom && IsTopCorner(position))
            tipY = ref.bottom() + o;
        else if (!custom && IsBottomCorner(position))
            tipY = ref.top() - o - 1;
        y = tipY + w.top() - tip.y();
    } else {
        // The same rule along x: a left corner arrow points left, so its tip ends to the right of
        // the reference.
        int tipX = (ref.left() + ref.right()) / 2;
        if (!custom && IsLeftCorner(position))
            tipX = ref.right() + o;
        else if (!custom && IsRightCorner(position))
            tipX = ref.left() - o - 1;
        x = tipX + w.left() - tip.x();
    }
    return QPoint(x, y);
}

// The rectangle and arrow point passed in are not used, because the window's size and tip depend
// on the arrow and are measured for each candidate. The answer is (0, 0) if the popup is not an
// arrowed window or no pair can be used.
QPoint WidgetPosCalculator::GetPosition(const QRect& ref, const QRect& /*widgetRect*/,
                                        const QPoint& /*arrowPoint*/) const
{
    auto* window = qobject_cast<ArrowedWindow*>(d_ptr->widget.data());
    if (!window)
        return QPoint(0, 0);
    const QList<Arrow> arrows = window->GetArrowParams();
    PrepareArrowParamPairs(arrows, window->AutoDecideArrowPosition());
    const QList<ArrowPair> pairs = d_ptr->arrowPairs;
    // Each pair is copied, so preparing or sliding its arrow does not alter the stored arrowPairs.
    for (ArrowPair pair : pairs) {
        d_ptr->currentDirection = pair.second;
        if (!window->AttachedWidget() || pair.first.position == ArrowedWindow::eArrowPositionNone)
            continue;
        QSize size;
        QPoint tip;
        window->GetArrowWindowSize(pair.first, size, tip);
        QPoint candidate = GetPosition(pair, ref, QRect(QPoint(0, 0), size), tip);
        QPoint correction(0, 0);
        if (VerifyPosition(candidate, QRect(QPoint(0, 0), size), correction))
            return candidate;
        // Slide the arrow along its edge; the window follows so that the tip
        // still points at the reference.
        Arrow& arrow = pair.first;
        // Only one axis of the correction can be nonzero, so it also tells along which axis the
        // anchor moves.
        arrow.horizontalOffset = correction.x() != 0;
        arrow.offset += correction.x() != 0 ? correction.x() : correction.y();
        // The offset has moved the tip, so size and tip must be measured again before the final
        // position is computed. With a correction of -20 the tip normally moves 20 to the left and
        // the window lands 20 further right.
        window->GetArrowWindowSize(arrow, size, tip);
        return GetPosition(pair, ref, QRect(QPoint(0, 0), size), tip);
    }
    return QPoint(0, 0);
}

bool WidgetPosCalculator::CanPlaceWithArrow() const
{
    const auto* window = qobject_cast<const ArrowedWindow*>(d_ptr->widget.data());
    return window && window->AttachedWidget();
}

// Entry point for callers. On false, position keeps its old value: there is no popup, no reference
// widget, or an arrow was asked for on a popup that cannot carry one.
bool WidgetPosCalculator::GetPosition(QPoint& position, const QRect& widgetRect, bool withArrow,
                                      const QPoint& arrowPoint) const
{
    QWidget* popup = d_ptr->widget;
    if (!popup)
        return false;
    QRect ref;
    if (!GetRefGeometry(ref))
        return false;
    // An arrowed placement needs an arrowed popup with content; anything else
    // would answer a meaningless (0, 0).
    if (withArrow && !CanPlaceWithArrow())
        return false;
    // An invalid rectangle, such as a default QRect, stands for the popup's current size.
    const QRect popupRect = widgetRect.isValid() ? widgetRect : popup->rect();
    position = withArrow ? GetPosition(ref, popupRect, arrowPoint) : GetPosition(ref, popupRect);
    return true;
}

} // namespace Kvl::UiBase
