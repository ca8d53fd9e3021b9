#pragma once

#include "ATransitAnim.h"

#include <ui_toolkit/photo/GraphicsPhotoItem.h>

#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTimer>

namespace Kvl::UiToolkit {

class ATransitAnimPrivate {
public:
    virtual ~ATransitAnimPrivate() = default;

    // Kept for the kinds of transition; the base paints the item's own picture.
    QPixmap* picture = nullptr;
    // Guarded: an item deleted during its transition ends the transition.
    QPointer<GraphicsPhotoItem> item;
    QRegion mask;
    // A child of the transition, deleted with it.
    QTimer* timer = nullptr;
    int duration = ATransitAnim::DefaultDurationMs;
    int steps = ATransitAnim::DefaultSteps;
    int step = 0;
    // Wide, so that a duration near the int limit cannot overflow it.
    qint64 elapsed = 0;
};

} // namespace Kvl::UiToolkit
