#pragma once

#include "kvl_ui_base_export.h"

#include <QCursor>
#include <QPixmap>
#include <QPoint>
#include <QString>

namespace Kvl::UiBase {

// Cursors drawn from image resources, sharp on high-DPI screens. An image
// "name.png" may have a twice-as-large variant "name@2x.png" beside it; on a
// screen whose device pixel ratio is above 1 the variant is taken and carries
// ratio 2, so the cursor keeps its logical size. Hot spots are always given in
// logical (device-independent) pixels of the 1x image.
class KVL_UI_BASE_EXPORT CursorImage {
public:
    // The image at path for the application's device pixel ratio as a cursor
    // with the given hot spot; the arrow when the path names no readable image.
    static QCursor load(const QString& path, const QPoint& hotSpot);
    // As load, for an explicit device pixel ratio.
    static QCursor load(const QString& path, const QPoint& hotSpot, qreal ratio);
    // The image at path for the application's device pixel ratio; also for
    // pictures that are not cursors.
    static QPixmap pixmap(const QString& path);
    // The image at path for the ratio: the @2x variant with ratio 2 above 1
    // when there is one, else the 1x image; null when neither can be read.
    static QPixmap pixmap(const QString& path, qreal ratio);
    // "dir/name@2x.png" for "dir/name.png".
    static QString highDpiPath(const QString& path);
};

} // namespace Kvl::UiBase
