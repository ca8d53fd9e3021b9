/*
 * Sets up a dialog with its shadow off that remembers the address of a picture and hands it back.
 */
#include "ImageCover.h"

namespace Kvl::UiToolkit {

class ImageCoverPrivate {
public:
    QPixmap* image = nullptr;
};

ImageCover::ImageCover(QWidget* parent) : SDialog(parent), c(std::make_unique<ImageCoverPrivate>())
{
    SetShadow(false, 7.0, QPointF(0, 0), 1.0, Qt::darkGray);
    SetWindowTitle(QStringLiteral("image cover"));
}

ImageCover::~ImageCover() = default;

void ImageCover::SetImage(QPixmap& image)
{
    // The pixmap is not copied, so the caller must keep it alive while Image() is in use.
    c->image = &image;
}

QPixmap* ImageCover::Image() const
{
    return c->image;
}

} // namespace Kvl::UiToolkit
