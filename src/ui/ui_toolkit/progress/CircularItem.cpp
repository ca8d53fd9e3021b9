/*
 * Turns the widget's width and the current ratios into two concentric circles, and those into a
 * sector outline and a text arc that lie symmetrically about the top of the circle. UpdateGeometry
 * builds these paths, first on a resize; PaintOn then rotates the painter to the item's angle and
 * draws them, so turning an item needs no new geometry. The state sits in CircularItemPrivate,
 * where ResetCurrent copies the targets over the current values used for drawing. Construct sets
 * the owner, the shadow and the initial values before the item is used.
 */
#include "ui_toolkit/progress/CircularItem.h"

#include "ui_toolkit/progress/CircularItemPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <common_res/Fonts.h>

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Kvl::UiToolkit {

namespace Math = Ostrel::Veridane::Common::Math;

namespace {

bool IsFullCircle(double span)
{
    return Math::equals(span, 360.0);
}

// Lets Qt work out the point: arcMoveTo takes degrees counterclockwise from three o'clock on the
// ellipse inside rect, so 90 gives the middle of the top edge.
QPointF PointAtAngle(const QRectF& rect, double angle)
{
    QPainterPath path;
    path.arcMoveTo(rect, angle);
    return path.currentPosition();
}

QRectF SquareAround(QPointF centre, double radius)
{
    return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
}

} // namespace

// ---- private part ----

CircularItemPrivate::CircularItemPrivate(bool ring, const QString& caption) : IsRing(ring), Text(caption) {}

CircularItemPrivate::~CircularItemPrivate()
{
    delete shadow;
    delete image;
    delete invertedImage;
}

// Construct calls this before an image can be loaded. The image pointers are cleared without
// deleting, so a later call would lose loaded images.
void CircularItemPrivate::Initialize()
{
    IsAction = false;
    SizeRatio = 0.9;
    StartAngle = 0.0;
    SpanAngle = 90.0;
    InnerRadiusRatio = 0.75;
    OuterRadiusRatio = 1.0;
    BackColor = QColor(242, 242, 242, 255);
    MinimizedColorAlpha = 255;
    BorderColor = QColor(Qt::darkGray);
    TextColor = QColor(0, 0, 0, 255);
    PressedBackColor = QColor(82, 161, 231, 255);
    FadedColorAlpha = 100;
    CurrentColorAlpha = 255;
    InnerGapRatio = 0.02;
    MinimizedInnerGapRatio = 0.02;
    // Must follow the targets above, which it copies.
    ResetCurrent();
    HoveredBackColor = QColor(133, 200, 252, 50);
    TextClockwise = true;
    ShowBorder = true;
    textVisible = true;
    Font = QFont(QStringLiteral("Segoe UI"));
    Font.setPixelSize(Kvl::Resource::Fonts().FontPixelSize10Value(true, QString()));
    Font.setStyleStrategy(QFont::PreferQuality);
    BuildCharacterTables();
    shadowEnabled = false;
    UseImageAsText = false;
    image = nullptr;
    invertedImage = nullptr;
    currentImage = nullptr;
    ImageOpacity = 0.0;
    CenterImageOrigin = false;
    InvertImageColorWhenHovered = true;
    ShadowColor = QColor(Qt::gray);
    ShadowFadeColor = QColor(230, 230, 230, 255);
    ShadowColorAlpha = 0.8;
    ShadowFadeColorAlpha = 0.5;
    IsDummy = false;
}

// Copies values only: the paths keep their shape until UpdateGeometry runs again, and no repaint
// is requested.
void CircularItemPrivate::ResetCurrent()
{
    CurrentSizeRatio = SizeRatio;
    CurrentAngle = StartAngle;
    CurrentSpanAngle = SpanAngle;
    CurrentInnerRadiusRatio = InnerRadiusRatio;
    CurrentOuterRadiusRatio = OuterRadiusRatio;
    CurrentBackColor = BackColor;
    CurrentInnerGapRatio = InnerGapRatio;
    CurrentBorderColor = BorderColor;
    CurrentTextColor = TextColor;
}

// Works from the width alone. With a ratio of 0.9, a width of 100 gives a diameter of 90 and a
// result of 45; a width of 60 gives 54, which leaves only 6 pixels in all, so the diameter becomes
// 52 and the result 26.
double CircularItemPrivate::RadiusUnit(QSize size) const
{
    const double width = size.width();
    double diameter = width * CurrentSizeRatio;
    // At least 4 pixels of margin on each side.
    if (width - diameter < 8)
        diameter = width - 8;
    return diameter / 2;
}

double CircularItemPrivate::OutwardShift(double unit) const
{
    return unit * 0.035 * (IsRing ? 1.0 : 0.5);
}

// The rectangles come first because the paths are built from them. A unit of 45 with the initial
// ratios gives an outer radius of 0.98 * 45 = 44.1.
void CircularItemPrivate::UpdateGeometry(QSize size, QRect rect)
{
    const double unit = RadiusUnit(size);
    // The sums are integers, so the centre falls on a whole pixel: edges 0 and 99 give 49.
    const QPointF centre((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    outerRect = SquareAround(centre, (CurrentOuterRadiusRatio - CurrentInnerGapRatio) * unit);
    // The gap thins a ring band from both sides, so it enlarges the inner circle (0.77 * 45 =
    // 34.65). A pie slice is bounded by this same circle, so there the gap shrinks it (0.73 * 45 =
    // 32.85).
    const double inner =
        IsRing ? CurrentInnerRadiusRatio + CurrentInnerGapRatio : CurrentInnerRadiusRatio - CurrentInnerGapRatio;
    innerRect = SquareAround(centre, inner * unit);
    // Straight up, because the sector is built around the top. PaintOn applies it after rotating,
    // which makes it a shift along the item's own bisector.
    offset = QPointF(0, -OutwardShift(unit));
    BuildItemPath(false, size);
    segmentPath = SegmentPath(90 - CurrentSpanAngle / 2, CurrentSpanAngle);
    UpdateTextPath();
}

QPainterPath CircularItemPrivate::SegmentPath(double start, double span)
{
    QList<QPointF> corners;
    return SegmentPath(start, span, corners);
}

// Angles are in degrees. corners receives the corner points in drawing order: outer end, outer
// start, inner start, inner end for a ring; centre, end, start for a pie; nothing for a full
// circle.
QPainterPath CircularItemPrivate::SegmentPath(double start, double span, QList<QPointF>& corners)
{
    corners.clear();
    const double end = start + span;
    QPainterPath path;
    if (IsRing) {
        if (IsFullCircle(span)) {
            QPainterPath inner;
            path.addEllipse(outerRect);
            inner.addEllipse(innerRect);
            return path.subtracted(inner);
        }
        path.arcMoveTo(outerRect, end);
        const QPointF p1 = path.currentPosition();
        // The outer arc runs back from end to start and the inner one forward again. Start 45 and
        // span 90 put p1 at the outer upper left, p2 at the outer upper right, p3 at the inner
        // upper right and p4 at the inner upper left.
        path.arcTo(outerRect, end, -span);
        const QPointF p2 = path.currentPosition();
        const QPointF p3 = PointAtAngle(innerRect, start);
        // Starts a second subpath where the arc ended. The two parts share the chord from p1 to
        // p2, so the default odd-even fill still covers the whole band.
        path.moveTo(p2);
        path.lineTo(p3);
        path.arcTo(innerRect, start, span);
        const QPointF p4 = path.currentPosition();
        path.lineTo(p1);
        corners = {p1, p2, p3, p4};
        return path;
    }
    if (IsFullCircle(span)) {
        path.addEllipse(innerRect);
        return path;
    }
    // Both rectangles share this centre. A pie takes its radius from innerRect, so
    // OuterRadiusRatio does not affect its outline.
    const QPointF centre = outerRect.center();
    const QPointF p1 = PointAtAngle(innerRect, end);
    path.moveTo(centre);
    path.lineTo(p1);
    path.arcTo(innerRect, end, -span);
    const QPointF p2 = path.currentPosition();
    path.lineTo(centre);
    corners = {centre, p1, p2};
    return path;
}

void CircularItemPrivate::BuildItemPath(bool centred, QSize size)
{
    if (centred) {
        segmentPath = SegmentPath(90 - CurrentSpanAngle / 2, CurrentSpanAngle);
        return;
    }
    QPainterPath path = SegmentPath(StartAngle, SpanAngle);
    if (!Math::equals(std::abs(SpanAngle), 360.0)) {
        const double shift = OutwardShift(RadiusUnit(size));
        const double bisector = Math::toRadians(StartAngle + SpanAngle / 2);
        // Moves the sector along its bisector; y is negated because widget coordinates grow
        // downward. Start 0 and span 90 give a bisector of 45 degrees, so the path moves right and
        // up by about 0.71 of the shift each.
        path.translate(std::cos(bisector) * shift, -std::sin(bisector) * shift);
    }
    itemPath = path;
}

// A ring's caption runs along the middle of the band: diameters of 69.3 and 88.2 give 78.75. A
// pie's caption runs at 0.6875 of the slice's radius.
void CircularItemPrivate::UpdateTextPath()
{
    QSizeF box;
    if (IsRing)
        box = QSizeF((innerRect.width() + outerRect.width()) / 2, (innerRect.height() + outerRect.height()) / 2);
    else
        box = innerRect.size() * (2.75 * 0.25);
    QRectF arcBox(QPointF(), box);
    arcBox.moveCenter(outerRect.center());
    textPath = QPainterPath();
    // Begins at the sector's left end and sweeps clockwise, from 135 to 45 degrees for a span of
    // 90, so that distance along the path grows from left to right.
    const double start = 90 + CurrentSpanAngle / 2;
    textPath.arcMoveTo(arcBox, start);
    textPath.arcTo(arcBox, start, -CurrentSpanAngle);
}

// Must run after each change of Font, since the cached metrics belong to the font they were
// measured with. Printable ASCII is measured ahead, other characters when first needed.
void CircularItemPrivate::BuildCharacterTables()
{
    characterWidths.clear();
    characterBounds.clear();
    for (int code = 32; code <= 126; ++code) {
        CharacterWidth(QChar(code));
        CharacterBounds(QChar(code));
    }
}

int CircularItemPrivate::CharacterWidth(QChar character)
{
    auto it = characterWidths.find(character);
    if (it == characterWidths.end())
        it = characterWidths.insert(character, QFontMetrics(Font).size(Qt::AlignLeft, QString(character)).width());
    return *it;
}

QRect CircularItemPrivate::CharacterBounds(QChar character)
{
    auto it = characterBounds.find(character);
    if (it == characterBounds.end())
        it = characterBounds.insert(character, QFontMetrics(Font).boundingRect(character));
    return *it;
}

void CircularItemPrivate::PaintBackground(QPainter* painter)
{
    if (ShowBorder) {
        painter->setPen(CurrentBorderColor);
        painter->drawPath(segmentPath);
    }
    painter->fillPath(segmentPath, QBrush(CurrentBackColor));
}

void CircularItemPrivate::PaintText(QPainter* painter)
{
    if (!textVisible || Text.isEmpty())
        return;
    painter->setPen(CurrentTextColor);
    painter->setFont(Font);
    const double length = textPath.length();
    double textWidth = 0;
    for (QChar character : Text)
        textWidth += CharacterWidth(character);
    // Centres the text on the arc: with a length of 100 and a text of 40 it starts at 30, or at 70
    // when it runs counterclockwise and counts down.
    double distance = (length - textWidth) / 2;
    if (!TextClockwise)
        distance = length - distance;
    const int descent = QFontMetrics(Font).descent();
    for (QChar character : Text) {
        // Text longer than the arc starts below zero and runs past the length. Clamping keeps each
        // position on the path, so the surplus characters pile up at its ends.
        const double clamped = std::clamp(distance, 0.0, length);
        const double percent = length > 0 ? textPath.percentAtLength(clamped) : 0.0;
        const QPointF point = textPath.pointAtPercent(percent);
        const double angle = textPath.angleAtPercent(percent);
        const QRect bounds = CharacterBounds(character);
        painter->save();
        painter->translate(point);
        // Turns the glyph over, so that counterclockwise text reads upright on the lower half of a
        // circle.
        if (!TextClockwise)
            painter->rotate(180);
        // The three steps rotate about the bottom left corner of the glyph's bounds. The angle is
        // negated because the path counts counterclockwise and the painter clockwise.
        painter->translate(bounds.left(), bounds.bottom());
        painter->rotate(-angle);
        painter->translate(-bounds.left(), -bounds.bottom());
        QPainterPath glyph;
        glyph.addText(0, TextClockwise ? descent + 1 : descent, Font, QString(character));
        painter->fillPath(glyph, QBrush(CurrentTextColor));
        painter->restore();
        distance += TextClockwise ? CharacterWidth(character) : -CharacterWidth(character);
    }
}

void CircularItemPrivate::PaintImage(QPainter* painter)
{
    if (!currentImage || currentImage->isNull())
        return;
    QImage faded(currentImage->size(), QImage::Format_ARGB32);
    faded.fill(Qt::transparent);
    {
        // The enclosing block ends this painter, and with it the drawing into faded, before faded
        // is drawn below.
        QPainter imagePainter(&faded);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        imagePainter.setOpacity(ImageOpacity);
        imagePainter.drawImage(QRect(0, 0, faded.width(), faded.height()), *currentImage);
    }
    const QPointF centre = outerRect.center();
    if (CenterImageOrigin)
        painter->drawImage(centre, faded);
    else
        painter->drawImage(
            QPoint(static_cast<int>(centre.x() - faded.width() / 2), static_cast<int>(centre.y() - faded.height() / 2)),
            faded);
}

// ---- widget ----

CircularItem::CircularItem(bool isRing, const QString& text, QWidget* parent)
    : QWidget(parent), d_ptr(new CircularItemPrivate(isRing, text))
{
    Construct();
}

// Takes ownership of dd, which must come from new because the destructor deletes it.
CircularItem::CircularItem(CircularItemPrivate& dd, QWidget* parent) : QWidget(parent), d_ptr(&dd)
{
    Construct();
}

void CircularItem::Construct()
{
    d_ptr->owner = this;
    setAttribute(Qt::WA_TranslucentBackground);
    SetShadow(true, 5.0, QPointF(3, 3), 1.0, QColor(Qt::gray));
    setMouseTracking(true);
    d_ptr->Initialize();
}

CircularItem::~CircularItem()
{
    // The widget forgets its graphics effect when the private part deletes it.
    delete d_ptr;
}

QGraphicsDropShadowEffect* CircularItem::GetShadow() const
{
    return d_ptr->shadow;
}

void CircularItem::SetShadow(bool enabled, double blurRadius, QPointF offset, double alpha, const QColor&)
{
    d_ptr->shadowEnabled = enabled;
    // With no effect yet and nothing to enable, none is created. Once created it is kept, and its
    // settings are updated even while it is off.
    if (!d_ptr->shadow && !enabled)
        return;
    if (!d_ptr->shadow) {
        d_ptr->shadow = new QGraphicsDropShadowEffect;
        setGraphicsEffect(d_ptr->shadow);
    }
    d_ptr->shadow->setEnabled(enabled);
    d_ptr->shadow->setBlurRadius(blurRadius);
    d_ptr->shadow->setOffset(offset);
    QColor color = d_ptr->shadow->color();
    color.setAlphaF(alpha);
    d_ptr->shadow->setColor(color);
    d_ptr->ShadowColor = color;
}

void CircularItem::SetImage(const QString& fileName)
{
    // currentImage may point to one of these two, so it must be set again before anything paints.
    delete d_ptr->image;
    delete d_ptr->invertedImage;
    d_ptr->image = new QImage(fileName);
    d_ptr->invertedImage = new QImage(fileName);
    // Inverts the colours but not the alpha, so transparent areas stay transparent. A failed load
    // leaves both images null, which PaintImage skips.
    d_ptr->invertedImage->invertPixels(QImage::InvertRgb);
    d_ptr->currentImage = d_ptr->image;
}

void CircularItem::SetCriticalParams(double sizeRatio, double startAngle, double spanAngle)
{
    d_ptr->SizeRatio = sizeRatio;
    d_ptr->StartAngle = startAngle;
    d_ptr->SpanAngle = spanAngle;
    // Overwrites the current colours and radii too, not only the three values set here.
    d_ptr->ResetCurrent();
}

void CircularItem::OnResize(const QRect& rect)
{
    d_ptr->UpdateGeometry(size(), rect);
    const double side = 0.9 * d_ptr->innerRect.width();
    QRectF square(0, 0, side, side);
    square.moveCenter(d_ptr->innerRect.center());
    d_ptr->imageRect = square;
}

void CircularItem::resizeEvent(QResizeEvent* event)
{
    OnResize(rect());
    QWidget::resizeEvent(event);
}

void CircularItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOn(&painter);
}

void CircularItem::PaintOn(QPainter* painter)
{
    CircularItemPrivate* d = d_ptr;
    if (Math::zero(d->CurrentSizeRatio))
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The second save keeps the unrotated state, so that the image can be drawn upright over the
    // rotated background.
    if (d->UseImageAsText)
        painter->save();
    const QPointF centre = d->outerRect.center();
    painter->translate(centre);
    // The stored outline is centred on 90 degrees, and the painter turns clockwise. A current
    // angle of 0 with a span of 90 rotates by 45, which brings the sector to 0 to 90 degrees.
    painter->rotate(90 - d->CurrentSpanAngle / 2 - d->CurrentAngle);
    painter->translate(-centre);
    if (!Math::equals(std::abs(d->SpanAngle), 360.0))
        painter->translate(d->offset);
    const QColor backColor = d->CurrentBackColor;
    const QColor borderColor = d->CurrentBorderColor;
    const QString text = d->Text;
    if (!isEnabled()) {
        // The painting methods read the colours from these fields, so a disabled item lowers their
        // alpha for the moment; the values saved above are put back afterwards.
        d->CurrentBackColor.setAlpha(50);
        d->CurrentBorderColor.setAlpha(50);
    }
    d->PaintBackground(painter);
    if (d->UseImageAsText) {
        painter->restore();
        d->PaintImage(painter);
    } else {
        d->PaintText(painter);
    }
    if (!isEnabled()) {
        d->CurrentBackColor = backColor;
        d->CurrentBorderColor = borderColor;
        d->Text = text;
    }
    painter->restore();
}

// ---- accessors ----

#define KVL_CIRCULAR_ACCESSOR(Type, Name)                                                                              \
    Type CircularItem::Name() const                                                                                    \
    {                                                                                                                  \
        return d_ptr->Name;                                                                                            \
    }                                                                                                                  \
    void CircularItem::Set##Name(std::conditional_t<std::is_class_v<Type>, const Type&, Type> value)                   \
    {                                                                                                                  \
        d_ptr->Name = value;                                                                                           \
    }

// These setters only store, with no repaint and no new geometry. A current colour shows at the
// next paint, the current gap at the next UpdateGeometry, and a target with a current twin once it
// has been copied there. Class types are passed by const reference and plain ones by value, to
// match the header.
KVL_CIRCULAR_ACCESSOR(bool, IsAction)
KVL_CIRCULAR_ACCESSOR(bool, IsDummy)
KVL_CIRCULAR_ACCESSOR(QString, Text)
KVL_CIRCULAR_ACCESSOR(QColor, HoveredBackColor)
KVL_CIRCULAR_ACCESSOR(double, SizeRatio)
KVL_CIRCULAR_ACCESSOR(double, StartAngle)
KVL_CIRCULAR_ACCESSOR(double, SpanAngle)
KVL_CIRCULAR_ACCESSOR(double, InnerRadiusRatio)
KVL_CIRCULAR_ACCESSOR(double, OuterRadiusRatio)
KVL_CIRCULAR_ACCESSOR(int, MinimizedColorAlpha)
KVL_CIRCULAR_ACCESSOR(double, MinimizedInnerGapRatio)
KVL_CIRCULAR_ACCESSOR(double, InnerGapRatio)
KVL_CIRCULAR_ACCESSOR(QColor, BackColor)
KVL_CIRCULAR_ACCESSOR(QColor, BorderColor)
KVL_CIRCULAR_ACCESSOR(QColor, TextColor)
KVL_CIRCULAR_ACCESSOR(QColor, HoveredTextColor)
KVL_CIRCULAR_ACCESSOR(int, FadedColorAlpha)
KVL_CIRCULAR_ACCESSOR(int, CurrentColorAlpha)
KVL_CIRCULAR_ACCESSOR(bool, ShowBorder)
KVL_CIRCULAR_ACCESSOR(QColor, CurrentBorderColor)
KVL_CIRCULAR_ACCESSOR(QColor, CurrentTextColor)
KVL_CIRCULAR_ACCESSOR(QColor, CurrentBackColor)
KVL_CIRCULAR_ACCESSOR(QColor, PressedBackColor)
KVL_CIRCULAR_ACCESSOR(bool, UseImageAsText)
KVL_CIRCULAR_ACCESSOR(double, ImageOpacity)
KVL_CIRCULAR_ACCESSOR(bool, CenterImageOrigin)
KVL_CIRCULAR_ACCESSOR(bool, InvertImageColorWhenHovered)
KVL_CIRCULAR_ACCESSOR(QColor, ShadowColor)
KVL_CIRCULAR_ACCESSOR(QColor, ShadowFadeColor)
KVL_CIRCULAR_ACCESSOR(double, ShadowColorAlpha)
KVL_CIRCULAR_ACCESSOR(double, ShadowFadeColorAlpha)
KVL_CIRCULAR_ACCESSOR(double, CurrentInnerGapRatio)

#undef KVL_CIRCULAR_ACCESSOR

bool CircularItem::IsRing() const
{
    return d_ptr->IsRing;
}

void CircularItem::SetIsRing(bool isRing)
{
    d_ptr->IsRing = isRing;
    d_ptr->UpdateGeometry(size(), rect());
}

QFont CircularItem::Font() const
{
    return d_ptr->Font;
}

void CircularItem::SetFont(QFont font)
{
    d_ptr->Font = font;
    d_ptr->BuildCharacterTables();
}

bool CircularItem::TextClockwise() const
{
    return d_ptr->TextClockwise;
}

void CircularItem::SetTextClockwise(bool clockwise)
{
    d_ptr->TextClockwise = clockwise;
    d_ptr->UpdateTextPath();
}

double CircularItem::CurrentSizeRatio() const
{
    return d_ptr->CurrentSizeRatio;
}

void CircularItem::SetCurrentSizeRatio(double ratio)
{
    d_ptr->CurrentSizeRatio = ratio;
    // The ratio sets the radius unit behind both circles, so the paths must be rebuilt before the
    // repaint.
    d_ptr->UpdateGeometry(size(), rect());
    update();
}

#define KVL_CIRCULAR_REPAINTING_ACCESSOR(Name)                                                                         \
    double CircularItem::Name() const                                                                                  \
    {                                                                                                                  \
        return d_ptr->Name;                                                                                            \
    }                                                                                                                  \
    void CircularItem::Set##Name(double value)                                                                         \
    {                                                                                                                  \
        d_ptr->Name = value;                                                                                           \
        update();                                                                                                      \
    }

// The stored paths do not contain this angle: PaintOn turns the painter by it, so a repaint is
// enough to move the item round. The span and the radius ratios are also read when UpdateGeometry
// builds the paths.
KVL_CIRCULAR_REPAINTING_ACCESSOR(CurrentAngle)
KVL_CIRCULAR_REPAINTING_ACCESSOR(CurrentSpanAngle)
KVL_CIRCULAR_REPAINTING_ACCESSOR(CurrentInnerRadiusRatio)
KVL_CIRCULAR_REPAINTING_ACCESSOR(CurrentOuterRadiusRatio)

#undef KVL_CIRCULAR_REPAINTING_ACCESSOR

} // namespace Kvl::UiToolkit
