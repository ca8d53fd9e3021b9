/*
 * Draws a frameless window around one attached widget, as a body and a triangular arrow joined
 * into a single outline, and sizes the window to fit. An arrow first goes through PrepareArrow,
 * which works out its anchor and angle in the content's coordinates, and becomes the current
 * arrow; RebuildGeometry then derives the outline, tip, margins, window size and mask from it.
 * Painting and the getters use these stored results, so they show the state of the last rebuild.
 */
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/window/ArrowedWindow.h>
#include <ui_base/window/ArrowedWindowPrivate.h>

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLineF>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace Kvl::UiBase {

namespace {

// Largest difference per axis, in pixels, at which two points count as one; RebuildGeometry uses
// it to reject flat triangles.
constexpr double kPointTolerance = 0.00001;
// The arrow's side lines are meant as rays, but the crossing test works on segments, so they are
// made far longer than a window is wide.
constexpr double kSideLineLength = 1000000.0;
constexpr int kApexAngleStep = 10;
constexpr int kTransparentAlphaLimit = 50;
constexpr qreal kShadowBlurRadius = 15.0;

QColor ShadowColour()
{
    return QColor(192, 192, 192, 166);
}

// Relies on the eight positions being declared in one run from Top to BottomLeft. A new position
// must lie inside that run and get its own case in DefaultAngle and AnchorOf.
bool IsArrowPosition(int position)
{
    return position >= ArrowedWindow::eArrowPositionTop && position <= ArrowedWindow::eArrowPositionBottomLeft;
}

// Degrees as QTransform turns them with y growing downwards: 0 points right, 90 down, 180 left and
// 270 up.
int DefaultAngle(ArrowedWindow::EArrowPosition position)
{
    switch (position) {
    case ArrowedWindow::eArrowPositionTop: return 270;
    case ArrowedWindow::eArrowPositionBottom: return 90;
    case ArrowedWindow::eArrowPositionLeft: return 180;
    case ArrowedWindow::eArrowPositionRight: return 0;
    case ArrowedWindow::eArrowPositionTopLeft: return 225;
    case ArrowedWindow::eArrowPositionTopRight: return 315;
    case ArrowedWindow::eArrowPositionBottomRight: return 45;
    case ArrowedWindow::eArrowPositionBottomLeft: return 135;
    default: return 0;
    }
}

// QRect's right and bottom are the last pixels inside, so content 200 wide has its centre at (0 +
// 199) / 2 = 99.
QPoint AnchorOf(ArrowedWindow::EArrowPosition position, const QRect& r)
{
    const int centreX = (r.left() + r.right()) / 2;
    const int centreY = (r.top() + r.bottom()) / 2;
    switch (position) {
    case ArrowedWindow::eArrowPositionTop: return {centreX, r.top()};
    case ArrowedWindow::eArrowPositionBottom: return {centreX, r.bottom()};
    case ArrowedWindow::eArrowPositionLeft: return {r.left(), centreY};
    case ArrowedWindow::eArrowPositionRight: return {r.right(), centreY};
    case ArrowedWindow::eArrowPositionTopLeft: return r.topLeft();
    case ArrowedWindow::eArrowPositionTopRight: return r.topRight();
    case ArrowedWindow::eArrowPositionBottomRight: return r.bottomRight();
    case ArrowedWindow::eArrowPositionBottomLeft: return r.bottomLeft();
    default: return {};
    }
}

// Keeps the arrow pointing away from the edge its anchor lies on.
int AngleAwayFromEdge(const QPoint& anchor, const QRect& r, int angle)
{
    // For angles from 0 to 359, one that would run along the edge or back into the content is
    // replaced by the edge's default: a custom 90 on the top edge becomes 270. A corner lies on
    // two edges and the first matching test decides, so a top left anchor is judged as left, where
    // its default 225 is kept.
    if (anchor.x() == r.left())
        return (angle >= 91 && angle <= 269) ? angle : 180;
    if (anchor.y() == r.top())
        return (angle >= 181 && angle <= 359) ? angle : 270;
    if (anchor.x() == r.right())
        return (angle >= 90 && angle <= 270) ? 0 : angle;
    if (anchor.y() == r.bottom())
        return (angle >= 1 && angle <= 179) ? angle : 90;
    return angle;
}

QPointF Rotated(const QPointF& point, const QPointF& centre, qreal degrees)
{
    // QTransform applies the last added step first: the point is moved so that the centre is the
    // origin, turned, and moved back.
    QTransform transform;
    transform.translate(centre.x(), centre.y());
    transform.rotate(degrees);
    transform.translate(-centre.x(), -centre.y());
    return transform.map(point);
}

bool SamePoint(const QPointF& a, const QPointF& b)
{
    return std::abs(a.x() - b.x()) < kPointTolerance && std::abs(a.y() - b.y()) < kPointTolerance;
}

double Cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// Distance from the start of line to where it crosses edge, both taken as segments.
std::optional<double> CrossingDistance(const QLineF& line, const QLineF& edge)
{
    const QPointF r = line.p2() - line.p1();
    const QPointF s = edge.p2() - edge.p1();
    const double denominator = Cross(r, s);
    if (std::abs(denominator) < 1e-12)
        return std::nullopt;
    // t and u are the crossing's positions along line and edge as fractions from 0 to 1. The small
    // tolerance keeps a line through a corner from slipping between the two edges that meet there.
    const QPointF qp = edge.p1() - line.p1();
    const double t = Cross(qp, s) / denominator;
    const double u = Cross(qp, r) / denominator;
    const double eps = 1e-9;
    if (t < -eps || t > 1.0 + eps || u < -eps || u > 1.0 + eps)
        return std::nullopt;
    return t * std::hypot(r.x(), r.y());
}

// Where the side line from tip through side first meets the rectangle's
// border; the tip itself when it meets none.
QPointF SideBasePoint(const QPointF& tip, const QPointF& side, const QRect& r)
{
    const QPointF direction = side - tip;
    const double length = std::hypot(direction.x(), direction.y());
    if (length < kPointTolerance)
        return tip;
    const QLineF line(tip, tip + direction * (kSideLineLength / length));
    const QLineF edges[] = {
        QLineF(r.topLeft(), r.topRight()),
        QLineF(r.topRight(), r.bottomRight()),
        QLineF(r.bottomRight(), r.bottomLeft()),
        QLineF(r.bottomLeft(), r.topLeft()),
    };
    // A line through the rectangle crosses its border twice; the nearer crossing is the side
    // facing the tip, where the arrow has to join the body.
    std::optional<double> nearest;
    for (const QLineF& edge : edges) {
        const std::optional<double> distance = CrossingDistance(line, edge);
        if (distance && (!nearest || *distance < *nearest))
            nearest = distance;
    }
    if (!nearest)
        return tip;
    return tip + direction * (*nearest / length);
}

} // namespace

// The anchor is not a parameter, because it depends on the content's size; PrepareArrow fills it
// in.
ArrowedWindow::SArrowParam::SArrowParam(EArrowPosition position_, int length_, bool customAngle_, int angle_,
                                        int apexAngle_, bool horizontalOffset_, int offset_)
    : position(position_), length(length_), customAngle(customAngle_), angle(angle_), apexAngle(apexAngle_),
      horizontalOffset(horizontalOffset_), offset(offset_)
{}

// The anchor counts too, so a prepared arrow can differ from an unprepared one with the same
// settings. GetArrowParams depends on this when it looks for the current arrow in the list.
bool ArrowedWindow::SArrowParam::operator==(const SArrowParam& other) const
{
    return position == other.position && length == other.length && customAngle == other.customAngle
           && angle == other.angle && apexAngle == other.apexAngle && horizontalOffset == other.horizontalOffset
           && offset == other.offset && anchor == other.anchor;
}

ArrowedWindow::ArrowedWindow(QWidget* parent) : ArrowedWindow(*new ArrowedWindowPrivate, parent) {}

// Takes ownership of d, which must come from new because the destructor deletes it.
ArrowedWindow::ArrowedWindow(ArrowedWindowPrivate& d, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), d_ptr(&d)
{
    Initialize();
}

ArrowedWindow::~ArrowedWindow()
{
    delete d_ptr;
}

void ArrowedWindow::Initialize()
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    if (!d_ptr->layout) {
        d_ptr->layout = new QVBoxLayout(this);
        d_ptr->layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    if (!d_ptr->shadow) {
        d_ptr->shadow = new QGraphicsDropShadowEffect;
        d_ptr->shadow->setBlurRadius(kShadowBlurRadius);
        d_ptr->shadow->setOffset(0, 0);
        d_ptr->shadow->setColor(ShadowColour());
    }
    // The shadow exists from here on but is not installed, so the window starts without one until
    // EnableShadow(true).
    setGraphicsEffect(nullptr);
}

void ArrowedWindow::AttachWidget(QWidget* widget)
{
    if (widget == d_ptr->attachedWidget)
        return;
    // The filter goes before the hide; otherwise the old content's Hide event would reach
    // eventFilter and hide this window as well.
    if (QWidget* previous = d_ptr->attachedWidget) {
        previous->removeEventFilter(this);
        previous->hide();
        d_ptr->attachedWidget = nullptr;
    }
    d_ptr->attachedWidget = widget;
    if (widget) {
        widget->installEventFilter(this);
        d_ptr->backgroundColour = widget->palette().color(QPalette::Window);
    }
    // A widget can have only one layout, so the old one must go before the new one is made.
    // Deleting a layout leaves its widgets alive, and the previous content stays a hidden child of
    // this window.
    delete d_ptr->layout;
    d_ptr->layout = new QVBoxLayout(this);
    d_ptr->layout->setSizeConstraint(QLayout::SetFixedSize);
    d_ptr->layout->setContentsMargins(0, 0, 0, 0);
    if (widget)
        d_ptr->layout->addWidget(widget, 0, Qt::AlignCenter);
    if (!d_ptr->arrows.isEmpty()) {
        // The offered arrows get their anchors for the new content too, so that
        // the drawn arrow still matches its entry in the list.
        for (SArrowParam& arrow : d_ptr->arrows)
            PrepareArrow(arrow);
        PrepareArrow(d_ptr->currentArrow);
        RebuildGeometry();
    }
}

// The widget comes back hidden and still has this window as its parent; a caller who wants it to
// outlive the window must give it another one. Null when nothing is attached.
QWidget* ArrowedWindow::DetachWidget()
{
    QWidget* widget = d_ptr->attachedWidget;
    if (!widget)
        return nullptr;
    widget->removeEventFilter(this);
    widget->hide();
    d_ptr->attachedWidget = nullptr;
    return widget;
}

QWidget* ArrowedWindow::AttachedWidget() const
{
    return d_ptr->attachedWidget;
}

QWidget* ArrowedWindow::InternalWidget() const
{
    return d_ptr->attachedWidget;
}

void ArrowedWindow::SetArrow(const SArrowParam& arrow)
{
    if (arrow.position == eArrowPositionNone)
        return;
    d_ptr->arrows.clear();
    d_ptr->arrows.append(arrow);
    // Prepared in the list before it is copied, so that the current arrow and its list entry
    // compare equal.
    PrepareArrow(d_ptr->arrows.last());
    d_ptr->currentArrow = d_ptr->arrows.last();
    RebuildGeometry();
}

void ArrowedWindow::SetArrow(EArrowPosition position, int length, bool customAngle, int angle, int apexAngle,
                             bool horizontalOffset, int offset)
{
    SetArrow(SArrowParam(position, length, customAngle, angle, apexAngle, horizontalOffset, offset));
}

void ArrowedWindow::AddArrow(const SArrowParam& arrow)
{
    if (arrow.position == eArrowPositionNone)
        return;
    d_ptr->arrows.append(arrow);
    PrepareArrow(d_ptr->arrows.last());
    // The first arrow offered is the current one; later additions only extend the list and cause
    // no rebuild.
    d_ptr->currentArrow = d_ptr->arrows.first();
    if (d_ptr->arrows.size() == 1)
        RebuildGeometry();
}

void ArrowedWindow::AddArrow(EArrowPosition position, int length, bool customAngle, int angle, int apexAngle,
                             bool horizontalOffset, int offset)
{
    AddArrow(SArrowParam(position, length, customAngle, angle, apexAngle, horizontalOffset, offset));
}

// GetArrowWindowSize can make an arrow current that was never offered. It is appended here so that
// the list contains the current arrow, which means that asking may lengthen the list.
const QList<ArrowedWindow::SArrowParam>& ArrowedWindow::GetArrowParams() const
{
    if (!d_ptr->arrows.contains(d_ptr->currentArrow))
        d_ptr->arrows.append(d_ptr->currentArrow);
    return d_ptr->arrows;
}

bool ArrowedWindow::GetCurrentArrowParam(SArrowParam& out) const
{
    out = d_ptr->currentArrow;
    return true;
}

// Not a mere query: the arrow gets its anchor and angle written back, becomes the current one and
// the window is rebuilt for it. After trying several positions, the last one tried is the one
// drawn. On false, nothing has changed.
bool ArrowedWindow::GetArrowWindowSize(SArrowParam& arrow, QSize& size, QPoint& tip)
{
    if (!d_ptr->attachedWidget || !IsArrowPosition(arrow.position))
        return false;
    PrepareArrow(arrow);
    d_ptr->currentArrow = arrow;
    size = RebuildGeometry();
    tip = d_ptr->arrowPoint;
    return true;
}

QPoint ArrowedWindow::GetArrowPoint() const
{
    return d_ptr->arrowPoint;
}

QRect ArrowedWindow::GetBounds() const
{
    return d_ptr->bounds;
}

QPainterPath ArrowedWindow::GetOutline() const
{
    return d_ptr->outline;
}

QColor ArrowedWindow::GetOutlineFillColor() const
{
    // A (nearly) transparent content would leave the body invisible.
    if (d_ptr->backgroundColour.alpha() < kTransparentAlphaLimit)
        return QColor(255, 255, 255, 128);
    return d_ptr->backgroundColour;
}

void ArrowedWindow::GenerateLayout()
{
    RebuildGeometry();
}

// The repaint uses the new width at once, but the margins and the mask take it into account only
// at the next rebuild.
void ArrowedWindow::SetBorder(const QColor& colour, int width, Qt::PenStyle penStyle, Qt::PenJoinStyle joinStyle)
{
    d_ptr->borderColour = colour;
    d_ptr->borderWidth = width;
    d_ptr->borderPenStyle = penStyle;
    d_ptr->borderJoinStyle = joinStyle;
    update();
}

// Only stored, like the content margin; GenerateLayout or another rebuild applies it.
void ArrowedWindow::SetRoundCornerRadius(int radius)
{
    d_ptr->cornerRadius = radius;
}

void ArrowedWindow::SetContentMargin(int margin)
{
    d_ptr->contentMargin = margin;
}

void ArrowedWindow::SetAutoDecideArrowPosition(bool autoDecide)
{
    d_ptr->autoDecideArrowPosition = autoDecide;
}

bool ArrowedWindow::AutoDecideArrowPosition() const
{
    return d_ptr->autoDecideArrowPosition;
}

void ArrowedWindow::EnableShadow(bool enable)
{
    QGraphicsDropShadowEffect& shadow = GetShadow();
    // Qt deletes an effect that is taken off a widget, so the shadow stays
    // installed and is switched off instead: its settings survive.
    if (enable && graphicsEffect() != &shadow)
        setGraphicsEffect(&shadow);
    shadow.setEnabled(enable);
}

// Also false when another effect has taken the shadow's place on the window.
bool ArrowedWindow::IsShadowEnabled() const
{
    return d_ptr->shadow && graphicsEffect() == d_ptr->shadow && d_ptr->shadow->isEnabled();
}

QGraphicsDropShadowEffect& ArrowedWindow::GetShadow() const
{
    if (!d_ptr->shadow) {
        // Someone installed another effect on the window, which deleted ours.
        d_ptr->shadow = new QGraphicsDropShadowEffect;
        d_ptr->shadow->setBlurRadius(kShadowBlurRadius);
        d_ptr->shadow->setOffset(0, 0);
        d_ptr->shadow->setColor(ShadowColour());
        d_ptr->shadow->setEnabled(false);
    }
    return *d_ptr->shadow;
}

void ArrowedWindow::SetPartialBackgroundColor(bool enable, const QRect& rect, const QColor& colour)
{
    d_ptr->partialBackgroundEnabled = enable;
    if (enable) {
        const QMargins margins = d_ptr->layout ? d_ptr->layout->contentsMargins() : QMargins();
        // The stripe starts at the body's left edge and the content's top, and its right end
        // follows the body, whatever the width of rect. It is computed from the present geometry
        // and does not move with later rebuilds, so set it after the layout and again when that
        // changes.
        QRect stripe = rect.translated(d_ptr->bounds.left(), margins.top());
        stripe.setRight(d_ptr->bounds.right() + rect.left());
        d_ptr->partialBackgroundRect = stripe;
        d_ptr->partialBackgroundColour = colour;
    }
    update();
}

QRect ArrowedWindow::GetPartialBackgroundRect() const
{
    return d_ptr->partialBackgroundRect;
}

bool ArrowedWindow::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* attached = d_ptr->attachedWidget;
    if (attached && watched == attached) {
        if (event->type() == QEvent::Resize) {
            // Content that is resized while hidden is not measured now; showEvent does the
            // rebuild.
            d_ptr->relayoutOnShow = true;
            if (attached->isVisible()) {
                d_ptr->relayoutOnShow = false;
                // The rebuild changes margins and sizes, which can resize the content again; with
                // the filter still in place that would call the rebuild from within itself.
                attached->removeEventFilter(this);
                RebuildGeometry();
                attached->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Hide) {
            hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ArrowedWindow::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (d_ptr->attachedWidget)
        painter.fillPath(d_ptr->outline, GetOutlineFillColor());
    if (d_ptr->partialBackgroundEnabled)
        painter.fillRect(d_ptr->partialBackgroundRect, d_ptr->partialBackgroundColour);
    // The border is drawn last so that the stripe does not cover it.
    QPen pen(d_ptr->borderColour, d_ptr->borderWidth, d_ptr->borderPenStyle, Qt::FlatCap, d_ptr->borderJoinStyle);
    painter.strokePath(d_ptr->outline, pen);
    painter.restore();
}

void ArrowedWindow::showEvent(QShowEvent* event)
{
    // The content is shown before the rebuild, because a layout leaves out widgets that are
    // explicitly hidden.
    if (QWidget* attached = d_ptr->attachedWidget)
        attached->show();
    if (d_ptr->relayoutOnShow) {
        d_ptr->relayoutOnShow = false;
        RebuildGeometry();
    }
    QWidget::showEvent(event);
}

void ArrowedWindow::PrepareArrow(SArrowParam& arrow) const
{
    QWidget* attached = d_ptr->attachedWidget;
    if (!attached || !IsArrowPosition(arrow.position))
        return;
    const QRect r = attached->rect();
    // Starting from the position each time keeps repeated calls from adding the offset up. On
    // content 200 by 100 a top arrow with horizontal offset 40 moves from (99, 0) to (139, 0);
    // with 150 it would leave the content, so it stays at (99, 0).
    arrow.anchor = AnchorOf(arrow.position, r);
    if (!arrow.customAngle)
        arrow.angle = DefaultAngle(arrow.position);
    if (arrow.offset != 0) {
        const QPoint moved =
            arrow.anchor + (arrow.horizontalOffset ? QPoint(arrow.offset, 0) : QPoint(0, arrow.offset));
        if (r.contains(moved))
            arrow.anchor = moved;
    }
    // Comes after the offset, since the edge is judged from the final anchor.
    arrow.angle = AngleAwayFromEdge(arrow.anchor, r, arrow.angle);
}

QSize ArrowedWindow::RebuildGeometry()
{
    QWidget* attached = d_ptr->attachedWidget;
    if (!attached)
        return QSize(0, 0);
    const SArrowParam& arrow = d_ptr->currentArrow;
    const QRect r = attached->rect();
    const int radius = d_ptr->cornerRadius;
    const int borderWidth = d_ptr->borderWidth;
    // With content margin 4, border width 2 and no corner radius this is 4 + 1 + 0 + 1 = 6. Half
    // of the border is drawn outside the outline and needs this room.
    const int margin = d_ptr->contentMargin + borderWidth / 2 + radius + 1;
    const int fallbackGrowth = 2 * d_ptr->contentMargin + borderWidth;

    const QPointF anchor(arrow.anchor);
    // For the top arrow at (99, 0) with length 20 and angle 270 the tip is (99, -20). The length
    // counts from the content's edge, so a corner radius, which grows the body, covers part of it.
    const QPointF tip = QPointF(Rotated(anchor + QPointF(arrow.length, 0), anchor, arrow.angle).toPoint());
    d_ptr->bounds = r;

    QPointF base1;
    QPointF base2;
    // Each side line leaves the tip at half the apex angle from the anchor. If one misses the
    // content or both meet it at the same point, the arrow is narrowed by 10 degrees and tried
    // again: 25 is followed by 15 and 5, then the loop gives up.
    for (int apex = arrow.apexAngle;; apex -= kApexAngleStep) {
        const QPointF side1 = Rotated(anchor, tip, apex / 2).toPoint();
        const QPointF side2 = Rotated(anchor, tip, -(apex / 2)).toPoint();
        base1 = SideBasePoint(tip, side1, r);
        base2 = SideBasePoint(tip, side2, r);
        if (!SamePoint(tip, base1) && !SamePoint(tip, base2) && !SamePoint(base1, base2))
            break;
        if (apex - kApexAngleStep < 0) {
            // No opening gives a real triangle: draw the body as it was.
            const QSize size(r.width() + fallbackGrowth, r.height() + fallbackGrowth);
            setFixedSize(size);
            resize(size);
            d_ptr->arrowPoint = (tip + QPointF(borderWidth / 2, borderWidth / 2)).toPoint();
            d_ptr->relayoutOnShow = true;
            d_ptr->layout->setContentsMargins(margin, margin, margin, margin);
            adjustSize();
            return size;
        }
    }

    QPainterPath body;
    if (radius > 0) {
        // The body grows outwards by the radius so that the rounded corners do not cut into the
        // content. The base points stay on the content's border, inside the body, so the union is
        // one shape.
        const QRect grown = r.adjusted(-radius, -radius, radius, radius);
        body.addRoundedRect(QRectF(grown), radius, radius);
        d_ptr->bounds = grown;
    } else {
        body.addRect(QRectF(r));
    }
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({tip, base1, base2, tip}));
    const QPainterPath outline = body.united(triangle).simplified();

    const QRectF outer = outline.boundingRect();
    // Brings the outline's bounding box to (margin, margin). In the example it starts at (0, -20)
    // and the margin is 6, so the shift is (6, 26) and the arrow point becomes (105, 6).
    const QPointF shift(margin - outer.x(), margin - outer.y());
    d_ptr->bounds.translate(shift.toPoint());

    int left = margin;
    int top = margin;
    int right = margin;
    int bottom = margin;
    // The layout must put the content where the shifted outline expects it: the top margin becomes
    // 6 + 20 = 26, equal to the vertical shift.
    if (outer.x() < 0)
        left += static_cast<int>(-outer.x());
    if (outer.x() + outer.width() > r.right())
        right += static_cast<int>(outer.x() + outer.width() - r.right());
    if (outer.y() < 0)
        top += static_cast<int>(-outer.y());
    if (outer.y() + outer.height() > r.bottom())
        bottom += static_cast<int>(outer.y() + outer.height() - r.bottom());

    const QSize size(r.width() + left + right, r.height() + top + bottom);
    d_ptr->arrowPoint = (tip + shift).toPoint();
    setFixedSize(size);
    resize(size);
    d_ptr->relayoutOnShow = true;
    d_ptr->outline = outline.translated(shift);
    d_ptr->layout->setContentsMargins(left, top, right, bottom);
    adjustSize();
    // Comes last because the mask is cut from the outline just stored.
    ShapeToOutline();
    return size;
}

// Without a compositing manager the panel that hosts the window fills what
// its children leave transparent with a flat colour; shaped to its outline
// and border, the window lets the view's own pixels show around the arrow.
void ArrowedWindow::ShapeToOutline()
{
    // A mask from an earlier call would otherwise go on clipping the window.
    if (d_ptr->outline.isEmpty() || FloatingWidget::WindowsAreComposited()) {
        clearMask();
        return;
    }
    QPainterPathStroker border;
    // The stroke is centred on the outline, so one pixel more than the border keeps the mask from
    // clipping it: a border of 3 gives 4, of which 2 lie outside.
    border.setWidth(qMax(2, d_ptr->borderWidth + 1));
    setMask(QRegion(border.createStroke(d_ptr->outline).united(d_ptr->outline).toFillPolygon().toPolygon()));
}

} // namespace Kvl::UiBase
