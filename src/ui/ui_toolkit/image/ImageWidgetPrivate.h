/*
 * Holds the picture, layout and mask state that ImageWidget's resize, opacity and paint steps
 * share.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPropertyAnimation;

namespace Kvl::UiToolkit {

class ImageWidgetPrivate {
public:
    // Virtual because ImageWidget deletes this object through a base pointer, even when a derived
    // class supplied it.
    virtual ~ImageWidgetPrivate() = default;

    // Scaled picture before any opacity change; displayPixmap is the copy that gets painted.
    QImage displayImage;
    QString id;
    QPixmap source;
    int inset = 4;
    int border = 2;
    QColor backgroundColor = Qt::white;
    QRect pictureRect;
    QRect frameRect;
    QRect widgetRect;
    int angle = 0;
    double opacity = 1.0;
    QPixmap displayPixmap;
    QPainterPath framePath;
    int maskXOffset = 0;
    int maskOpacity = 0;
    int maskOpacityMaximum = 200;
    QColor maskColor = Qt::white;
    QRect maskRect;
    QPropertyAnimation* maskOpacityAnimation = nullptr;
    QPropertyAnimation* maskOffsetAnimation = nullptr;
};

} // namespace Kvl::UiToolkit
