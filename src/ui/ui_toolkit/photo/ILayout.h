/*
 * Sets out the contract a photo layout fulfils: the caller gives it bounds and items, asks it to
 * arrange them, and may query positions.
 */
#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QObject>
#include <QPoint>
#include <QRect>

class QPainter;

namespace Kvl::UiToolkit {

class GraphicsPhotoItem;

// An animated arrangement of photo items on a graphics scene.
class KVL_UI_TOOLKIT_EXPORT ILayout : public QObject {
    Q_OBJECT

public:
    ILayout() = default;
    ~ILayout() override = default;

    virtual void SetBoundsRect(const QRectF& rect) = 0;
    virtual void AddImage(GraphicsPhotoItem* item) = 0;
    virtual void GenerateLayout(QPoint& pos) = 0;
    virtual void Paint(QPainter* painter, const QRect& rect) = 0;
    virtual GraphicsPhotoItem* MouseOn(QPoint pos, QPoint offset) = 0;
    // The bool tells whether centre was filled in, so test it before reading the point.
    virtual bool GetImageCenter(GraphicsPhotoItem* item, QPoint offset, QPoint& centre) = 0;
    virtual bool PointInLayout(QPoint pos) = 0;

signals:
    void LayoutGenerated();
};

} // namespace Kvl::UiToolkit
