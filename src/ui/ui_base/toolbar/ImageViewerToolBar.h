#pragma once

#include <kvl_ui_base_export.h>

#include <QFrame>

#include <memory>

class QKeyEvent;

namespace Kvl::UiToolkit {

struct ImageViewerToolBarForm;

// The floating bar of the image viewer: previous and next image, fit to view,
// original size, zoom in and zoom out. It only turns clicks and key releases
// into signals; the viewer decides what they do and which buttons are enabled.
class KVL_UI_BASE_EXPORT ImageViewerToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ImageViewerToolBar(QWidget* parent = nullptr);
    ~ImageViewerToolBar() override;

    void EnableZoomInButton(bool enable);
    void EnableZoomOutButton(bool enable);
    void EnablePrevImageButton(bool enable);
    void EnableNextImageButton(bool enable);

    bool IsZoomInButtonEnabled() const;
    bool IsZoomOutButtonEnabled() const;
    bool IsPrevImageButtonEnabled() const;
    bool IsNextImageButtonEnabled() const;

signals:
    void FitToView();
    void OriginalSize();
    void ZoomIn();
    void ZoomOut();
    void PrevImage();
    void NextImage();
    void KeyReleased(Qt::Key key);

public slots:
    // Connected by object name to the buttons' clicked() signals.
    void on_zoom_in_button_clicked();
    void on_zoom_out_button_clicked();
    void on_original_size_button_clicked();
    void on_fit_to_view_button_clicked();
    void on_prev_button_clicked();
    void on_next_button_clicked();

protected:
    // Every key release becomes KeyReleased; the viewer maps keys to actions.
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<ImageViewerToolBarForm> ui;
};

} // namespace Kvl::UiToolkit
