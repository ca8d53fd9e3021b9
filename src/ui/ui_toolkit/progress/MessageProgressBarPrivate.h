/*
 * Holds the state behind a message bar that also shows progress: the percentage and its animation,
 * the fill's rectangle and gradient, and what collapsing to a small size needs. DrawFrame extends
 * the frame painting inherited from MessageBarPrivate, and the pointers to the animation, timer
 * and time line start out null.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/message/MessageBarPrivate.h>

#include <QEasingCurve>
#include <QLinearGradient>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPropertyAnimation;
class QTimeLine;
class QTimer;

namespace Kvl::UiToolkit {

// Where an upright fill of p percent ends inside the progress rectangle.
KVL_UI_TOOLKIT_EXPORT QRect ProgressFillRect(const QRect& progressRect, int percent);

class KVL_UI_TOOLKIT_EXPORT MessageProgressBarPrivate : public MessageBarPrivate {
public:
    MessageProgressBarPrivate();
    ~MessageProgressBarPrivate() override;

    // The message bar's frame, then the progress fill.
    void DrawFrame(const QRect& rect, QPainter* painter) override;

    int currentProgress = 0;
    QPropertyAnimation* progressAnimation = nullptr;
    int animationDuration = 1000;
    QEasingCurve easingCurve{QEasingCurve::Linear};
    int progressMargin = 0;
    int progressAngle = 0;
    QRect progressRect;
    bool fadeOutWhenComplete = true;
    // QMap keeps its keys sorted, so walking the texts visits them in ascending key order.
    QMap<int, QString> pendingTexts;
    QColor gradientStartColor{224, 238, 248, 255};
    QColor gradientEndColor{131, 187, 224, 255};
    // Default-built, it runs from (0, 0) to (1, 1) and does not pick up the two colours above by
    // itself.
    QLinearGradient gradient;
    bool collapsible = true;
    bool collapsed = false;
    QSize collapsedSize{100, 20};
    QTimer* collapseTimer = nullptr;
    int firstCollapseDelay = 10000;
    int collapseDelay = 5000;
    bool sizeAnimationRunning = false;
    bool expanding = false;
    QTimeLine* sizeTimeLine = nullptr;
    int collapseDuration = 500;
    int slantOffset = 0;
    QPoint slantStartPoint;
    QPoint slantEndPoint;

private:
    void PaintSlantedFill(QPainter* painter);
};

} // namespace Kvl::UiToolkit
