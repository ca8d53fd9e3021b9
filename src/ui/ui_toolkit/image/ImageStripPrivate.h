/*
 * Holds the working state of an ImageStrip, which owns this object. The raw pointers own nothing:
 * the strip creates what they point to, and the virtual destructor lets a subclass supply an
 * extended state object.
 */
#pragma once

#include <QDateTime>
#include <QEasingCurve>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>

class QLabel;
class QPropertyAnimation;
class QSequentialAnimationGroup;
class QTimer;
class QWidget;

namespace Kvl::UiToolkit {

class ImageWidget;

class ImageStripPrivate {
public:
    virtual ~ImageStripPrivate() = default;

    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    int spacing = 20;
    // At most two, oldest first; their distance in time and space sets the glide's speed.
    QList<QPair<QDateTime, QPoint>> dragSamples;
    QTimer* slidingTimer = nullptr;
    QLabel* holder = nullptr;
    QWidget* container = nullptr;
    QList<ImageWidget*> images;
    QRect clientRect;
    QPoint lastDragPos;
    // The holder's x in the container: negative when scrolled, positive when centred.
    int offset = 0;
    bool dragging = false;
    QSequentialAnimationGroup* showUpGroup = nullptr;
    int fadeDuration = 400;
    QEasingCurve fadeEasing = QEasingCurve::Linear;
    int stepDuration = 400;
    QEasingCurve stepEasing = QEasingCurve::OutExpo;
    QPropertyAnimation* slideAnimation = nullptr;
    int slideDurationMin = 300;
    int slideDurationMax = 1200;
    ImageWidget* currentImage = nullptr;
    int currentPercent = 0;
};

} // namespace Kvl::UiToolkit
