#pragma once

#include "kvl_ui_base_export.h"

#include <QObject>
#include <QString>

class QEvent;
class QWidget;

namespace Kvl::UiBase {

class ArrowedWindow;
class ATooltipObjectPrivate;
class WidgetPosCalculator;

// Owns one custom tooltip: a control widget shown, usually inside an arrowed
// window, on the tooltip layer of the view the controller belongs to. Three
// timers decide when it comes up (show-up), goes after the mouse left
// (dismiss) and at the latest (check); an event filter on the widgets involved
// feeds them. Showing a tooltip hides the others of its group.
class KVL_UI_BASE_EXPORT ATooltipObject : public QObject {
    Q_OBJECT

public:
    // Timing and placement presets.
    enum ETooltipType {
        eTooltipTypeRightClose = 0,   // right, 5 px away, immediate
        eTooltipTypeAbove = 1,        // above, immediate
        eTooltipTypeRight = 2,        // right, immediate
        eTooltipTypeBelowDelayed = 3, // below, after a rest, kept while hovered
        eTooltipTypeLeftDelayed = 4   // left, after a rest, kept while hovered
    };

    class IHoverCallbackHandler {
    public:
        virtual ~IHoverCallbackHandler() = default;
        virtual void HandleHoverState() = 0;
    };

    ATooltipObject(const QString& groupName, QObject* parent);
    ~ATooltipObject() override;

    ATooltipObject(const ATooltipObject&) = delete;
    ATooltipObject& operator=(const ATooltipObject&) = delete;

    // A padded label panel with the tooltip style; null for a null text.
    static QWidget* CreateTooltipControl(const QString& text);

    bool IsTooltipEnabled() const;
    void SetEnableTooltip(bool enable);
    QWidget* TooltipControl() const;
    // A null control changes nothing.
    void SetTooltipControl(QWidget* control, bool useArrowedWindow);
    void ForceHideTooltip();

    void SetUseCustomTooltipSettings(bool use);
    bool IsUsingCustomTooltipSettings() const;
    void SetCustomTooltipShowUpTime(int ms);
    void SetCustomTooltipDismissTime(int ms);
    // The check timer hides the tooltip when it expires. Showing never starts
    // it, so tooltips meant to stay do; a subclass that wants a time limit
    // starts it.
    void SetCustomTooltipCheckTime(int ms);
    void SetEnableCheckTimer(bool enable);

    bool IsHoverEventsEnabled() const;
    void SetHoveredStateCallbackHandler(IHoverCallbackHandler* handler);
    void SetNormalStateCallbackHandler(IHoverCallbackHandler* handler);

    bool IsVisible() const;
    // Null once the window died with a deleted layer.
    ArrowedWindow* GetArrowedWindow() const;
    WidgetPosCalculator& GetPosCalculator() const;
    QWidget* TooltipLayer() const;
    QString GroupName() const;

    void SetClickToDismissTooltip(bool dismiss);
    bool IsClickToDismissTooltip() const;
    // Values outside the presets change nothing.
    void SetTooltipType(ETooltipType type);
    void SetTooltipIndex(int index);
    void SetTooltipKeyword(const QString& keyword);

    virtual void SetEnableHoverEvents(bool enable);
    virtual void ShowTooltip();
    virtual void HideTooltip();
    virtual bool CanTooltipBeShown();
    virtual bool CheckMouseHover() const;
    virtual void OnTooltipClicked();
    virtual void EventFilterOnEnter(QObject* watched);
    virtual void EventFilterOnLeave(QObject* watched);
    virtual void EventFilterOnMouseMove(QObject* watched, QEvent* event);
    virtual void EventFilterOnMouseButtonPress(QObject* watched, QEvent* event);
    virtual void EventFilterOnHide(QObject* watched);
    virtual void SetTooltipLayer(QWidget* layer);

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void SetPageIndex(int index = 0);
    void SetKeyword(const QString& keyword = QString());

public slots:
    void OnEnableTooltip(bool enable);
    void OnTooltipTimerTimeOut();
    void OnTooltipDismissTimerTimeOut();
    void OnTooltipCheckTimerTimeOut();

protected:
    ATooltipObject(ATooltipObjectPrivate& d, const QString& groupName, QObject* parent);

    void Initialize();
    void InitializeTooltipTimer();
    void InitializeTooltipDismissTimer();
    void InitializeTooltipCheckTimer();
    void InitializeTooltipTimers();
    void InitializePosCalculator();
    void InitializeArrowedWindow();
    void AttachTooltipControl(QWidget* control);
    QWidget* DetachTooltipControl();
    QWidget* InternalSetTooltipControl();
    void OnHoverStatusChanged(bool hovered);

    // The widget moved, shown and watched: the arrowed window or the control.
    QWidget* ShownWindow() const;
    static bool IsCursorOver(const QWidget* widget);

    ATooltipObjectPrivate* const d_ptr;
};

} // namespace Kvl::UiBase
