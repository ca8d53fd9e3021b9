#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/dialog/ENotificationFadeOption.h>
#include <ui_toolkit/tooltip/TWidget.h>

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

namespace Kvl::UiToolkit {

class MessageBarPrivate;

// The state a message bar shows its texts in; every text, font and colour is
// kept per state.
enum EMessageBarEventType { EMessageBarEventType_Normal = 0, EMessageBarEventType_Hovered = 1 };

// A translucent bar with a soft shadow that shows indexed lines of text (or
// one embedded control), sizes itself to them within its limits, and fades
// its content in, holds and fades it out. A bar whose content has faded out
// is hidden, so it takes no clicks; showing it again makes it visible.
class KVL_UI_TOOLKIT_EXPORT MessageBar : public TWidget {
    Q_OBJECT
    Q_PROPERTY(QSize CurrentSize READ CurrentSize WRITE SetCurrentSize)

public:
    explicit MessageBar(QWidget* parent = nullptr);
    ~MessageBar() override;

    // Index 0; an empty text changes nothing.
    void SetSimpleText(const QString& text, EMessageBarEventType type, bool clear);
    // Indexes 0 and 1.
    void SetSimpleText(const QString& first, const QString& second, EMessageBarEventType type, bool clear);
    // An index past the stored texts throws std::runtime_error.
    void SetSimpleText(int index, const QString& text, EMessageBarEventType type, bool clear);
    // Takes ownership; replaces the texts.
    void SetControl(QWidget* control);
    // Take effect with the next text (fonts) or state change (colours). An
    // index past the stored entries throws std::runtime_error.
    void SetSimpleTextFont(int index, const QFont& font, EMessageBarEventType type);
    void SetSimpleTextColor(int index, const QColor& color, EMessageBarEventType type);

    void ShowMe(UiBase::ENotificationFadeOption option, int fadeInMs, int showMs, int fadeOutMs);
    void FadeMeIn(int ms);
    void FadeMeOut(int ms);
    void FadeMeInOut(int fadeInMs, int showMs, int fadeOutMs);
    void HideMe();

    QSize MaxSize() const;
    void SetMaxSize(QSize size);
    bool UseMaxSize() const;
    void SetUseMaxSize(bool use);
    QSize MinSize() const;
    void SetMinSize(QSize size);
    bool UseMinSize() const;
    void SetUseMinSize(bool use);
    int FixedWidth() const;
    void SetFixedWidth(int width);
    bool UseFixedWidth() const;
    void SetUseFixedWidth(bool use);
    QMargins ContentMargins() const;
    void SetContentMargins(const QMargins& margins);
    bool ShowShadow() const;
    void SetShowShadow(bool show);
    bool EnableHover() const;
    void SetEnableHover(bool enable);
    void SetMinimumMargins(int left, int top, int right, int bottom);
    // Icon settings are kept for subclasses; the bar itself draws no icon.
    bool ShowIcon() const;
    void SetShowIcon(bool show);
    void SetIconAlignLeft(bool left);
    void SetIconPositionOffset(QPoint offset);
    void SetUseIconDefaultPosition(bool use);
    void SetIconSize(QSize size);
    void SetIcon(const QString& path);

    void ResizeBar(QSize size);

    QSize CurrentSize() const;
    void SetCurrentSize(QSize size);

    // The background label's opacity, which is what fades.
    qreal ContentOpacity() const;

protected:
    // For subclasses with a derived private part; the bar takes ownership.
    MessageBar(MessageBarPrivate& dd, QWidget* parent);

    void Initialize();
    void RecalculateSize();
    virtual void ResizeMe();
    virtual void UpdateBackgroundWidget(QSize size);
    bool IsHovered() const;

    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    MessageBarPrivate* d_func() { return d_ptr.get(); }
    const MessageBarPrivate* d_func() const { return d_ptr.get(); }

protected slots:
    void OnFadeTimerTimeOut();
    void OnFadeAnimationFinished();

private:
    void SetText(int index, const QString& text, EMessageBarEventType type);
    void EnterTextMode(bool clear);
    void DeleteLabels();
    void ApplyState(EMessageBarEventType type);
    void PaintFramePixmap(const QRect& rect);
    void RunFade(int ms, qreal from, qreal to, const QEasingCurve& curve);

private slots:
    void OnAnimationGroupFinished();

private:
    const std::unique_ptr<MessageBarPrivate> d_ptr;
};

} // namespace Kvl::UiToolkit
