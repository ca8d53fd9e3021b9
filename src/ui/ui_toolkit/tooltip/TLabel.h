/*
 * Declares a label whose tooltip content is a widget supplied by the caller. Settings are stored
 * in a private state object reached through d_func(), while the protected event handlers and timer
 * slots act on them. Derived classes can bring their own state through the protected constructor
 * and change how the tooltip is shown, hidden or clicked by overriding the virtual methods.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/tooltip/ITooltip.h>

#include <QLabel>
#include <QPixmap>

#include <memory>

class QTimer;

namespace Kvl::UiToolkit {

class PopUpWidget;
// Incomplete here, which is why the destructor has to be defined in the .cpp file: the unique_ptr
// needs the full type to delete it.
class TLabelPrivate;

// A label with a rich tooltip, a pixmap that may change while hovered, and
// a Clicked() signal for a press and release without a move in between,
// which also shows the tooltip.
class KVL_UI_TOOLKIT_EXPORT TLabel : public QLabel, public ITooltip {
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent = nullptr);
    ~TLabel() override;

    void EnableTooltip(bool enable);
    bool IsTooltipEnabled() const;
    // Not owned; the label watches its events.
    void SetTooltipControl(QWidget* control);
    QWidget* TooltipControl() const;
    UiBase::EArrowPosition PreferredTooltipArrowPosition() const;
    void SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position);
    void SetTooltipOffset(QPoint offset);
    QPainterPath ShapePath() const;
    void SetShapePath(const QPainterPath& path);
    void SetForceTooltipWithinAppFrame(bool force);
    // May be null, so test it before use.
    PopUpWidget* PopupWidget() const;
    void ForceHideTooltip();

    void SetPixmap(const QPixmap& pixmap);
    void SetHoveredPixmap(const QPixmap& pixmap);
    // Has a visible effect only once a hovered pixmap is set.
    void SetOnHoverChangeIcon(bool change);
    // On by default; applies to presses on the tooltip control itself.
    void SetClickTooltipToDismiss(bool dismiss);
    void SetOnHoverInstantlyShowTooltip(bool instant);
    void SetDismissTooltipOnMouseLeave(bool dismiss);
    void SetOverrideTooltipCollapseTimer(bool override);

    static bool IsChild(QObject* ancestor, QObject* object);
    bool IsChildOfTooltipControl(QObject* object) const;
    // True if the object or anything below it is a line or text edit holding the focus.
    static bool ChildEditBoxHasFocus(QObject* object);

    QTimer* TooltipTimer() const;
    QTimer* CollapseTimer() const;

signals:
    void Clicked();

protected:
    TLabel(TLabelPrivate& d, QWidget* parent);

    // Override to react to a press on the tooltip control in another way.
    virtual void OnTooltipClicked();
    bool CheckMouseHover() const;
    bool EditBoxHasFocus() const;
    // Whether leaving may start the collapse timer.
    bool MayCollapseOnLeave() const;

    void ShowTooltip(QObject* sender, QPoint cursor, const QPainterPath& path) override;
    void HideTooltip() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    TLabelPrivate* d_func() { return d_ptr.get(); }
    const TLabelPrivate* d_func() const { return d_ptr.get(); }

protected slots:
    void OnTooltipTimerTimeOut();
    void OnTooltipCollapseTimerTimeOut();
    void OnTooltipCheckTimerTimeOut();

private:
    void ShowPixmapFor(bool hovered);

    // The pointer is const, so the state object stays the same for the label's whole life.
    const std::unique_ptr<TLabelPrivate> d_ptr;
};

} // namespace Kvl::UiToolkit
