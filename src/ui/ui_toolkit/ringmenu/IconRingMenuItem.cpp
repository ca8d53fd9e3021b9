/*
 * Draws a ring menu segment as an icon with an optional label and works out where both go. The
 * geometry has to be updated in order: UpdatePaintPath sets iconAnchor, UpdateShapePath maps it to
 * iconCenter, and UpdateTextPaths builds textPath from these. PaintText then chooses between a
 * dynamic image and the icon with its label, which are placed from textPath and iconCenter. Most
 * public setters only store a value in the private object, so a changed size, offset or alignment
 * shows once the paths are computed again.
 */
#include "IconRingMenuItem.h"

#include "IconRingMenuItemPrivate.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

namespace Kvl::UiToolkit {

// ---------------------------------------------------------------------------
// IconRingMenuItemPrivate

IconRingMenuItemPrivate::IconRingMenuItemPrivate()
{
    // Not a ring at first, so UpdatePaintPath measures the anchor from the circle's centre;
    // SetSubMenuItem(true) switches this on.
    isRing = false;
    level = 0;
    rotateShapeOnly = true;
    colors.SetTextColor(Qt::black);
}

IconRingMenuItemPrivate::~IconRingMenuItemPrivate() = default;

// Size in device-independent pixels: a 64x64 pixmap with ratio 2 gives 32x32, while a non-zero
// iconDisplaySize forces a square. It is taken from icon even when the alternate or highlight
// pixmap is drawn, so those are scaled to the same size.
QSize IconRingMenuItemPrivate::IconSize() const
{
    if (iconDisplaySize != 0)
        return QSize(iconDisplaySize, iconDisplaySize);
    return (QSizeF(icon.size()) / icon.devicePixelRatio()).toSize();
}

// Each "only when" flag adds a condition, so with both set the item must be expanded and
// highlighted. An open submenu counts as highlighted, which keeps the label up while the pointer
// is away in the submenu.
bool IconRingMenuItemPrivate::LabelVisible() const
{
    const RingMenuItem* item = Item();
    return displayText && (!showTextOnlyWhenExpanded || IsExpanded())
           && (!showTextOnlyWhenHighlighted || hovered || item->SubMenuItemShown());
}

void IconRingMenuItemPrivate::UpdatePaintPath(QSize size)
{
    RingMenuItemPrivate::UpdatePaintPath(size);
    if (!AlongArc()) {
        // The anchor lies halfway between the inner circle's top and either the outer circle's top
        // (ring) or the centre. With outer top 0, centre 100 and inner top 40, y is 20 for a ring
        // and 70 otherwise.
        const double top = isRing ? outerCircleRect.y() : outerCircleRect.center().y();
        iconAnchor = QPointF(outerCircleRect.center().x(), (top + innerCircleRect.y()) / 2.0);
        return;
    }
    // The mean of both diameters gives the circle midway through the band: 200 and 100 make 150, a
    // radius of 75.
    const double side = (outerCircleRect.width() + innerCircleRect.width()) / 2.0;
    midCircleRect = QRectF(0.0, 0.0, side, side);
    midCircleRect.moveCenter(outerCircleRect.center());
    const QSize iconSize = IconSize();
    const double larger = std::max(iconSize.width(), iconSize.height());
    const double radius = midCircleRect.width() / 2.0;
    // Degrees the icon takes up on the middle circle, with half its larger side added as spacing.
    // A 20 pixel icon at radius 75 gets about 22.9 degrees. A zero radius would divide by zero, so
    // it yields 0.
    iconAngularSize = radius > 0.0 ? 1.5 * larger * 360.0 / (2.0 * M_PI * radius) : 0.0;
    // Angles run counterclockwise with 90 at the top, so ArcStart puts the icon at the right end
    // of the span and the other case at the left, half an icon's angle inside the edge. For a span
    // of 60 and an icon of 22.9 that is 71.45 or 108.55.
    const double theta = iconTextAlignment == EIconTextAlignment_ArcStart
                             ? 90.0 - currentSpanAngle / 2.0 + iconAngularSize / 2.0
                             : 90.0 + currentSpanAngle / 2.0 - iconAngularSize / 2.0;
    const double radians = qDegreesToRadians(theta);
    // The sine is subtracted because y grows downwards. The vertical offset is already included
    // here, unlike in the branch above, where UpdateTextPaths adds it.
    iconAnchor = QPointF(midCircleRect.center().x() + radius * std::cos(radians),
                         midCircleRect.center().y() - radius * std::sin(radians) + iconVerticalOffset);
}

void IconRingMenuItemPrivate::UpdateShapePath(QSize size)
{
    RingMenuItemPrivate::UpdateShapePath(size);
    // The key does not cover shapePath, so a new shape must clear it or PaintIconText would keep a
    // font fitted to the old one.
    fittedLabelKey.clear();
    iconCenter = ItemTransform(0.0).map(iconAnchor);
}

// textPath has two meanings: along the arc it is the curve the label follows, still untransformed;
// otherwise it is the icon's upright rectangle, already at its final place.
void IconRingMenuItemPrivate::UpdateTextPaths()
{
    const QSize iconSize = IconSize();
    const int w = iconSize.width();
    const int h = iconSize.height();
    textPath = QPainterPath();
    if (!AlongArc()) {
        QPointF c = iconCenter;
        // The offset goes in before the transform, so it follows the item's own orientation.
        // iconCenter itself stays without it.
        if (iconVerticalOffset != 0)
            c = ItemTransform(0.0).map(QPointF(iconAnchor.x(), iconAnchor.y() + iconVerticalOffset));
        textPath.addRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
        return;
    }
    QRectF r = midCircleRect;
    if (isRing) {
        // Moves the curve outwards by one pixel per full 60 pixels of outer diameter, so 200 gives
        // 3.
        const double f = std::floor(outerCircleRect.width() / 60.0);
        r.adjust(-f, -f, f, f);
    }
    double start = 90.0 + currentSpanAngle / 2.0;
    // Text starts at the left end of the span, or after the icon when the icon sits there.
    if (iconTextAlignment != EIconTextAlignment_ArcStart)
        start -= iconAngularSize;
    textPath.arcMoveTo(r, start);
    // The negative sweep runs clockwise, so the label reads left to right over the top. It covers
    // what the icon leaves free: 60 - 22.9 = 37.1 degrees.
    textPath.arcTo(r, start, -(currentSpanAngle - iconAngularSize));
}

// Paints nothing while the item is neither expanded nor collapsed, nor when it is collapsed
// without a usable alternate icon. A dynamic image replaces icon and label, but not in the
// collapsed form.
void IconRingMenuItemPrivate::PaintText(QPainter* painter)
{
    const bool collapsed = IsCollapsed();
    if (!IsExpanded() && !(collapsed && alternateIcon.width() >= 1 && alternateIcon.height() >= 1))
        return;
    if (!collapsed && useDynamicImage && dynamicImage) {
        PaintDynamicImage(painter);
        return;
    }
    PaintIcon(painter);
    PaintIconText(painter);
}

// Limits each pixel's alpha to that of currentBackColor: with a cap of 128, 255 becomes 128 and 60
// stays. The returned reference is to the member fadedIcon, which the next rebuild overwrites.
const QPixmap& IconRingMenuItemPrivate::MakeFadedIcon(const QPixmap& pixmap)
{
    if (!iconDirty && fadedIconColor == currentBackColor)
        return fadedIcon;
    fadedIconColor = currentBackColor;
    iconDirty = false;
    const int cap = currentBackColor.alpha();
    // This format stores a pixel as one non-premultiplied QRgb, which the cast below relies on and
    // which lets alpha change without touching the colour channels.
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha != 0 && alpha > cap)
                line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), cap);
        }
    }
    fadedIcon = QPixmap::fromImage(image);
    fadedIcon.setDevicePixelRatio(pixmap.devicePixelRatio());
    return fadedIcon;
}

void IconRingMenuItemPrivate::PaintIcon(QPainter* painter)
{
    if (!showIcon)
        return;
    const QPixmap* pixmap = &icon;
    if (IsCollapsed())
        pixmap = &alternateIcon;
    else if (IsActive(highlightedState) && !highlightIcon.isNull())
        pixmap = &highlightIcon;
    const QSize iconSize = IconSize();
    const int w = iconSize.width();
    const int h = iconSize.height();
    const QRectF label = textPath.boundingRect();
    QRect target;
    // Along the arc the icon is centred on iconCenter. Otherwise it is placed from the rectangle
    // in textPath, and a visible label lifts it by a third of its height: a 32 pixel icon in a
    // rectangle starting at 100 is drawn from 90.
    if (AlongArc()) {
        target = QRect(int(iconCenter.x()) - w / 2, int(iconCenter.y()) - h / 2, w, h);
    } else if (LabelVisible()) {
        target = QRect(int(label.x() + label.width() / 2 - w / 2), int(label.y()) - h / 3, w, h);
    } else {
        target = QRect(int(label.x() + label.width() / 2 - w / 2), int(label.y() + label.height() / 2 - h / 2), w, h);
    }
    if (faded && !pixmap->isNull())
        pixmap = &MakeFadedIcon(*pixmap);
    painter->drawPixmap(target, *pixmap);
}

void IconRingMenuItemPrivate::PaintIconText(QPainter* painter)
{
    if (!IsExpanded() || !LabelVisible())
        return;
    if (AlongArc()) {
        painter->save();
        // The arc in textPath is untransformed, so the painter has to carry the item's transform,
        // on top of the one it already has.
        painter->setTransform(ItemTransform(0.0), true);
        DrawTextAlongPath(painter, ActionText(), true);
        painter->restore();
        return;
    }
    QRect r = textPath.boundingRect().toRect().normalized();
    if (showIcon) {
        // The rectangle is the icon's own, so the band usually gets its 16 pixel minimum. For a 32
        // pixel icon at y 100 the bottom is 131, giving a band from 121 to 136, just under the
        // lifted icon.
        const int band = std::max(r.height() - IconSize().height(), 16);
        r.setTop(int(r.bottom() - band * 4.0 / 7.0));
        r.setBottom(r.top() + band - 1);
    }
    QPen pen = painter->pen();
    QColor color = currentTextColor;
    if (faded)
        color.setAlpha(fadedColors.TextColor().alpha());
    pen.setColor(color);
    painter->save();
    painter->setPen(pen);
    const QString text = ActionText();
    const QFont& painterFont = painter->font();
    // Text, font and rectangle decide the fit, so the label is laid out again only when one of
    // them changes. The colour is left out because it comes from the pen at drawing time.
    const QString key = QStringLiteral("%1|%2|%3,%4,%5,%6")
                            .arg(text, painterFont.key())
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height());
    if (key != fittedLabelKey) {
        QFont labelFont = painterFont;
        // QFontInfo reports pixels even for a font set in points, where QFont::pixelSize() returns
        // -1.
        int pixelSize = QFontInfo(labelFont).pixelSize();
        labelFont.setPixelSize(pixelSize);
        // The text's box is centred on the band, because the shape test below has to check it
        // where it will be drawn.
        auto fitted = [&r, &text](const QFont& f) {
            QRect bounds = QFontMetrics(f).boundingRect(text);
            bounds.moveCenter(r.center());
            return bounds;
        };
        QRect bounds = fitted(labelFont);
        // A label wider than its segment shrinks until it fits, down to 3 pixels.
        while (!shapePath.contains(QRectF(bounds)) && pixelSize > 3) {
            labelFont.setPixelSize(--pixelSize);
            bounds = fitted(labelFont);
        }
        fittedLabelKey = key;
        fittedLabelFont = labelFont;
        // Laid out once: the label is drawn on every paint.
        fittedLabel = QStaticText(text);
        fittedLabel.setTextFormat(Qt::PlainText);
        // Must precede size(), which would otherwise measure with a default font.
        fittedLabel.prepare(QTransform(), labelFont);
        const QSizeF size = fittedLabel.size();
        // drawStaticText takes the top left corner, so half the size is subtracted from the
        // centre; the added half moves from the pixel's corner to its middle. Centre (50, 20) and
        // size 30x12 give (35.5, 14.5).
        fittedLabelOrigin = QPointF(bounds.center()) + QPointF(0.5, 0.5) - QPointF(size.width(), size.height()) / 2.0;
    }
    // Has to be the font the static text was prepared with, or it would be laid out again with
    // different metrics.
    painter->setFont(fittedLabelFont);
    painter->drawStaticText(fittedLabelOrigin, fittedLabel);
    painter->restore();
}

// Stretches the image over the bounding box of the shape. The pointer must not be null; PaintText
// checks it.
void IconRingMenuItemPrivate::PaintDynamicImage(QPainter* painter)
{
    painter->drawPixmap(shapePath.boundingRect().toRect(), *dynamicImage);
}

// ---------------------------------------------------------------------------
// IconRingMenuItem

IconRingMenuItem::IconRingMenuItem(QAction* action, UiBase::BaseViewController* controller, QString iconFile,
                                   QWidget* parent)
    : IconRingMenuItem(*new IconRingMenuItemPrivate, action, controller, parent)
{
    if (!iconFile.isEmpty())
        d_func()->icon = LoadPixmap(iconFile);
}

IconRingMenuItem::IconRingMenuItem(IconRingMenuItemPrivate& d, QAction* action, UiBase::BaseViewController* controller,
                                   QWidget* parent)
    : RingMenuItem(d, action, controller, parent)
{}

IconRingMenuItem::~IconRingMenuItem() = default;

// The cast holds because both constructors give the base an IconRingMenuItemPrivate.
IconRingMenuItemPrivate* IconRingMenuItem::d_func()
{
    return static_cast<IconRingMenuItemPrivate*>(RingMenuItem::d_func());
}

const IconRingMenuItemPrivate* IconRingMenuItem::d_func() const
{
    return static_cast<const IconRingMenuItemPrivate*>(RingMenuItem::d_func());
}

QPixmap IconRingMenuItem::LoadPixmap(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString twice = info.path() + "/" + info.completeBaseName() + "@2x." + info.suffix();
    if (QFileInfo::exists(twice)) {
        QPixmap pixmap(twice);
        if (!pixmap.isNull()) {
            pixmap.setDevicePixelRatio(2.0);
            return pixmap;
        }
    }
    return QPixmap(fileName);
}

namespace {

QAction* MakeAction(const QString& text, QWidget* parent, bool checkable, bool enabled, const QKeySequence& shortcut,
                    const QString& tip)
{
    auto* action = new QAction(text, parent);
    action->setCheckable(checkable);
    action->setEnabled(enabled);
    action->setShortcut(shortcut);
    action->setStatusTip(tip);
    return action;
}

} // namespace

IconRingMenuItem* IconRingMenuItem::CreateIconRingMenuItem(UiBase::BaseViewController* controller, QString iconFile,
                                                           QString largeIconFile, QString text, QWidget* parent,
                                                           QObject* receiver, const char* slot, bool checkable,
                                                           bool enabled, QKeySequence shortcut, QString statusTip)
{
    return CreateIconRingMenuItem(nullptr, controller, iconFile, largeIconFile, text, parent, receiver, slot, checkable,
                                  enabled, shortcut, statusTip);
}

// A given action is used unchanged: text, checkable, enabled and shortcut apply only to one
// created here. The tip becomes the item's tooltip in both cases and falls back to the text.
IconRingMenuItem* IconRingMenuItem::CreateIconRingMenuItem(QAction* action, UiBase::BaseViewController* controller,
                                                           QString iconFile, QString largeIconFile, QString text,
                                                           QWidget* parent, QObject* receiver, const char* slot,
                                                           bool checkable, bool enabled, QKeySequence shortcut,
                                                           QString statusTip)
{
    const QString tip = statusTip.isEmpty() ? text : statusTip;
    if (!action)
        action = MakeAction(text, parent, checkable, enabled, shortcut, tip);
    auto* item = new IconRingMenuItem(action, controller, iconFile, parent);
    if (!largeIconFile.isEmpty())
        item->SetLargeIcon(largeIconFile);
    item->setToolTip(tip);
    // String-based connection, so slot has to come from the SLOT() macro; without a receiver or a
    // slot none is made.
    if (slot && receiver)
        connect(item, SIGNAL(Triggered()), receiver, slot);
    return item;
}

QPixmap IconRingMenuItem::Icon() const
{
    return d_func()->icon;
}

void IconRingMenuItem::SetIcon(const QPixmap& icon)
{
    d_func()->icon = icon.copy();
    // IconSize divides by this ratio, so losing it would change the displayed size.
    d_func()->icon.setDevicePixelRatio(icon.devicePixelRatio());
    d_func()->iconDirty = true;
}

void IconRingMenuItem::SetIcon(QString fileName)
{
    d_func()->icon = LoadPixmap(fileName);
}

// Falls back to the normal icon when no large one is set or it is empty.
QPixmap IconRingMenuItem::LargeIcon() const
{
    const QPixmap& large = d_func()->largeIcon;
    return large.width() != 0 && large.height() != 0 ? large : d_func()->icon;
}

void IconRingMenuItem::SetLargeIcon(const QPixmap& icon)
{
    d_func()->largeIcon = icon.copy();
    d_func()->largeIcon.setDevicePixelRatio(icon.devicePixelRatio());
    d_func()->iconDirty = true;
}

void IconRingMenuItem::SetLargeIcon(QString fileName)
{
    // An empty name keeps the current large icon.
    if (!fileName.isEmpty())
        d_func()->largeIcon = LoadPixmap(fileName);
}

void IconRingMenuItem::SetAlternateIcon(QString fileName)
{
    d_func()->alternateIcon = LoadPixmap(fileName);
}
void IconRingMenuItem::SetHighlightIcon(QString fileName)
{
    d_func()->highlightIcon = LoadPixmap(fileName);
}
void IconRingMenuItem::SetDisplayText(bool display)
{
    d_func()->displayText = display;
}
void IconRingMenuItem::SetShowTextOnlyWhenExpanded(bool only)
{
    d_func()->showTextOnlyWhenExpanded = only;
}
void IconRingMenuItem::SetShowTextOnlyWhenHighlighted(bool only)
{
    d_func()->showTextOnlyWhenHighlighted = only;
}
void IconRingMenuItem::SetCopyIconToParentMenuItem(bool copy)
{
    d_func()->copyIconToParentMenuItem = copy;
}
void IconRingMenuItem::SetUseDynamicImage(bool use)
{
    d_func()->useDynamicImage = use;
}
bool IconRingMenuItem::UseDynamicImage() const
{
    return d_func()->useDynamicImage;
}
// Only the pointer is kept and it is read at each paint, so the pixmap must outlive its use here.
// Null brings back the icon and label.
void IconRingMenuItem::SetDynamicImage(QPixmap* image)
{
    d_func()->dynamicImage = image;
}
void IconRingMenuItem::SetIconDisplaySize(int size)
{
    d_func()->iconDisplaySize = size;
}
void IconRingMenuItem::SetIconVerticalOffset(int offset)
{
    d_func()->iconVerticalOffset = offset;
}
EIconTextAlignment IconRingMenuItem::IconTextAlignment() const
{
    return d_func()->iconTextAlignment;
}
void IconRingMenuItem::SetIconTextAlignment(EIconTextAlignment alignment)
{
    d_func()->iconTextAlignment = alignment;
}
void IconRingMenuItem::SetBaseIconPositionMagicNumber(double value)
{
    d_func()->baseIconPositionMagicNumber = value;
}
QPointF IconRingMenuItem::IconCenter() const
{
    return d_func()->iconCenter;
}

// Setting a submenu item also makes it a ring; clearing the flag leaves the ring setting as it is.
void IconRingMenuItem::SetSubMenuItem(bool subMenuItem)
{
    RingMenuItem::SetSubMenuItem(subMenuItem);
    if (subMenuItem)
        SetIsRing(true);
}

bool IconRingMenuItem::event(QEvent* event)
{
    // The menu shows tooltips itself; the platform's own would cover it.
    if (event->type() == QEvent::ToolTip) {
        // Ignoring lets the event travel on to the parent widget, while returning true keeps it
        // from the base class.
        event->ignore();
        return true;
    }
    return RingMenuItem::event(event);
}

// Compares the hover state before and after the base handles the move, so ChangeBaseIcon is
// emitted on entering or leaving and not for moves within the segment. An item that is not
// expanded leaves its hover state alone.
bool IconRingMenuItem::MouseMoved(QMouseEvent* event)
{
    if (!IsExpanded())
        return false;
    const bool was = IsHovered();
    const bool inside = RingMenuItem::MouseMoved(event);
    if (IsHovered() != was)
        emit ChangeBaseIcon();
    return inside;
}

void IconRingMenuItem::MouseLeft(QEvent* event)
{
    RingMenuItem::MouseLeft(event);
    if (d_func()->copyIconToParentMenuItem)
        emit ChangeBaseIcon();
}

} // namespace Kvl::UiToolkit
