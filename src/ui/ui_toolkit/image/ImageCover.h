#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_toolkit/dialog/SDialog.h>

#include <QPixmap>

#include <memory>

namespace Kvl::UiToolkit {

class ImageCoverPrivate;

// A frameless cover window over an image area. It keeps a pointer to the
// picture it is given but draws as the dialog base does; its shadow stays off
// until the owner turns it on.
class KVL_UI_TOOLKIT_EXPORT ImageCover : public SDialog {
    Q_OBJECT

public:
    explicit ImageCover(QWidget* parent = nullptr);
    ~ImageCover() override;

    void SetImage(QPixmap& image);
    QPixmap* Image() const;

private:
    std::unique_ptr<ImageCoverPrivate> c;
};

} // namespace Kvl::UiToolkit
