/*
 * Keeps a progress bar's colours, geometry and drawing tools in one place; the colours have
 * defaults here, while the rectangles, polygon and both maps start empty and the graph and
 * indicator pointers start null.
 */
#pragma once

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QPen>
#include <QPolygon>
#include <QRect>

namespace Kvl::UiToolkit {

class ProgressBarGraph;
class ProgressIndicator;

class ProgressBarPrivate {
public:
    ProgressBarPrivate();
    virtual ~ProgressBarPrivate();

    QColor BorderColor{160, 160, 160, 255};
    QColor BackColor{Qt::white};
    QColor SolidInnerBorderColor{Qt::darkGray};
    QColor SolidInnerGradientColor1{Qt::white};
    QColor SolidInnerGradientColor2{218, 218, 218, 255};
    QColor DashedInnerBorderColor{Qt::gray};
    QColor DashedInnerBackColor{245, 245, 245, 255};
    QRect innerRect;
    QPolygon framePolygon;
    QRect graphRect;
    ProgressBarGraph* graph = nullptr;
    // Looking up a missing key with operator[] inserts a default pen.
    QMap<int, QPen> pens;
    QMap<int, QBrush> brushes;
    // A child widget of the bar; deleted here, before the bar's children go.
    ProgressIndicator* indicator = nullptr;
};

} // namespace Kvl::UiToolkit
