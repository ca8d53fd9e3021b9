/*
 * Keeps the state behind a message bar: the texts and their styling, the size limits, the fade
 * settings and the Qt objects that show and animate them. The bar owns its instance through a
 * const std::unique_ptr, and a subclass can pass in a derived one to paint a different frame
 * through DrawFrame.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/message/MessageBar.h>

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPainter;
class QPropertyAnimation;
class QSequentialAnimationGroup;
class QTimer;
class QVBoxLayout;

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT MessageBarPrivate {
public:
    MessageBarPrivate();
    // The bar deletes its private part through this base type, so a derived part is destroyed
    // whole only because this is virtual.
    virtual ~MessageBarPrivate();

    // A copy would point at the same labels, timer and animations as its source.
    MessageBarPrivate(const MessageBarPrivate&) = delete;
    MessageBarPrivate& operator=(const MessageBarPrivate&) = delete;

    // Paints the frame and its shadow into the frame pixmap.
    virtual void DrawFrame(const QRect& rect, QPainter* painter);

    QColor TextColor(int index, int type) const;
    QFont Font(int index) const;
    QColor BackgroundColor(int type) const;

    bool textMode = true;
    QWidget* control = nullptr;
    // Each limit has its own switch and keeps its value while the switch is off; all three start
    // off.
    QSize maxSize{1000, 800};
    bool useMaxSize = false;
    QSize minSize{200, 40};
    bool useMinSize = false;
    QMargins contentMargins{40, 10, 40, 7};
    int fixedWidth = 0;
    bool useFixedWidth = false;
    QList<QMap<int, QString>> texts;
    QList<QMap<int, QFont>> fonts;
    QList<QMap<int, QColor>> textColors;
    QMap<int, QColor> backgroundColors;
    QList<QLabel*> labels;
    int spacing = 3;
    QLabel* backgroundLabel = nullptr;
    QGraphicsOpacityEffect* opacityEffect = nullptr;
    QSize barSize;
    bool enableHover = true;
    bool showIcon = true;
    QPixmap icon;
    QSize iconSize{0, 0};
    bool iconAlignLeft = false;
    bool useIconDefaultPosition = true;
    QPoint iconPositionOffset{0, 0};
    QLabel* iconLabel = nullptr;
    QVBoxLayout* contentLayout = nullptr;
    QRect frameRect;
    QColor barColor{74, 74, 74, 255};
    int fadeMode = UiBase::ENotificationFadeOption_NoFade;
    int fadeInDuration = 1000;
    int fadeOutDuration = 1000;
    int showDuration = 3000;
    QEasingCurve fadeInCurve{QEasingCurve::Linear};
    QEasingCurve fadeOutCurve{QEasingCurve::Linear};
    QTimer* fadeTimer = nullptr;
    QPropertyAnimation* opacityAnimation = nullptr;
    QSequentialAnimationGroup* animationGroup = nullptr;
    // Null until a frame pixmap is created, so check it before drawing from it.
    std::unique_ptr<QPixmap> framePixmap;
    bool showShadow = true;
    QColor framePenColor{Qt::gray};
    QSize currentSize;
    int minimumMargins[4] = {8, 8, 8, 8};
};

} // namespace Kvl::UiToolkit
