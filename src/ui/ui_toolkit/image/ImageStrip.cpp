/*
 * Lays pictures out in a row on a holder widget and scrolls by moving that holder inside a
 * clipping container. A resize recomputes the client rectangle, then the picture sizes, then the
 * holder's width and offset, each step reading the one before. Drags, the glide timer, the slide
 * and the show-up animation all write the same d->offset, so code that starts one of them has to
 * consider the others. Progress reports pick the current picture by id and slide it towards the
 * middle.
 */
#include "ImageStrip.h"

#include "ImageStripPrivate.h"
#include "ImageWidget.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kvl::UiToolkit {

namespace {

// Glide speed depends on this: each tick moves a step computed without the interval, so a shorter
// interval glides faster.
constexpr int SLIDING_TIMER_INTERVAL_MS = 20;
// A glide moves by the last drag step's distance per 3.5 ms of its duration.
constexpr double GLIDE_TIME_DIVISOR = 3.5;

// The visible window of the holder and a picture's place in it, in holder
// coordinates.
QRect VisibleWindow(int offset, int clientWidth)
{
    // Offset -150 with a client width of 400 gives 150..549, since QRect::right() is left + width
    // - 1. The height of 1 is a filler, as callers compare x only.
    return QRect(-offset, 0, clientWidth, 1);
}

QRect PlaceOf(const ImageWidget* image)
{
    return QRect(image->pos(), image->Bounds().size());
}

} // namespace

ImageStrip::ImageStrip(QWidget* parent) : ImageStrip(*new ImageStripPrivate, parent) {}

// Takes ownership of dd, which must come from new because the unique_ptr deletes it. InitParams is
// virtual, but called from here it runs this class's version even when a subclass is being built.
ImageStrip::ImageStrip(ImageStripPrivate& dd, QWidget* parent) : QWidget(parent), d(&dd)
{
    InitParams();
}

ImageStrip::~ImageStrip()
{
    // The pictures go with the holder; nothing may point at them meanwhile.
    d->currentImage = nullptr;
}

void ImageStrip::InitParams()
{
    setCursor(Qt::OpenHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    // The container covers the client rectangle and clips its child, so the holder can be wider
    // and slide beneath the margins unseen.
    d->container = new QWidget(this);
    d->container->setAttribute(Qt::WA_TranslucentBackground);
    d->container->setAutoFillBackground(false);
    d->holder = new QLabel(d->container);
    d->holder->setAttribute(Qt::WA_TranslucentBackground);
    d->holder->setAutoFillBackground(false);
    d->slidingTimer = new QTimer(this);
    d->slidingTimer->setInterval(SLIDING_TIMER_INTERVAL_MS);
    connect(d->slidingTimer, &QTimer::timeout, this, &ImageStrip::OnImageSlidingTimerTimeOut);
    InitializeSlideAnimation();
}

void ImageStrip::InitializeSlideAnimation()
{
    // The property is found by name at run time, so the string must match the Q_PROPERTY in the
    // header; each frame then goes through SetImageXOffset.
    d->slideAnimation = new QPropertyAnimation(this, "ImageXOffset", this);
    d->slideAnimation->setLoopCount(1);
    d->slideAnimation->setEasingCurve(QEasingCurve::InOutQuart);
    connect(d->slideAnimation, &QPropertyAnimation::finished, this, &ImageStrip::OnSlideAnimationFinished);
}

bool ImageStrip::AddImage(const QImage& image, const QString& id)
{
    // Ids must stay unique because SetImageProgress finds a picture by id alone.
    for (const ImageWidget* existing : qAsConst(d->images)) {
        if (existing->Id() == id) {
            return false;
        }
    }
    auto* widget = new ImageWidget(d->holder);
    widget->SetImage(image, id);
    d->images.append(widget);
    widget->show();
    adjustSize();
    // Only the first picture relays its signal, so the strip does not repeat it for each picture.
    // After ClearAllImages the next picture added takes this role.
    if (d->images.size() == 1) {
        connect(widget, &ImageWidget::MaskOpacityFullySet, this, &ImageStrip::MaskOpacityFullySet);
    }
    return true;
}

int ImageStrip::ImageCount() const
{
    return d->images.size();
}

ImageWidget* ImageStrip::Image(int index) const
{
    return index >= 0 && index < d->images.size() ? d->images.at(index) : nullptr;
}

ImageWidget* ImageStrip::CurrentImage() const
{
    return d->currentImage;
}

int ImageStrip::HolderWidth() const
{
    return d->holder->width();
}

QRect ImageStrip::ClientRect() const
{
    return d->clientRect;
}

bool ImageStrip::IsDragging() const
{
    return d->dragging;
}

bool ImageStrip::IsGliding() const
{
    // Also true between a mouse release and the first tick, before the drag samples have been
    // judged.
    return d->slidingTimer->isActive();
}

bool ImageStrip::IsShowingUp() const
{
    return d->showUpGroup && d->showUpGroup->state() == QAbstractAnimation::Running;
}

int ImageStrip::SlideDuration() const
{
    return d->slideAnimation->duration();
}

int ImageStrip::SlideTarget() const
{
    // 0 before the first slide, as an unset end value converts to 0.
    return d->slideAnimation->endValue().toInt();
}

void ImageStrip::SetSpacing(int spacing)
{
    // Only stored: it takes effect at the next UpdateImages.
    d->spacing = spacing;
}

void ImageStrip::SetMargins(int left, int top, int right, int bottom)
{
    // Only stored: the client rectangle picks margins up in OnResize, so UpdateImages alone still
    // lays out with the old ones.
    d->marginLeft = left;
    d->marginTop = top;
    d->marginRight = right;
    d->marginBottom = bottom;
}

int ImageStrip::ImageXOffset() const
{
    return d->offset;
}

// Does not clamp, so callers pass an offset already within range. Field and holder position must
// change together, since all scrolling arithmetic reads the field.
void ImageStrip::SetImageXOffset(int offset)
{
    d->offset = offset;
    d->holder->move(offset, 0);
}

bool ImageStrip::Scrollable() const
{
    return d->holder->width() > d->clientRect.width();
}

int ImageStrip::ClampOffset(int offset) const
{
    // A holder of 1000 in a client of 400 may range over -600..0. For a holder that fits, std::min
    // turns the lower bound into 0, which also keeps std::clamp's bounds in order.
    return std::clamp(offset, std::min(0, d->clientRect.width() - d->holder->width()), 0);
}

void ImageStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    OnResize();
}

void ImageStrip::OnResize()
{
    // Must come first: the container and the picture sizes are both taken from the client
    // rectangle.
    UpdateClientRect();
    d->container->move(d->clientRect.topLeft());
    d->container->resize(d->clientRect.size());
    UpdateImages();
}

void ImageStrip::UpdateClientRect()
{
    d->clientRect = rect().adjusted(d->marginLeft, d->marginTop, -d->marginRight, -d->marginBottom);
}

void ImageStrip::UpdateImages()
{
    int x = 0;
    for (ImageWidget* image : qAsConst(d->images)) {
        ResizeImageWidget(image);
        image->move(x, 0);
        x += image->width() + d->spacing;
    }
    // The loop adds a spacing after the last picture too, which is taken off here: widths 100 and
    // 150 with spacing 20 leave x at 290 and a holder of 270. Without pictures the result would be
    // negative, hence the minimum of 1.
    d->holder->resize(std::max(x - d->spacing, 1), d->clientRect.height());
    RepositionImagesHolder();
}

void ImageStrip::RepositionImagesHolder()
{
    // Every layout returns a scrollable strip to its start; one that fits is centred, so its
    // offset is positive: (400 - 270) / 2 = 65.
    d->offset = Scrollable() ? 0 : (d->clientRect.width() - d->holder->width()) / 2;
    d->holder->move(d->offset, 0);
}

// Every picture gets the client height and the width of its aspect ratio.
// Sizes are tested before dividing: a picture or strip without height gets
// an empty widget.
void ImageStrip::ResizeImageWidget(ImageWidget* image)
{
    const QSize source = image->ImageSize();
    QRectF client = d->clientRect;
    if (source.width() <= 0 || source.height() <= 0 || client.width() <= 0 || client.height() <= 0) {
        image->resize(0, 0);
        return;
    }
    const double aspect = double(source.width()) / source.height();
    // A picture wider than the client area keeps the full height and may extend past the area,
    // because the strip scrolls sideways.
    if (aspect > client.width() / client.height()) {
        client.setWidth(std::trunc(aspect * client.height()));
    }
    // Truncating the width above can leave the area slightly too narrow, and then the width
    // decides. A 400x300 picture in 100x100 gets a width of 133 and a height of 99.75, rounded to
    // 133x100.
    const QSizeF fitted = aspect > client.width() / client.height() ? QSizeF(client.width(), client.width() / aspect)
                                                                    : QSizeF(client.height() * aspect, client.height());
    image->resize(fitted.toSize());
}

void ImageStrip::mousePressEvent(QMouseEvent* event)
{
    // The show-up animation may be moving the holder too and would pull against the drag.
    StopShowUpAnimation();
    if (event->button() == Qt::LeftButton) {
        setCursor(Qt::ClosedHandCursor);
        if (Scrollable()) {
            d->dragging = true;
            d->lastDragPos = event->pos();
            // Samples of an earlier drag must not drive the next glide. A click without movement
            // thus leaves fewer than two, and the timer stops at its first tick.
            d->dragSamples.clear();
        }
    }
    QWidget::mousePressEvent(event);
}

void ImageStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (d->dragging) {
        if (event->buttons() & Qt::LeftButton) {
            RecordDragSample(QDateTime::currentDateTime(), event->pos());
            ScrollImages(event->pos());
        } else {
            // The button went up without a release arriving here, so the drag ends without a
            // glide.
            d->dragging = false;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void ImageStrip::RecordDragSample(const QDateTime& time, const QPoint& pos)
{
    // The first two samples are taken unchecked and may carry the same time; the timer handler
    // guards its division against that.
    if (d->dragSamples.size() < 2) {
        d->dragSamples.append(qMakePair(time, pos));
        return;
    }
    const auto& last = d->dragSamples.at(1);
    if (pos != last.second && time != last.first) {
        d->dragSamples.removeFirst();
        d->dragSamples.append(qMakePair(time, pos));
    }
}

void ImageStrip::ScrollImages(const QPoint& pos)
{
    if (!Scrollable()) {
        return;
    }
    int dx = pos.x() - d->lastDragPos.x();
    // Updated even when the move is cut short below, so dragging back from an end responds at
    // once.
    d->lastDragPos = pos;
    if (dx < 0) {
        // What is still hidden on the right: offset -500, holder 1000 and client 400 leave 100, so
        // a drag of -150 moves only -100.
        const int remaining = d->offset + d->holder->width() - d->clientRect.width();
        if (-dx >= remaining) {
            dx = -remaining;
        }
    } else {
        // To the right the holder can move only until its offset is 0.
        dx = std::min(dx, -d->offset);
    }
    SetImageXOffset(d->offset + dx);
}

void ImageStrip::mouseReleaseEvent(QMouseEvent* event)
{
    d->dragging = false;
    setCursor(Qt::OpenHandCursor);
    if (Scrollable()) {
        AnimatePanning();
    }
    QWidget::mouseReleaseEvent(event);
}

void ImageStrip::AnimatePanning()
{
    d->slidingTimer->start();
}

void ImageStrip::OnImageSlidingTimerTimeOut()
{
    // Too few samples mean there was no drag movement to continue.
    if (d->dragSamples.size() != 2) {
        d->slidingTimer->stop();
        return;
    }
    const auto& first = d->dragSamples.at(0);
    const auto& second = d->dragSamples.at(1);
    // Samples 14 ms and 8 px apart give a divisor of 4 and so 2 px per tick. The pace stays
    // constant, as the samples do not change during the glide.
    const double divisor = first.first.msecsTo(second.first) / GLIDE_TIME_DIVISOR;
    if (std::abs(divisor) < 0.00001) {
        d->slidingTimer->stop();
        return;
    }
    const int next = int(std::trunc((second.second.x() - first.second.x()) / divisor)) + d->offset;
    const int clamped = ClampOffset(next);
    SetImageXOffset(clamped);
    // The step was cut, so the strip has reached an end.
    if (clamped != next) {
        d->slidingTimer->stop();
    }
}

void ImageStrip::FastScrollStrip(bool toStart)
{
    // A strip that fits keeps its centred position.
    if (d->holder->width() < d->clientRect.width()) {
        return;
    }
    SetImageXOffset(toStart ? 0 : d->clientRect.width() - d->holder->width());
}

void ImageStrip::ShowImages(bool animate, bool slide)
{
    if (!animate) {
        d->holder->show();
        return;
    }
    // Each fade sets its picture's opacity only when its turn comes, so later pictures would be
    // visible until then.
    for (ImageWidget* image : qAsConst(d->images)) {
        image->SetOpacity(0.0);
    }
    InitializeShowUpAnimation(slide);
    d->showUpGroup->start();
}

void ImageStrip::HideImages() {}

void ImageStrip::InitializeShowUpAnimation(bool slide)
{
    // Deleting the group deletes the steps and fades it owns.
    delete d->showUpGroup;
    d->showUpGroup = new QSequentialAnimationGroup(this);
    connect(d->showUpGroup, &QSequentialAnimationGroup::finished, this, &ImageStrip::OnShowUpAnimationFinished);
    // The whole sequence is planned before it runs, so this local follows where each step will
    // have left the holder.
    int offset = d->offset;
    for (int i = 0; i < d->images.size(); ++i) {
        ImageWidget* image = d->images.at(i);
        if (i == 0) {
            d->showUpGroup->addPause(d->stepDuration);
        } else if (slide) {
            const int next = GetNextImagesXOffset(offset, image);
            if (next == offset) {
                // A pause as long as a step keeps the rhythm even when the next picture is already
                // in view.
                d->showUpGroup->addPause(d->stepDuration);
            } else {
                auto* step = new QPropertyAnimation(this, "ImageXOffset");
                step->setStartValue(offset);
                step->setEndValue(next);
                step->setDuration(d->stepDuration);
                step->setEasingCurve(d->stepEasing);
                d->showUpGroup->addAnimation(step);
                offset = next;
            }
        }
        auto* fade = new QPropertyAnimation(image, "Opacity");
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(d->fadeDuration);
        fade->setEasingCurve(d->fadeEasing);
        d->showUpGroup->addAnimation(fade);
    }
}

// Returns the offset that brings the picture into view, scrolling no further than needed. With
// offset 0 and client width 400, a picture at 350..549 gives 0 + 399 - 549 = -150, a window of
// 150..549.
int ImageStrip::GetNextImagesXOffset(int offset, ImageWidget* image) const
{
    const QRect window = VisibleWindow(offset, d->clientRect.width());
    const QRect place = PlaceOf(image);
    // Too wide to show whole, so its left edge is lined up with the window's.
    if (window.width() < place.width()) {
        return -place.left();
    }
    if (place.right() > window.right()) {
        return offset + window.right() - place.right();
    }
    return offset;
}

void ImageStrip::StopShowUpAnimation()
{
    if (IsShowingUp()) {
        d->showUpGroup->stop();
        // Stopping freezes opacities where they are: a half-faded picture would stay so, and those
        // not yet reached would remain invisible.
        for (ImageWidget* image : qAsConst(d->images)) {
            image->SetOpacity(1.0);
        }
    }
}

void ImageStrip::OnShowUpAnimationFinished() {}

void ImageStrip::OnSlideAnimationFinished() {}

void ImageStrip::PrepareImageProgressAnimation()
{
    // Forgetting the current picture makes the next SetImageProgress look its id up afresh and
    // slide to it, even if it is the same one.
    d->currentImage = nullptr;
    d->currentPercent = 100;
    StopShowUpAnimation();
    d->slidingTimer->stop();
    for (ImageWidget* image : qAsConst(d->images)) {
        image->AnimateMaskOpacity();
    }
}

// Repeated reports for the current picture only update its mask; the strip slides when the picture
// changes. An unknown id leaves no current picture and does not move the strip.
void ImageStrip::SetImageProgress(const QString& id, int percent)
{
    if (d->currentImage && d->currentImage->Id() == id) {
        if (percent != d->currentPercent) {
            d->currentPercent = percent;
            d->currentImage->SetMaskProgress(percent);
        }
        return;
    }
    const auto found = std::find_if(d->images.cbegin(), d->images.cend(),
                                    [&id](const ImageWidget* image) { return image->Id() == id; });
    d->currentImage = found == d->images.cend() ? nullptr : *found;
    if (d->currentImage) {
        d->currentPercent = percent;
        d->currentImage->SetMaskProgress(percent);
        SlideToCurrentlyProcessedImage();
    }
}

int ImageStrip::SlideDurationFor(int distance)
{
    // 300 ms plus 0.9 ms per pixel: 500 px takes 750 ms, and from 1000 px on it stays at 1200.
    const int duration = int(std::trunc((1200 - 300) / 1000.0 * std::abs(distance) + 300));
    return std::clamp(duration, 300, 1200);
}

void ImageStrip::SlideToCurrentlyProcessedImage()
{
    // Nothing to scroll, or the user is holding the strip and keeps control of it.
    if (d->clientRect.width() >= d->holder->width() || d->dragging) {
        return;
    }
    // Without a current picture the strip slides back to its start.
    int target = 0;
    if (d->currentImage) {
        const QRect window = VisibleWindow(d->offset, d->clientRect.width());
        const QRect place = PlaceOf(d->currentImage);
        // Moves the picture's centre to the window's. With offset -100 and client 400 the window's
        // centre is 299; a picture at 500..699 has its centre at 599, so the target is -400,
        // before clamping to the ends.
        target = ClampOffset(d->offset + (window.left() + window.right()) / 2 - (place.left() + place.right()) / 2);
    }
    if (target == d->offset) {
        return;
    }
    d->slideAnimation->stop();
    d->slideAnimation->setStartValue(d->offset);
    d->slideAnimation->setEndValue(target);
    d->slideAnimation->setDuration(
        std::clamp(SlideDurationFor(target - d->offset), d->slideDurationMin, d->slideDurationMax));
    // A glide still ticking would write the offset between the animation's frames.
    d->slidingTimer->stop();
    d->slideAnimation->start();
}

void ImageStrip::ClearAllImages()
{
    d->currentImage = nullptr;
    // The fades target the picture widgets, so the sequence is stopped and deleted before the
    // pictures are.
    StopShowUpAnimation();
    delete d->showUpGroup;
    d->showUpGroup = nullptr;
    while (!d->images.isEmpty()) {
        delete d->images.takeLast();
    }
}

} // namespace Kvl::UiToolkit
