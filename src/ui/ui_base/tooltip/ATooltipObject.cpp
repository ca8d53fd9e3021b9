/*
 * Controls one tooltip: when it appears, where it is placed and what takes it down.
 * SetTooltipControl records a request; attaching it makes either the control or the arrowed window
 * around it the shownWindow, on which placing, hover tests and click handling then work.
 * ShowTooltip can be called directly, by the show-up timer or on a Qt ToolTip event, and ends by
 * having TooltipManager hide the rest of the group. The dismiss timer, a click or disabling leads
 * to HideTooltip, which also stops pending timers. All state lives in d_ptr, which the object
 * deletes.
 */
#include <common_res/Styles.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/tooltip/ATooltipObject.h>
#include <ui_base/tooltip/ATooltipObjectPrivate.h>
#include <ui_base/tooltip/TooltipManager.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace Kvl::UiBase {

namespace {

// The behaviour that SetTooltipType applies in one go: placement, look of the arrowed window and
// times in milliseconds.
struct STypePreset {
    EDirection direction;
    EWidgetsAlign alignment;
    int baseOffset;
    bool restyle;
    ArrowedWindow::EArrowPosition arrowPosition;
    int showUpTime;
    int dismissTime;
    bool delayed; // no click to dismiss, hover keeps it up
};

// Indexed by the numeric value of ETooltipType, so the order of the rows must follow the enum. The
// row at index 3, for example, places the tooltip below with an offset of 10, has no arrow, waits
// 500 ms to show and 1000 ms to go.
const STypePreset kTypePresets[] = {
    {eDirectionRight, eWidgetsAlignCenter, 5, true, ArrowedWindow::eArrowPositionLeft, 0, 0, false},
    {eDirectionAbove, eWidgetsAlignCenter, 10, true, ArrowedWindow::eArrowPositionBottom, 0, 0, false},
    {eDirectionRight, eWidgetsAlignCenter, 10, true, ArrowedWindow::eArrowPositionLeft, 0, 0, false},
    {eDirectionBelow, eWidgetsAlignStart, 10, false, ArrowedWindow::eArrowPositionNone, 500, 1000, true},
    {eDirectionLeft, eWidgetsAlignStart, 10, true, ArrowedWindow::eArrowPositionLeft, 500, 1000, true},
};

const QColor kDefaultBorderColour(150, 150, 150, 100);

} // namespace

ATooltipObject::ATooltipObject(const QString& groupName, QObject* parent)
    : ATooltipObject(*new ATooltipObjectPrivate, groupName, parent)
{}

// Takes over d, which must come from new. The group name is stored and the timers, calculator and
// window are made before registration, so the manager never receives a half-built tooltip.
ATooltipObject::ATooltipObject(ATooltipObjectPrivate& d, const QString& groupName, QObject* parent)
    : QObject(parent), d_ptr(&d)
{
    d_ptr->groupName = groupName;
    Initialize();
    TooltipManager::GetInstance().AddTooltip(this, groupName);
}

ATooltipObject::~ATooltipObject()
{
    // ExistingInstance may return null, and then there is no manager to unregister from.
    if (TooltipManager* manager = TooltipManager::ExistingInstance())
        manager->RemoveTooltip(this);
    // The window is of no use without its controller; a window that never
    // reached a layer has no parent that would delete it either.
    if (d_ptr->arrowedWindow) {
        // Without this, events sent while the window is being deleted would still reach the filter
        // of an object that is itself being destroyed.
        d_ptr->arrowedWindow->removeEventFilter(this);
        delete d_ptr->arrowedWindow.data();
    }
    delete d_ptr;
}

void ATooltipObject::Initialize()
{
    InitializeTooltipTimers();
    InitializePosCalculator();
    InitializeArrowedWindow();
}

void ATooltipObject::InitializeTooltipTimer()
{
    // Deleting the old timer first lets the method be called again without leaving a second timer
    // connected. The other two timers are made the same way.
    delete d_ptr->showUpTimer;
    d_ptr->showUpTimer = new QTimer(this);
    d_ptr->showUpTimer->setSingleShot(true);
    d_ptr->showUpTimer->setInterval(d_ptr->showUpTime);
    connect(d_ptr->showUpTimer, &QTimer::timeout, this, &ATooltipObject::OnTooltipTimerTimeOut);
}

void ATooltipObject::InitializeTooltipDismissTimer()
{
    delete d_ptr->dismissTimer;
    d_ptr->dismissTimer = new QTimer(this);
    d_ptr->dismissTimer->setSingleShot(true);
    d_ptr->dismissTimer->setInterval(d_ptr->dismissTime);
    connect(d_ptr->dismissTimer, &QTimer::timeout, this, &ATooltipObject::OnTooltipDismissTimerTimeOut);
}

void ATooltipObject::InitializeTooltipCheckTimer()
{
    delete d_ptr->checkTimer;
    d_ptr->checkTimer = new QTimer(this);
    // Unlike the other two timers this one repeats, so once started it keeps calling HideTooltip
    // until it is stopped, which HideTooltip itself does.
    d_ptr->checkTimer->setSingleShot(false);
    d_ptr->checkTimer->setInterval(d_ptr->checkTime);
    connect(d_ptr->checkTimer, &QTimer::timeout, this, &ATooltipObject::OnTooltipCheckTimerTimeOut);
}

void ATooltipObject::InitializeTooltipTimers()
{
    // The show-up timer exists only with custom settings; code that uses it must therefore test it
    // for null.
    if (d_ptr->useCustomSettings)
        InitializeTooltipTimer();
    InitializeTooltipDismissTimer();
    InitializeTooltipCheckTimer();
}

void ATooltipObject::InitializePosCalculator()
{
    d_ptr->posCalculator = new WidgetPosCalculator(this);
    d_ptr->posCalculator->SetAlignment(eWidgetsAlignCenter);
    d_ptr->posCalculator->SetDirection(eDirectionAbove);
}

void ATooltipObject::InitializeArrowedWindow()
{
    // During construction there may be no layer yet, and the window then starts without a parent.
    // SetTooltipLayer puts it into a floating layer later.
    d_ptr->arrowedWindow = new ArrowedWindow(d_ptr->tooltipLayer.data());
    d_ptr->arrowedWindow->SetBorder(kDefaultBorderColour, 0, Qt::SolidLine, Qt::BevelJoin);
}

QWidget* ATooltipObject::CreateTooltipControl(const QString& text)
{
    // Only a null string yields no control; an empty but non-null one still makes an empty box.
    // The result has no parent, so it belongs to the caller until something takes it.
    if (text.isNull())
        return nullptr;
    const QString style = Resource::Styles::Instance().DialogToolTip();
    auto* control = new QWidget;
    control->setFocusPolicy(Qt::NoFocus);
    control->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    control->setStyleSheet(style);
    auto* layout = new QVBoxLayout(control);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setAlignment(Qt::AlignTop);
    // Ties the control's size to the layout's size hint, so the box always fits its label.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* label = new QLabel(text, control);
    label->setFocusPolicy(Qt::NoFocus);
    label->setStyleSheet(style);
    layout->addWidget(label);
    control->adjustSize();
    return control;
}

bool ATooltipObject::IsTooltipEnabled() const
{
    return d_ptr->enabled;
}

void ATooltipObject::SetEnableTooltip(bool enable)
{
    d_ptr->enabled = enable;
    // Disabling takes a showing tooltip down at once and cancels a pending one. Enabling only
    // permits later showings.
    if (!enable)
        HideTooltip();
}

void ATooltipObject::OnEnableTooltip(bool enable)
{
    SetEnableTooltip(enable);
}

QWidget* ATooltipObject::TooltipControl() const
{
    return d_ptr->attachedControl;
}

void ATooltipObject::SetTooltipControl(QWidget* control, bool useArrowedWindow)
{
    if (!control)
        return;
    // The request is stored before the call because InternalSetTooltipControl reads it from there
    // and compares it with the attached control.
    d_ptr->requestedControl = control;
    d_ptr->useArrowedWindow = useArrowedWindow;
    InternalSetTooltipControl();
}

void ATooltipObject::ForceHideTooltip()
{
    HideTooltip();
}

void ATooltipObject::SetUseCustomTooltipSettings(bool use)
{
    d_ptr->useCustomSettings = use;
    // Keeps the timer's existence in step with the setting. Turning it on twice keeps the running
    // timer, and turning it off drops a pending show-up together with the timer.
    if (use && !d_ptr->showUpTimer) {
        InitializeTooltipTimer();
    } else if (!use && d_ptr->showUpTimer) {
        delete d_ptr->showUpTimer;
        d_ptr->showUpTimer = nullptr;
    }
}

bool ATooltipObject::IsUsingCustomTooltipSettings() const
{
    return d_ptr->useCustomSettings;
}

void ATooltipObject::SetCustomTooltipShowUpTime(int ms)
{
    // The time is stored even when no timer exists, so one made later starts with it. On a running
    // QTimer, setInterval starts the wait afresh with the new value.
    d_ptr->showUpTime = ms;
    if (d_ptr->showUpTimer)
        d_ptr->showUpTimer->setInterval(ms);
}

void ATooltipObject::SetCustomTooltipDismissTime(int ms)
{
    d_ptr->dismissTime = ms;
    if (d_ptr->dismissTimer)
        d_ptr->dismissTimer->setInterval(ms);
}

void ATooltipObject::SetCustomTooltipCheckTime(int ms)
{
    d_ptr->checkTime = ms;
    if (d_ptr->checkTimer)
        d_ptr->checkTimer->setInterval(ms);
}

void ATooltipObject::SetEnableCheckTimer(bool enable)
{
    d_ptr->checkTimerEnabled = enable;
    if (!enable && d_ptr->checkTimer) {
        delete d_ptr->checkTimer;
        d_ptr->checkTimer = nullptr;
    } else if (enable && !d_ptr->checkTimer) {
        InitializeTooltipCheckTimer();
    }
}

bool ATooltipObject::IsHoverEventsEnabled() const
{
    return d_ptr->hoverEventsEnabled;
}

void ATooltipObject::SetEnableHoverEvents(bool enable)
{
    d_ptr->hoverEventsEnabled = enable;
}

void ATooltipObject::SetHoveredStateCallbackHandler(IHoverCallbackHandler* handler)
{
    d_ptr->hoveredHandler = handler;
}

void ATooltipObject::SetNormalStateCallbackHandler(IHoverCallbackHandler* handler)
{
    d_ptr->normalHandler = handler;
}

void ATooltipObject::OnHoverStatusChanged(bool hovered)
{
    // Each state has its own handler, and either may be null, in which case that change goes
    // unreported.
    IHoverCallbackHandler* handler = hovered ? d_ptr->hoveredHandler : d_ptr->normalHandler;
    if (handler)
        handler->HandleHoverState();
}

bool ATooltipObject::IsVisible() const
{
    // A window deleted with its layer is no longer shown.
    return d_ptr->visible && d_ptr->shownWindow;
}

ArrowedWindow* ATooltipObject::GetArrowedWindow() const
{
    return d_ptr->arrowedWindow;
}

WidgetPosCalculator& ATooltipObject::GetPosCalculator() const
{
    return *d_ptr->posCalculator;
}

QWidget* ATooltipObject::TooltipLayer() const
{
    return d_ptr->tooltipLayer;
}

QString ATooltipObject::GroupName() const
{
    return d_ptr->groupName;
}

QWidget* ATooltipObject::ShownWindow() const
{
    return d_ptr->shownWindow;
}

void ATooltipObject::SetClickToDismissTooltip(bool dismiss)
{
    d_ptr->clickToDismiss = dismiss;
}

bool ATooltipObject::IsClickToDismissTooltip() const
{
    return d_ptr->clickToDismiss;
}

void ATooltipObject::SetTooltipType(ETooltipType type)
{
    const int index = static_cast<int>(type);
    // A value outside the table is ignored before anything is changed, so the previous type stays
    // fully in force.
    if (index < 0 || index >= static_cast<int>(std::size(kTypePresets)))
        return;
    const STypePreset& preset = kTypePresets[index];
    d_ptr->tooltipType = type;
    d_ptr->tooltipTypeSet = true;

    WidgetPosCalculator& calculator = GetPosCalculator();
    calculator.SetDirection(preset.direction);
    calculator.SetAlignment(preset.alignment);
    calculator.SetBaseOffset(preset.baseOffset);
    calculator.SetAdditionalOffset(QPoint(0, 0));

    // Rows without restyle leave the border and arrow as they are, and without an arrowed window
    // there is nothing to style.
    if (preset.restyle && d_ptr->arrowedWindow) {
        d_ptr->arrowedWindow->SetBorder(Resource::Styles::Instance().ColorActionPanelBorder(), 1, Qt::SolidLine,
                                        Qt::BevelJoin);
        ArrowedWindow::SArrowParam arrow(preset.arrowPosition, 10, false, 0, 90, true, 0);
        arrow.anchor = QPoint(0, 0);
        d_ptr->arrowedWindow->SetArrow(arrow);
    }
    // Every preset is driven by the show-up timer, so it must exist even
    // when custom settings were switched off before.
    SetUseCustomTooltipSettings(true);
    SetCustomTooltipShowUpTime(preset.showUpTime);
    SetCustomTooltipDismissTime(preset.dismissTime);
    // Only the delayed rows set these two flags; the others leave them as they were before the
    // call.
    if (preset.delayed) {
        SetClickToDismissTooltip(false);
        SetEnableHoverEvents(true);
    }
}

void ATooltipObject::SetTooltipIndex(int index)
{
    // An ATooltipEx panel joined through ConnectTo receives this in OnIndexChanged, which ignores
    // an index outside its stack.
    emit SetPageIndex(index);
}

void ATooltipObject::SetTooltipKeyword(const QString& keyword)
{
    emit SetKeyword(keyword);
}

// Undoes AttachTooltipControl and returns the control that was attached. The event filter has to
// come off before shownWindow is cleared, as afterwards the window it sits on is no longer known.
// Nothing is deleted here.
QWidget* ATooltipObject::DetachTooltipControl()
{
    QWidget* old = d_ptr->attachedControl;
    if (auto* arrowed = qobject_cast<ArrowedWindow*>(d_ptr->shownWindow.data())) {
        if (arrowed->AttachedWidget())
            arrowed->DetachWidget();
    }
    if (d_ptr->shownWindow)
        d_ptr->shownWindow->removeEventFilter(this);
    d_ptr->attachedControl = nullptr;
    d_ptr->shownWindow = nullptr;
    return old;
}

// Makes either the arrowed window or the bare control the shown window. The event filter and the
// position calculator both go to that same window, so that hover, clicks and placement concern
// what is really on screen. An arrowed window that has gone, for instance with its layer, is made
// again first.
void ATooltipObject::AttachTooltipControl(QWidget* control)
{
    d_ptr->attachedControl = control;
    if (d_ptr->useArrowedWindow) {
        if (!d_ptr->arrowedWindow)
            InitializeArrowedWindow();
        d_ptr->arrowedWindow->AttachWidget(control);
        d_ptr->shownWindow = d_ptr->arrowedWindow.data();
    } else {
        d_ptr->shownWindow = control;
    }
    d_ptr->shownWindow->installEventFilter(this);
    GetPosCalculator().SetWidget(d_ptr->shownWindow);
}

QWidget* ATooltipObject::InternalSetTooltipControl()
{
    QWidget* requested = d_ptr->requestedControl;
    // A null result means either that nothing changed or that no control was attached before.
    if (!requested || requested == d_ptr->attachedControl)
        return nullptr;
    QWidget* old = DetachTooltipControl();
    AttachTooltipControl(requested);
    // Runs after the swap, so it hides the new window and stops the timers started for the old
    // one. The new control appears only with the next ShowTooltip.
    HideTooltip();
    return old;
}

void ATooltipObject::SetTooltipLayer(QWidget* layer)
{
    d_ptr->tooltipLayer = layer;
    auto* floating = qobject_cast<FloatingWidget*>(layer);
    // Only a FloatingWidget hosts the arrowed window; any other layer is merely remembered, and
    // ShowTooltip shows and raises it.
    if (!floating)
        return;
    if (!d_ptr->arrowedWindow)
        InitializeArrowedWindow();
    // Asking first keeps the window from being added again when the same layer is set twice.
    if (!floating->isHosted(d_ptr->arrowedWindow)) {
        floating->addWidget(d_ptr->arrowedWindow);
        // Hosted, it would show with the layer without ever being placed
        // (and a tooltip without an arrow never shows it): the layer is
        // shaped to what shows, so it would take the pointer where it lies.
        // Showing the tooltip shows it.
        if (!d_ptr->visible)
            d_ptr->arrowedWindow->hide();
    }
    d_ptr->arrowedWindow->GenerateLayout();
}

bool ATooltipObject::CanTooltipBeShown()
{
    return d_ptr->enabled && d_ptr->shownWindow;
}

void ATooltipObject::ShowTooltip()
{
    // The layer is fetched on first use and again if it has since been deleted. Without one there
    // is nowhere to show the tooltip, so the call ends with nothing changed.
    if (!d_ptr->tooltipLayer) {
        QWidget* layer = TooltipManager::GetInstance().getTooltipLayer(this);
        if (!layer)
            return;
        SetTooltipLayer(layer);
    }
    if (auto* floating = qobject_cast<FloatingWidget*>(d_ptr->tooltipLayer.data()))
        floating->show();
    else
        d_ptr->tooltipLayer->show();
    d_ptr->tooltipLayer->raise();

    if (!d_ptr->shownWindow)
        InternalSetTooltipControl();
    // Tested only after the attempt to attach a requested control, as that may just have supplied
    // the missing window.
    if (!CanTooltipBeShown()) {
        HideTooltip();
        return;
    }

    QWidget* window = d_ptr->shownWindow;
    auto* arrowed = qobject_cast<ArrowedWindow*>(window);
    // A window without an arrow uses the origin as its arrow point, and the calculator is told
    // separately that there is no arrow.
    const QPoint arrowPoint = arrowed ? arrowed->GetArrowPoint() : QPoint(0, 0);
    // A failed placement leaves the window at the layer's origin.
    QPoint point(0, 0);
    GetPosCalculator().GetPosition(point, window->rect(), arrowed != nullptr, arrowPoint);
    // Moving before showing keeps the window from flashing up at its previous place; raising it
    // then puts it above its siblings in the layer.
    window->move(point);
    window->show();
    window->raise();
    d_ptr->visible = true;
    // However it came up, a pending show-up has nothing left to do.
    if (d_ptr->showUpTimer)
        d_ptr->showUpTimer->stop();
    // The check timer is not started here: a tooltip meant to stay (the
    // wrapper's stay type, the delayed types while hovered) goes only when
    // something takes it down, never because time has passed.

    TooltipManager::GetInstance().HideAllTooltipsInGroupExcept(this, d_ptr->groupName);
}

void ATooltipObject::HideTooltip()
{
    // A hidden tooltip has nothing left to wait for: pending show-ups and
    // dismissals would otherwise bring it back or fire for nothing.
    if (d_ptr->showUpTimer)
        d_ptr->showUpTimer->stop();
    if (d_ptr->checkTimer)
        d_ptr->checkTimer->stop();
    // Without a window the visible flag keeps its old value, but IsVisible also tests the window
    // and so still answers false.
    if (!d_ptr->shownWindow)
        return;
    if (d_ptr->dismissTimer)
        d_ptr->dismissTimer->stop();
    d_ptr->shownWindow->hide();
    d_ptr->visible = false;
}

bool ATooltipObject::IsCursorOver(const QWidget* widget)
{
    if (!widget)
        return false;
    const QRect r = widget->rect();
    // Both corners are mapped and the rectangle includes them: a widget of 100 by 20 runs from (0,
    // 0) to (99, 19) and keeps its size. The test is purely geometric, so it is also true where
    // another window covers the widget.
    const QRect global(widget->mapToGlobal(r.topLeft()), widget->mapToGlobal(r.bottomRight()));
    return global.contains(QCursor::pos());
}

bool ATooltipObject::CheckMouseHover() const
{
    return IsCursorOver(d_ptr->shownWindow);
}

void ATooltipObject::OnTooltipClicked()
{
    if (d_ptr->clickToDismiss)
        HideTooltip();
}

void ATooltipObject::EventFilterOnEnter(QObject*)
{
    d_ptr->dismissTimer->stop();
}

void ATooltipObject::EventFilterOnLeave(QObject*)
{
    // Leaving cancels a show-up that has not happened yet, then starts the countdown to dismissal;
    // an Enter before it runs out stops it.
    if (d_ptr->enabled && d_ptr->useCustomSettings && d_ptr->showUpTimer)
        d_ptr->showUpTimer->stop();
    // A Leave can arrive with the cursor still inside the rectangle, for example when another
    // window opens over it. The ToolTip branch of eventFilter reads this record.
    d_ptr->mouseOverAtLastLeave = CheckMouseHover();
    d_ptr->dismissTimer->start();
}

void ATooltipObject::EventFilterOnMouseMove(QObject*, QEvent*) {}

void ATooltipObject::EventFilterOnMouseButtonPress(QObject* watched, QEvent*)
{
    // Presses on other watched objects pass through here too and must not dismiss the tooltip.
    if (watched == d_ptr->shownWindow)
        OnTooltipClicked();
}

void ATooltipObject::EventFilterOnHide(QObject*) {}

// ToolTip events are always consumed by returning true. The other events are only observed: after
// the handler has run, the base class returns false and the watched object receives them as usual.
bool ATooltipObject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        // Qt's own tooltip never competes with the custom one.
        if (!d_ptr->enabled) {
            event->ignore();
            return true;
        }
        // With custom settings showing is left to the show-up timer, so Qt's event brings the
        // tooltip up only without them.
        if (!d_ptr->useCustomSettings && d_ptr->mouseOverAtLastLeave)
            ShowTooltip();
        return true;
    }
    if (!d_ptr->enabled)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: EventFilterOnMouseButtonPress(watched, event); break;
    case QEvent::MouseMove: EventFilterOnMouseMove(watched, event); break;
    case QEvent::Enter: EventFilterOnEnter(watched); break;
    case QEvent::Leave: EventFilterOnLeave(watched); break;
    case QEvent::Hide: EventFilterOnHide(watched); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

void ATooltipObject::OnTooltipTimerTimeOut()
{
    ShowTooltip();
}

void ATooltipObject::OnTooltipDismissTimerTimeOut()
{
    // The timer is single-shot and is not restarted here, so a tooltip kept by hovering stays
    // until the next Leave starts the countdown again.
    if (d_ptr->hoverEventsEnabled && CheckMouseHover())
        return;
    HideTooltip();
}

void ATooltipObject::OnTooltipCheckTimerTimeOut()
{
    // Hides without asking about the cursor, unlike the dismiss timer.
    HideTooltip();
}

} // namespace Kvl::UiBase
