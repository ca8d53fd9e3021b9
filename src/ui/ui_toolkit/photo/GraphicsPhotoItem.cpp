/*
 * Shows a photo tile whose picture is decoded on the global thread pool, and turns mouse, hover
 * and selection events into signals. A load takes the next generation number, runs the loader on a
 * worker and posts the result back to the tile, where OnImageLoaded accepts the newest generation
 * alone. The worker shares just a channel with the tile, whose mutex guards the tile pointer and
 * the count of running loads, so a tile may be deleted in the middle of a load. Painting picks
 * between the transition picture and the loaded image or placeholder.
 */
#include "GraphicsPhotoItem.h"

#include "GraphicsPhotoItemPrivate.h"

#include <common_res/Fonts.h>
#include <common_res/String.h>
#include <ui_toolkit/animation/TransitAnims.h>
#include <ui_toolkit/util/ToolkitUtils.h>

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QThreadPool>

#include <algorithm>

namespace Kvl::UiToolkit {

namespace {

// The runner paints into the tile's transition picture and ends the
// transition itself; one that cannot start ends it at once, so the tile never
// keeps showing the previous picture.
void RunTransition(TransitAnims* runner, QPixmap* previous, GraphicsPhotoItem* tile, int durationMs)
{
    if (!runner->Run(previous, tile, durationMs)) {
        tile->EndTransitAnimation();
    }
}

// A decoded photo is held as 32-bit pixels; this keeps one hostile file from
// asking for more than 256 MiB.
constexpr qint64 MAX_DECODED_PIXELS = 64LL * 1024 * 1024;

const char* const MISSING_IMAGE_ICON = ":/resources/images/sys_missing_image.png";

// Returns a reference to the one shared loader, which is how SetDefaultImageLoader replaces it.
GraphicsPhotoItem::ImageLoader& DefaultLoader()
{
    static GraphicsPhotoItem::ImageLoader loader = &GraphicsPhotoItem::ReadImageFile;
    return loader;
}

QRectF Inset(const QRectF& r)
{
    const qreal m = GraphicsPhotoItem::FrameMargin(r.size());
    return QRectF(r.x() + m, r.y() + m, r.width() - 2 * m, r.height() - 2 * m);
}

} // namespace

GraphicsPhotoItem::GraphicsPhotoItem(QGraphicsItem* parent)
    : QGraphicsWidget(parent), d(std::make_unique<GraphicsPhotoItemPrivate>())
{
    // The placeholder's caption is drawn in a Lato face.
    RegisterLatoFonts();
    // Copied, so a later change of the default does not reach this tile.
    d->loader = DefaultLoader();
    d->channel->tile = this;
    d->insetRect = Inset(rect());
    setAcceptHoverEvents(true);
}

GraphicsPhotoItem::~GraphicsPhotoItem()
{
    // Loads still running finish on their own and find no tile to report to.
    QMutexLocker lock(&d->channel->mutex);
    // Under the mutex no worker can stand between its check of the pointer and its post. The lock
    // ends with this body, before the tile gives up its reference to the channel that holds the
    // mutex.
    d->channel->tile = nullptr;
}

void GraphicsPhotoItem::SetDefaultImageLoader(ImageLoader loader)
{
    DefaultLoader() = loader ? std::move(loader) : ImageLoader(&GraphicsPhotoItem::ReadImageFile);
}

QImage GraphicsPhotoItem::ReadImageFile(const QString& path, const QSize& size)
{
    QImageReader reader(path);
    // Most formats decode whole before they scale: the file's own size is what
    // is allocated, and a file that does not say its size is not decoded.
    const QSize source = reader.size();
    // Widened before multiplying, since 70000 x 70000 overflows an int. A file of 8192 x 8192
    // pixels is exactly at the limit and still accepted.
    if (!source.isValid() || qint64(source.width()) * source.height() > MAX_DECODED_PIXELS) {
        return QImage();
    }
    // Both (0, 0) and the (-1, -1) of an unset thumbnail level are empty and mean full size.
    // Another size is taken as it is, without keeping the file's aspect.
    if (!size.isEmpty() && size.isValid()) {
        reader.setScaledSize(size);
    }
    return reader.read();
}

void GraphicsPhotoItem::SetImageLoader(ImageLoader loader)
{
    // An empty loader selects the current default. Loads already started go on with their own copy
    // of the old one.
    d->loader = loader ? std::move(loader) : DefaultLoader();
}

void GraphicsPhotoItem::SetImageUrl(const QString& path)
{
    // Starts no load; ShowImage or ShowThumbnail has to follow.
    d->imagePath = path;
}

QString GraphicsPhotoItem::ImageUrl() const
{
    return d->imagePath;
}

void GraphicsPhotoItem::ShowImage()
{
    if (!d->imagePath.isNull()) {
        LoadImageW(d->imagePath, QSize(0, 0));
    }
}

void GraphicsPhotoItem::SetThumbnailSize(unsigned int level, const QSize& size)
{
    d->thumbnailSizes[level] = size;
}

const QSize& GraphicsPhotoItem::GetThumbnailSize(unsigned int level)
{
    // An unknown level is stored as (-1, -1), so that there is an entry to refer to; ShowThumbnail
    // then loads the full size.
    return d->thumbnailSizes.try_emplace(level, QSize(-1, -1)).first->second;
}

void GraphicsPhotoItem::ShowThumbnail(unsigned int level)
{
    if (!d->imagePath.isNull()) {
        LoadImageW(d->imagePath, GetThumbnailSize(level));
    }
}

void GraphicsPhotoItem::LoadImageW(const QString& path, const QSize& size)
{
    const quint64 generation = ++d->generation;
    // The worker's copy keeps the channel and its mutex alive after the tile is gone.
    std::shared_ptr<PhotoLoadChannel> channel = d->channel;
    {
        QMutexLocker lock(&channel->mutex);
        // Counted before the worker is queued, so its decrement cannot come first and waiting
        // loads count as well.
        ++channel->inFlight;
    }
    ImageLoader loader = d->loader;
    QThreadPool::globalInstance()->start([channel, loader, path, size, generation]() {
        // Runs without the lock, so a slow decode blocks neither IsLoading nor the tile's
        // destructor.
        const QImage image = loader(path, size);
        QMutexLocker lock(&channel->mutex);
        --channel->inFlight;
        if (channel->tile) {
            // Posted while the tile is known to be alive; a tile deleted
            // before delivery takes the posted call with it.
            QMetaObject::invokeMethod(channel->tile, "OnImageLoaded", Qt::QueuedConnection, Q_ARG(quint64, generation),
                                      Q_ARG(QImage, image));
        }
    });
}

bool GraphicsPhotoItem::IsLoading() const
{
    QMutexLocker lock(&d->channel->mutex);
    // Superseded loads count too. The count drops when a result is posted, so this can turn false
    // shortly before OnImageLoaded delivers the picture.
    return d->channel->inFlight > 0;
}

void GraphicsPhotoItem::OnImageLoaded(quint64 generation, const QImage& image)
{
    // With loads 1 and 2 requested, 2 may finish first and be shown; when 1 arrives it no longer
    // matches and is dropped.
    if (generation != d->generation) {
        return;
    }
    if (!image.isNull()) {
        // Pixmaps are made on the GUI thread only: off it they are not safe
        // on every platform.
        d->image = QPixmap::fromImage(image);
        d->ready = true;
        update();
        emit ImageLoaded();
        return;
    }
    // A failed load replaces the picture but emits no ImageLoaded and leaves the ready flag as it
    // was.
    d->image = MakePlaceholder();
    update();
}

QPixmap GraphicsPhotoItem::MakePlaceholder() const
{
    // Moved to the origin, because the placeholder pixmap has coordinates of its own.
    const QRect area = rect().toRect().translated(-rect().toRect().topLeft());
    if (area.width() <= 0 || area.height() <= 0) {
        return QPixmap();
    }
    QPixmap placeholder(area.size());
    placeholder.fill(Qt::white);
    QPainter painter(&placeholder);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.drawRect(area);
    const QPixmap icon(QString::fromLatin1(MISSING_IMAGE_ICON));
    QFont font(QStringLiteral("Lato Light"));
    font.setPixelSize(Resource::Fonts().FontPixelSize12Value(true, QString()));
    painter.setFont(font);
    // Measured with the font the text is drawn in, as the painter resolved it.
    const QString& text = Resource::String::MSG_PHOTO_FILE_NOT_FOUND;
    const QRect textRect = QFontMetrics(painter.font()).boundingRect(text);
    // Rounds down for negative values too: -5 gives -3, where plain division gives -2.
    const auto half = [](int value) { return value >= 0 ? value / 2 : (value - 1) / 2; };
    // Centres icon and caption as one block. In a tile 200 high, an icon of 64 and a text of 15
    // give 100 - 39 = 61, and the text starts at 125. A null icon has height 0, which centres the
    // text alone.
    const int top = half(area.height()) - half(textRect.height() + icon.height());
    if (!icon.isNull()) {
        painter.drawPixmap(half(area.width()) - half(icon.width()), top, icon);
    }
    painter.drawText(
        QRect(half(area.width()) - half(textRect.width()), top + icon.height(), textRect.width(), textRect.height()),
        Qt::AlignCenter, text);
    return placeholder;
}

void GraphicsPhotoItem::SetOverlay(const QImage& overlay)
{
    d->overlay = overlay.isNull() ? QPixmap() : QPixmap::fromImage(overlay);
    update();
}

void GraphicsPhotoItem::KeyImage(bool keyImage)
{
    // Besides marking the tile, this decides which mouse and hover events reach the base class.
    d->keyImage = keyImage;
}

bool GraphicsPhotoItem::KeyImage() const
{
    return d->keyImage;
}

bool GraphicsPhotoItem::Ready() const
{
    return d->ready;
}

const QPixmap* GraphicsPhotoItem::OriginalImage() const
{
    // Never a null pointer, but the pixmap is null before the first result and changes with later
    // ones.
    return &d->image;
}

qreal GraphicsPhotoItem::Width() const
{
    return size().width();
}

qreal GraphicsPhotoItem::Height() const
{
    return size().height();
}

QRectF GraphicsPhotoItem::InsetRect() const
{
    return d->insetRect;
}

qreal GraphicsPhotoItem::FrameMargin(const QSizeF& size)
{
    // The margin follows the shorter side: 300 x 200 gives 200 * 0.017 + 3 = 6.4, which leaves
    // 287.2 x 187.2 for the picture.
    return std::min(size.width(), size.height()) * 0.017 + 3;
}

void GraphicsPhotoItem::PaintOn(QPainter* painter, const QRect& rect)
{
    if (!painter || d->image.isNull()) {
        return;
    }
    painter->fillRect(rect, Qt::white);
    // The cached inset fits only the tile's own rectangle; other callers, such as collapsed tiles,
    // pass one of another size. The white fill left around the picture forms its frame.
    const QRectF target = rect == this->rect().toRect() ? d->insetRect : Inset(rect);
    painter->drawPixmap(target.toRect(), d->image);
}

void GraphicsPhotoItem::TransitAnim(TransitAnims* runner, QPixmap* previous, int durationMs)
{
    if (d->imagePath.isNull()) {
        return;
    }
    if (runner && previous) {
        // A copy, so frames painted into it through SetTransitImage leave the caller's pixmap
        // alone.
        d->transitionPicture = previous->copy();
        // Must be set before the runner starts: a runner that cannot start ends the transition at
        // once, and setting the flag afterwards would leave the old picture showing.
        d->transitionRunning = true;
        RunTransition(runner, previous, this, durationMs);
        return;
    }
    // Reached without a runner or a previous picture; the photo is then loaded at full size with
    // no transition.
    LoadImageW(d->imagePath, QSize(0, 0));
}

void GraphicsPhotoItem::SetTransitImage(QPixmap* picture)
{
    // A painter cannot work on an empty pixmap, so frames are ignored until TransitAnim has stored
    // a picture.
    if (!picture || d->transitionPicture.width() < 1 || d->transitionPicture.height() < 1) {
        return;
    }
    QPainter painter(&d->transitionPicture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, *picture);
}

void GraphicsPhotoItem::EndTransitAnimation()
{
    d->transitionRunning = false;
    update();
}

QPixmap* GraphicsPhotoItem::TransitionPicture()
{
    return &d->transitionPicture;
}

bool GraphicsPhotoItem::TransitionRunning() const
{
    return d->transitionRunning;
}

void GraphicsPhotoItem::Hide()
{
    hide();
}

void GraphicsPhotoItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget)
{
    const QRectF target = d->insetRect;
    // While a transition runs, its picture stands in for photo, white frame and overlay alike.
    if (d->transitionRunning) {
        painter->drawPixmap(target.toRect(), d->transitionPicture);
    } else if (!d->image.isNull()) {
        painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        PaintOn(painter, rect().toRect());
        if (!d->overlay.isNull()) {
            painter->drawPixmap(target.toRect(), d->overlay);
        }
    }
    QGraphicsWidget::paint(painter, option, widget);
}

void GraphicsPhotoItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    emit HoverEntered();
    // The signal goes out for every tile, but the base class sees hover events of key tiles only.
    if (d->keyImage) {
        QGraphicsWidget::hoverEnterEvent(event);
    }
}

void GraphicsPhotoItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    emit HoverMoved(event->pos());
    if (d->keyImage) {
        QGraphicsWidget::hoverMoveEvent(event);
    }
}

void GraphicsPhotoItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    emit HoverExited();
    if (d->keyImage) {
        QGraphicsWidget::hoverLeaveEvent(event);
    }
}

void GraphicsPhotoItem::keyReleaseEvent(QKeyEvent*) {}

void GraphicsPhotoItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Emitted on the press, not on the release.
        emit Clicked();
        if (d->keyImage) {
            update();
            // Leaving without the base handler keeps the event accepted, so the tile receives the
            // moves and release that follow, and skips the base class's selection handling.
            return;
        }
    }
    QGraphicsWidget::mousePressEvent(event);
}

void GraphicsPhotoItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (d->keyImage) {
        update();
    }
    QGraphicsWidget::mouseMoveEvent(event);
}

void GraphicsPhotoItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!d->keyImage) {
        QGraphicsWidget::mouseReleaseEvent(event);
    }
}

void GraphicsPhotoItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsWidget::wheelEvent(event);
}

QVariant GraphicsPhotoItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Sent after the selection has changed, so listeners already see the new state.
    if (change == QGraphicsItem::ItemSelectedHasChanged) {
        if (value.toBool()) {
            emit Selected();
        } else {
            emit Deselected();
        }
    }
    return QGraphicsWidget::itemChange(change, value);
}

void GraphicsPhotoItem::resizeEvent(QGraphicsSceneResizeEvent* event)
{
    QGraphicsWidget::resizeEvent(event);
    // paint relies on this cached rectangle; without the refresh the picture would keep its former
    // size.
    d->insetRect = Inset(rect());
}

} // namespace Kvl::UiToolkit
