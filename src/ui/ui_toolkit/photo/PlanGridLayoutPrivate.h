/*
 * Holds the state of a plan grid layout between its passes: the photos and borders by region, the
 * spacing and scales, the animation group, the mode flags, and the counts and slot size of the
 * last pass.
 */
#pragma once

#include "PlanGridLayout.h"

#include <QList>
#include <QParallelAnimationGroup>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <map>

class QGraphicsView;

namespace Kvl::UiToolkit {

class ImageCover;

class PlanGridLayoutPrivate {
public:
    // QGraphicsItem is not a QObject, so unlike the views below, these pointers do not turn null
    // when an item is deleted.
    std::map<ERegion, QList<QGraphicsItem*>> items;
    std::map<ERegion, GroupedPhotoItemBorder*> borders;
    QRectF boundingRect;
    double horizontalMargin = 20.0;
    double verticalMargin = 30.0;
    double additionalBottomMargin = 65.0;
    double keyImageScale = 1.0;
    double horizontalSpacing = 8.0;
    double verticalSpacing = 8.0;
    double horizontalReserve = 20.0;
    double verticalReserve = 20.0;
    double keyImageFactor = 0.8;
    double keyTargetScale = 2.0;
    QPointF keyTargetPos;
    QParallelAnimationGroup* group = nullptr;
    QRectF pileRect;
    bool keyImageMode = true;
    bool modeChanged = true;
    bool layoutPending = false;
    // A child of the caller's widget, which may go first and take it along.
    QPointer<ImageCover> imageCover;
    // An entry turns null once its view is destroyed, so test it before use.
    QList<QPointer<QGraphicsView>> disabledViews;
    PlanGridCounts lastCounts;
    QSizeF lastSlot;
};

} // namespace Kvl::UiToolkit
