/*
 * Drives one ring segment through a Qt state machine: collapsed, growing and expanded, with the
 * statuses (normal, checked, disabled, faded, highlighted, pressed) nested in the expanded state.
 * Methods and pointer handlers change state by emitting the item's own signals, which the
 * machine's transitions listen to; a signal with no transition from the current state has no
 * effect. Entering a state writes the Current... properties, directly or through an animation. The
 * action stays the source of truth for the check mark, and OnUpdateNormalState realigns the
 * machine with it. Set sizes, angles, colours and the sub-menu flag before InitStatusStateMachine,
 * which copies them into states and animations.
 */
#include "RingMenuItem.h"

#include "RingMenuItemPrivate.h"

#include <Ostrel/Veridane/Common/Math.h>
#include <common_res/Styles.h>
#include <ui_base/command/CommandBase.h>
#include <ui_toolkit/edit/NamedState.h>
#include <ui_toolkit/meshview/MeshViewController.h>

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRadioButton>
#include <QSignalTransition>
#include <QStateMachine>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace Kvl::UiToolkit {

namespace {

namespace VMath = Ostrel::Veridane::Common::Math;

// Tick of the repaint timer that runs alongside fading and unfading.
constexpr int kStatusRepaintIntervalMs = 30;
// CreateTooltipControl gives the label this object name and UpdateTooltipControl finds it again by
// it, so both must use the constant.
constexpr char kTooltipLabelName[] = "tooltip label";

QColor WithAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace

// These names are looked up at run time as well: AddTransitionAnimation finds a transition by its
// object name, and NamedGroup finds a size animation the same way. The prefix ends in a space
// because it is put directly before a state name, giving "Animating Max State".
const char* const RingMenuItem::MIN_STATE_OBJECT_NAME = "Min State";
const char* const RingMenuItem::MAX_STATE_OBJECT_NAME = "Max State";
const char* const RingMenuItem::NORMAL_STATE_OBJECT_NAME = "Normal State";
const char* const RingMenuItem::CHECKED_STATE_OBJECT_NAME = "Checked State";
const char* const RingMenuItem::DISABLED_STATE_OBJECT_NAME = "Disabled State";
const char* const RingMenuItem::FADED_STATE_OBJECT_NAME = "Faded State";
const char* const RingMenuItem::HIGHLIGHTED_STATE_OBJECT_NAME = "Highlighted State";
const char* const RingMenuItem::PRESSED_STATE_OBJECT_NAME = "Pressed State";
const char* const RingMenuItem::ANIM_STATE_OBJECT_NAME_PREFIX = "Animating ";
const char* const RingMenuItem::MIN_STATE_TRANSITION_OBJECT_NAME = "Min State Transition";
const char* const RingMenuItem::MAX_STATE_TRANSITION_OBJECT_NAME = "Max State Transition";
const char* const RingMenuItem::MIN_TO_MAX_ANIMATION_OBJECT_NAME = "Min-Max Animation";
const char* const RingMenuItem::MAX_TO_MIN_ANIMATION_OBJECT_NAME = "Max-Min Animation";

// ---------------------------------------------------------------------------
// RingMenuItemPrivate

RingMenuItemPrivate::RingMenuItemPrivate()
{
    // The sets below are derived from the normal colours as they are now. Changing the normal set
    // later leaves them as they are.
    const RingMenuItemColors normal = colors;
    highlightColors =
        RingMenuItemColors(QColor(149, 196, 228), QColor(255, 255, 255), QColor(95, 152, 239), normal.ShadowColor());
    pressedColors =
        RingMenuItemColors(QColor(37, 116, 186), normal.TextColor(), normal.BorderColor(), normal.ShadowColor());
    checkedColors =
        RingMenuItemColors(QColor(0, 113, 188), QColor(0, 0, 0), QColor(95, 152, 239), normal.ShadowColor());
    disabledColors =
        RingMenuItemColors(QColor(210, 210, 210), QColor(10, 10, 10), QColor(192, 192, 192), normal.ShadowColor());
    // Same hues as the normal set but with full alpha, so fading shows as a change of opacity
    // where the normal colours are translucent.
    fadedColors = RingMenuItemColors(WithAlpha(normal.BackColor(), 255), WithAlpha(normal.TextColor(), 255),
                                     WithAlpha(normal.BorderColor(), 255), WithAlpha(normal.ShadowColor(), 255));
    minColors = RingMenuItemColors(normal.BackColor(), normal.TextColor(), QColor(192, 192, 192), normal.ShadowColor());
}

// Transitions do not own their animations, so the registered list is what deletes them. Deleting a
// group also deletes the property animations in it.
RingMenuItemPrivate::~RingMenuItemPrivate()
{
    qDeleteAll(registeredAnimations);
    registeredAnimations.clear();
}

// The configuration holds the active states together with their ancestors, so asking for a parent
// state also answers true while one of its children is active. A null state, such as the min state
// of a sub-menu item, is never active. The cast is needed because the set stores non-const
// pointers.
bool RingMenuItemPrivate::IsActive(const QState* state) const
{
    return machine && state && machine->configuration().contains(const_cast<QState*>(state));
}

// Looks at registered animations only; one that was not passed to RegisterAnimation does not count
// as running.
bool RingMenuItemPrivate::AnyAnimationRunning() const
{
    for (const QAbstractAnimation* animation : registeredAnimations) {
        if (animation->state() == QAbstractAnimation::Running)
            return true;
    }
    return false;
}

// True in each status below the max state, including the animated changes between statuses, but
// false while the item is still growing, because that is a separate top-level state.
bool RingMenuItemPrivate::IsExpanded() const
{
    return IsActive(maxState);
}

// The machine enters the min state at the start of the shrinking animation, not at its end, so the
// state alone would report an item as collapsed while it is still shrinking.
bool RingMenuItemPrivate::IsCollapsed() const
{
    return IsActive(minState) && !AnyAnimationRunning();
}

// No text while the item grows, shrinks or is collapsed; it would not fit the changing segment.
void RingMenuItemPrivate::PaintText(QPainter* painter)
{
    if (IsExpanded())
        RingMenuItemBasePrivate::PaintText(painter);
}

// Builds a pie slice from the centre of the rectangle, in degrees counter-clockwise from 3
// o'clock, and decides whether painting has to apply it.
void RingMenuItemPrivate::UpdateClipPath(QSize size)
{
    const QRect rect(geomOffset, size);
    // Integer arithmetic: QRect::right() is left + width - 1, so a 200 pixel wide rectangle at 0
    // gives (0 + 199) / 2 = 99, a whole pixel.
    const QPointF centre((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    clipRectPath = QPainterPath();
    clipRectPath.moveTo(centre);
    clipRectPath.arcTo(QRectF(rect), clipStartAngle, clipSpanAngle);
    clipRectPath.closeSubpath();
    // A full ellipse holding the outer circle clips nothing away.
    const QPointF apart = outerCircleRect.center() - centre;
    // The farthest point of the outer circle as seen from the clip centre. In a 200 x 200
    // rectangle the limit is 100: a circle 150 wide on the centre reaches 75 and needs no clip,
    // but moved 30 pixels away it reaches 105 and does. A span below 360 degrees needs the clip in
    // either case.
    const double reach = std::hypot(apart.x(), apart.y()) + outerCircleRect.width() / 2.0;
    clipNeeded = std::abs(clipSpanAngle) < 360.0 || reach > std::min(rect.width(), rect.height()) / 2.0;
}

// The size ratio is compared as well as the state because SetParamsOnSize(true) can set the
// collapsed size before the machine has entered its min state.
double RingMenuItemPrivate::EffectiveOuterRadiusRatio(double ratio) const
{
    // A collapsed item is laid out with its own outer radius ratio.
    if (IsActive(minState) || VMath::equals(currentSizeRatio, minSizeRatio))
        return ratio;
    return RingMenuItemBasePrivate::EffectiveOuterRadiusRatio(ratio);
}

// ---------------------------------------------------------------------------
// RingMenuItem: construction

RingMenuItem::RingMenuItem(QAction* action, UiBase::BaseViewController* controller, QWidget* parent)
    : RingMenuItem(*new RingMenuItemPrivate, action, controller, parent)
{}

// For subclasses that extend the private part. It has to be a RingMenuItemPrivate, since d_func()
// casts to that type without a check.
RingMenuItem::RingMenuItem(RingMenuItemPrivate& d, QAction* action, UiBase::BaseViewController* controller,
                           QWidget* parent)
    : RingMenuItemBase(d, action, controller, parent)
{
    Initialize();
}

RingMenuItem::~RingMenuItem()
{
    RingMenuItemPrivate* d = d_func();
    // The machine goes first: its transitions refer to the animations the
    // private part owns and deletes.
    delete d->machine;
    d->machine = nullptr;
    // The item owns its tooltip, see SetTooltip. Deleting null does nothing, so an item without
    // one needs no test.
    delete d->tooltip.data();
}

RingMenuItemPrivate* RingMenuItem::d_func()
{
    return static_cast<RingMenuItemPrivate*>(RingMenuItemBase::d_func());
}

const RingMenuItemPrivate* RingMenuItem::d_func() const
{
    return static_cast<const RingMenuItemPrivate*>(RingMenuItemBase::d_func());
}

// Sets up timers and the link to the action; the state machine comes later, in
// InitStatusStateMachine, when the layout values are known.
void RingMenuItem::Initialize()
{
    RingMenuItemPrivate* d = d_func();
    d->statusRepaintTimer = new QTimer(this);
    d->statusRepaintTimer->setInterval(kStatusRepaintIntervalMs);
    connect(d->statusRepaintTimer, &QTimer::timeout, this, &RingMenuItem::TimerToUpdateTimeOut);
    d->animStopRefreshTimer = new QTimer(this);
    d->animStopRefreshTimer->setInterval(d->animStopRefreshInterval);
    connect(d->animStopRefreshTimer, &QTimer::timeout, this, &RingMenuItem::OnAnimStopRefreshTimerTimeOut);
    if (QAction* action = GetAction()) {
        // Connected before the forwarding lambda, and Qt calls slots in connection order, so the
        // item has already taken over the new check state when listeners of Triggered run.
        connect(action, &QAction::triggered, this, &RingMenuItem::OnUpdateNormalState);
        connect(action, &QAction::triggered, this, [this](bool checked) { emit Triggered(checked); });
        // Covers setChecked() on the action from elsewhere, which emits toggled but not triggered.
        connect(action, &QAction::toggled, this, &RingMenuItem::OnUpdateNormalState);
    }
}

// Makes an action and an item for it, both children of parent. The member is a slot string as
// produced by SLOT() and is looked up on parent, so it is ignored when parent is null.
RingMenuItem* RingMenuItem::CreateRingMenuItem(UiBase::BaseViewController* controller, QString text, QWidget* parent,
                                               const char* member, bool checkable, bool enabled, QKeySequence shortcut,
                                               QString statusTip)
{
    auto* action = new QAction(text, parent);
    action->setCheckable(checkable);
    action->setEnabled(enabled);
    action->setShortcut(shortcut);
    action->setStatusTip(statusTip);
    auto* item = new RingMenuItem(action, controller, parent);
    if (member && parent)
        connect(item, SIGNAL(Triggered()), parent, member);
    return item;
}

// ---------------------------------------------------------------------------
// State machine

namespace {

// assignProperty stores the values of this moment. A later change of, say, startAngle does not
// reach the state; ResetStateValue replaces the stored value.
void AssignGeometry(QState* state, RingMenuItemPrivate* d, bool min)
{
    RingMenuItem* q = d->Item();
    state->assignProperty(q, "CurrentInterLevelGap", min ? d->minInterLevelGap : d->interLevelGap);
    state->assignProperty(q, "CurrentAngle", min ? d->minAngle : d->startAngle);
    state->assignProperty(q, "CurrentSpanAngle", min ? d->minSpanAngle : d->spanAngle);
    state->assignProperty(q, "CurrentSizeRatio", min ? d->minSizeRatio : d->sizeRatio);
    state->assignProperty(q, "CurrentInnerRadiusRatio", min ? d->minInnerRadiusRatio : d->innerRadiusRatio);
    state->assignProperty(q, "CurrentOuterRadiusRatio", min ? d->minOuterRadiusRatio : d->outerRadiusRatio);
    state->assignProperty(q, "CurrentCenterOffsetGap", min ? d->minCenterOffsetGap : d->centerOffsetGap);
}

// An item that shows an image in place of text changes the image's opacity, 0 when collapsed and 1
// otherwise, instead of the text colour.
void AssignColors(QState* state, RingMenuItemPrivate* d, const RingMenuItemColors& set, bool min)
{
    RingMenuItem* q = d->Item();
    state->assignProperty(q, "CurrentBackColor", set.BackColor());
    state->assignProperty(q, "CurrentBorderColor", set.BorderColor());
    if (d->useImageAsText)
        state->assignProperty(q, "ImageOpacity", min ? 0.0 : 1.0);
    else
        state->assignProperty(q, "CurrentTextColor", set.TextColor());
    state->assignProperty(q, "CurrentShadowColor", set.ShadowColor());
}

// Full geometry goes into the status states too, so that changing status leaves an expanded item
// at its expanded size.
QState* MakeState(const QString& name, QState* parent, RingMenuItemPrivate* d, const RingMenuItemColors& set, bool min)
{
    auto* state = new NamedState(name, parent);
    state->setObjectName(name);
    AssignGeometry(state, d, min);
    AssignColors(state, d, set, min);
    return state;
}

// An invalid end value leaves the end open: when a transition runs the animation, the state
// machine fills in what the target state assigns to that property. The start is left open too, so
// the animation begins at the property's current value, which lets it take over from an
// interrupted one.
QPropertyAnimation* Animate(RingMenuItem* q, const char* property, const QVariant& end, const QEasingCurve& curve,
                            int duration)
{
    auto* animation = new QPropertyAnimation(q, property);
    if (end.isValid())
        animation->setEndValue(end);
    animation->setEasingCurve(curve);
    animation->setDuration(duration);
    return animation;
}

} // namespace

// Builds states, animations and transitions once; further calls return at once, so the values in
// use are those of the first call.
void RingMenuItem::InitStatusStateMachine(bool startCollapsed)
{
    RingMenuItemPrivate* d = d_func();
    if (d->machine)
        return;
    d->machine = new QStateMachine(this);
    const QString anim = QString::fromLatin1(ANIM_STATE_OBJECT_NAME_PREFIX);
    // A sub-menu item has no collapsed form. Its min state stays null and the Expand and Collapse
    // transitions are not made, so it ignores both signals.
    if (!d->isSubMenuItem)
        d->minState = MakeState(MIN_STATE_OBJECT_NAME, d->machine, d, d->minColors, true);
    d->maxState = MakeState(MAX_STATE_OBJECT_NAME, d->machine, d, d->colors, false);
    // The "Animating" states are what is active while an animation runs. When it ends Qt emits
    // propertiesAssigned, and a transition on that signal moves on to the resting state.
    d->animatingMaxState = MakeState(anim + MAX_STATE_OBJECT_NAME, d->machine, d, d->colors, false);
    // Statuses are children of the max state, so its one Collapse transition works from whichever
    // status is active.
    d->normalState = MakeState(NORMAL_STATE_OBJECT_NAME, d->maxState, d, d->colors, false);
    d->animatingNormalState = MakeState(anim + NORMAL_STATE_OBJECT_NAME, d->maxState, d, d->colors, false);
    d->checkedState = MakeState(CHECKED_STATE_OBJECT_NAME, d->maxState, d, d->checkedColors, false);
    d->disabledState = MakeState(DISABLED_STATE_OBJECT_NAME, d->maxState, d, d->disabledColors, false);
    d->animatingDisabledState = MakeState(anim + DISABLED_STATE_OBJECT_NAME, d->maxState, d, d->disabledColors, false);
    d->fadedState = MakeState(FADED_STATE_OBJECT_NAME, d->maxState, d, d->fadedColors, false);
    d->animatingFadedState = MakeState(anim + FADED_STATE_OBJECT_NAME, d->maxState, d, d->fadedColors, false);
    d->highlightedState = MakeState(HIGHLIGHTED_STATE_OBJECT_NAME, d->maxState, d, d->highlightColors, false);
    d->pressedState = MakeState(PRESSED_STATE_OBJECT_NAME, d->maxState, d, d->pressedColors, false);

    // Coming to rest in normal re-reads the action: a checked item that was sent through normal is
    // moved on to the checked state.
    connect(d->normalState, &QState::propertiesAssigned, this, &RingMenuItem::OnUpdateNormalState);
    d->maxState->setInitialState(d->normalState);

    const bool imageText = d->useImageAsText;
    // Animates colours only. Shadow colour has no animation and is set by the target state on
    // entry. The group has no parent, so registering it is what gets it deleted.
    auto statusGroup = [this, d, imageText](const RingMenuItemColors& set) {
        auto* group = new QParallelAnimationGroup;
        const QEasingCurve linear(QEasingCurve::Linear);
        group->addAnimation(Animate(this, "CurrentBackColor", set.BackColor(), linear, d->statusAnimationDuration));
        group->addAnimation(Animate(this, "CurrentBorderColor", set.BorderColor(), linear, d->statusAnimationDuration));
        if (!imageText)
            group->addAnimation(Animate(this, "CurrentTextColor", set.TextColor(), linear, d->statusAnimationDuration));
        RegisterAnimation(group);
        return group;
    };

    // Size animations name the fields' current values as end points. CurrentCenterOffsetGap is not
    // among them, so it jumps to its new value when the target state is entered.
    if (!d->isSubMenuItem) {
        auto* minToMax = new QParallelAnimationGroup;
        minToMax->setObjectName(MIN_TO_MAX_ANIMATION_OBJECT_NAME);
        const QEasingCurve grow = d->sizeMinToMaxCurve;
        const int size = d->sizeAnimationDuration;
        minToMax->addAnimation(Animate(this, "CurrentAngle", d->startAngle, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentSpanAngle", d->spanAngle, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentSizeRatio", d->sizeRatio, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentInnerRadiusRatio", d->innerRadiusRatio, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentOuterRadiusRatio", d->outerRadiusRatio, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentInterLevelGap", d->interLevelGap, grow, size));
        minToMax->addAnimation(Animate(this, "CurrentBackColor", d->colors.BackColor(), grow, size));
        minToMax->addAnimation(Animate(this, "CurrentBorderColor", d->colors.BorderColor(), grow, size));
        if (imageText)
            minToMax->addAnimation(Animate(this, "ImageOpacity", QVariant(), QEasingCurve::InExpo, size));
        else
            minToMax->addAnimation(
                Animate(this, "CurrentTextColor", d->colors.TextColor(), QEasingCurve::InExpo, size));
        // Qt emits finished when an animation reaches its end, not when it is stopped halfway, so
        // a growth that is turned around does not report FullyExpanded.
        connect(minToMax, &QAbstractAnimation::finished, this, &RingMenuItem::MinToMaxAnimationFinished);
        RegisterAnimation(minToMax);

        auto* maxToMin = new QParallelAnimationGroup;
        maxToMin->setObjectName(MAX_TO_MIN_ANIMATION_OBJECT_NAME);
        const QEasingCurve shrink = d->sizeMaxToMinCurve;
        maxToMin->addAnimation(Animate(this, "CurrentAngle", d->minAngle, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentSpanAngle", d->minSpanAngle, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentSizeRatio", d->minSizeRatio, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentInnerRadiusRatio", d->minInnerRadiusRatio, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentOuterRadiusRatio", d->minOuterRadiusRatio, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentInterLevelGap", d->minInterLevelGap, shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentBorderColor", d->minColors.BorderColor(), shrink, size));
        maxToMin->addAnimation(Animate(this, "CurrentBackColor", d->minColors.BackColor(), QEasingCurve::InExpo, size));
        if (imageText)
            maxToMin->addAnimation(Animate(this, "ImageOpacity", QVariant(), QEasingCurve::OutExpo, size));
        else
            maxToMin->addAnimation(
                Animate(this, "CurrentTextColor", d->minColors.TextColor(), QEasingCurve::OutExpo, size));
        connect(maxToMin, &QAbstractAnimation::finished, this, &RingMenuItem::MaxToMinAnimationFinished);
        RegisterAnimation(maxToMin);

        // Expand leaves the min state, which is already active while the item shrinks, so an item
        // can also be turned around halfway through a collapse.
        QSignalTransition* expand = d->minState->addTransition(this, &RingMenuItem::Expand, d->animatingMaxState);
        expand->setObjectName(MIN_STATE_TRANSITION_OBJECT_NAME);
        expand->addAnimation(minToMax);
        d->animatingMaxState->addTransition(d->animatingMaxState, &QState::propertiesAssigned, d->maxState);
        QSignalTransition* collapse = d->maxState->addTransition(this, &RingMenuItem::Collapse, d->minState);
        collapse->setObjectName(MAX_STATE_TRANSITION_OBJECT_NAME);
        collapse->addAnimation(maxToMin);
        // A collapse asked for while the item is still growing turns it
        // around, so the item ends collapsed as last asked.
        d->animatingMaxState->addTransition(this, &RingMenuItem::Collapse, d->minState)->addAnimation(maxToMin);
    }

    // Enabling and unfading end in the same colours but need separate groups, because only the end
    // of unfading may clear the faded flag.
    QAnimationGroup* disable = statusGroup(d->disabledColors);
    QAnimationGroup* enable = statusGroup(d->colors);
    QAnimationGroup* fade = statusGroup(d->fadedColors);
    QAnimationGroup* unfade = statusGroup(d->colors);
    connect(unfade, &QAbstractAnimation::finished, this, &RingMenuItem::OnUnfadeAnimationFinished);

    // Transitions from rest. The checked state answers only Uncheck and Normal here, so a checked
    // item is not highlighted, pressed or faded. Disable and Fade start from normal or from the
    // way back to it, so a caller in another status must send Normal first, as SetEnabled does.
    d->normalState->addTransition(this, &RingMenuItem::Check, d->checkedState);
    d->checkedState->addTransition(this, &RingMenuItem::Uncheck, d->normalState);
    d->checkedState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->normalState->addTransition(this, &RingMenuItem::Disable, d->animatingDisabledState)->addAnimation(disable);
    d->animatingDisabledState->addTransition(d->animatingDisabledState, &QState::propertiesAssigned, d->disabledState);
    d->disabledState->addTransition(this, &RingMenuItem::Enable, d->animatingNormalState)->addAnimation(enable);
    d->animatingNormalState->addTransition(d->animatingNormalState, &QState::propertiesAssigned, d->normalState);
    d->disabledState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->normalState->addTransition(this, &RingMenuItem::Fade, d->animatingFadedState)->addAnimation(fade);
    d->animatingFadedState->addTransition(d->animatingFadedState, &QState::propertiesAssigned, d->fadedState);
    d->fadedState->addTransition(this, &RingMenuItem::Unfade, d->animatingNormalState)->addAnimation(unfade);
    d->fadedState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->normalState->addTransition(this, &RingMenuItem::Highlight, d->highlightedState);
    d->highlightedState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->normalState->addTransition(this, &RingMenuItem::Press, d->pressedState);
    d->pressedState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->highlightedState->addTransition(this, &RingMenuItem::Press, d->pressedState);
    d->highlightedState->addTransition(this, &RingMenuItem::Check, d->checkedState);
    d->fadedState->addTransition(this, &RingMenuItem::Highlight, d->highlightedState);
    d->pressedState->addTransition(this, &RingMenuItem::Check, d->checkedState);

    // Requests that arrive while a status animation runs redirect it, so the
    // item never rests in a state other than the one last asked for.
    d->animatingFadedState->addTransition(this, &RingMenuItem::Unfade, d->animatingNormalState)->addAnimation(unfade);
    d->animatingFadedState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->animatingFadedState->addTransition(this, &RingMenuItem::Highlight, d->highlightedState);
    d->animatingDisabledState->addTransition(this, &RingMenuItem::Enable, d->animatingNormalState)
        ->addAnimation(enable);
    d->animatingDisabledState->addTransition(this, &RingMenuItem::Normal, d->normalState);
    d->animatingNormalState->addTransition(this, &RingMenuItem::Disable, d->animatingDisabledState)
        ->addAnimation(disable);
    d->animatingNormalState->addTransition(this, &RingMenuItem::Fade, d->animatingFadedState)->addAnimation(fade);
    d->animatingNormalState->addTransition(this, &RingMenuItem::Check, d->checkedState);
    d->animatingNormalState->addTransition(this, &RingMenuItem::Highlight, d->highlightedState);
    d->animatingNormalState->addTransition(this, &RingMenuItem::Press, d->pressedState);

    // start() takes effect in the event loop, so an Expand or Collapse emitted before that finds
    // no active transition. The last such request was kept in pendingSize and is sent again here;
    // it is cleared first so that it runs once.
    connect(d->machine, &QStateMachine::started, this, [this] {
        RingMenuItemPrivate* p = d_func();
        const auto pending = p->pendingSize;
        p->pendingSize = RingMenuItemPrivate::EPendingSize::eNone;
        if (pending == RingMenuItemPrivate::EPendingSize::eExpand)
            emit Expand();
        else if (pending == RingMenuItemPrivate::EPendingSize::eCollapse)
            emit Collapse();
    });
    const bool collapsed = !d->isSubMenuItem && startCollapsed;
    d->machine->setInitialState(collapsed ? d->minState : d->maxState);
    // Gives the item valid geometry and colours at once, as the machine assigns them only after it
    // has started.
    SetParamsOnSize(collapsed);
    // A dummy's machine stays stopped, so no state is active and the item draws no text and
    // refuses hover and clicks. SetIsDummy(false) starts it later.
    if (!d->isDummy)
        d->machine->start();
}

QState* RingMenuItem::MaxState() const
{
    return d_func()->maxState;
}
QStateMachine* RingMenuItem::StatusStateMachine() const
{
    return d_func()->machine;
}

// Jumps to the collapsed or expanded values without animation. It writes the fields directly, so
// the caller has to recalculate the geometry and repaint where that matters.
void RingMenuItem::SetParamsOnSize(bool min)
{
    RingMenuItemPrivate* d = d_func();
    if (d->useImageAsText)
        d->displayImage = d->loadedImage.get();
    const bool widgetEnabled = isEnabled();
    // This asks QWidget::isEnabled(), which is separate from the item's own disabled flag. A
    // disabled widget takes the disabled colours in either size, and the set chosen below then
    // supplies none.
    if (!widgetEnabled) {
        d->currentBackColor = d->disabledColors.BackColor();
        d->currentBorderColor = d->disabledColors.BorderColor();
        if (!d->useImageAsText)
            d->currentTextColor = d->disabledColors.TextColor();
    }
    const RingMenuItemColors& set = min ? d->minColors : d->colors;
    d->currentSizeRatio = min ? d->minSizeRatio : d->sizeRatio;
    d->currentAngle = min ? d->minAngle : d->startAngle;
    d->currentSpanAngle = min ? d->minSpanAngle : d->spanAngle;
    d->currentInnerRadiusRatio = min ? d->minInnerRadiusRatio : d->innerRadiusRatio;
    d->currentOuterRadiusRatio = min ? d->minOuterRadiusRatio : d->outerRadiusRatio;
    d->currentCenterOffsetGap = min ? d->minCenterOffsetGap : d->centerOffsetGap;
    d->currentInterLevelGap = min ? d->minInterLevelGap : d->interLevelGap;
    if (widgetEnabled) {
        d->currentBackColor = set.BackColor();
        d->currentBorderColor = set.BorderColor();
        if (!d->useImageAsText)
            d->currentTextColor = set.TextColor();
    }
}

// Puts the exact end values in place, whatever the animation's last step left, and recomputes the
// geometry from them. FullyExpanded goes out before the check and enabled state is re-applied.
void RingMenuItem::MinToMaxAnimationFinished()
{
    SetParamsOnSize(false);
    d_func()->CalculateGeometry(d_func()->virtualBounds);
    update();
    d_func()->faded = false;
    emit FullyExpanded();
    OnUpdateNormalState();
}

// The collapsed counterpart; no status is re-applied, as statuses exist only inside the max state.
void RingMenuItem::MaxToMinAnimationFinished()
{
    SetParamsOnSize(true);
    d_func()->CalculateGeometry(d_func()->virtualBounds);
    update();
    emit FullyCollapsed();
}

// Sends the enabled state first and the check state after it, because SetEnabled may pass through
// normal, from where Check can then lead to the checked state.
void RingMenuItem::OnUpdateNormalState()
{
    SetEnabled(!d_func()->disabled);
    if (Checked())
        emit Check();
    else
        emit Uncheck();
    update();
}

void RingMenuItem::TimerToUpdateTimeOut()
{
    RingMenuItemPrivate* d = d_func();
    update();
    d->statusRepaintElapsed += d->statusRepaintTimer->interval();
    // Strictly greater, so a repaint also happens after the animation's end. With a duration of
    // 100 the counter goes 30, 60, 90, 120 and the timer stops on the fourth tick.
    if (d->statusRepaintElapsed > d->statusAnimationDuration) {
        d->statusRepaintElapsed = 0;
        d->statusRepaintTimer->stop();
    }
}

// The flag is cleared before the refresh because Entered does not highlight a faded item; an item
// already under the cursor can now light up without a mouse move.
void RingMenuItem::OnUnfadeAnimationFinished()
{
    d_func()->faded = false;
    OnAnimStopRefreshTimerTimeOut();
}

// Reached at the natural end of AngleAnimation; a run that is stopped by a new one does not
// report.
void RingMenuItem::OnShowHideAnimationFinished()
{
    OnUpdateNormalState();
    emit ShowHideAnimationFinished();
    update();
}

namespace {

// Keeps the latest request while the machine has been built but is not yet running: an expand
// followed by a collapse leaves just the collapse. Without a machine nothing is kept.
void RememberUntilRunning(RingMenuItemPrivate* d, RingMenuItemPrivate::EPendingSize size)
{
    if (d->machine && !d->machine->isRunning())
        d->pendingSize = size;
}

} // namespace

void RingMenuItem::OnExpand()
{
    RememberUntilRunning(d_func(), RingMenuItemPrivate::EPendingSize::eExpand);
    emit Expand();
}

void RingMenuItem::OnCollapse()
{
    // The request is stored before the signals go out, since a machine that is not running does
    // not hear them.
    RememberUntilRunning(d_func(), RingMenuItemPrivate::EPendingSize::eCollapse);
    // Entered returns early for an item that is not expanded and would leave the flag set, so it
    // is cleared here.
    d_func()->hovered = false;
    if (!d_func()->isSubMenuItem)
        emit Normal();
    emit Collapse();
}

// ---------------------------------------------------------------------------
// State operations

bool RingMenuItem::Enabled() const
{
    return !d_func()->disabled;
}

// Changes the item's own flag and status, not QWidget::setEnabled. Many handlers also test
// isEnabled(), which is the widget's flag.
void RingMenuItem::SetEnabled(bool enabled)
{
    d_func()->disabled = !enabled;
    if (enabled) {
        // A checked item goes to normal without the colour animation; the end of that step calls
        // OnUpdateNormalState, which sends Check again.
        if (Checked())
            emit Normal();
        else
            emit Enable();
    } else {
        // The machine accepts Disable only from normal or while returning to it, so a highlighted,
        // pressed or checked item has to be brought to normal first.
        emit Normal();
        emit Disable();
    }
    update();
}

// Reads the action, not the state machine, so the answer changes when the action does and may for
// a moment differ from what is drawn. Without a checkable action it is false.
bool RingMenuItem::Checked() const
{
    const QAction* action = Action();
    return action && action->isCheckable() && action->isChecked();
}

// Changes the look only and leaves the action's flag alone; the next OnUpdateNormalState goes by
// the action again.
void RingMenuItem::SetChecked(bool checked)
{
    if (checked)
        emit Check();
    else
        emit Uncheck();
    update();
}

// True for an action in an exclusive group, where a click may check an item but not uncheck it.
bool RingMenuItem::IsRadioCheck() const
{
    const QAction* action = Action();
    return action && action->actionGroup() && action->actionGroup()->isExclusive();
}

void RingMenuItem::CheckMe()
{
    if (Action() && Action()->isCheckable()) {
        emit Check();
        update();
    }
}

void RingMenuItem::UncheckMe()
{
    if (Action() && Action()->isCheckable()) {
        emit Uncheck();
        update();
    }
}

// The flag is set at once, so highlighting and pressing stop even before the fade has run. The
// counter restarts at 0 to give a repeated call a full run of repaints.
void RingMenuItem::FadeMe()
{
    RingMenuItemPrivate* d = d_func();
    emit Fade();
    d->faded = true;
    d->statusRepaintElapsed = 0;
    d->statusRepaintTimer->start();
}

// Leaves the faded flag set until the animation has ended, see OnUnfadeAnimationFinished.
void RingMenuItem::UnfadeMe()
{
    RingMenuItemPrivate* d = d_func();
    emit Unfade();
    d->statusRepaintElapsed = 0;
    d->statusRepaintTimer->start();
}

void RingMenuItem::ExpandMe()
{
    RememberUntilRunning(d_func(), RingMenuItemPrivate::EPendingSize::eExpand);
    emit Expand();
}

// A checked item keeps its look and its values. Others also get the expanded geometry, so this is
// not for an item that should stay collapsed.
void RingMenuItem::NormalMe()
{
    if (Checked())
        return;
    qDebug() << Text() << "emit Normal() in NormalMe()";
    if (isEnabled())
        emit Normal();
    else
        emit Disable();
    SetParamsOnSize(false);
}

// Hiding is a flag of the item and not QWidget visibility. The notification is needed because the
// root is masked to the painted shape, which gains this segment.
void RingMenuItem::ShowMe()
{
    d_func()->hidden = false;
    OnUpdateNormalState();
    NotifyPaintedShapeChanged();
}

// Sets the size before the item reappears, so that it does not show first at its former size.
void RingMenuItem::ShowMe(bool collapsed)
{
    SetParamsOnSize(collapsed);
    d_func()->hidden = false;
    OnUpdateNormalState();
    NotifyPaintedShapeChanged();
}

// The widget remains visible to Qt, but PaintOn draws nothing, PaintedPath is empty and Entered
// refuses the pointer unless forced.
void RingMenuItem::HideMe()
{
    d_func()->hidden = true;
    update();
    NotifyPaintedShapeChanged();
}

bool RingMenuItem::Hidden() const
{
    return d_func()->hidden;
}
// Sets the flag and updates the mask, without the repaint or the status update that HideMe and
// ShowMe bring.
void RingMenuItem::SetHidden(bool hidden)
{
    d_func()->hidden = hidden;
    NotifyPaintedShapeChanged();
}
bool RingMenuItem::IsFaded() const
{
    return d_func()->faded;
}
bool RingMenuItem::IsPressed() const
{
    return d_func()->pressed;
}
bool RingMenuItem::IsHovered() const
{
    return d_func()->hovered;
}
bool RingMenuItem::IsHighlightedState() const
{
    return d_func()->IsActive(d_func()->highlightedState);
}
bool RingMenuItem::HighlightMark() const
{
    return d_func()->highlightMark;
}

// A separate mark, independent of the highlighted state that hovering leads to.
void RingMenuItem::SetHighlight(bool highlight)
{
    d_func()->highlightMark = highlight;
    update();
}

bool RingMenuItem::SubMenuItemShown() const
{
    return d_func()->subMenuItemShown;
}
void RingMenuItem::SetSubMenuItemShown(bool shown)
{
    d_func()->subMenuItemShown = shown;
}
bool RingMenuItem::IsDummy() const
{
    return d_func()->isDummy;
}

// Before InitStatusStateMachine only the flag is stored, and it is read there. Afterwards the
// machine is stopped or started; a restart begins at the initial state, not at the status held
// before.
void RingMenuItem::SetIsDummy(bool dummy)
{
    RingMenuItemPrivate* d = d_func();
    d->isDummy = dummy;
    if (!d->machine)
        return;
    if (dummy)
        d->machine->stop();
    else
        d->machine->start();
}

bool RingMenuItem::IsSubMenuItem() const
{
    return d_func()->isSubMenuItem;
}
// Has to be set before InitStatusStateMachine, which decides by it whether the collapsed state and
// its transitions are made.
void RingMenuItem::SetSubMenuItem(bool subMenuItem)
{
    d_func()->isSubMenuItem = subMenuItem;
}
bool RingMenuItem::IsExpanding() const
{
    return d_func()->IsActive(d_func()->animatingMaxState);
}
bool RingMenuItem::IsCollapsed() const
{
    return d_func()->IsCollapsed();
}
bool RingMenuItem::Animated() const
{
    return d_func()->AnyAnimationRunning();
}
bool RingMenuItem::InvertImageColorWhenHighlighted() const
{
    return d_func()->invertImageColorWhenHighlighted;
}
void RingMenuItem::SetInvertImageColorWhenHighlighted(bool invert)
{
    d_func()->invertImageColorWhenHighlighted = invert;
}

// Stores the angles; the path itself follows when UpdateClipPath next runs.
void RingMenuItem::SetClipPathAngles(double start, double span)
{
    d_func()->clipStartAngle = start;
    d_func()->clipSpanAngle = span;
}

double RingMenuItem::MinCenterOffsetGap() const
{
    return d_func()->minCenterOffsetGap;
}
// As with the other collapsed values below, the states keep the copy made when the machine was
// built. SetParamsOnSize, however, reads the field afresh.
void RingMenuItem::SetMinCenterOffsetGap(double gap)
{
    d_func()->minCenterOffsetGap = gap;
}
double RingMenuItem::MinInterLevelGap() const
{
    return d_func()->minInterLevelGap;
}
void RingMenuItem::SetMinInterLevelGap(double gap)
{
    d_func()->minInterLevelGap = gap;
}
double RingMenuItem::MinSizeRatio() const
{
    return d_func()->minSizeRatio;
}
void RingMenuItem::SetMinSizeRatio(double ratio)
{
    d_func()->minSizeRatio = ratio;
}
double RingMenuItem::MinAngle() const
{
    return d_func()->minAngle;
}
void RingMenuItem::SetMinAngle(double angle)
{
    d_func()->minAngle = angle;
}
double RingMenuItem::MinSpanAngle() const
{
    return d_func()->minSpanAngle;
}
void RingMenuItem::SetMinSpanAngle(double angle)
{
    d_func()->minSpanAngle = angle;
}
double RingMenuItem::MinInnerRadiusRatio() const
{
    return d_func()->minInnerRadiusRatio;
}
void RingMenuItem::SetMinInnerRadiusRatio(double ratio)
{
    d_func()->minInnerRadiusRatio = ratio;
}
double RingMenuItem::MinOuterRadiusRatio() const
{
    return d_func()->minOuterRadiusRatio;
}
void RingMenuItem::SetMinOuterRadiusRatio(double ratio)
{
    d_func()->minOuterRadiusRatio = ratio;
}
int RingMenuItem::SizeAnimationDuration() const
{
    return d_func()->sizeAnimationDuration;
}
// Read when the size animations are created; UpdatePropertyAnimationDurations changes those that
// already exist.
void RingMenuItem::SetSizeAnimationDuration(int ms)
{
    d_func()->sizeAnimationDuration = ms;
}
int RingMenuItem::StatusAnimationDuration() const
{
    return d_func()->statusAnimationDuration;
}
// Existing status animations keep their duration, while the repaint timer uses the new one right
// away.
void RingMenuItem::SetStatusAnimationDuration(int ms)
{
    d_func()->statusAnimationDuration = ms;
}
QEasingCurve RingMenuItem::SizeMinToMaxAnimationCurve() const
{
    return d_func()->sizeMinToMaxCurve;
}
// Set the curve before InitStatusStateMachine, as the animations receive a copy.
void RingMenuItem::SetSizeMinToMaxAnimationCurve(const QEasingCurve& curve)
{
    d_func()->sizeMinToMaxCurve = curve;
}
QEasingCurve RingMenuItem::SizeMaxToMinAnimationCurve() const
{
    return d_func()->sizeMaxToMinCurve;
}
void RingMenuItem::SetSizeMaxToMinAnimationCurve(const QEasingCurve& curve)
{
    d_func()->sizeMaxToMinCurve = curve;
}

// ---------------------------------------------------------------------------
// Colours

RingMenuItemColors* RingMenuItem::HighlightColors() const
{
    // Points into the item, so the caller can edit the set in place but must not delete it or keep
    // it longer than the item. States already built keep the colours they were given.
    return &const_cast<RingMenuItemPrivate*>(d_func())->highlightColors;
}
void RingMenuItem::SetHighlightColors(RingMenuItemColors* colors)
{
    // The set is copied and the caller keeps its object; null leaves the colours unchanged. The
    // setters of the other sets work the same way.
    if (colors)
        d_func()->highlightColors = *colors;
}
RingMenuItemColors* RingMenuItem::PressedColors() const
{
    return &const_cast<RingMenuItemPrivate*>(d_func())->pressedColors;
}
void RingMenuItem::SetPressedColors(RingMenuItemColors* colors)
{
    if (colors)
        d_func()->pressedColors = *colors;
}
RingMenuItemColors* RingMenuItem::CheckedColors() const
{
    return &const_cast<RingMenuItemPrivate*>(d_func())->checkedColors;
}
void RingMenuItem::SetCheckedColors(RingMenuItemColors* colors)
{
    if (colors)
        d_func()->checkedColors = *colors;
}
RingMenuItemColors* RingMenuItem::DisabledColors() const
{
    return &const_cast<RingMenuItemPrivate*>(d_func())->disabledColors;
}
void RingMenuItem::SetDisabledColors(RingMenuItemColors* colors)
{
    if (colors)
        d_func()->disabledColors = *colors;
}
RingMenuItemColors* RingMenuItem::FadedColors() const
{
    return &const_cast<RingMenuItemPrivate*>(d_func())->fadedColors;
}
void RingMenuItem::SetFadedColors(RingMenuItemColors* colors)
{
    if (colors)
        d_func()->fadedColors = *colors;
}
RingMenuItemColors* RingMenuItem::MinColors() const
{
    return &const_cast<RingMenuItemPrivate*>(d_func())->minColors;
}
void RingMenuItem::SetMinColors(RingMenuItemColors* colors)
{
    if (colors)
        d_func()->minColors = *colors;
}

namespace {

// Returns a reference so that callers change the set in place. A state without a case of its own
// gets the normal colours.
RingMenuItemColors& SetFor(RingMenuItemPrivate* d, EMenuItemState state)
{
    switch (state) {
    case EMenuItemState_Min: return d->minColors;
    case EMenuItemState_Checked: return d->checkedColors;
    case EMenuItemState_Disabled: return d->disabledColors;
    case EMenuItemState_Highlighted: return d->highlightColors;
    case EMenuItemState_Pressed: return d->pressedColors;
    default: return d->colors;
    }
}

// A drawable that is not back, border or text counts as the shadow; SetColorOf makes the same
// choice, so reading and writing reach the same colour.
QColor ColorOf(const RingMenuItemColors& set, EMenuItemDrawable drawable)
{
    switch (drawable) {
    case EMenuItemDrawable_Back: return set.BackColor();
    case EMenuItemDrawable_Border: return set.BorderColor();
    case EMenuItemDrawable_Text: return set.TextColor();
    default: return set.ShadowColor();
    }
}

void SetColorOf(RingMenuItemColors& set, EMenuItemDrawable drawable, QColor color)
{
    switch (drawable) {
    case EMenuItemDrawable_Back: set.SetBackColor(color); break;
    case EMenuItemDrawable_Border: set.SetBorderColor(color); break;
    case EMenuItemDrawable_Text: set.SetTextColor(color); break;
    default: set.SetShadowColor(color); break;
    }
}

} // namespace

void RingMenuItem::SetColor(EMenuItemState state, EMenuItemDrawable drawable, QColor color)
{
    SetColorOf(SetFor(d_func(), state), drawable, color);
}

// Keeps the hue and replaces the alpha, from 0 for transparent to 255 for opaque.
void RingMenuItem::SetTransparency(EMenuItemState state, EMenuItemDrawable drawable, int alpha)
{
    RingMenuItemColors& set = SetFor(d_func(), state);
    SetColorOf(set, drawable, WithAlpha(ColorOf(set, drawable), alpha));
}

QColor RingMenuItem::ColorOnNewAlpha(QColor color, int alpha)
{
    return WithAlpha(color, alpha);
}

// Border and text become almost invisible in both sizes, with alpha 1 of 255. The given alpha
// applies to the collapsed background alone, so that is the one part that can be made to show.
void RingMenuItem::SetDummyColors(int alpha)
{
    RingMenuItemPrivate* d = d_func();
    d->minColors.SetBorderColor(WithAlpha(d->minColors.BorderColor(), 1));
    d->minColors.SetTextColor(WithAlpha(d->minColors.TextColor(), 1));
    d->minColors.SetBackColor(WithAlpha(d->minColors.BackColor(), alpha));
    d->colors.SetBorderColor(WithAlpha(d->colors.BorderColor(), 1));
    d->colors.SetTextColor(WithAlpha(d->colors.TextColor(), 1));
    d->colors.SetBackColor(WithAlpha(d->colors.BackColor(), 1));
}

// ---------------------------------------------------------------------------
// Animations

void RingMenuItem::AngleAnimation(double from, double to, double, int durationMs, QEasingCurve curve)
{
    RingMenuItemPrivate* d = d_func();
    // The handler can veto by answering false; the item then stays hidden and no animation starts.
    if (d->showMeCallback && !d->showMeCallback->Invoke(this))
        return;
    d->hidden = false;
    // One animation object is made on first use and reused. It stays without a parent because the
    // registered list deletes it.
    if (!d->showHideAnimation) {
        d->showHideAnimation = new QPropertyAnimation(this, "CurrentAngle");
        d->showHideAnimation->setParent(nullptr);
        RegisterAnimation(d->showHideAnimation);
        connect(d->showHideAnimation, &QAbstractAnimation::finished, this, &RingMenuItem::OnShowHideAnimationFinished);
    }
    // start() does nothing on a running animation, so without this stop a second call would not
    // begin again at its own start angle.
    d->showHideAnimation->stop();
    d->showHideAnimation->setDuration(durationMs);
    d->showHideAnimation->setEasingCurve(curve);
    d->showHideAnimation->setLoopCount(1);
    d->showHideAnimation->setStartValue(from);
    d->showHideAnimation->setEndValue(to);
    d->showHideAnimation->start();
}

// Hands the animation over to the item, which deletes it, and makes it count in
// AnyAnimationRunning. The test for duplicates prevents a double delete.
void RingMenuItem::RegisterAnimation(QAbstractAnimation* animation)
{
    if (animation && !d_func()->registeredAnimations.contains(animation))
        d_func()->registeredAnimations.append(animation);
}

// Gives ownership back to the caller, who must delete the animation; it also no longer counts as
// running.
void RingMenuItem::UnregisterAnimation(QAbstractAnimation* animation)
{
    d_func()->registeredAnimations.removeAll(animation);
}

namespace {

// Null before the machine is built and for sub-menu items, which have no size animations.
QAnimationGroup* NamedGroup(const QList<QAbstractAnimation*>& animations, bool minToMax)
{
    const char* name =
        minToMax ? RingMenuItem::MIN_TO_MAX_ANIMATION_OBJECT_NAME : RingMenuItem::MAX_TO_MIN_ANIMATION_OBJECT_NAME;
    for (QAbstractAnimation* animation : animations) {
        if (animation->objectName() == QLatin1String(name))
            return qobject_cast<QAnimationGroup*>(animation);
    }
    return nullptr;
}

} // namespace

// Sets one duration for the property animations directly in the group; nested groups are left
// alone.
void RingMenuItem::UpdatePropertyAnimationDurations(bool minToMax, int durationMs)
{
    QAnimationGroup* group = NamedGroup(d_func()->registeredAnimations, minToMax);
    if (!group)
        return;
    for (int i = 0; i < group->animationCount(); ++i) {
        if (auto* animation = qobject_cast<QPropertyAnimation*>(group->animationAt(i)))
            animation->setDuration(durationMs);
    }
}

int RingMenuItem::GetPropertyAnimationDuration(bool minToMax) const
{
    QAnimationGroup* group = NamedGroup(d_func()->registeredAnimations, minToMax);
    if (!group)
        return 0;
    // The first property animation speaks for the group, as the built-in ones share one duration.
    for (int i = 0; i < group->animationCount(); ++i) {
        if (auto* animation = qobject_cast<QPropertyAnimation*>(group->animationAt(i)))
            return animation->duration();
    }
    return 0;
}

// Replaces the animation of the named expand or collapse transition. Call it after
// InitStatusStateMachine, as without a machine or the state it does nothing. The group is not
// registered here: pass it to RegisterAnimation as well if the item is to delete it and to treat
// it as running.
void RingMenuItem::AddTransitionAnimation(QAnimationGroup* g, bool minToMax)
{
    RingMenuItemPrivate* d = d_func();
    if (!g || !d->machine)
        return;
    QState* state = minToMax ? d->minState : d->maxState;
    if (!state)
        return;
    const QLatin1String name(minToMax ? MIN_STATE_TRANSITION_OBJECT_NAME : MAX_STATE_TRANSITION_OBJECT_NAME);
    for (QAbstractTransition* transition : state->transitions()) {
        if (transition->objectName() != name)
            continue;
        // Takes the old animations off the transition without deleting them; they stay in the
        // registered list.
        const QList<QAbstractAnimation*> old = transition->animations();
        for (int i = old.size() - 1; i >= 0; --i)
            transition->removeAnimation(old.at(i));
        transition->addAnimation(g);
        // A replacement has to report its end as the built-in group does, or the final values
        // would not be set and FullyExpanded or FullyCollapsed would not be sent.
        if (minToMax)
            connect(g, &QAbstractAnimation::finished, this, &RingMenuItem::MinToMaxAnimationFinished);
        else
            connect(g, &QAbstractAnimation::finished, this, &RingMenuItem::MaxToMinAnimationFinished);
        return;
    }
}

// These helpers leave the end value open, so the transition's target state supplies it and the
// same call serves a growing and a shrinking group. The group takes ownership of the new
// animation; a null group is ignored.
void RingMenuItem::AddSizeTransitAnimForAngle(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentAngle", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForSpanAngle(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentSpanAngle", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForSizeRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentSizeRatio", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForInnerRadiusRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentInnerRadiusRatio", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForOuterRadiusRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentOuterRadiusRatio", QVariant(), curve, durationMs));
}

// Despite the name, this animates the gap between levels.
void RingMenuItem::AddSizeTransitAnimForInnerGapRatio(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentInterLevelGap", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForBackColor(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentBackColor", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForBorderColor(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    if (g)
        g->addAnimation(Animate(this, "CurrentBorderColor", QVariant(), curve, durationMs));
}

void RingMenuItem::AddSizeTransitAnimForTextColor(QAnimationGroup* g, QEasingCurve curve, int durationMs)
{
    // Has to follow the same choice as AssignColors: an end value is found only for a property
    // that the target state assigns.
    if (g)
        g->addAnimation(Animate(this, d_func()->useImageAsText ? "ImageOpacity" : "CurrentTextColor", QVariant(), curve,
                                durationMs));
}

// Overwrites the copy a state took when it was built; it takes effect the next time that state is
// entered. Animations with an open end follow the new value, while the built-in size groups carry
// their own end values.
void RingMenuItem::ResetStateValue(QState* s, const char* name, double v)
{
    if (s && name)
        s->assignProperty(this, name, v);
}

// ---------------------------------------------------------------------------
// Pointer and command

bool RingMenuItem::Entered(QPoint globalPos, bool force)
{
    RingMenuItemPrivate* d = d_func();
    // Returning here leaves the hover flag as it was and sends no signal. While animations run the
    // shape is still moving; DelayRefresh repeats the test afterwards.
    if (!force && (d->disabled || d->hidden || !isVisible() || !IsExpanded() || d->AnyAnimationRunning()))
        return false;
    const bool inside = d->shapePath.contains(QPointF(mapFromGlobal(globalPos)));
    if (inside) {
        // The callbacks run when the cursor crosses the edge, while Hovered is emitted on each
        // call, so listeners must accept repeats.
        if (!d->hovered && d->hoverOnCallback)
            d->hoverOnCallback->Invoke(this);
        d->hovered = true;
        emit Hovered(true);
        // Checked, faded and pressed looks take precedence over the highlight.
        if (!Checked() && !d->faded && !d->pressed && isEnabled()) {
            qDebug() << Text() << "emit Highlight()";
            emit Highlight();
            d->highlighted = true;
        }
    } else {
        if (d->hovered && d->hoverOffCallback)
            d->hoverOffCallback->Invoke(this);
        d->hovered = false;
        emit Hovered(false);
        if (Checked() || d->faded || d->pressed || !isEnabled()) {
            qDebug() << Text() << "!Checked()" << !Checked() << "!d.mFaded" << !d->faded << "!d.mPressed" << !d->pressed
                     << "isEnabled()" << isEnabled();
        } else {
            qDebug() << Text() << "emit Normal()";
            emit Normal();
            d->highlighted = false;
        }
    }
    update();
    return inside;
}

bool RingMenuItem::MouseMoved(QMouseEvent* event)
{
    if (!IsExpanded())
        return false;
    const bool inside = Entered(event->globalPos(), false);
    // Dragging off the segment gives up the press. Entered runs first, so it still sees the item
    // as pressed and does not send Normal in this call.
    if (d_func()->pressed && !inside) {
        d_func()->pressed = false;
        update();
    }
    return inside;
}

void RingMenuItem::MousePressed(QMouseEvent* event)
{
    RingMenuItemPrivate* d = d_func();
    if (!IsExpanded() || !isEnabled() || !Entered(event->globalPos(), false))
        return;
    // Guards against a second button going down during a press. Other buttons than the left one
    // set the flag but do not give the pressed look.
    if (!d->pressed) {
        d->pressed = true;
        const Qt::MouseButtons buttons = event->buttons();
        if ((buttons == Qt::LeftButton || buttons == Qt::NoButton) && !Checked() && !d->disabled && !d->faded)
            emit Press();
    }
    update();
}

void RingMenuItem::MouseReleased(QMouseEvent* event)
{
    if (IsExpanded())
        OnMouseClicked(event->globalPos(), event->button() == Qt::LeftButton, false);
}

void RingMenuItem::MouseLeft(QEvent* event)
{
    QWidget::leaveEvent(event);
}

// With force the position is not tested and no highlight follows, as the cursor may be elsewhere.
// The command depends on the release and not on the pressed flag, which decides only how the item
// looks afterwards.
void RingMenuItem::OnMouseClicked(QPoint globalPos, bool leftButton, bool force)
{
    RingMenuItemPrivate* d = d_func();
    if (!isEnabled())
        return;
    if ((force || Entered(globalPos, false)) && leftButton) {
        if (Action() && Action()->isCheckable())
            SetChecked(IsRadioCheck() || !Checked());
        // The action has not been triggered yet, so Checked() is still the value from before the
        // click. For an unchecked item, Normal and Highlight go out here, and the Check look
        // returns once the trigger below has toggled the action.
        if (d->pressed && !Checked() && !d->disabled && !d->faded) {
            if (isEnabled())
                emit Normal();
            else
                emit Disable();
            // Comes after Normal because the pressed state has no transition for Highlight.
            if (!force)
                emit Highlight();
        }
        ExecuteCurrentCommand();
    }
    // Cleared after the command has run, so an Entered call made in the meantime does not
    // highlight the item.
    d->pressed = false;
    update();
}

// Tries three things in turn: the option chosen in the popup, the item's action, and the bare
// Triggered signal. The first that applies ends the call.
void RingMenuItem::ExecuteCurrentCommand()
{
    RingMenuItemPrivate* d = d_func();
    if (d->popup) {
        if (auto* controller = dynamic_cast<MeshViewController*>(d->controller)) {
            // The option the user checked last; the first listed one while none is.
            UiBase::CommandBase* chosen = nullptr;
            // Looks at direct children only. With options A, B and C and B checked, A is taken
            // first as the fallback, then B replaces it and the loop ends. A child that is no
            // radio button has an empty id and thus a null command, which also keeps the last test
            // from using a null radio.
            for (QObject* child : d->popup->children()) {
                auto* radio = qobject_cast<QRadioButton*>(child);
                const QString id = radio ? radio->property("CommandId").toString() : QString();
                UiBase::CommandBase* command = id.isEmpty() ? nullptr : controller->findCommand(id);
                if (command && (!chosen || radio->isChecked()))
                    chosen = command;
                if (command && radio->isChecked())
                    break;
            }
            if (chosen) {
                chosen->trigger();
                return;
            }
        }
    }
    // Triggered is not emitted here in this case; the connection made in Initialize forwards it
    // from the action.
    if (QAction* action = GetAction()) {
        action->trigger();
        return;
    }
    emit Triggered(true);
}

// ---------------------------------------------------------------------------
// Popup, tooltip, sub-control, callbacks

QWidget* RingMenuItem::GetPopup() const
{
    return d_func()->popup;
}
// Stores the pointer; unlike SetTooltip it does not delete the popup set before.
void RingMenuItem::SetPopup(QWidget* popup)
{
    d_func()->popup = popup;
}
bool RingMenuItem::ShowPopup() const
{
    return d_func()->showPopup;
}
void RingMenuItem::SetShowPopup(bool show)
{
    d_func()->showPopup = show;
}
UiBase::EArrowPosition RingMenuItem::PreferredPopupArrowPosition() const
{
    return d_func()->preferredPopupArrowPosition;
}
void RingMenuItem::SetPreferredPopupArrowPosition(UiBase::EArrowPosition position)
{
    d_func()->preferredPopupArrowPosition = position;
}
QWidget* RingMenuItem::Tooltip() const
{
    return d_func()->tooltip;
}

// Takes ownership: the former tooltip is deleted, unless the same widget is set again, which must
// survive.
void RingMenuItem::SetTooltip(QWidget* tooltip)
{
    RingMenuItemPrivate* d = d_func();
    if (d->tooltip && d->tooltip != tooltip)
        delete d->tooltip.data();
    d->tooltip = tooltip;
}

UiBase::EArrowPosition RingMenuItem::PreferredTooltipArrowPosition() const
{
    return d_func()->preferredTooltipArrowPosition;
}
void RingMenuItem::SetPreferredTooltipArrowPosition(UiBase::EArrowPosition position)
{
    d_func()->preferredTooltipArrowPosition = position;
}
const QPoint& RingMenuItem::TooltipOffset() const
{
    return d_func()->tooltipOffset;
}
void RingMenuItem::SetTooltipOffset(const QPoint& offset)
{
    d_func()->tooltipOffset = offset;
}
bool RingMenuItem::AllowCustomTooltipEvent() const
{
    return d_func()->allowCustomTooltipEvent;
}
void RingMenuItem::SetAllowCustomTooltipEvent(bool allow)
{
    d_func()->allowCustomTooltipEvent = allow;
}
QWidget* RingMenuItem::SubControl() const
{
    return d_func()->subControl;
}
void RingMenuItem::SetSubControl(QWidget* control)
{
    d_func()->subControl = control;
}
UiBase::EArrowPosition RingMenuItem::SubControlRefPoint() const
{
    return d_func()->subControlRefPoint;
}
void RingMenuItem::SetSubControlRefPoint(UiBase::EArrowPosition position)
{
    d_func()->subControlRefPoint = position;
}
QPoint RingMenuItem::SubControlOffset() const
{
    return d_func()->subControlOffset;
}
void RingMenuItem::SetSubControlOffset(QPoint offset)
{
    d_func()->subControlOffset = offset;
}

// Returns a widget without a parent, which the caller owns until it is passed to SetTooltip. A
// null string gives no widget, while an empty but non-null one gives a widget with an empty label.
QWidget* RingMenuItem::CreateTooltipControl(QString text)
{
    if (text.isNull())
        return nullptr;
    auto* control = new QWidget;
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setAlignment(Qt::AlignTop);
    // Keeps the widget at its size hint, so it follows the text when that is changed later.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    const QString style = Resource::Styles::Instance().DialogToolTip();
    control->setStyleSheet(style);
    auto* label = new QLabel(text, control);
    label->setStyleSheet(style);
    label->setObjectName(kTooltipLabelName);
    layout->addWidget(label);
    return control;
}

// True for null or for a widget without a layout; a widget from CreateTooltipControl has one, so
// the answer for it is false.
bool RingMenuItem::HasTooltip(QWidget* w)
{
    // Named as the menus ask it: "has no tooltip content".
    return !w || !w->layout();
}

// Without a tooltip there is nothing to change, yet the signal is sent and the result is true.
// False means that a tooltip exists but lacks the layout or the named label; no signal is sent
// then.
bool RingMenuItem::UpdateTooltipControl(QString text)
{
    if (QWidget* tooltip = d_func()->tooltip) {
        if (!tooltip->layout())
            return false;
        auto* label = tooltip->findChild<QLabel*>(kTooltipLabelName);
        if (!label)
            return false;
        label->setText(text);
        // The tooltip is resized before its parent, whose size depends on it.
        tooltip->adjustSize();
        if (QWidget* parent = tooltip->parentWidget())
            parent->adjustSize();
    }
    emit TooltipUpdated();
    return true;
}

// Shared ownership keeps this handler alive. The two hover handlers below are plain pointers and
// must stay valid while they are set; null switches them off.
void RingMenuItem::SetShowMeCallback(QSharedPointer<IRingMenuItemCallbackHandler>& handler)
{
    d_func()->showMeCallback = handler;
}

void RingMenuItem::SetHoverOnCallback(IRingMenuItemCallbackHandler* handler)
{
    d_func()->hoverOnCallback = handler;
}
void RingMenuItem::SetHoverOffCallback(IRingMenuItemCallbackHandler* handler)
{
    d_func()->hoverOffCallback = handler;
}

// For the time after an animation: a segment that moves under a resting cursor causes no mouse
// event, so the hover test has to be repeated from a timer.
void RingMenuItem::DelayRefresh(bool moveCursor)
{
    d_func()->animStopRefreshTimer->start();
    d_func()->moveCursorOnRefresh = moveCursor;
}

void RingMenuItem::MoveCursorToGeomCenter()
{
    QCursor::setPos(mapToGlobal(GeomCenter().toPoint()));
}

void RingMenuItem::OnAnimStopRefreshTimerTimeOut()
{
    RingMenuItemPrivate* d = d_func();
    // The timer keeps running and asks again at the next tick until the last registered animation
    // has stopped.
    if (d->AnyAnimationRunning())
        return;
    d->animStopRefreshTimer->stop();
    // The cursor moves first, so that the hover test below sees its new position.
    if (d->moveCursorOnRefresh)
        MoveCursorToGeomCenter();
    Entered(QCursor::pos(), false);
}

void RingMenuItem::Dump(int indent) const
{
    qDebug().noquote() << QString(indent, QLatin1Char(' ')) + "item[ name: " + Text() + ", global pos: "
                       << mapToGlobal(QPoint(0, 0));
}

// ---------------------------------------------------------------------------
// Geometry and painting

QRect RingMenuItem::VirtualBounds() const
{
    return RingMenuItemBase::VirtualBounds();
}
// The square around the whole outer circle; GetShapeBounds gives the box around this segment
// alone.
QRectF RingMenuItem::ActualBounds() const
{
    return OuterCircleRect();
}
QRectF RingMenuItem::GetShapeBounds() const
{
    return ShapePath().boundingRect();
}

void RingMenuItem::PaintOn(QPainter* painter)
{
    if (d_func()->hidden)
        return;
    RingMenuItemBase::PaintOn(painter);
}

// Has to test the same flag as PaintOn: the root's mask is made from what the items paint, so the
// two must agree on a hidden item.
QPainterPath RingMenuItem::PaintedPath() const
{
    if (d_func()->hidden)
        return {};
    return RingMenuItemBase::PaintedPath();
}

void RingMenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintOn(&painter);
}

void RingMenuItem::resizeEvent(QResizeEvent* event)
{
    RingMenuItemBase::resizeEvent(event);
}

} // namespace Kvl::UiToolkit
