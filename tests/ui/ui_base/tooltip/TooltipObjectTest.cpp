/*
 * Drives tooltip controllers through hovering, showing, dismissal, type presets, groups and
 * display at a point. The base fixture builds a view, a host button and an attached controller;
 * tests send events to the host and mostly call the timer handlers themselves instead of waiting
 * for the timers. Where a tooltip depends on the mouse, two things count: the Enter and Leave
 * events received, and the real cursor position read when a timer expires, so helpers set both.
 * The wrapper fixture adds a second controller shown at a screen point, and the parameterized
 * suites build on these fixtures.
 */
#include "TooltipTestSupport.h"

#include <common_res/Styles.h>
#include <ui_base/panel/FloatingWidget.h>
#include <ui_base/tooltip/DefaultTooltip.h>
#include <ui_base/tooltip/TooltipManager.h>
#include <ui_base/window/WidgetPosCalculator.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHelpEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace Kvl::UiBase::Test {
namespace {

// Ownership runs through Qt parents: the view owns the host and the host owns the tooltip, so the
// two raw pointers are valid only as long as the view is, and a test may delete the tooltip
// earlier.
class TooltipObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<BaseView>();
        view->setGeometry(100, 100, 600, 400);
        host = new QPushButton(QStringLiteral("host"), view.get());
        // In the 600 by 400 view this leaves 200 pixels to the left of the host, 320 to the right,
        // 150 above and 220 below, so there is room on each side for a tooltip to be placed.
        host->setGeometry(200, 150, 80, 30);
        view->show();
        QApplication::setActiveWindow(view.get());
        tooltip = MakeTooltip(QStringLiteral("object-test"), host);
        // The cursor is shared by the whole process and expiry handlers look at its position, so
        // each test starts with it off the host.
        CursorAway();
    }

    void TearDown() override
    {
        // Takes host, controllers and layer along, so nothing of this test can react when the
        // cursor is moved afterwards.
        view.reset();
        CursorAway();
    }

    // The set-up tool buttons use: up at the first move, gone on leave.
    static TooltipProbe* MakeTooltip(const QString& group, QWidget* host)
    {
        auto* t = new TooltipProbe(group, host);
        t->AttachTo(host);
        t->SetTooltipControl(ATooltipObject::CreateTooltipControl(QStringLiteral("explains")), true);
        t->ForceHideTooltip();
        t->SetUseCustomTooltipSettings(true);
        // Zero does not mean an immediate call: a move still starts the timer, and the tooltip
        // comes up when that timer expires. Tests can therefore see it active and then fire its
        // handler.
        t->SetCustomTooltipShowUpTime(0);
        t->SetCustomTooltipDismissTime(0);
        return t;
    }

    // All three steps matter. The cursor position serves the checks made at expiry, Enter marks
    // the mouse as in the host, and the move finds that mark and starts the countdown; a move
    // after a Leave starts nothing.
    void HoverHost()
    {
        CursorOver(host);
        Send(host, QEvent::Enter);
        MouseMoveOn(host);
    }

    // Returns void because the fatal ASSERT macros need it. A failed ASSERT leaves only this
    // helper, and the calling test goes on from there.
    void ShowByHover()
    {
        HoverHost();
        ASSERT_TRUE(tooltip->ShowUpTimer()->isActive());
        // Stands for the expiry of the timer, so the show happens at a known point whatever
        // interval is set.
        tooltip->OnTooltipTimerTimeOut();
        ASSERT_TRUE(tooltip->IsVisible());
    }

    std::unique_ptr<BaseView> view;
    QPushButton* host = nullptr;
    TooltipProbe* tooltip = nullptr;
};

TEST(TooltipControl, NullTextGivesNoControlAndTextGivesStyledLabelPanel)
{
    EXPECT_EQ(ATooltipObject::CreateTooltipControl(QString()), nullptr);

    // The panel comes without a parent, so the caller owns it until it is handed to a controller;
    // here the unique_ptr frees it.
    std::unique_ptr<QWidget> control(ATooltipObject::CreateTooltipControl(QStringLiteral("Rotate")));
    ASSERT_NE(control, nullptr);
    auto* label = control->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Rotate"));
    EXPECT_EQ(control->styleSheet(), Resource::Styles::Instance().DialogToolTip());
    EXPECT_EQ(control->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(control->layout()->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(control->parent(), nullptr);
}

TEST_F(TooltipObjectTest, ConstructionDefaults)
{
    TooltipProbe fresh(QStringLiteral("defaults"), view.get());
    EXPECT_TRUE(fresh.IsTooltipEnabled());
    EXPECT_TRUE(fresh.IsUsingCustomTooltipSettings());
    EXPECT_TRUE(fresh.IsClickToDismissTooltip());
    EXPECT_FALSE(fresh.IsHoverEventsEnabled());
    EXPECT_FALSE(fresh.IsVisible());
    EXPECT_EQ(fresh.TooltipControl(), nullptr);
    // The timers exist from the start because custom settings are on by default; with those off,
    // this getter gives null, hence the fatal check before the pointer is used.
    ASSERT_NE(fresh.ShowUpTimer(), nullptr);
    EXPECT_EQ(fresh.ShowUpTimer()->interval(), 500);
    EXPECT_TRUE(fresh.ShowUpTimer()->isSingleShot());
    EXPECT_EQ(fresh.DismissTimer()->interval(), 1000);
    EXPECT_TRUE(fresh.DismissTimer()->isSingleShot());
    EXPECT_EQ(fresh.CheckTimer()->interval(), 20000);
    EXPECT_FALSE(fresh.CheckTimer()->isSingleShot());
    EXPECT_EQ(fresh.GetPosCalculator().Alignment(), eWidgetsAlignCenter);
    EXPECT_EQ(fresh.GetPosCalculator().Directions().first(), eDirectionAbove);
    EXPECT_EQ(fresh.GetPosCalculator().BaseOffset(), 10);
    EXPECT_NE(fresh.GetArrowedWindow(), nullptr);
    EXPECT_EQ(fresh.GroupName(), QStringLiteral("defaults"));
}

TEST_F(TooltipObjectTest, AttachedControlLivesInArrowedWindowOnTheViewsLayer)
{
    ShowByHover();
    ArrowedWindow* window = tooltip->GetArrowedWindow();
    ASSERT_NE(window, nullptr);
    // With an arrowed window in use, Shown() is that window and not the control inside it. Events
    // meant for the tooltip itself are therefore sent to the window in the tests below.
    EXPECT_EQ(tooltip->Shown(), window);
    EXPECT_EQ(window->AttachedWidget(), tooltip->TooltipControl());
    auto* layer = qobject_cast<FloatingWidget*>(tooltip->TooltipLayer());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parentWidget(), view.get());
    EXPECT_TRUE(layer->isHosted(window));
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(TooltipObjectTest, ShownWindowGoesWhereTheCalculatorPlacesIt)
{
    ShowByHover();
    ArrowedWindow* window = tooltip->GetArrowedWindow();
    QPoint expected(-1, -1);
    // The expected place is asked of the tooltip's own calculator, with the window's size and
    // arrow point. The test thus proves that the calculator's answer is used, not that the answer
    // itself is right.
    ASSERT_TRUE(tooltip->GetPosCalculator().GetPosition(expected, window->rect(), true, window->GetArrowPoint()));
    EXPECT_EQ(window->pos(), expected);
    EXPECT_EQ(tooltip->GetPosCalculator().RefWidget(), host);
    EXPECT_EQ(tooltip->GetPosCalculator().Widget(), window);
}

TEST_F(TooltipObjectTest, ImmediateTooltipComesAtFirstMoveAndGoesOnLeaveEvenOverTheTooltip)
{
    ShowByHover();
    // While up, further moves do not queue another show.
    MouseMoveOn(host);
    EXPECT_TRUE(tooltip->IsVisible());
    EXPECT_FALSE(tooltip->ShowUpTimer()->isActive());

    Send(host, QEvent::Leave);
    EXPECT_FALSE(tooltip->IsMouseInHost());
    EXPECT_TRUE(tooltip->DismissTimer()->isActive());
    // Entering the tooltip itself does not stop the countdown from the host.
    CursorOver(tooltip->Shown());
    Send(tooltip->Shown(), QEvent::Enter);
    EXPECT_TRUE(tooltip->DismissTimer()->isActive());
    // For this immediate kind the expiry hides the tooltip although the cursor lies over it; the
    // delayed kinds tested further down are spared in the same position.
    tooltip->OnTooltipDismissTimerTimeOut();
    EXPECT_FALSE(tooltip->IsVisible());
    EXPECT_FALSE(tooltip->Shown()->isVisible());
}

TEST_F(TooltipObjectTest, LeavingTheHostBeforeTheShowCancelsIt)
{
    // Replaces the fixture's zero, so that a real wait is pending when the mouse leaves.
    tooltip->SetCustomTooltipShowUpTime(500);
    HoverHost();
    EXPECT_TRUE(tooltip->ShowUpTimer()->isActive());
    Send(host, QEvent::Leave);
    EXPECT_FALSE(tooltip->ShowUpTimer()->isActive());
    // A move without the mouse in the host keeps the countdown off.
    MouseMoveOn(host);
    EXPECT_FALSE(tooltip->ShowUpTimer()->isActive());
    EXPECT_FALSE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, EnteringOrMovingOnTheHostStopsAPendingDismissal)
{
    ShowByHover();
    Send(host, QEvent::Leave);
    ASSERT_TRUE(tooltip->DismissTimer()->isActive());
    Send(host, QEvent::Enter);
    EXPECT_FALSE(tooltip->DismissTimer()->isActive());
    Send(host, QEvent::Leave);
    Send(host, QEvent::Enter);
    MouseMoveOn(host);
    EXPECT_FALSE(tooltip->DismissTimer()->isActive());
    EXPECT_TRUE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, DelayedTypeStaysWhileHoveredAndGoesAtTheNextExpiryElsewhere)
{
    // The preset overrides the fixture's zero times with 500 ms to show and 1000 ms to dismiss.
    tooltip->SetTooltipType(ATooltipObject::eTooltipTypeBelowDelayed);
    HoverHost();
    EXPECT_EQ(tooltip->ShowUpTimer()->interval(), 500);
    tooltip->OnTooltipTimerTimeOut();
    ASSERT_TRUE(tooltip->IsVisible());

    // Left towards the tooltip: the expiry finds the mouse over it and spares it.
    Send(host, QEvent::Leave);
    CursorOver(tooltip->Shown());
    // The expiry handler goes by the cursor position, so this first makes sure that the platform
    // really moved the cursor; if it had not, the next check would fail for a reason unrelated to
    // the tooltip.
    ASSERT_EQ(QCursor::pos(), tooltip->Shown()->mapToGlobal(tooltip->Shown()->rect().center()));
    tooltip->OnTooltipDismissTimerTimeOut();
    EXPECT_TRUE(tooltip->IsVisible());

    Send(tooltip->Shown(), QEvent::Leave);
    EXPECT_TRUE(tooltip->DismissTimer()->isActive());
    CursorAway();
    // This time the cursor is over neither the host nor the tooltip, so nothing holds the tooltip
    // any longer.
    tooltip->OnTooltipDismissTimerTimeOut();
    EXPECT_FALSE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, DelayedTypeIsKeptWhileTheMouseIsBackOnTheHost)
{
    tooltip->SetTooltipType(ATooltipObject::eTooltipTypeLeftDelayed);
    ShowByHover();
    Send(host, QEvent::Leave);
    // Only the cursor goes back and no Enter is sent. The Leave has already cleared the in-host
    // mark, so the position alone must keep the tooltip up.
    CursorOver(host);
    tooltip->OnTooltipDismissTimerTimeOut();
    EXPECT_TRUE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, PressOnHostHidesAndCancelsAPendingShow)
{
    ShowByHover();
    PressOn(host);
    EXPECT_FALSE(tooltip->IsVisible());

    // Now the press comes before the show. It has to stop the countdown, or the tooltip would
    // still appear over a host that was just clicked.
    tooltip->SetCustomTooltipShowUpTime(500);
    HoverHost();
    ASSERT_TRUE(tooltip->ShowUpTimer()->isActive());
    PressOn(host);
    EXPECT_FALSE(tooltip->ShowUpTimer()->isActive());
}

TEST_F(TooltipObjectTest, ClickOnTooltipDismissesOnlyWithClickToDismiss)
{
    ShowByHover();
    tooltip->SetClickToDismissTooltip(false);
    PressOn(tooltip->Shown());
    EXPECT_TRUE(tooltip->IsVisible());
    // The flag is read at the moment of the press, so changing it while the tooltip is up takes
    // effect on the next click.
    tooltip->SetClickToDismissTooltip(true);
    PressOn(tooltip->Shown());
    EXPECT_FALSE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, HidingTheHostHidesTheTooltipAndAHiddenHostShowsNone)
{
    ShowByHover();
    host->hide();
    EXPECT_FALSE(tooltip->IsVisible());
    // A direct call is refused as well, so callers need not check whether the host is visible.
    tooltip->ShowTooltip();
    EXPECT_FALSE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, DisabledTooltipSwallowsQtTooltipAndNeverShows)
{
    ShowByHover();
    // Disabling takes down a tooltip that is up, and then closes each way in that is tried below:
    // Qt's own tooltip event, hovering and a direct show.
    tooltip->SetEnableTooltip(false);
    EXPECT_FALSE(tooltip->IsVisible());
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), host->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(QApplication::sendEvent(host, &help));
    EXPECT_FALSE(help.isAccepted());
    HoverHost();
    tooltip->ShowTooltip();
    EXPECT_FALSE(tooltip->IsVisible());

    // Changes the same flag as SetEnableTooltip. The show that follows proves that the refused
    // attempts left nothing behind that blocks it.
    tooltip->OnEnableTooltip(true);
    EXPECT_TRUE(tooltip->IsTooltipEnabled());
    tooltip->ShowTooltip();
    EXPECT_TRUE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, QtTooltipEventShowsOnlyWithoutCustomSettings)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), host->mapToGlobal(QPoint(1, 1)));
    // Custom settings on: swallowed, nothing shown.
    EXPECT_TRUE(QApplication::sendEvent(host, &help));
    EXPECT_FALSE(tooltip->IsVisible());

    // Turning custom settings off removes the timers and makes Qt's tooltip event the trigger in
    // their place.
    tooltip->SetUseCustomTooltipSettings(false);
    EXPECT_EQ(tooltip->ShowUpTimer(), nullptr);
    // The mouse was over the host at its last leave.
    CursorOver(host);
    Send(host, QEvent::Leave);
    // A fresh event is built because delivery can change the accept flag of the one sent before.
    QHelpEvent again(QEvent::ToolTip, QPoint(1, 1), host->mapToGlobal(QPoint(1, 1)));
    EXPECT_TRUE(QApplication::sendEvent(host, &again));
    EXPECT_TRUE(tooltip->IsVisible());
}

TEST_F(TooltipObjectTest, ShowingStartsNoCheckTimerAndItsExpiryTakesTheTooltipDown)
{
    EXPECT_FALSE(tooltip->CheckTimer()->isActive());
    ShowByHover();
    EXPECT_FALSE(tooltip->CheckTimer()->isActive());
    // The cursor still rests on the host, yet this expiry hides the tooltip. A check timer started
    // by showing would therefore cut short a tooltip that is meant to stay, which is why it must
    // be inactive here.
    tooltip->OnTooltipCheckTimerTimeOut();
    EXPECT_FALSE(tooltip->IsVisible());
    EXPECT_FALSE(tooltip->CheckTimer()->isActive());

    // Switching the check timer off leaves a null pointer, so the show that follows must cope
    // without one; switching it on again makes a new timer with the default interval.
    tooltip->SetEnableCheckTimer(false);
    EXPECT_EQ(tooltip->CheckTimer(), nullptr);
    ShowByHover(); // no check timer, nothing to start
    tooltip->SetEnableCheckTimer(true);
    ASSERT_NE(tooltip->CheckTimer(), nullptr);
    EXPECT_EQ(tooltip->CheckTimer()->interval(), 20000);
}

TEST_F(TooltipObjectTest, TimeSettersReachExistingTimersOnly)
{
    tooltip->SetCustomTooltipShowUpTime(123);
    tooltip->SetCustomTooltipDismissTime(456);
    tooltip->SetCustomTooltipCheckTime(789);
    EXPECT_EQ(tooltip->ShowUpTimer()->interval(), 123);
    EXPECT_EQ(tooltip->DismissTimer()->interval(), 456);
    EXPECT_EQ(tooltip->CheckTimer()->interval(), 789);
    tooltip->SetUseCustomTooltipSettings(false);
    // With no timer to change, the value is only kept. The timer made when custom settings come
    // back on takes it: 50, not the 123 set earlier.
    tooltip->SetCustomTooltipShowUpTime(50);
    EXPECT_EQ(tooltip->ShowUpTimer(), nullptr);
    tooltip->SetUseCustomTooltipSettings(true);
    EXPECT_EQ(tooltip->ShowUpTimer()->interval(), 50);
}

struct SHoverCounter : ATooltipObject::IHoverCallbackHandler {
    int calls = 0;
    void HandleHoverState() override { ++calls; }
};

TEST_F(TooltipObjectTest, HoverHandlersFollowTheHostWhenHoverEventsAreOn)
{
    SHoverCounter hovered;
    SHoverCounter normal;
    tooltip->SetHoveredStateCallbackHandler(&hovered);
    tooltip->SetNormalStateCallbackHandler(&normal);
    Send(host, QEvent::Enter);
    Send(host, QEvent::Leave);
    EXPECT_EQ(hovered.calls, 0);
    EXPECT_EQ(normal.calls, 0);

    // The handlers set earlier are still registered; this switch decides only whether they are
    // called.
    tooltip->SetEnableHoverEvents(true);
    Send(host, QEvent::Enter);
    EXPECT_EQ(hovered.calls, 1);
    Send(host, QEvent::Leave);
    EXPECT_EQ(normal.calls, 1);
}

TEST_F(TooltipObjectTest, NewControlReplacesTheOldOneAndHidesTheTooltip)
{
    ShowByHover();
    QPointer<QWidget> old = tooltip->TooltipControl();
    // Held by the unique_ptr so that an early exit from the test still frees it. It is released at
    // the end, since the window has become its owner by then.
    std::unique_ptr<QWidget> replacement(ATooltipObject::CreateTooltipControl(QStringLiteral("new")));
    tooltip->SetTooltipControl(replacement.get(), true);
    EXPECT_FALSE(tooltip->IsVisible());
    EXPECT_EQ(tooltip->TooltipControl(), replacement.get());
    EXPECT_EQ(tooltip->GetArrowedWindow()->AttachedWidget(), replacement.get());
    ASSERT_FALSE(old.isNull());
    EXPECT_TRUE(old->isHidden());
    // The controller hides the replaced control and lets go of it but does not delete it, so
    // whoever replaces a control must dispose of the old one.
    delete old.data();

    // Null is ignored and the present control stays. This is also what happens when the result of
    // CreateTooltipControl for a null text is passed straight on.
    tooltip->SetTooltipControl(nullptr, true);
    EXPECT_EQ(tooltip->TooltipControl(), replacement.get());
    replacement.release(); // the arrowed window holds it now
}

TEST_F(TooltipObjectTest, ControlWithoutArrowedWindowIsShownItself)
{
    auto* plain = new QLabel(QStringLiteral("plain"), view.get());
    // With false the control is shown without the arrowed window, so Shown() returns the label
    // itself.
    tooltip->SetTooltipControl(plain, false);
    tooltip->ShowTooltip();
    EXPECT_TRUE(tooltip->IsVisible());
    EXPECT_EQ(tooltip->Shown(), plain);
    EXPECT_TRUE(plain->isVisible());

    // Deleted while up: nothing left to show, nothing dangling.
    delete plain;
    tooltip->HideTooltip();
    // The host is visible and the tooltip enabled, so the missing control is the only thing that
    // stops this show.
    tooltip->ShowTooltip();
    EXPECT_FALSE(tooltip->IsVisible());
}

// The layer is shaped to what it shows: an arrowed window no tooltip shows
// must not stand on it, taking the pointer over the view where it lies.
TEST_F(TooltipObjectTest, AnUnusedArrowedWindowTakesNoPlaceOnTheLayer)
{
    TooltipProbe plainTooltip(QStringLiteral("plain-test"), host);
    plainTooltip.AttachTo(host);
    auto* plain = new QLabel(QStringLiteral("plain"), view.get());
    plainTooltip.SetTooltipControl(plain, false);
    plainTooltip.ShowTooltip();
    ASSERT_TRUE(plainTooltip.IsVisible());
    auto* layer = qobject_cast<FloatingWidget*>(plainTooltip.TooltipLayer());
    ASSERT_NE(layer, nullptr);
    // The controller's arrowed window is hosted on the layer although only the label is shown. The
    // region can be empty only if hosted windows that are not up are left out of it.
    ASSERT_TRUE(layer->isHosted(plainTooltip.GetArrowedWindow()));
    EXPECT_TRUE(layer->shownRegion().isEmpty());

    ShowByHover();
    ArrowedWindow* shown = tooltip->GetArrowedWindow();
    // Both controllers sit in the same view and so share its layer, which now holds one window in
    // use and one idle.
    ASSERT_EQ(tooltip->TooltipLayer(), layer);
    EXPECT_TRUE(layer->shownRegion().contains(shown->geometry().center()));
    // The point probes the top left corner, where a child widget lies in Qt if it was never moved.
    EXPECT_FALSE(layer->shownRegion().contains(QPoint(1, 1))) << "only the tooltip that is up shows";
}

TEST_F(TooltipObjectTest, HostDeletedWhileShownHidesTheTooltip)
{
    auto* otherHost = new QPushButton(QStringLiteral("other"), view.get());
    otherHost->setGeometry(10, 10, 50, 20);
    otherHost->show();
    // The view is made the parent and the other button only the attached host, so the controller
    // survives the deletion of that button. Were the button its parent, the controller would be
    // gone before the checks below.
    TooltipProbe* t = MakeTooltip(QStringLiteral("host-deleted"), view.get());
    t->AttachTo(otherHost);
    t->ShowTooltip();
    ASSERT_TRUE(t->IsVisible());
    delete otherHost;
    EXPECT_FALSE(t->IsVisible());
    EXPECT_EQ(t->Host(), nullptr);
    t->ShowTooltip();
    EXPECT_FALSE(t->IsVisible());
}

TEST_F(TooltipObjectTest, ControllerDeletedWhileShownTakesItsWindowOffTheLayer)
{
    ShowByHover();
    auto* layer = qobject_cast<FloatingWidget*>(tooltip->TooltipLayer());
    ASSERT_NE(layer, nullptr);
    // Counted beforehand because only the difference matters. The layer itself belongs to the view
    // and outlives the controller.
    const int hosted = layer->hostedCount();
    QPointer<ArrowedWindow> window = tooltip->GetArrowedWindow();
    delete tooltip;
    tooltip = nullptr;
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(layer->hostedCount(), hosted - 1);
    // The host keeps working without its tooltip.
    HoverHost();
    Send(host, QEvent::Leave);
}

TEST_F(TooltipObjectTest, NeverShownControllerLeavesNoWindowBehind)
{
    QPointer<ArrowedWindow> window;
    {
        TooltipObject unused(QStringLiteral("never-shown"), view.get());
        window = unused.GetArrowedWindow();
        ASSERT_FALSE(window.isNull());
        // Without a parent no other widget would delete this window, so the controller's
        // destructor has to do it when the tooltip was never shown.
        EXPECT_EQ(window->parentWidget(), nullptr);
    }
    EXPECT_TRUE(window.isNull());
}

TEST_F(TooltipObjectTest, TooltipOutsideAnyViewNeverShows)
{
    QWidget loose;
    loose.show();
    // The widget is a plain QWidget with no view above it, so no layer can be found and the show
    // gives up without an error.
    TooltipProbe* t = MakeTooltip(QStringLiteral("loose"), &loose);
    t->AttachTo(&loose);
    t->ShowTooltip();
    EXPECT_FALSE(t->IsVisible());
    EXPECT_EQ(t->TooltipLayer(), nullptr);
}

TEST_F(TooltipObjectTest, DetachForgetsTheHostButKeepsTheReference)
{
    tooltip->Detach();
    EXPECT_EQ(tooltip->Host(), nullptr);
    // Detaching ends the reaction to the host's events, but the calculator still refers to the
    // host for placement. The hover below therefore starts no countdown.
    EXPECT_EQ(tooltip->GetPosCalculator().RefWidget(), host);
    HoverHost();
    EXPECT_FALSE(tooltip->ShowUpTimer()->isActive());
}

TEST_F(TooltipObjectTest, IndexAndKeywordAreForwardedAsSignals)
{
    int index = -1;
    QString keyword;
    // The connection is direct, so the lambda runs inside the setter call and the value can be
    // read as soon as the setter returns.
    QObject::connect(tooltip, &ATooltipObject::SetPageIndex, [&](int i) { index = i; });
    QObject::connect(tooltip, &ATooltipObject::SetKeyword, [&](const QString& k) { keyword = k; });
    tooltip->SetTooltipIndex(3);
    tooltip->SetTooltipKeyword(QStringLiteral("beta"));
    EXPECT_EQ(index, 3);
    EXPECT_EQ(keyword, QStringLiteral("beta"));
}

// ---- presets

struct STypeCase {
    ATooltipObject::ETooltipType type;
    EDirection direction;
    EWidgetsAlign alignment;
    int baseOffset;
    // Tells whether the preset changes the arrow. When false, the arrow field below is not read,
    // and the arrow is expected to be as it was before.
    bool restyled;
    ArrowedWindow::EArrowPosition arrow;
    // Timer intervals in milliseconds. In the rows below, 0 and 0 go with click to dismiss and no
    // hover events, 500 and 1000 with the reverse.
    int showUp;
    int dismiss;
    bool clickToDismiss;
    bool hover;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TooltipTypeTest : public TooltipObjectTest, public ::testing::WithParamInterface<STypeCase> {};

TEST_P(TooltipTypeTest, PresetSetsPlacementTimingAndArrow)
{
    const STypeCase& c = GetParam();
    // Custom settings are switched off and an offset is set first, so that the checks below show
    // the preset itself turning the settings on and clearing the offset.
    tooltip->SetUseCustomTooltipSettings(false);
    tooltip->GetPosCalculator().SetAdditionalOffset(QPoint(3, 4));
    ArrowedWindow::SArrowParam before;
    tooltip->GetArrowedWindow()->GetCurrentArrowParam(before);

    tooltip->SetTooltipType(c.type);

    const WidgetPosCalculator& calc = tooltip->GetPosCalculator();
    EXPECT_EQ(calc.Directions().first(), c.direction);
    EXPECT_EQ(calc.Alignment(), c.alignment);
    EXPECT_EQ(calc.BaseOffset(), c.baseOffset);
    EXPECT_EQ(calc.AdditionalOffset(), QPoint(0, 0));
    EXPECT_TRUE(tooltip->IsUsingCustomTooltipSettings());
    ASSERT_NE(tooltip->ShowUpTimer(), nullptr);
    EXPECT_EQ(tooltip->ShowUpTimer()->interval(), c.showUp);
    EXPECT_EQ(tooltip->DismissTimer()->interval(), c.dismiss);
    EXPECT_EQ(tooltip->IsClickToDismissTooltip(), c.clickToDismiss);
    EXPECT_EQ(tooltip->IsHoverEventsEnabled(), c.hover);

    ArrowedWindow::SArrowParam after;
    tooltip->GetArrowedWindow()->GetCurrentArrowParam(after);
    if (c.restyled) {
        EXPECT_EQ(after.position, c.arrow);
        EXPECT_EQ(after.length, 10);
        EXPECT_EQ(after.apexAngle, 90);
    } else {
        // The whole parameter set is compared with the one read before the preset, so a change to
        // any compared part of the arrow would show.
        EXPECT_EQ(after, before);
    }
}

// The first row reads: to the right of the host, centred, 5 pixels away, arrow on the left edge,
// no delay either way. It differs from the third row only in the distance, 5 against 10.
INSTANTIATE_TEST_SUITE_P(
    Presets, TooltipTypeTest,
    ::testing::Values(STypeCase{ATooltipObject::eTooltipTypeRightClose, eDirectionRight, eWidgetsAlignCenter, 5, true,
                                ArrowedWindow::eArrowPositionLeft, 0, 0, true, false},
                      STypeCase{ATooltipObject::eTooltipTypeAbove, eDirectionAbove, eWidgetsAlignCenter, 10, true,
                                ArrowedWindow::eArrowPositionBottom, 0, 0, true, false},
                      STypeCase{ATooltipObject::eTooltipTypeRight, eDirectionRight, eWidgetsAlignCenter, 10, true,
                                ArrowedWindow::eArrowPositionLeft, 0, 0, true, false},
                      STypeCase{ATooltipObject::eTooltipTypeBelowDelayed, eDirectionBelow, eWidgetsAlignStart, 10,
                                false, ArrowedWindow::eArrowPositionNone, 500, 1000, false, true},
                      STypeCase{ATooltipObject::eTooltipTypeLeftDelayed, eDirectionLeft, eWidgetsAlignStart, 10, true,
                                ArrowedWindow::eArrowPositionLeft, 500, 1000, false, true}));

TEST_F(TooltipObjectTest, UnknownTypeChangesNothing)
{
    tooltip->SetTooltipType(static_cast<ATooltipObject::ETooltipType>(7));
    // The expected values have two sources: the direction and click to dismiss are constructor
    // defaults, while the zero show time comes from the fixture.
    EXPECT_EQ(tooltip->GetPosCalculator().Directions().first(), eDirectionAbove);
    EXPECT_EQ(tooltip->ShowUpTimer()->interval(), 0);
    EXPECT_TRUE(tooltip->IsClickToDismissTooltip());
}

// ---- groups

TEST_F(TooltipObjectTest, ShowingHidesTheOthersOfTheGroupOnly)
{
    // Each controller has the view as parent but is attached to the one common host, so they
    // differ only in their group.
    auto makeShown = [&](const QString& group) {
        TooltipProbe* t = MakeTooltip(group, view.get());
        t->AttachTo(host);
        t->ShowTooltip();
        return t;
    };
    TooltipProbe* first = makeShown(QStringLiteral("group-a"));
    TooltipProbe* second = makeShown(QStringLiteral("group-a"));
    TooltipProbe* other = makeShown(QStringLiteral("group-b"));
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(other->IsVisible());

    // The rule works both ways: first was hidden when second came up, and now second goes in turn,
    // while the tooltip of group-b is left alone both times.
    first->ShowTooltip();
    EXPECT_TRUE(first->IsVisible());
    EXPECT_FALSE(second->IsVisible());
    EXPECT_TRUE(other->IsVisible());

    // The manager can list tooltips under the empty name, but sharing it does not make them
    // exclude each other, so both stay up along with the named one.
    TooltipProbe* unnamedA = makeShown(QString());
    TooltipProbe* unnamedB = makeShown(QString());
    EXPECT_TRUE(unnamedA->IsVisible());
    EXPECT_TRUE(unnamedB->IsVisible());
    EXPECT_TRUE(first->IsVisible());
}

// ---- wrapper

class TooltipWrapperTest : public TooltipObjectTest {
protected:
    void SetUp() override
    {
        // Must run first, since the wrapper needs the view as its parent.
        TooltipObjectTest::SetUp();
        wrapper = new WrapperProbe(QStringLiteral("wrapper-test"), view.get());
        // Created without a parent; the arrowed window takes it over when it is set as the
        // control.
        label = new DefaultTooltip;
        wrapper->SetTooltipControl(label, true);
        // UpdateText reaches the label only through this signal; without the connection the
        // label's text would stay empty.
        QObject::connect(wrapper, &TooltipWrapper::UpdateTooltipText, label, &DefaultTooltip::onUpdateTooltip);
    }

    WrapperProbe* wrapper = nullptr;
    DefaultTooltip* label = nullptr;
};

TEST_F(TooltipWrapperTest, ShowAtPointAutoHidesAfterTheAutoHideTime)
{
    wrapper->UpdateText(QStringLiteral("Camera 3"));
    EXPECT_EQ(label->Text(), QStringLiteral("Camera 3"));
    // The middle of the 600 by 400 view, turned into screen coordinates as Show takes them. The
    // calculator then refers to this point instead of a widget.
    const QPoint point = view->mapToGlobal(QPoint(300, 200));
    wrapper->Show(point, true, TooltipWrapper::eShowUpAutoHide);
    EXPECT_TRUE(wrapper->IsVisible());
    EXPECT_EQ(wrapper->GetPosCalculator().RefWiget(), point);
    // Automatic hiding runs on the ordinary dismiss timer, but with 20000 ms in place of its usual
    // 1000.
    EXPECT_TRUE(wrapper->DismissTimer()->isActive());
    EXPECT_EQ(wrapper->DismissTimer()->interval(), 20000);

    // The mouse on the tooltip stops the count until it leaves.
    Send(wrapper->Shown(), QEvent::Enter);
    EXPECT_FALSE(wrapper->DismissTimer()->isActive());
    Send(wrapper->Shown(), QEvent::Leave);
    EXPECT_TRUE(wrapper->DismissTimer()->isActive());
    wrapper->OnTooltipDismissTimerTimeOut();
    EXPECT_FALSE(wrapper->IsVisible());
}

TEST_F(TooltipWrapperTest, StayTypeStartsNoCountAndDelayHideUsesTheDismissTime)
{
    wrapper->Show(view->mapToGlobal(QPoint(300, 200)), true, TooltipWrapper::eShowUpStay);
    EXPECT_TRUE(wrapper->IsVisible());
    EXPECT_FALSE(wrapper->DismissTimer()->isActive());
    // A tooltip that stays has no countdown of its own, so its user must ask for one. The wrapper
    // did not get the fixture's zero times, hence the default of 1000 below.
    wrapper->DelayHide();
    EXPECT_TRUE(wrapper->DismissTimer()->isActive());
    EXPECT_EQ(wrapper->DismissTimer()->interval(), 1000);
}

TEST_F(TooltipWrapperTest, HidingTheWindowOrForcingHidesTheTooltip)
{
    wrapper->Show(view->mapToGlobal(QPoint(300, 200)), true, TooltipWrapper::eShowUpAutoHide);
    // The window is hidden behind the controller's back. The controller must notice and also stop
    // the countdown, or that would still expire for a tooltip already gone.
    wrapper->Shown()->hide();
    EXPECT_FALSE(wrapper->IsVisible());
    EXPECT_FALSE(wrapper->DismissTimer()->isActive());
    wrapper->Show(view->mapToGlobal(QPoint(300, 200)), false, TooltipWrapper::eShowUpAutoHide);
    wrapper->ForceHideTooltip();
    EXPECT_FALSE(wrapper->IsVisible());
}

struct StayCase {
    // Becomes part of the test's name, so it must be unique and made of characters GoogleTest
    // allows there.
    const char* name;
    bool wrapper;
    // Read only when wrapper is false.
    ATooltipObject::ETooltipType type;
};

class TooltipStayTest : public TooltipWrapperTest, public ::testing::WithParamInterface<StayCase> {};

// Tooltips meant to stay: the wrapper's stay type, and the delayed types while
// the mouse rests on their host. Time passing alone never takes them down.
TEST_P(TooltipStayTest, StaysUpWhileNothingTakesItDown)
{
    // Through the common base pointer the rest of the test treats the wrapper and the hovered
    // tooltip alike.
    ATooltipObject* shown = tooltip;
    if (GetParam().wrapper) {
        shown = wrapper;
        wrapper->Show(view->mapToGlobal(QPoint(300, 200)), true, TooltipWrapper::eShowUpStay);
    } else {
        tooltip->SetTooltipType(GetParam().type);
        ShowByHover();
    }
    ASSERT_TRUE(shown->IsVisible());
    // If showing had started the check timer, it would now expire every 20 ms, about seven times
    // within the 150 ms below, and its first expiry would take the tooltip down.
    shown->SetCustomTooltipCheckTime(20);

    QElapsedTimer clock;
    clock.start();
    // Qt timers fire only while events are processed, so the loop pumps them in slices of up to 10
    // ms; a plain sleep would let nothing expire.
    while (clock.elapsed() < 150)
        QApplication::processEvents(QEventLoop::AllEvents, 10);

    EXPECT_TRUE(shown->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TooltipStayTest,
    ::testing::Values(StayCase{"WrapperStayType", true, ATooltipObject::eTooltipTypeBelowDelayed},
                      StayCase{"BelowDelayedHovered", false, ATooltipObject::eTooltipTypeBelowDelayed},
                      StayCase{"LeftDelayedHovered", false, ATooltipObject::eTooltipTypeLeftDelayed}),
    [](const ::testing::TestParamInfo<StayCase>& info) { return std::string(info.param.name); });

TEST(DefaultTooltipTest, FormAndBackground)
{
    DefaultTooltip tip;
    EXPECT_EQ(tip.size(), QSize(280, 35));
    EXPECT_EQ(tip.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(tip.Text().isEmpty());
    tip.SetBackgroundColor(QColor(10, 20, 30));
    EXPECT_EQ(tip.palette().color(QPalette::Window), QColor(10, 20, 30));
    // Called directly here; in the wrapper fixture the same slot is reached through the
    // UpdateTooltipText signal.
    tip.onUpdateTooltip(QStringLiteral("x"));
    EXPECT_EQ(tip.Text(), QStringLiteral("x"));
}

} // namespace
} // namespace Kvl::UiBase::Test
