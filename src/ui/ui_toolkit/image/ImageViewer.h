#pragma once

#include <kvl_ui_toolkit_export.h>

#include <ui_base/dialog/DialogEx.h>

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class ImageViewer;
}

namespace Kvl::UiToolkit {

class ImageViewerToolBar;
struct ImageViewerState;

// A modal dialog that shows one photo of a list at a time, zoomed, fitted or
// at its original size. Photos are decoded and rescaled on Qt's global thread
// pool: a scaled preview first, the full photo after it. Every command names
// the scale it wants, so requests that arrive during a rescale are merged into
// one rescale to the last of them, and a picture decoded meanwhile is shown at
// that scale. Paging drops the rescale of the photo left. The viewer may be
// destroyed with work in flight; the workers hold no pointer to it.
class KVL_UI_TOOLKIT_EXPORT ImageViewer : public DialogEx {
    Q_OBJECT

public:
    // What the next rescale is for.
    enum EZoomRequest {
        EZoomRequest_FitToView = 0,
        EZoomRequest_OriginalSize = 1,
        EZoomRequest_ZoomIn = 2,
        EZoomRequest_ZoomOut = 3,
        EZoomRequest_KeepScale = 4
    };

    explicit ImageViewer(QWidget* parent = nullptr, bool frameless = false);
    ~ImageViewer() override;

    void SetImage(const QString& path);
    void SetImage(const QStringList& paths, int index);

    QStringList ImageList() const;
    int CurrentIndex() const;
    QString CurrentPath() const;
    double Scale() const;
    double MinimumScale() const;
    double MaximumScale() const;
    QSize SourceSize() const;
    QSize DisplayedSize() const;
    // True from a request until its result is shown, including decoding.
    bool IsBusy() const;
    bool HasFullImage() const;
    ImageViewerToolBar* ToolBar() const;
    // The factor from the scale the viewer is heading for to the one the
    // request would give; 0 when it cannot be told (no photo, no view area).
    double ZoomFactor(int request) const;

signals:
    void ImageScaled(double factor);

public slots:
    void on_close_button_clicked();
    void OnFitToView();
    void OnOriginalSize();
    void OnZoomIn();
    void OnZoomOut();
    void OnPrevImage();
    void OnNextImage();
    void OnKeyReleased(Qt::Key key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnImageDecoded(quint64 generation, const QSize& fullSize, const QImage& image, bool full);
    // A null image: the rescale failed and the scale stays.
    void OnScaleFinished(quint64 generation, const QImage& image);

private:
    void LoadCurrentImage();
    void UpdateScaleLimits();
    double FitScale() const;
    double ClampScale(double scale) const;
    double TargetScale(int request) const;
    double StandingTargetScale() const;
    void RequestScale(double scale);
    void DropRunningRescale();
    void StartRescale();
    void ShowScaled(const QImage& image);
    void UpdateButtons();
    void UpdateNameLabel();
    void PlaceToolBar();

    std::unique_ptr<Ui::ImageViewer> ui;
    std::unique_ptr<ImageViewerState> s;
};

} // namespace Kvl::UiToolkit
