#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QImage>
#include <QWidget>

#include <memory>

namespace Kvl::UiToolkit {

class ImageStripPrivate;
class ImageWidget;

// A horizontal strip of pictures, each scaled to the strip's height. When
// they are wider than the strip it is dragged with the mouse and glides on
// after release; it can fade its pictures in one by one, mark each picture's
// progress with its mask and slide to the picture being processed.
class KVL_UI_TOOLKIT_EXPORT ImageStrip : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int ImageXOffset READ ImageXOffset WRITE SetImageXOffset)

public:
    explicit ImageStrip(QWidget* parent = nullptr);
    ~ImageStrip() override;

    // False, adding nothing, when a picture with that id exists.
    bool AddImage(const QImage& image, const QString& id);
    void UpdateImages();
    void ClearAllImages();
    void ShowImages(bool animate, bool slide);
    void HideImages();
    void FastScrollStrip(bool toStart);
    void SetImageProgress(const QString& id, int percent);
    void SlideToCurrentlyProcessedImage();
    void PrepareImageProgressAnimation();

    int ImageCount() const;
    ImageWidget* Image(int index) const;
    ImageWidget* CurrentImage() const;
    int HolderWidth() const;
    QRect ClientRect() const;
    bool IsDragging() const;
    bool IsGliding() const;
    bool IsShowingUp() const;
    // The slide under way, or the last one: its duration and end offset.
    int SlideDuration() const;
    int SlideTarget() const;
    void SetSpacing(int spacing);
    void SetMargins(int left, int top, int right, int bottom);
    // The slide lasts in proportion to its distance, within these bounds.
    static int SlideDurationFor(int distance);

    int ImageXOffset() const;
    void SetImageXOffset(int offset);

signals:
    void MaskOpacityFullySet();

protected slots:
    void OnShowUpAnimationFinished();
    void OnImageSlidingTimerTimeOut();
    void OnSlideAnimationFinished();

protected:
    ImageStrip(ImageStripPrivate& dd, QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void InitParams();

    void AnimatePanning();
    void ResizeImageWidget(ImageWidget* image);
    void UpdateClientRect();
    void RepositionImagesHolder();
    void ScrollImages(const QPoint& pos);
    void StopShowUpAnimation();
    void InitializeShowUpAnimation(bool slide);
    void InitializeSlideAnimation();
    int GetNextImagesXOffset(int offset, ImageWidget* image) const;
    void OnResize();
    // Records a pointer sample of the drag, keeping the last two distinct ones.
    void RecordDragSample(const QDateTime& time, const QPoint& pos);

    std::unique_ptr<ImageStripPrivate> d;

private:
    bool Scrollable() const;
    int ClampOffset(int offset) const;
};

} // namespace Kvl::UiToolkit
