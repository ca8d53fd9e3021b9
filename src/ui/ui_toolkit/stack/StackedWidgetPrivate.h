#pragma once

#include <QParallelAnimationGroup>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariant>
#include <QWidget>

namespace Kvl::UiToolkit {

class StackedWidgetPrivate {
public:
    virtual ~StackedWidgetPrivate() = default;

    // Owned by the stacked widget as Qt children; the animations by the group.
    QParallelAnimationGroup* group = nullptr;
    QPropertyAnimation* outAnimation = nullptr;
    QPropertyAnimation* inAnimation = nullptr;
    // The pages are guarded rather than indexed, so that a page removed or
    // deleted during the transition neither shifts the target nor dangles.
    QPointer<QWidget> nextPage;
    QPointer<QWidget> currentPage;
    QPoint currentPosition;
    QVariant payload;
    // From an accepted request until its completion, the zero-duration wait
    // for the event loop included.
    bool transitionPending = false;
};

} // namespace Kvl::UiToolkit
