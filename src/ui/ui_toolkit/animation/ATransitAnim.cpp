/*
 * Drives a picture transition from a repeating timer. Run stores the item and the duration and
 * starts the timer; each tick then paints one step, adds the interval to the elapsed time and
 * emits TransitUpdate, until a tick finds the duration exceeded and calls Finish. Subclasses shape
 * a step by overriding CreateMask, which PaintStep calls just before it paints.
 */
#include "ATransitAnim.h"

#include "ATransitAnimPrivate.h"

#include <QPainter>

#include <algorithm>

namespace Kvl::UiToolkit {

ATransitAnim::ATransitAnim() : ATransitAnim(*new ATransitAnimPrivate) {}

// Takes ownership of dd, which lets a subclass pass an extended private object.
ATransitAnim::ATransitAnim(ATransitAnimPrivate& dd) : QObject(nullptr), d_ptr(&dd)
{
    d_ptr->timer = new QTimer(this);
    d_ptr->timer->setSingleShot(false);
    connect(d_ptr->timer, &QTimer::timeout, this, &ATransitAnim::OnTimerTimeOut);
}

ATransitAnim::~ATransitAnim()
{
    // An item left mid-transition would keep showing the old picture.
    if (IsRunning() && d_ptr->item) {
        d_ptr->item->EndTransitAnimation();
    }
}

bool ATransitAnim::Run(QPixmap* picture, GraphicsPhotoItem* item, int durationMs)
{
    if (!item) {
        return false;
    }
    // Finish works on the stored item, so the old item has to be ended before the new one replaces
    // it below. A rerun for the same item just restarts the clock, without an end signal.
    if (IsRunning() && d_ptr->item != item) {
        Finish();
    }
    d_ptr->timer->stop();
    d_ptr->picture = picture;
    d_ptr->item = item;
    d_ptr->duration = durationMs;
    d_ptr->elapsed = 0;
    // The new item is already stored, so Finish ends its transition and emits TransitAnimationEnd
    // although Run returns false.
    if (!picture || durationMs <= 0 || d_ptr->steps <= 0) {
        d_ptr->step = 0;
        Finish();
        return false;
    }
    // Integer division: 700 ms in 40 steps gives 17 ms, and 20 ms in 40 steps gives 0, which is
    // raised to 1.
    d_ptr->step = std::max(1, durationMs / d_ptr->steps);
    d_ptr->timer->setInterval(d_ptr->step);
    d_ptr->timer->start();
    return true;
}

void ATransitAnim::SetSteps(int steps)
{
    d_ptr->steps = steps;
}

int ATransitAnim::Steps() const
{
    return d_ptr->steps;
}

int ATransitAnim::Duration() const
{
    return d_ptr->duration;
}

int ATransitAnim::StepInterval() const
{
    return d_ptr->step;
}

qint64 ATransitAnim::Elapsed() const
{
    return d_ptr->elapsed;
}

bool ATransitAnim::IsRunning() const
{
    return d_ptr->timer->isActive();
}

GraphicsPhotoItem* ATransitAnim::Item() const
{
    return d_ptr->item;
}

QRegion ATransitAnim::Mask() const
{
    return d_ptr->mask;
}

void ATransitAnim::SetMask(const QRegion& mask)
{
    d_ptr->mask = mask;
}

void ATransitAnim::CreateMask()
{
    SetMask(QRegion(QRect(QPoint(0, 0), d_ptr->item->size().toSize())));
}

void ATransitAnim::OnTimerTimeOut()
{
    // With 700 ms and a step of 17, ticks paint at elapsed 0 to 697, 42 in all; the 43rd finds 714
    // and finishes.
    if (!d_ptr->item || d_ptr->step <= 0 || d_ptr->elapsed > d_ptr->duration) {
        Finish();
        return;
    }
    PaintStep();
    // Added after painting, so CreateMask sees the time before its step; LeftTopAnim adds
    // StepInterval() for that reason. This sums nominal intervals, not clock time, so late ticks
    // lengthen the transition.
    d_ptr->elapsed += d_ptr->step;
    emit TransitUpdate();
}

void ATransitAnim::PaintStep()
{
    GraphicsPhotoItem* item = d_ptr->item;
    CreateMask();
    QPixmap* target = item->TransitionPicture();
    const QPixmap* source = item->OriginalImage();
    if (target && source && !source->isNull() && target->width() >= 1 && target->height() >= 1) {
        QPainter painter(target);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setClipRegion(d_ptr->mask);
        painter.drawPixmap(0, 0, *source);
    }
    item->update();
}

void ATransitAnim::Finish()
{
    // Stopped first, so that a slot on the end signal finds IsRunning() false.
    d_ptr->timer->stop();
    if (d_ptr->item) {
        d_ptr->item->EndTransitAnimation();
    }
    emit TransitAnimationEnd();
}

} // namespace Kvl::UiToolkit
