/*
 * Paints a framed picture from rectangles and a scaled copy that are prepared ahead of painting.
 * SetImage only stores the source; resizeEvent lays out the frame and resamples the source into
 * displayImage and displayPixmap. SetOpacity rebuilds the pixmap from the image, and paintEvent
 * draws the border, frame, picture and mask in that order. Two property animations drive the mask
 * through its setters, each of which schedules a repaint.
 */
#include "ImageWidget.h"

#include "ImageWidgetPrivate.h"

#include <QPainter>
#include <QPropertyAnimation>
#include <QResizeEvent>

#include <algorithm>

namespace Kvl::UiToolkit {

namespace {

constexpr int MASK_OPACITY_DURATION_MS = 800;
constexpr int MASK_OFFSET_DURATION_MS = 500;

int AlphaOf(double opacity)
{
    return static_cast<int>(std::clamp(opacity, 0.0, 1.0) * 255);
}

} // namespace

ImageWidget::ImageWidget(QWidget* parent) : ImageWidget(*new ImageWidgetPrivate, parent) {}

ImageWidget::ImageWidget(ImageWidgetPrivate& dd, QWidget* parent) : QWidget(parent), d(&dd)
{
    InitParams();
}

ImageWidget::~ImageWidget() = default;

// Called from the constructor, where virtual dispatch reaches this version and not a derived
// override. The null checks keep a repeated call from creating second animations.
void ImageWidget::InitParams()
{
    setAttribute(Qt::WA_TranslucentBackground);
    if (!d->maskOpacityAnimation) {
        d->maskOpacityAnimation = new QPropertyAnimation(this, "MaskOpacity", this);
        d->maskOpacityAnimation->setDuration(MASK_OPACITY_DURATION_MS);
        d->maskOpacityAnimation->setEasingCurve(QEasingCurve::Linear);
        d->maskOpacityAnimation->setLoopCount(1);
        connect(d->maskOpacityAnimation, &QPropertyAnimation::finished, this,
                &ImageWidget::OnMaskOpacityAnimationFinished);
    }
    if (!d->maskOffsetAnimation) {
        d->maskOffsetAnimation = new QPropertyAnimation(this, "MaskXOffset", this);
        d->maskOffsetAnimation->setDuration(MASK_OFFSET_DURATION_MS);
        d->maskOffsetAnimation->setEasingCurve(QEasingCurve::InOutQuart);
        d->maskOffsetAnimation->setLoopCount(1);
        connect(d->maskOffsetAnimation, &QPropertyAnimation::finished, this,
                &ImageWidget::OnMaskXOffsetAnimationFinished);
    }
}

void ImageWidget::SetImage(const QImage& image, const QString& id)
{
    d->source = QPixmap::fromImage(image);
    d->id = id;
}

QString ImageWidget::Id() const
{
    return d->id;
}

QSize ImageWidget::ImageSize() const
{
    return d->source.isNull() ? QSize(0, 0) : d->source.size();
}

QSize ImageWidget::ImageDisplaySize() const
{
    return d->displayPixmap.isNull() ? QSize(0, 0) : d->displayPixmap.size();
}

QRect ImageWidget::Bounds() const
{
    return d->widgetRect;
}

QRect ImageWidget::PictureRect() const
{
    return d->pictureRect;
}

double ImageWidget::Opacity() const
{
    return d->opacity;
}

void ImageWidget::SetOpacity(double opacity)
{
    d->opacity = opacity;
    ApplyOpacity();
    update();
}

int ImageWidget::Angle() const
{
    return d->angle;
}

void ImageWidget::SetAngle(int angle)
{
    d->angle = angle;
}

// Starts from the offset reached so far, so a new target given midway continues without a jump.
// The division truncates: 50 percent of a 99 pixel picture ends at 49, while 100 percent gives
// exactly 99.
void ImageWidget::SetMaskProgress(int percent)
{
    d->maskOffsetAnimation->stop();
    d->maskOffsetAnimation->setStartValue(d->maskXOffset);
    d->maskOffsetAnimation->setEndValue(percent * d->pictureRect.width() / 100);
    d->maskOffsetAnimation->start();
}

void ImageWidget::AnimateMaskOpacity()
{
    d->maskOpacityAnimation->stop();
    d->maskOpacityAnimation->setStartValue(0);
    d->maskOpacityAnimation->setEndValue(d->maskOpacityMaximum);
    d->maskOpacityAnimation->start();
}

int ImageWidget::MaskXOffset() const
{
    return d->maskXOffset;
}

void ImageWidget::SetMaskXOffset(int offset)
{
    d->maskXOffset = offset;
    // setLeft keeps the right edge, so the band narrows as the offset grows: offset 0 covers the
    // whole picture, and an offset equal to its width leaves nothing to fill.
    d->maskRect.setLeft(d->pictureRect.left() + offset);
    update();
}

int ImageWidget::MaskOpacity() const
{
    return d->maskOpacity;
}

void ImageWidget::SetMaskOpacity(int opacity)
{
    d->maskOpacity = opacity;
    update();
}

void ImageWidget::OnMaskOpacityAnimationFinished()
{
    emit MaskOpacityFullySet();
}

void ImageWidget::OnMaskXOffsetAnimationFinished()
{
    // Moves that end at another offset finish silently; the signal needs an offset equal to the
    // picture's current width.
    if (d->maskXOffset == d->pictureRect.width()) {
        emit MaskFullySet();
    }
}

void ImageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    d->widgetRect = rect();
    // The extra pixel at the right and bottom makes the margins uneven. With border 2 and inset 4,
    // a 112x82 widget gets a 107x77 frame at (2,2) and a 99x69 picture at (6,6).
    d->frameRect = d->widgetRect.adjusted(d->border, d->border, -(d->border + 1), -(d->border + 1));
    d->pictureRect = d->frameRect.adjusted(d->inset, d->inset, -d->inset, -d->inset);
    QPainterPath frame;
    frame.addRect(d->frameRect);
    QPainterPath picture;
    picture.addRect(d->pictureRect);
    // Only the ring around the picture is kept, so the background colour does not show through a
    // translucent picture.
    d->framePath = frame.subtracted(picture);
    d->maskRect = d->pictureRect;
    d->maskRect.setLeft(d->pictureRect.left() + d->maskXOffset);
    UpdateDisplayImage();
}

void ImageWidget::UpdateDisplayImage()
{
    const QSize size = d->pictureRect.size();
    // A transparent pixmap made without a source counts as well, which is why the picture has to
    // be set before the first layout.
    if (!d->displayPixmap.isNull() && d->displayPixmap.size() == size) {
        return;
    }
    d->displayPixmap = QPixmap();
    d->displayImage = QImage();
    // A widget 13 pixels wide leaves 13 - 5 - 8 = 0 for the picture; both copies then stay null,
    // and painting and ApplyOpacity skip them.
    if (size.width() <= 0 || size.height() <= 0) {
        return;
    }
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!d->source.isNull()) {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setBackgroundMode(Qt::TransparentMode);
        // Stretches the source to the whole rectangle without keeping its aspect ratio.
        painter.drawPixmap(QRect(QPoint(0, 0), size), d->source);
    }
    d->displayImage = image;
    d->displayPixmap = QPixmap::fromImage(image);
}

// The opacity replaces every pixel's alpha rather than blending, so a
// picture with transparent parts becomes uniformly translucent.
void ImageWidget::ApplyOpacity()
{
    if (d->displayImage.isNull()) {
        return;
    }
    const QRgb alpha = static_cast<QRgb>(AlphaOf(d->opacity));
    // Starts from the untouched displayImage, so repeated changes do not add up. The format must
    // be non-premultiplied: only then can the alpha byte be replaced without rescaling the colour
    // bytes.
    QImage image = d->displayImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            line[x] = (line[x] & 0x00ffffffu) | (alpha << 24);
        }
    }
    d->displayPixmap = QPixmap::fromImage(image);
}

void ImageWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const int alpha = AlphaOf(d->opacity);
    const int border = d->border;
    // Draws one outline per border pixel, darker and more opaque inwards, with the outer corners
    // left out. For border 2, the first has grey 200, alpha 50 and ends cut by 1; the second has
    // grey 160, alpha 125 and no cut. A border of 0 never reaches the divisions.
    for (int i = 0; i < border; ++i) {
        const int l = (border - i) / 2;
        const int grey = 200 + i * (-80 / border);
        const int lineAlpha = std::min(50 + i * (150 / border), alpha);
        painter.setPen(QPen(QColor(grey, grey, grey, lineAlpha), 1));
        const QRect r = d->widgetRect.adjusted(i, i, -i, -i);
        const int x1 = r.left();
        const int y1 = r.top();
        const int x2 = r.right();
        const int y2 = r.bottom();
        painter.drawLine(x1 + l, y1, x2 - l, y1);
        painter.drawLine(x1, y1 + l, x1, y2 - l);
        painter.drawLine(x1 + l, y2, x2 - l, y2);
        painter.drawLine(x2, y1 + l, x2, y2 - l);
    }
    QColor background = d->backgroundColor;
    background.setAlpha(alpha);
    painter.fillPath(d->framePath, background);
    if (!d->displayPixmap.isNull()) {
        painter.drawPixmap(d->pictureRect, d->displayPixmap);
    }
    QColor mask = d->maskColor;
    // The mask is never more opaque than the widget's opacity allows: at opacity 0.5, a mask
    // opacity of 200 is painted with 127.
    mask.setAlpha(std::clamp(std::min(alpha, d->maskOpacity), 0, 255));
    painter.fillRect(d->maskRect, mask);
    painter.restore();
}

} // namespace Kvl::UiToolkit
