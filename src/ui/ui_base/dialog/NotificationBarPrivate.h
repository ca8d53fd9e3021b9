/*
 * Carries the state behind a NotificationBar: content, timers, fade animation, colours and spinner
 * geometry. The bar holds it through a unique_ptr to this base class and can be constructed with a
 * derived record, so everything here must stay usable by both.
 */
#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/dialog/ENotificationFadeOption.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QMetaObject>
#include <QPixmap>
#include <QRect>
#include <QString>

class QGraphicsOpacityEffect;
class QLabel;
class QParallelAnimationGroup;
class QTimer;
class QToolButton;
class QWidget;

namespace Kvl {
namespace UiBase {

// State of a notification bar; bars that need more derive their own record.
class KVL_UI_BASE_EXPORT NotificationBarPrivate {
public:
    NotificationBarPrivate();
    // Virtual because the bar deletes a derived record through a pointer to this class.
    virtual ~NotificationBarPrivate();

    // A copy would leave two records pointing at the same widgets, timers and effect.
    NotificationBarPrivate(const NotificationBarPrivate&) = delete;
    NotificationBarPrivate& operator=(const NotificationBarPrivate&) = delete;

    QString text;
    QWidget* control = nullptr;
    QTimer* dismissTimer = nullptr;
    // QTimer counts in milliseconds, so 3000 is three seconds.
    int dismissInterval = 3000;
    int fadeDuration = 700;
    QEasingCurve easingCurve{QEasingCurve::Linear};
    int maxTextWidth = 600;
    int minWidth = 200;
    int minHeight = 40;
    QFont font;
    QLabel* textLabel = nullptr;
    QWidget* holder = nullptr;
    QParallelAnimationGroup* animationGroup = nullptr;
    QGraphicsOpacityEffect* opacityEffect = nullptr;
    QColor pulseStartColor{245, 245, 245, 230};
    // Starts equal to pulseStartColor; an alpha of 230 out of 255 is about 90 percent opaque.
    QColor backgroundColor{245, 245, 245, 230};
    QColor pulseColor{232, 232, 232, 230};
    QColor textColor{96, 96, 96};
    int fadeOption = ENotificationFadeOption_FadeInFadeOut;
    bool showSpinner = false;
    QColor spinnerDiscColor{190, 182, 173};
    QColor spinnerRingColor{128, 128, 128};
    QColor spinnerArcColor{163, 207, 233};
    QColor spinnerPenColor{96, 96, 96};
    QPixmap spinnerPixmap;
    int spinnerPeriod = 1000;
    // The default sizes nest: 48, then 40, 28 and 18 for the pixmap.
    int spinnerSize = 48;
    int ringSize = 40;
    int innerSize = 28;
    double spinnerArcSpan = 90.0;
    double spinnerAngle = 0.0;
    int spinnerSpacing = 10;
    QRect discRect;
    QRect ringRect;
    QRect innerRect;
    QRect pixmapRect;
    int pixmapSize = 18;
    QTimer* switchTimer = nullptr;
    bool spinnerOnly = false;
    bool deterministicSpinner = false;
    bool closable = false;
    QToolButton* closeButton = nullptr;
    bool closedByUser = false;
    // Keeps the connection's handle so that exactly this one can be disconnected later.
    QMetaObject::Connection fadeOutFinished;
};

} // namespace UiBase
} // namespace Kvl
