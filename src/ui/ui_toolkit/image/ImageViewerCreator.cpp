#include "ImageViewerCreator.h"

#include "ImageViewer.h"

#include <QPointer>

namespace Kvl::UiToolkit {

class ImageViewerCreatorPrivate {
public:
    virtual ~ImageViewerCreatorPrivate() = default;
    QWidget* parent = nullptr;
    // Owned by the parent widget; guarded, since it may outlive or predecease
    // the creator.
    QPointer<ImageViewer> viewer;
};

ImageViewerCreator::ImageViewerCreator(QWidget* parent) : ImageViewerCreator(*new ImageViewerCreatorPrivate, parent) {}

ImageViewerCreator::ImageViewerCreator(ImageViewerCreatorPrivate& dd, QWidget* parent) : QObject(parent), d(&dd)
{
    d->parent = parent;
    Initialize();
}

ImageViewerCreator::~ImageViewerCreator() = default;

void ImageViewerCreator::Initialize() {}

QWidget* ImageViewerCreator::CreateImageViewer(bool frameless)
{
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
