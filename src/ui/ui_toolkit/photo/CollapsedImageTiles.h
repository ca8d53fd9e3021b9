#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QGraphicsWidget>

#include <memory>

namespace Kvl::UiToolkit {

class CollapsedImageTilesPrivate;
class GraphicsPhotoItem;
class ILayout;

// A group of photos collapsed onto one key tile, with two tilted copies
// underneath when the group has several photos; a click asks to expand it.
class KVL_UI_TOOLKIT_EXPORT CollapsedImageTiles : public QGraphicsWidget {
    Q_OBJECT

public:
    CollapsedImageTiles(const QRect& rect, QWidget* widget, QGraphicsItem* parent = nullptr);
    ~CollapsedImageTiles() override;

    void SetShadow(bool on, double blurRadius, QPointF offset, double alpha, const QColor& color);
    bool Shadow() const;
    void SetKeyImage(GraphicsPhotoItem* keyImage);
    GraphicsPhotoItem* KeyImage() const;
    void AddMultipleImages(int count);
    int ImageCount() const;
    // Takes the layout over; a replaced one is deleted.
    void SetLayout(ILayout* layout);
    ILayout* GetLayout() const;
    // Where the key photo is drawn for the widget's size, in widget
    // coordinates; empty without a key image or with a key image of no size.
    QRect TilesRect() const;
    QRectF GetTilesRect();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void TilesExpanded();
    void GeometryChanged();

public slots:
    void OnImageLoaded();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void moveEvent(QGraphicsSceneMoveEvent* event) override;
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private:
    std::unique_ptr<CollapsedImageTilesPrivate> d;
};

} // namespace Kvl::UiToolkit
