#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/tooltip/ITooltip.h>

#include <QWidget>

#include <memory>

class QTimer;

namespace Kvl::UiToolkit {

class PopUpWidget;
class TWidgetPrivate;

// A plain widget with a rich tooltip: shown after the pointer rested inside
// its shape, hidden a while after the pointer left both the widget and the
// tooltip, or at once when the widget is hidden.
class KVL_UI_TOOLKIT_EXPORT TWidget : public QWidget, public ITooltip {
    Q_OBJECT

public:
    static const char* const OBJECT_NAME;

    explicit TWidget(QWidget* parent = nullptr);
    ~TWidget() override;

    void EnableTooltip(bool enable);
    bool IsTooltipEnabled() const;
    // Not owned; a replaced control is moved far off-screen and no longer watched.
    void SetTooltipControl(QWidget* control);
    QWidget* TooltipControl() const;
    UiBase::EArrowPosition PreferredTooltipArrowPosition() const;
    void SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position);
    void SetTooltipOffset(QPoint offset);
    // Empty means the widget's rectangle.
    QPainterPath ShapePath() const;
    void SetShapePath(const QPainterPath& path);
    void SetForceTooltipWithinAppFrame(bool force);
    PopUpWidget* TooltipHolder() const;

    virtual void ForceHideTooltip();

    QTimer* TooltipTimer() const;
    QTimer* CollapseTimer() const;
    QTimer* CheckTimer() const;

protected:
    TWidget(TWidgetPrivate& d, QWidget* parent);

    virtual void OnTooltipClicked();
    bool CheckMouseHover() const;

    void ShowTooltip(QObject* sender, QPoint cursor, const QPainterPath& path) override;
    void HideTooltip() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    TWidgetPrivate* d_func() { return d_ptr.get(); }
    const TWidgetPrivate* d_func() const { return d_ptr.get(); }

protected slots:
    void OnTooltipTimerTimeOut();
    void OnTooltipCollapseTimerTimeOut();
    void OnTooltipCheckTimerTimeOut();

private:
    const std::unique_ptr<TWidgetPrivate> d_ptr;
};

} // namespace Kvl::UiToolkit
