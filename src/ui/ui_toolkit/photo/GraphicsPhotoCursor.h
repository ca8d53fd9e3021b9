/*
 * Declares two hidden-by-default overlay items that keep their geometry and style in their own
 * members instead of those of the Qt items they derive from. Most inline setters just store a
 * value for a later paint or AdjustRadius to read, while changes to the bounds go through the
 * methods defined out of line.
 */
#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QColor>
#include <QGraphicsEllipseItem>

namespace Kvl::UiToolkit {

// A ring-shaped brush cursor over a photo, with radii adjustable within
// bounds. Created hidden.
class KVL_UI_TOOLKIT_EXPORT GraphicsPhotoCursor : public QGraphicsEllipseItem {
public:
    explicit GraphicsPhotoCursor(QGraphicsItem* parent = nullptr);

    QRectF ClipRect() const { return m_clipRect; }
    // Schedules no repaint, and the same goes for the colour setters: the new value shows with the
    // next paint. The rectangle is in the item's own coordinates.
    void SetClipRect(const QRectF& rect) { m_clipRect = rect; }
    QPointF Centre() const { return m_centre; }
    void SetCentre(const QPointF& centre);
    double InnerRadius() const { return m_innerRadius; }
    void SetInnerRadius(double radius);
    double OuterRadius() const { return m_outerRadius; }
    void SetOuterRadius(double radius);
    double MinRingWidth() const { return m_minRingWidth; }
    // The three limits are consulted when AdjustRadius runs; changing one leaves the present radii
    // as they are.
    void SetMinRingWidth(double width) { m_minRingWidth = width; }
    double MinInnerRadius() const { return m_minInnerRadius; }
    void SetMinInnerRadius(double radius) { m_minInnerRadius = radius; }
    double MaxOuterRadius() const { return m_maxOuterRadius; }
    void SetMaxOuterRadius(double radius) { m_maxOuterRadius = radius; }
    QColor InnerColor() const { return m_innerColor; }
    void SetInnerColor(const QColor& color) { m_innerColor = color; }
    QColor OuterColor() const { return m_outerColor; }
    void SetOuterColor(const QColor& color) { m_outerColor = color; }
    QColor RingColor() const { return m_ringColor; }
    void SetRingColor(const QColor& color) { m_ringColor = color; }

    // Grows or shrinks one radius; a change that breaks a bound is undone.
    void AdjustRadius(bool inner, double delta);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF m_clipRect;
    QPointF m_centre;
    // The defaults fit the limits below: the ring is 5 wide against a minimum of 1, and the outer
    // radius of 10 is under 50.
    double m_innerRadius = 5.0;
    double m_outerRadius = 10.0;
    double m_minRingWidth = 1.0;
    double m_minInnerRadius = 1.0;
    double m_maxOuterRadius = 50.0;
    QColor m_innerColor = QColor(255, 255, 255, 200);
    QColor m_outerColor = QColor(255, 255, 255, 120);
    QColor m_ringColor = QColor(255, 255, 255, 60);
};

// A set of polygons painted as one translucent selection, clipped to a
// rectangle. Created hidden.
class KVL_UI_TOOLKIT_EXPORT GraphicsPhotoSelection : public QGraphicsPolygonItem {
public:
    explicit GraphicsPhotoSelection(QGraphicsItem* parent = nullptr);

    QRectF ClipRect() const { return m_clipRect; }
    void SetClipRect(const QRectF& rect) { m_clipRect = rect; }
    QColor FillColor() const { return m_fillColor; }
    void SetFillColor(const QColor& color) { m_fillColor = color; }
    void ResetStyle();
    void AddPolygon(const QPolygonF& polygon);
    void RemovePolygon(const QPolygonF& polygon);
    void Clear();
    // Call it after changing the list: with true after RemovePolygon or Clear, while false is
    // enough after a single AddPolygon.
    void RebuildPath(bool all);
    bool SelectAt(const QPointF& point);
    // Compares by value, so an equal copy of a stored polygon finds it.
    bool SelectPolygon(const QPolygonF& polygon);
    bool Contains(const QPointF& point) const;
    // Returns false and leaves the argument untouched when no polygon is current.
    bool CurrentPolygon(QPolygonF& polygon) const;
    // Counts the list, whereas UnitedPath returns the path as last rebuilt, so the two can
    // disagree in between.
    int PolygonCount() const { return m_polygons.size(); }
    QPainterPath UnitedPath() const { return m_path; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // Shared by the member's initial value and ResetStyle, so a reset gives exactly the colour a
    // new selection has.
    static QColor DefaultFill() { return QColor(255, 102, 0, 100); }
    bool CurrentIsValid() const { return m_current >= 0 && m_current < m_polygons.size(); }

    QRectF m_clipRect;
    QColor m_fillColor = DefaultFill();
    QList<QPolygonF> m_polygons;
    QPainterPath m_path;
    // Index into m_polygons; -1 means that none is current.
    int m_current = -1;
};

} // namespace Kvl::UiToolkit
