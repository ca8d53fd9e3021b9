#pragma once

#include "kvl_ui_toolkit_export.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>

class QGraphicsDropShadowEffect;
class QImage;
class QPainter;
class QWidget;

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT CircularItemPrivate {
public:
    CircularItemPrivate(bool ring, const QString& caption);
    virtual ~CircularItemPrivate();

    virtual void PaintBackground(QPainter* painter);
    virtual void PaintText(QPainter* painter);
    virtual void PaintImage(QPainter* painter);
    // Assigns every default; runs last in the item's constructor.
    virtual void Initialize();

    void ResetCurrent();
    // Circles, offset and the three paths for a widget of that size.
    void UpdateGeometry(QSize size, QRect rect);
    void BuildItemPath(bool centred, QSize size);
    QPainterPath SegmentPath(double start, double span);
    // The outline of a sector; corners receive its corner points.
    QPainterPath SegmentPath(double start, double span, QList<QPointF>& corners);
    void UpdateTextPath();
    // Measures the printable ASCII characters in this item's font.
    void BuildCharacterTables();
    // Advance and bounds in this item's font; other characters are measured on first use.
    int CharacterWidth(QChar character);
    QRect CharacterBounds(QChar character);

    QWidget* owner = nullptr;

    bool IsRing;
    bool IsAction = false;
    QString Text;
    QFont Font;
    bool TextClockwise = true;
    QColor BackColor;
    QColor HoveredBackColor;
    QColor CurrentBackColor;
    QColor BorderColor;
    QColor CurrentBorderColor;
    QColor TextColor;
    QColor HoveredTextColor;
    QColor CurrentTextColor;
    int FadedColorAlpha = 100;
    int CurrentColorAlpha = 255;
    int MinimizedColorAlpha = 255;
    double CurrentSizeRatio = 0.0;
    double CurrentAngle = 0.0;
    double CurrentSpanAngle = 0.0;
    double CurrentInnerRadiusRatio = 0.0;
    double CurrentOuterRadiusRatio = 0.0;
    bool ShowBorder = true;
    double InnerRadiusRatio = 0.75;
    double OuterRadiusRatio = 1.0;
    double SizeRatio = 0.9;
    double StartAngle = 0.0;
    double SpanAngle = 90.0;
    QRectF innerRect;
    QRectF outerRect;
    QPointF offset;
    QGraphicsDropShadowEffect* shadow = nullptr;
    QPainterPath itemPath;
    QPainterPath segmentPath;
    QPainterPath textPath;
    bool textVisible = true;
    QRectF imageRect;
    QColor ShadowColor;
    QColor ShadowFadeColor;
    double ShadowColorAlpha = 0.8;
    double ShadowFadeColorAlpha = 0.5;
    QColor PressedBackColor;
    bool shadowEnabled = false;
    bool UseImageAsText = false;
    QImage* image = nullptr;
    QImage* invertedImage = nullptr;
    bool InvertImageColorWhenHovered = true;
    QImage* currentImage = nullptr;
    double ImageOpacity = 0.0;
    bool CenterImageOrigin = false;
    bool IsDummy = false;
    double InnerGapRatio = 0.02;
    double MinimizedInnerGapRatio = 0.02;
    double CurrentInnerGapRatio = 0.02;

private:
    // Radius unit: half the painted diameter.
    double RadiusUnit(QSize size) const;
    // Outward shift of a partial sector along its bisector.
    double OutwardShift(double unit) const;

    QHash<QChar, int> characterWidths;
    QHash<QChar, QRect> characterBounds;
};

} // namespace Kvl::UiToolkit
