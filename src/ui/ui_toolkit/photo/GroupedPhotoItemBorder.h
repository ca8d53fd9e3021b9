#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QGraphicsRectItem>

namespace Kvl::UiToolkit {

// The outline of a group of photos, shown while the pointer is over it. The
// owner turns hover events on; the item does not repaint itself on hover.
class KVL_UI_TOOLKIT_EXPORT GroupedPhotoItemBorder : public QGraphicsRectItem {
public:
    enum { Type = QGraphicsItem::UserType + 1 };

    explicit GroupedPhotoItemBorder(QGraphicsItem* parent = nullptr);

    int type() const override { return Type; }
    bool Hovered() const { return m_hovered; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace Kvl::UiToolkit
