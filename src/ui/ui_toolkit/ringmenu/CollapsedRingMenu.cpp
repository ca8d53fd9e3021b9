/*
 * Shows a picture in a slightly larger window centred on a given point. The constructors store or
 * adopt the data and then call Place, which sizes and positions the window once. The setters
 * change the stored values alone, while painting reads the picture afresh.
 */
#include "CollapsedRingMenu.h"

#include <QImage>
#include <QPainter>

namespace Kvl::UiToolkit {

class CollapsedRingMenuPrivate {
public:
    // Virtual because the unique_ptr deletes derived data through this base type.
    virtual ~CollapsedRingMenuPrivate() = default;

    QImage* image = nullptr;
    QPoint center;
    QVector3D pointOnMesh;
};

CollapsedRingMenu::CollapsedRingMenu(QPoint center, QVector3D pointOnMesh, QImage* image, QWidget* parent)
    : ACollapsedRingMenu(parent), d(std::make_unique<CollapsedRingMenuPrivate>())
{
    d->center = center;
    d->pointOnMesh = pointOnMesh;
    d->image = image;
    Place();
}

// Takes ownership of data, which must therefore come from new.
CollapsedRingMenu::CollapsedRingMenu(CollapsedRingMenuPrivate& data, QWidget* parent)
    : ACollapsedRingMenu(parent), d(&data)
{
    Place();
}

CollapsedRingMenu::~CollapsedRingMenu() = default;

void CollapsedRingMenu::Place()
{
    SetShadow(true, 7.0, QPointF(0.0, 0.0), 1.0, QColor(128, 128, 128));
    if (!d->image)
        return;
    const int w = int(d->image->width() * CollapsedMenuSizeFactor);
    const int h = int(d->image->height() * CollapsedMenuSizeFactor);
    resize(w, h);
    // The added 1 makes the integer midpoint of an even-sized window land on the centre. A 100 by
    // 50 picture gives a 120 by 60 window; centred on (200, 100) it starts at (141, 71) and ends
    // at (260, 130).
    move(d->center.x() - w / 2 + 1, d->center.y() - h / 2 + 1);
}

QPoint CollapsedRingMenu::Center() const
{
    return d->center;
}
void CollapsedRingMenu::SetCenter(QPoint center)
{
    d->center = center;
}
QImage* CollapsedRingMenu::Image() const
{
    return d->image;
}
void CollapsedRingMenu::SetImage(QImage* image)
{
    d->image = image;
}
QVector3D CollapsedRingMenu::PointOnMesh() const
{
    return d->pointOnMesh;
}

QRect CollapsedRingMenu::Bounds() const
{
    QRect bounds(QPoint(0, 0), size());
    bounds.translate(d->center.x() - (bounds.left() + bounds.right()) / 2,
                     d->center.y() - (bounds.top() + bounds.bottom()) / 2);
    return bounds;
}

void CollapsedRingMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (d->image) {
        const QRect r = rect();
        const QPoint topLeft((r.left() + r.right()) / 2 - d->image->width() / 2,
                             (r.top() + r.bottom()) / 2 - d->image->height() / 2);
        painter.drawImage(topLeft, *d->image);
    }
    painter.restore();
}

} // namespace Kvl::UiToolkit
