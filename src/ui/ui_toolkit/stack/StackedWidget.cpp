/*
 * Changes pages with a slide made of two position animations run in parallel. TransitionTo records
 * the two pages, the home position and the payload, then either starts the slide or queues the
 * completion; the animation group's end, the queued call and the removal of a page all lead to
 * OnTransitionCompleted. The transitionPending flag lets one transition run at a time and makes
 * the completion happen once.
 */
#include "StackedWidget.h"

#include "StackedWidgetPrivate.h"

namespace Kvl::UiToolkit {

using Kvl::UiBase::ETransitionDirection;

namespace {

// How far the pages move: the new page starts this far before its place.
QPoint SlideOffset(ETransitionDirection direction, const QSize& size)
{
    // Both pages travel by this offset. In a 400 x 300 widget, FromRight gives (-400, 0): the new
    // page starts at x = 400 and ends at 0, while the old one goes from 0 to -400.
    switch (direction) {
    case UiBase::ETransitionDirection_FromRight: return QPoint(-size.width(), 0);
    case UiBase::ETransitionDirection_FromTop: return QPoint(0, size.height());
    case UiBase::ETransitionDirection_FromBottom: return QPoint(0, -size.height());
    default: return QPoint(size.width(), 0);
    }
}

} // namespace

StackedWidget::StackedWidget(QWidget* parent) : QStackedWidget(parent), d(std::make_unique<StackedWidgetPrivate>())
{
    d->group = new QParallelAnimationGroup(this);
    d->outAnimation = new QPropertyAnimation(d->group);
    d->outAnimation->setPropertyName("pos");
    d->inAnimation = new QPropertyAnimation(d->group);
    d->inAnimation->setPropertyName("pos");
    d->group->addAnimation(d->outAnimation);
    d->group->addAnimation(d->inAnimation);
    // The finished signal has no payload to pass, so the slot without parameters takes it from the
    // private data.
    connect(d->group, &QAbstractAnimation::finished, this, &StackedWidget::OnTransitionCompletedNoParams);
    connect(this, &QStackedWidget::widgetRemoved, this, &StackedWidget::OnPageRemoved);
}

StackedWidget::~StackedWidget()
{
    // The pages die after this body; a slide must not touch them or call back.
    d->group->disconnect(this);
    d->group->stop();
}

bool StackedWidget::IsTransitionRunning() const
{
    return d->transitionPending;
}

void StackedWidget::TransitionTo(int index, ETransitionDirection direction, QEasingCurve::Type easing, int durationMs,
                                 const QVariant& payload)
{
    if (d->transitionPending) {
        return;
    }
    QWidget* next = widget(index);
    QWidget* current = currentWidget();
    if (!next || next == current) {
        return;
    }
    d->transitionPending = true;
    d->payload = payload;
    // The stack lays out its current page only, so the incoming page may still have an outdated
    // size; it is fitted before it comes into view.
    next->setGeometry(QRect(QPoint(0, 0), frameRect().size()));
    d->nextPage = next;
    d->currentPage = current;
    d->currentPosition = current ? current->pos() : QPoint(0, 0);
    if (durationMs <= 0) {
        // Queued so that the signal is not emitted inside the caller's own call. The slot is found
        // by name at run time, so renaming it means changing this string too.
        QMetaObject::invokeMethod(this, "OnTransitionCompletedNoParams", Qt::QueuedConnection);
        return;
    }
    StartSlide(current, next, direction, easing, durationMs);
}

void StackedWidget::StartSlide(QWidget* current, QWidget* next, ETransitionDirection direction,
                               QEasingCurve::Type easing, int durationMs)
{
    const QPoint offset = SlideOffset(direction, frameRect().size());
    const QPoint nextPosition = next->pos();
    next->move(nextPosition - offset);
    // The stack keeps pages other than the current one hidden, so the incoming page has to be
    // shown by hand.
    next->show();
    next->raise();

    d->outAnimation->setTargetObject(current);
    d->outAnimation->setStartValue(d->currentPosition);
    d->outAnimation->setEndValue(d->currentPosition + offset);
    d->inAnimation->setTargetObject(next);
    d->inAnimation->setStartValue(nextPosition - offset);
    d->inAnimation->setEndValue(nextPosition);
    for (QPropertyAnimation* animation : {d->outAnimation, d->inAnimation}) {
        animation->setDuration(durationMs);
        animation->setEasingCurve(QEasingCurve(easing));
    }
    d->group->start();
}

void StackedWidget::OnTransitionCompletedNoParams()
{
    OnTransitionCompleted(d->payload);
}

// The payload is taken by value because the stored one is cleared below, before the signal is
// emitted.
void StackedWidget::OnTransitionCompleted(QVariant payload)
{
    if (!d->transitionPending) {
        return;
    }
    // Cleared first, so that a completion arriving from inside the steps below returns at once.
    d->transitionPending = false;
    if (d->group->state() != QAbstractAnimation::Stopped) {
        // Ended early (a page went away): the group's own finish must not complete again.
        const QSignalBlocker blocker(d->group);
        d->group->stop();
    }
    // Done after the stop, since a running animation does not accept a new target.
    d->outAnimation->setTargetObject(nullptr);
    d->inAnimation->setTargetObject(nullptr);

    if (QWidget* current = currentWidget()) {
        current->lower();
        current->hide();
        current->move(d->currentPosition);
    }
    // The application may have switched pages during the slide; the page that slid out then still
    // has to go home.
    if (d->currentPage && d->currentPage != currentWidget()) {
        d->currentPage->move(d->currentPosition);
    }
    // Looked up again because indexes may have shifted since the request; -1 leaves the current
    // page in place.
    const int nextIndex = d->nextPage ? indexOf(d->nextPage) : -1;
    if (nextIndex >= 0) {
        setCurrentIndex(nextIndex);
    }
    // This is the next page, or the old one, hidden above, if the next is gone.
    if (QWidget* current = currentWidget()) {
        current->move(d->currentPosition);
        current->show();
        current->raise();
    }
    // The state is reset before the signal, so a receiver can start the next transition straight
    // away.
    d->nextPage = nullptr;
    d->currentPage = nullptr;
    d->payload = QVariant();
    emit TransitionCompleted(payload);
}

void StackedWidget::OnPageRemoved(int /*index*/)
{
    // A page of the running slide is gone (or no longer ours): finish now rather
    // than animate a widget that is leaving.
    const bool nextGone = !d->nextPage || indexOf(d->nextPage) < 0;
    // Removing a page that is not part of the slide leaves it running. With no transition both
    // pages are null, hence the test of transitionPending below.
    const bool currentGone = d->currentPage.isNull() || indexOf(d->currentPage) < 0;
    if (d->transitionPending && (nextGone || currentGone)) {
        OnTransitionCompleted(d->payload);
    }
}

} // namespace Kvl::UiToolkit
