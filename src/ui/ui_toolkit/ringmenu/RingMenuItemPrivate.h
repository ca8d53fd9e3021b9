/*
 * Holds the state behind an interactive ring item: colour sets and flags for its looks, its
 * collapsed geometry, its popups, and the state machine with its timers and animations. The base
 * item's code reaches the overrides for text, clipping, expansion and outer radius through virtual
 * calls. Target and Current values stay in the base part; the min values here describe the
 * collapsed end of the same quantities.
 */
#pragma once

#include "kvl_ui_toolkit_export.h"

#include <ui_toolkit/ringmenu/RingMenuItem.h>
#include <ui_toolkit/ringmenu/RingMenuItemBasePrivate.h>

#include <QEasingCurve>
#include <QList>
#include <QPointer>
#include <QSharedPointer>

class QAbstractAnimation;
class QPropertyAnimation;
class QState;
class QStateMachine;
class QTimer;

namespace Kvl::UiToolkit {

class KVL_UI_TOOLKIT_EXPORT RingMenuItemPrivate : public RingMenuItemBasePrivate {
public:
    RingMenuItemPrivate();
    ~RingMenuItemPrivate() override;

    bool IsExpanded() const override;
    void PaintText(QPainter* painter) override;
    void UpdateClipPath(QSize size) override;
    double EffectiveOuterRadiusRatio(double ratio) const override;
    virtual bool IsCollapsed() const;

    bool IsActive(const QState* state) const;
    bool AnyAnimationRunning() const;
    // The cast is unchecked, so this private part may only be attached to a RingMenuItem.
    RingMenuItem* Item() const { return static_cast<RingMenuItem*>(q); }

    RingMenuItemColors highlightColors;
    RingMenuItemColors pressedColors;
    RingMenuItemColors checkedColors;
    RingMenuItemColors disabledColors;
    RingMenuItemColors fadedColors;
    RingMenuItemColors minColors;
    bool pressed = false;
    bool faded = false;
    bool disabled = false;
    bool highlighted = false;
    bool hidden = false;
    QSharedPointer<RingMenuItem::IRingMenuItemCallbackHandler> showMeCallback;
    // Unlike showMeCallback, the two hover handlers are raw pointers, which do not keep their
    // handlers alive.
    RingMenuItem::IRingMenuItemCallbackHandler* hoverOnCallback = nullptr;
    RingMenuItem::IRingMenuItemCallbackHandler* hoverOffCallback = nullptr;
    bool highlightMark = false;
    bool invertImageColorWhenHighlighted = true;
    bool isDummy = false;
    bool isSubMenuItem = false;
    // The collapsed counterparts of the base's target values, for example a size ratio of 0.2
    // against 0.9.
    double minCenterOffsetGap = 1.0;
    double minInterLevelGap = 1.0;
    double minSizeRatio = 0.2;
    double minAngle = 0.0;
    double minSpanAngle = 0.0;
    double minInnerRadiusRatio = 0.5;
    double minOuterRadiusRatio = 1.0;
    int sizeAnimationDuration = 200;
    // The two curves mirror each other in time: half-way through, OutSine has covered about 71% of
    // the way and InSine about 29%, so a collapse looks like an expansion played backwards.
    QEasingCurve sizeMinToMaxCurve{QEasingCurve::OutSine};
    QEasingCurve sizeMaxToMinCurve{QEasingCurve::InSine};
    int statusAnimationDuration = 150;
    bool hovered = false;
    // The machine and its states start out null and must not be dereferenced before they have been
    // created.
    QStateMachine* machine = nullptr;
    QTimer* statusRepaintTimer = nullptr;
    int statusRepaintElapsed = 0;
    QState* minState = nullptr;
    QState* maxState = nullptr;
    QState* animatingMaxState = nullptr;
    QState* normalState = nullptr;
    QState* animatingNormalState = nullptr;
    QState* checkedState = nullptr;
    QState* disabledState = nullptr;
    QState* animatingDisabledState = nullptr;
    QState* fadedState = nullptr;
    QState* animatingFadedState = nullptr;
    QState* highlightedState = nullptr;
    QState* pressedState = nullptr;
    // The list holds plain pointers, so an animation has to leave it before it is deleted.
    QList<QAbstractAnimation*> registeredAnimations;
    QTimer* animStopRefreshTimer = nullptr;
    int animStopRefreshInterval = 200;
    bool moveCursorOnRefresh = false;
    // A machine runs from the next turn of the event loop on; a size change
    // asked for before then is kept and made once it runs.
    enum class EPendingSize { eNone, eExpand, eCollapse };
    // There is room for one request only, so a later one replaces an earlier one.
    EPendingSize pendingSize = EPendingSize::eNone;
    double clipStartAngle = 0.0;
    // A full turn, so by default the clip angles cut nothing off.
    double clipSpanAngle = 360.0;
    QPropertyAnimation* showHideAnimation = nullptr;
    // Becomes null by itself when the widget is destroyed elsewhere, so test it before use.
    QPointer<QWidget> popup;
    // Guarded: the tooltip popup's stack may re-parent it and take it down first.
    QPointer<QWidget> tooltip;
    QPointer<QWidget> subControl;
    bool subMenuItemShown = false;
    bool showPopup = true;
    bool allowCustomTooltipEvent = false;
    UiBase::EArrowPosition preferredPopupArrowPosition = UiBase::EArrowPosition_None;
    UiBase::EArrowPosition preferredTooltipArrowPosition = UiBase::EArrowPosition_None;
    QPoint tooltipOffset;
    UiBase::EArrowPosition subControlRefPoint = UiBase::EArrowPosition_Above;
    QPoint subControlOffset;
};

} // namespace Kvl::UiToolkit
