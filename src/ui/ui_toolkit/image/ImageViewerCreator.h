#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace Kvl::UiToolkit {

class ImageViewerCreatorPrivate;

// Gives other modules the toolkit's image viewer without its class: creates
// one viewer, as a child of the creator's parent, and hands it photo paths.
// Without a parent the creator owns the viewer and deletes it when it goes.
class KVL_UI_TOOLKIT_EXPORT ImageViewerCreator : public QObject {
    Q_OBJECT

public:
    explicit ImageViewerCreator(QWidget* parent = nullptr);
    ~ImageViewerCreator() override;

    // The first call creates the viewer; later calls return it, whatever
    // their flag.
    QWidget* CreateImageViewer(bool frameless);
    void SetImage(const QList<QString>& paths, int index);
    void SetImage(const QString& path);

protected:
    ImageViewerCreator(ImageViewerCreatorPrivate& dd, QWidget* parent);

private:
    void Initialize();

    std::unique_ptr<ImageViewerCreatorPrivate> d;
};

} // namespace Kvl::UiToolkit
