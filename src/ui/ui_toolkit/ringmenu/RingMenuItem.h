#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_base/window/EArrowPosition.h>
#include <ui_toolkit/popup/IPopupRingItem.h>
#include <ui_toolkit/ringmenu/RingMenuItemBase.h>

#include <QEasingCurve>
#include <QKeySequence>
#include <QSharedPointer>

class QAbstractAnimation;
class QAnimationGroup;
class QMouseEvent;
class QState;
class QStateMachine;

namespace Kvl::UiToolkit {

class RingMenuItemPrivate;

// Which colour set SetColor and SetTransparency change.
enum EMenuItemState {
    EMenuItemState_Min = 0,
    EMenuItemState_Normal = 1,
    EMenuItemState_Checked = 2,
    EMenuItemState_Disabled = 3,
    EMenuItemState_Highlighted = 4,
    EMenuItemState_Pressed = 5
};

// Which colour of a set SetColor and SetTransparency change.
enum EMenuItemDrawable {
    EMenuItemDrawable_Back = 0,
    EMenuItemDrawable_Border = 1,
    EMenuItemDrawable_Text = 2,
    EMenuItemDrawable_Shadow = 3
};

// The ring segment menus are made of. It has a collapsed (Min) and a full
// (Max) geometry and, while full, a status (normal, checked, disabled, faded,
// highlighted, pressed) with a colour set each. A state machine holds these
// states; its transitions animate the Current values, and a request that
// arrives while an animation runs redirects it, so the item always comes to
// rest in the state last asked for. The owning menu builds the machine when it
// first shows the item (InitStatusStateMachine).
class KVL_UI_TOOLKIT_EXPORT RingMenuItem : public RingMenuItemBase, public IPopupRingItem {
    Q_OBJECT
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* HighlightColors READ HighlightColors WRITE SetHighlightColors)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* PressedColors READ PressedColors WRITE SetPressedColors)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* CheckedColors READ CheckedColors WRITE SetCheckedColors)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* DisabledColors READ DisabledColors WRITE SetDisabledColors)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* FadedColors READ FadedColors WRITE SetFadedColors)
    Q_PROPERTY(Kvl::UiToolkit::RingMenuItemColors* MinColors READ MinColors WRITE SetMinColors)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(bool Hidden READ Hidden WRITE SetHidden)
    Q_PROPERTY(bool InvertImageColorWhenHighlighted READ InvertImageColorWhenHighlighted WRITE
                   SetInvertImageColorWhenHighlighted)
    Q_PROPERTY(bool IsDummy READ IsDummy WRITE SetIsDummy)
    Q_PROPERTY(bool IsSubMenuItem READ IsSubMenuItem WRITE SetSubMenuItem)
    Q_PROPERTY(double MinCenterOffsetGap READ MinCenterOffsetGap WRITE SetMinCenterOffsetGap)
    Q_PROPERTY(double MinInterLevelGap READ MinInterLevelGap WRITE SetMinInterLevelGap)
    Q_PROPERTY(double MinSizeRatio READ MinSizeRatio WRITE SetMinSizeRatio)
    Q_PROPERTY(double MinAngle READ MinAngle WRITE SetMinAngle)
    Q_PROPERTY(double MinSpanAngle READ MinSpanAngle WRITE SetMinSpanAngle)
    Q_PROPERTY(double MinInnerRadiusRatio READ MinInnerRadiusRatio WRITE SetMinInnerRadiusRatio)
    Q_PROPERTY(double MinOuterRadiusRatio READ MinOuterRadiusRatio WRITE SetMinOuterRadiusRatio)
    Q_PROPERTY(int SizeAnimationDuration READ SizeAnimationDuration WRITE SetSizeAnimationDuration)
    Q_PROPERTY(int StatusAnimationDuration READ StatusAnimationDuration WRITE SetStatusAnimationDuration)

public:
    static const char* const MIN_STATE_OBJECT_NAME;
    static const char* const MAX_STATE_OBJECT_NAME;
    static const char* const NORMAL_STATE_OBJECT_NAME;
    static const char* const CHECKED_STATE_OBJECT_NAME;
    static const char* const DISABLED_STATE_OBJECT_NAME;
    static const char* const FADED_STATE_OBJECT_NAME;
    static const char* const HIGHLIGHTED_STATE_OBJECT_NAME;
    static const char* const PRESSED_STATE_OBJECT_NAME;
    static const char* const ANIM_STATE_OBJECT_NAME_PREFIX;
    static const char* const MIN_STATE_TRANSITION_OBJECT_NAME;
    static const char* const MAX_STATE_TRANSITION_OBJECT_NAME;
    static const char* const MIN_TO_MAX_ANIMATION_OBJECT_NAME;
    static const char* const MAX_TO_MIN_ANIMATION_OBJECT_NAME;

    // Lets an application hook into an item (refresh its enabled state before
    // it is shown, react to hovering).
    class IRingMenuItemCallbackHandler {
    public:
        virtual ~IRingMenuItemCallbackHandler() = default;
        virtual bool Invoke(RingMenuItem* item) = 0;
    };

    RingMenuItem(QAction* action, UiBase::BaseViewController* controller, QWidget* parent = nullptr);
    ~RingMenuItem() override;

    static RingMenuItem* CreateRingMenuItem(UiBase::BaseViewController* controller, QString text, QWidget* parent,
                                            const char* member, bool checkable = false, bool enabled = true,
                                            QKeySequence shortcut = QKeySequence(), QString statusTip = QString());
    // A tooltip control showing text, or null for a null string; the caller
    // owns it until it hands it to SetTooltip.
    static QWidget* CreateTooltipControl(QString text);
    // True when w is null or has no layout.
    static bool HasTooltip(QWidget* w);
    static QColor ColorOnNewAlpha(QColor color, int alpha);

    virtual void SetSubMenuItem(bool subMenuItem);
    virtual bool Entered(QPoint globalPos, bool force);
    virtual bool MouseMoved(QMouseEvent* event);
    virtual void MousePressed(QMouseEvent* event);
    virtual void MouseReleased(QMouseEvent* event);
    virtual void MouseLeft(QEvent* event);
    virtual void InitStatusStateMachine(bool startCollapsed);
    virtual void Dump(int indent) const;

    void PaintOn(QPainter* painter) override;
    // Nothing while hidden.
    QPainterPath PaintedPath() const override;

    // IPopupRingItem
    QRect VirtualBounds() const override;
    QRectF ActualBounds() const override;
    QRectF GetShapeBounds() const;

    RingMenuItemColors* HighlightColors() const;
    void SetHighlightColors(RingMenuItemColors* colors);
    RingMenuItemColors* PressedColors() const;
    void SetPressedColors(RingMenuItemColors* colors);
    RingMenuItemColors* CheckedColors() const;
    void SetCheckedColors(RingMenuItemColors* colors);
    RingMenuItemColors* DisabledColors() const;
    void SetDisabledColors(RingMenuItemColors* colors);
    RingMenuItemColors* FadedColors() const;
    void SetFadedColors(RingMenuItemColors* colors);
    RingMenuItemColors* MinColors() const;
    void SetMinColors(RingMenuItemColors* colors);
    void SetColor(EMenuItemState state, EMenuItemDrawable drawable, QColor color);
    void SetTransparency(EMenuItemState state, EMenuItemDrawable drawable, int alpha);
    // A dummy is invisible expanded and shows only its collapsed fill.
    void SetDummyColors(int alpha);

    bool Enabled() const;
    void SetEnabled(bool enabled);
    bool Checked() const;
    // Asks the machine for the checked or unchecked look; the action keeps its state.
    void SetChecked(bool checked);
    bool IsRadioCheck() const;
    void CheckMe();
    void UncheckMe();
    void FadeMe();
    void UnfadeMe();
    void ExpandMe();
    void NormalMe();
    void ShowMe();
    void ShowMe(bool collapsed);
    void HideMe();
    bool Hidden() const;
    void SetHidden(bool hidden);
    bool IsFaded() const;
    bool IsPressed() const;
    bool IsHovered() const;
    bool IsHighlightedState() const;
    bool HighlightMark() const;
    void SetHighlight(bool highlight);
    bool SubMenuItemShown() const;
    void SetSubMenuItemShown(bool shown);
    bool IsDummy() const;
    void SetIsDummy(bool dummy);
    bool IsSubMenuItem() const;
    bool IsExpanding() const;
    bool IsCollapsed() const;
    bool Animated() const;
    void SetParamsOnSize(bool min);
    bool InvertImageColorWhenHighlighted() const;
    void SetInvertImageColorWhenHighlighted(bool invert);
    void SetClipPathAngles(double start, double span);

    double MinCenterOffsetGap() const;
    void SetMinCenterOffsetGap(double gap);
    double MinInterLevelGap() const;
    void SetMinInterLevelGap(double gap);
    double MinSizeRatio() const;
    void SetMinSizeRatio(double ratio);
    double MinAngle() const;
    void SetMinAngle(double angle);
    double MinSpanAngle() const;
    void SetMinSpanAngle(double angle);
    double MinInnerRadiusRatio() const;
    void SetMinInnerRadiusRatio(double ratio);
    double MinOuterRadiusRatio() const;
    void SetMinOuterRadiusRatio(double ratio);
    int SizeAnimationDuration() const;
    void SetSizeAnimationDuration(int ms);
    int StatusAnimationDuration() const;
    void SetStatusAnimationDuration(int ms);
    QEasingCurve SizeMinToMaxAnimationCurve() const;
    void SetSizeMinToMaxAnimationCurve(const QEasingCurve& curve);
    QEasingCurve SizeMaxToMinAnimationCurve() const;
    void SetSizeMaxToMinAnimationCurve(const QEasingCurve& curve);

    QState* MaxState() const;
    QStateMachine* StatusStateMachine() const;
    // Swings the item's CurrentAngle from one angle to another (sub-menus fanning out).
    void AngleAnimation(double from, double to, double unused, int durationMs, QEasingCurve curve);
    void RegisterAnimation(QAbstractAnimation* animation);
    void UnregisterAnimation(QAbstractAnimation* animation);
    void UpdatePropertyAnimationDurations(bool minToMax, int durationMs);
    int GetPropertyAnimationDuration(bool minToMax) const;
    // Replaces the expand (minToMax) or collapse animations; the caller keeps g.
    void AddTransitionAnimation(QAnimationGroup* g, bool minToMax);
    // Parts for a caller's own expand and collapse groups: each adds to g an
    // animation of one Current value that runs toward what the entered state
    // assigns.
    void AddSizeTransitAnimForAngle(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForSpanAngle(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForSizeRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForInnerRadiusRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForOuterRadiusRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    // The gap between levels, which moves with the rest of the geometry.
    void AddSizeTransitAnimForInnerGapRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForBackColor(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForBorderColor(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    void AddSizeTransitAnimForTextColor(QAnimationGroup* g, QEasingCurve curve, int durationMs);
    // From then on the state s assigns v to the property name.
    void ResetStateValue(QState* s, const char* name, double v);

    void OnMouseClicked(QPoint globalPos, bool leftButton, bool force);
    void ExecuteCurrentCommand();

    QWidget* GetPopup() const;
    void SetPopup(QWidget* popup);
    bool ShowPopup() const;
    void SetShowPopup(bool show);
    UiBase::EArrowPosition PreferredPopupArrowPosition() const;
    void SetPreferredPopupArrowPosition(UiBase::EArrowPosition position);
    // The item owns its tooltip widget.
    QWidget* Tooltip() const;
    void SetTooltip(QWidget* tooltip);
    UiBase::EArrowPosition PreferredTooltipArrowPosition() const;
    void SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position);
    const QPoint& TooltipOffset() const;
    void SetTooltipOffset(const QPoint& offset);
    bool AllowCustomTooltipEvent() const;
    void SetAllowCustomTooltipEvent(bool allow);
    QWidget* SubControl() const;
    void SetSubControl(QWidget* control);
    UiBase::EArrowPosition SubControlRefPoint() const;
    void SetSubControlRefPoint(UiBase::EArrowPosition position);
    QPoint SubControlOffset() const;
    void SetSubControlOffset(QPoint offset);
    bool UpdateTooltipControl(QString text);

    void SetShowMeCallback(QSharedPointer<IRingMenuItemCallbackHandler>& handler);
    void SetHoverOnCallback(IRingMenuItemCallbackHandler* handler);
    void SetHoverOffCallback(IRingMenuItemCallbackHandler* handler);
    void DelayRefresh(bool moveCursor);
    void MoveCursorToGeomCenter();

signals:
    void Triggered(bool checked = true);
    void Normal();
    void Check();
    void Uncheck();
    void Disable();
    void Enable();
    void Fade();
    void Unfade();
    void Highlight();
    void Press();
    void Unpress();
    void Expand();
    void Collapse();
    void Hovered(bool hovered);
    void FullyExpanded();
    void FullyCollapsed();
    void ShowHideAnimationFinished();
    void OpenSubControl(Kvl::UiToolkit::RingMenuItem* item);
    void TooltipUpdated();

public slots:
    void OnExpand();
    void OnCollapse();

protected slots:
    void MinToMaxAnimationFinished();
    void MaxToMinAnimationFinished();
    void OnUpdateNormalState();
    void TimerToUpdateTimeOut();
    void OnUnfadeAnimationFinished();
    void OnAnimStopRefreshTimerTimeOut();
    void OnShowHideAnimationFinished();

protected:
    RingMenuItem(RingMenuItemPrivate& d, QAction* action, UiBase::BaseViewController* controller, QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    RingMenuItemPrivate* d_func();
    const RingMenuItemPrivate* d_func() const;

private:
    void Initialize();
};

} // namespace Kvl::UiToolkit
