#pragma once

#include "kvl_ui_base_export.h"
#include "ui_base/dialog/ENotificationFadeOption.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace Kvl {
namespace UiBase {

class NotificationBarPrivate;

// The transient message strip near the bottom of a view: a text or a widget
// in a translucent box, faded in and out, dismissed by a timer, and for
// long-running work topped by a spinner over a pulsing background. The bar
// keeps itself centred 57 pixels above its parent's bottom edge.
class KVL_UI_BASE_EXPORT NotificationBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(double SpinnerAngle READ SpinnerAngle WRITE SetSpinnerAngle)

public:
    explicit NotificationBar(QWidget* parent);
    ~NotificationBar() override;

    // Shows a text after a short delay; an empty text dismisses the bar.
    void ShowSimpleText(const QString& text, ENotificationFadeOption option, int interval, bool closable);
    // Shows a widget instead of a text; the bar takes ownership of it.
    void ShowControl(QWidget* control, ENotificationFadeOption option, int interval, bool closable);

    void SetDismissInterval(int interval);
    void SetShowSpinnerOnly(bool on);
    void SetDeterministicSpinner(bool on);
    void SetSpinnerSize(int size);

    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    double SpinnerAngle() const;
    void SetSpinnerAngle(double angle);
    // Colours the text; the colour also applies to texts shown later.
    void SetTextColor(const QColor& color);
    // Sets the text without the show sequence; an empty text is ignored.
    void SetSimpleText(const QString& text);

    // The current fade option and the spinner's geometry.
    int FadeOption() const;
    bool IsClosable() const;
    int SpinnerSize() const;
    int RingSize() const;
    int InnerSize() const;
    int PixmapSize() const;

signals:
    void mouseClicked();

public slots:
    void DismissMe();
    void OnDismissTimerTimeOut();
    void OnSwitchTimerTimeOut();
    void OnAnimationFinished();
    void OnCloseButtonClicked();
    void HideMe();

protected:
    NotificationBar(NotificationBarPrivate& dd, QWidget* parent);

    void Initialize(QWidget* parent);
    void SetControl(QWidget* control);
    QString ProcessSimpleText(const QString& text) const;
    void ResizeMe(bool isText);
    void ShowMe();
    void UpdatePos();
    void ShowInCorrectStackOrder();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    std::unique_ptr<NotificationBarPrivate> d;

private:
    void StopAll();
    void ApplyClosable(bool closable);
    bool IsHolderTransparent() const;
    void StartSpinnerAnimation();
    void UpdateSpinnerGeometry();
    QSize ContentSize(bool isText) const;
};

} // namespace UiBase
} // namespace Kvl
