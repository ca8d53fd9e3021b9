#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/dialog/SDialog.h>
#include <ui_toolkit/popup/EPopupLayout.h>

#include <QColor>
#include <QPainterPath>
#include <QPoint>

namespace Kvl::UiToolkit {

class PopUpWidgetPrivate;

// The toolkit's frameless, always-on-top popup: hosts one content widget and
// places itself beside an anchor (a point, an anchor outline and an area, all
// global) on one of eight sides, choosing the side itself when asked. It
// closes a while after the pointer left it, on a right click when enabled, or
// when told to; every way of closing emits PopupHidden().
class KVL_UI_TOOLKIT_EXPORT PopUpWidget : public SDialog {
    Q_OBJECT

public:
    explicit PopUpWidget(QWidget* parent = nullptr);
    ~PopUpWidget() override;

    // Takes content over (reparents and shows it), places, shapes and shows
    // the popup. Nothing happens without content.
    void Show(QWidget* anchor, const QPoint& point, const QPainterPath& anchorShape, const QPainterPath& areaShape,
              QWidget* content, UiBase::EArrowPosition position, QPoint offset);
    // The global top-left the popup would take; reshapes and resizes it, but
    // neither moves nor shows it.
    QPoint CalcGeometry(QWidget* anchor, const QPoint& point, const QPainterPath& anchorShape,
                        const QPainterPath& areaShape, QWidget* content, UiBase::EArrowPosition position,
                        QPoint offset);
    void Hide();

    QColor BackColor() const;
    void SetBackColor(const QColor& color);
    QColor BorderColor() const;
    void SetBorderColor(const QColor& color);
    void SetArrowBaseOffset(int offset);
    void SetPopupLayout(EPopupLayout layout);
    void SetRightClickToDismiss(bool dismiss);
    bool ActivateByParent() const;
    void SetActivateByParent(bool activate);
    // Keeps the final position inside the application window.
    void SetForceWithinAppFrame(bool force);
    bool LeaveToDismiss() const;
    void SetLeaveToDismiss(bool dismiss);
    void SetUseCollapseTimer(bool use);
    void InitializeCollapseTimer();

    QWidget* ContentWidget() const;
    QPainterPath Shape() const;
    // Null while the collapse timer is off.
    QTimer* CollapseTimer() const;

signals:
    void PopupShown();
    void PopupHidden();

protected:
    PopUpWidget(PopUpWidgetPrivate& d, QWidget* parent);

    void Initialize() override;

    // Keeps the anchor's window active; subclasses may do otherwise.
    virtual void AfterShowTooltip(QWidget* anchor);
    void SetWidgetAlignment(QWidget* widget, Qt::Alignment alignment);

    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    PopUpWidgetPrivate* d_func();
    const PopUpWidgetPrivate* d_func() const;

protected slots:
    void OnCollapseTimerTimeOut();
};

} // namespace Kvl::UiToolkit
