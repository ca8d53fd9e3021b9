#pragma once

#include "GraphicsPhotoItem.h"

#include <QMutex>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <map>
#include <memory>

namespace Kvl::UiToolkit {

// What a worker shares with its tile: the tile, guarded, so that a worker
// finishing after the tile is gone posts nothing.
struct PhotoLoadChannel {
    QMutex mutex;
    GraphicsPhotoItem* tile = nullptr;
    int inFlight = 0;
};

class GraphicsPhotoItemPrivate {
public:
    QPixmap image;
    QPixmap transitionPicture;
    QPixmap overlay;
    QString imagePath;
    std::map<unsigned int, QSize> thumbnailSizes;
    GraphicsPhotoItem::ImageLoader loader;
    std::shared_ptr<PhotoLoadChannel> channel = std::make_shared<PhotoLoadChannel>();
    quint64 generation = 0;
    bool keyImage = false;
    bool ready = false;
    QRectF insetRect;
    bool transitionRunning = false;
};

} // namespace Kvl::UiToolkit
