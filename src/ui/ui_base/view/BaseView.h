#pragma once

#include "kvl_ui_base_export.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <memory>

namespace Kvl::UiBase {

class BaseViewController;
class BaseViewPrivate;

// The widget of one view controller. It owns its controller, hands every
// mouse, wheel, drag-and-drop and key event to it (falling back on Qt's default
// handling when the controller declines), and turns show, hide, close, resize
// and move events into the controller's life-cycle calls.
class KVL_UI_BASE_EXPORT BaseView : public QWidget {
    Q_OBJECT

public:
    explicit BaseView(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~BaseView() override;

    // Attaches a controller (null detaches); the view becomes its owner.
    // Subclass views may override it to accept only their own controllers.
    virtual void setViewController(BaseViewController* controller);

    BaseViewController* getViewController() const;

    // What the view shows inside area (its own pixels), for a panel laid over
    // it that the window system cannot blend: null for a view whose pixels
    // are its widgets' (the panel then shows their background colour).
    virtual QImage shownPicture(const QRect& area);

signals:
    // The view has shown a new picture of its own drawing.
    void PictureShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    friend class BaseViewController;

    // The view of the controller this view's controller is presented by; null
    // when it is not presented.
    QWidget* presenterView() const;
    void watchApplicationWhileAltIsHeld();

    std::unique_ptr<BaseViewPrivate> d;
};

} // namespace Kvl::UiBase
