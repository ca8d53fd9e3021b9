/*
 * Paints one segment of a ring menu, either a ring sector or a pie slice with curved text or an
 * image, and reports its outline. Target values set by the owner are copied to "current" ones by
 * ApplyTargetValues, or the current ones are set one at a time, as an animation would.
 * CalculateGeometry turns the current sizes into circles and then into paths, all built upright
 * around twelve o'clock; PaintOn rotates them into place. Angles run counterclockwise from three
 * o'clock, in degrees. Most setters only store a value, so paths follow at the next
 * CalculateGeometry. Glyph measurements are shared by all items.
 */
#include "RingMenuItemBase.h"

#include "RingMenu.h"
#include "RingMenuItemBasePrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <common_res/Fonts.h>
#include <common_res/Styles.h>
#include <ui_toolkit/frame/MainWindow.h>

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QtMath>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

namespace VMath = Ostrel::Veridane::Common::Math;

constexpr char kItemFontFamily[] = "Segoe UI";

// Advance widths and outlines of characters, measured once per font and
// shared by every item: text along an arc is laid out glyph by glyph on every
// paint. The printable ASCII characters are measured up front; any other
// character (a translated label's) when it is first drawn.
struct GlyphTables {
    QHash<QChar, qreal> advances;
    QHash<QChar, QRectF> bounds;
    QFont font;
    // Tells tables that were never filled from tables whose font merely equals the default QFont;
    // DrawTextAlongPath checks it before trusting the font comparison.
    bool built = false;
};

GlyphTables& Glyphs()
{
    // Constructed on the first call rather than at program start, because a QFont needs the
    // application object to exist. There is no lock, so callers must stay on the GUI thread, where
    // widgets paint.
    static GlyphTables tables;
    return tables;
}

// Fills both tables for the character together, so a hit in one implies an entry in the other. The
// font is the one stored in the tables, which must therefore be set before measuring.
void MeasureGlyph(GlyphTables& tables, QChar c)
{
    const QFontMetricsF metrics(tables.font);
    const QString text(c);
    tables.advances.insert(c, metrics.size(Qt::TextSingleLine, text).width());
    tables.bounds.insert(c, metrics.boundingRect(text));
}

// Throws away the measurements of the previous font, including characters added on demand, and
// measures the 95 characters from 32 to 126 again. The font is stored before the loop because
// MeasureGlyph reads it from the tables.
void BuildGlyphTables(const QFont& font)
{
    GlyphTables& tables = Glyphs();
    tables.advances.clear();
    tables.bounds.clear();
    tables.font = font;
    tables.built = true;
    for (int c = 32; c <= 126; ++c)
        MeasureGlyph(tables, QChar(c));
}

qreal GlyphAdvance(QChar c)
{
    GlyphTables& tables = Glyphs();
    if (!tables.advances.contains(c))
        MeasureGlyph(tables, c);
    return tables.advances.value(c);
}

QRectF GlyphBounds(QChar c)
{
    GlyphTables& tables = Glyphs();
    if (!tables.bounds.contains(c))
        MeasureGlyph(tables, c);
    return tables.bounds.value(c);
}

// Uses the same angle convention as QPainterPath::arcTo, so its points meet the ends of arcs drawn
// on the same rectangle. The sine is subtracted because y grows downward on screen: on a circle of
// radius 40 around (100, 100), 90 degrees gives (100, 60).
QPointF PointOnEllipse(const QRectF& rect, double degrees)
{
    const double radians = qDegreesToRadians(degrees);
    return QPointF(rect.center().x() + rect.width() / 2.0 * std::cos(radians),
                   rect.center().y() - rect.height() / 2.0 * std::sin(radians));
}

QPainterPath Ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

QFont ItemFont()
{
    QFont font(kItemFontFamily);
    font.setPixelSize(Resource::Styles::Instance().Font().FontPixelSize11Value(true, QString()));
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

} // namespace

// ---------------------------------------------------------------------------
// RingMenuItemBasePrivate

RingMenuItemBasePrivate::RingMenuItemBasePrivate() : font(ItemFont()), secondaryTextFont(font)
{
    // Starts the current values equal to the targets, so the item can be measured and painted
    // before anything is animated.
    ApplyTargetValues();
    BuildGlyphTables(font);
}

RingMenuItemBasePrivate::~RingMenuItemBasePrivate() = default;

QString RingMenuItemBasePrivate::ActionText() const
{
    return action ? action->text() : QString();
}

// Makes the item jump to its targets, colours and gaps included. It neither rebuilds the paths nor
// asks for a repaint; that is left to the caller.
void RingMenuItemBasePrivate::ApplyTargetValues()
{
    currentSizeRatio = sizeRatio;
    currentAngle = startAngle;
    currentSpanAngle = spanAngle;
    currentInnerRadiusRatio = innerRadiusRatio;
    currentOuterRadiusRatio = outerRadiusRatio;
    currentBackColor = colors.BackColor();
    currentCenterOffsetGap = centerOffsetGap;
    currentInterLevelGap = interLevelGap;
    currentBorderColor = colors.BorderColor();
    currentTextColor = colors.TextColor();
}

// Caps an animated ratio at the target, so an animation that overshoots does not draw past the
// final edge: with a target of 0.9, 1.05 gives 0.9 while 0.6 stays 0.6.
double RingMenuItemBasePrivate::EffectiveOuterRadiusRatio(double ratio) const
{
    return std::min(ratio, outerRadiusRatio);
}

bool RingMenuItemBasePrivate::IsExpanded() const
{
    return true;
}

// Derives both circles from the bounds and the current values, then rebuilds every path from them.
// The circles have to be set first because each Update call reads them. Empty bounds return early
// and leave the previous circles and paths in place. The radius comes from the width alone; the
// height only affects the empty check and the clip rectangle.
void RingMenuItemBasePrivate::CalculateGeometry(const QRect& bounds)
{
    const int width = bounds.right() - bounds.left() + 1;
    const int height = bounds.bottom() - bounds.top() + 1;
    if (width <= 0 || height <= 0)
        return;
    double diameter = width * currentSizeRatio;
    // Keeps at least 8 units between the diameter and the width, 4 on each side. For a width of
    // 200, a ratio of 0.98 gives 196, which is cut to 192; a ratio of 0.5 gives 100 and is kept.
    if (width - diameter < 8.0)
        diameter = width - 8.0;
    const double radius = diameter / 2.0;
    const double outerRatio = EffectiveOuterRadiusRatio(currentOuterRadiusRatio);
    // Negative y is up on screen, the outward direction of a segment built around twelve o'clock.
    centerOffset = QPointF(0.0, -currentCenterOffsetGap);
    const int cx = (bounds.left() + bounds.right()) / 2 + geomOffset.x();
    const int cy = (bounds.top() + bounds.bottom()) / 2 + geomOffset.y();
    const double outer = outerRatio * radius - currentInterLevelGap / 2.0;
    outerCircleRect = QRectF(cx - outer, cy - outer, 2.0 * outer, 2.0 * outer);
    // A ring widens its hole by half the gap while a pie shrinks its disc by the same half, so a
    // pie and the ring around it part evenly. With radius 100, ratio 0.5 and a gap of 4, the ring
    // begins at 52 and the pie ends at 48.
    const double sign = isRing ? 1.0 : -1.0;
    const double inner = radius * currentInnerRadiusRatio + sign * currentInterLevelGap / 2.0;
    innerCircleRect = QRectF(cx - inner, cy - inner, 2.0 * inner, 2.0 * inner);
    const QSize size(width, height);
    UpdatePaintPath(size);
    UpdateShapePath(size);
    UpdateTextPaths();
    UpdateClipPath(size);
}

// General construction by path clipping, used for pies, full circles and rings that
// BuildUprightSector turns down. A full circle returns early without the outward shift, as it has
// no neighbours to part from and no direction to move in.
QPainterPath RingMenuItemBasePrivate::BuildSegmentPath(double start, double span) const
{
    if (isRing) {
        if (VMath::equals(std::abs(span), 360.0))
            return Ellipse(outerCircleRect).subtracted(Ellipse(innerCircleRect));
        // The inner arc is drawn on a circle smaller than the hole by the target gap. Once pushed
        // outward it still lies within the hole, so the subtraction below leaves a clean inner
        // edge: a hole of radius 40 and a gap of 3 give a circle of 37, which reaches 40 after the
        // shift.
        const QRectF gapRect =
            innerCircleRect.adjusted(centerOffsetGap, centerOffsetGap, -centerOffsetGap, -centerOffsetGap);
        const QPointF p1 = PointOnEllipse(outerCircleRect, start + span);
        const QPointF p2 = PointOnEllipse(outerCircleRect, start);
        QPainterPath path;
        path.moveTo(p1);
        path.arcTo(outerCircleRect, start + span, -span);
        path.moveTo(p2);
        path.lineTo(PointOnEllipse(gapRect, start));
        path.arcTo(gapRect, start, span);
        path.lineTo(p1);
        path.translate(centerOffset);
        // The shift carries the outer arc past the outer circle, by 3 units at the top for a gap
        // of 3. Intersecting trims it back, so segments move apart along their straight edges
        // while the common outer outline stays round.
        return path.intersected(Ellipse(outerCircleRect)).subtracted(Ellipse(innerCircleRect));
    }
    // A pie normally ends at the inner circle, leaving room for the ring around it; fullSizePie
    // lets it take the whole outer circle.
    const QRectF disc = fullSizePie ? outerCircleRect : innerCircleRect;
    if (VMath::equals(std::abs(span), 360.0))
        return Ellipse(disc);
    QPainterPath path;
    path.moveTo(outerCircleRect.center());
    path.lineTo(PointOnEllipse(disc, start + span));
    path.arcTo(disc, start + span, -span);
    path.lineTo(outerCircleRect.center());
    path.translate(centerOffset);
    return path.intersected(Ellipse(disc));
}

// Centres the span on 90 degrees, so a span of 60 runs from 60 to 120. For rings the direct arc
// construction is tried first, and the clipped path is the fallback when its conditions do not
// hold.
QPainterPath RingMenuItemBasePrivate::BuildUprightPath(double span) const
{
    QPainterPath sector;
    if (isRing && BuildUprightSector(innerCircleRect.width() / 2.0, span, sector))
        return sector;
    return BuildSegmentPath(90.0 - span / 2.0, span);
}

namespace {

// Where the ray from (0, shift) in the direction theta (degrees, y up) meets
// the circle of the given radius around the origin; the ray starts inside it.
QPointF RayOnCircle(double shift, double theta, double radius)
{
    const double radians = qDegreesToRadians(theta);
    const double sine = std::sin(radians);
    // The larger root of the quadratic for the distance along the ray, which is the crossing ahead
    // of the start point. With shift 3, theta 90 and radius 40 it gives 37, so the point is (0,
    // 40).
    const double t = -shift * sine + std::sqrt(shift * shift * sine * sine - shift * shift + radius * radius);
    return QPointF(t * std::cos(radians), shift + t * sine);
}

double AngleOf(QPointF p)
{
    return qRadiansToDegrees(std::atan2(p.y(), p.x()));
}

} // namespace

// Builds the sector from two arcs and two straight edges, with no path boolean operations. The
// edges start at the apex, shifted outward by the current gap, but the arcs stay on the unshifted
// circles. Moving a 60 degree sector by 4 shifts each edge sideways by 4 * sin(30) = 2, so equal
// neighbours end up 4 apart. When it returns false the path argument has not been touched.
bool RingMenuItemBasePrivate::BuildUprightSector(double innerRadius, double span, QPainterPath& path) const
{
    const double outerRadius = outerCircleRect.width() / 2.0;
    const double shift = currentCenterOffsetGap;
    // The pushed-out gap circle must stay inside the inner circle, and the
    // edges must rise from their apex, for the sector to be just these arcs.
    if (span <= 0.0 || span >= 179.0 || shift < 0.0 || shift > centerOffsetGap + 1e-9 || shift >= innerRadius
        || innerRadius >= outerRadius)
        return false;
    const double start = 90.0 - span / 2.0;
    const QPointF outerStart = RayOnCircle(shift, start, outerRadius);
    const QPointF outerEnd = RayOnCircle(shift, start + span, outerRadius);
    const QPointF innerStart = RayOnCircle(shift, start, innerRadius);
    const QPointF innerEnd = RayOnCircle(shift, start + span, innerRadius);
    const QPointF centre = outerCircleRect.center();
    // The points above are relative to the circle centre with y up; this converts them to item
    // coordinates with y down.
    auto onScreen = [&centre](QPointF p) { return QPointF(centre.x() + p.x(), centre.y() - p.y()); };
    QRectF inner(0.0, 0.0, 2.0 * innerRadius, 2.0 * innerRadius);
    inner.moveCenter(centre);
    path = QPainterPath();
    path.moveTo(onScreen(outerEnd));
    // Sweeps from the left edge to the right one, so the sweep is negative, meaning clockwise. The
    // angles are measured again from the circle centre, because the edges leave from the shifted
    // apex and cross the circles at other angles than start and start + span. The span and shift
    // limits above keep all crossings over the centre, so the angles lie between 0 and 180 and
    // their difference cannot wrap.
    path.arcTo(outerCircleRect, AngleOf(outerEnd), AngleOf(outerStart) - AngleOf(outerEnd));
    path.lineTo(onScreen(innerStart));
    path.arcTo(inner, AngleOf(innerStart), AngleOf(innerEnd) - AngleOf(innerStart));
    path.closeSubpath();
    return true;
}

// The circle halfway between the inner and outer edge. It carries the text of a ring and the
// centre point of a segment.
QRectF RingMenuItemBasePrivate::MidCircleRect() const
{
    const double width = (innerCircleRect.width() + outerCircleRect.width()) / 2.0;
    const double height = (innerCircleRect.height() + outerCircleRect.height()) / 2.0;
    QRectF rect(0.0, 0.0, width, height);
    rect.moveCenter(outerCircleRect.center());
    return rect;
}

void RingMenuItemBasePrivate::UpdateGeomCenter(double start, double span)
{
    geomCenter = PointOnEllipse(MidCircleRect(), start + span / 2.0);
}

void RingMenuItemBasePrivate::UpdatePaintPath(QSize)
{
    // Uses the animated span but no angle; ItemTransform adds the angle at paint time, so turning
    // an item needs only a repaint and no new path.
    paintPath = BuildUprightPath(currentSpanAngle);
}

void RingMenuItemBasePrivate::UpdateShapePath(QSize)
{
    // The upright segment turned to the target angle, so that what is hit is
    // what is painted once the item rests there (the gap that pushes a sector
    // outward then points along the sector's own middle).
    QTransform turn;
    const QPointF centre = outerCircleRect.center();
    turn.translate(centre.x(), centre.y());
    // QTransform turns clockwise for positive angles in y-down coordinates. With start 0 and span
    // 60 this is 60 degrees clockwise, which takes the middle of the segment from 90 to 30,
    // halfway through its target range.
    turn.rotate(90.0 - spanAngle / 2.0 - startAngle);
    turn.translate(-centre.x(), -centre.y());
    shapePath = turn.map(BuildUprightPath(spanAngle));
    // A full circle has no middle direction, so its geomCenter is left as it was.
    if (!VMath::equals(std::abs(spanAngle), 360.0))
        UpdateGeomCenter(startAngle, spanAngle);
}

void RingMenuItemBasePrivate::UpdateClipPath(QSize size)
{
    const QRectF rect{QPointF(geomOffset), QSizeF(size)};
    clipRectPath = QPainterPath();
    clipRectPath.addRect(rect);
    // Clipping is requested only when the outer circle sticks out of the rectangle, which spares
    // the painter a clip path in the usual case.
    clipNeeded = !rect.contains(outerCircleRect);
}

// Lays the text arcs from left to right over the top, whichever way the text reads;
// DrawTextAlongPath decides at which end to begin. The secondary arc exists only for a pie with
// secondary text, so that text has to be set before the geometry is calculated.
void RingMenuItemBasePrivate::UpdateTextPaths()
{
    QRectF circle;
    secondaryTextPath = QPainterPath();
    const double span = std::abs(currentSpanAngle);
    if (isRing) {
        circle = MidCircleRect();
    } else {
        const QRectF disc = fullSizePie ? outerCircleRect : innerCircleRect;
        // Moves the main line inward to make room for a second one. On a disc 100 wide the text
        // sits at radius 36.25 when alone; with secondary text it drops to 31, and the second line
        // takes 41.25.
        const double k = secondaryText.isEmpty() ? 0.725 : 0.62;
        circle = QRectF(0.0, 0.0, disc.width() * k, disc.height() * k);
        circle.moveCenter(outerCircleRect.center());
        if (!secondaryText.isEmpty()) {
            QRectF second(0.0, 0.0, disc.width() * 0.825, disc.height() * 0.825);
            second.moveCenter(outerCircleRect.center());
            secondaryTextPath.arcMoveTo(second, 90.0 + span / 2.0);
            secondaryTextPath.arcTo(second, 90.0 + span / 2.0, -span);
        }
    }
    textPath = QPainterPath();
    textPath.arcMoveTo(circle, 90.0 + span / 2.0);
    textPath.arcTo(circle, 90.0 + span / 2.0, -span);
}

void RingMenuItemBasePrivate::PaintShape(QPainter* painter)
{
    if (!HasAction())
        return;
    painter->fillPath(paintPath, QBrush(currentBackColor));
    if (showBorder) {
        QPen pen(currentBorderColor);
        // A cosmetic pen keeps its width whatever the painter's transform, so the border stays
        // equally thin on a scaled painter.
        pen.setCosmetic(true);
        painter->strokePath(paintPath, pen);
    }
}

void RingMenuItemBasePrivate::PaintText(QPainter* painter)
{
    if (!IsExpanded() || !HasAction() || !painter->isActive())
        return;
    DrawTextAlongPath(painter, ActionText(), true);
    if (!secondaryText.isEmpty())
        DrawTextAlongPath(painter, secondaryText, false);
}

// Places each glyph by its distance along the arc and fills its outline, turned to follow the
// tangent there. Counterclockwise text starts from the far end, walks backward and turns each
// glyph by another 180 degrees, so it reads upright on the lower half of the circle.
void RingMenuItemBasePrivate::DrawTextAlongPath(QPainter* painter, const QString& text, bool primary)
{
    if (text.isEmpty())
        return;
    // A ring has no secondary arc, so whatever text it draws uses the main font, colour and path.
    const bool main = primary || isRing;
    const QColor color = main ? currentTextColor : QColor(Qt::white);
    const QFont& chosen = main ? font : secondaryTextFont;
    const QPainterPath& path = main ? textPath : secondaryTextPath;
    painter->setPen(color);
    painter->setFont(chosen);
    // The shared tables hold one font at a time and another item may have changed it since the
    // last paint. Without this check the glyphs would be spaced with the wrong font's widths.
    if (!Glyphs().built || Glyphs().font != chosen)
        BuildGlyphTables(chosen);
    const qreal length = path.length();
    qreal total = 0.0;
    for (const QChar c : text)
        total += GlyphAdvance(c);
    // Half the free length, which centres the text. On an arc of 100, a text 60 long gets 20:
    // clockwise text starts at 20, counterclockwise text at 80.
    const qreal offset = (length - total) / 2.0;
    // Text that does not fit its arc is left out rather than cut.
    if (offset < 0.0)
        return;
    qreal pos = textClockwise ? offset : length - offset;
    const qreal descent = QFontMetricsF(chosen).descent();
    for (const QChar c : text) {
        const qreal t = path.percentAtLength(pos);
        const QPointF point = path.pointAtPercent(t);
        const qreal angle = path.angleAtPercent(t);
        const QRectF glyph = GlyphBounds(c);
        painter->save();
        painter->translate(point);
        if (!textClockwise)
            painter->rotate(180.0);
        // Moves the origin to the lower left corner of the glyph's bounds, so that the rotation
        // pivots there, and then moves it back.
        painter->translate(glyph.left(), glyph.bottom());
        // Path angles grow counterclockwise and painter rotation clockwise, hence the sign.
        painter->rotate(-angle);
        painter->translate(-glyph.left(), -glyph.bottom());
        QPainterPath outline;
        outline.addText(QPointF(0.0, textClockwise ? descent + 1.0 : descent), chosen, QString(c));
        painter->fillPath(outline, QBrush(color));
        painter->restore();
        pos += textClockwise ? GlyphAdvance(c) : -GlyphAdvance(c);
    }
}

// Fades the image on a transparent copy and draws that copy, so the caller's painter keeps its own
// opacity. A missing image, or one that failed to load and is null, draws nothing.
void RingMenuItemBasePrivate::PaintImage(QPainter* painter)
{
    if (!IsExpanded() || !displayImage || displayImage->isNull())
        return;
    QImage faded(displayImage->size(), QImage::Format_ARGB32_Premultiplied);
    faded.setDevicePixelRatio(displayImage->devicePixelRatio());
    faded.fill(Qt::transparent);
    {
        QPainter imagePainter(&faded);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        imagePainter.setOpacity(imageOpacity);
        imagePainter.drawImage(QPointF(0.0, 0.0), *displayImage);
    }
    const QPointF centre = outerCircleRect.center();
    // Pixels divided by the device pixel ratio give the size in painter units: 64 pixels at ratio
    // 2 cover 32.
    const QSizeF size = QSizeF(faded.size()) / faded.devicePixelRatio();
    // With centerImageOrigin the top left corner of the image lies on the centre; otherwise the
    // image is centred and its position cut to whole units.
    if (centerImageOrigin) {
        painter->drawImage(centre, faded);
    } else {
        painter->drawImage(QPointF(int(centre.x() - int(size.width()) / 2), int(centre.y() - int(size.height()) / 2)),
                           faded);
    }
}

void RingMenuItemBasePrivate::PaintOverlay(QPainter*) {}

// Returns false when nothing should be painted. It must run before the item's rotation is applied,
// because its rectangles are in unrotated widget coordinates. The clip lasts until the caller
// restores the painter.
bool RingMenuItemBasePrivate::SetupClip(QWidget* widget, QPainter* painter, const QRect& rect)
{
    if (!widget || !painter)
        return false;
    QRegion clip;
    if (clipByApplicationFrame) {
        QWidget* frame = MainWindow::FindMainWindow(nullptr);
        if (!frame)
            frame = QApplication::activeWindow();
        if (frame) {
            const QRect global = frame->geometry();
            const QRect local(widget->mapFromGlobal(global.topLeft()), widget->mapFromGlobal(global.bottomRight()));
            const QRect framePart = local.intersected(rect);
            // An item wholly outside the frame stops here. Going on with an empty region would be
            // taken below as having no region to clip to.
            if (framePart.isEmpty())
                return false;
            clip += framePart;
        }
    }
    if (useMaskRectangle && maskRectangle.left() <= maskRectangle.right()
        && maskRectangle.top() <= maskRectangle.bottom())
        clip += maskRectangle.intersected(rect);
    if (!clip.isEmpty())
        painter->setClipRegion(clip);
    else if (!clipRectPath.isEmpty() && clipNeeded)
        painter->setClipPath(clipRectPath);
    return true;
}

// Rotation from the upright position to the current angle, about the circle centre. For an angle
// of 30 and a span of 60 it is 30 degrees clockwise, putting the middle at 60. A positive
// extraAngle turns the item further counterclockwise.
QTransform RingMenuItemBasePrivate::ItemTransform(double extraAngle) const
{
    QTransform transform;
    const QPointF centre = outerCircleRect.center();
    transform.translate(centre.x(), centre.y());
    transform.rotate(90.0 - currentSpanAngle / 2.0 - currentAngle - extraAngle);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

// ---------------------------------------------------------------------------
// RingMenuItemBase

RingMenuItemBase::RingMenuItemBase(QAction* action, UiBase::BaseViewController* controller, QWidget* parent)
    : RingMenuItemBase(*new RingMenuItemBasePrivate, action, controller, parent)
{}

// Takes a private object made by the caller, so a derived class can pass an extended one; the
// constructor above passes a plain one.
RingMenuItemBase::RingMenuItemBase(RingMenuItemBasePrivate& d, QAction* action, UiBase::BaseViewController* controller,
                                   QWidget* parent)
    : QWidget(parent), d_ptr(&d)
{
    SetUpWidget(action, controller);
}

RingMenuItemBase::~RingMenuItemBase() = default;

void RingMenuItemBase::SetUpWidget(QAction* action, UiBase::BaseViewController* controller)
{
    RingMenuItemBasePrivate* d = d_func();
    d->q = this;
    d->action = action;
    d->controller = controller;
    setFont(ItemFont());
    setAttribute(Qt::WA_TranslucentBackground);
    // Delivers mouse moves while no button is pressed, which hovering depends on.
    setMouseTracking(true);
}

void RingMenuItemBase::OnGeometryChanged(const QRect& bounds)
{
    d_func()->CalculateGeometry(bounds);
}

bool RingMenuItemBase::IsExpanded() const
{
    return d_func()->IsExpanded();
}

// Draws the shape, then the text or image, then the overlay. It works on any active painter, not
// just the one from paintEvent, and leaves that painter's state as it found it. An item with a
// size ratio of zero is skipped.
void RingMenuItemBase::PaintOn(QPainter* painter)
{
    RingMenuItemBasePrivate* d = d_func();
    if (!painter || VMath::zero(d->currentSizeRatio) || !painter->isActive())
        return;
    painter->save();
    if (!d->SetupClip(this, painter, rect())) {
        // Each early exit after the save has to restore, or the painter's state stack would be
        // left unbalanced for the caller.
        painter->restore();
        return;
    }
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The inner save and restore confine the rotation to the shape, so the text or image stays
    // upright.
    if (d->rotateShapeOnly)
        painter->save();
    // Combined with the existing transform rather than replacing it, so a painter that was already
    // moved or scaled by the caller keeps its mapping.
    painter->setTransform(d->ItemTransform(0.0), true);
    d->PaintShape(painter);
    if (d->rotateShapeOnly)
        painter->restore();
    if (d->useImageAsText)
        d->PaintImage(painter);
    else
        d->PaintText(painter);
    d->PaintOverlay(painter);
    painter->restore();
}

void RingMenuItemBase::ApplyTargetValues()
{
    d_func()->ApplyTargetValues();
}

// Sets the three targets and makes every current value jump to its target, not only these three.
// The geometry still has to be recalculated afterwards.
void RingMenuItemBase::SetCriticalParams(double sizeRatio, double startAngle, double spanAngle)
{
    RingMenuItemBasePrivate* d = d_func();
    d->sizeRatio = sizeRatio;
    d->startAngle = startAngle;
    d->spanAngle = spanAngle;
    d->ApplyTargetValues();
}

const QAction* RingMenuItemBase::Action() const
{
    return d_func()->action;
}
QAction* RingMenuItemBase::GetAction() const
{
    return d_func()->action;
}
UiBase::BaseViewController* RingMenuItemBase::Controller() const
{
    return d_func()->controller;
}
QString RingMenuItemBase::Text() const
{
    return d_func()->ActionText();
}

void RingMenuItemBase::SetText(const QString& text)
{
    if (d_func()->action)
        d_func()->action->setText(text);
}

bool RingMenuItemBase::IsRing() const
{
    return d_func()->isRing;
}

// Also resets the level, so SetLevel has to come afterwards: SetLevel(2) followed by
// SetIsRing(true) leaves level 1.
void RingMenuItemBase::SetIsRing(bool ring)
{
    d_func()->isRing = ring;
    d_func()->level = ring ? 1 : 0;
}

int RingMenuItemBase::Level() const
{
    return d_func()->level;
}
void RingMenuItemBase::SetLevel(int level)
{
    d_func()->level = level;
}
bool RingMenuItemBase::TextClockwise() const
{
    return d_func()->textClockwise;
}

void RingMenuItemBase::SetTextClockwise(bool clockwise)
{
    d_func()->textClockwise = clockwise;
    d_func()->UpdateTextPaths();
}

// Hands out the item's own colours, not a copy. Changes made through the pointer reach the painted
// colours at the next ApplyTargetValues and do not update the shadow as SetColors does.
RingMenuItemColors* RingMenuItemBase::Colors() const
{
    return &const_cast<RingMenuItemBasePrivate*>(d_func())->colors;
}

// Copies the colours, so the caller keeps its object. The shadow changes at once, while
// background, border and text wait for ApplyTargetValues. Null is ignored.
void RingMenuItemBase::SetColors(RingMenuItemColors* colors)
{
    if (!colors)
        return;
    RingMenuItemBasePrivate* d = d_func();
    d->colors = *colors;
    if (d->shadow)
        d->shadow->setColor(colors->ShadowColor());
}

QFont RingMenuItemBase::Font() const
{
    return d_func()->font;
}

void RingMenuItemBase::SetFont(QFont font)
{
    d_func()->font = font;
    // Measures the new font now, so the next paint does not have to.
    BuildGlyphTables(font);
}

double RingMenuItemBase::SizeRatio() const
{
    return d_func()->sizeRatio;
}
void RingMenuItemBase::SetSizeRatio(double ratio)
{
    d_func()->sizeRatio = ratio;
}
double RingMenuItemBase::StartAngle() const
{
    return d_func()->startAngle;
}
void RingMenuItemBase::SetStartAngle(double angle)
{
    d_func()->startAngle = angle;
}
double RingMenuItemBase::SpanAngle() const
{
    return d_func()->spanAngle;
}
void RingMenuItemBase::SetSpanAngle(double angle)
{
    d_func()->spanAngle = angle;
}
double RingMenuItemBase::InnerRadiusRatio() const
{
    return d_func()->innerRadiusRatio;
}
void RingMenuItemBase::SetInnerRadiusRatio(double ratio)
{
    d_func()->innerRadiusRatio = ratio;
}
double RingMenuItemBase::OuterRadiusRatio() const
{
    return d_func()->outerRadiusRatio;
}
void RingMenuItemBase::SetOuterRadiusRatio(double ratio)
{
    d_func()->outerRadiusRatio = ratio;
}
double RingMenuItemBase::CenterOffsetGap() const
{
    return d_func()->centerOffsetGap;
}
void RingMenuItemBase::SetCenterOffsetGap(double gap)
{
    d_func()->centerOffsetGap = gap;
}
double RingMenuItemBase::CurrentCenterOffsetGap() const
{
    return d_func()->currentCenterOffsetGap;
}
void RingMenuItemBase::SetCurrentCenterOffsetGap(double gap)
{
    d_func()->currentCenterOffsetGap = gap;
    NotifyPaintedShapeChanged();
}
double RingMenuItemBase::InterLevelGap() const
{
    return d_func()->interLevelGap;
}
void RingMenuItemBase::SetInterLevelGap(double gap)
{
    d_func()->interLevelGap = gap;
}
double RingMenuItemBase::CurrentInterLevelGap() const
{
    return d_func()->currentInterLevelGap;
}
void RingMenuItemBase::SetCurrentInterLevelGap(double gap)
{
    d_func()->currentInterLevelGap = gap;
    NotifyPaintedShapeChanged();
}
double RingMenuItemBase::CurrentSizeRatio() const
{
    return d_func()->currentSizeRatio;
}

// Recalculates the geometry at once, using virtualBounds, so the paths pick up other current
// values stored before this call as well.
void RingMenuItemBase::SetCurrentSizeRatio(double ratio)
{
    d_func()->currentSizeRatio = ratio;
    d_func()->CalculateGeometry(d_func()->virtualBounds);
    update();
    NotifyPaintedShapeChanged();
}

double RingMenuItemBase::CurrentAngle() const
{
    return d_func()->currentAngle;
}

// The paths hold no angle, so a repaint is enough here; the menu is told because the painted
// outline has turned.
void RingMenuItemBase::SetCurrentAngle(double angle)
{
    d_func()->currentAngle = angle;
    update();
    NotifyPaintedShapeChanged();
}

double RingMenuItemBase::CurrentSpanAngle() const
{
    return d_func()->currentSpanAngle;
}

void RingMenuItemBase::SetCurrentSpanAngle(double angle)
{
    d_func()->currentSpanAngle = angle;
    update();
    NotifyPaintedShapeChanged();
}

double RingMenuItemBase::CurrentInnerRadiusRatio() const
{
    return d_func()->currentInnerRadiusRatio;
}

void RingMenuItemBase::SetCurrentInnerRadiusRatio(double ratio)
{
    d_func()->currentInnerRadiusRatio = ratio;
    update();
    NotifyPaintedShapeChanged();
}

double RingMenuItemBase::CurrentOuterRadiusRatio() const
{
    return d_func()->currentOuterRadiusRatio;
}

void RingMenuItemBase::SetCurrentOuterRadiusRatio(double ratio)
{
    d_func()->currentOuterRadiusRatio = ratio;
    update();
    NotifyPaintedShapeChanged();
}

QColor RingMenuItemBase::CurrentBackColor() const
{
    return d_func()->currentBackColor;
}

void RingMenuItemBase::SetCurrentBackColor(QColor color)
{
    d_func()->currentBackColor = color;
    update();
}

QColor RingMenuItemBase::CurrentBorderColor() const
{
    return d_func()->currentBorderColor;
}
void RingMenuItemBase::SetCurrentBorderColor(QColor color)
{
    d_func()->currentBorderColor = color;
}
QColor RingMenuItemBase::CurrentTextColor() const
{
    return d_func()->currentTextColor;
}
void RingMenuItemBase::SetCurrentTextColor(QColor color)
{
    d_func()->currentTextColor = color;
}

// Gives an invalid QColor when the item has no shadow effect.
QColor RingMenuItemBase::CurrentShadowColor() const
{
    return d_func()->shadow ? d_func()->shadow->color() : QColor();
}

void RingMenuItemBase::SetCurrentShadowColor(QColor color)
{
    if (d_func()->shadow && d_func()->shadow->isEnabled())
        d_func()->shadow->setColor(color);
}

bool RingMenuItemBase::ShowBorder() const
{
    return d_func()->showBorder;
}
void RingMenuItemBase::SetShowBorder(bool show)
{
    d_func()->showBorder = show;
}
bool RingMenuItemBase::UseImageAsText() const
{
    return d_func()->useImageAsText;
}

// An image should not turn with the segment, so switching this on also limits the rotation to the
// shape. Switching it off does not undo that.
void RingMenuItemBase::SetUseImageAsText(bool use)
{
    d_func()->useImageAsText = use;
    if (use)
        d_func()->rotateShapeOnly = true;
}

double RingMenuItemBase::ImageOpacity() const
{
    return d_func()->imageOpacity;
}
void RingMenuItemBase::SetImageOpacity(double opacity)
{
    d_func()->imageOpacity = opacity;
}
bool RingMenuItemBase::CenterImageOrigin() const
{
    return d_func()->centerImageOrigin;
}
void RingMenuItemBase::SetCenterImageOrigin(bool center)
{
    d_func()->centerImageOrigin = center;
}
double RingMenuItemBase::ShadowColorAlpha() const
{
    return d_func()->shadowColorAlpha;
}
void RingMenuItemBase::SetShadowColorAlpha(double alpha)
{
    d_func()->shadowColorAlpha = alpha;
}

// The item owns the loaded image and displayImage only points to it, so the two must change
// together; the assignment destroys the previous image.
void RingMenuItemBase::SetImage(const QString& fileName)
{
    RingMenuItemBasePrivate* d = d_func();
    d->loadedImage = std::make_unique<QImage>(fileName);
    d->displayImage = d->loadedImage.get();
}

bool RingMenuItemBase::GrowSpanAngleToFill() const
{
    return d_func()->growSpanAngleToFill;
}
void RingMenuItemBase::SetGrowSpanAngleToFill(bool grow)
{
    d_func()->growSpanAngleToFill = grow;
}
void RingMenuItemBase::SetFullSizePie(bool full)
{
    d_func()->fullSizePie = full;
}
QPoint RingMenuItemBase::GeomOffset() const
{
    return d_func()->geomOffset;
}
void RingMenuItemBase::SetGeomOffset(QPoint offset)
{
    d_func()->geomOffset = offset;
}
QRect RingMenuItemBase::VirtualBounds() const
{
    return d_func()->virtualBounds;
}
// Stored only. The bounds take effect at the next resize or SetCurrentSizeRatio, so they should be
// set before the widget is resized.
void RingMenuItemBase::SetVirtualBounds(QRect bounds)
{
    d_func()->virtualBounds = bounds;
}
bool RingMenuItemBase::UseMaskRectangle() const
{
    return d_func()->useMaskRectangle;
}
void RingMenuItemBase::SetUseMaskRectangle(bool use)
{
    d_func()->useMaskRectangle = use;
}
QRect RingMenuItemBase::MaskRectangle() const
{
    return d_func()->maskRectangle;
}

void RingMenuItemBase::SetMaskRectangle(QRect mask)
{
    d_func()->maskRectangle = mask;
    update();
}

bool RingMenuItemBase::ClipByApplicationFrame() const
{
    return d_func()->clipByApplicationFrame;
}
void RingMenuItemBase::SetClipByApplicationFrame(bool clip)
{
    d_func()->clipByApplicationFrame = clip;
}
QString RingMenuItemBase::SecondaryText() const
{
    return d_func()->secondaryText;
}
void RingMenuItemBase::SetSecondaryText(const QString& text)
{
    d_func()->secondaryText = text;
}
const QFont& RingMenuItemBase::SecondaryTextFont() const
{
    return d_func()->secondaryTextFont;
}
void RingMenuItemBase::SetSecondaryTextFont(const QFont& font)
{
    d_func()->secondaryTextFont = font;
}
QPointF RingMenuItemBase::GeomCenter() const
{
    return d_func()->geomCenter;
}
const QPainterPath& RingMenuItemBase::ShapePath() const
{
    return d_func()->shapePath;
}
QRectF RingMenuItemBase::OuterCircleRect() const
{
    return d_func()->outerCircleRect;
}
QRectF RingMenuItemBase::InnerCircleRect() const
{
    return d_func()->innerCircleRect;
}
QGraphicsDropShadowEffect* RingMenuItemBase::GetShadow() const
{
    return d_func()->shadow;
}

// With enableOnly the blur, offset and colour stay as they are. Otherwise the shadow keeps its
// present hue and takes only the new alpha, from 0 to 1; the colour argument is ignored.
void RingMenuItemBase::SetShadow(bool enable, bool enableOnly, double blurRadius, QPointF offset, double alpha, QColor)
{
    QGraphicsDropShadowEffect* shadow = d_func()->shadow;
    if (!shadow)
        return;
    shadow->setEnabled(enable);
    if (enableOnly)
        return;
    shadow->setBlurRadius(blurRadius);
    shadow->setOffset(offset);
    QColor color = shadow->color();
    color.setAlphaF(alpha);
    shadow->setColor(color);
}

void RingMenuItemBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOn(&painter);
}

void RingMenuItemBase::resizeEvent(QResizeEvent* event)
{
    // The layout follows virtualBounds and not the new widget size, so the circle may extend
    // beyond the widget.
    OnGeometryChanged(d_func()->virtualBounds);
    QWidget::resizeEvent(event);
    NotifyPaintedShapeChanged();
}

void RingMenuItemBase::hideEvent(QHideEvent* event)
{
    emit HideTooltip();
    QWidget::hideEvent(event);
    NotifyPaintedShapeChanged();
}

void RingMenuItemBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    NotifyPaintedShapeChanged();
}

void RingMenuItemBase::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    NotifyPaintedShapeChanged();
}

// Asks the parent menu to schedule an update of its painted shape. An item without a parent, or
// whose direct parent is not a RingMenu, tells nobody.
void RingMenuItemBase::NotifyPaintedShapeChanged()
{
    if (auto* menu = qobject_cast<RingMenu*>(parentWidget()))
        menu->SchedulePaintedShapeUpdate();
}

// The outline as PaintOn draws it, in widget coordinates, using the same rotation. It is empty
// when the item is collapsed or has no action, matching the cases where no shape is painted.
QPainterPath RingMenuItemBase::PaintedPath() const
{
    const RingMenuItemBasePrivate* d = d_func();
    if (VMath::zero(d->currentSizeRatio) || !d->HasAction() || d->paintPath.isEmpty())
        return {};
    QPainterPath painted = d->ItemTransform(0.0).map(d->paintPath);
    // The border's cosmetic pen and the antialiased edge reach a pixel or so
    // beyond the outline.
    QPainterPathStroker edge;
    // A stroke is centred on the outline, so a width of 3 adds 1.5 on the outside.
    edge.setWidth(3.0);
    return painted.united(edge.createStroke(painted)).simplified();
}

} // namespace Kvl::UiToolkit
