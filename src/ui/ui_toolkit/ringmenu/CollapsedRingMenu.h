#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/ACollapsedRingMenu.h>

#include <QVector3D>

#include <memory>

namespace Kvl::UiToolkit {

class CollapsedRingMenuPrivate;

// The toolkit's collapsed ring menu: shows a picture of the folded menu
// centred on a point and remembers the point of the mesh the menu belongs to.
// The picture is not owned; the caller keeps it alive as long as the window.
class KVL_UI_TOOLKIT_EXPORT CollapsedRingMenu : public ACollapsedRingMenu {
    Q_OBJECT

public:
    CollapsedRingMenu(QPoint center, QVector3D pointOnMesh, QImage* image, QWidget* parent = nullptr);
    ~CollapsedRingMenu() override;

    QPoint Center() const override;
    // Does not move the window.
    void SetCenter(QPoint center) override;
    QImage* Image() const override;
    // Neither resizes nor repaints.
    void SetImage(QImage* image) override;
    QVector3D PointOnMesh() const;
    // The window's own rectangle centred on Center().
    QRect Bounds() const;

protected:
    CollapsedRingMenu(CollapsedRingMenuPrivate& d, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;

private:
    void Place();

    std::unique_ptr<CollapsedRingMenuPrivate> d;
};

} // namespace Kvl::UiToolkit
