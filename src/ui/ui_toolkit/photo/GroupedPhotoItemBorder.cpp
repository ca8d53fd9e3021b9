#include "GroupedPhotoItemBorder.h"

#include <QPainter>

namespace Kvl::UiToolkit {

GroupedPhotoItemBorder::GroupedPhotoItemBorder(QGraphicsItem* parent) : QGraphicsRectItem(parent) {}

void GroupedPhotoItemBorder::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    // An almost invisible fill still makes the whole area take the pointer.
    painter->fillRect(rect(), QColor(255, 255, 255, 1));
    painter->setPen(QColor(192, 192, 192, m_hovered ? 192 : 0));
    painter->drawRect(rect());
}

void GroupedPhotoItemBorder::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = true;
}

void GroupedPhotoItemBorder::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    m_hovered = false;
}

} // namespace Kvl::UiToolkit
