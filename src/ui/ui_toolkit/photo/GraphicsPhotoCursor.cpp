/*
 * Paints two overlays for a photo: a ring between two circles with a common centre, and a
 * selection made of polygons. Both report bounds of their own, so the scene has to be told through
 * prepareGeometryChange before those bounds change. The selection keeps its polygon list apart
 * from the united path it paints, and list changes reach the screen only through RebuildPath.
 */
#include "GraphicsPhotoCursor.h"

#include <QPainter>

#include <algorithm>

namespace Kvl::UiToolkit {

namespace {

void Smooth(QPainter* painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
}

} // namespace

GraphicsPhotoCursor::GraphicsPhotoCursor(QGraphicsItem* parent) : QGraphicsEllipseItem(parent)
{
    hide();
}

void GraphicsPhotoCursor::SetCentre(const QPointF& centre)
{
    // Has to come before the new centre is stored: the scene would otherwise keep the old bounds,
    // and traces of the ring could stay on screen.
    prepareGeometryChange();
    m_centre = centre;
}

void GraphicsPhotoCursor::SetInnerRadius(double radius)
{
    // Stored without a check against the limits, which only AdjustRadius applies. The bounds
    // depend on the outer radius alone, so a repaint is enough.
    m_innerRadius = radius;
    update();
}

void GraphicsPhotoCursor::SetOuterRadius(double radius)
{
    prepareGeometryChange();
    m_outerRadius = radius;
}

void GraphicsPhotoCursor::AdjustRadius(bool inner, double delta)
{
    prepareGeometryChange();
    if (inner) {
        const double before = m_innerRadius;
        m_innerRadius += delta;
        // A refused step is dropped whole, not cut down to the limit. With radii 5 and 10 and a
        // minimum ring width of 1, a delta of 4 gives 9 and is kept, while 4.5 gives 9.5 and falls
        // back to 5.
        if (m_innerRadius < m_minInnerRadius || m_outerRadius - m_innerRadius < m_minRingWidth) {
            m_innerRadius = before;
        }
    } else {
        const double before = m_outerRadius;
        m_outerRadius += delta;
        if (m_outerRadius > m_maxOuterRadius || m_outerRadius - m_innerRadius < m_minRingWidth) {
            m_outerRadius = before;
        }
    }
    update();
}

QRectF GraphicsPhotoCursor::boundingRect() const
{
    return QRectF(m_centre.x() - m_outerRadius, m_centre.y() - m_outerRadius, 2 * m_outerRadius, 2 * m_outerRadius);
}

QPainterPath GraphicsPhotoCursor::shape() const
{
    QPainterPath path;
    // The whole bounding square counts as the item's shape, including the hole and the corners.
    path.addRect(boundingRect());
    return path;
}

void GraphicsPhotoCursor::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    Smooth(painter);
    // Copied before the painter's pen is switched off, so both outlines keep its width and style
    // and change only the colour.
    QPen pen = painter->pen();
    painter->setPen(Qt::NoPen);
    painter->setClipRect(m_clipRect);
    QPainterPath outer;
    outer.addEllipse(m_centre, m_outerRadius, m_outerRadius);
    QPainterPath inner;
    inner.addEllipse(m_centre, m_innerRadius, m_innerRadius);
    painter->fillPath(outer.subtracted(inner), m_ringColor);
    painter->setBrush(Qt::NoBrush);
    pen.setColor(m_outerColor);
    painter->setPen(pen);
    painter->drawPath(outer);
    pen.setColor(m_innerColor);
    painter->setPen(pen);
    painter->drawPath(inner);
    painter->restore();
}

GraphicsPhotoSelection::GraphicsPhotoSelection(QGraphicsItem* parent) : QGraphicsPolygonItem(parent)
{
    hide();
}

void GraphicsPhotoSelection::ResetStyle()
{
    m_fillColor = DefaultFill();
    // The polygons and their path stay; only the choice of the current one is dropped.
    m_current = -1;
}

void GraphicsPhotoSelection::AddPolygon(const QPolygonF& polygon)
{
    m_polygons.append(polygon);
}

void GraphicsPhotoSelection::RemovePolygon(const QPolygonF& polygon)
{
    const bool hadCurrent = CurrentIsValid();
    // Removal shifts the indexes, so the current polygon is remembered by value and looked up
    // again. With A, B and C stored and C current at 2, removing A makes C current at 1.
    const QPolygonF current = hadCurrent ? m_polygons.at(m_current) : QPolygonF();
    m_polygons.removeAll(polygon);
    if (!hadCurrent || current == polygon) {
        m_current = -1;
    } else {
        SelectPolygon(current);
    }
}

void GraphicsPhotoSelection::Clear()
{
    m_polygons.clear();
    m_current = -1;
}

void GraphicsPhotoSelection::RebuildPath(bool all)
{
    prepareGeometryChange();
    if (all) {
        // A polygon cannot be taken out of a united path, so a removal needs this rebuild from
        // nothing.
        m_path = QPainterPath();
        m_path.setFillRule(Qt::WindingFill);
        for (const QPolygonF& polygon : qAsConst(m_polygons)) {
            QPainterPath part;
            part.addPolygon(polygon);
            m_path = m_path.united(part);
        }
    } else if (!m_polygons.isEmpty()) {
        QPainterPath part;
        // Adds the last polygon alone; with two added since the previous rebuild, the earlier one
        // would be missing.
        part.addPolygon(m_polygons.last());
        m_path = m_path.united(part);
    }
    // united returns a new path, so the fill rule is set again on the final one.
    m_path.setFillRule(Qt::WindingFill);
}

bool GraphicsPhotoSelection::SelectAt(const QPointF& point)
{
    m_current = -1;
    // Where polygons overlap, the one added first wins. A miss leaves no current polygon.
    for (int i = 0; i < m_polygons.size(); ++i) {
        if (m_polygons.at(i).containsPoint(point, Qt::WindingFill)) {
            m_current = i;
            break;
        }
    }
    return m_current >= 0;
}

bool GraphicsPhotoSelection::SelectPolygon(const QPolygonF& polygon)
{
    m_current = m_polygons.indexOf(polygon);
    return m_current >= 0;
}

bool GraphicsPhotoSelection::Contains(const QPointF& point) const
{
    // Asks the list and not the path, so the answer holds even before RebuildPath.
    return std::any_of(m_polygons.cbegin(), m_polygons.cend(),
                       [&point](const QPolygonF& polygon) { return polygon.containsPoint(point, Qt::WindingFill); });
}

bool GraphicsPhotoSelection::CurrentPolygon(QPolygonF& polygon) const
{
    if (!CurrentIsValid()) {
        return false;
    }
    polygon = m_polygons.at(m_current);
    return true;
}

QRectF GraphicsPhotoSelection::boundingRect() const
{
    return m_path.boundingRect();
}

QPainterPath GraphicsPhotoSelection::shape() const
{
    return m_path;
}

void GraphicsPhotoSelection::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->save();
    Smooth(painter);
    painter->setPen(Qt::NoPen);
    // Clipping to the union and filling once keeps overlapping polygons from adding up to a darker
    // patch.
    painter->setClipPath(m_path);
    painter->fillRect(m_clipRect, m_fillColor);
    painter->restore();
}

} // namespace Kvl::UiToolkit
