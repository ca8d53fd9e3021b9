/*
 * Creates the image viewer on request and passes photo paths to it through a guarded pointer.
 * Until CreateImageViewer has run, or once the viewer has been deleted, both SetImage calls do
 * nothing.
 */
#include "ImageViewerCreator.h"

#include "ImageViewer.h"

#include <QPointer>

namespace Kvl::UiToolkit {

class ImageViewerCreatorPrivate {
public:
    virtual ~ImageViewerCreatorPrivate() = default;
    QWidget* parent = nullptr;
    // Owned by the parent widget, or without one by the creator; guarded,
    // since a parent may delete it first.
    QPointer<ImageViewer> viewer;
};

ImageViewerCreator::ImageViewerCreator(QWidget* parent) : ImageViewerCreator(*new ImageViewerCreatorPrivate, parent) {}

ImageViewerCreator::ImageViewerCreator(ImageViewerCreatorPrivate& dd, QWidget* parent) : QObject(parent), d(&dd)
{
    d->parent = parent;
    Initialize();
}

ImageViewerCreator::~ImageViewerCreator()
{
    // The viewer's present parent decides: a parented viewer is left to that parent, and one
    // already deleted reads as null here.
    if (d->viewer && !d->viewer->parent()) {
        delete d->viewer.data();
    }
}

void ImageViewerCreator::Initialize() {}

QWidget* ImageViewerCreator::CreateImageViewer(bool frameless)
{
    // The guard also turns null when the viewer is deleted elsewhere, so the next call builds a
    // new one.
    if (!d->viewer) {
        d->viewer = new ImageViewer(d->parent, frameless);
    }
    return d->viewer;
}

void ImageViewerCreator::SetImage(const QList<QString>& paths, int index)
{
    if (d->viewer) {
        d->viewer->SetImage(QStringList(paths), index);
    }
}

void ImageViewerCreator::SetImage(const QString& path)
{
    if (d->viewer) {
        d->viewer->SetImage(path);
    }
}

} // namespace Kvl::UiToolkit
