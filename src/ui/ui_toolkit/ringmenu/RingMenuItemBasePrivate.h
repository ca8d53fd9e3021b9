#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenuItemColors.h>

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QTransform>

#include <memory>

class QAction;
class QGraphicsDropShadowEffect;
class QImage;
class QPainter;
class QWidget;

namespace Kvl::UiBase {
class BaseViewController;
}

namespace Kvl::UiToolkit {

class RingMenuItemBase;

// State of a ring segment; the private parts of derived items derive from it
// and change geometry and painting through the virtual operations.
class KVL_UI_TOOLKIT_EXPORT RingMenuItemBasePrivate {
public:
    RingMenuItemBasePrivate();
    virtual ~RingMenuItemBasePrivate();

    RingMenuItemBasePrivate(const RingMenuItemBasePrivate&) = delete;
    RingMenuItemBasePrivate& operator=(const RingMenuItemBasePrivate&) = delete;

    virtual void UpdateTextPaths();
    virtual void PaintShape(QPainter* painter);
    virtual void PaintText(QPainter* painter);
    virtual void PaintImage(QPainter* painter);
    virtual void PaintOverlay(QPainter* painter);
    // Sets the clip; false means the item paints nothing at all.
    virtual bool SetupClip(QWidget* widget, QPainter* painter, const QRect& rect);
    // Maps the upright frame (the segment centred on 12 o'clock) onto the widget.
    virtual QTransform ItemTransform(double extraAngle) const;
    virtual bool IsExpanded() const;
    virtual void UpdateShapePath(QSize size);
    virtual void UpdatePaintPath(QSize size);
    virtual void UpdateClipPath(QSize size);
    virtual double EffectiveOuterRadiusRatio(double ratio) const;

    void ApplyTargetValues();
    void CalculateGeometry(const QRect& bounds);
    // The segment from angle start over span, around the rings' centre.
    QPainterPath BuildSegmentPath(double start, double span) const;
    // The segment upright (centred on 12 o'clock) with the given span.
    QPainterPath BuildUprightPath(double span) const;
    // The upright ring sector between two radii with its edges pushed out by
    // the centre gap, built from its arcs rather than by path operations (far
    // fewer edges to paint). False when the shape is not such a sector (a span
    // of half a turn or more, or a gap wider than the inner radius).
    bool BuildUprightSector(double innerRadius, double span, QPainterPath& path) const;
    void UpdateGeomCenter(double start, double span);
    // The circle half-way between the inner and the outer circle.
    QRectF MidCircleRect() const;
    void DrawTextAlongPath(QPainter* painter, const QString& text, bool primary);
    bool HasAction() const { return !action.isNull(); }
    QString ActionText() const;

    RingMenuItemBase* q = nullptr;
    QPointer<QAction> action;
    UiBase::BaseViewController* controller = nullptr;
    bool isRing = true;
    int level = 1;
    bool textClockwise = true;
    RingMenuItemColors colors{QColor(255, 255, 255, 255), QColor(0, 0, 0, 255), QColor(255, 255, 255, 255), Qt::gray};
    QFont font;
    QColor currentBackColor;
    QColor currentBorderColor;
    QColor currentTextColor;
    double currentSizeRatio = 0.0;
    double currentAngle = 0.0;
    double currentSpanAngle = 0.0;
    double currentInnerRadiusRatio = 0.0;
    double currentOuterRadiusRatio = 0.0;
    double innerRadiusRatio = 0.75;
    double outerRadiusRatio = 1.0;
    double sizeRatio = 0.9;
    double startAngle = 0.0;
    double spanAngle = 90.0;
    QRectF innerCircleRect;
    QRectF outerCircleRect;
    QPointF centerOffset;
    QPoint geomOffset;
    QPointer<QGraphicsDropShadowEffect> shadow;
    QPainterPath shapePath;
    QPainterPath paintPath;
    QPainterPath textPath;
    bool showBorder = true;
    double shadowColorAlpha = 0.8;
    bool useImageAsText = false;
    std::unique_ptr<QImage> loadedImage;
    QImage* displayImage = nullptr;
    double imageOpacity = 0.0;
    bool centerImageOrigin = false;
    double centerOffsetGap = 2.0;
    double currentCenterOffsetGap = 2.0;
    double interLevelGap = 4.0;
    double currentInterLevelGap = 4.0;
    QRect virtualBounds;
    QPointF geomCenter;
    bool fullSizePie = false;
    bool rotateShapeOnly = false;
    QPainterPath clipRectPath;
    // False when the default clip holds the whole outer circle: clipping to a
    // path is costly and would change nothing then.
    bool clipNeeded = true;
    bool growSpanAngleToFill = false;
    bool useMaskRectangle = false;
    QRect maskRectangle;
    bool clipByApplicationFrame = false;
    QString secondaryText;
    QFont secondaryTextFont;
    QPainterPath secondaryTextPath;
};

} // namespace Kvl::UiToolkit
