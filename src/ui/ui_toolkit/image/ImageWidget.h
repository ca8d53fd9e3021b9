#pragma once

#include <kvl_ui_toolkit_export.h>

#include <QImage>
#include <QWidget>

#include <memory>

namespace Kvl::UiToolkit {

class ImageWidgetPrivate;

// One picture in a light frame with a soft border, a global opacity and a
// progress mask: a translucent band that covers the picture from a moving left
// edge. The picture is scaled to the widget at each size change, so it must be
// given (SetImage) before the widget is first resized or shown.
class KVL_UI_TOOLKIT_EXPORT ImageWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(int Angle READ Angle WRITE SetAngle)
    Q_PROPERTY(int MaskXOffset READ MaskXOffset WRITE SetMaskXOffset)
    Q_PROPERTY(int MaskOpacity READ MaskOpacity WRITE SetMaskOpacity)

public:
    explicit ImageWidget(QWidget* parent = nullptr);
    ~ImageWidget() override;

    // Takes the picture; it shows after the next size change.
    void SetImage(const QImage& image, const QString& id);

    QString Id() const;
    QSize ImageSize() const;
    QSize ImageDisplaySize() const;
    QRect Bounds() const;
    QRect PictureRect() const;
    double Opacity() const;
    void SetOpacity(double opacity);
    int Angle() const;
    void SetAngle(int angle);

    // Moves the mask's left edge to percent of the picture's width.
    void SetMaskProgress(int percent);
    void AnimateMaskOpacity();

signals:
    void MaskOpacityFullySet();
    void MaskFullySet();

protected slots:
    void OnMaskOpacityAnimationFinished();
    void OnMaskXOffsetAnimationFinished();

protected:
    ImageWidget(ImageWidgetPrivate& dd, QWidget* parent);

    int MaskXOffset() const;
    void SetMaskXOffset(int offset);
    int MaskOpacity() const;
    void SetMaskOpacity(int opacity);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    virtual void InitParams();

    std::unique_ptr<ImageWidgetPrivate> d;

private:
    void UpdateDisplayImage();
    void ApplyOpacity();
};

} // namespace Kvl::UiToolkit
