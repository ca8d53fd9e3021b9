#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QGraphicsWidget>
#include <QImage>
#include <QPixmap>

#include <functional>
#include <memory>

namespace Kvl::UiToolkit {

class GraphicsPhotoItemPrivate;
class TransitAnims;

// A graphics-scene tile that shows one photo file inside a white frame whose
// width grows with the tile. Photos are decoded on Qt's global thread pool;
// the newest request always wins, and a tile may be destroyed while loads are
// in flight: the workers hold no pointer to it and it waits for none of them.
class KVL_UI_TOOLKIT_EXPORT GraphicsPhotoItem : public QGraphicsWidget {
    Q_OBJECT

public:
    // Decodes the file at the path, scaled to the size unless that is 0 x 0 or
    // invalid. Runs on a pool thread, so it must touch nothing but its
    // arguments. A null image means the file could not be read.
    using ImageLoader = std::function<QImage(const QString& path, const QSize& size)>;

    explicit GraphicsPhotoItem(QGraphicsItem* parent = nullptr);
    ~GraphicsPhotoItem() override;

    // The decoder used by every tile created later; a null one restores the
    // file reader. Tests give a slow or failing one.
    static void SetDefaultImageLoader(ImageLoader loader);
    static QImage ReadImageFile(const QString& path, const QSize& size);
    void SetImageLoader(ImageLoader loader);

    void SetImageUrl(const QString& path);
    QString ImageUrl() const;
    void ShowImage();
    void SetThumbnailSize(unsigned int level, const QSize& size);
    const QSize& GetThumbnailSize(unsigned int level);
    void ShowThumbnail(unsigned int level);

    void SetOverlay(const QImage& overlay);
    void KeyImage(bool keyImage);
    bool KeyImage() const;
    bool Ready() const;
    bool IsLoading() const;
    const QPixmap* OriginalImage() const;
    qreal Width() const;
    qreal Height() const;
    QRectF InsetRect() const;
    static qreal FrameMargin(const QSizeF& size);

    void PaintOn(QPainter* painter, const QRect& rect);

    void TransitAnim(TransitAnims* runner, QPixmap* previous, int durationMs);
    void SetTransitImage(QPixmap* picture);
    void EndTransitAnimation();
    QPixmap* TransitionPicture();
    bool TransitionRunning() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

signals:
    void ImageLoaded();
    void HoverEntered();
    void HoverMoved(QPointF pos);
    void HoverExited();
    void Selected();
    void Deselected();
    void Clicked();
    void SelectionCleared();
    void SelectionStarted(QPointF pos);
    void SelectionAdded(QPointF pos);
    void SelectionEnded(QPointF pos);

public slots:
    void Hide();

protected:
    void LoadImageW(const QString& path, const QSize& size);

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void resizeEvent(QGraphicsSceneResizeEvent* event) override;

private slots:
    // Queued from a pool thread; results of any but the newest request are
    // dropped, so a slow older load can never replace a newer picture.
    void OnImageLoaded(quint64 generation, const QImage& image);

private:
    QPixmap MakePlaceholder() const;

    std::unique_ptr<GraphicsPhotoItemPrivate> d;
};

} // namespace Kvl::UiToolkit
