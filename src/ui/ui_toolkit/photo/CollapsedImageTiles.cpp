/*
 * Draws a group of photos as one upright key tile, over two tilted copies of it when the count is
 * above one. The key image paints itself into the rectangle that TilesRect derives from the
 * widget's size and the key tile's aspect, and its ImageLoaded signal brings a repaint. A left
 * click hands over to whoever listens for TilesExpanded, and the widget then hides itself.
 */
#include "CollapsedImageTiles.h"

#include "GraphicsPhotoItem.h"
#include "ILayout.h"

#include <QCursor>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsSceneMouseEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace Kvl::UiToolkit {

class CollapsedImageTilesPrivate {
public:
    std::unique_ptr<ILayout> layout;
    // Turns null by itself when the tile is deleted elsewhere, so the null checks in TilesRect and
    // paint cover a deleted tile as well as one never set.
    QPointer<GraphicsPhotoItem> keyImage;
    int imageCount = 0;
    QRect tilesRect;
    QGraphicsDropShadowEffect* shadow = nullptr;
    bool shadowOn = false;
};

namespace {

constexpr double TILE_SHARE = 0.9;
constexpr double TILT_DEGREES = 7.0;

} // namespace

CollapsedImageTiles::CollapsedImageTiles(const QRect&, QWidget*, QGraphicsItem* parent)
    : QGraphicsWidget(parent), d(std::make_unique<CollapsedImageTilesPrivate>())
{
    SetShadow(true, 5.0, QPointF(0, 0), 1.0, Qt::gray);
    setCursor(Qt::PointingHandCursor);
}

// Defined here because std::unique_ptr can delete the private class only where its definition is
// complete.
CollapsedImageTiles::~CollapsedImageTiles() = default;

void CollapsedImageTiles::SetShadow(bool on, double blurRadius, QPointF offset, double alpha, const QColor&)
{
    d->shadowOn = on;
    // Switching off a shadow that was never made needs no effect object. Once made, the effect is
    // kept and merely enabled or disabled.
    if (!d->shadow && !on) {
        return;
    }
    if (!d->shadow) {
        d->shadow = new QGraphicsDropShadowEffect;
        // The item takes ownership of the effect, so the stored pointer must not be deleted here.
        setGraphicsEffect(d->shadow);
    }
    d->shadow->setEnabled(on);
    d->shadow->setBlurRadius(blurRadius);
    d->shadow->setOffset(offset);
    QColor color = d->shadow->color();
    color.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    d->shadow->setColor(color);
}

bool CollapsedImageTiles::Shadow() const
{
    return d->shadowOn;
}

void CollapsedImageTiles::SetKeyImage(GraphicsPhotoItem* keyImage)
{
    // Null is ignored, so the current key image stays; it cannot be cleared this way.
    if (!keyImage) {
        return;
    }
    if (d->keyImage) {
        // Without this, later loads of the replaced tile would still repaint this widget.
        disconnect(d->keyImage, &GraphicsPhotoItem::ImageLoaded, this, &CollapsedImageTiles::OnImageLoaded);
    }
    d->keyImage = keyImage;
    connect(keyImage, &GraphicsPhotoItem::ImageLoaded, this, &CollapsedImageTiles::OnImageLoaded, Qt::UniqueConnection);
    update();
}

GraphicsPhotoItem* CollapsedImageTiles::KeyImage() const
{
    return d->keyImage;
}

void CollapsedImageTiles::AddMultipleImages(int count)
{
    d->imageCount = count;
    update();
}

int CollapsedImageTiles::ImageCount() const
{
    return d->imageCount;
}

void CollapsedImageTiles::SetLayout(ILayout* layout)
{
    d->layout.reset(layout);
}

ILayout* CollapsedImageTiles::GetLayout() const
{
    return d->layout.get();
}

// Landscape tiles take 90 % of the width, portrait and square ones 90 % of the
// height, keeping the key tile's aspect. A key tile without height has no
// aspect and gives an empty rectangle instead of a division by zero.
QRect CollapsedImageTiles::TilesRect() const
{
    if (!d->keyImage) {
        return QRect();
    }
    const QSize widget = size().toSize();
    const QSize share = (QSizeF(widget) * TILE_SHARE).toSize();
    const int kw = int(d->keyImage->Width());
    const int kh = int(d->keyImage->Height());
    if (kw <= 0 || kh <= 0) {
        return QRect();
    }
    // In a 200 x 200 widget both shares are 180. A 300 x 200 key tile has ratio 1.5 and becomes
    // 180 x 120, placed at (10, 40).
    const double ratio = double(kw) / kh;
    const QSize tile =
        kw > kh ? QSize(share.width(), int(share.width() / ratio)) : QSize(int(share.height() * ratio), share.height());
    return QRect(widget.width() / 2 - tile.width() / 2, widget.height() / 2 - tile.height() / 2, tile.width(),
                 tile.height());
}

QRectF CollapsedImageTiles::GetTilesRect()
{
    d->tilesRect = TilesRect();
    QPointF origin = scenePos();
    // The half pixel matters because toPoint rounds. With the scene position at x = 10, a width of
    // 180 gives 126, which is even, and x stays 10; a width of 181 gives 126.7, rounded to 127, so
    // x becomes 10.5 and ends up as 11.
    if (qRound(d->tilesRect.width() * 0.7) % 2 != 0) {
        origin.rx() += 0.5;
    }
    if (qRound(d->tilesRect.height() * 0.7) % 2 != 0) {
        origin.ry() += 0.5;
    }
    return QRectF(d->tilesRect.translated(origin.toPoint()));
}

void CollapsedImageTiles::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!d->keyImage) {
        return;
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    d->tilesRect = TilesRect();
    const QRect r = d->tilesRect;
    if (d->imageCount > 1) {
        // QRect's right and bottom are the last pixels inside, and the halving is done in
        // integers: a 180 x 120 rectangle at (10, 40) has its centre at (99, 99).
        const QPointF centre((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
        for (const double angle : {-TILT_DEGREES, TILT_DEGREES}) {
            painter->save();
            // Moving the centre to the origin and back makes the copy turn about its own middle
            // instead of the widget's corner. The inner save and restore keep the first tilt out
            // of the second.
            painter->translate(centre);
            painter->rotate(angle);
            painter->translate(-centre);
            d->keyImage->PaintOn(painter, r);
            painter->restore();
        }
    }
    // Painted last so that the upright tile covers the tilted copies.
    d->keyImage->PaintOn(painter, r);
    painter->setPen(QPen(QColor(192, 192, 192, 150), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(r);
    painter->restore();
}

void CollapsedImageTiles::OnImageLoaded()
{
    update();
}

void CollapsedImageTiles::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton
        && isSignalConnected(QMetaMethod::fromSignal(&CollapsedImageTiles::TilesExpanded))) {
        emit TilesExpanded();
        hide();
    }
    QGraphicsWidget::mouseReleaseEvent(event);
}

void CollapsedImageTiles::moveEvent(QGraphicsSceneMoveEvent* event)
{
    QGraphicsWidget::moveEvent(event);
    emit GeometryChanged();
}

void CollapsedImageTiles::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    QGraphicsWidget::resizeEvent(event);
    emit GeometryChanged();
}

} // namespace Kvl::UiToolkit
